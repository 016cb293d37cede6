#pragma once
// The application's private data folder: where the save file and the settings live.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The folder to use, created if missing: overrideDir when given (the --data-dir option,
// tests); otherwise $XDG_DATA_HOME/TatamiEscape on Linux, falling back to
// $HOME/.local/share/TatamiEscape, and /persistent in the browser, where browser storage
// is mounted. A folder that cannot be created is logged and still returned: the game runs
// on, and each later write reports its own failure.
std::string ResolveDataFolder(const std::optional<std::string>& overrideDir);

// The desktop rule on its own, without reading the environment. The XDG rules say a
// relative XDG_DATA_HOME is invalid and must be ignored, as is an empty one.
std::string DesktopDataFolder(std::optional<std::string_view> xdgDataHome, std::optional<std::string_view> home);

}  // namespace engine
