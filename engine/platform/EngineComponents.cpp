#include "engine/platform/EngineComponents.h"

#include "engine/audio/AudioComponents.h"
#include "engine/input/InputComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/SceneComponents.h"
#include "engine/ui/UiComponents.h"

namespace engine {

void RegisterEngineComponents(Registry& registry) {
    RegisterSceneComponents(registry);
    RegisterInputComponents(registry);
    RegisterUiComponents(registry);
    RegisterAudioComponents(registry);
    RegisterRenderComponents(registry);
}

}  // namespace engine
