// The tiered food box: its stack of steps, the key on the lid, the code on the second tier,
// the piece under it, the restore of a continued game and the back button that retraces the
// way in.

#include <gtest/gtest.h>

#include <algorithm>

#include "Scripts/Feedback/LeavingPart.h"
#include "Scripts/Gimmicks/PassNumberPanel.h"
#include "Scripts/ZoomObjects/Jubako.h"
#include "tests/Scripts/ZoomObjects/TableAndAlcoveFixture.h"

namespace game::testing {
namespace {

using State = Jubako::BoxState;
using GFlag = SaveManager::GimmickFlag;

// Plays the box through taps in a loaded scene and compares its state stack with the start of one
// fixed five-step order, together with what is shown, saved, logged and played. A test loads the
// game and goes to the garden view before it taps the box. Log checks take a mark first and read
// only the lines written after it. The helpers look the box up afresh at each call, so a second
// load in the same test does not leave them with an object of the earlier scene.
class JubakoTest : public TableAndAlcoveTest {
protected:
    Jubako& Box() { return *scene().FindByPath("Jubako")->GetComponent<Jubako>(); }
    // The probe keeps the names of the calls it received in order, so a visit to the box that has
    // ended reads Disable, Enable.
    JubakoHintProbe& Hints() { return *scene().FindByPath("Hints")->GetComponent<JubakoHintProbe>(); }
    // The garden close-up, from which the box is tapped.
    void EnterGarden() { SubCameraZoomSetter::instance->SetSubCameraPosition(View::Garden); }
    // The stack from the bottom up.
    std::vector<State> Stack() {
        // A std::stack can be read only at its top, so the walk empties a copy; popping the real
        // one would move the box to another step.
        std::stack<State> copy = Box().boxStateStack;
        std::vector<State> states;
        // The top comes out first, so each state goes in at the front: CoverClosed is read, then
        // ZoomedIn is put before it, which gives the order in which they were pushed.
        for (; !copy.empty(); copy.pop()) states.insert(states.begin(), copy.top());
        return states;
    }
    // The stack expected at depth n, which must lie between 0 and 5. Prefix(3) is ZoomedIn,
    // CoverClosed, FirstLayerVisible. Comparing whole prefixes also catches a state pushed twice
    // or left out, which a look at the top alone would miss.
    std::vector<State> Prefix(std::size_t n) {
        const std::vector<State> all{State::ZoomedIn, State::CoverClosed, State::FirstLayerVisible,
                                     State::SecondLayerCoverClosed, State::SecondLayerVisible};
        return {all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n)};
    }
    // The code 1 4 2 9 6 3: each press turns a dial on by one.
    void EnterCode() {
        // The dials are turned from first to last, so the code is complete only at the third press
        // of Dial5, the 25th press in all. The box must not open before that.
        const int presses[] = {1, 4, 2, 9, 6, 3};
        for (int dial = 0; dial < 6; ++dial)
            for (int i = 0; i < presses[dial]; ++i) Tap(fmt::format("Dial{}", dial));
    }
};

// The lid is tapped with no key in hand, then the visit is ended from depth 2, the shallowest
// depth at which there is a back button.
TEST_F(JubakoTest, WithoutTheKeyTheLidStaysOnAndBackReturnsToTheGarden) {
    LoadGame();
    // At rest the stack is not empty: it holds ZoomedIn, and the first tap adds CoverClosed to it.
    EXPECT_EQ(Stack(), Prefix(1));
    EXPECT_FALSE(Shown("Canvas/JubakoLock"));
    EXPECT_FALSE(Shown("HideFanCube"));
    EXPECT_FALSE(Shown("HanamiParts02"));
    EXPECT_EQ(Box().passNumberPanel->collectAnswer, (std::vector<std::int32_t>{1, 4, 2, 9, 6, 3}));
    EnterGarden();

    std::size_t from = LogMark();
    Tap("Jubako");
    EXPECT_EQ(CurrentView(), View::Jubako);
    EXPECT_TRUE(Shown("HideFanCube"));
    EXPECT_TRUE(Shown("HideStrawberryCube"));
    EXPECT_EQ(Count("JubakoBack"), 1);
    EXPECT_EQ(Hints().calls, std::vector<std::string>{"Disable"});
    EXPECT_EQ(Stack(), Prefix(2));
    EXPECT_TRUE(
        InOrder(LinesSince(from), {"Jubako Clicked", "currentState: ZoomedIn", "state:ZoomedIn -> CoverClosed"}));

    from = LogMark();
    Tap("Jubako");
    // The tap does reach the box and is logged as an attempt to use the key, but the stack keeps
    // its two entries. The CoverClosed that the log line repeats at its end is not a third one.
    EXPECT_EQ(Stack(), Prefix(2));
    EXPECT_TRUE(Shown("Jubako/Cover"));
    EXPECT_TRUE(InOrder(LinesSince(from), {"Jubako Clicked", "currentState: CoverClosed", "Use Item type: KeyJubako",
                                           "state: ZoomedIn -> CoverClosed -> CoverClosed"}));

    from = LogMark();
    Tap("JubakoBack");
    // A frame has to run before the checks on what the back press takes away, the button itself
    // included.
    Frames(1);
    EXPECT_EQ(CurrentView(), View::Garden);
    EXPECT_EQ(Count("JubakoBack"), 0);
    EXPECT_FALSE(Shown("HideFanCube"));
    EXPECT_FALSE(Shown("HideStrawberryCube"));
    EXPECT_EQ(Hints().calls, (std::vector<std::string>{"Disable", "Enable"}));
    // Backing out of the lowest step empties the stack and then puts ZoomedIn back, so the depth
    // ends at 1 although the log reports a count of 0 on the way.
    EXPECT_EQ(Stack(), Prefix(1));
    EXPECT_TRUE(
        InOrder(LinesSince(from),
                {"UndoAction", "currentState: CoverClosed", "boxStateStack.Count: 0", "Stack Clear and added ZoomedIn",
                 "Set SubCameraPosGarden", "Back to Garden From Jubako",
                 "SecondLayerVisible -> SecondLayerCoverClosed -> FistLayerVisible -> CoverClosed -> ZoomedIn"}));
    EXPECT_TRUE(EffectsPlayed().empty());
    EXPECT_FALSE(SavedFlag(GFlag::OpenedJubako));
}

// One visit through all five depths and back. The sounds pile up over the whole test, so their
// list shows the order of every step and not just the latest one.
TEST_F(JubakoTest, KeyAndCodeOpenTheBoxOnceAndBackRetracesEveryStep) {
    LoadGame();
    // The key has to be selected before the second tap on the box. The first tap only moves to the
    // close-up and leaves the key alone.
    GiveAndSelect(Item::Type::KeyJubako);
    EnterGarden();
    Tap("Jubako");

    Tap("Jubako");  // the key opens the lid
    EXPECT_EQ(Stack(), Prefix(3));
    EXPECT_FALSE(Shown("Jubako/Cover"));
    EXPECT_TRUE(SavedFlag(GFlag::OpenedJubako));
    EXPECT_TRUE(SavedUsed(Item::Type::KeyJubako));
    EXPECT_FALSE(InItemBar(Item::Type::KeyJubako));
    EXPECT_TRUE(log_.Contains("state: ZoomedIn -> CoverClosed -> FirstLayerVisible"));

    Tap("Jubako");  // the first tier comes off; the lock takes the taps now
    EXPECT_EQ(Stack(), Prefix(4));
    EXPECT_FALSE(Shown("Jubako/FirstLayer"));
    EXPECT_TRUE(Shown("Canvas/JubakoLock"));
    EXPECT_FALSE(Enabled("Jubako"));
    // Two separate switches decide whether the box takes taps. Behind the lock only the one read
    // by Enabled goes off, while the click flag stays true.
    EXPECT_TRUE(Box().isClickable_jubako);

    EnterCode();
    // The last dial press opens the tier by itself: the depth goes from 4 to 5 with no further tap
    // on the box.
    EXPECT_EQ(Stack(), Prefix(5));
    EXPECT_FALSE(Shown("Canvas/JubakoLock"));
    EXPECT_FALSE(Shown("Jubako/SecondLayerCover"));
    EXPECT_TRUE(Shown("HanamiParts02"));
    EXPECT_FALSE(Enabled("Jubako"));
    EXPECT_TRUE(Box().isClickable_jubako);
    EXPECT_TRUE(SavedFlag(GFlag::OpenedJubakoBottomCover));
    // The lid gives the first sound, the dials give 1 + 4 + 2 + 9 + 6 + 3 = 25 clicks, and the
    // opening sound follows the last click. Taking off the first tier adds nothing to the list.
    std::vector<std::string> sounds{"JubakoOpen"};
    sounds.insert(sounds.end(), 25, "Button04");  // wrong codes on the way only click
    sounds.emplace_back("BoxOpen");
    EXPECT_EQ(EffectsPlayed(), sounds);

    // A press that reaches the dials now must not open the tier a second time.
    Box().OnKeyJubakoSecondLayerCover();
    EXPECT_EQ(Stack(), Prefix(5));
    const std::vector<std::string> after = EffectsPlayed();
    // The extra call still clicks, after the BoxOpen already in the list, but it neither pushes a
    // state nor plays the opening sound again.
    EXPECT_EQ(after.back(), "Button04");
    EXPECT_EQ(std::count(after.begin(), after.end(), "BoxOpen"), 1);

    Tap("HanamiParts02");
    EXPECT_TRUE(InItemBar(Item::Type::HanamiParts02));

    // The stack depth expected after one back press, and the text expected as the last line that
    // press logs.
    struct Back {
        std::size_t depth;
        const char* trail;
    };
    // Four presses lead from depth 5 to depth 1. The trails are compared letter for letter, so
    // FistLayerVisible in the last one has to stay as the box logs it.
    const std::vector<Back> backs{
        {4, "SecondLayerVisible -> SecondLayerCoverClosed"},
        {3, "SecondLayerVisible -> SecondLayerCoverClosed -> FirstLayerVisible"},
        {2, "SecondLayerVisible -> SecondLayerCoverClosed -> FirstLayerVisible -> CoverClosed"},
        {1, "SecondLayerVisible -> SecondLayerCoverClosed -> FistLayerVisible -> CoverClosed -> ZoomedIn"},
    };
    for (const Back& back : backs) {
        SCOPED_TRACE(back.trail);
        const std::size_t from = LogMark();
        Tap("JubakoBack");
        EXPECT_EQ(Stack(), Prefix(back.depth));
        EXPECT_EQ(LinesSince(from).back(), back.trail);
        // The code stays solved, so stepping back puts the cover on again but not the lock, and
        // the box itself must take taps or the tier could not be opened again.
        if (back.depth == 4) {
            EXPECT_TRUE(Shown("Jubako/SecondLayerCover"));  // without the lock
            EXPECT_FALSE(Shown("Canvas/JubakoLock"));
            EXPECT_TRUE(Enabled("Jubako"));
            EXPECT_TRUE(log_.Contains("Jubako Clickable? True"));
        }
        if (back.depth == 3) {
            EXPECT_TRUE(Shown("Jubako/FirstLayer"));
        }
        if (back.depth == 2) {
            EXPECT_TRUE(Shown("Jubako/Cover"));  // back on, although unlocked
        }
    }
    Frames(1);
    EXPECT_EQ(CurrentView(), View::Garden);
    EXPECT_EQ(Count("JubakoBack"), 0);
    EXPECT_FALSE(Shown("HideFanCube"));
    EXPECT_FALSE(Shown("HanamiParts02"));
    // This line belongs to backing out of a lock that is still on show. Here the lock was gone
    // before the first back press.
    EXPECT_FALSE(log_.Contains("secondlayerkey inactive and jubakocollider enable"));
}

// The cover is switched off at once, so the piece can be reached, while a separate object shows it
// leaving. The waits sample that object at rest, lifted and gone.
TEST_F(JubakoTest, TheSolvedTiersCoverIsSeenLiftedOffWhileTheGameHasItGone) {
    LoadGame();
    GiveAndSelect(Item::Type::KeyJubako);
    EnterGarden();
    Tap("Jubako");
    Tap("Jubako");
    Tap("Jubako");
    EnterCode();
    EXPECT_FALSE(Shown("Jubako/SecondLayerCover"));
    // Searched for anew at each use, because the object disappears during the test and a kept
    // pointer would outlive it.
    const auto standIn = [this] { return scene().FindByPath("Jubako/SecondLayerCover (leaving)"); };
    ASSERT_NE(standIn(), nullptr);
    Wait(0.15);
    ASSERT_NE(standIn(), nullptr);
    EXPECT_EQ(standIn()->GetComponent<LeavingPart>()->DrawnOffset(), glm::vec3(0.0f));  // the code in view
    // The waits add up: 0.15 + 0.25 = 0.40 since the code was completed, by which time the offset
    // has passed 0.3 upwards.
    Wait(0.25);
    ASSERT_NE(standIn(), nullptr);
    EXPECT_GT(standIn()->GetComponent<LeavingPart>()->DrawnOffset().y, 0.3f);  // lifted
    Wait(0.3);
    EXPECT_EQ(standIn(), nullptr);
    Tap("HanamiParts02");
    EXPECT_TRUE(InItemBar(Item::Type::HanamiParts02));
}

// Leaving at depth 4 with the code unsolved has to undo both halves of showing the lock: the panel
// is hidden and the box is enabled again. With only the first, nothing would be left to tap but
// the back button.
TEST_F(JubakoTest, BackingOutOfTheLockHidesItAndTheBoxTakesTapsAgain) {
    LoadGame();
    GiveAndSelect(Item::Type::KeyJubako);
    EnterGarden();
    Tap("Jubako");
    Tap("Jubako");
    Tap("Jubako");
    ASSERT_TRUE(Shown("Canvas/JubakoLock"));
    Tap("Dial0");  // partial input

    const std::size_t from = LogMark();
    Tap("JubakoBack");
    EXPECT_EQ(Stack(), Prefix(3));
    EXPECT_FALSE(Shown("Canvas/JubakoLock"));
    EXPECT_TRUE(Enabled("Jubako"));
    EXPECT_TRUE(Shown("Jubako/FirstLayer"));
    EXPECT_TRUE(InOrder(LinesSince(from), {"secondlayerkey inactive and jubakocollider enable",
                                           "SecondLayerVisible -> SecondLayerCoverClosed -> FirstLayerVisible"}));

    Tap("Jubako");  // the lock is shown again, unsolved
    EXPECT_EQ(Stack(), Prefix(4));
    EXPECT_TRUE(Shown("Canvas/JubakoLock"));
    // Neither the single dial press nor the second showing of the lock may count as solving it.
    EXPECT_FALSE(SavedFlag(GFlag::OpenedJubakoBottomCover));
}

// A continued game with both locks solved: the piece taken or not.
TEST_F(JubakoTest, AfterARestartTheSolvedBoxOpensWithoutKeyCodeOrSound) {
    // Each pass writes its own save and loads it, so the two differ only in whether the piece was
    // collected.
    for (const bool pieceTaken : {false, true}) {
        SCOPED_TRACE(pieceTaken ? "piece taken" : "piece not taken");
        SaveData data;
        Set(data, GFlag::OpenedJubako);
        Set(data, GFlag::OpenedJubakoBottomCover);
        data.getItems[static_cast<std::size_t>(Item::Type::KeyJubako)] = true;
        data.usedItems[static_cast<std::size_t>(Item::Type::KeyJubako)] = true;
        data.getItems[static_cast<std::size_t>(Item::Type::HanamiParts02)] = pieceTaken;
        WriteSave(data);
        LoadGame();
        // Sounds from loading are dropped here, so the later check for silence covers the visit
        // alone.
        audio_.ClearPlayed();
        EXPECT_TRUE(Box().passNumberPanel->collectAnswer.empty());  // never assigned once solved
        EXPECT_TRUE(Box().isJubakoSecondLayerGimmickClear);
        EnterGarden();

        Tap("Jubako");
        EXPECT_TRUE(Shown("Jubako/Cover"));  // the lid is on again at the start of a visit
        // No item is selected in this test, so it is the saved flag that lets the lid come off.
        Tap("Jubako");
        EXPECT_FALSE(Shown("Jubako/Cover"));
        Tap("Jubako");
        EXPECT_FALSE(Shown("Canvas/JubakoLock"));  // never shown again
        // With no lock to take over the taps, the box has to stay enabled at depth 4; it is the
        // next tap on it that opens the tier.
        EXPECT_TRUE(Enabled("Jubako"));
        EXPECT_EQ(Stack(), Prefix(4));

        const std::size_t from = LogMark();
        Tap("Jubako");
        EXPECT_EQ(Stack(), Prefix(5));
        EXPECT_FALSE(Shown("Jubako/SecondLayerCover"));
        EXPECT_EQ(Shown("HanamiParts02"), !pieceTaken);
        EXPECT_FALSE(Enabled("Jubako"));
        // Unlike the opening by code, where the click flag stays true, this path turns both
        // switches off. The back button has to restore both.
        EXPECT_FALSE(Box().isClickable_jubako);
        EXPECT_TRUE(InOrder(LinesSince(from),
                            {pieceTaken ? "Has HanamiParts02?True" : "Has HanamiParts02?False",
                             "state: ZoomedIn -> coverClosed -> FirstLayerVisible -> SecondLayerCoverClosed -> "
                             "SecondLayerVisible",
                             "Jubako Clickable? False"}));
        EXPECT_TRUE(EffectsPlayed().empty());

        Tap("JubakoBack");  // the box takes taps again
        EXPECT_TRUE(Box().isClickable_jubako);
        EXPECT_TRUE(Enabled("Jubako"));
        EXPECT_FALSE(Shown("HanamiParts02"));
        // The scene is taken down so that the next pass loads its save from a clean start.
        runtime_.UnloadScene();
    }
}

// The depth in the box is not kept over a restart, but the opened lid is. The lock is still
// unsolved, so its answer is assigned again on loading.
TEST_F(JubakoTest, AnUnsolvedBoxComesBackAtRestWithTheLidLockedAfterARestart) {
    LoadGame();
    GiveAndSelect(Item::Type::KeyJubako);
    EnterGarden();
    Tap("Jubako");
    Tap("Jubako");
    Tap("Jubako");
    Tap("Dial0");
    LoadGame();  // left inside the box, the code half entered
    EXPECT_EQ(Stack(), Prefix(1));
    EXPECT_FALSE(Shown("Canvas/JubakoLock"));
    EXPECT_FALSE(Shown("HideFanCube"));
    EXPECT_EQ(Count("JubakoBack"), 0);
    EXPECT_EQ(Box().passNumberPanel->collectAnswer, (std::vector<std::int32_t>{1, 4, 2, 9, 6, 3}));
    EXPECT_FALSE(Box().isJubakoSecondLayerGimmickClear);
    // The lid was unlocked before: it comes off without the key.
    EnterGarden();
    Tap("Jubako");
    Tap("Jubako");
    EXPECT_EQ(Stack(), Prefix(3));
    EXPECT_TRUE(Shown("Jubako/FirstLayer"));
}

// The switch is tried at depth 1 and at depth 2, since the box handles a tap differently at each.
TEST_F(JubakoTest, WhileSwitchedOffTheBoxIgnoresTapsAtAnyDepthWithoutALogLine) {
    LoadGame();
    EnterGarden();
    // Despite its name this turns off the box, as the log line it writes shows.
    Box().DisableClickFudzukueDrawar();
    EXPECT_TRUE(log_.Contains("Jubako Clickable? False"));
    std::size_t from = LogMark();
    Tap("Jubako");
    // An empty log means the tap is turned away before the handler writes its first line.
    EXPECT_TRUE(LinesSince(from).empty());
    EXPECT_EQ(Stack(), Prefix(1));
    EXPECT_EQ(CurrentView(), View::Garden);

    Box().EnableClickJubako();
    EXPECT_EQ(log_.InfoTexts().back(), "Jubako Clickable? True");
    Tap("Jubako");
    EXPECT_EQ(Stack(), Prefix(2));

    Box().DisableClickFudzukueDrawar();
    // With the key selected, a tap that got through would open the lid, so the unchanged stack
    // proves that the switch holds.
    GiveAndSelect(Item::Type::KeyJubako);
    from = LogMark();
    Tap("Jubako");
    EXPECT_TRUE(LinesSince(from).empty());
    EXPECT_EQ(Stack(), Prefix(2));
    EXPECT_TRUE(InItemBar(Item::Type::KeyJubako));  // the key was not used
}

}  // namespace
}  // namespace game::testing
