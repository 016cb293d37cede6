// The writing desk: its drawer's picture lock, the timed opening after the solve, the drawer
// that opens in place once solved, the screwdriver inside, and the three desk objects keeping
// each other out while one of them is in use.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Scripts/Gimmicks/SpriteMatchPanel.h"
#include "Scripts/Items/ItemBox.h"
#include "Scripts/ZoomObjects/Fudzukue.h"
#include "Scripts/ZoomObjects/SketchBook.h"
#include "Scripts/ZoomObjects/Tebunko.h"
#include "engine/input/BoxCollider.h"
#include "engine/ui/Canvas.h"
#include "tests/Scripts/ZoomObjects/DeskAndTeaFixture.h"

namespace game::testing {
namespace {

using Strings = std::vector<std::string>;

// Drives the desk through taps and counted frames, then reads back what the player would notice:
// view, sounds, back buttons, drawer position and the save file. The helpers look their objects up
// in the scene on each call, so the tests carry no component reference across a second Load(). A
// test loads the scene, optionally after writing a save, and taps the desk before it can use the
// drawer. The drawer's flags, the lock's wheel numbers and the permissions of the three desk
// objects are the shared state being checked, during use and after the back button.
class FudzukueTest : public DeskAndTeaTest {
protected:
    Fudzukue& Desk() { return *scene().FindByPath("Desk")->GetComponent<Fudzukue>(); }
    Tebunko& LetterBox() { return *scene().FindByPath("LetterBox")->GetComponent<Tebunko>(); }
    SketchBook& Sketch() { return *scene().FindByPath("SketchBook")->GetComponent<SketchBook>(); }
    SpriteMatchPanel& Lock() { return *scene().FindByPath("DeskLock")->GetComponent<SpriteMatchPanel>(); }
    engine::BoxCollider& DrawerCollider() {
        return *scene().FindByPath("DeskDrawerRoot/FudukueDrawer")->GetComponent<engine::BoxCollider>();
    }
    // The x coordinate tells the drawer's state: -0.3 is shut and -0.6 is pulled out.
    glm::vec3 DrawerLocal() { return scene().FindByPath("DeskDrawerRoot/FudukueDrawer")->transform().localPosition(); }
    std::string WheelSprite(int i) {
        return scene().FindByPath("DeskWheel" + std::to_string(i))->GetComponent<engine::Image>()->sprite;
    }
    // The three neighbours' tap permissions: drawer, letter box, sketch book.
    std::vector<bool> Clickable() {
        // Expected vectors depend on this order, so {false, true, false} means that the letter box
        // alone takes taps.
        return {Desk().isClickable_FudzukueDrawar, LetterBox().isClickable_Tebunko, Sketch().isClickable_Sketch};
    }
    // Turns the wheels from all-sun to the answer; the last tap completes it.
    void EnterAnswer() {
        for (int wheel = 0; wheel < 3; ++wheel)
            for (int i = 0; i < kDeskAnswer[static_cast<std::size_t>(wheel)]; ++i)
                Tap("DeskWheel" + std::to_string(wheel));
    }
};

TEST_F(FudzukueTest, TheSolvingWheelSavesAtOnceOpensTheDrawerHalfASecondLaterAndReturnsToTheDeskAFrameAfter) {
    Load();
    EXPECT_FALSE(Shown("DeskDrawerRoot/FudukueDrawer/ScrewDriver")) << "the screwdriver lies in the closed drawer";
    EXPECT_EQ(Lock().collcctAnswers, (std::vector<std::int32_t>{2, 1, 3}));
    // The wheels count from 0, so the answer {2, 1, 3} is two, one and three taps away from the
    // start.
    EXPECT_EQ(Lock().numbers, (std::vector<std::int32_t>{0, 0, 0}));
    EXPECT_EQ(WheelSprite(0), "sun");

    Tap("Desk");
    EXPECT_EQ(CurrentView(), View::Desk);
    EXPECT_EQ(Count("SharedBackButton"), 0) << "the desk's own close-up is left with the back arrow";
    MarkLog();
    Tap("FudukueDrawer");
    EXPECT_EQ(CurrentView(), View::DeskDrawer);
    EXPECT_EQ(Count("SharedBackButton"), 1);
    EXPECT_EQ(Clickable(), (std::vector<bool>{false, false, false}));
    // These three comparisons form a chain. The last one bounds the letter box's index by the
    // log's size, which proves the line was found, and the other two then place the sketch book's
    // and the drawer's lines before it.
    EXPECT_LT(IndexSinceMark("FudzukueDrawar Clickable? False"), IndexSinceMark("Sketch Clickable? False"));
    EXPECT_LT(IndexSinceMark("Sketch Clickable? False"), IndexSinceMark("Tebunko Clickable? False"));
    EXPECT_LT(IndexSinceMark("Tebunko Clickable? False"), LogSinceMark().size());
    // Reading the sounds also clears them. This call throws away what the approach played, so that
    // the later check counts wheel taps alone.
    Sounds();

    // Star, moon, flower: every wheel tap clicks; only the last one solves.
    Tap("DeskWheel0");
    Tap("DeskWheel0");
    // Two taps step the wheel from sun over moon to star, which is number 2.
    EXPECT_EQ(WheelSprite(0), "star");
    Tap("DeskWheel1");
    Tap("DeskWheel2");
    Tap("DeskWheel2");
    // The wheels now stand at 2, 1, 2, one picture short of the answer, so nothing may have been
    // saved yet.
    EXPECT_FALSE(SavedFlag(Flag::OpenedFudukueDrawer));
    Tap("DeskWheel2");
    // 2 + 1 + 3 taps give six clicks, and the solving tap adds no sound of its own.
    EXPECT_EQ(Sounds(), Strings(6, "Button03"));
    EXPECT_EQ(WheelSprite(2), "flower");
    // Comparing the whole file shows that the flag is stored and that nothing else in the record
    // changed.
    EXPECT_EQ(ReadDataFile("SaveData.json"), SaveDataToJson(SaveRecord({Flag::OpenedFudukueDrawer})))
        << "saved with the solving tap";
    // The drawer's tap target goes at once, while the drawer itself stays shut until the wait
    // ends.
    EXPECT_FALSE(DrawerCollider().enabled);
    EXPECT_FLOAT_EQ(DrawerLocal().x, -0.3f);

    // 0.5 s is 30 frames at 60 fps, the tap's own frame first.
    Frames(28);
    EXPECT_FLOAT_EQ(DrawerLocal().x, -0.3f);
    EXPECT_TRUE(Sounds().empty());
    // The tap's frame and the 28 after it make 29, with the drawer still shut; this is the 30th.
    Frames(1);
    EXPECT_FLOAT_EQ(DrawerLocal().x, -0.6f);
    EXPECT_EQ(Sounds(), Strings{"DrawerOpen"});
    EXPECT_TRUE(Shown("DeskDrawerRoot/FudukueDrawer/ScrewDriver"));
    EXPECT_EQ(CurrentView(), View::DeskDrawer) << "the drawer opens while the lock is still looked at";
    // The view changes one frame after the drawer moves, so the two steps are checked on separate
    // frames.
    Frames(1);
    EXPECT_EQ(CurrentView(), View::Desk);
    EXPECT_TRUE(Desk().isDrawerOpen);
    EXPECT_EQ(Count("SharedBackButton"), 1) << "the button made for the lock is the way back";
    EXPECT_TRUE(Reachable("ScrewDriver"));

    // The drawer stays out of reach while it is out.
    EXPECT_FALSE(Reachable("FudukueDrawer"));

    MarkLog();
    Tap("SharedBackButton");
    Frames(1);
    EXPECT_EQ(Sounds(), Strings{"DrawerClose"});
    EXPECT_FLOAT_EQ(DrawerLocal().x, -0.3f);
    EXPECT_FALSE(Shown("DeskDrawerRoot/FudukueDrawer/ScrewDriver"));
    EXPECT_EQ(CurrentView(), View::Desk);
    EXPECT_EQ(Count("SharedBackButton"), 0);
    EXPECT_TRUE(DrawerCollider().enabled);
    EXPECT_EQ(Clickable(), (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(LoggedSinceMark("Destroy"));
}

TEST_F(FudzukueTest, LeavingTheLockUnsolvedKeepsTheWheelsAndARestartShowsThemAtTheFirstPicture) {
    Load();
    Tap("Desk");
    Tap("FudukueDrawer");
    Tap("DeskWheel1");
    Tap("SharedBackButton");
    Frames(1);
    EXPECT_EQ(CurrentView(), View::Desk);
    EXPECT_EQ(Count("SharedBackButton"), 0);
    // One wheel click is the complete list: a DrawerClose here would mean that back had treated
    // the shut drawer as open.
    EXPECT_EQ(Sounds(), Strings{"Button03"}) << "a closed drawer is not closed again";
    EXPECT_TRUE(DrawerCollider().enabled);
    EXPECT_EQ(Clickable(), (std::vector<bool>{true, true, true}));

    Tap("FudukueDrawer");
    EXPECT_EQ(CurrentView(), View::DeskDrawer);
    // The single tap on the middle wheel survived leaving the lock, as the numbers live on in the
    // loaded scene.
    EXPECT_EQ(Lock().numbers, (std::vector<std::int32_t>{0, 1, 0}));
    EXPECT_EQ(WheelSprite(1), "moon");

    // No save is written before this second load. The wheel positions are not part of the record,
    // so they start from 0 again, and the drawer is still unsolved.
    Load();
    EXPECT_FALSE(Desk().isDrawerGimmickOpen);
    EXPECT_EQ(Lock().numbers, (std::vector<std::int32_t>{0, 0, 0}));
    EXPECT_EQ(WheelSprite(1), "sun");
}

TEST_F(FudzukueTest, ASolvedDrawerOpensInPlaceAndShowsTheScrewdriverUntilItIsTaken) {
    WriteSave(SaveRecord({Flag::OpenedFudukueDrawer}));
    Load();
    EXPECT_TRUE(Desk().isDrawerGimmickOpen);
    EXPECT_FALSE(Desk().isDrawerOpen);
    EXPECT_FLOAT_EQ(DrawerLocal().x, -0.3f);
    EXPECT_FALSE(Shown("DeskDrawerRoot/FudukueDrawer/ScrewDriver"));
    EXPECT_TRUE(Lock().numbers.empty()) << "a solved lock is never set up";

    Tap("Desk");
    MarkLog();
    Tap("FudukueDrawer");
    EXPECT_EQ(CurrentView(), View::Desk) << "no lock close-up";
    // The view would read Desk even if the camera had been set to the same place again, so the log
    // is checked as well.
    EXPECT_FALSE(LoggedSinceMark("Set SubCameraPos"));
    EXPECT_EQ(Sounds(), Strings{"DrawerOpen"});
    EXPECT_FLOAT_EQ(DrawerLocal().x, -0.6f);
    EXPECT_TRUE(Shown("DeskDrawerRoot/FudukueDrawer/ScrewDriver"));
    EXPECT_EQ(Count("SharedBackButton"), 1);

    // A second tap on the open drawer: refused by its gate.
    Tap("FudukueDrawer");
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(Count("SharedBackButton"), 1);

    Tap("SharedBackButton");
    Frames(1);
    EXPECT_EQ(Sounds(), Strings{"DrawerClose"});
    EXPECT_FALSE(Shown("DeskDrawerRoot/FudukueDrawer/ScrewDriver"));

    Tap("FudukueDrawer");
    Tap("ScrewDriver");
    // Taking the item is saved immediately, while the drawer is still open.
    EXPECT_TRUE(SavedRecord().getItems[static_cast<std::size_t>(Kind::ScrewDriver)]);
    Tap("SharedBackButton");
    Frames(1);
    Tap("FudukueDrawer");
    EXPECT_FALSE(Shown("DeskDrawerRoot/FudukueDrawer/ScrewDriver")) << "a taken screwdriver never comes back";
    Tap("SharedBackButton");
    Frames(1);

    // This load reads the file the game itself left, with the solved flag and the taken
    // screwdriver, so the drawer opens in place but empty.
    Load();
    Tap("Desk");
    Tap("FudukueDrawer");
    EXPECT_FLOAT_EQ(DrawerLocal().x, -0.6f);
    EXPECT_FALSE(Shown("DeskDrawerRoot/FudukueDrawer/ScrewDriver"));
}

// Whichever of the three desk objects is in use, the other two refuse taps; its back button
// gives all three back, with the drawer's tap target.
TEST_F(FudzukueTest, EachDeskObjectKeepsTheOtherTwoOutUntilItsBackButton) {
    struct Case {
        const char* entry;
        const char* backButton;
        View view;
        // The letter box keeps its own permission while in use, whereas the drawer and the sketch
        // book give up theirs too.
        std::vector<bool> clickableInside;  // drawer, letter box, sketch book
        // The letter box switches the drawer's collider off. In the other two cases it stays on,
        // and the permission alone refuses the tap.
        bool drawerColliderInside;
    };
    const std::vector<Case> cases = {
        {"FudukueDrawer", "SharedBackButton", View::Desk, {false, false, false}, true},
        {"LetterBox", "TebunkoBackButton", View::Tebunko, {false, true, false}, false},
        {"SketchBook", "SketchBackButton", View::Sketch, {false, false, false}, true},
    };
    // The solved drawer opens at the desk's viewpoint, where the other two stand in view.
    WriteSave(SaveRecord({Flag::OpenedFudukueDrawer}));
    Load();
    Tap("Desk");
    // All cases share one load, so each starts from what the previous back button restored; a
    // permission left off would make the next entry tap fail.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        Tap(c.entry);
        EXPECT_EQ(CurrentView(), c.view);
        EXPECT_EQ(Clickable(), c.clickableInside);
        EXPECT_EQ(DrawerCollider().enabled, c.drawerColliderInside);
        EXPECT_EQ(Count(c.backButton), 1);
        if (c.view == View::Desk) {
            // The letter box and the sketch book are in view and refuse the tap.
            Tap("LetterBox");
            Tap("SketchBook");
            EXPECT_EQ(CurrentView(), View::Desk);
            EXPECT_EQ(Count("TebunkoBackButton") + Count("SketchBackButton"), 0);
        }
        Tap(c.backButton);
        Frames(1);
        EXPECT_EQ(CurrentView(), View::Desk);
        EXPECT_EQ(Clickable(), (std::vector<bool>{true, true, true}));
        EXPECT_TRUE(DrawerCollider().enabled);
        EXPECT_EQ(Count(c.backButton), 0);
    }
}

TEST_F(FudzukueTest, ADrawerAnswerOfTheWrongLengthIsReported) {
    // Swaps the answer in the loaded data for an empty list. The exact comparison demands a single
    // error that names the length found, the length needed and the field.
    LoadWith(R"("answer": [2, 1, 3])", R"("answer": [])");
    EXPECT_EQ(log_.ErrorTexts(), Strings{"Fudzukue: the drawer's answer has 0 pictures instead of 3 (field answer)"});
}

}  // namespace
}  // namespace game::testing
