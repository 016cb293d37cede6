/*
 * Drives SaveManager through a small title scene and checks the record in memory against the exact
 * bytes of SaveData.json in a test folder. Unloading and loading the scene stands for a restart,
 * since the file is read while the component is created. Most expected texts come from SaveText,
 * which does not use the game's writer, so a change of format shows up here. Later tests put
 * something else at the save's name and expect it to be moved to a .bad name, a blank start and a
 * next save that works.
 */
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "Scripts/SaveManager/SaveManager.h"
#include "tests/support/GameTest.h"

#include <sys/stat.h>
#include <unistd.h>

namespace game {
namespace {

using Flag = SaveManager::GimmickFlag;

constexpr const char* kSceneText = R"({ "scene": "TitleScene", "objects": [
    { "name": "SaveManager", "components": [ { "type": "SaveManager" } ] } ] })";

// The file's expected text, spelled out by hand: which entries of each array are true.
std::string SaveText(const std::set<int>& got, const std::set<int>& used, const std::set<int>& gimmick) {
    const auto array = [](const char* key, int length, const std::set<int>& on) {
        std::string out = std::string("\"") + key + "\":[";
        // An index at or past the length is never reached and leaves no trace in the text.
        for (int i = 0; i < length; ++i) out += std::string(i ? "," : "") + (on.count(i) ? "true" : "false");
        return out + "]";
    };
    // Key order, lengths and the lack of spaces are compared byte for byte. A new item kind or
    // gimmick flag needs these lengths changed by hand.
    return "{" + array("getItems", 17, got) + "," + array("usedItems", 17, used) + "," + array("gimmick", 23, gimmick) +
           "}";
}

// Declared ahead because the fixture's helper takes it by reference before the cases are defined.
struct OddSave;

