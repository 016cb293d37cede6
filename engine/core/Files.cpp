#include "engine/core/Files.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int error) { return std::generic_category().message(error); }

// Part of every temporary file name. Uniqueness across processes comes from creating the
// file exclusively and moving on to the next number when the name is taken.
unsigned long long NextTempNumber() {
    static unsigned long long next = 0;
    return next++;
}

constexpr std::string_view kTempInfix = ".tmp";

std::string KindOfNonFile(mode_t mode) {
    if (S_ISDIR(mode)) return "it is a folder, not a file";
    if (S_ISFIFO(mode)) return "it is a named pipe, not a file";
    if (S_ISSOCK(mode)) return "it is a socket, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a file";
    return "it is not a regular file";
}

std::string TooLargeText(unsigned long long size, std::size_t maxBytes, bool atLeast) {
    return fmt::format("it holds {}{} bytes, more than the {} allowed", atLeast ? "over " : "", size, maxBytes);
}

// Pushes the file's bytes to the disk before the rename, so that after a power cut the
// renamed file is the new content rather than an empty one. (Browser storage keeps its
// files in memory, where this costs nothing; it is synced as a whole by the platform.)
bool SyncToDisk(std::FILE* file) { return fsync(fileno(file)) == 0; }

}  // namespace

bool FileExists(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

std::optional<std::string> ReadTextFile(const std::string& path) {
    FileRead read = ReadFileLimited(path);
    if (!read.Ok()) return std::nullopt;
    return std::move(read.content);
}

FileRead ReadFileLimited(const std::string& path, std::size_t maxBytes) {
    FileRead result;
    auto fail = [&result](FileRead::Status status, std::string problem) {
        result.status = status;
        result.problem = std::move(problem);
        return std::move(result);
    };
    // Non-blocking, so that a named pipe in the file's place never waits for a writer; what
    // was opened is then checked to be a regular file before a byte is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT) return fail(FileRead::Status::Missing, "it does not exist");
        if (error == ENOTDIR) return fail(FileRead::Status::Missing, "a folder on its path is a file");
        return fail(FileRead::Status::Unreadable, fmt::format("it cannot be read: {}", ErrnoText(error)));
    }
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return fail(FileRead::Status::Unreadable, fmt::format("it cannot be read: {}", ErrnoText(errno)));
    if (!S_ISREG(info.st_mode)) return fail(FileRead::Status::NotAFile, KindOfNonFile(info.st_mode));
    const auto size = static_cast<unsigned long long>(info.st_size);
    if (size > maxBytes) return fail(FileRead::Status::TooLarge, TooLargeText(size, maxBytes, false));

    // The file may grow while it is read: never take in more than one byte past the cap.
    std::string content;
    content.reserve(static_cast<std::size_t>(size));
    char buffer[16384];
    while (true) {
        const std::size_t room = maxBytes - content.size();
        const std::size_t want = room >= sizeof buffer ? sizeof buffer : room + 1;
        const ssize_t count = ::read(fd, buffer, want);
        if (count < 0) {
            if (errno == EINTR) continue;
            return fail(FileRead::Status::Unreadable, fmt::format("it cannot be read: {}", ErrnoText(errno)));
        }
        if (count == 0) break;
        if (static_cast<std::size_t>(count) > room)
            return fail(FileRead::Status::TooLarge, TooLargeText(maxBytes, maxBytes, true));
        content.append(buffer, static_cast<std::size_t>(count));
    }
    result.status = FileRead::Status::Read;
    result.content = std::move(content);
    return result;
}

int RemoveStaleTemporaryFiles(Logger& log, const std::string& path) {
    const fs::path target(path);
    const std::string prefix = target.filename().string() + std::string(kTempInfix);
    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    int removed = 0;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        if (name.find_first_not_of("0123456789", prefix.size()) != std::string::npos) continue;
        std::error_code typeError;
        if (it->symlink_status(typeError).type() == fs::file_type::directory) continue;  // not one of ours
        std::error_code removeError;
        if (fs::remove(it->path(), removeError)) {
            ++removed;
        } else if (removeError) {
            log.ErrorF("Cannot remove the stale temporary file {}: {}", it->path().string(), removeError.message());
        }
    }
    if (removed > 0) log.InfoF("Removed {} stale temporary file(s) of {}", removed, path);
    return removed;
}

bool WriteTextFileAtomic(Logger& log, const std::string& path, std::string_view content, Durability durability) {
    return WriteFileAtomic(log, path, {content}, durability);
}

bool WriteFileAtomic(Logger& log, const std::string& path, std::initializer_list<std::string_view> pieces,
                     Durability durability) {
    auto fail = [&log, &path](std::string_view reason) {
        log.ErrorF("Cannot write {}: {}", path, reason);
        return false;
    };
    if (path.empty()) return fail("the path is empty");

    std::string tempPath;
    std::FILE* file = nullptr;
    // The numbers never repeat within a process, so a name taken by another process or left
    // by a killed one only costs a try; the bound guards against a folder that answers
    // "exists" to everything.
    for (long attempt = 0; attempt < 1000000 && !file; ++attempt) {
        tempPath = fmt::format("{}{}{}", path, kTempInfix, NextTempNumber());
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
    bool written = true;
    for (const std::string_view piece : pieces)
        written = written && (piece.empty() || std::fwrite(piece.data(), 1, piece.size(), file) == piece.size());
    if (!written || std::fflush(file) != 0 || (durability == Durability::Synced && !SyncToDisk(file))) {
        const int error = errno;
        std::fclose(file);
        return discard(fmt::format("writing the temporary file failed: {}", ErrnoText(error)));
    }
    if (std::fclose(file) != 0) return discard(fmt::format("closing the temporary file failed: {}", ErrnoText(errno)));

    std::error_code error;
    fs::rename(tempPath, path, error);
    if (error) return discard(fmt::format("cannot replace it: {}", error.message()));
    return true;
}

std::string PathJoin(std::string_view a, std::string_view b) {
    if (a.empty()) return std::string(b);
    if (b.empty()) return std::string(a);
    if (b.front() == '/') return std::string(b);
    std::string joined(a);
    if (joined.back() != '/') joined += '/';
    joined += b;
    return joined;
}

bool CreateDirectories(Logger& log, const std::string& path) {
    if (path.empty()) {
        log.Error("Cannot create a folder: the path is empty");
        return false;
    }
    std::error_code error;
    fs::create_directories(path, error);
    std::error_code statError;
    if (fs::is_directory(path, statError)) return true;
    log.ErrorF("Cannot create the folder {}: {}", path,
               error ? error.message() : std::string("something that is not a folder is in the way"));
    return false;
}

bool RenameFile(Logger& log, const std::string& from, const std::string& to) {
    std::error_code error;
    fs::rename(from, to, error);
    if (!error) return true;
    log.ErrorF("Cannot rename {} to {}: {}", from, to, error.message());
    return false;
}

bool RemoveFile(Logger& log, const std::string& path) {
    std::error_code error;
    const bool removed = fs::remove(path, error);
    if (!error) return removed;
    log.ErrorF("Cannot remove {}: {}", path, error.message());
    return false;
}

}  // namespace engine
