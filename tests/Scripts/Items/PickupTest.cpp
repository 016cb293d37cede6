/*
 * Plays the item scene through taps and reloads, and checks that the pickups in the scene, the
 * names in the bar and the contents of SaveData.json agree. An expected file is a SaveData with
 * the wanted flags set by index and passed through SaveDataToJson, so the index literals follow
 * the order of Item::Type. Tests that compare the file after a tap call CreateNewData between
 * loading the scene and the first tap, while the restore test writes its own save before loading.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "Scripts/Items/ItemManager.h"
#include "tests/Scripts/Items/ItemSceneTest.h"

namespace game {
namespace {

using Type = Item::Type;

class PickupTest : public testing::ItemSceneTest {
protected:
    // Relies on the scene naming each pickup after its kind; a lookup that finds nothing counts as
    // not shown.
    bool Shown(Type type) { return Find(std::string(Item::TypeName(type))) != nullptr; }
};

TEST_F(PickupTest, TappingAPickupTakesItIntoTheBarAndTheSave) {
    LoadItemScene();
    SaveManager::instance->CreateNewData();
    Tap("ScrewDriver");
    EXPECT_FALSE(Shown(Type::ScrewDriver));
    EXPECT_EQ(Bar(), BarOf({"ScrewDriver"}));
    EXPECT_TRUE(log_.Contains("アイテムScrewDriverを取得した"));
    SaveData expected;
    // 9 is the place of ScrewDriver in Item::Type.
    expected.getItems[9] = true;
    EXPECT_EQ(ReadDataFile("SaveData.json"), SaveDataToJson(expected));
    // The bar holds a copy: no model template of its own.
    EXPECT_FALSE(SlotAt(0).GetItem()->zoomTemplate);

    // The reload starts from the file alone, so a missing pickup and a filled slot show that the
    // flag was read back.
    ReloadItemScene();
    EXPECT_FALSE(Shown(Type::ScrewDriver));
    EXPECT_EQ(Bar(), BarOf({"ScrewDriver"}));
}

TEST_F(PickupTest, RestorePacksTheBarInKindOrder) {
    LoadItemScene();
    SaveManager::instance->CreateNewData();
    Tap("Pencil");
    Tap("KeyTebunko");
    Tap("ScrewDriver");
    EXPECT_EQ(Bar(), BarOf({"Pencil", "KeyTebunko", "ScrewDriver"}));

    const std::size_t mark = log_.InfoTexts().size();
    ReloadItemScene();
    // The taps filled the bar as Pencil, KeyTebunko, ScrewDriver. Restoring goes by index, 2, 9,
    // 15, so the order of taking is lost.
    EXPECT_EQ(Bar(), BarOf({"KeyTebunko", "ScrewDriver", "Pencil"}));
    for (Type type : {Type::Pencil, Type::KeyTebunko, Type::ScrewDriver}) EXPECT_FALSE(Shown(type));
    const std::vector<std::string> lines = InfoSince(mark);
    const auto at = std::find(lines.begin(), lines.end(), "Get Item name: KeyTebunko");
    ASSERT_NE(at, lines.end());
    EXPECT_EQ(*(at + 1), "False");
    // Restoring writes the file again without changing the record.
    SaveData expected;
    expected.getItems[2] = expected.getItems[9] = expected.getItems[15] = true;
    EXPECT_EQ(ReadDataFile("SaveData.json"), SaveDataToJson(expected));
}

TEST_F(PickupTest, AcquiredAndUsedKindIsHiddenAndNotCarried) {
    SaveData data;
    data.getItems[7] = data.usedItems[7] = true;  // TeaPot, used at the kettle
    data.getItems[8] = true;                      // TeaPotWithTea, carried
    data.usedItems[14] = true;                    // LetterPaper: used flag alone still hides it
    WriteSave(data);
    LoadItemScene();
    EXPECT_FALSE(Shown(Type::TeaPot));
    EXPECT_FALSE(Shown(Type::LetterPaper));
    EXPECT_FALSE(Shown(Type::TeaPotWithTea));
    // A kind is carried only with its acquired flag set and its used flag clear: 7 has both, 14
    // only the used one, 8 only the acquired one.
    EXPECT_EQ(Bar(), BarOf({"TeaPotWithTea"}));
    EXPECT_TRUE(log_.Contains("UseItem name: TeaPot"));
    EXPECT_TRUE(log_.Contains("UseItem name: LetterPaper"));
    EXPECT_FALSE(log_.Contains("アイテムTeaPotを取得した"));
}

TEST_F(PickupTest, FreshRecordLeavesEveryPickupShownAndTheBarEmpty) {
    LoadItemScene();
    for (std::size_t i = 0; i < kItemTypeCount; ++i) EXPECT_TRUE(Shown(static_cast<Type>(i)));
    EXPECT_EQ(Bar(), BarOf({}));
    EXPECT_FALSE(ReadDataFile("SaveData.json"));  // nothing taken, nothing written
}

TEST_F(PickupTest, PickupWaitsWhileTheBarIsFull) {
    LoadItemScene();
    SaveManager::instance->CreateNewData();
    // Fills the bar with the first kinds in enum order, which puts SakuraParts00 in slot 4 and
    // leaves HanamiParts03 in the scene.
    for (std::size_t i = 0; i < ItemBox::kSlotCount; ++i) Tap(std::string(Item::TypeName(static_cast<Type>(i))));
    const auto before = ReadDataFile("SaveData.json");

    Tap("HanamiParts03");
    EXPECT_TRUE(Shown(Type::HanamiParts03));
    EXPECT_FALSE(SaveManager::instance->GetAcquisitionItemFlag(Type::HanamiParts03));
    EXPECT_EQ(ReadDataFile("SaveData.json"), before);
    EXPECT_TRUE(log_.Contains("The item bar is full: HanamiParts03 stays where it is"));
    EXPECT_FALSE(log_.Contains("アイテムHanamiParts03を取得した"));

    // Once a slot is free the same pickup can be taken.
    TapSlot(4);
    // Works on the slot tapped just before. Slot 4 is then the one free place, so the next pickup
    // must land there.
    ItemBox::instance->UseSelectItem(Type::SakuraParts00);
    Tap("HanamiParts03");
    EXPECT_FALSE(Shown(Type::HanamiParts03));
    EXPECT_EQ(Bar()[4], "HanamiParts03");
    EXPECT_TRUE(SaveManager::instance->GetAcquisitionItemFlag(Type::HanamiParts03));
}

TEST_F(PickupTest, CollectsOnlyShownTaggedObjectsAtCreation) {
    LoadItemScene();
    const auto* manager = scene().FindObjectsOfType<ItemManager>().front();
    EXPECT_EQ(manager->itemObjects.size(), kItemTypeCount);
    for (const engine::ObjectRef& object : manager->itemObjects) EXPECT_EQ(object->tag(), "Items");
}

}  // namespace
}  // namespace game
