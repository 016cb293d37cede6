// The tea set: the empty teapot filled at the kettle, the tea chest's three taps (close-up,
// lid, pouring), the back button that shuts the lid, and the restore of the filled teapot and
// the tea in the cups.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Items/ItemBox.h"
#include "Scripts/Slot/Slot.h"
#include "Scripts/ZoomObjects/KettleAndChabitsu.h"
#include "tests/Scripts/ZoomObjects/DeskAndTeaFixture.h"

namespace game::testing {
namespace {

using Strings = std::vector<std::string>;

// Taps through the tea set and checks the teapot by the kettle, the lid's pose, the tea in the
// cups, the sounds and the save record. The filled teapot links the two halves: it is made at the
// kettle, and the chest accepts it as the item that pours. A tap counter carries the chest through
// its steps, and the shared back button resets it. Reading the sounds also clears them, so each
// check covers what was played since the one before. Tests reload from the save to see what
// survives a restart.
class KettleAndChabitsuTest : public DeskAndTeaTest {
protected:
    KettleAndChabitsu& TeaSet() { return *scene().FindByPath("TeaSet")->GetComponent<KettleAndChabitsu>(); }
    // True for the open pose, false for the closed one. The angles are compared as plain numbers,
    // so an equal rotation written differently, such as -90 in place of 270, would match neither
    // pose.
    bool LidOpen() {
        const engine::Transform& lid = scene().FindByPath("ChabitsuCover")->transform();
        const bool open = glm::length(lid.localPosition() - glm::vec3(1.627f, -0.364f, 0.0f)) < 1e-4f &&
                          glm::length(lid.localEulerAngles() - glm::vec3(270.0f, 0.0f, 0.0f)) < 1e-3f;
        const bool closed = glm::length(lid.localPosition() - glm::vec3(0.0f, 0.437f, 0.0f)) < 1e-4f &&
                            glm::length(lid.localEulerAngles() - glm::vec3(90.0f, 180.0f, 0.0f)) < 1e-3f;
        // Without this check a lid stopped halfway would simply be reported as closed.
        EXPECT_TRUE(open || closed) << "the lid is in neither pose";
        return open;
    }
    // Both cups must agree. With tea in one cup only, this and TeaHidden are both false, so
    // neither can stand for the opposite of the other.
    bool TeaShown() { return Shown("Cups/Tea0") && Shown("Cups/Tea1"); }
    bool TeaHidden() { return !Shown("Cups/Tea0") && !Shown("Cups/Tea1"); }
    // Leaves the chest after its first tap: close-up on, lid still shut, count at 1.
    void IntoChest() {
        Tap("TeaSet");
        Tap("Chabitsu");
        ASSERT_EQ(CurrentView(), View::Chabitsu);
    }
};

// Follows the teapot through three states of the save: held empty, used at the kettle, and picked
// up filled. A reload after each of the last two checks that the scene is rebuilt from the item
// flags.
TEST_F(KettleAndChabitsuTest, TheEmptyTeapotIsFilledAtTheKettleAndTheFilledOneWaitsThereUntilTaken) {
    WriteSave(SaveRecord({}, {Kind::TeaPot}));
    Load();
    EXPECT_FALSE(Shown("TeaPotWithTea"));
    Tap("TeaSet");
    EXPECT_EQ(CurrentView(), View::Ochaset);
    // The view of the whole tea set brings no back button; the chest's close-up is what adds one.
    EXPECT_EQ(Count("SharedBackButton"), 0);

    Tap("Kettle");  // nothing selected
    EXPECT_TRUE(Sounds().empty());
    EXPECT_FALSE(Shown("TeaPotWithTea"));

    SelectSlot(0);
    MarkLog();
    Tap("Kettle");
    EXPECT_EQ(Sounds(), Strings{"PouredHotWater"});
    EXPECT_TRUE(LoggedSinceMark("Check select ItemTrue"));
    EXPECT_TRUE(Shown("TeaPotWithTea"));
    EXPECT_TRUE(SavedRecord().usedItems[static_cast<std::size_t>(Kind::TeaPot)]);
    // Using the teapot both marks it used in the save and empties its slot. The filled one is not
    // handed over but has to be picked up by a tap.
    EXPECT_TRUE(ItemBox::instance->slots[0]->IsEmpty());

    Load();
    EXPECT_TRUE(Shown("TeaPotWithTea")) << "a restart before it is picked up keeps it by the kettle";
    EXPECT_TRUE(TeaSet().isUseTeaPot);
    Tap("TeaSet");
    Tap("TeaPotWithTea");
    EXPECT_FALSE(Shown("TeaPotWithTea"));
    EXPECT_TRUE(SavedRecord().getItems[static_cast<std::size_t>(Kind::TeaPotWithTea)]);

    Load();
    EXPECT_FALSE(Shown("TeaPotWithTea"));
    // Once the filled teapot is recorded as collected it must not stand by the kettle again, or it
    // could be taken twice.
    EXPECT_TRUE(TeaSet().isGetTeaPotWithTea);
}

TEST_F(KettleAndChabitsuTest, TheChestTakesThreeTapsToPourAndOnlyTheFilledTeapotPours) {
    // The collected items fill the bar in this order, so slot 0 holds the filled teapot and slot 1
    // the pencil.
    WriteSave(SaveRecord({}, {Kind::TeaPotWithTea, Kind::Pencil}, {Kind::TeaPot}));
    Load();
    EXPECT_TRUE(TeaHidden());
    EXPECT_FALSE(LidOpen());

    Tap("TeaSet");
    Tap("Chabitsu");
    EXPECT_EQ(CurrentView(), View::Chabitsu);
    EXPECT_EQ(TeaSet().chabitsuClickCount, 1);
    EXPECT_EQ(Count("SharedBackButton"), 1);
    EXPECT_TRUE(Sounds().empty());

    Tap("ChabitsuInside");
    EXPECT_EQ(Sounds(), Strings{"DangoOpen"});
    EXPECT_TRUE(LidOpen());
    EXPECT_TRUE(TeaSet().isChabitsuOpen);
    EXPECT_EQ(TeaSet().chabitsuClickCount, 2);

    // Nothing selected, then the pencil: nothing happens, and the chest keeps waiting.
    Tap("ChabitsuInside");
    SelectSlot(1);
    Tap("ChabitsuInside");
    EXPECT_TRUE(Sounds().empty());
    EXPECT_TRUE(TeaHidden());
    // A tap without the right item must not advance the count, or the tap with the teapot would no
    // longer be taken as the pouring one.
    EXPECT_EQ(TeaSet().chabitsuClickCount, 2);

    SelectSlot(0);
    Tap("ChabitsuInside");
    EXPECT_EQ(Sounds(), Strings{"PouredHotTea"});
    EXPECT_TRUE(TeaShown());
    // The count is back at 0 while the lid is open and the close-up still on. The taps that follow
    // make sure this 0 is not taken for a first tap, which would add a second back button.
    EXPECT_EQ(TeaSet().chabitsuClickCount, 0);
    const SaveData saved = SavedRecord();
    EXPECT_TRUE(saved.gimmick[static_cast<std::size_t>(Flag::PouredTea)]);
    EXPECT_TRUE(saved.usedItems[static_cast<std::size_t>(Kind::TeaPotWithTea)]);

    // Poured: further taps do nothing until the back button, which shuts the lid silently.
    Tap("ChabitsuInside");
    Tap("ChabitsuInside");
    EXPECT_TRUE(Sounds().empty());
    EXPECT_TRUE(LidOpen());
    EXPECT_EQ(Count("SharedBackButton"), 1);
    Tap("SharedBackButton");
    Frames(1);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_FALSE(LidOpen());
    EXPECT_EQ(CurrentView(), View::Ochaset);
    EXPECT_EQ(Count("SharedBackButton"), 0);
    EXPECT_TRUE(TeaShown());

    Load();
    EXPECT_TRUE(TeaShown()) << "a restart after pouring shows the tea from the start";
    EXPECT_FALSE(LidOpen());
}

// With one tap the lid is still shut when the back button is pressed, with two it is open. Both
// have to end in the same state.
TEST_F(KettleAndChabitsuTest, BackingOutAtAnyStepShutsTheLidAndStartsTheCountAgain) {
    for (int taps : {1, 2}) {
        SCOPED_TRACE(taps);
        Load();
        IntoChest();
        // IntoChest has already made the first tap, so only the second is added here.
        if (taps == 2) Tap("ChabitsuInside");
        EXPECT_EQ(LidOpen(), taps == 2);
        Tap("SharedBackButton");
        Frames(1);
        EXPECT_FALSE(LidOpen());
        EXPECT_FALSE(TeaSet().isChabitsuOpen);
        EXPECT_EQ(TeaSet().chabitsuClickCount, 0);
        EXPECT_EQ(CurrentView(), View::Ochaset);
        EXPECT_EQ(Count("SharedBackButton"), 0);
        // Read and dropped, so that the check after the next tap does not see the sounds of this
        // visit.
        Sounds();
        // The next tap is a first tap again: into the close-up, with one new back button.
        Tap("Chabitsu");
        EXPECT_EQ(CurrentView(), View::Chabitsu);
        EXPECT_EQ(TeaSet().chabitsuClickCount, 1);
        EXPECT_EQ(Count("SharedBackButton"), 1);
        EXPECT_TRUE(Sounds().empty());
    }
}

// What a continued game shows, from the item flags and PouredTea.
TEST_F(KettleAndChabitsuTest, RestoresTheFilledTeapotAndTheTeaFromTheSaveRecord) {
    // A save record and what the scene must show right after loading it, before any tap.
    struct Case {
        const char* what;
        SaveData record;
        bool teapotByKettle;
        bool tea;
    };
    // The teapot stands by the kettle only when the empty one is used and the filled one not yet
    // collected. The third and fourth rows differ in just that second condition. The tea follows
    // PouredTea, which only the last row sets.
    const std::vector<Case> cases = {
        {"new game", SaveRecord({}), false, false},
        {"empty teapot in the bar", SaveRecord({}, {Kind::TeaPot}), false, false},
        {"filled, not picked up", SaveRecord({}, {Kind::TeaPot}, {Kind::TeaPot}), true, false},
        {"filled teapot in the bar", SaveRecord({}, {Kind::TeaPot, Kind::TeaPotWithTea}, {Kind::TeaPot}), false, false},
        {"poured",
         SaveRecord({Flag::PouredTea}, {Kind::TeaPot, Kind::TeaPotWithTea}, {Kind::TeaPot, Kind::TeaPotWithTea}), false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteSave(c.record);
        Load();
        EXPECT_EQ(Shown("TeaPotWithTea"), c.teapotByKettle);
        EXPECT_EQ(TeaShown(), c.tea);
        // Checked as well as TeaShown, so that tea in a single cup fails in every row.
        EXPECT_EQ(TeaHidden(), !c.tea);
        EXPECT_FALSE(LidOpen());
        EXPECT_EQ(TeaSet().chabitsuClickCount, 0);
    }
}

}  // namespace
}  // namespace game::testing
