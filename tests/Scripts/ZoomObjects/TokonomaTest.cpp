// The alcove: the bonsai dug up with the shovel, the three hishimochi close-ups, the scroll
// rolled up and let down again, and how the three parts switch each other off.

#include <gtest/gtest.h>

#include "Scripts/ZoomObjects/Tokonoma.h"
#include "tests/Scripts/ZoomObjects/TableAndAlcoveFixture.h"

namespace game::testing {
namespace {

using State = Tokonoma::KakejikuState;
using GFlag = SaveManager::GimmickFlag;

// Gives the three log lines in one fixed order: scroll, bonsai, hishimochi. The InOrder checks
// depend on that order as well as on the text. FlagLines(true, false, false) yields "Kakejiku
// Clickable? True", "Bonsai Clickable? False", "Hishimochi Clickable? False".
std::vector<std::string> FlagLines(bool kakejiku, bool bonsai, bool hishimochi) {
    auto tf = [](bool b) { return std::string(b ? "True" : "False"); };
    return {"Kakejiku Clickable? " + tf(kakejiku), "Bonsai Clickable? " + tf(bonsai),
            "Hishimochi Clickable? " + tf(hishimochi)};
}

// Joins two expected lists. The first is taken by value and grows in place, so the caller's lists
// stay as they were.
std::vector<std::string> Then(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class TokonomaTest : public TableAndAlcoveTest {
protected:
    // A failed ASSERT leaves this helper but not the test that called it, so later failures in the
    // same test may stem from here.
    void EnterAlcove() {
        Tap("Tokonoma");
        ASSERT_EQ(CurrentView(), View::Tokonoma);
    }
    // Looked up afresh on every call, so it still finds the right component after a test loads the
    // scene again. Do not keep the reference across a reload.
    Tokonoma& Alcove() { return *scene().FindByPath("Tokonoma")->GetComponent<Tokonoma>(); }
    // Same order as FlagLines: scroll, bonsai, hishimochi.
    std::vector<bool> Flags() {
        return {Alcove().isClickable_Kakejiku, Alcove().isClickable_Bonsai, Alcove().isClickable_Hishimochi};
    }
    // Lists the scroll's states from the bottom up. A std::stack cannot be walked, so a copy is
    // popped and each state goes in at the front: with KakejikuOpen on top of ZoomedIn, the first
    // pass gives {KakejikuOpen}, the second {ZoomedIn, KakejikuOpen}.
    std::vector<State> Stack() {
        std::stack<State> copy = Alcove().kakejikuStateStack;
        std::vector<State> states;
        for (; !copy.empty(); copy.pop()) states.insert(states.begin(), copy.top());
        return states;
    }
    // Scroll, then the three hishimochi.
    std::vector<bool> PartColliders() {
        // The bonsai's collider is left out because it does not move with these four: its own
        // close-up switches it off while they stay on, and a hishimochi close-up does the reverse.
        return {Enabled("Kakejiku"), Enabled("Hishimochi0"), Enabled("Hishimochi1"), Enabled("Hishimochi2")};
    }
};

TEST_F(TokonomaTest, TheBonsaiCloseUpSwitchesTheOtherPartsOffByTheirFlagsOnly) {
    LoadGame();
    EXPECT_FALSE(Shown("AlcovePanel"));
    EXPECT_FALSE(Shown("KakejikuClose"));
    EXPECT_TRUE(Shown("KakejikuOpen"));
    // At rest the stack holds this one entry; it is never expected to be empty.
    EXPECT_EQ(Stack(), std::vector<State>{State::ZoomedIn});
    std::size_t from = LogMark();
    EnterAlcove();
    EXPECT_TRUE(InOrder(LinesSince(from), {"Tokonoma Click", "Set SubCameraPosTokonoma"}));

    from = LogMark();
    Tap("Bonsai");
    EXPECT_EQ(CurrentView(), View::Tokonoma_Bonsai);
    EXPECT_FALSE(Enabled("Bonsai"));
    EXPECT_TRUE(Shown("AlcovePanel"));
    EXPECT_EQ(Count("SharedBackButton"), 1);
    EXPECT_EQ(Flags(), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(InOrder(LinesSince(from), Then({"Bonsai Click"}, FlagLines(false, false, false))));

    // Taps on the scroll or a hishimochi, should one arrive, are ignored; their colliders stay on.
    from = LogMark();
    // The handlers are called directly, past the colliders, so the flags alone must refuse. The
    // hishimochi handler logs its click before it checks its flag, while the scroll's logs nothing
    // when refused, hence a single line.
    Alcove().OnKakejikuClick();
    Alcove().OnHishimochiClick(0);
    EXPECT_EQ(LinesSince(from), std::vector<std::string>{"Hishimochi Click"});
    EXPECT_EQ(CurrentView(), View::Tokonoma_Bonsai);
    EXPECT_EQ(Stack(), std::vector<State>{State::ZoomedIn});
    EXPECT_EQ(PartColliders(), (std::vector<bool>{true, true, true, true}));
    // Still one: a refused tap must not add a second back button.
    EXPECT_EQ(Count("SharedBackButton"), 1);

    from = LogMark();
    Tap("SharedBackButton");
    Frames(1);
    EXPECT_EQ(CurrentView(), View::Tokonoma);
    EXPECT_TRUE(Enabled("Bonsai"));
    EXPECT_FALSE(Shown("AlcovePanel"));
    EXPECT_EQ(Count("SharedBackButton"), 0);
    EXPECT_EQ(Flags(), (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(InOrder(LinesSince(from), FlagLines(true, true, true)));
    // A real tap shows that the scroll answers again, beyond the flag reading true.
    Tap("Kakejiku");
    EXPECT_EQ(CurrentView(), View::Kakejiku);
}

TEST_F(TokonomaTest, TheShovelDigsUpTheSoilOnceAndThePieceShowsAFifthOfASecondLater) {
    LoadGame();
    EXPECT_FALSE(Shown("HanamiParts01"));  // still buried
    EnterAlcove();
    Tap("Bonsai");

    std::size_t from = LogMark();
    // The attempt is logged with the item the soil wants, even though nothing is in hand. The
    // collider has to stay on after a failure so that the player can try again.
    Tap("BonsaiSoil");  // nothing selected
    EXPECT_TRUE(InOrder(LinesSince(from), {"BonsaiSoil Click", "Use Item type: Shovel"}));
    EXPECT_TRUE(Enabled("BonsaiSoil"));
    EXPECT_TRUE(EffectsPlayed().empty());

    GiveAndSelect(Item::Type::Pencil);  // the wrong item
    Tap("BonsaiSoil");
    // A wrong item is neither used up nor recorded as progress.
    EXPECT_TRUE(InItemBar(Item::Type::Pencil));
    EXPECT_FALSE(Flag(GFlag::DugUpBonsai));

    GiveAndSelect(Item::Type::Shovel);
    from = LogMark();
    Tap("BonsaiSoil");
    EXPECT_EQ(LinesSince(from).back(), "土が掘り返された");
    // Using up the shovel, saving the flag and shutting the soil's collider all happen with the
    // tap itself; just the piece is delayed.
    EXPECT_FALSE(InItemBar(Item::Type::Shovel));
    EXPECT_TRUE(SavedUsed(Item::Type::Shovel));
    EXPECT_TRUE(SavedFlag(GFlag::DugUpBonsai));
    EXPECT_FALSE(Enabled("BonsaiSoil"));
    EXPECT_EQ(EffectsPlayed(), std::vector<std::string>{"DigUp"});
    EXPECT_FALSE(Shown("HanamiParts01"));
    // The two waits reach 0.15 s and then 0.20 s after the dig, so the piece has to appear within
    // the last 0.05 s.
    Wait(0.15);
    EXPECT_FALSE(Shown("HanamiParts01"));
    Wait(0.05);
    EXPECT_TRUE(Shown("HanamiParts01"));

    // Taking the piece does not end the close-up; the back button is still there to do that.
    Tap("HanamiParts01");
    EXPECT_TRUE(InItemBar(Item::Type::HanamiParts01));
    Tap("SharedBackButton");
    EXPECT_EQ(CurrentView(), View::Tokonoma);
}

TEST_F(TokonomaTest, AfterARestartTheDugSoilTakesNoTapsAndThePieceLiesUncovered) {
    // The two saves differ only in whether the piece was already picked up. The soil must be dug
    // in both, but the piece may show only in the first.
    for (const bool pieceTaken : {false, true}) {
        SCOPED_TRACE(pieceTaken ? "piece taken" : "piece not taken");
        SaveData data;
        Set(data, GFlag::DugUpBonsai);
        data.getItems[static_cast<std::size_t>(Item::Type::Shovel)] = true;
        data.usedItems[static_cast<std::size_t>(Item::Type::Shovel)] = true;
        data.getItems[static_cast<std::size_t>(Item::Type::HanamiParts01)] = pieceTaken;
        WriteSave(data);
        LoadGame();
        EXPECT_TRUE(Alcove().dugUpBonsai);
        EXPECT_FALSE(Enabled("BonsaiSoil"));
        EXPECT_EQ(Shown("HanamiParts01"), !pieceTaken);

        // A second shovel in hand and a tap on the soil that arrives anyway change nothing.
        GiveAndSelect(Item::Type::Shovel);
        // Empties the record of sounds, so that the check below speaks for this click alone.
        audio_.ClearPlayed();
        Alcove().OnBonsaiSoilClick();
        // Well past the 0.2 s delay of a real dig, so a piece uncovered late would be noticed.
        Wait(0.5);
        EXPECT_TRUE(InItemBar(Item::Type::Shovel));
        EXPECT_TRUE(EffectsPlayed().empty());
        EXPECT_EQ(Shown("HanamiParts01"), !pieceTaken);
        // The scene goes before the next round writes its own save and loads from it.
        runtime_.UnloadScene();
    }
}

// Unlike the bonsai close-up, this one shuts colliders as well as flags: the scroll's and those of
// all three hishimochi, including the one being looked at. The bonsai is refused by its flag only.
TEST_F(TokonomaTest, EachHishimochiHasItsCloseUpAndSwitchesTheScrollAndAllThreeOff) {
    LoadGame();
    EnterAlcove();
    // The index ties each object to its view: Hishimochi1 must lead to Hishimochi_01.
    const std::vector<View> views{View::Hishimochi_00, View::Hishimochi_01, View::Hishimochi_02};
    for (int pos = 0; pos < 3; ++pos) {
        SCOPED_TRACE(pos);
        std::size_t from = LogMark();
        Tap(fmt::format("Hishimochi{}", pos));
        EXPECT_EQ(CurrentView(), views[static_cast<std::size_t>(pos)]);
        EXPECT_TRUE(Shown("AlcovePanel"));
        EXPECT_EQ(PartColliders(), (std::vector<bool>{false, false, false, false}));
        EXPECT_TRUE(Enabled("Bonsai"));
        EXPECT_EQ(Flags(), (std::vector<bool>{false, false, false}));
        EXPECT_TRUE(InOrder(LinesSince(from), Then(FlagLines(false, false, false), {"Hishimochi Click"})));
        // An accepted tap logs its click after the flag lines, the opposite order to the bonsai's.
        EXPECT_EQ(LinesSince(from).back(), "Hishimochi Click");

        from = LogMark();
        Tap("SharedBackButton");
        Frames(1);
        EXPECT_EQ(CurrentView(), View::Tokonoma);
        EXPECT_FALSE(Shown("AlcovePanel"));
        EXPECT_EQ(PartColliders(), (std::vector<bool>{true, true, true, true}));
        EXPECT_EQ(Flags(), (std::vector<bool>{true, true, true}));
        EXPECT_EQ(Count("SharedBackButton"), 0);
        EXPECT_TRUE(InOrder(LinesSince(from), FlagLines(true, true, true)));
    }
    // A position outside the stand leaves the camera where it is.
    Alcove().OnHishimochiClick(3);
    EXPECT_EQ(CurrentView(), View::Tokonoma);
    EXPECT_EQ(Count("SharedBackButton"), 1);
}

// Each accepted tap logs the state it finds on top of the stack and pushes the next one; each back
// step removes one. The stack goes from {ZoomedIn} to two entries in the close-up and three when
// rolled up, then back the same way.
TEST_F(TokonomaTest, TheScrollRollsUpAndDownOnItsStackAndTwoBacksReturnToTheAlcove) {
    LoadGame();
    EnterAlcove();
    std::size_t from = LogMark();
    Tap("Kakejiku");
    EXPECT_EQ(CurrentView(), View::Kakejiku);
    EXPECT_EQ(Stack(), (std::vector<State>{State::ZoomedIn, State::KakejikuOpen}));
    // The scroll's own flag stays on here, as the next tap on it has to roll it up.
    EXPECT_EQ(Flags(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(Count("SharedBackButton"), 1);
    EXPECT_TRUE(InOrder(LinesSince(from), Then({"ZoomedIn"}, FlagLines(true, false, false))));

    // The other parts ignore taps meanwhile.
    from = LogMark();
    Alcove().OnBonsaiClick();
    Alcove().OnHishimochiClick(1);
    EXPECT_EQ(LinesSince(from), (std::vector<std::string>{"Bonsai Click", "Hishimochi Click"}));
    EXPECT_EQ(CurrentView(), View::Kakejiku);

    // The second round would show any entry left over from the first, as the stack must have the
    // same three and two entries again.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        from = LogMark();
        Tap("Kakejiku");  // rolled up, in place
        EXPECT_EQ(LinesSince(from).front(), "KakejikuOpen");
        EXPECT_EQ(CurrentView(), View::Kakejiku);
        EXPECT_FALSE(Shown("KakejikuOpen"));
        EXPECT_TRUE(Shown("KakejikuClose"));
        // With the flag off, further taps cannot push a fourth entry.
        EXPECT_FALSE(Alcove().isClickable_Kakejiku);
        EXPECT_EQ(Stack(), (std::vector<State>{State::ZoomedIn, State::KakejikuOpen, State::KakejikuClose}));

        from = LogMark();
        Tap("Kakejiku");  // rolled up already: scroll taps are off
        EXPECT_TRUE(LinesSince(from).empty());

        from = LogMark();
        Tap("SharedBackButton");  // the scroll hangs open again; the close-up goes on
        Frames(1);
        EXPECT_EQ(CurrentView(), View::Kakejiku);
        EXPECT_TRUE(Shown("KakejikuOpen"));
        EXPECT_FALSE(Shown("KakejikuClose"));
        EXPECT_EQ(Count("SharedBackButton"), 1);
        // An exact match: the bonsai and hishimochi stay refused, since the scroll is still being
        // looked at.
        EXPECT_EQ(LinesSince(from), std::vector<std::string>{"Kakejiku Clickable? True"});
        EXPECT_EQ(Stack(), (std::vector<State>{State::ZoomedIn, State::KakejikuOpen}));
    }

    from = LogMark();
    Tap("SharedBackButton");
    Frames(1);
    EXPECT_EQ(CurrentView(), View::Tokonoma);
    EXPECT_EQ(Count("SharedBackButton"), 0);
    EXPECT_EQ(Flags(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(Stack(), std::vector<State>{State::ZoomedIn});
    // No line is expected for the scroll, whose flag was already on in the close-up.
    EXPECT_TRUE(InOrder(LinesSince(from),
                        {"Bonsai Clickable? True", "Hishimochi Clickable? True", "Stack Clear and added ZoomedIn"}));
    Tap("Bonsai");
    EXPECT_EQ(CurrentView(), View::Tokonoma_Bonsai);
}

// A back step with only ZoomedIn left must not remove it: the next tap reads the top of the stack,
// and reading the top of an empty std::stack is undefined. The tap afterwards proves that the
// usual path still works.
TEST_F(TokonomaTest, AnExtraScrollBackKeepsTheRestingStateAtTheBottom) {
    LoadGame();
    EnterAlcove();
    Alcove().KakejikuZoomBackButton();  // with the scroll at rest
    EXPECT_EQ(Stack(), std::vector<State>{State::ZoomedIn});
    Tap("Kakejiku");
    EXPECT_EQ(CurrentView(), View::Kakejiku);
    EXPECT_EQ(Stack(), (std::vector<State>{State::ZoomedIn, State::KakejikuOpen}));
}

}  // namespace
}  // namespace game::testing
