/*
 * Runs Settings against real files in a temporary folder. Values are changed in memory and written
 * by Flush, and a second Settings built on the same path stands for the next start of the game. A
 * file that cannot be used is reported in one error line and read as empty, while a single bad
 * entry costs only itself. Where load errors are counted, the LogCapture is built before the
 * Settings, so that it hears them.
 */
#include "engine/core/Settings.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "tests/support/TempFolder.h"

#include <sys/stat.h>
#include <unistd.h>

namespace engine {

// folder_ has to be declared before path_, whose initialiser uses it. GoogleTest builds a new
// fixture for each test, so no settings file carries over from one to the next.
class SettingsTest : public ::testing::Test {
protected:
    TempFolder folder_;
    std::string path_ = folder_.Path("settings.json");
};

TEST_F(SettingsTest, ValuesSurviveARestart) {
    LogCapture log;
    {
        // The inner scope ends this object before the next one is built, so what is read
        // afterwards can only come from the file.
        Settings settings(path_);
        EXPECT_FALSE(settings.HasKey("Volume"));
        EXPECT_EQ(settings.GetInt("Volume", 7), 7);
        settings.SetInt("Volume", 3);
        settings.SetInt("ItemCount", -12);
        settings.SetInt("Temporary", 1);
        settings.DeleteKey("Temporary");
        EXPECT_EQ(settings.GetInt("Volume"), 3);
        ASSERT_TRUE(settings.Flush());
    }
    Settings restarted(path_);
    EXPECT_EQ(restarted.GetInt("Volume"), 3);
    EXPECT_EQ(restarted.GetInt("ItemCount"), -12);
    EXPECT_TRUE(restarted.HasKey("ItemCount"));
    EXPECT_FALSE(restarted.HasKey("Temporary"));
    // The exact text fixes the format: keys in alphabetical order whatever order they were set in,
    // two spaces of indent and a final line break.
    EXPECT_EQ(ReadTextFile(path_), "{\n  \"ItemCount\": -12,\n  \"Volume\": 3\n}\n");
    EXPECT_TRUE(log.ErrorTexts().empty());
}

TEST_F(SettingsTest, MissingFileIsEmptyAndSilentAndFlushWritesNothing) {
    LogCapture log;
    Settings settings(path_);
    EXPECT_FALSE(settings.HasKey("Volume"));
    // Having nothing to write counts as success, and it must not leave an empty settings file
    // behind.
    EXPECT_TRUE(settings.Flush());
    EXPECT_FALSE(FileExists(path_));
    EXPECT_TRUE(log.Lines().empty());
}

// Flush writes only after a change: setting a value to what it already is, or deleting a
// key that is not there, is no change, so a file edited meanwhile is left alone.
TEST_F(SettingsTest, FlushWithoutChangesLeavesTheFileAlone) {
    ASSERT_TRUE(WriteTextFileAtomic(path_, R"({"Volume": 3})"));
    Settings settings(path_);
    settings.SetInt("Volume", 3);
    settings.DeleteKey("Absent");
    EXPECT_FALSE(settings.HasUnsavedChanges());
    // The changed content is a marker: if Flush wrote anything, this text would be gone.
    ASSERT_TRUE(WriteTextFileAtomic(path_, "edited elsewhere"));
    EXPECT_TRUE(settings.Flush());
    EXPECT_EQ(ReadTextFile(path_), "edited elsewhere");
}

TEST_F(SettingsTest, CorruptFileIsReportedReadAsEmptyAndReplacedByTheNextFlush) {
    struct Case {
        const char* content;
        const char* whatWasWrong;
    };
    // The last two rows are valid JSON but not an object, so the error names the kind of value
    // found instead of a syntax mistake.
    const Case cases[] = {
        {"{\"Volume\": 3,", "not valid JSON"},
        {"\x01\x02garbage", "not valid JSON"},
        {"", "not valid JSON"},
        {"[1, 2]", "array"},
        {"42", "number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        ASSERT_TRUE(WriteTextFileAtomic(path_, c.content));
        // A new capture for each row keeps the count at one line per file.
        LogCapture log;
        Settings settings(path_);
        EXPECT_FALSE(settings.HasKey("Volume"));
        const auto errors = log.ErrorTexts();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(path_), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.whatWasWrong), std::string::npos) << errors[0];

        settings.SetInt("Volume", 5);
        ASSERT_TRUE(settings.Flush());
        // Hears only the reload, which must be silent now that Flush has replaced the bad content.
        LogCapture reloadLog;
        EXPECT_EQ(Settings(path_).GetInt("Volume"), 5);
        EXPECT_TRUE(reloadLog.ErrorTexts().empty());
    }
}

// Nothing is converted to fit: 1.5 is not rounded, true is not taken as 1, and 3000000000 is above
// the int limit of 2147483647. "Huge" is the largest unsigned 64-bit number; read as signed it
// would turn into -1, which does fit an int, so the range check has to look at the unsigned value.
TEST_F(SettingsTest, EntriesThatAreNotIntsAreDroppedInOneErrorLine) {
    ASSERT_TRUE(WriteTextFileAtomic(path_, R"({"Good": 3, "Negative": -7, "Text": "x", "Big": 3000000000,
        "Fraction": 1.5, "Flag": true, "Nested": {"a": 1}, "Huge": 18446744073709551615})"));
    LogCapture log;
    Settings settings(path_);
    EXPECT_EQ(settings.GetInt("Good"), 3);
    EXPECT_EQ(settings.GetInt("Negative"), -7);
    for (const char* dropped : {"Text", "Big", "Fraction", "Flag", "Nested", "Huge"})
        EXPECT_FALSE(settings.HasKey(dropped));

    const auto errors = log.ErrorTexts();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(path_), std::string::npos) << errors[0];
    // All six entries share the one line, numbers with their value as written, so the player can
    // find them in the file.
    for (const char* dropped : {"\"Text\" (string)", "\"Big\" (3000000000)", "\"Fraction\" (1.5)", "\"Flag\"",
                                "\"Nested\"", "\"Huge\" (18446744073709551615)"})
        EXPECT_NE(errors[0].find(dropped), std::string::npos) << dropped << " in " << errors[0];
    EXPECT_EQ(errors[0].find("Good"), std::string::npos) << errors[0];
}

