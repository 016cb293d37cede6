#pragma once
// The desktop's answers to what the game asks of the machine: web addresses open in the
// user's browser through xdg-open, and Quit closes the window (the main loop reads the
// flag).
//
// The address comes from game data, so it is never handed to a shell: the opener is
// started directly (posix_spawnp) with the address as its one argument, and only http and
// https addresses are opened at all, besides the game's own pages: a plain relative name
// ("privacy.html") of a file in the bundle folder (the content folder the game runs from),
// opened as the file:// address of that copy. The game never waits for the opener; children
// that have ended are collected by ReapChildren, which the main loop calls every iteration.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "engine/platform/Platform.h"

namespace engine {

class Logger;

// True for "http://..." and "https://..." (the scheme in any case) with something after
// the "//" and no control characters anywhere.
bool IsWebAddress(std::string_view url);
// The running executable's modification time and size as text ("" when they cannot be
// read): changes with every build of the program.
std::string ProgramFileStamp();

// The file:// address of the file named by a plain relative name (letters, digits, '.', '_',
// '-' and '/' between non-empty parts, none of them "." or "..", not starting with '-') in
// folder, if it is a regular file there; empty otherwise.
std::string BundledFileAddress(const std::string& folder, std::string_view name);

class DesktopPlatform final : public Platform {
public:
    // program: what opens an address, looked up on PATH unless it holds a '/'. Tests put a
    // recorder here. Its lines go to log, which must outlive it.
    explicit DesktopPlatform(Logger& log, std::string program = "xdg-open");
    // Children still running are left to finish on their own (init adopts them if the game
    // exits first).
    ~DesktopPlatform() override;
    DesktopPlatform(const DesktopPlatform&) = delete;
    DesktopPlatform& operator=(const DesktopPlatform&) = delete;

    // Starts the opener and returns at once. Anything that is neither a web address nor a
    // file of the bundle, and an opener that cannot be started, is reported in the error log.
    void OpenURL(const std::string& page) override;
    // The folder whose files OpenURL opens by their relative names; none until set.
    void SetBundleFolder(std::string folder) { bundleFolder_ = std::move(folder); }
    void Quit() override { quitRequested_ = true; }
    bool QuitRequested() const override { return quitRequested_; }

    // Collects openers that have ended, without waiting; one that failed is reported in
    // the error log. Returns how many are still running.
    std::size_t ReapChildren();
    std::size_t RunningChildren() const { return children_.size(); }

private:
    Logger& log_;
    std::string program_;
    std::string bundleFolder_;
    std::vector<pid_t> children_;
    bool quitRequested_ = false;
};

}  // namespace engine
