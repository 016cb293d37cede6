#pragma once
// A small store of ints by key, kept in one JSON file (an object of key -> integer), for
// settings and progress flags. Reads happen once, at construction; writes stay in memory
// until Flush, which replaces the file atomically.

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Logger;

// The most a settings file may hold: a few dozen short entries take a few hundred bytes.
inline constexpr std::size_t kMaxSettingsFileBytes = 8 * 1024;

class Settings {
public:
    // Loads filePath. A missing file is an empty store (the first start). A file that
    // cannot be read (its permissions, not a plain file), is not JSON, not an object, nests
    // too deeply or is larger than kMaxSettingsFileBytes is logged, moved aside to
    // filePath.bad (when that name is free: it may hold the player's choices) and the store
    // starts empty. Entries that are not integers in int's range are logged (one line for
    // the file) and left out; the file is rewritten without them on the first Flush after a
    // change. Temporary files a killed process left beside it are removed.
    // Its problems are written to log, which must outlive it.
    Settings(std::string filePath, Logger& log);

    const std::string& FilePath() const { return filePath_; }

    bool HasKey(std::string_view key) const;
    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    void DeleteKey(std::string_view key);

    // Writes the file if anything changed since the last load or flush. False when the
    // write failed (already logged); the changes are kept and the next Flush tries again.
    bool Flush();
    bool HasUnsavedChanges() const { return dirty_; }

private:
    void Load();

    std::string filePath_;
    Logger& log_;
    // Ordered, so the file's bytes depend only on its content.
    std::map<std::string, int, std::less<>> values_;
    bool dirty_ = false;
};

}  // namespace engine
