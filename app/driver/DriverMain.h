#pragma once

#include <functional>

namespace engine {
class Registry;
}

namespace driver {

// The game's executable: parses the options, sets up the platform, the data folder, the
// settings, the ads and the scene, then runs the script (headless) or the window.
// registerComponents adds the game's component types to the registry.
int DriverMain(int argc, char** argv, const std::function<void(engine::Registry&)>& registerComponents);

}  // namespace driver
