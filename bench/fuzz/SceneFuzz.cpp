// The scene reader and builder: a scene file's text read into a definition, then built into a
// scene with every engine and game component registered, as a start would. Bad fields are
// reported and skipped; nothing crashes. Includes are looked for in an empty folder.

#include <memory>
#include <string>
#include <utility>

#include "Scripts/GameComponents.h"
#include "bench/fuzz/FuzzSupport.h"
#include "engine/platform/EngineComponents.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"

namespace {

std::shared_ptr<engine::Registry>& Types() {
    static std::shared_ptr<engine::Registry> registry = std::make_shared<engine::Registry>();
    return registry;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::RegisterEngineComponents(*Types());
    game::RegisterGameComponents(*Types());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const engine::SceneReadResult read =
        engine::ReadSceneText(fuzz::Text(data, size), "Fuzz.json", fuzz::Scratch::Folder().string());
    if (!read.definition) return 0;
    engine::Services services;
    services.registry = Types();
    engine::Runtime runtime(std::move(services));
    engine::Scene scene(runtime, "Fuzz");
    engine::BuildScene(read.definition, scene);
    return 0;
}
