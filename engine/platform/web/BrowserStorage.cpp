#include "engine/platform/web/BrowserStorage.h"

#include <emscripten/emscripten.h>

#include <string>

#include "engine/core/Files.h"

namespace engine {
namespace {

// clang-format off
EM_JS(void, tatami_schedule_storage_sync, (), {
    if (Module.tatamiStorage) Module.tatamiStorage.schedule();
});
// clang-format on

}  // namespace

void SyncBrowserStorageAfterWrites() {
    SetFileWrittenHook([](const std::string&) { SyncBrowserStorage(); });
}

void SyncBrowserStorage() { tatami_schedule_storage_sync(); }

}  // namespace engine
