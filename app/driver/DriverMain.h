#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/LocalAdNetwork.h"
#include "engine/audio/AudioBackend.h"

namespace engine {
class Logger;
class Registry;
class Runtime;
}  // namespace engine

namespace driver {

// What an executable adds to the driver.
struct DriverHooks {
    // The ads overlay as it stands (banner, full-screen ad), drawn over the game.
    using AdsOverlaySource = std::function<engine::AdsOverlay()>;

    // The game's component types.
    std::function<void(engine::Registry&)> registerComponents;
    // Saves the current frame as a PNG (headless: rendered off-screen). Absent: the
    // screenshot command fails with a clear message.
    std::function<bool(engine::Runtime&, const AdsOverlaySource&, const std::string& file, std::string& error)>
        screenshot;
    // Installs the notebook's pictures of the view into the runtime's services (a window
    // installs its own over it while it runs). Absent: no pictures can be taken.
    std::function<void(engine::Runtime&)> captureViews;
    // The sound output for a run with a window (null: none could be opened, the game plays
    // on silently), writing its lines to the log given. Headless runs always use the
    // recording null output.
    std::function<std::unique_ptr<engine::AudioBackend>(engine::Logger&)> createAudio;
    // Opens the window and runs the game until it closes; returns the exit status. Absent:
    // this build has no window.
    // afterFirstFrame: to be called once the window has shown its first frame.
    std::function<int(engine::Runtime&, const AdsOverlaySource&, std::function<void()> afterFirstFrame)> runWindow;
    // The names of the save record's items and flags, in its lists' order: for the solve
    // command's conditions and the explorer's report of what the save lost.
    std::vector<std::string> itemNames;
    std::vector<std::string> flagNames;
};

// The game's executable: parses the options, sets up the platform, the data folder, the
// settings, the ads and the scene, then runs the script (headless) or the window.
int DriverMain(int argc, char** argv, const DriverHooks& hooks);

}  // namespace driver
