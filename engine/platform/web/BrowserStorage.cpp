#include "engine/platform/web/BrowserStorage.h"

#include <emscripten/emscripten.h>

namespace engine {
namespace {

// clang-format off
EM_JS(void, tatami_schedule_storage_sync, (), {
    if (Module.tatamiStorage) Module.tatamiStorage.schedule();
});
// clang-format on

}  // namespace

void SyncBrowserStorage() { tatami_schedule_storage_sync(); }

}  // namespace engine
