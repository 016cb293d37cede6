/*
 * Settles on one folder for the game's data and creates it: an override wins, then the browser's
 * fixed path, then the desktop rule, which takes the environment's values as arguments.
 */
#include "engine/core/DataFolder.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr std::string_view kAppFolderName = "TatamiEscape";

#if !defined(__EMSCRIPTEN__)
// Keeps an unset variable (nullopt) apart from one set to nothing. The view points into the
// environment's own storage, so use it before that variable changes.
std::optional<std::string_view> Environment(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string_view(value);
}
#endif

}  // namespace

std::string DesktopDataFolder(std::optional<std::string_view> xdgDataHome, std::optional<std::string_view> home) {
    // The empty test must precede front(), which is undefined on an empty view. XDG "data" with
    // HOME "/home/u" gives /home/u/.local/share/TatamiEscape.
    if (xdgDataHome && !xdgDataHome->empty() && xdgDataHome->front() == '/')
        return PathJoin(*xdgDataHome, kAppFolderName);
    if (home && !home->empty()) return PathJoin(PathJoin(*home, ".local/share"), kAppFolderName);
    // No usable home at all (a stripped-down service environment): keep the data beside
    // the working folder rather than refusing to start.
    Log::ErrorF("Neither XDG_DATA_HOME nor HOME is usable; keeping the game's data in ./{}", kAppFolderName);
    return std::string(kAppFolderName);
}

std::string ResolveDataFolder(const std::optional<std::string>& overrideDir) {
    std::string folder;
    if (overrideDir) {
        folder = *overrideDir;
    } else {
#if defined(__EMSCRIPTEN__)
        folder = "/persistent";
#else
        folder = DesktopDataFolder(Environment("XDG_DATA_HOME"), Environment("HOME"));
#endif
    }
    CreateDirectories(folder);
    return folder;
}

}  // namespace engine
