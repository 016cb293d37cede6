#pragma once

#include <functional>
#include <string>

namespace engine {
class Registry;
class Runtime;
}  // namespace engine

namespace driver {

// What an executable adds to the driver.
struct DriverHooks {
    // The game's component types.
    std::function<void(engine::Registry&)> registerComponents;
    // Saves the current frame as a PNG (headless: rendered off-screen). Absent: the
    // screenshot command fails with a clear message.
    std::function<bool(engine::Runtime&, const std::string& file, std::string& error)> screenshot;
    // Opens the window and runs the game until it closes; returns the exit status. Absent:
    // this build has no window.
    std::function<int(engine::Runtime&)> runWindow;
};

// The game's executable: parses the options, sets up the platform, the data folder, the
// settings, the ads and the scene, then runs the script (headless) or the window.
int DriverMain(int argc, char** argv, const DriverHooks& hooks);

}  // namespace driver
