/*
 * Picks the folder for the game's data and asks for it to be created. An override wins; otherwise
 * the browser build uses a fixed path, and the desktop build reads two environment variables and
 * passes them to DesktopDataFolder, which depends only on its arguments.
 */
#include "engine/platform/DataFolderLocation.h"

#include <cstdlib>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

#if !defined(__EMSCRIPTEN__)
// An unset variable gives nullopt and an empty one gives an empty view. The view points into the
// environment's own storage, so it must be used before the environment changes.
std::optional<std::string_view> Environment(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string_view(value);
}
#endif

}  // namespace

std::string DesktopDataFolder(Logger& log, std::optional<std::string_view> xdgDataHome,
                              std::optional<std::string_view> home, std::string_view appFolderName) {
    // With XDG_DATA_HOME set to "data" and HOME to "/home/player", the relative value is passed
    // over and the folder lies under /home/player/.local/share.
    if (xdgDataHome && !xdgDataHome->empty() && xdgDataHome->front() == '/')
        return PathJoin(*xdgDataHome, appFolderName);
    if (home && !home->empty()) return PathJoin(PathJoin(*home, ".local/share"), appFolderName);
    // No usable home at all (a stripped-down service environment): keep the data beside
    // the working folder rather than refusing to start.
    log.ErrorF("Neither XDG_DATA_HOME nor HOME is usable; keeping the game's data in ./{}", appFolderName);
    return std::string(appFolderName);
}

std::string ResolveDataFolder(Logger& log, const std::optional<std::string>& overrideDir,
                              std::string_view appFolderName) {
    std::string folder;
    if (overrideDir) {
        folder = *overrideDir;
    } else {
#if defined(__EMSCRIPTEN__)
        (void)appFolderName;
        folder = "/persistent";
#else
        folder = DesktopDataFolder(log, Environment("XDG_DATA_HOME"), Environment("HOME"), appFolderName);
#endif
    }
    CreateDirectories(log, folder);
    return folder;
}

}  // namespace engine
