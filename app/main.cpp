#include "app/AppHooks.h"
#include "app/driver/DriverMain.h"

int main(int argc, char** argv) {
    driver::DriverHooks hooks;
    hooks.screenshot = app::ScreenshotHook();
    hooks.runWindow = app::WindowHook();
    // The game's own components join the registry once the game's rules are built.
    return driver::DriverMain(argc, argv, hooks);
}
