#include "engine/input/TapRouter.h"

#include "engine/input/BoxCollider.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Viewport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

namespace engine {

TapHit HitTest(const Scene& scene, glm::vec2 referencePoint) {
    TapHit hit;
    if (Graphic* graphic = UiHitTest(scene, referencePoint)) {
        hit.graphic = graphic;
        hit.button = graphic->gameObject().GetComponentInParent<Button>();
        return hit;
    }
    const Camera* camera = Camera::Active(scene);
    if (!camera) return hit;
    const Ray ray = camera->ViewportPointToRay(referencePoint);
    for (BoxCollider* collider : scene.FindObjectsOfType<BoxCollider>()) {
        if (!collider->enabled) continue;
        if (auto distance = collider->Raycast(ray); distance && (!hit.collider || *distance < hit.distance)) {
            hit.collider = collider;
            hit.distance = *distance;
        }
    }
    return hit;
}

TapHit DeliverTapAtReference(Scene& scene, glm::vec2 referencePoint) {
    TapHit hit = HitTest(scene, referencePoint);
    if (hit.button) {
        hit.button->Click();
    } else if (hit.collider) {
        hit.collider->onTap.Invoke();
    }
    return hit;
}

void DeliverTap(Scene& scene, glm::vec2 screenPoint, glm::vec2 screenSize) {
    const Viewport viewport = Viewport::Fit(screenSize);
    if (!viewport.Contains(screenPoint)) return;
    DeliverTapAtReference(scene, viewport.ScreenToReference(screenPoint));
}

}  // namespace engine
