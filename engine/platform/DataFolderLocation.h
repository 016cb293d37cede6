#pragma once
// Where the application's private data folder lies on the machine. The application names
// it (its folder name); the platform says where such folders go.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Logger;

// The folder to use, created if missing: overrideDir when given (the --data-dir option,
// tests); otherwise $XDG_DATA_HOME/<appFolderName> on Linux, falling back to
// $HOME/.local/share/<appFolderName>, and /persistent in the browser, where browser storage
// is mounted. A folder that cannot be created is logged and still returned: the game runs
// on, and each later write reports its own failure.
std::string ResolveDataFolder(Logger& log, const std::optional<std::string>& overrideDir,
                              std::string_view appFolderName);

// The desktop rule on its own, without reading the environment. The XDG rules say a
// relative XDG_DATA_HOME is invalid and must be ignored, as is an empty one.
std::string DesktopDataFolder(Logger& log, std::optional<std::string_view> xdgDataHome,
                              std::optional<std::string_view> home, std::string_view appFolderName);

}  // namespace engine
