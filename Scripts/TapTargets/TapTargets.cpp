/*
 * Finds the colliders and buttons a tap can reach, turns each into a screen rectangle and lays a
 * copy of the outline template over it. Colliders go through the active camera and buttons through
 * their canvas, so both end up in the same reference units before one loop places the frames. The
 * frames are held in outlines_ and the pending removal in hide_, which a new tap cancels before it
 * starts again.
 */
#include "Scripts/TapTargets/TapTargets.h"

#include <algorithm>
#include <optional>
#include <string>

#include "Scripts/HamburgerMenu/HamburgerMenu.h"
#include "engine/core/Log.h"
#include "engine/input/BoxCollider.h"
#include "engine/input/TapRouter.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Registration.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

namespace game {

namespace {

// Whether a tap at the object's centre would reach it, as a player's tap would.
bool Reachable(const engine::Scene& scene, const engine::GameObject& object) {
    std::string why;
    const std::optional<glm::vec2> at = engine::TapPointOf(scene, object, why);
    // An object without a tap point counts as unreachable, and the hit test is not run for it.
    return at && engine::TapReaches(engine::HitTest(scene, *at), object);
}

// The collider's box as the shown camera puts it on the screen (reference units, y down).
std::optional<engine::UiRect> ScreenRectOf(const engine::BoxCollider& box, const engine::Camera& camera) {
    // The rectangle starts inside out, so the first projected corner sets both min and max.
    engine::UiRect r{glm::vec2(1e9f), glm::vec2(-1e9f)};
    const glm::vec3 h = box.size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i pick the signs: i = 5 (binary 101) gives +x, -y, +z.
        const glm::vec3 corner = box.center + glm::vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
        glm::vec2 p;
        // One corner that cannot be projected drops the whole box, since the other corners alone
        // would give a wrong rectangle.
        if (!camera.WorldToViewportPoint(box.transform().TransformPoint(corner), p)) return std::nullopt;
        r.min = glm::min(r.min, p);
        r.max = glm::max(r.max, p);
    }
    return r;
}

}  // namespace

void TapTargets::OnClickTargets() {
    // A second tap within the two seconds starts them afresh.
    runtime().routines().CancelInvoke(hide_);
    ClearOutlines();
    // Toggled only when open, and before the reachability tests below, which look at the scene as
    // it then stands.
    if (hamburgerMenu && hamburgerMenu->isOpen) hamburgerMenu->ToggleMenu();
    engine::Scene& s = scene();

    // All rectangles are gathered before the first frame is created, so no new frame takes part in
    // the hit tests.
    std::vector<engine::UiRect> rects;
    if (const engine::Camera* camera = engine::Camera::Active(s)) {
        for (const engine::BoxCollider* box : s.FindObjectsOfType<engine::BoxCollider>()) {
            if (!box->enabled || !Reachable(s, box->gameObject())) continue;
            if (std::optional<engine::UiRect> r = ScreenRectOf(*box, *camera)) rects.push_back(*r);
        }
    }
    for (const engine::Button* button : s.FindObjectsOfType<engine::Button>()) {
        const auto* rt = button->gameObject().GetComponent<engine::RectTransform>();
        if (!rt || !rt->canvas() || !Reachable(s, button->gameObject())) continue;
        const engine::UiRect r = rt->CanvasRect();
        // canvas units are y-up, the screen's y-down
        const glm::vec2 a = engine::CanvasToReference(*rt->canvas(), r.min);
        const glm::vec2 b = engine::CanvasToReference(*rt->canvas(), r.max);
        // Flipping y swaps top and bottom, so the corners are sorted again: in a height of 100, y
        // 20 to 60 turns into 80 to 40 and is stored as 40 to 80.
        rects.push_back({glm::min(a, b), glm::max(a, b)});
    }

    const auto* parentRect = outlineParent ? outlineParent->GetComponent<engine::RectTransform>() : nullptr;
    const engine::Canvas* canvas = parentRect ? parentRect->canvas() : nullptr;
    if (!canvas || !outline) {
        logger().Error("TapTargets: no outline template or outline parent on a canvas");
        return;
    }
    const glm::vec2 screen = canvas->Rect().size();
    for (const engine::UiRect& r : rects) {
        // A target partly off the screen keeps its visible part: x from -50 to 30 becomes 0 to 30.
        // One wholly outside shrinks to nothing and is skipped below.
        const glm::vec2 min = glm::clamp(r.min, glm::vec2(0.0f), screen);
        const glm::vec2 max = glm::clamp(r.max, glm::vec2(0.0f), screen);
        if (max.x - min.x < 1.0f || max.y - min.y < 1.0f) continue;
        engine::GameObject* frame = s.Instantiate(outline, outlineParent.Get());
        auto* rt = frame ? frame->GetComponent<engine::RectTransform>() : nullptr;
        if (!rt) continue;
        const glm::vec2 a = engine::ReferenceToCanvas(*canvas, min), b = engine::ReferenceToCanvas(*canvas, max);
        const glm::vec2 parentCentre = parentRect->CanvasRect().center();
        // The position is an offset from the parent's centre: a target centred at 300 in a parent
        // centred at 200 gets 100.
        rt->anchoredPosition = (a + b) * 0.5f - parentCentre;
        rt->sizeDelta = glm::abs(b - a);
        outlines_.emplace_back(frame);
    }
    logger().InfoF("TapTargets: {} outlined", outlines_.size());
    hide_ = Invoke([this] { ClearOutlines(); }, kShownSeconds);
}

void TapTargets::ClearOutlines() {
    // A frame may already be gone, so each reference is tested; emptying the list makes a repeated
    // call harmless.
    for (engine::ObjectRef& frame : outlines_)
        if (frame) scene().Destroy(frame.Get());
    outlines_.clear();
}

ENGINE_REGISTRATION(TapTargets, registry) {
    registry.Register<TapTargets>("TapTargets")
        .Field("outlineParent", &TapTargets::outlineParent)
        .Field("outline", &TapTargets::outline)
        .Field("hamburgerMenu", &TapTargets::hamburgerMenu)
        .Handler("OnClickTargets", &TapTargets::OnClickTargets);
}

}  // namespace game
