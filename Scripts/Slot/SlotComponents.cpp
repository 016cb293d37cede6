/*
 * Registers Slot with its two object references; the item and clickCount stay unregistered.
 */
#include "Scripts/Slot/Slot.h"
#include "engine/scene/Registry.h"

namespace game {

void RegisterSlotComponents(engine::Registry& registry) {
    registry.Register<Slot>("Slot").Field("backImage", &Slot::backImage).Field("image", &Slot::image);
}

}  // namespace game
