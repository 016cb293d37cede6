/*
 * Checks the item bar: filling it, selecting a slot, opening the close-up by a second tap, and
 * using items up. Carry taps pickups in the room and TapSlot taps the bar; the outcome is read
 * from the ItemBox, ZoomPanel and SaveManager instances, from the log and from SaveData.json.
 * Tests that check the save record call CreateNewData before they pick anything up. Much of the
 * file turns on a slot's clickCount, which is 0 when unselected, 1 when selected and 2 once its
 * close-up has been opened.
 */
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/Scripts/Items/ItemSceneTest.h"

namespace game {
namespace {

using Type = Item::Type;

class ItemBoxTest : public testing::ItemSceneTest {
protected:
    void SetUp() override { LoadItemScene(); }
    // Pickup objects are named after their type, so the type name is enough to find them. Items
    // fill the first empty slots in the order given.
    void Carry(std::initializer_list<Type> types) {
        for (Type type : types) Tap(std::string(Item::TypeName(type)));
    }
    // Compares the selection with each slot in turn; -1 means that it matches none of them.
    int SelectedIndex() {
        for (std::size_t i = 0; i < ItemBox::kSlotCount; ++i)
            if (ItemBox::instance->selectSlot == ItemBox::instance->slots[i]) return static_cast<int>(i);
        return -1;
    }
    bool Highlighted(std::size_t i) { return SlotAt(i).backImage->activeSelf(); }
    bool CloseUpOpen() { return Find("ZoomPanel") != nullptr; }
    // The model is still there after the close-up is closed, so this tells which model was made
    // last, not whether it is on screen.
    std::string ShownModel() {
        const engine::ObjectRef& model = ZoomPanel::instance->zoomItem;
        return model ? model->name() : "";
    }
};

TEST_F(ItemBoxTest, FindsItsTenSlotsInChildOrder) {
    EXPECT_TRUE(log_.Contains("PanelItemBoxParent (Transform)"));
    EXPECT_TRUE(log_.Contains("slots.Length:10"));
    for (std::size_t i = 0; i < ItemBox::kSlotCount; ++i) {
        // Stops the test at a missing slot, since the next lines read through it.
        ASSERT_TRUE(ItemBox::instance->slots[i]);
        EXPECT_EQ(SlotAt(i).gameObject().name(), "Slot" + std::to_string(i));
        EXPECT_FALSE(Highlighted(i));  // hidden in each slot's start step
    }
    EXPECT_EQ(Bar(), BarOf({}));
}

TEST_F(ItemBoxTest, SlotCountOtherThanTenIsReported) {
    testing::ItemSceneOptions options;
    options.slotCount = 9;
    ReloadItemScene(options);
    // With nine children the last entry stays empty instead of pointing at something else.
    EXPECT_FALSE(ItemBox::instance->slots[9]);
    bool reported = false;
    for (const std::string& line : log_.ErrorTexts())
        reported |= line.find("9 children instead of 10") != std::string::npos;
    EXPECT_TRUE(reported);
}

TEST_F(ItemBoxTest, SetItemLogsRecordsAndFillsTheFirstEmptySlot) {
    SaveManager::instance->CreateNewData();
    // Spawned here rather than tapped in the room, so that the slot can be checked for holding
    // this very object.
    std::shared_ptr<Item> pencil = ItemDatabase::instance->Spawn(Type::Pencil);
    EXPECT_TRUE(ItemBox::instance->SetItem(pencil));
    EXPECT_TRUE(log_.Contains("アイテムPencilを取得した"));
    EXPECT_TRUE(SaveManager::instance->GetAcquisitionItemFlag(Type::Pencil));
    SaveData expected;
    // Pencil's flag, given as a number on purpose: getItems is indexed by the item type, so
    // reordering the types would shift the flags and fail here.
    expected.getItems[15] = true;
    EXPECT_EQ(ReadDataFile("SaveData.json"), SaveDataToJson(expected));
    EXPECT_EQ(SlotAt(0).GetItem(), pencil);
    ASSERT_TRUE(SlotAt(0).image);
    EXPECT_EQ(SlotAt(0).image->sprite, "icon-Pencil");
    // The scene starts the icon with alpha 0, so filling the slot has to make it opaque as well as
    // set its sprite.
    EXPECT_EQ(SlotAt(0).image->color.w, 1.0f);
    EXPECT_EQ(SlotAt(0).clickCount, 0);
}

// What one tap on a slot does, from the bar holding Pencil (slot 0) and Shovel (slot 1).
struct TapCase {
    const char* name;
    std::vector<int> before;  // taps made first
    int tap;
    int selected;  // -1: none
    // Tap states of slots 0 to 2 after the tap; the highlights below cover the same three slots.
    std::array<int, 3> clickCounts;
    std::array<bool, 3> highlights;
    bool closeUpOpen;
    const char* model;  // in the close-up ("" when none was made)
    // "English name" is the text the scene starts with, and it stays until a first close-up is
    // opened.
    const char* englishName;
};

// Tapping slot 0 three times goes through its whole cycle: the count becomes 1 (selected), then 2
// (close-up open), then 0 with the close-up closed and nothing selected. A tap on another slot
// resets the old slot's count, so with the close-up still open the new item needs two taps before
// its model is shown.
TEST_F(ItemBoxTest, TapOutcomes) {
    const std::vector<TapCase> cases = {
        {"item slot, nothing selected", {}, 0, 0, {1, 0, 0}, {true, false, false}, false, "", "English name"},
        {"another item slot while one is selected",
         {0},
         1,
         1,
         {0, 1, 0},
         {false, true, false},
         false,
         "",
         "English name"},
        {"the selected slot opens the close-up",
         {0},
         0,
         0,
         {2, 0, 0},
         {true, false, false},
         true,
         "PencilModel",
         "Pencil in English"},
        {"the slot whose close-up is open closes it",
         {0, 0},
         0,
         -1,
         {0, 0, 0},
         {false, false, false},
         false,
         "PencilModel",
         "Pencil in English"},
        {"an empty slot drops the selection", {0}, 2, -1, {0, 0, 0}, {false, false, false}, false, "", "English name"},
        {"an empty slot while the close-up is open leaves it open",
         {0, 0},
         2,
         -1,
         {0, 0, 0},
         {false, false, false},
         true,
         "PencilModel",
         "Pencil in English"},
        {"another item slot while the close-up is open",
         {0, 0},
         1,
         1,
         {0, 1, 0},
         {false, true, false},
         true,
         "PencilModel",
         "Pencil in English"},
        {"...and tapped again shows the new item",
         {0, 0, 1},
         1,
         1,
         {0, 2, 0},
         {false, true, false},
         true,
         "ShovelModel",
         "Shovel in English"},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from an empty bar, so no selection or close-up carries over from
        // the case before.
        ReloadNewGame();
        Carry({Type::Pencil, Type::Shovel});
        for (int tap : c.before) TapSlot(tap);
        TapSlot(c.tap);
        Frames(1);  // an earlier close-up model goes at the end of the frame

        EXPECT_EQ(SelectedIndex(), c.selected);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(SlotAt(i).clickCount, c.clickCounts[i]) << "slot " << i;
            EXPECT_EQ(Highlighted(i), c.highlights[i]) << "slot " << i;
        }
        EXPECT_EQ(CloseUpOpen(), c.closeUpOpen);
        // The panel for moving the camera is there exactly when the close-up is not.
        EXPECT_EQ(Find("CameraMovePanel") != nullptr, !c.closeUpOpen);
        EXPECT_EQ(ShownModel(), c.model);
        EXPECT_EQ(ZoomPanel::instance->itemEnglishName->text, c.englishName);
        // Only the selected slot is ever in a tap state other than 0.
        for (std::size_t i = 0; i < ItemBox::kSlotCount; ++i)
            if (static_cast<int>(i) != c.selected) {
                EXPECT_EQ(SlotAt(i).clickCount, 0) << "slot " << i;
            }
    }
}

TEST_F(ItemBoxTest, TapLogLinesReadTheTapStateThroughTheSlot) {
    Carry({Type::Pencil});
    // Marks the end of the log so far, which keeps the lines of the pickup out of the comparison.
    std::size_t mark = log_.InfoTexts().size();
    TapSlot(0);
    // Nothing is selected yet, so the first line ends without a value. The counts all read 0
    // although this tap leaves the slot at 1, as the second tap's lines show.
    std::vector<std::string> expected = {"selectSlot  ", "今選択しようとしているslotは 0", "ClickCount: 0",
                                         "slotclickcount: 0", "ClickCount: 0"};
    expected.insert(expected.end(), {"ClickCount: 0", "今選んでいるSlotは： Slot0 (Slot)"});
    EXPECT_EQ(InfoSince(mark), expected);

    mark = log_.InfoTexts().size();
    TapSlot(0);
    const std::vector<std::string> second = InfoSince(mark);
    // Guards the indexing below; only the lines that differ in an interesting way are compared.
    ASSERT_GE(second.size(), 6u);
    EXPECT_EQ(second[0], "selectSlot  False");
    EXPECT_EQ(second[2], "ClickCount: 1");
    EXPECT_EQ(second[3], "slotclickcount: 1");
    EXPECT_EQ(second.back(), "拡大しているアイテムはPencil");
    EXPECT_TRUE(log_.Contains("今拡大しようとしているアイテムはPencil"));
}

TEST_F(ItemBoxTest, CheckSelectItem) {
    Carry({Type::Pencil, Type::KeyTebunko});

    std::size_t mark = log_.InfoTexts().size();
    // The answer depends on the selected slot, not on what is carried: Pencil lies in slot 0, but
    // nothing is selected, so the check fails and logs a second line.
    EXPECT_FALSE(ItemBox::instance->CheckSelectItem(Type::Pencil));
    EXPECT_EQ(InfoSince(mark), (std::vector<std::string>{"Use Item type: Pencil", "まだ持っていないアイテムです"}));

    TapSlot(1);
    mark = log_.InfoTexts().size();
    EXPECT_FALSE(ItemBox::instance->CheckSelectItem(Type::Pencil));
    // With some other item selected the check fails too, but without the second line.
    EXPECT_EQ(InfoSince(mark), std::vector<std::string>{"Use Item type: Pencil"});
    EXPECT_EQ(SelectedIndex(), 1);  // a wrong item stays selected
    EXPECT_TRUE(ItemBox::instance->CheckSelectItem(Type::KeyTebunko));
}

TEST_F(ItemBoxTest, UseSelectItemEmptiesTheSlotInPlaceAndRecordsTheUse) {
    SaveManager::instance->CreateNewData();
    Carry({Type::Pencil, Type::KeyTebunko, Type::ScrewDriver});
    TapSlot(1);
    // The check must pass before the use, because it is the selected slot that gets emptied.
    ASSERT_TRUE(ItemBox::instance->CheckSelectItem(Type::KeyTebunko));
    ItemBox::instance->UseSelectItem(Type::KeyTebunko);

    EXPECT_EQ(Bar(), BarOf({"Pencil", "", "ScrewDriver"}));
    EXPECT_FALSE(Highlighted(1));
    EXPECT_EQ(SlotAt(1).clickCount, 0);
    EXPECT_EQ(SlotAt(1).image->sprite, "");
    // Clearing the sprite is not enough: the alpha goes back to 0 so that no blank image is drawn
    // over the slot.
    EXPECT_EQ(SlotAt(1).image->color.w, 0.0f);
    EXPECT_EQ(SelectedIndex(), -1);
    EXPECT_EQ(ItemBox::instance->GetSelectItem(), nullptr);
    SaveData expected;
    // Pencil is 15, KeyTebunko 2 and ScrewDriver 9. All three stay recorded as taken, and only 2
    // is also recorded as used.
    expected.getItems[15] = expected.getItems[2] = expected.getItems[9] = true;
    expected.usedItems[2] = true;
    EXPECT_EQ(ReadDataFile("SaveData.json"), SaveDataToJson(expected));

    // Items never move: the next pickup fills the first empty slot, the one just emptied.
    Carry({Type::Shovel});
    EXPECT_EQ(Bar(), BarOf({"Pencil", "Shovel", "ScrewDriver"}));
}

// UseHanabiraItem empties the slot but sets no used flag. On loading, the bar is filled again with
// items that were taken and not used, so the petal returns, and in slot 0 as before.
TEST_F(ItemBoxTest, UsedPetalIsNotRecordedAndComesBackAfterARestart) {
    SaveManager::instance->CreateNewData();
    Carry({Type::SakuraParts00, Type::SakuraParts01});
    TapSlot(0);
    ItemBox::instance->UseHanabiraItem();
    EXPECT_EQ(Bar(), BarOf({"", "SakuraParts01"}));
    EXPECT_EQ(SelectedIndex(), -1);
    EXPECT_FALSE(SaveManager::instance->GetUsedItemFlag(Type::SakuraParts00));

    ReloadItemScene();
    EXPECT_EQ(Bar(), BarOf({"SakuraParts00", "SakuraParts01"}));
    EXPECT_EQ(Find("SakuraParts00"), nullptr);  // its pickup stays taken
}

TEST_F(ItemBoxTest, UseMusicScoreItemWhereverTheScoreIs) {
    SaveManager::instance->CreateNewData();
    Carry({Type::Pencil, Type::MusicScore});

    // Not selected: taken out all the same, and the selection elsewhere stays.
    TapSlot(0);
    ItemBox::instance->UseMusicScoreItem();
    EXPECT_EQ(Bar(), BarOf({"Pencil"}));
    EXPECT_EQ(SelectedIndex(), 0);
    EXPECT_TRUE(SaveManager::instance->GetUsedItemFlag(Type::MusicScore));

    // No score in the bar: nothing happens, nothing is written.
    const auto before = ReadDataFile("SaveData.json");
    // With the file gone, any write by the next call would show up as the file being back.
    std::filesystem::remove(DataFile("SaveData.json"));
    ItemBox::instance->UseMusicScoreItem();
    EXPECT_FALSE(ReadDataFile("SaveData.json"));
    EXPECT_EQ(Bar(), BarOf({"Pencil"}));
    // Puts the saved text back as it was, so the removal has no effect beyond this check.
    ASSERT_TRUE(engine::WriteTextFileAtomic(logger_, DataFile("SaveData.json"), *before));

    // Selected: nothing is selected afterwards.
    ReloadNewGame();
    Carry({Type::MusicScore});
    TapSlot(0);
    ItemBox::instance->UseMusicScoreItem();
    EXPECT_EQ(Bar(), BarOf({}));
    EXPECT_EQ(SelectedIndex(), -1);
    EXPECT_EQ(ItemBox::instance->GetSelectItem(), nullptr);
}

TEST_F(ItemBoxTest, EleventhItemIntoAFullBarIsRecordedButShownNowhere) {
    SaveManager::instance->CreateNewData();
    // The kinds 0 to 9 take the ten slots. Shovel is 16, so it is not among them and can serve as
    // the eleventh item.
    for (std::size_t i = 0; i < ItemBox::kSlotCount; ++i)
        ASSERT_TRUE(ItemBox::instance->SetItem(ItemDatabase::instance->Spawn(static_cast<Type>(i))));
    EXPECT_FALSE(ItemBox::instance->HasEmptySlot());
    EXPECT_FALSE(ItemBox::instance->SetItem(ItemDatabase::instance->Spawn(Type::Shovel)));
    // The flag is set even though SetItem returned false, so the return value tells only whether a
    // slot was found.
    EXPECT_TRUE(SaveManager::instance->GetAcquisitionItemFlag(Type::Shovel));
    EXPECT_TRUE(log_.Contains("The item bar is full: Shovel is in no slot"));
    for (const std::string& name : Bar()) EXPECT_NE(name, "Shovel");
}

TEST_F(ItemBoxTest, OneItemBoxPerScene) {
    LoadSceneText("GameScene", R"({ "objects": [
        { "name": "A", "components": [ { "type": "ItemBox" } ] },
        { "name": "B", "components": [ { "type": "ItemBox" } ] } ] })");
    ASSERT_NE(ItemBox::instance, nullptr);
    EXPECT_EQ(ItemBox::instance->gameObject().name(), "A");
    EXPECT_TRUE(log_.Contains("Null"));  // no PanelItemBoxParent in this scene
    // The second box's object is not gone at once, so a frame has to pass before looking for it.
    Frames(1);
    EXPECT_EQ(Find("B"), nullptr);
    runtime_.UnloadScene();
    // Unloading clears the instance, so no pointer to a destroyed box is left for the next scene.
    EXPECT_EQ(ItemBox::instance, nullptr);
}

}  // namespace
}  // namespace game
