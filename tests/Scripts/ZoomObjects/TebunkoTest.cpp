// The letter box on the desk: opened once with its key, then by a tap on the lid; its own back
// button puts the lid on again and gives the desk's other objects back their taps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Items/ItemBox.h"
#include "Scripts/Slot/Slot.h"
#include "Scripts/ZoomObjects/Fudzukue.h"
#include "Scripts/ZoomObjects/SketchBook.h"
#include "Scripts/ZoomObjects/Tebunko.h"
#include "engine/input/BoxCollider.h"
#include "tests/Scripts/ZoomObjects/DeskAndTeaFixture.h"

namespace game::testing {
namespace {

using Strings = std::vector<std::string>;

class TebunkoTest : public DeskAndTeaTest {
protected:
    Tebunko& LetterBox() { return *scene().FindByPath("LetterBox")->GetComponent<Tebunko>(); }
    bool DrawerTappable() {
        return scene().FindByPath("DeskDrawerRoot/FudukueDrawer")->GetComponent<engine::BoxCollider>()->enabled;
    }
    bool SlotHolds(int slot, Kind kind) {
        const auto& item = ItemBox::instance->slots[static_cast<std::size_t>(slot)]->item;
        return item && item->type == kind;
    }
    void IntoLetterBox() {
        if (CurrentView() != View::Desk) Tap("Desk");
        Tap("LetterBox");
        ASSERT_EQ(CurrentView(), View::Tebunko);
    }
};

TEST_F(TebunkoTest, TheKeyOpensTheLidOnceAndIsUsedUp) {
    // The key in slot 0 and the pencil in slot 1 (the bar refills in kind order).
    WriteSave(SaveRecord({}, {Kind::KeyTebunko, Kind::Pencil}));
    Load();
    EXPECT_TRUE(LetterBox().isClickable_Tebunko);
    ASSERT_TRUE(SlotHolds(0, Kind::KeyTebunko));
    Tap("Desk");
    MarkLog();
    Tap("LetterBox");
    EXPECT_EQ(CurrentView(), View::Tebunko);
    EXPECT_EQ(Count("TebunkoBackButton"), 1);
    EXPECT_FALSE(DrawerTappable());
    EXPECT_FALSE(Reachable("LetterBox")) << "the box's body is not tapped again in its own close-up";
    EXPECT_LT(IndexSinceMark("Sketch Clickable? False"), IndexSinceMark("FudzukueDrawar Clickable? False"));
    EXPECT_TRUE(LetterBox().isClickable_Tebunko) << "the lid answers in the close-up";

    // Nothing selected, then the wrong item: the lid stays on and the pencil stays selected.
    MarkLog();
    Tap("TebunkoCover");
    EXPECT_TRUE(LoggedSinceMark("まだ持っていないアイテムです"));
    SelectSlot(1);
    Tap("TebunkoCover");
    EXPECT_TRUE(LoggedSinceMark("Use Item type: KeyTebunko"));
    EXPECT_TRUE(Shown("TebunkoCover"));
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(ItemBox::instance->selectSlot.Get(), ItemBox::instance->slots[1].Get());
    EXPECT_FALSE(SavedFlag(Flag::OpenedTebunko));

    SelectSlot(0);
    MarkLog();
    Tap("TebunkoCover");
    EXPECT_EQ(Sounds(), Strings{"KeyOpen"});
    EXPECT_TRUE(LoggedSinceMark("Tebunko toggle?False"));
    EXPECT_TRUE(LoggedSinceMark("Tebunko Clickable? False"));
    EXPECT_FALSE(LetterBox().isClickable_Tebunko);
    const SaveData saved = SavedRecord();
    EXPECT_TRUE(saved.gimmick[static_cast<std::size_t>(Flag::OpenedTebunko)]);
    EXPECT_TRUE(saved.usedItems[static_cast<std::size_t>(Kind::KeyTebunko)]);
    EXPECT_FALSE(SlotHolds(0, Kind::KeyTebunko));
    EXPECT_TRUE(Shown("TebunkoCover"));

    // 0.3 s is 18 frames at 60 fps, the tap's own frame first.
    Frames(16);
    EXPECT_TRUE(Shown("TebunkoCover"));
    EXPECT_TRUE(Sounds().empty());
    Frames(1);
    EXPECT_EQ(Sounds(), Strings{"JubakoOpen"});
    EXPECT_FALSE(Shown("TebunkoCover"));

    // Another tap on the open box is refused by its gate.
    LetterBox().Open();
    EXPECT_TRUE(Sounds().empty());

    MarkLog();
    Tap("TebunkoBackButton");
    Frames(1);
    EXPECT_EQ(LogSinceMark().front(), "Tebunko toggle?True");
    EXPECT_LT(IndexSinceMark("FudzukueDrawar Clickable? True"), IndexSinceMark("Sketch Clickable? True"));
    EXPECT_EQ(CurrentView(), View::Desk);
    EXPECT_EQ(Count("TebunkoBackButton"), 0);
    EXPECT_TRUE(Shown("TebunkoCover"));
    EXPECT_TRUE(DrawerTappable());
    EXPECT_TRUE(Reachable("LetterBox"));
    EXPECT_TRUE(Sounds().empty()) << "the lid goes back on without a sound";
}

TEST_F(TebunkoTest, OnceOpenedTheLidComesOffWithATapInThisGameAndTheNext) {
    WriteSave(SaveRecord({}, {Kind::KeyTebunko}));
    Load();
    IntoLetterBox();
    SelectSlot(0);
    Tap("TebunkoCover");
    Wait(0.5);
    Tap("TebunkoBackButton");
    Frames(1);
    Sounds();

    for (int game = 0; game < 2; ++game) {
        SCOPED_TRACE(game == 0 ? "same game" : "continued game");
        if (game == 1) Load();
        IntoLetterBox();
        EXPECT_TRUE(Shown("TebunkoCover")) << "every visit shows the lid on";
        Tap("TebunkoCover");
        EXPECT_EQ(Sounds(), Strings{"JubakoOpen"});
        EXPECT_FALSE(Shown("TebunkoCover"));
        EXPECT_TRUE(LetterBox().isOpenedTebunko);
        EXPECT_FALSE(LetterBox().isClickable_Tebunko);
        Tap("TebunkoBackButton");
        Frames(1);
        EXPECT_TRUE(Shown("TebunkoCover"));
    }
}

TEST_F(TebunkoTest, TheLetterBoxRefusesTapsWhileTheSketchBookOrTheDrawerIsInUse) {
    Load();
    Tap("Desk");
    Tap("SketchBook");
    EXPECT_FALSE(LetterBox().isClickable_Tebunko);
    LetterBox().OnClick();  // its body is out of view from the sketch: call it as the tap would
    EXPECT_EQ(CurrentView(), View::Sketch);
    EXPECT_EQ(Count("TebunkoBackButton"), 0);
    EXPECT_TRUE(DrawerTappable());
    Tap("SketchBackButton");
    Frames(1);
    EXPECT_TRUE(LetterBox().isClickable_Tebunko);
    Tap("LetterBox");
    EXPECT_EQ(CurrentView(), View::Tebunko);
}

}  // namespace
}  // namespace game::testing
