#include "engine/scene/Registry.h"

namespace game {

void RegisterGimmicksComponents(engine::Registry& registry) {
    (void)registry;  // the classes of this folder register here as they are written
}

}  // namespace game
