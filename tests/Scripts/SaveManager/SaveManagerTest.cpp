#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "Scripts/SaveManager/SaveManager.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

using Flag = SaveManager::GimmickFlag;

constexpr const char* kSceneText = R"({ "scene": "TitleScene", "objects": [
    { "name": "SaveManager", "components": [ { "type": "SaveManager" } ] } ] })";

// The file's expected text, spelled out by hand: which entries of each array are true.
std::string SaveText(const std::set<int>& got, const std::set<int>& used, const std::set<int>& gimmick) {
    const auto array = [](const char* key, int length, const std::set<int>& on) {
        std::string out = std::string("\"") + key + "\":[";
        for (int i = 0; i < length; ++i) out += std::string(i ? "," : "") + (on.count(i) ? "true" : "false");
        return out + "]";
    };
    return "{" + array("getItems", 17, got) + "," + array("usedItems", 17, used) + "," + array("gimmick", 23, gimmick) +
           "}";
}

class SaveManagerTest : public testing::GameTest {
protected:
    SaveManager& LoadScene() {
        LoadSceneText("TitleScene", kSceneText);
        EXPECT_NE(SaveManager::instance, nullptr);
        return *SaveManager::instance;
    }
    std::string SavePath() const { return engine::DataFolder::File("SaveData.json"); }
    void WriteSave(const std::string& text) { ASSERT_TRUE(engine::WriteTextFileAtomic(SavePath(), text)); }
    bool ErrorLogContains(const std::string& text) const {
        for (const std::string& line : log_.ErrorTexts())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(SaveManagerTest, BlankRecordIsTheDocumentedBytes) {
    const std::string blank = SaveText({}, {}, {});
    ASSERT_EQ(blank.size(), 382u);
    EXPECT_EQ(SaveDataToJson(SaveData{}), blank);

    SaveManager& save = LoadScene();
    save.CreateNewData();
    EXPECT_EQ(ReadDataFile("SaveData.json"), blank);  // no BOM, no newline, no spaces
    EXPECT_TRUE(save.HasSaveData());
}

TEST_F(SaveManagerTest, FirstStartFindsNoFileAndCreatesNone) {
    SaveManager& save = LoadScene();
    EXPECT_FALSE(save.HasSaveData());
    EXPECT_EQ(save.saveData, SaveData{});
    EXPECT_TRUE(log_.Contains(SavePath()));
    EXPECT_TRUE(log_.ErrorTexts().empty());
    for (const std::string& entry : folder_.Entries()) EXPECT_EQ(entry.find("SaveData"), std::string::npos) << entry;
    EXPECT_FALSE(ReadDataFile("SaveData.json"));
}

TEST_F(SaveManagerTest, EverySetterRewritesTheFileAtOnce) {
    SaveManager& save = LoadScene();
    save.CreateNewData();

    save.SetGimmickFlag(Flag::OpenedMonoire);
    EXPECT_EQ(ReadDataFile("SaveData.json"), SaveText({}, {}, {0}));
    save.SetAcquisitionItemFlag(Item::Type::Pencil);
    EXPECT_EQ(ReadDataFile("SaveData.json"), SaveText({15}, {}, {0}));
    save.SetUsedItemFlag(Item::Type::TeaPot);
    save.SetGimmickFlag(Flag::OpendExitFusuma);
    EXPECT_EQ(ReadDataFile("SaveData.json"), SaveText({15}, {7}, {0, 22}));

    // Acquired and used are separate flags; a kind may be both.
    EXPECT_TRUE(save.GetAcquisitionItemFlag(Item::Type::Pencil));
    EXPECT_FALSE(save.GetUsedItemFlag(Item::Type::Pencil));
    EXPECT_TRUE(save.GetUsedItemFlag(Item::Type::TeaPot));
    EXPECT_FALSE(save.GetAcquisitionItemFlag(Item::Type::TeaPot));
    save.SetUsedItemFlag(Item::Type::Pencil);
    EXPECT_TRUE(save.GetAcquisitionItemFlag(Item::Type::Pencil));
    EXPECT_TRUE(save.GetUsedItemFlag(Item::Type::Pencil));
    EXPECT_TRUE(save.GetGimmickFlag(Flag::OpendExitFusuma));
    EXPECT_FALSE(save.GetGimmickFlag(Flag::OpendPuzzleBox));

    // Setting a flag that is already set writes the same content again.
    const auto before = ReadDataFile("SaveData.json");
    save.SetGimmickFlag(Flag::OpenedMonoire);
    EXPECT_EQ(ReadDataFile("SaveData.json"), before);
}

TEST_F(SaveManagerTest, ANewSaveManagerReadsTheFileInItsCreationStep) {
    WriteSave(SaveText({1, 16}, {1}, {5, 21}));
    SaveManager& save = LoadScene();
    EXPECT_TRUE(save.GetAcquisitionItemFlag(Item::Type::KeyJubako));
    EXPECT_TRUE(save.GetAcquisitionItemFlag(Item::Type::Shovel));
    EXPECT_TRUE(save.GetUsedItemFlag(Item::Type::KeyJubako));
    EXPECT_TRUE(save.GetGimmickFlag(Flag::PouredTea));
    EXPECT_TRUE(save.GetGimmickFlag(Flag::OpenedShojiFacingGarden));
    EXPECT_FALSE(save.GetGimmickFlag(Flag::OpenedMonoire));
    EXPECT_TRUE(log_.ErrorTexts().empty());

    // A new game replaces the record and the file; a continue reads the file once more.
    save.CreateNewData();
    EXPECT_EQ(save.saveData, SaveData{});
    EXPECT_EQ(ReadDataFile("SaveData.json"), SaveText({}, {}, {}));
    WriteSave(SaveText({}, {}, {3}));
    save.Load();
    EXPECT_TRUE(save.GetGimmickFlag(Flag::OpenedBoxInMonoireLeft));
}

TEST_F(SaveManagerTest, ReadingAcceptsAnyObjectWithTheThreeKeys) {
    // Other key order, white space, a byte-order mark and an extra key are all fine.
    WriteSave(
        "\xEF\xBB\xBF{ \"gimmick\": [true], \"version\": 2,\n \"usedItems\": [false, true],\n"
        " \"getItems\": [true, true] }\n");
    SaveManager& save = LoadScene();
    EXPECT_TRUE(save.GetGimmickFlag(Flag::OpenedMonoire));
    EXPECT_TRUE(save.GetUsedItemFlag(Item::Type::KeyJubako));
    EXPECT_TRUE(save.GetAcquisitionItemFlag(Item::Type::Key00));
    EXPECT_TRUE(save.HasSaveData());
}

TEST_F(SaveManagerTest, FileDeletedDuringPlayIsWrittenAgainFromMemory) {
    SaveManager& save = LoadScene();
    save.CreateNewData();
    save.SetAcquisitionItemFlag(Item::Type::KeyTebunko);
    std::filesystem::remove(SavePath());

    save.SetGimmickFlag(Flag::OpenedTebunko);
    // Nothing the player did is dropped, the flag just set included.
    EXPECT_EQ(ReadDataFile("SaveData.json"), SaveText({2}, {}, {18}));
    EXPECT_TRUE(save.GetAcquisitionItemFlag(Item::Type::KeyTebunko));
    EXPECT_TRUE(save.GetGimmickFlag(Flag::OpenedTebunko));
    EXPECT_TRUE(ErrorLogContains("was missing"));
}

TEST_F(SaveManagerTest, SavesReplaceTheFileWholeNeverInPlace) {
    SaveManager& save = LoadScene();
    save.CreateNewData();
    // A second name for the file's current content: a save that rewrote the file in place
    // would change what the second name reads; a whole replacement leaves it alone.
    std::error_code error;
    std::filesystem::create_hard_link(SavePath(), folder_.Path("before.json"), error);
    if (error) GTEST_SKIP() << "hard links are not available here: " << error.message();

    save.SetGimmickFlag(Flag::OpenedOshiire);
    EXPECT_EQ(ReadDataFile("before.json"), SaveText({}, {}, {}));
    EXPECT_EQ(ReadDataFile("SaveData.json"), SaveText({}, {}, {20}));
    // No temporary file is left behind.
    EXPECT_EQ(folder_.Entries(), (std::vector<std::string>{"SaveData.json", "before.json"}));
}

struct DamagedFile {
    const char* name;
    std::string text;
    SaveData expected;
    const char* problem;  // words the error line holds
};

SaveData With(std::initializer_list<int> got, std::initializer_list<int> gimmick) {
    SaveData data;
    for (int i : got) data.getItems[static_cast<std::size_t>(i)] = true;
    for (int i : gimmick) data.gimmick[static_cast<std::size_t>(i)] = true;
    return data;
}

TEST_F(SaveManagerTest, DamagedArraysAreReadAsFarAsTheyGoAndNeverBeyond) {
    std::string longGimmick = "[";
    for (int i = 0; i < 100; ++i) longGimmick += i ? ",true" : "true";
    longGimmick += "]";
    std::set<int> all23;
    for (int i = 0; i < 23; ++i) all23.insert(i);
    SaveData allGimmicks;
    allGimmicks.gimmick.fill(true);
    allGimmicks.getItems[3] = true;

    const std::vector<DamagedFile> cases = {
        {"short arrays padded with false", R"({"getItems":[true,false,true],"usedItems":[],"gimmick":[true]})",
         With({0, 2}, {0}), "3 entries instead of 17"},
        {"long arrays: extra entries ignored",
         R"({"getItems":[false,false,false,true,false,false,false,false,false,false,false,false,false,false,false,false,false,true,true],"usedItems":[],"gimmick":)" +
             longGimmick + "}",
         allGimmicks, "100 entries instead of 23"},
        {"array of the wrong type", R"({"getItems":"all","usedItems":[],"gimmick":[false,true]})", With({}, {1}),
         "getItems: expected an array"},
        {"entries of the wrong type", R"({"getItems":[1,"true",null,true],"usedItems":[],"gimmick":[]})", With({3}, {}),
         "getItems[0]: expected true or false"},
        {"missing key", R"({"getItems":[true],"usedItems":[]})", With({0}, {}), "gimmick: missing"},
    };
    for (const DamagedFile& c : cases) {
        SCOPED_TRACE(c.name);
        runtime_.UnloadScene();
        engine::LogCapture capture;
        WriteSave(c.text);
        SaveManager& save = LoadScene();
        EXPECT_EQ(save.saveData, c.expected);
        bool reported = false;
        for (const std::string& line : capture.ErrorTexts()) reported |= line.find(c.problem) != std::string::npos;
        EXPECT_TRUE(reported) << "no error line mentions: " << c.problem;
        // A readable record is used as it is and written back whole at the next change.
        save.SetGimmickFlag(Flag::OpenedJubako);
        SaveData written = c.expected;
        written.gimmick[12] = true;
        EXPECT_EQ(ReadDataFile("SaveData.json"), SaveDataToJson(written));
    }
}

TEST_F(SaveManagerTest, AFileThatIsNoRecordAtAllIsKeptAside) {
    const std::vector<std::string> unusable = {"{\"getItems\":[true,", "", "[true,false]", "\x89PNG\r\n"};
    for (std::size_t i = 0; i < unusable.size(); ++i) {
        SCOPED_TRACE(i);
        std::filesystem::remove_all(folder_.Root());
        std::filesystem::create_directories(folder_.Root());
        runtime_.UnloadScene();
        engine::LogCapture capture;
        WriteSave(unusable[i]);

        SaveManager& save = LoadScene();
        EXPECT_EQ(save.saveData, SaveData{});
        EXPECT_FALSE(save.HasSaveData());
        EXPECT_EQ(ReadDataFile("SaveData.json.bad"), unusable[i]);
        ASSERT_EQ(capture.ErrorTexts().size(), 1u);
        EXPECT_NE(capture.ErrorTexts()[0].find("kept as " + SavePath() + ".bad"), std::string::npos)
            << capture.ErrorTexts()[0];

        // The next save writes a fresh record and leaves the kept file as it was.
        save.SetGimmickFlag(Flag::DugUpBonsai);
        EXPECT_EQ(ReadDataFile("SaveData.json"), SaveText({}, {}, {14}));
        EXPECT_EQ(ReadDataFile("SaveData.json.bad"), unusable[i]);
    }
}

TEST_F(SaveManagerTest, AnEarlierKeptFileIsNotReplacedByALaterOne) {
    ASSERT_TRUE(engine::WriteTextFileAtomic(SavePath() + ".bad", "first"));
    WriteSave("second");
    LoadScene();
    EXPECT_EQ(ReadDataFile("SaveData.json.bad"), "first");
    EXPECT_EQ(ReadDataFile("SaveData.json.bad2"), "second");
    EXPECT_TRUE(ErrorLogContains("kept as " + SavePath() + ".bad2"));
}

TEST_F(SaveManagerTest, OneInstancePerSceneAndNoneAfterIt) {
    WriteSave(SaveText({}, {}, {0}));
    LoadSceneText("TitleScene", R"({ "objects": [
        { "name": "First", "components": [ { "type": "SaveManager" } ] },
        { "name": "Second", "components": [ { "type": "SaveManager" } ] } ] })");
    ASSERT_NE(SaveManager::instance, nullptr);
    EXPECT_EQ(SaveManager::instance->gameObject().name(), "First");
    EXPECT_TRUE(SaveManager::instance->GetGimmickFlag(Flag::OpenedMonoire));
    Frames(1);
    EXPECT_EQ(Find("Second"), nullptr);
    EXPECT_NE(Find("First"), nullptr);
    EXPECT_EQ(SaveManager::instance->gameObject().name(), "First");

