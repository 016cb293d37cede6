#include "engine/platform/desktop/DesktopPlatform.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>

#include "engine/core/Log.h"

// POSIX leaves this declaration to the program; passing environ on gives the opener the game's own
// environment.
extern char** environ;

namespace engine {
namespace {

// Lowers only the letters of text, so prefix must already be in lower case.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool IsWebAddress(std::string_view url) {
    std::size_t rest = 0;
    if (StartsWithIgnoringCase(url, "https://"))
        rest = 8;
    else if (StartsWithIgnoringCase(url, "http://"))
        rest = 7;
    else
        return false;
    if (url.size() == rest) return false;
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative and be
    // refused as a control character.
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

std::string ProgramFileStamp() {
    // Two error codes, because a successful second call would clear a failure left by the first.
    std::error_code timeError, sizeError;
    const auto written = std::filesystem::last_write_time("/proc/self/exe", timeError);
    const auto size = std::filesystem::file_size("/proc/self/exe", sizeError);
    if (timeError || sizeError) return {};
    return fmt::format("program {} {}", written.time_since_epoch().count(), static_cast<std::uint64_t>(size));
}

std::string BundledFileAddress(const std::string& folder, std::string_view name) {
    if (folder.empty() || name.empty() || name.front() == '-' || name.front() == '/') return {};
    std::size_t start = 0;
    // With <= a trailing slash is caught: for "a/" start reaches 2, the name's size, and the empty
    // last part is refused.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return {};
        for (char c : part) {
            const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                               c == '_' || c == '-';
            if (!plain) return {};
        }
        start = end + 1;
    }
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(std::filesystem::path(folder) / name, error);
    if (error || !std::filesystem::is_regular_file(path, error)) return {};
    // Every byte of the folder's path that is not plain is written as %XX.
    std::string address = "file://";
    constexpr const char* kHex = "0123456789ABCDEF";
    for (const char c : path.generic_string()) {
        const auto u = static_cast<unsigned char>(c);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '_' || c == '-' || c == '/' || c == '~';
        if (plain) {
            address += c;
        } else {
            address += '%';
            // High half first: a space, 0x20, becomes %20. The unsigned u keeps both indices
            // within 0 to 15.
            address += kHex[u >> 4];
            address += kHex[u & 0xf];
        }
    }
    return address;
}

DesktopPlatform::DesktopPlatform(Logger& log, std::string program) : log_(log), program_(std::move(program)) {}

DesktopPlatform::~DesktopPlatform() { ReapChildren(); }

void DesktopPlatform::OpenURL(const std::string& page) {
    std::string url = page;
    if (!IsWebAddress(url)) {
        url = BundledFileAddress(bundleFolder_, page);
        if (url.empty()) {
            log_.ErrorF("OpenURL: \"{}\" is not an http or https address nor a file of the game; nothing was opened",
                        page);
            return;
        }
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own process group, so a Ctrl-C meant for the game does not reach the browser.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 means a new group whose id is the child's own pid.
    posix_spawnattr_setpgroup(&attributes, 0);

    std::string program = program_;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, hence strerror(failure) below rather than
    // errno.
    const int failure = posix_spawnp(&pid, program.c_str(), nullptr, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    if (failure != 0) {
        log_.ErrorF("OpenURL: cannot start {} to open {}: {}", program_, url, std::strerror(failure));
        return;
    }
    children_.push_back(pid);
    log_.InfoF("OpenURL: {} {}", program_, url);
}

std::size_t DesktopPlatform::ReapChildren() {
    // Waits on each pid by itself, so children started elsewhere in the process are left alone.
    // True drops the entry; a running child or an interrupted call keeps it for the next round.
    std::erase_if(children_, [this](pid_t pid) {
        int status = 0;
        const pid_t result = waitpid(pid, &status, WNOHANG);
        if (result == 0) return false;
        if (result < 0) return errno != EINTR;  // ECHILD: someone else collected it
        if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
            log_.ErrorF("OpenURL: {} ended with exit status {}", program_, WEXITSTATUS(status));
        else if (WIFSIGNALED(status))
            log_.ErrorF("OpenURL: {} was ended by signal {}", program_, WTERMSIG(status));
        return true;
    });
    return children_.size();
}

}  // namespace engine
