#pragma once
// What the game is called where the machine shows it or keeps its files.

namespace driver {

// The desktop window's title.
inline constexpr const char* kGameTitle = "Tatami Escape";
// The name of the game's data folder in the user's data home (the saves, the settings).
inline constexpr const char* kDataFolderName = "TatamiEscape";

}  // namespace driver
