#include "engine/scene/Registry.h"

namespace game {

// The room objects of the garden, cherry tree, bench, garden shoji and exit fusuma.
void RegisterGardenAndDoorsObjects(engine::Registry& registry) {
    (void)registry;
}

}  // namespace game
