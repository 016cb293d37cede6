#include "engine/scene/Registry.h"

namespace game {

// The room objects of the closet, its boxes and cushions, the second room and its closet.
void RegisterClosetObjects(engine::Registry& registry) {
    (void)registry;
}

}  // namespace game
