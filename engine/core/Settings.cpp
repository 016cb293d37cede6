/*
 * Reads a JSON object of integers into a map once, answers lookups from that map and writes it
 * back whole on request. The constructor runs Load, which returns early with the map still empty
 * when the file gives no usable object, so lookups then fall back to their defaults. SetInt and
 * DeleteKey set dirty_ only when the content really changes, and Flush uses that mark to decide
 * whether to write.
 */
#include "engine/core/Settings.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "engine/core/DataValue.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// IsInteger comes first, so AsInteger is only asked of integers. 3000000000 is an integer but
// above int's maximum of 2147483647, so it is refused instead of being cut down by the cast in
// Load.
bool FitsInInt(const DataValue& value) {
    return value.IsInteger() && value.AsInteger() >= std::numeric_limits<int>::min() &&
           value.AsInteger() <= std::numeric_limits<int>::max();
}

}  // namespace

Settings::Settings(std::string filePath) : filePath_(std::move(filePath)) { Load(); }

void Settings::Load() {
    // Nothing is being written yet: a temporary file beside the settings is a killed
    // process's leftover.
    RemoveStaleTemporaryFiles(filePath_);
    FileRead file = ReadFileLimited(filePath_, kMaxSettingsFileBytes);
    if (file.status == FileRead::Status::Missing) return;
    if (file.status == FileRead::Status::Unreadable) {
        // The player's choices may well be in it (a file whose permissions were changed):
        // keep it under another name, so that the first Flush does not replace it.
        const std::string aside = filePath_ + ".bad";
        std::error_code error;
        // symlink_status looks at the name itself, so a link that leads nowhere still counts as
        // taken and is not replaced.
        if (!std::filesystem::exists(std::filesystem::symlink_status(aside, error)) && RenameFile(filePath_, aside)) {
            Log::ErrorF("Settings file {} cannot be read ({}); kept as {}, starting with no settings", filePath_,
                        file.problem, aside);
        } else {
            Log::ErrorF("Settings file {} cannot be read ({}); starting with no settings", filePath_, file.problem);
        }
        return;
    }
    if (!file.Ok()) {
        Log::ErrorF("Settings file {} cannot be read ({}); starting with no settings", filePath_, file.problem);
        return;
    }
    DataValue root;
    std::string parseError;
    if (!ParseDataValue(file.content, filePath_, root, parseError)) {
        Log::ErrorF("Settings file is not valid JSON ({}); starting with no settings", parseError);
        return;
    }
    if (!root.IsObject()) {
        Log::ErrorF("Settings file {} holds a JSON {}, not an object of key -> integer; starting with no settings",
                    filePath_, root.JsonTypeName());
        return;
    }
    // Collected so that one bad entry does not stop the others from loading. Numbers are shown as
    // written out in JSON, other values only by their type.
    std::vector<std::string> rejected;
    for (const auto& [key, value] : root.MembersByKey()) {
        if (FitsInInt(*value))
            values_[std::string(key)] = static_cast<int>(value->AsInteger());
        else
            rejected.push_back(
                fmt::format("\"{}\" ({})", key, value->IsNumber() ? value->ToJson() : value->JsonTypeName()));
    }
    if (!rejected.empty())
        Log::ErrorF("Settings file {}: ignored entries that are not integers in int's range: {}", filePath_,
                    fmt::join(rejected, ", "));
}

bool Settings::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

// A stored value equal to the default looks the same as a missing key; HasKey tells them apart.
int Settings::GetInt(std::string_view key, int defaultValue) const {
    const auto found = values_.find(key);
    return found != values_.end() ? found->second : defaultValue;
}

void Settings::SetInt(std::string_view key, int value) {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        values_.emplace(std::string(key), value);
    } else if (found->second != value) {
        found->second = value;
    } else {
        // Setting the value already held leaves dirty_ alone, so it causes no write.
        return;
    }
    dirty_ = true;
}

void Settings::DeleteKey(std::string_view key) {
    const auto found = values_.find(key);
    if (found == values_.end()) return;
    values_.erase(found);
    dirty_ = true;
}

bool Settings::Flush() {
    if (!dirty_) return true;
    nlohmann::json root = nlohmann::json::object();
    for (const auto& [key, value] : values_) root[key] = value;
    // Returning before dirty_ is cleared is what makes the next Flush try again.
    if (!WriteTextFileAtomic(filePath_, root.dump(2) + "\n")) return false;
    dirty_ = false;
    return true;
}

}  // namespace engine
