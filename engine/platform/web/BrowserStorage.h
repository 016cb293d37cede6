#pragma once
// The data folder in the browser's persistent storage. The page's start-up script
// (BrowserStorage.js, linked with --pre-js) mounts IndexedDB (IDBFS) at kBrowserDataFolder
// and reads it back before main() runs, so the first scene finds the save file that was
// there when the page was last left. Files live in memory after that: every finished
// write of the game's data (Services::fileWritten) schedules a sync back to IndexedDB, as do pagehide
// and the page being hidden. A sync that fails is reported in the console and tried again
// until it succeeds; what is in memory stays the truth meanwhile, so nothing is lost.

namespace engine {

inline constexpr const char* kBrowserDataFolder = "/persistent";

// Schedules a sync now (several requests before it runs make one sync).
void SyncBrowserStorage();

}  // namespace engine
