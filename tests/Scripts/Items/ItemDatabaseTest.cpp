/*
 * Checks the item catalogue: the copies, close-up models and names it gives for a kind, and the
 * errors for bad records. Most tests load a scene and query ItemDatabase::instance, which answers
 * from the first record of the kind and passes over empty entries. The test of bad records reads
 * and builds its scene by hand instead, because BuildScene hands the errors back as a list.
 */
#include <string>
#include <vector>

#include "engine/scene/SceneLoader.h"
#include "tests/Scripts/Items/ItemSceneTest.h"

namespace game {
namespace {

using Type = Item::Type;

class ItemDatabaseTest : public testing::ItemSceneTest {};

TEST_F(ItemDatabaseTest, SpawnHandsOutFreshCopiesWithoutTheModel) {
    LoadItemScene();
    const ItemDatabase& database = *ItemDatabase::instance;
    std::shared_ptr<Item> a = database.Spawn(Type::Shovel);
    std::shared_ptr<Item> b = database.Spawn(Type::Shovel);
    // Both must exist, since the loop below reads through the pointers.
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    for (const Item* item : {a.get(), b.get()}) {
        EXPECT_EQ(item->type, Type::Shovel);
        EXPECT_EQ(item->sprite, "icon-Shovel");
        EXPECT_EQ(item->itemEnglishName, "Shovel in English");
        EXPECT_EQ(item->itemJapaneseName, "Shovelの和名");
        EXPECT_EQ(item->itemObjectName, "Shovel");
        // The model template stays in the catalogue, so a model has to be asked for by kind.
        EXPECT_FALSE(item->zoomTemplate);
    }
    // A change to one copy must reach neither the other copy nor the catalogue; the fresh Spawn
    // below checks the latter.
    a->itemEnglishName = "changed";
    EXPECT_EQ(b->itemEnglishName, "Shovel in English");
    EXPECT_EQ(database.Spawn(Type::Shovel)->itemEnglishName, "Shovel in English");

    // The copy has no model, yet the kind's model comes from the catalogue's record.
    const std::size_t mark = log_.InfoTexts().size();
    engine::GameObject* model = database.CreateZoomItem(a->type);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->name(), "ShovelModel");
    // The model comes without a parent, so attaching it somewhere is left to the caller.
    EXPECT_EQ(model->parent(), nullptr);
    EXPECT_EQ(InfoSince(mark), std::vector<std::string>{"今表示したいアイテムはShovelModel"});
}

TEST_F(ItemDatabaseTest, NamesOfAKind) {
    LoadItemScene();
    const std::size_t mark = log_.InfoTexts().size();
    // The order is fixed: English at index 0, Japanese at index 1.
    EXPECT_EQ(ItemDatabase::instance->GetZoomItemName(Type::Pencil),
              (std::array<std::string, 2>{"Pencil in English", "Pencilの和名"}));
    EXPECT_EQ(InfoSince(mark), (std::vector<std::string>{"表示したいアイテムの英語名はPencil in English",
                                                         "表示したいアイテムの日本語名はPencilの和名"}));
}

TEST_F(ItemDatabaseTest, FirstRecordOfAKindAnswersAndEmptyEntriesAreSkipped) {
    // Same kind as a generated record but different in every other field, even borrowing Shovel's
    // model, so each lookup shows which of the two records answered.
    const std::string early = R"({ "type": "Pencil", "sprite": "early", "zoomTemplate": "@ShovelModel",)"
                              R"( "itemJapaneseName": "早い", "itemEnglishName": "Early", "itemObjectName": "Early" })";
    testing::ItemSceneOptions options;
    options.leadingRecords = {"null", early};
    LoadItemScene(options);
    const ItemDatabase& database = *ItemDatabase::instance;
    EXPECT_EQ(database.Spawn(Type::Pencil)->sprite, "early");
    EXPECT_EQ(database.CreateZoomItem(Type::Pencil)->name(), "ShovelModel");
    EXPECT_EQ(database.GetZoomItemName(Type::Pencil)[0], "Early");
    EXPECT_EQ(database.Spawn(Type::Key00)->itemObjectName, "Key00");  // past the empty entry
}

TEST_F(ItemDatabaseTest, KindWithoutARecord) {
    LoadSceneText("GameScene", R"({ "objects": [
        { "name": "Catalogue", "components": [ { "type": "ItemDatabaseEntity", "items": [ null ] } ] },
        { "name": "ItemDatabase", "components": [ { "type": "ItemDatabase", "itemDatabaseEntity": "Catalogue" } ] } ] })");
    const ItemDatabase& database = *ItemDatabase::instance;
    const std::size_t mark = log_.InfoTexts().size();
    // Pencil is a real kind that this catalogue lacks, and Max is no kind at all. Both give null
    // or two empty strings, and neither logs anything.
    for (Type type : {Type::Pencil, Type::Max}) {
        EXPECT_EQ(database.Spawn(type), nullptr);
        EXPECT_EQ(database.CreateZoomItem(type), nullptr);
        EXPECT_EQ(database.GetZoomItemName(type), (std::array<std::string, 2>{"", ""}));
    }
    EXPECT_TRUE(InfoSince(mark).empty());
    EXPECT_TRUE(log_.ErrorTexts().empty());
}

