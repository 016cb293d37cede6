#include "engine/scene/Registry.h"

namespace game {

void RegisterSlotComponents(engine::Registry& registry) {
    (void)registry;  // the classes of this folder register here as they are written
}

}  // namespace game