TEST_F(SettingsTest, FolderInPlaceOfTheFileIsReportedAsUnreadable) {
    std::filesystem::create_directory(path_);
    LogCapture log;
    Settings settings(path_);
    EXPECT_FALSE(settings.HasKey("Volume"));
    ASSERT_EQ(log.ErrorTexts().size(), 1u);
    EXPECT_NE(log.ErrorTexts()[0].find(path_), std::string::npos);
}

TEST_F(SettingsTest, FailedFlushKeepsTheChangesForTheNextOne) {
    // The folder "later" does not exist yet, so the first Flush cannot create its file.
    const std::string path = folder_.Path("later/settings.json");
    Settings settings(path);
    settings.SetInt("Volume", 2);
    LogCapture log;
    EXPECT_FALSE(settings.Flush());
    EXPECT_EQ(log.ErrorTexts().size(), 1u);
    // The changes may be marked as saved only after a successful write; otherwise the second Flush
    // would have nothing to do and the value would be lost.
    EXPECT_TRUE(settings.HasUnsavedChanges());

    ASSERT_TRUE(CreateDirectories(folder_.Path("later")));
    EXPECT_TRUE(settings.Flush());
    EXPECT_FALSE(settings.HasUnsavedChanges());
    EXPECT_EQ(Settings(path).GetInt("Volume"), 2);
}

// A settings file the game cannot read may hold the player's choices ("music off"): it is
// kept under another name rather than replaced by the first flush.
TEST_F(SettingsTest, AFileThatCannotBeReadIsKeptAsideNotReplaced) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads a file whatever its permissions";
    const std::string choices = "{\n  \"Music\": 0,\n  \"Sound\": 0\n}\n";
    ASSERT_TRUE(WriteTextFileAtomic(path_, choices));
    // Without read permission the content cannot be loaded, but the file can still be renamed,
    // since that depends on the permissions of its folder.
    std::filesystem::permissions(path_, std::filesystem::perms::none);
    LogCapture log;
    Settings settings(path_);
    EXPECT_FALSE(settings.HasKey("Music"));
    ASSERT_EQ(log.ErrorTexts().size(), 1u);
    EXPECT_NE(log.ErrorTexts()[0].find("kept as " + path_ + ".bad"), std::string::npos) << log.ErrorTexts()[0];

    settings.SetInt("Music", 1);
    ASSERT_TRUE(settings.Flush());
    // The renamed file keeps its mode, so reading has to be allowed again before its content can
    // be compared.
    std::filesystem::permissions(path_ + ".bad", std::filesystem::perms::owner_read);
    EXPECT_EQ(ReadTextFile(path_ + ".bad"), choices);
    EXPECT_EQ(Settings(path_).GetInt("Music"), 1);
}

TEST_F(SettingsTest, OddFilesAreReportedAndReadAsEmptyWithoutBlocking) {
    struct Case {
        const char* name;
        std::string content;
        const char* whatWasWrong;
    };
    // Each row is built to meet one limit only. The nested one is about 2000 bytes, well under the
    // size limit, and the large one is valid JSON padded with spaces to 12 bytes over the 8192.
    const Case cases[] = {
        {"nested too deeply", "{\"Music\":" + std::string(1000, '[') + std::string(1000, ']') + "}",
         "nested deeper than 256 levels"},
        {"over the size limit", "{\"Music\": 0" + std::string(kMaxSettingsFileBytes, ' ') + "}",
         "more than the 8192 allowed"},
        {"a named pipe", "", "named pipe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file of the row before has to go, because mkfifo fails on a path that exists.
        std::filesystem::remove(path_);
        if (std::string(c.name) == "a named pipe") {
            // Skipped where no real pipe can be made. Nothing ever writes to this one, so a plain
            // open for reading would wait forever and hang the test.
            if (mkfifo(path_.c_str(), 0644) != 0 || !std::filesystem::is_fifo(path_)) continue;
        } else {
            ASSERT_TRUE(WriteTextFileAtomic(path_, c.content));
        }
        LogCapture log;
        Settings settings(path_);
        EXPECT_FALSE(settings.HasKey("Music"));
        ASSERT_EQ(log.ErrorTexts().size(), 1u);
        EXPECT_NE(log.ErrorTexts()[0].find(path_), std::string::npos) << log.ErrorTexts()[0];
        EXPECT_NE(log.ErrorTexts()[0].find(c.whatWasWrong), std::string::npos) << log.ErrorTexts()[0];
    }
}

TEST_F(SettingsTest, TemporaryFilesAKilledGameLeftAreRemovedAtStart) {
    ASSERT_TRUE(WriteTextFileAtomic(path_, R"({"Volume": 3})"));
    // The leftovers hold cut-off or no content, so getting 3 below shows that the value came from
    // the real file.
    ASSERT_TRUE(WriteTextFileAtomic(path_ + ".tmp0", R"({"Vol)"));
    ASSERT_TRUE(WriteTextFileAtomic(path_ + ".tmp41", ""));
    // Building the object is enough to clear them away; no Flush is needed.
    EXPECT_EQ(Settings(path_).GetInt("Volume"), 3);
    EXPECT_EQ(folder_.Entries(), std::vector<std::string>{"settings.json"});
}

}  // namespace engine