class SaveManagerTest : public testing::GameTest {
protected:
    // Puts c at the save's name, starts, and checks what a player and the file system see.
    void ExpectKeptAsideAndSavingWorks(const OddSave& c);
    // The reference points into the loaded scene and must not be used after the next unload.
    SaveManager& LoadScene() {
        LoadSceneText("TitleScene", kSceneText);
        EXPECT_NE(SaveManager::instance, nullptr);
        return *SaveManager::instance;
    }
    std::string SavePath() const { return DataFile("SaveData.json"); }
    void WriteSave(const std::string& text) { ASSERT_TRUE(engine::WriteTextFileAtomic(logger_, SavePath(), text)); }
    // Searches for a part of a line, as the lines also hold the path of the test folder.
    bool ErrorLogContains(const std::string& text) const {
        for (const std::string& line : log_.ErrorTexts())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(SaveManagerTest, BlankRecordIsTheDocumentedBytes) {
    const std::string blank = SaveText({}, {}, {});
    // Checks the helper itself before it serves as the yardstick: the arrays take 114, 115 and 149
    // characters, and two braces and two commas make 382.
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
    // A missing file is a normal first start: its path is logged, but not as an error.
    EXPECT_TRUE(log_.Contains(SavePath()));
    EXPECT_TRUE(log_.ErrorTexts().empty());
    // Matches a part of the name, so a leftover temporary or .bad file would fail here too.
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
    // TeaPot is index 7 and OpendExitFusuma 22, the last of the 23 places. Flags set earlier must
    // still be there, since each save writes the whole record.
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
    // The indices cover both ends of the item range: 1 is KeyJubako and 16 Shovel, the last kind.
    // Gimmicks 5 and 21 are PouredTea and OpenedShojiFacingGarden.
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
    // The file was changed behind the running manager, so the new flag is known only after this
    // explicit read.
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
    // Arrays shorter than 17 or 23 do not make the file unusable: the entries that are there
    // count, and Continue stays on offer.
    EXPECT_TRUE(save.HasSaveData());
}

TEST_F(SaveManagerTest, FileDeletedDuringPlayIsWrittenAgainFromMemory) {
    SaveManager& save = LoadScene();
    save.CreateNewData();
    save.SetAcquisitionItemFlag(Item::Type::KeyTebunko);
    std::filesystem::remove(SavePath());

    // A setter that read the file back before writing would start from nothing here and lose
    // KeyTebunko.
    save.SetGimmickFlag(Flag::OpenedTebunko);
    // Nothing the player did is dropped, the flag just set included.
    EXPECT_EQ(ReadDataFile("SaveData.json"), SaveText({2}, {}, {18}));
    EXPECT_TRUE(save.GetAcquisitionItemFlag(Item::Type::KeyTebunko));
    EXPECT_TRUE(save.GetGimmickFlag(Flag::OpenedTebunko));
    // The save succeeds, but the vanished file is still reported as an error.
    EXPECT_TRUE(ErrorLogContains("was missing"));
}

TEST_F(SaveManagerTest, SavesReplaceTheFileWholeNeverInPlace) {
    SaveManager& save = LoadScene();
    save.CreateNewData();
    // A second name for the file's current content: a save that rewrote the file in place
    // would change what the second name reads; a whole replacement leaves it alone.
    std::error_code error;
    // The form with an error code does not throw, so a file system without hard links leads to a
    // skip and not to a failure.
    std::filesystem::create_hard_link(SavePath(), folder_.Path("before.json"), error);
    if (error) GTEST_SKIP() << "hard links are not available here: " << error.message();

    save.SetGimmickFlag(Flag::OpenedOshiire);
    EXPECT_EQ(ReadDataFile("before.json"), SaveText({}, {}, {}));
    EXPECT_EQ(ReadDataFile("SaveData.json"), SaveText({}, {}, {20}));
    // No temporary file is left behind.
    EXPECT_EQ(folder_.Entries(), (std::vector<std::string>{"SaveData.json", "before.json"}));
}

// A record that is still usable although its arrays have the wrong length, with the flags that
// must come out of it.
struct DamagedFile {
    const char* name;
    std::string text;
    SaveData expected;
    const char* problem;  // words the error line holds
};

// Indices must lie within the arrays, as plain indexing does not check them. usedItems stays all
// false.
SaveData With(std::initializer_list<int> got, std::initializer_list<int> gimmick) {
    SaveData data;
    for (int i : got) data.getItems[static_cast<std::size_t>(i)] = true;
    for (int i : gimmick) data.gimmick[static_cast<std::size_t>(i)] = true;
    return data;
}

TEST_F(SaveManagerTest, DamagedArraysAreReadAsFarAsTheyGoAndNeverBeyond) {
    std::string longGimmick = "[";
    // A hundred entries for 23 places: a reader that trusted the text's length would write past
    // the end of the array.
    for (int i = 0; i < 100; ++i) longGimmick += i ? ",true" : "true";
    longGimmick += "]";
    std::set<int> all23;
    for (int i = 0; i < 23; ++i) all23.insert(i);
    SaveData allGimmicks;
    allGimmicks.gimmick.fill(true);
    // The long getItems text also ends in two true entries past index 16, and those must leave no
    // trace.
    allGimmicks.getItems[3] = true;

    const std::vector<DamagedFile> cases = {
        {"short arrays padded with false", R"({"getItems":[true,false,true],"usedItems":[],"gimmick":[true]})",
         With({0, 2}, {0}), "3 entries instead of 17"},
        {"long arrays: extra entries ignored",
         R"({"getItems":[false,false,false,true,false,false,false,false,false,false,false,false,false,false,false,false,false,true,true],"usedItems":[],"gimmick":)" +
             longGimmick + "}",
         allGimmicks, "100 entries instead of 23"},
    };
    for (const DamagedFile& c : cases) {
        SCOPED_TRACE(c.name);
        runtime_.UnloadScene();
        // Each case has a capture of its own, so an error line from an earlier case cannot satisfy
        // this one.
        engine::LogCapture capture(logger_);
        WriteSave(c.text);
        SaveManager& save = LoadScene();
        EXPECT_EQ(save.saveData, c.expected);
        bool reported = false;
        // Other arrays may be reported as well, so one line with the wanted words is enough.
        for (const std::string& line : capture.ErrorTexts()) reported |= line.find(c.problem) != std::string::npos;
        EXPECT_TRUE(reported) << "no error line mentions: " << c.problem;
        // A readable record is used as it is and written back whole at the next change.
        save.SetGimmickFlag(Flag::OpenedJubako);
        // One save repairs the file: it now holds arrays of full length, with OpenedJubako, index
        // 12, added to what was read.
        SaveData written = c.expected;
        written.gimmick[12] = true;
        EXPECT_EQ(ReadDataFile("SaveData.json"), SaveDataToJson(written));
    }
}

// What may stand at the save's name instead of a record, and how to put it there.
struct OddSave {
    enum class Kind { Bytes, Folder, Pipe, DanglingLink, LinkToARecordElsewhere, Unreadable };
    const char* name;
    Kind kind;
    std::string bytes;  // the file's content (Bytes, Unreadable)
};

// Nested(3) gives [[[]]]. The brackets balance, so the depth is the one unusual thing about the
// text.
std::string Nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// The cases run from text that is no JSON, through JSON of the wrong shape, doubled keys, great
// depth and size, to things that are not plain files. Arrays that are merely short or long are not
// here, because those are read as far as they go. The unreadable file has a test of its own, which
// has to be skipped for root.
std::vector<OddSave> OddSaves() {
    using Kind = OddSave::Kind;
    // A valid record, so the cases built from it are wrong only in how it is wrapped: as UTF-16,
    // written twice, or followed by too many spaces.
    const std::string record = SaveText({1}, {}, {0});
    std::string utf16 = "\xFF\xFE";
    // Little-endian UTF-16 for plain ASCII: each character is followed by a zero byte. The brace
    // form keeps that zero, where a C string would end at it.
    for (char c : record) utf16 += std::string{c, '\0'};
    // In the size case a valid record is followed by kMaxSaveFileBytes spaces, so the file exceeds
    // the limit by the length of the record.
    return {
        {"truncated", Kind::Bytes, "{\"getItems\":[true,"},
        {"empty", Kind::Bytes, ""},
        {"0xFF bytes", Kind::Bytes, std::string(64, '\xFF')},
        {"NUL bytes", Kind::Bytes, std::string(64, '\0')},
        {"a byte-order mark alone", Kind::Bytes, "\xEF\xBB\xBF"},
        {"UTF-16", Kind::Bytes, utf16},
        {"two records", Kind::Bytes, record + record},
        {"a top-level array", Kind::Bytes, "[true,false]"},
        {"a number", Kind::Bytes, "42"},
        {"a picture", Kind::Bytes, "\x89PNG\r\n"},
        {"an empty object", Kind::Bytes, "{}"},
        {"an object of other keys", Kind::Bytes, "{\"foo\":1}"},
        {"a key missing", Kind::Bytes, R"({"getItems":[true],"usedItems":[]})"},
        {"a key of the wrong type", Kind::Bytes, R"({"getItems":"yes","usedItems":[],"gimmick":[false,true]})"},
        {"entries of the wrong type", Kind::Bytes, R"({"getItems":[1,"true",null,true],"usedItems":[],"gimmick":[]})"},
        {"a key twice", Kind::Bytes, R"({"getItems":[true],"usedItems":[],"gimmick":[],"getItems":[false]})"},
        {"a key twice further in", Kind::Bytes,
         R"({"getItems":[],"usedItems":[],"gimmick":[],"extra":[{"a":1,"a":2}]})"},
        {"deep nesting in a key of its own", Kind::Bytes,
         R"({"getItems":[],"usedItems":[],"gimmick":[],"extra":)" + Nested(300) + "}"},
        {"deep nesting in place of an array", Kind::Bytes,
         R"({"getItems":)" + Nested(20000) + R"(,"usedItems":[],"gimmick":[]})"},
        {"over the size limit", Kind::Bytes, record + std::string(kMaxSaveFileBytes, ' ')},
        {"a folder", Kind::Folder, ""},
        {"a named pipe", Kind::Pipe, ""},
        {"a dangling link", Kind::DanglingLink, ""},
        {"a link to a record elsewhere", Kind::LinkToARecordElsewhere, ""},
    };
}

// Everything but a plain file holding an object with the three arrays of true and false is
// no save record: it is moved aside untouched, Continue is not offered, the game starts from
// a blank record and the next save writes a plain file again.
void SaveManagerTest::ExpectKeptAsideAndSavingWorks(const OddSave& c) {
    namespace fs = std::filesystem;
    using Kind = OddSave::Kind;
    // The link's target is a valid record with flags of its own, so reading or writing through the
    // link would be noticed.
    const std::string elsewhere = folder_.Path("elsewhere/record.json");
    const std::string elsewhereRecord = SaveText({5}, {}, {3});
    runtime_.UnloadScene();
    // Each case needs an empty folder: a .bad file left by the one before would push this one to
    // .bad2. The scene is unloaded first, so no manager is alive while its files vanish.
    fs::remove_all(folder_.Root());
    fs::create_directories(folder_.Path("elsewhere"));
    ASSERT_TRUE(engine::WriteTextFileAtomic(logger_, elsewhere, elsewhereRecord));
    const std::string path = SavePath();
    switch (c.kind) {
        case Kind::Bytes:
            WriteSave(c.bytes);
            break;
        case Kind::Folder:
            fs::create_directory(path);
            // The file inside shows later that the folder was moved with its contents and not made
            // anew.
            ASSERT_TRUE(engine::WriteTextFileAtomic(logger_, engine::PathJoin(path, "inside.txt"), "kept"));
            break;
        case Kind::Pipe:
            // Opening a pipe that has no writer normally blocks, so a start that simply read the
            // name would hang. Where pipes cannot be made, this returns instead of skipping,
            // because the cases after it still have to run.
            if (mkfifo(path.c_str(), 0644) != 0 || !fs::is_fifo(path)) {
                std::printf("skipped: no named pipes here\n");
                return;
            }
            break;
        case Kind::DanglingLink:
            // The target does not exist, so a check that follows links would find nothing here and
            // miss the link itself.
            fs::create_symlink(folder_.Path("nothing-here.json"), path);
            break;
        case Kind::LinkToARecordElsewhere:
            fs::create_symlink(elsewhere, path);
            break;
        case Kind::Unreadable:
            WriteSave(c.bytes);
            fs::permissions(path, fs::perms::none);
            break;
    }
    // Taken before the start moves the thing away. symlink_status describes a link itself, where
    // status would describe its target.
    const fs::file_type typeBefore = fs::symlink_status(path).type();

    // Opened just before the start, so that the single error line expected below belongs to the
    // start alone.
    engine::LogCapture capture(logger_);
    SaveManager& save = LoadScene();
    EXPECT_EQ(save.saveData, SaveData{});
    EXPECT_FALSE(save.HasSaveData()) << "Continue would be offered";
    // Must stop the helper on failure, since the next check reads the first entry.
    ASSERT_EQ(capture.ErrorTexts().size(), 1u);
    EXPECT_NE(capture.ErrorTexts()[0].find("kept as " + path + ".bad"), std::string::npos) << capture.ErrorTexts()[0];

    // Kept as it was: the same bytes, the same folder, the link itself and not its target.
    const std::string aside = path + ".bad";
    EXPECT_EQ(fs::symlink_status(aside).type(), typeBefore);
    // The check below has to read the file too, so its owner gets the permissions back first.
    if (c.kind == Kind::Unreadable) fs::permissions(aside, fs::perms::owner_read | fs::perms::owner_write);
    if (c.kind == Kind::Bytes || c.kind == Kind::Unreadable) {
        EXPECT_EQ(ReadDataFile("SaveData.json.bad"), c.bytes);
    }
    if (c.kind == Kind::Folder) {
        EXPECT_EQ(engine::ReadTextFile(engine::PathJoin(aside, "inside.txt")), "kept");
    }

    save.SetGimmickFlag(Flag::DugUpBonsai);
    // For the link cases, a regular file means that the name itself was written afresh and the
    // link not followed.
    EXPECT_EQ(fs::symlink_status(path).type(), fs::file_type::regular);
    // Flag 14 alone: neither the moved file nor the link's target, which has flag 3 set, may add
    // anything to the blank record.
    EXPECT_EQ(ReadDataFile("SaveData.json"), SaveText({}, {}, {14}));
    EXPECT_EQ(engine::ReadTextFile(elsewhere), elsewhereRecord) << "a save went through a link";
    // The save just made must not touch the file kept aside.
    if (c.kind == Kind::Bytes) {
        EXPECT_EQ(ReadDataFile("SaveData.json.bad"), c.bytes);
    }

    // And the next start continues from it.
    runtime_.UnloadScene();
    SaveManager& next = LoadScene();
    EXPECT_TRUE(next.HasSaveData());
    EXPECT_TRUE(next.GetGimmickFlag(Flag::DugUpBonsai));
}

TEST_F(SaveManagerTest, WhatIsNoSaveRecordIsKeptAsideUntouchedAndTheNextSaveWorks) {
    for (const OddSave& c : OddSaves()) {
        SCOPED_TRACE(c.name);
        ExpectKeptAsideAndSavingWorks(c);
    }
}

TEST_F(SaveManagerTest, ASaveThatCannotBeReadIsKeptAsideUntouched) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads a file whatever its permissions";
    ExpectKeptAsideAndSavingWorks({"a file that cannot be read", OddSave::Kind::Unreadable, SaveText({1}, {}, {0})});
}

// A folder made at the save's name during play would make every later save fail.
TEST_F(SaveManagerTest, AFolderInTheSavesPlaceDuringPlayIsKeptAsideAndTheSaveWritten) {
    SaveManager& save = LoadScene();
    save.CreateNewData();
    save.SetGimmickFlag(Flag::OpenedMonoire);
    // The file has to go first, as a folder cannot be made under a name that is in use.
    std::filesystem::remove(SavePath());
    std::filesystem::create_directory(SavePath());

    save.SetGimmickFlag(Flag::PouredTea);
    // Flag 0 was saved in the file that was removed, so it can come only from memory; 5 is the
    // flag just set.
    EXPECT_EQ(ReadDataFile("SaveData.json"), SaveText({}, {}, {0, 5}));
    EXPECT_TRUE(std::filesystem::is_directory(SavePath() + ".bad"));
    EXPECT_TRUE(ErrorLogContains("it is a folder"));
}

// A kill between writing a save's temporary file and renaming it leaves the temporary behind.
TEST_F(SaveManagerTest, TemporaryFilesAKilledGameLeftAreRemovedAtStart) {
    WriteSave(SaveText({}, {}, {7}));
    for (const char* name : {"SaveData.json.tmp0", "SaveData.json.tmp17", "SaveData.json.tmp123456"})
        ASSERT_TRUE(engine::WriteTextFileAtomic(logger_, folder_.Path(name), "{\"getItems\":[tr"));
    // Only digits after .tmp mark a file as a leftover of the game. This name ends in letters, so
    // it must stay.
    ASSERT_TRUE(engine::WriteTextFileAtomic(logger_, folder_.Path("SaveData.json.tmpnotes"), "not ours"));

    SaveManager& save = LoadScene();
    // PutPuzzle01 is index 7: the finished save is read, and the cut-off temporaries beside it
    // play no part.
    EXPECT_TRUE(save.GetGimmickFlag(Flag::PutPuzzle01));
    save.SetGimmickFlag(Flag::PutPuzzle00);
    // Looked at after one more save, so the temporary file of that save must be gone as well.
    EXPECT_EQ(folder_.Entries(), (std::vector<std::string>{"SaveData.json", "SaveData.json.tmpnotes"}));
    EXPECT_EQ(ReadDataFile("SaveData.json"), SaveText({}, {}, {6, 7}));
    EXPECT_TRUE(log_.ErrorTexts().empty());
}

TEST_F(SaveManagerTest, AnEarlierKeptFileIsNotReplacedByALaterOne) {
    ASSERT_TRUE(engine::WriteTextFileAtomic(logger_, SavePath() + ".bad", "first"));
    // Plain text and no JSON, so it is moved aside. The name .bad is taken, which makes this one
    // .bad2.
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
    // Second need not be gone right after loading; one frame is allowed for its removal.
    Frames(1);
    EXPECT_EQ(Find("Second"), nullptr);
    EXPECT_NE(Find("First"), nullptr);
    // The removal of Second must not clear the instance, which belongs to First. It becomes null
    // when the scene is unloaded.
    EXPECT_EQ(SaveManager::instance->gameObject().name(), "First");

    runtime_.UnloadScene();
    EXPECT_EQ(SaveManager::instance, nullptr);
}

// The spellings are compared as they stand, Opend included. The numbers are places in the gimmick
// array of the file, so moving a flag would change what existing saves mean.
TEST_F(SaveManagerTest, EnumerationNamesAreTheLogSpellings) {
    EXPECT_EQ(SaveManager::GimmickFlagName(Flag::OpendPuzzleBox), "OpendPuzzleBox");
    EXPECT_EQ(SaveManager::GimmickFlagName(Flag::PutPuzzle03), "PutPuzzle03");
    EXPECT_EQ(static_cast<int>(Flag::PutPuzzle03), 8);
    EXPECT_EQ(SaveManager::GimmickFlagName(Flag::OpenedFudukueDrawer), "OpenedFudukueDrawer");
    EXPECT_EQ(SaveManager::GimmickFlagName(Flag::OpendExitFusuma), "OpendExitFusuma");
    EXPECT_EQ(static_cast<int>(Flag::OpendExitFusuma), 22);
    EXPECT_EQ(SaveManager::GimmickFlagName(Flag::Max), "Max");
    // Max is no flag but the number of flags, equal to the length of the gimmick array.
    EXPECT_EQ(static_cast<int>(Flag::Max), 23);
    EXPECT_EQ(SaveManager::SAVE_KEY, "SaveData.json");
    EXPECT_EQ(LoadScene().ShowSavePath("SaveData.json"), SavePath());
}

}  // namespace
}  // namespace game
