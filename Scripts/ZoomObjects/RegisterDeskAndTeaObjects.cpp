#include "engine/scene/Registry.h"

namespace game {

// The room objects of the writing desk, letter box, sketch book, kettle, tea chest and wall cupboards.
void RegisterDeskAndTeaObjects(engine::Registry& registry) {
    (void)registry;
}

}  // namespace game