    runtime_.UnloadScene();
    EXPECT_EQ(SaveManager::instance, nullptr);
}

TEST_F(SaveManagerTest, EnumerationNamesAreTheLogSpellings) {
    EXPECT_EQ(SaveManager::GimmickFlagName(Flag::OpendPuzzleBox), "OpendPuzzleBox");
    EXPECT_EQ(SaveManager::GimmickFlagName(Flag::PutPuzzle03), "PutPuzzle03");
    EXPECT_EQ(static_cast<int>(Flag::PutPuzzle03), 8);
    EXPECT_EQ(SaveManager::GimmickFlagName(Flag::OpenedFudukueDrawer), "OpenedFudukueDrawer");
    EXPECT_EQ(SaveManager::GimmickFlagName(Flag::OpendExitFusuma), "OpendExitFusuma");
    EXPECT_EQ(static_cast<int>(Flag::OpendExitFusuma), 22);
    EXPECT_EQ(SaveManager::GimmickFlagName(Flag::Max), "Max");
    EXPECT_EQ(static_cast<int>(Flag::Max), 23);
    EXPECT_EQ(SaveManager::SAVE_KEY, "SaveData.json");
    EXPECT_EQ(SaveManager::ShowSavePath("SaveData.json"), SavePath());
}

}  // namespace
}  // namespace game
