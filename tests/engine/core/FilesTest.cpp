#include "engine/core/Files.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/support/TempFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/resource.h>
#include <csignal>
#endif

namespace engine {
namespace fs = std::filesystem;

using Names = std::vector<std::string>;

TEST(Files, WriteThenReadGivesTheExactBytesAndLeavesNoTemporary) {
    Logger logger;
    TempFolder folder;
    const std::string path = folder.Path("save.bin");
    const char raw[] = "line one\r\nnul \0 inside\n\xE7\x95\xB3\xFF";
    const std::string bytes(raw, sizeof raw - 1);
    ASSERT_TRUE(WriteTextFileAtomic(logger, path, bytes));
    EXPECT_EQ(ReadTextFile(path), bytes);

    // A shorter replacement must not keep the tail of the longer old content.
    ASSERT_TRUE(WriteTextFileAtomic(logger, path, "short"));
    EXPECT_EQ(ReadTextFile(path), "short");
    ASSERT_TRUE(WriteTextFileAtomic(logger, path, ""));
    EXPECT_EQ(ReadTextFile(path), "");
    EXPECT_EQ(folder.Entries(), Names{"save.bin"});

    // In pieces (a kept image's header and pixels): the same bytes, empty pieces adding none.
    ASSERT_TRUE(WriteFileAtomic(logger, path, {bytes.substr(0, 5), "", bytes.substr(5)}, Durability::Cache));
    EXPECT_EQ(ReadTextFile(path), bytes);
    EXPECT_EQ(folder.Entries(), Names{"save.bin"});
}

TEST(Files, MissingFilesAndFoldersAreNotReadable) {
    Logger logger;
    TempFolder folder;
    fs::create_directory(folder.Path("sub"));
    ASSERT_TRUE(WriteTextFileAtomic(logger, folder.Path("file.txt"), "x"));

    EXPECT_TRUE(FileExists(folder.Path("file.txt")));
    EXPECT_FALSE(FileExists(folder.Path("missing.txt")));
    EXPECT_FALSE(FileExists(folder.Path("sub")));
    EXPECT_EQ(ReadTextFile(folder.Path("missing.txt")), std::nullopt);
    EXPECT_EQ(ReadTextFile(folder.Path("sub")), std::nullopt);
}

// The rename fails when a folder is where the file should go: the write must report it,
// leave the folder as it was and clean up its temporary file.
TEST(Files, FailedReplaceKeepsTheOldTargetAndRemovesTheTemporary) {
    Logger logger;
    TempFolder folder;
    const std::string target = folder.Path("settings.json");
    fs::create_directory(target);
    ASSERT_TRUE(WriteTextFileAtomic(logger, PathJoin(target, "inside.txt"), "kept"));

    LogCapture log(logger);
    EXPECT_FALSE(WriteTextFileAtomic(logger, target, "{}"));
    ASSERT_EQ(log.ErrorTexts().size(), 1u);
    EXPECT_NE(log.ErrorTexts()[0].find(target), std::string::npos) << log.ErrorTexts()[0];
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_EQ(ReadTextFile(PathJoin(target, "inside.txt")), "kept");
    EXPECT_EQ(folder.Entries(), Names{"settings.json"});
}

TEST(Files, WriteIntoAMissingFolderFailsAndCreatesNothing) {
    Logger logger;
    TempFolder folder;
    const std::string path = folder.Path("no-such-folder/save.json");
    LogCapture log(logger);
    EXPECT_FALSE(WriteTextFileAtomic(logger, path, "{}"));
    ASSERT_EQ(log.ErrorTexts().size(), 1u);
    EXPECT_NE(log.ErrorTexts()[0].find(path), std::string::npos) << log.ErrorTexts()[0];
    EXPECT_TRUE(folder.Entries().empty());
}

// The web platform syncs browser storage from this hook, so it must see every finished
// write, with the new bytes already in place, and nothing for a write that failed.
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// Makes every write past a few bytes fail as a full disk would (this works even as root,
// which ignores read-only folders), for the lifetime of the object.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

// A write that dies halfway must not have touched the target: writing in place would
// leave a truncated save here.
TEST(Files, WriteThatFailsHalfwayLeavesTheOldContent) {
    Logger logger;
    TempFolder folder;
    const std::string path = folder.Path("save.json");
    ASSERT_TRUE(WriteTextFileAtomic(logger, path, "old save"));

    LogCapture log(logger);
    bool written = true;
    {
        FileSizeLimit limit(4096);
        written = WriteTextFileAtomic(logger, path, std::string(1 << 20, 'n'));
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadTextFile(path), "old save");
    EXPECT_EQ(folder.Entries(), Names{"save.json"});
    ASSERT_EQ(log.ErrorTexts().size(), 1u);
    EXPECT_NE(log.ErrorTexts()[0].find(path), std::string::npos) << log.ErrorTexts()[0];
    EXPECT_NE(log.ErrorTexts()[0].find("too large"), std::string::npos) << log.ErrorTexts()[0];
}
#endif

TEST(Files, PathJoinPutsOneSeparatorBetween) {
    struct Case {
        const char* a;
        const char* b;
        const char* joined;
    };
    const Case cases[] = {
        {"data", "save.json", "data/save.json"},
        {"data/", "save.json", "data/save.json"},
        {"/", "save.json", "/save.json"},
        {"", "save.json", "save.json"},
        {"data", "", "data"},
        {"data", "/abs/save.json", "/abs/save.json"},
        {"a/b", "c/d.json", "a/b/c/d.json"},
    };
    for (const Case& c : cases) EXPECT_EQ(PathJoin(c.a, c.b), c.joined) << c.a << " + " << c.b;
}

TEST(Files, CreateDirectoriesAndRenameReportFailures) {
    Logger logger;
    TempFolder folder;
    const std::string nested = folder.Path("a/b/c");
    EXPECT_TRUE(CreateDirectories(logger, nested));
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_TRUE(CreateDirectories(logger, nested));  // already there

    ASSERT_TRUE(WriteTextFileAtomic(logger, folder.Path("file"), "x"));
    ASSERT_TRUE(RenameFile(logger, folder.Path("file"), folder.Path("a/moved")));
    EXPECT_FALSE(FileExists(folder.Path("file")));
    EXPECT_EQ(ReadTextFile(folder.Path("a/moved")), "x");

    LogCapture log(logger);
    EXPECT_FALSE(CreateDirectories(logger, folder.Path("a/moved/sub")));  // a file is in the way
    EXPECT_FALSE(RenameFile(logger, folder.Path("missing"), folder.Path("other")));
    const auto errors = log.ErrorTexts();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find(folder.Path("a/moved/sub")), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find(folder.Path("missing")), std::string::npos) << errors[1];
}

