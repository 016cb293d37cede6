#pragma once
// The browser's answers to what the game asks of the machine. A web address opens in a new
// tab (window.open with noopener, so the game's page stays as it is and the other page
// cannot reach back into it); only http and https addresses are opened at all, since the
// address comes from game data. A page cannot close itself, so Quit only raises a flag:
// the page's loop takes it (TakeQuit) and goes back to the title. What is announced goes to
// the page's live region for a screen reader.

#include <string>

#include "engine/platform/Platform.h"

namespace engine {

class Logger;

class WebPlatform final : public Platform {
public:
    // Its lines go to log, which must outlive it.
    explicit WebPlatform(Logger& log) : log_(log) {}
    void OpenURL(const std::string& url) override;
    void Quit() override { quitRequested_ = true; }
    bool QuitRequested() const override { return quitRequested_; }
    // navigator.vibrate, where the browser offers it (phones; desktop browsers ignore it).
    void Vibrate(int milliseconds) override;
    void Announce(const std::string& text) override;
    // True once for each Quit since the last call.
    bool TakeQuit();

private:
    Logger& log_;
    bool quitRequested_ = false;
};

}  // namespace engine
