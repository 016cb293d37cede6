/*
 * Runs a Slot inside a small scene and checks the state it keeps: held item, icon, highlight and
 * tap count. SetUp builds the scene from text before each test and fetches the Slot, so tests
 * share no state. The checks read the Slot's public fields beside what its methods return.
 */
#include <memory>
#include <string>

#include "Scripts/Slot/Slot.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// Back is not marked inactive and Icon starts with alpha 0; the first test expects Back hidden
// once the scene is loaded.
constexpr const char* kSceneText = R"({ "objects": [
    { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Slot3", "components": [
          { "type": "RectTransform", "rect": [0, 0, 100, 100] }, { "type": "Image" },
          { "type": "Slot", "backImage": "Canvas/Slot3/Back", "image": "Canvas/Slot3/Icon#Image" } ],
        "children": [
          { "name": "Back", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] },
          { "name": "Icon", "components": [ { "type": "RectTransform" }, { "type": "Image", "color": [1, 1, 1, 0] } ] } ] } ] } ] })";

class SlotTest : public testing::GameTest {
protected:
    void SetUp() override {
        LoadSceneText("GameScene", kSceneText);
        slot_ = scene().FindObjectsOfType<Slot>().front();
    }
    static std::shared_ptr<Item> Pencil() {
        auto item = std::make_shared<Item>();
        item->type = Item::Type::Pencil;
        item->sprite = "icon-pencil";
        return item;
    }
    Slot* slot_ = nullptr;
};

TEST_F(SlotTest, StartsEmptyWithItsHighlightHidden) {
    EXPECT_TRUE(slot_->IsEmpty());
    EXPECT_EQ(slot_->GetItem(), nullptr);
    EXPECT_FALSE(slot_->backImage->activeSelf());
    EXPECT_EQ(slot_->clickCount, 0);
}

TEST_F(SlotTest, HoldsAnItemAndShowsItsIcon) {
    const std::shared_ptr<Item> pencil = Pencil();
    slot_->Set(pencil);
    EXPECT_FALSE(slot_->IsEmpty());
    // Compares pointers, so an equal copy of the item would fail.
    EXPECT_EQ(slot_->GetItem(), pencil);
    EXPECT_EQ(slot_->image->sprite, "icon-pencil");
    EXPECT_EQ(slot_->image->color.w, 1.0f);

    // Selecting and setting a count of 2 gives RemoveItem something to undo, as a hidden highlight
    // and a zero count are also the starting state.
    slot_->OnSelect();
    EXPECT_TRUE(slot_->backImage->activeSelf());
    slot_->SetSlotClickCount(2);

    slot_->RemoveItem();
    EXPECT_TRUE(slot_->IsEmpty());
    EXPECT_EQ(slot_->image->sprite, "");
    EXPECT_EQ(slot_->image->color.w, 0.0f);  // a blank image would draw a plain rectangle
    EXPECT_FALSE(slot_->backImage->activeSelf());
    EXPECT_EQ(slot_->clickCount, 0);
}

TEST_F(SlotTest, EveryReadingOfTheTapStateIsLogged) {
    slot_->SetSlotClickCount(1);
    EXPECT_EQ(slot_->GetSlotClickCount(), 1);
    EXPECT_EQ(slot_->GetSlotClickCount(), 1);
    int lines = 0;
    // Adds 1 for each exact match; a total of 2 means the two reads logged this line and the
    // setter did not.
    for (const std::string& line : log_.InfoTexts()) lines += line == "ClickCount: 1";
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(slot_->ToString(), "Slot3 (Slot)");
}

}  // namespace
}  // namespace game
