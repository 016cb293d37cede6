#include "Scripts/GameComponents.h"
#include "app/AppHooks.h"
#include "app/driver/DriverMain.h"

int main(int argc, char** argv) {
    driver::DriverHooks hooks;
    hooks.registerComponents = game::RegisterGameComponents;
    hooks.screenshot = app::ScreenshotHook();
    hooks.runWindow = app::WindowHook();
    hooks.createAudio = app::CreateAudioOutput;
    return driver::DriverMain(argc, argv, hooks);
}
