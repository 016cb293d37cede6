#pragma once
// The pieces of the game's executable that need a GPU or a window, each in its own file.

#include <memory>

#include "app/driver/DriverMain.h"

namespace engine {
class AudioBackend;
class Logger;
}  // namespace engine

namespace app {

// Off-screen rendering (ScreenshotHook.cpp): the current frame to a PNG, and the
// notebook's pictures of the view when there is no window.
void InstallOffscreenHooks(driver::DriverHooks& hooks);
// The desktop window and its main loop (WindowHook.cpp).
decltype(driver::DriverHooks::runWindow) WindowHook();
// The sound card (AudioHook.cpp): OpenAL on the desktop. nullptr, after one error line,
// when there is none; the game then plays on silently with the null backend. The caller
// gives it to the session (GameSession::MakeSounds), which keeps it while the game runs.
std::unique_ptr<engine::AudioBackend> CreateAudioOutput(engine::Logger& log);

}  // namespace app
