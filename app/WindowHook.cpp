#include "app/AppHooks.h"

#if defined(__EMSCRIPTEN__)

namespace app {

// In a browser the page's frame loop runs the game; there is no desktop window to open.
decltype(driver::DriverHooks::runWindow) WindowHook() { return {}; }

}  // namespace app

#else

#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "app/driver/GameIdentity.h"
#include "engine/ads/AdsOverlayLayer.h"
#include "engine/platform/Platform.h"
#include "engine/platform/desktop/DesktopPlatform.h"
#include "engine/platform/desktop/GameWindow.h"
#include "engine/scene/Runtime.h"

namespace app {
namespace {

// The command line this process was started with, quoted for a shell, so the advice
// printed when there is no display can be pasted as it stands.
std::string CommandLine() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string raw{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string command;
    std::size_t begin = 0;
    while (begin < raw.size()) {
        std::size_t end = raw.find('\0', begin);
        if (end == std::string::npos) end = raw.size();
        const std::string arg = raw.substr(begin, end - begin);
        begin = end + 1;
        if (!command.empty()) command += ' ';
        const bool plain = !arg.empty() && arg.find_first_not_of(
                                               "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                               "0123456789-_./=:,+@%") == std::string::npos;
        if (plain) {
            command += arg;
            continue;
        }
        command += '\'';
        for (char c : arg) command += c == '\'' ? std::string("'\\''") : std::string(1, c);
        command += '\'';
    }
    return command.empty() ? "tatami" : command;
}

void ExplainNoDisplay(const engine::WindowOpenError& error) {
    const std::string command = CommandLine();
    std::cerr << "tatami: there is no display to open the game's window on (" << error.message << ").\n"
              << "Run it on a virtual display:\n"
              << "  xvfb-run -a -s \"-screen 0 1280x720x24\" " << command << "\n"
              << "or without a window, driven by a script:\n"
              << "  " << command << " --headless --script FILE\n";
}

int RunWindow(engine::Runtime& runtime, const driver::DriverHooks::AdsOverlaySource& adsOverlay,
              std::function<void()> afterFirstFrame) {
    engine::GameWindowOptions options;
    options.title = driver::kGameTitle;
    options.overlay = engine::AdsOverlayLayer(adsOverlay);
    options.afterFirstFrame = std::move(afterFirstFrame);
    // Beside the kept sounds: the next start shows its first frame without drawing it again.
    options.drawingCacheFolder = runtime.services().DataFile("drawings");
    options.sizeFile = runtime.services().DataFile("window-size.txt");
    engine::WindowOpenError error;
    std::unique_ptr<engine::GameWindow> window = engine::GameWindow::Open(options, runtime.log(), error);
    if (!window) {
        if (error.kind == engine::WindowOpenError::Kind::NoDisplay)
            ExplainNoDisplay(error);
        else
            std::cerr << "tatami: cannot open the game's window: " << error.message << "\n";
        return 1;
    }

    engine::DesktopPlatform platform(runtime.log());
    // The game's own pages (the privacy page) open as the files beside its scenes.
    platform.SetBundleFolder(runtime.services().GetContent().root());
    // The window's machine while it is open; the session's headless one after it closes.
    engine::Platform* previous = runtime.services().platform;
    runtime.services().platform = &platform;
    window->Run(runtime, platform);
    runtime.services().platform = previous;
    return 0;
}

}  // namespace

decltype(driver::DriverHooks::runWindow) WindowHook() { return RunWindow; }

}  // namespace app

#endif