TEST_F(ItemDatabaseTest, BadCatalogueEntriesAreLoadErrors) {
    // Each pair is a catalogue entry as raw JSON and a piece of the message it must cause.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({ "type": "Pencil", "colour": "red" })", "unknown item record field colour"},
        {R"({ "type": "Crayon" })", "Crayon"},
        {R"({ "sprite": "x" })", "needs a type"},
        {R"({ "type": "Pencil", "zoomTemplate": "@Missing" })", "unknown template @Missing"},
        {R"("Pencil")", "expected an item record"},
    };
    for (const auto& [entry, problem] : cases) {
        SCOPED_TRACE(entry);
        const std::string text = R"({ "objects": [ { "name": "Catalogue", "components": [
            { "type": "ItemDatabaseEntity", "items": [ )" +
                                 entry + " ] } ] } ] }";
        engine::SceneReadResult read = engine::ReadSceneText(text, "Catalogue.json");
        // The text is well-formed JSON, so reading has to succeed; the errors come from building
        // the scene.
        ASSERT_TRUE(read.definition);
        engine::Scene target(runtime_, "Catalogue");
        const std::vector<std::string> errors = engine::BuildScene(read.definition, target);
        // A search for part of the text in any of the errors, so further errors or other wording
        // around it do no harm.
        bool found = false;
        for (const std::string& e : errors) found |= e.find(problem) != std::string::npos;
        EXPECT_TRUE(found) << "no load error mentions " << problem;
    }
}

TEST_F(ItemDatabaseTest, TypeNamesAreTheLogSpellings) {
    EXPECT_EQ(Item::TypeName(Type::Key00), "Key00");
    EXPECT_EQ(Item::TypeName(Type::TeaPotWithTea), "TeaPotWithTea");
    // The numbers matter as well as the names, because the save data's item flags are indexed by
    // them.
    EXPECT_EQ(static_cast<int>(Type::TeaPotWithTea), 8);
    EXPECT_EQ(Item::TypeName(Type::Shovel), "Shovel");
    EXPECT_EQ(static_cast<int>(Type::Shovel), 16);
    EXPECT_EQ(Item::TypeName(Type::Max), "Max");
    // Shovel at 16 is the last real kind, so the count is 17 and leaves out Max.
    EXPECT_EQ(kItemTypeCount, 17u);
}

TEST_F(ItemDatabaseTest, OneItemDatabasePerScene) {
    LoadSceneText("GameScene", R"({ "objects": [
        { "name": "A", "components": [ { "type": "ItemDatabase" } ] },
        { "name": "B", "components": [ { "type": "ItemDatabase" } ] } ] })");
    EXPECT_EQ(ItemDatabase::instance->gameObject().name(), "A");
    // B is removed with a delay, so one frame has to pass first.
    Frames(1);
    EXPECT_EQ(Find("B"), nullptr);
    runtime_.UnloadScene();
    EXPECT_EQ(ItemDatabase::instance, nullptr);
}

}  // namespace
}  // namespace game
