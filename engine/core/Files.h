#pragma once
// File access for the engine and the game: whole files in, whole files out. Saves and
// settings go through WriteTextFileAtomic so a crash or a full disk mid-write never
// leaves a half-written file behind. The functions that change files take the logger their
// failures are written to.

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Logger;

// True when a regular file (not a folder) is at path.
bool FileExists(const std::string& path);

// The file's bytes exactly as stored (no newline translation), or nullopt when it is
// missing or cannot be read. Nothing is logged: a missing file is often expected (first
// start), so the caller decides whether it is an error.
std::optional<std::string> ReadTextFile(const std::string& path);

// A file read with a cap on its size, for files that come from outside (a save, settings,
// content): an oversized file is refused from its size before anything of it is read, and
// a folder, a named pipe or a device in its place is never opened for reading (a pipe would
// block). Links are followed. Nothing is logged: problem says what went wrong, for the
// caller's log line.
struct FileRead {
    enum class Status {
        Read,        // content holds the file's bytes
        Missing,     // nothing at the path
        NotAFile,    // a folder, a pipe, a device...
        TooLarge,    // more than maxBytes
        Unreadable,  // permissions, an I/O error
    };
    Status status = Status::Missing;
    std::string content;
    // Empty when read: "it is a folder", "it holds 104857600 bytes, more than the 8192 allowed",
    // "it cannot be read: Permission denied".
    std::string problem;

    bool Ok() const { return status == Status::Read; }
};
FileRead ReadFileLimited(const std::string& path, std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

// Removes temporary files that WriteTextFileAtomic left beside path when the process was
// killed between writing and renaming (path.tmp0, path.tmp1, ...). They are never the
// file's content (only the rename makes them that), so once no write of this process is
// under way they are only clutter. Returns how many were removed; failures are logged.
int RemoveStaleTemporaryFiles(Logger& log, const std::string& path);

// Replaces the file at path with content so that the file holds either its old content
// or the new one, never a mix: the bytes go to a fresh temporary file in the same folder,
// which is flushed to disk and then renamed over the target. On failure the temporary is
// removed, the old file is left as it was, an error line naming the path and the reason
// is logged, and false is returned.
enum class Durability {
    Synced,  // on the disk before the rename: a save or settings survive a power cut
    Cache,   // not waited for: a file that is made again when it is missing or damaged
             // (a power cut may lose it, or leave it empty, never half-written and trusted)
};
bool WriteTextFileAtomic(Logger& log, const std::string& path, std::string_view content,
                         Durability durability = Durability::Synced);
// The same, the file being the pieces one after another: a large file (a kept image) is
// written from where it lies, without a copy of it joined in memory first.
bool WriteFileAtomic(Logger& log, const std::string& path, std::initializer_list<std::string_view> pieces,
                     Durability durability = Durability::Synced);

// a/b with exactly one separator between them. An empty side yields the other one and an
// absolute b is returned as it is, as std::filesystem's operator/ does.
std::string PathJoin(std::string_view a, std::string_view b);

// Creates the folder and any missing parents. True when the folder exists afterwards
// (also when it was already there); failures are logged with the path and the reason.
bool CreateDirectories(Logger& log, const std::string& path);

// Renames (moves) a file, replacing an existing file at to. Failures are logged with
// both paths and the reason.
bool RenameFile(Logger& log, const std::string& from, const std::string& to);

// Removes a file. False when nothing was there or it could not be removed (logged).
bool RemoveFile(Logger& log, const std::string& path);

}  // namespace engine
