/*
 * Makes Camera known to a registry under a name and binds each string key to a data member, so a
 * camera's fields can be set from scene data.
 */
#include "engine/scene/SceneComponents.h"

#include "engine/scene/Camera.h"
#include "engine/scene/Registry.h"

namespace engine {

void RegisterSceneComponents(Registry& registry) {
    registry.Register<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth)
        .Field("uiOnly", &Camera::uiOnly)
        .Field("backgroundColor", &Camera::backgroundColor);
}

}  // namespace engine
