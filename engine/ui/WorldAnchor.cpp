/*
 * Keeps an interface element over a point in the world and hides its children when that point
 * should not be marked. Each update gathers the canvas, camera and target, applies the optional
 * viewpoint test, then projects the point and moves the element. The outcome of these steps alone
 * decides whether the children show.
 */
#include "engine/ui/WorldAnchor.h"

#include "engine/scene/Camera.h"
#include "engine/scene/Registration.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine {

void WorldAnchor::Start() { Update(); }

bool PinToWorldPoint(RectTransform& rect, const Canvas& canvas, const Camera& camera, glm::vec3 world) {
    glm::vec2 point(0.0f);
    if (!camera.WorldToViewportPoint(world, point, rect.scene().runtime().screen().reference)) return false;
    UiRect parentRect = canvas.Rect();
    if (const GameObject* parent = rect.gameObject().parent())
        if (const auto* parentRt = parent->GetComponent<RectTransform>()) parentRect = parentRt->CanvasRect();
    // With both anchors on the parent's min corner, anchoredPosition is the pivot's distance from
    // it: canvas point (300, 500) in a parent starting at (100, 200) gives (200, 300).
    rect.anchorMin = rect.anchorMax = glm::vec2(0.0f);
    rect.anchoredPosition = ReferenceToCanvas(canvas, point) - parentRect.min;
    return true;
}

void WorldAnchor::Update() {
    auto* rt = gameObject().GetComponent<RectTransform>();
    Canvas* canvas = rt ? rt->canvas() : nullptr;
    Camera* camera = Camera::Active(scene());
    GameObject* anchor = target.Get();

    // Later steps dereference these pointers only while show is true, so the null checks must stay
    // first.
    bool show = canvas && camera && anchor && anchor->activeInHierarchy();
    if (show && viewpoint) {
        const glm::vec3 eye = camera->transform().position();
        show = glm::distance(eye, viewpoint->transform().position()) <= tolerance;
    }
    if (show) show = PinToWorldPoint(*rt, *canvas, *camera, anchor->transform().TransformPoint(offset));
    ShowChildren(show);
}

void WorldAnchor::ShowChildren(bool show) {
    // applied_ lets the first call through whatever visible_ holds; after that the children are
    // touched only when the state flips.
    if (applied_ && show == visible_) return;
    applied_ = true;
    visible_ = show;
    GameObject& self = gameObject();
    for (std::size_t i = 0; i < self.ChildCount(); ++i) self.Child(i).SetActive(show);
}

ENGINE_REGISTRATION(WorldAnchor, registry) {
    registry.Register<WorldAnchor>("WorldAnchor")
        .Field("target", &WorldAnchor::target)
        .Field("offset", &WorldAnchor::offset)
        .Field("viewpoint", &WorldAnchor::viewpoint)
        .Field("tolerance", &WorldAnchor::tolerance);
}

}  // namespace engine