// A file from outside is refused from its size before it is read, and what is not a plain
// file (a pipe would block a plain read) is never read at all.
TEST(Files, LimitedReadsSayWhyAFileWasNotRead) {
    Logger logger;
    TempFolder folder;
    using Status = FileRead::Status;
    ASSERT_TRUE(WriteTextFileAtomic(logger, folder.Path("hundred"), std::string(100, 'x')));
    fs::create_directory(folder.Path("folder"));
    // A sparse file: were it read whole, this test would take a gigabyte.
    {
        std::FILE* huge = std::fopen(folder.Path("huge").c_str(), "wb");
        ASSERT_NE(huge, nullptr);
        std::fclose(huge);
        fs::resize_file(folder.Path("huge"), 1ull << 30);
    }
    // (The browser's file system makes a plain file instead.)
    const bool havePipe = mkfifo(folder.Path("pipe").c_str(), 0644) == 0 && fs::is_fifo(folder.Path("pipe"));

    struct Case {
        const char* name;
        std::size_t limit;
        Status status;
        const char* problem;  // words of the reason
    };
    const Case cases[] = {
        {"hundred", 100, Status::Read, ""},
        {"hundred", 99, Status::TooLarge, "100 bytes, more than the 99 allowed"},
        {"huge", 8192, Status::TooLarge, "1073741824 bytes, more than the 8192 allowed"},
        {"missing", 100, Status::Missing, ""},
        {"folder", 100, Status::NotAFile, "folder"},
        {"pipe", 100, Status::NotAFile, "pipe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name) == "pipe" && !havePipe) continue;
        const FileRead read = ReadFileLimited(folder.Path(c.name), c.limit);
        EXPECT_EQ(read.status, c.status);
        EXPECT_NE(read.problem.find(c.problem), std::string::npos) << read.problem;
        EXPECT_EQ(read.content, c.status == Status::Read ? std::string(100, 'x') : "");
    }
}

TEST(Files, AFileThatCannotBeReadIsToldFromAMissingOne) {
    Logger logger;
    if (geteuid() == 0) GTEST_SKIP() << "root reads a file whatever its permissions";
    TempFolder folder;
    ASSERT_TRUE(WriteTextFileAtomic(logger, folder.Path("locked"), "x"));
    fs::permissions(folder.Path("locked"), fs::perms::none);
    const FileRead read = ReadFileLimited(folder.Path("locked"), 100);
    EXPECT_EQ(read.status, FileRead::Status::Unreadable);
    EXPECT_NE(read.problem.find("ermission"), std::string::npos) << read.problem;
}

// A kill between the write and the rename leaves name.tmpN behind; they must neither pile up
// nor take the names later writes need.
TEST(Files, StaleTemporaryFilesNeitherBlockWritesNorStay) {
    Logger logger;
    TempFolder folder;
    const std::string path = folder.Path("SaveData.json");
    for (int n = 0; n < 3000; ++n) {
        std::FILE* stale = std::fopen(fmt::format("{}.tmp{}", path, n).c_str(), "wb");
        ASSERT_NE(stale, nullptr);
        std::fclose(stale);
    }
    ASSERT_TRUE(WriteTextFileAtomic(logger, path, "record"));
    EXPECT_EQ(ReadTextFile(path), "record");

    ASSERT_TRUE(WriteTextFileAtomic(logger, folder.Path("SaveData.json.tmpnotes"), "not ours"));
    ASSERT_TRUE(WriteTextFileAtomic(logger, folder.Path("Other.json.tmp3"), "another file's"));
    fs::create_directory(folder.Path("SaveData.json.tmp5000"));
    EXPECT_EQ(RemoveStaleTemporaryFiles(logger, path), 3000);
    EXPECT_EQ(folder.Entries(),
              (Names{"Other.json.tmp3", "SaveData.json", "SaveData.json.tmp5000", "SaveData.json.tmpnotes"}));
    EXPECT_EQ(RemoveStaleTemporaryFiles(logger, folder.Path("missing/SaveData.json")), 0);
}

}  // namespace engine
