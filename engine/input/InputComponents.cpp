/*
 * RegisterInputComponents adds BoxCollider and PressMotion to the registry the caller passes in,
 * tying each name string to a type or one of its data members, and keeps no state of its own.
 */
#include "engine/input/InputComponents.h"

#include "engine/input/BoxCollider.h"
#include "engine/input/PressMotion.h"
#include "engine/scene/Registry.h"

namespace engine {

void RegisterInputComponents(Registry& registry) {
    registry.Register<BoxCollider>("BoxCollider")
        .Field("center", &BoxCollider::center)
        .Field("size", &BoxCollider::size)
        .Field("enabled", &BoxCollider::enabled)
        .Field("onTap", &BoxCollider::onTap);

    registry.Register<PressMotion>("PressMotion")
        .Field("offset", &PressMotion::offset)
        .Field("seconds", &PressMotion::seconds);
}

}  // namespace engine
