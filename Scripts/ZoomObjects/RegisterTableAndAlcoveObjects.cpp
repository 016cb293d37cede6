#include "engine/scene/Registry.h"

namespace game {

// The room objects of the banquet table, its cushions, the tiered food box and the alcove.
void RegisterTableAndAlcoveObjects(engine::Registry& registry) {
    (void)registry;
}

}  // namespace game
