// The wall cupboards: each lock's close-up, the solve that opens the door 0.6 s later and lights
// the item, the solved lock that opens its door at once, the shared back button that closes it,
// and the item light that depends on what this game scene has seen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Gimmicks/PictureMatchingPanel.h"
#include "Scripts/Gimmicks/SpriteMatchPanel.h"
#include "Scripts/ZoomObjects/Jibukuro.h"
#include "engine/input/BoxCollider.h"
#include "engine/ui/Canvas.h"
#include "tests/Scripts/ZoomObjects/DeskAndTeaFixture.h"

namespace game::testing {
namespace {

using Strings = std::vector<std::string>;

// What tells the two cupboards apart.
struct Side {
    // Used only in SCOPED_TRACE, so a failure inside the loops tells which cupboard was under
    // test.
    const char* name;
    const char* roomTarget;
    // The lock is a child of the door and is looked up as door/key, so hiding the door hides the
    // lock as well.
    const char* key;
    const char* door;
    const char* item;
    const char* light;
    // The lock tap leads from view to keyView while the lock is unsolved; solving it or backing
    // out returns to view.
    View view;
    View keyView;
    // The save flag that marks this lock as solved; kind below is the item whose taken state
    // decides whether anything is shown behind the door.
    Flag flag;
    Kind kind;
    // The taps on the lock's buttons that solve it, the last one completing it.
    Strings solvingTaps;
    // Lines only this side writes: on the lock tap (before the state shows), and on the solve.
    const char* lockTapLine;
    // Null when the side writes no such line, and the matching log check is then skipped.
    // lockTapLine is only a prefix: the log line ends in True or False for the solved state.
    const char* solveLine;
};

// One tap for each picture that has to be on. A button toggles its picture, so this list solves
// the panel only when it starts with all pictures off.
Strings LeftSolvingTaps() {
    Strings taps;
    for (int i : kLeftCupboardOn) taps.push_back("LeftButton" + std::to_string(i));
    return taps;
}

// A tap moves a wheel on by one, and wheels 1 and 3 already stand at their answer 0, so they need
// no tap. The order matters to the tests: the state after the first two taps, 2 0 0 0, must still
// be unsolved.
Strings RightSolvingTaps() {
    // 2 0 1 0 from all-zero: wheel 0 twice, wheel 2 once.
    return {"RightWheel0", "RightWheel0", "RightWheel2"};
}

const Side kLeft{.name = "left",
                 .roomTarget = "CupboardLeft",
                 .key = "LeftKey",
                 .door = "JibukuroLeftDoor",
                 .item = "TeaPot",
                 .light = "LightLeft",
                 .view = View::JibukuroLeft,
                 .keyView = View::JibukuroLeftKey,
                 .flag = Flag::OpenedJibukuroLeft,
                 .kind = Kind::TeaPot,
                 .solvingTaps = LeftSolvingTaps(),
                 .lockTapLine = nullptr,
                 .solveLine = nullptr};
const Side kRight{.name = "right",
                  .roomTarget = "CupboardRight",
                  .key = "RightKey",
                  .door = "JibukuroRightDoor",
                  .item = "SakuraParts01",
                  .light = "LightRight",
                  .view = View::JibukuroRight,
                  .keyView = View::JibukuroRightKey,
                  .flag = Flag::OpenedJibukuroRight,
                  .kind = Kind::SakuraParts01,
                  .solvingTaps = RightSolvingTaps(),
                  .lockTapLine = "右側の鍵はクリアした？",
                  .solveLine = "JibukuroRight Open!"};
// Tests walk this list, left first, and load the scene anew for each side. The save outlives a
// load, but solving the left lock sets only the left flag, so the right one still starts unsolved.
const std::vector<const Side*> kSides{&kLeft, &kRight};

class JibukuroTest : public DeskAndTeaTest {
protected:
    Jibukuro& Cupboards() { return *scene().FindByPath("Cupboards")->GetComponent<Jibukuro>(); }
    // Reads the collider's own switch instead of asking whether a tap would reach the lock, so the
    // answer does not depend on the current view or on what stands in front.
    bool KeyTappable(const Side& s) {
        return scene().FindByPath(std::string(s.door) + "/" + s.key)->GetComponent<engine::BoxCollider>()->enabled;
    }
    // Into the lock close-up of an unsolved cupboard and through every tap but the last.
    void UpToTheSolvingTap(const Side& s) {
        Tap(s.roomTarget);
        Tap(s.key);
        // A failed ASSERT in a helper returns from the helper only; the calling test carries on
        // with its next step.
        ASSERT_EQ(CurrentView(), s.keyView);
        for (std::size_t i = 0; i + 1 < s.solvingTaps.size(); ++i) Tap(s.solvingTaps[i]);
        // Reading the sounds also empties the list, so the caller's next check sees only what the
        // solving tap and later steps play.
        Sounds();
    }
    void Solve(const Side& s) {
        UpToTheSolvingTap(s);
        Tap(s.solvingTaps.back());
    }
};

TEST_F(JibukuroTest, SolvingALockOpensTheDoorAfterAPauseAndLightsTheItem) {
    for (const Side* side : kSides) {
        const Side& s = *side;
        SCOPED_TRACE(s.name);
        Load();
        // The item is hidden from the start, not just covered by the door; solving the lock or
        // opening a solved one is what shows it.
        EXPECT_FALSE(Shown(s.item));
        EXPECT_FALSE(Shown("Plate"));
        Tap(s.roomTarget);
        EXPECT_EQ(CurrentView(), s.view);
        EXPECT_EQ(Count("SharedBackButton"), 0) << "the cupboard's close-up is left with the back arrow";

        MarkLog();
        Tap(s.key);
        EXPECT_TRUE(LoggedSinceMark("Key Zoom"));
        if (s.lockTapLine) {
            EXPECT_EQ(LogSinceMark().front(), std::string(s.lockTapLine) + "False");
        }
        EXPECT_EQ(CurrentView(), s.keyView);
        // The lock is switched off for as long as its own close-up is up, and comes back on with
        // the solve or on backing out.
        EXPECT_FALSE(KeyTappable(s));
        EXPECT_TRUE(Shown("Plate"));
        EXPECT_EQ(Count("SharedBackButton"), 1);

        for (std::size_t i = 0; i + 1 < s.solvingTaps.size(); ++i) Tap(s.solvingTaps[i]);
        // One click for each tap before the last: the right lock's three taps give two here, and
        // no door sound may be among them yet.
        EXPECT_EQ(Sounds(), Strings(s.solvingTaps.size() - 1, "Button01"));
        EXPECT_FALSE(SavedFlag(s.flag));

        MarkLog();
        Tap(s.solvingTaps.back());
        // The opening sound belongs to the solving tap itself, although the door stays visible for
        // the pause that follows.
        EXPECT_EQ(Sounds(), (Strings{"Button01", "FusumaOpen"}));
        EXPECT_EQ(CurrentView(), s.view) << "the view jumps back to the cupboard at once";
        EXPECT_TRUE(SavedFlag(s.flag));
        EXPECT_TRUE(Shown(s.item));
        EXPECT_TRUE(Shown(s.light));
        EXPECT_TRUE(KeyTappable(s));
        EXPECT_TRUE(Shown(s.door));
        if (s.solveLine) {
            EXPECT_TRUE(LoggedSinceMark(s.solveLine));
        }
        EXPECT_EQ(Count("SharedBackButton"), 1) << "the lock's button now serves the open cupboard";

        // 0.6 s is 36 frames at 60 fps, the tap's own frame first.
        Frames(34);
        // The tap's frame and these 34 make 35, one short of the 36 the pause takes, so the door
        // must still stand and cover the item. The single frame below is the 36th.
        EXPECT_TRUE(Shown(s.door));
        EXPECT_FALSE(Reachable(s.item));
        Frames(1);
        EXPECT_FALSE(Shown(s.door));
        EXPECT_TRUE(Reachable(s.item));
        // The door vanishing at the end of the pause adds no second opening sound.
        EXPECT_TRUE(Sounds().empty());

        Tap("SharedBackButton");
        EXPECT_EQ(Sounds(), Strings{"FusumaClose"});
        EXPECT_TRUE(Shown(s.door));
        EXPECT_FALSE(Shown(s.light));
        EXPECT_FALSE(Shown("Plate"));
        EXPECT_EQ(CurrentView(), s.view);
        // The button is counted after one further frame; nothing is claimed about the frame of the
        // tap that removes it.
        Frames(1);
        EXPECT_EQ(Count("SharedBackButton"), 0);
        EXPECT_TRUE(Shown(s.item)) << "an untaken item stays behind the closed door";
        EXPECT_FALSE(Reachable(s.item));
    }
}

TEST_F(JibukuroTest, ASolvedLockOpensItsDoorAtOnceAndLightsOnlyAnItemStillInside) {
    struct Case {
        const char* what;
        bool taken;
    };
    for (const Side* side : kSides) {
        for (const Case& c : {Case{"item inside", false}, Case{"item taken", true}}) {
            const Side& s = *side;
            SCOPED_TRACE(std::string(s.name) + ", " + c.what);
            // The second list names the items already taken. Both cases have the lock solved, so
            // they differ only in whether something is left to show.
            if (c.taken)
                WriteSave(SaveRecord({s.flag}, {s.kind}));
            else
                WriteSave(SaveRecord({s.flag}));
            Load();
            EXPECT_TRUE(Shown(s.door));
            EXPECT_FALSE(Shown(s.item));
            Tap(s.roomTarget);
            MarkLog();
            Tap(s.key);
            if (s.lockTapLine) {
                EXPECT_EQ(LogSinceMark().front(), std::string(s.lockTapLine) + "True");
            }
            // A solved lock skips the whole close-up branch: no zoom line, no view change, and the
            // door opens from the cupboard's view.
            EXPECT_FALSE(LoggedSinceMark("Key Zoom"));
            EXPECT_EQ(CurrentView(), s.view) << "no lock close-up";
            EXPECT_EQ(Sounds(), Strings{"FusumaOpen"});
            EXPECT_EQ(Shown(s.item), !c.taken);
            EXPECT_EQ(Shown(s.light), !c.taken);
            EXPECT_TRUE(Shown("Plate"));
            EXPECT_EQ(Count("SharedBackButton"), 1);
            EXPECT_FALSE(Shown(s.door)) << "a wait of 0 s ends within the tap's frame";
            if (!c.taken) {
                Tap(s.item);
                // getItems is indexed by the item kind's enum value. The tap also proves that the
                // shown item can really be picked up once the door is gone.
                EXPECT_TRUE(SavedRecord().getItems[static_cast<std::size_t>(s.kind)]);
            }
            Tap("SharedBackButton");
            EXPECT_EQ(Sounds(), Strings{"FusumaClose"});
            EXPECT_TRUE(Shown(s.door));
            EXPECT_FALSE(Shown(s.light));
            Frames(1);
            EXPECT_EQ(Count("SharedBackButton"), 0);
        }
    }
}

TEST_F(JibukuroTest, ReopeningACupboardSolvedInThisGameShowsTheItemWithoutTheLight) {
    for (const Side* side : kSides) {
        const Side& s = *side;
        SCOPED_TRACE(s.name);
        Load();
        Solve(s);
        // Longer than the 0.6 s pause, so the door is fully open before the back button closes it.
        Wait(1.0);
        Tap("SharedBackButton");
        Frames(1);
        Sounds();

        // Closing the door leaves the camera at the cupboard, so the lock can be tapped again
        // without going through the room.
        Tap(s.key);
        EXPECT_EQ(Sounds(), Strings{"FusumaOpen"});
        EXPECT_FALSE(Shown(s.door));
        EXPECT_TRUE(Shown(s.item));
        EXPECT_FALSE(Shown(s.light)) << "the light only comes on for an item not yet seen in this game";
        Tap("SharedBackButton");
        Frames(1);

        // The reload keeps the solved flag in the save but drops what this scene remembered having
        // shown, so the lock tap opens the door directly and the light returns.
        Load();
        Tap(s.roomTarget);
        Tap(s.key);
        EXPECT_TRUE(Shown(s.light)) << "after a reload the untaken item is lit again";
    }
}

TEST_F(JibukuroTest, BackingOutOfAnUnsolvedLockKeepsThePanelAsSetAndFreesTheLock) {
    Load();
    Tap("CupboardLeft");
    Tap("LeftKey");
    Tap("LeftButton1");
    Tap("LeftButton4");
    Tap("SharedBackButton");
    Frames(1);
    EXPECT_EQ(CurrentView(), View::JibukuroLeft);
    EXPECT_EQ(Count("SharedBackButton"), 0);
    EXPECT_FALSE(Shown("Plate"));
    EXPECT_TRUE(Shown("JibukuroLeftDoor"));
    // The sounds were not read since the load, so this list covers the whole visit, including the
    // way back.
    EXPECT_EQ(Sounds(), (Strings{"Button01", "Button01"})) << "a closed door is not closed again";
    EXPECT_TRUE(Reachable("LeftKey"));

    Tap("LeftKey");
    EXPECT_EQ(CurrentView(), View::JibukuroLeftKey);
    EXPECT_TRUE(Shown("LeftPictures/Picture1"));
    EXPECT_TRUE(Shown("LeftPictures/Picture4"));
    EXPECT_FALSE(Shown("LeftPictures/Picture0"));
    // Taking the stray picture away and adding the rest of the X solves it from here.
    Tap("LeftButton1");
    for (int i : {0, 2, 6, 8}) Tap("LeftButton" + std::to_string(i));
    EXPECT_TRUE(SavedFlag(Flag::OpenedJibukuroLeft));

    // The right lock's wheels also stay where they were left.
    Tap("SharedBackButton");
    // The shared button lies over the back arrow, so it has to be gone before the arrow can take
    // the next tap.
    Frames(1);
    Tap("BackArrow");
    Tap("CupboardRight");
    Tap("RightKey");
    Tap("RightWheel3");
    Tap("SharedBackButton");
    Frames(1);
    Tap("RightKey");
    const SpriteMatchPanel& wheels = *scene().FindByPath("RightLock")->GetComponent<SpriteMatchPanel>();
    // The one tap before backing out moved wheel 3 from 0 to 1; reopening the lock must neither
    // reset it nor touch the others.
    EXPECT_EQ(wheels.numbers, (std::vector<std::int32_t>{0, 0, 0, 1}));
}

TEST_F(JibukuroTest, ASolvedLeftLockShowsItsAnswerAfterARestart) {
    WriteSave(SaveRecord({Flag::OpenedJibukuroLeft}));
    Load();
    Frames(1);
    for (int i = 0; i < 9; ++i) {
        // The answer is the even indices; in rows of three these are the four corners and the
        // centre.
        const bool inAnswer = i % 2 == 0;  // the X
        EXPECT_EQ(Shown("LeftPictures/Picture" + std::to_string(i)), inAnswer) << i;
    }
    EXPECT_TRUE(scene().FindByPath("LeftLock")->GetComponent<PictureMatchingPanel>()->CheckClear());
}

TEST_F(JibukuroTest, TheRightLockIsSetUpAtEveryStartSolvedOrNot) {
    for (bool solved : {false, true}) {
        SCOPED_TRACE(solved ? "solved" : "unsolved");
        WriteSave(solved ? SaveRecord({Flag::OpenedJibukuroRight}) : SaveRecord({}));
        Load();
        const SpriteMatchPanel& wheels = *scene().FindByPath("RightLock")->GetComponent<SpriteMatchPanel>();
        // The numbers index the three sprites checked below, so 2 0 1 0 reads maruzara,
        // sakuramochi, kakuzara, sakuramochi.
        EXPECT_EQ(wheels.collcctAnswers, (std::vector<std::int32_t>{2, 0, 1, 0}));
        // Expected for the solved save too: unlike the left panel, the wheels do not show their
        // answer after a restart.
        EXPECT_EQ(wheels.numbers, (std::vector<std::int32_t>{0, 0, 0, 0}));
        ASSERT_EQ(wheels.spriteRenderers.size(), 3u);
        EXPECT_EQ(wheels.spriteRenderers[0]->sprite, "sakuramochi");
        EXPECT_EQ(wheels.spriteRenderers[1]->sprite, "kakuzara");
        EXPECT_EQ(wheels.spriteRenderers[2]->sprite, "maruzara");
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(scene().FindByPath("RightWheel" + std::to_string(i))->GetComponent<engine::Image>()->sprite,
                      "sakuramochi");
        EXPECT_EQ(Cupboards().isGimmickClearRight, solved);
    }
    // Three taps bring a wheel round to the rice cake again.
    Tap("CupboardRight");
    // The loop ended with a solved save, and a solved lock has no close-up to turn wheels in, so
    // an unsolved record is loaded first.
    WriteSave(SaveRecord({}));
    Load();
    Tap("CupboardRight");
    Tap("RightKey");
    // Wheel 1 starts at index 0, and the taps take it to 1, 2 and back to 0. Wheel 0 stays at 0
    // where the answer wants 2, so none of these taps can solve the lock and end the close-up.
    const std::vector<std::string> expected{"kakuzara", "maruzara", "sakuramochi"};
    for (const std::string& sprite : expected) {
        Tap("RightWheel1");
        EXPECT_EQ(scene().FindByPath("RightWheel1")->GetComponent<engine::Image>()->sprite, sprite);
    }
}

// Right after a solve the lock is still there for 0.6 s. Tapping it then must not stack a second
// shared back button: the first one would be left over the back arrow with nothing to remove it,
// and the player could never leave the close-up.
TEST_F(JibukuroTest, ATapOnTheLockWhileTheDoorIsOpeningLeavesOneBackButton) {
    for (const Side* side : kSides) {
        const Side& s = *side;
        SCOPED_TRACE(s.name);
        Load();
        Solve(s);
        Sounds();
        // Well inside the 36-frame pause, so the door and the lock on it are still there to be
        // tapped.
        Frames(5);
        Tap(s.key);
        // The tap is swallowed: it neither repeats the opening sound nor adds a button.
        EXPECT_TRUE(Sounds().empty());
        EXPECT_EQ(Count("SharedBackButton"), 1);
        Wait(1.0);
        EXPECT_FALSE(Shown(s.door));

        Tap("SharedBackButton");
        Frames(1);
        EXPECT_EQ(Count("SharedBackButton"), 0);
        EXPECT_TRUE(Shown("Canvas/BackArrow"));
        EXPECT_TRUE(Reachable("BackArrow"));
        Tap("BackArrow");
        // View::Max stands for no close-up at all.
        EXPECT_EQ(CurrentView(), View::Max) << "back in the room";
    }
}

TEST_F(JibukuroTest, ARightAnswerOfTheWrongLengthIsReported) {
    // Replaces the answer in the scene text before loading. The whole error list is compared, so
    // the short answer must give exactly this one message.
    LoadWith(R"("answerRight": [2, 0, 1, 0])", R"("answerRight": [2, 0])");
    EXPECT_EQ(log_.ErrorTexts(),
              Strings{"Jibukuro: the right lock's answer has 2 pictures instead of 4 (field answerRight)"});
}

}  // namespace
}  // namespace game::testing
