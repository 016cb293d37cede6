#pragma once
// The pieces of the game's executable that need a GPU or a window, each in its own file.

#include "app/driver/DriverMain.h"

namespace app {

// Off-screen rendering of the current frame to a PNG (ScreenshotHook.cpp).
decltype(driver::DriverHooks::screenshot) ScreenshotHook();
// The desktop window and its main loop (WindowHook.cpp).
decltype(driver::DriverHooks::runWindow) WindowHook();

}  // namespace app
