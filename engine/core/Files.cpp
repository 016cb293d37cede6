#include "engine/core/Files.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <unistd.h>
#endif

namespace engine {
namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int error) { return std::generic_category().message(error); }

// See SetFileWrittenHook.
std::function<void(const std::string&)>& FileWrittenHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

// Part of every temporary file name. Uniqueness across processes comes from creating the
// file exclusively and moving on to the next number when the name is taken.
unsigned long NextTempNumber() {
    static unsigned long next = 0;
    return next++;
}

// Pushes the file's bytes to the disk before the rename, so that after a power cut the
// renamed file is the new content rather than an empty one. Browser storage is synced
// as a whole elsewhere, so there is nothing to do there.
bool SyncToDisk(std::FILE* file) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    return fsync(fileno(file)) == 0;
#else
    (void)file;
    return true;
#endif
}

}  // namespace

bool FileExists(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

std::optional<std::string> ReadTextFile(const std::string& path) {
    // A folder opens fine on Linux and only fails on the first read; rule it out first.
    if (!FileExists(path)) return std::nullopt;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return std::nullopt;
    std::string content;
    char buffer[16384];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) content.append(buffer, count);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return std::nullopt;
    return content;
}

bool WriteTextFileAtomic(const std::string& path, std::string_view content, Durability durability) {
    auto fail = [&path](std::string_view reason) {
        Log::ErrorF("Cannot write {}: {}", path, reason);
        return false;
    };
    if (path.empty()) return fail("the path is empty");

    std::string tempPath;
    std::FILE* file = nullptr;
    for (int attempt = 0; attempt < 1000 && !file; ++attempt) {
        tempPath = fmt::format("{}.tmp{}", path, NextTempNumber());
        errno = 0;
        // "x": fail rather than reuse a file someone else is writing.
        file = std::fopen(tempPath.c_str(), "wbx");
        if (!file && errno != EEXIST)
            return fail(fmt::format("cannot create the temporary file {}: {}", tempPath, ErrnoText(errno)));
    }
    if (!file) return fail("no free name for a temporary file");

    auto discard = [&](std::string_view reason) {
        std::remove(tempPath.c_str());
        return fail(reason);
    };
    errno = 0;
    const bool written = content.empty() || std::fwrite(content.data(), 1, content.size(), file) == content.size();
    if (!written || std::fflush(file) != 0 || (durability == Durability::Synced && !SyncToDisk(file))) {
        const int error = errno;
        std::fclose(file);
        return discard(fmt::format("writing the temporary file failed: {}", ErrnoText(error)));
    }
    if (std::fclose(file) != 0) return discard(fmt::format("closing the temporary file failed: {}", ErrnoText(errno)));

    std::error_code error;
    fs::rename(tempPath, path, error);
    if (error) return discard(fmt::format("cannot replace it: {}", error.message()));
    if (FileWrittenHook()) FileWrittenHook()(path);
    return true;
}

void SetFileWrittenHook(std::function<void(const std::string& path)> hook) { FileWrittenHook() = std::move(hook); }

std::string PathJoin(std::string_view a, std::string_view b) {
    if (a.empty()) return std::string(b);
    if (b.empty()) return std::string(a);
    if (b.front() == '/') return std::string(b);
    std::string joined(a);
    if (joined.back() != '/') joined += '/';
    joined += b;
    return joined;
}

bool CreateDirectories(const std::string& path) {
    if (path.empty()) {
        Log::Error("Cannot create a folder: the path is empty");
        return false;
    }
    std::error_code error;
    fs::create_directories(path, error);
    std::error_code statError;
    if (fs::is_directory(path, statError)) return true;
    Log::ErrorF("Cannot create the folder {}: {}", path,
                error ? error.message() : std::string("something that is not a folder is in the way"));
    return false;
}

bool RenameFile(const std::string& from, const std::string& to) {
    std::error_code error;
    fs::rename(from, to, error);
    if (!error) return true;
    Log::ErrorF("Cannot rename {} to {}: {}", from, to, error.message());
    return false;
}

bool RemoveFile(const std::string& path) {
    std::error_code error;
    const bool removed = fs::remove(path, error);
    if (!error) return removed;
    Log::ErrorF("Cannot remove {}: {}", path, error.message());
    return false;
}

}  // namespace engine
