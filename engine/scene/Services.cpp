/*
 * Gives components checked access to the services the host supplied, and writes data files. Each
 * getter passes its pointer through Need, which ends the process with a message naming the absent
 * service, so callers get a reference and need no null test.
 */
#include "engine/scene/Services.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/Files.h"

namespace engine {
namespace {

// A host that left a service out made a mistake the game cannot run past, in any build.
template <typename T>
T& Need(T* service, const char* message) {
    if (!service) {
        // Written straight to stderr, since the logger may itself be the service that is absent.
        std::fputs(message, stderr);
        std::fputc('\n', stderr);
        std::abort();
    }
    return *service;
}

}  // namespace

Settings& Services::GetSettings() const {
    return Need(settings,
                "Services::GetSettings: the host must give the runtime a settings store (Services::settings)");
}

Platform& Services::GetPlatform() const {
    return Need(platform, "Services::GetPlatform: the host must give the runtime a platform (Services::platform)");
}

MobileAds& Services::GetAds() const {
    return Need(ads, "Services::GetAds: the host must give the runtime an ads SDK (Services::ads)");
}

const Registry& Services::GetRegistry() const {
    return Need(registry.get(),
                "Services::GetRegistry: the host must give the runtime a registry (Services::registry)");
}

Content& Services::GetContent() const {
    return Need(content, "Services::GetContent: the host must give the runtime its content (Services::content)");
}

Logger& Services::GetLog() const {
    return Need(log, "Services::GetLog: the host must give a logger (Services::log), or a runtime gives its own");
}

std::string Services::DataFile(std::string_view name) const {
    // An empty folder name counts as not given; it is turned into a null pointer so that Need can
    // report it.
    Need(dataFolder.empty() ? nullptr : &dataFolder,
         "Services::DataFile: the host must give the runtime a data folder (Services::dataFolder)");
    return PathJoin(dataFolder, name);
}

// The path is used as given and not joined to dataFolder. The host hears of the file only after a
// successful write, and a logger must be set.
bool Services::WriteDataFile(const std::string& path, std::string_view text) const {
    if (!WriteTextFileAtomic(GetLog(), path, text)) return false;
    FileWritten(path);
    return true;
}

}  // namespace engine
