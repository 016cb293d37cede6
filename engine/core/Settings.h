#pragma once
// A small store of ints by key, kept in one JSON file (an object of key -> integer), for
// settings and progress flags. Reads happen once, at construction; writes stay in memory
// until Flush, which replaces the file atomically.

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Settings {
public:
    // Loads filePath. A missing file is an empty store (the first start). A file that
    // cannot be read, is not JSON or not an object is logged and read as empty; entries
    // that are not integers in int's range are logged (one line for the file) and left
    // out. Neither rewrites the file: it is replaced on the first Flush after a change.
    explicit Settings(std::string filePath);

    const std::string& FilePath() const { return filePath_; }

    bool HasKey(std::string_view key) const;
    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    void DeleteKey(std::string_view key);

    // Writes the file if anything changed since the last load or flush. False when the
    // write failed (already logged); the changes are kept and the next Flush tries again.
    bool Flush();
    bool HasUnsavedChanges() const { return dirty_; }

    // The store the game reads and writes, installed by the host. Current() asserts when
    // none is installed; SetCurrent(nullptr) uninstalls it.
    static Settings& Current();
    static void SetCurrent(Settings* settings);

private:
    void Load();

    std::string filePath_;
    // Ordered, so the file's bytes depend only on its content.
    std::map<std::string, int, std::less<>> values_;
    bool dirty_ = false;
};

}  // namespace engine
