/*
 * Turns pointer events into button clicks, collider taps and scroll drags. A tap is converted from
 * screen to reference coordinates, tested against the user interface first and the room's
 * colliders second, and then delivered to the button or collider found. Drags take a separate path
 * that remembers one scroll view from start to end. The gate and the collider being tapped are
 * kept in the scene's tap state, while the drag's state lives inside the handler installed on the
 * runtime.
 */
#include "engine/input/TapRouter.h"

#include "engine/input/BoxCollider.h"
#include "engine/input/PressMotion.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Viewport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollView.h"

namespace engine {

void SetColliderTapGate(Scene& scene, ColliderTapGate gate) { scene.tapState().colliderGate = std::move(gate); }

const BoxCollider* ColliderBeingTapped(const Scene& scene) { return scene.tapState().beingTapped; }

// The rect is tried before the collider, so an object that has both is judged by its rect alone.
// `why` is written only when nullopt is returned.
std::optional<glm::vec2> TapPointOf(const Scene& scene, const GameObject& object, std::string& why) {
    if (auto* rt = object.GetComponent<RectTransform>()) {
        Canvas* canvas = rt->canvas();
        if (!canvas) {
            why = "it has a rect but is on no canvas";
            return std::nullopt;
        }
        return CanvasToReference(*canvas, rt->CanvasRect().center());
    }
    if (auto* collider = object.GetComponent<BoxCollider>()) {
        const Camera* camera = Camera::Active(scene);
        glm::vec2 point;
        // A missing camera stops the test before it is dereferenced, and the message then tells
        // that case from a failed projection.
        if (!camera ||
            !camera->WorldToViewportPoint(collider->WorldCenter(), point, scene.runtime().screen().reference)) {
            why = camera ? "its collider is behind the camera" : "no camera is shown";
            return std::nullopt;
        }
        return point;
    }
    why = "it has neither a rect nor a collider";
    return std::nullopt;
}

bool TapReaches(const TapHit& hit, const GameObject& target) {
    auto isUnder = [](const GameObject* object, const GameObject& ancestor) {
        for (; object; object = object->parent())
            if (object == &ancestor) return true;
        return false;
    };
    // Its collider, a graphic of it or under it, or the button it belongs to (a label, say).
    if (hit.collider) return &hit.collider->gameObject() == &target;
    // A graphic hit counts in two directions: the graphic lies in the target's subtree, or the
    // target lies under the button that takes the click. A tap on a button's background therefore
    // reaches the label under that button, though the label itself was not hit.
    if (hit.graphic)
        return isUnder(&hit.graphic->gameObject(), target) ||
               (hit.button && isUnder(&target, hit.button->gameObject()));
    return false;
}

TapHit HitTest(const Scene& scene, glm::vec2 referencePoint) {
    TapHit hit;
    if (Graphic* graphic = UiHitTest(scene, referencePoint)) {
        hit.graphic = graphic;
        hit.button = graphic->gameObject().GetComponentInParent<Button>();
        return hit;
    }
    const Camera* camera = Camera::Active(scene);
    if (!camera) return hit;
    const Ray ray = camera->ViewportPointToRay(referencePoint, scene.runtime().screen().reference);
    for (BoxCollider* collider : scene.FindObjectsOfType<BoxCollider>()) {
        if (!collider->enabled) continue;
        // The first collider hit is accepted because none is recorded yet, not because of its
        // distance: hit.distance starts at 0, which no distance would beat. After that the
        // comparison is strict, so of two equally near colliders the one found first stays.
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
        Scene::TapState& taps = scene.tapState();
        // A refused tap still returns the hit with its collider set, so the caller sees what was
        // struck although neither the handler nor the press motion ran.
        if (taps.colliderGate && !taps.colliderGate(*hit.collider)) return hit;
        // The former value is put back afterwards instead of nullptr, so a handler that delivers
        // another tap finds its own collider current again once the inner tap is done.
        const BoxCollider* outer = taps.beingTapped;
        taps.beingTapped = hit.collider;
        hit.collider->onTap.Invoke();
        taps.beingTapped = outer;
        if (auto* press = hit.collider->gameObject().GetComponent<PressMotion>()) press->Press();
    }
    return hit;
}

void DeliverTap(Scene& scene, glm::vec2 screenPoint, const Viewport& viewport) {
    if (!viewport.Contains(screenPoint)) return;
    DeliverTapAtReference(scene, viewport.ScreenToReference(screenPoint));
}

ScrollView* ScrollViewAt(const Scene& scene, glm::vec2 referencePoint) {
    const Graphic* top = UiHitTest(scene, referencePoint);
    if (top)
        if (auto* view = top->gameObject().GetComponentInParent<ScrollView>()) return view;
    for (ScrollView* view : scene.FindObjectsOfType<ScrollView>()) {
        const auto* rt = view->gameObject().GetComponent<RectTransform>();
        const Canvas* canvas = rt ? rt->canvas() : nullptr;
        if (!canvas || !rt->CanvasRect().Contains(ReferenceToCanvas(*canvas, referencePoint))) continue;
        // The view qualifies when the topmost graphic is on one of its ancestors: for a page on a
        // panel, the walk starts at the page and meets the panel on the way up. With no graphic at
        // the point, the first step accepts the view.
        for (const GameObject* o = &view->gameObject(); o; o = o->parent())
            if (!top || o == &top->gameObject()) return view;
    }
    return nullptr;
}

namespace {

// The drag under way: the view it moves and where it started, in that view's canvas units.
struct DragInProgress {
    Ref<ScrollView> view;
    float startY = 0.0f;
};

std::optional<float> CanvasY(const ScrollView& view, glm::vec2 referencePoint) {
    const auto* rt = view.gameObject().GetComponent<RectTransform>();
    const Canvas* canvas = rt ? rt->canvas() : nullptr;
    if (!canvas) return std::nullopt;
    return ReferenceToCanvas(*canvas, referencePoint).y;
}

// Movement is measured from the start point and not from the previous event, so a drag that starts
// at 300 and is now at 420 passes 120 to DragTo, however many events came between.
void DeliverDrag(DragInProgress& drag, Scene& scene, const PointerEvent& event, const Viewport& viewport) {
    const glm::vec2 point = viewport.ScreenToReference(event.screenPoint);
    if (event.phase == PointerPhase::DragStart) {
        // A start that arrives while a drag is still recorded ends the earlier one first, so the
        // old view is not left dragging.
        if (drag.view) drag.view->EndDrag();
        drag = {};
        if (!viewport.Contains(event.screenPoint)) return;
        ScrollView* view = ScrollViewAt(scene, point);
        const std::optional<float> y = view ? CanvasY(*view, point) : std::nullopt;
        // Without a view or a canvas height nothing is recorded, and the later events of this drag
        // stop at the empty view below.
        if (!y) return;
        drag = {view, *y};
        view->BeginDrag();
        return;
    }
    ScrollView* view = drag.view.Get();
    if (!view) return;  // it started elsewhere, or its page went with a scene change
    // Canvas units grow upwards: a finger moving up scrolls the page on.
    if (const std::optional<float> y = CanvasY(*view, point)) view->DragTo(*y - drag.startY);
    // The end event has already been applied as a move above, so the release position counts
    // before the view is told that the drag is over.
    if (event.phase == PointerPhase::DragEnd) {
        view->EndDrag();
        drag = {};
    }
}

}  // namespace

void RouteTaps(Runtime& runtime) {
    // The lambda owns the drag state and is mutable because DeliverDrag rewrites it from one event
    // to the next.
    runtime.SetPointerHandler(
        [drag = DragInProgress{}](Scene& scene, const PointerEvent& event, const Viewport& viewport) mutable {
            if (event.phase == PointerPhase::Tap)
                DeliverTap(scene, event.screenPoint, viewport);
            else
                DeliverDrag(drag, scene, event, viewport);
        });
}

}  // namespace engine
