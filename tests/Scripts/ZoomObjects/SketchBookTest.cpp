// The sketch book on the desk: the pencil draws the picture once and for good; its own back
// button gives the desk's other objects back their taps.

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

class SketchBookTest : public DeskAndTeaTest {
protected:
    SketchBook& Book() { return *scene().FindByPath("SketchBook")->GetComponent<SketchBook>(); }
    Fudzukue& Desk() { return *scene().FindByPath("Desk")->GetComponent<Fudzukue>(); }
    Tebunko& LetterBox() { return *scene().FindByPath("LetterBox")->GetComponent<Tebunko>(); }
};

TEST_F(SketchBookTest, ThePencilDrawsThePictureOnceAndItStaysForGood) {
    WriteSave(SaveRecord({}, {Kind::Pencil}));
    Load();
    EXPECT_FALSE(Shown("SketchPage/Drawing"));
    Tap("Desk");
    MarkLog();
    Tap("SketchBook");
    EXPECT_EQ(CurrentView(), View::Sketch);
    EXPECT_EQ(Count("SketchBackButton"), 1);
    EXPECT_FALSE(Reachable("SketchBook"));
    const Strings entering = LogSinceMark();
    ASSERT_GE(entering.size(), 4u);
    EXPECT_EQ(Strings(entering.begin(), entering.begin() + 4),
              (Strings{"Sketch Click", "Sketch Clickable? False", "FudzukueDrawar Clickable? False",
                       "Tebunko Clickable? False"}));

    // Without the pencil selected the page stays blank.
    Tap("SketchPage");
    EXPECT_FALSE(Shown("SketchPage/Drawing"));
    EXPECT_TRUE(Sounds().empty());

    SelectSlot(0);
    Tap("SketchPage");
    EXPECT_EQ(Sounds(), Strings{"DrawWithPencil"});
    EXPECT_TRUE(Shown("SketchPage/Drawing"));
    const SaveData saved = SavedRecord();
    EXPECT_TRUE(saved.gimmick[static_cast<std::size_t>(Flag::DrewInSketchBook)]);
    EXPECT_TRUE(saved.usedItems[static_cast<std::size_t>(Kind::Pencil)]);
    EXPECT_TRUE(ItemBox::instance->slots[0]->IsEmpty());

    // A second tap in the same visit fails the item test: the pencil is used up.
    MarkLog();
    Tap("SketchPage");
    EXPECT_TRUE(Sounds().empty());
    EXPECT_TRUE(LoggedSinceMark("Use Item type: Pencil"));

    MarkLog();
    Tap("SketchBackButton");
    Frames(1);
    EXPECT_EQ(LogSinceMark().front(), "Sketch BackButtonClick");
    EXPECT_LT(IndexSinceMark("Tebunko Clickable? True"), IndexSinceMark("FudzukueDrawar Clickable? True"));
    EXPECT_LT(IndexSinceMark("FudzukueDrawar Clickable? True"), IndexSinceMark("Sketch Clickable? True"));
    EXPECT_EQ(CurrentView(), View::Desk);
    EXPECT_EQ(Count("SketchBackButton"), 0);
    EXPECT_TRUE(Reachable("SketchBook"));

    // Later visits and a continued game show the drawing without asking for an item.
    for (int game = 0; game < 2; ++game) {
        SCOPED_TRACE(game == 0 ? "same game" : "continued game");
        if (game == 1) Load();
        EXPECT_TRUE(Shown("SketchPage/Drawing"));
        if (game == 1) Tap("Desk");
        Tap("SketchBook");
        EXPECT_TRUE(Book().isDrew);
        MarkLog();
        Tap("SketchPage");
        EXPECT_FALSE(LoggedSinceMark("Use Item type")) << "a drawn page asks for no item";
        Tap("SketchBackButton");
        Frames(1);
    }
}

TEST_F(SketchBookTest, WhileTheSketchIsLookedAtTheLetterBoxAndTheDrawerRefuseTaps) {
    Load();
    Tap("Desk");
    Tap("SketchBook");
    EXPECT_FALSE(LetterBox().isClickable_Tebunko);
    EXPECT_FALSE(Desk().isClickable_FudzukueDrawar);
    // Neither is in view from the sketch: call their handlers as their taps would.
    LetterBox().OnClick();
    Desk().OnDrawerClick();
    EXPECT_EQ(CurrentView(), View::Sketch);
    EXPECT_EQ(Count("TebunkoBackButton") + Count("SharedBackButton"), 0);

    Tap("SketchBackButton");
    Frames(1);
    Tap("FudukueDrawer");
    EXPECT_EQ(CurrentView(), View::DeskDrawer);
    EXPECT_FALSE(Book().isClickable_Sketch) << "and the drawer in turn keeps the sketch book out";
}

}  // namespace
}  // namespace game::testing
