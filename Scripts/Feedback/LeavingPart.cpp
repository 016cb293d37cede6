#include "Scripts/Feedback/LeavingPart.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "engine/render/RenderComponents.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/WorldAnchor.h"

namespace game {
namespace {

// The camera counts as gone once it stands this far from where it stood.
constexpr float kCameraTolerance = 0.01f;

// Copies local values, so the two land in the same spot only if their parents do: the same parent
// for the root, matching copies further down.
void CopyPlace(const engine::Transform& from, engine::Transform& to) {
    to.SetLocalPosition(from.localPosition());
    to.SetLocalEulerAngles(from.localEulerAngles());
    to.SetLocalScale(from.localScale());
}

void CopyRect(const engine::RectTransform& from, engine::RectTransform& to) {
    to.anchorMin = from.anchorMin;
    to.anchorMax = from.anchorMax;
    to.pivot = from.pivot;
    to.anchoredPosition = from.anchoredPosition;
    to.sizeDelta = from.sizeDelta;
}

// The shown surfaces of `from` and of its shown children, copied under `to`; `copies` maps
// each original to its copy.
void CopyDrawn(const engine::GameObject& from, engine::GameObject& to,
               std::unordered_map<const engine::GameObject*, engine::GameObject*>& copies) {
    // Recorded even for an object without a mesh, since a label may be pinned to a bare node.
    copies[&from] = &to;
    if (const auto* mesh = from.GetComponent<engine::MeshRenderer>(); mesh && mesh->enabled) {
        to.AddComponent<engine::MeshRenderer>().look() = mesh->look();
    }
    for (std::size_t i = 0; i < from.ChildCount(); ++i) {
        const engine::GameObject& child = from.Child(i);
        // Skipping a hidden child drops its whole subtree, as nothing below it is drawn either.
        if (!child.activeSelf()) continue;
        engine::GameObject& copy = to.scene().CreateObject(child.name(), &to);
        CopyPlace(child.transform(), copy.transform());
        CopyDrawn(child, copy, copies);
    }
}

// A label as it shows now (its shown texts and pictures), taking no taps, on the same canvas.
engine::GameObject* CopyLabel(const engine::GameObject& label) {
    const auto* rect = label.GetComponent<engine::RectTransform>();
    // The copy becomes a sibling of the label, because the copied anchors and position count from
    // the parent's rectangle.
    if (!rect || !label.parent()) return nullptr;
    engine::GameObject& copy = label.scene().CreateObject(label.name() + " (leaving)", label.parent());
    CopyRect(*rect, copy.AddComponent<engine::RectTransform>());
    // Goes one level deep: children of these children are not copied.
    for (std::size_t i = 0; i < label.ChildCount(); ++i) {
        const engine::GameObject& child = label.Child(i);
        const auto* childRect = child.GetComponent<engine::RectTransform>();
        if (!child.activeSelf() || !childRect) continue;
        engine::GameObject& shown = label.scene().CreateObject(child.name(), &copy);
        CopyRect(*childRect, shown.AddComponent<engine::RectTransform>());
        if (const auto* text = child.GetComponent<engine::Text>()) {
            auto& t = shown.AddComponent<engine::Text>();
            t.color = text->color;
            t.text = text->text;
            t.fontSize = text->fontSize;
            t.alignment = text->alignment;
            t.raycastTarget = false;
        }
        if (const auto* image = child.GetComponent<engine::Image>()) {
            auto& m = shown.AddComponent<engine::Image>();
            m.color = image->color;
            m.sprite = image->sprite;
            m.raycastTarget = false;
        }
    }
    return &copy;
}

// The place at `progress` on the way from `rest` through `places`, each leg eased on its own. With
// two places and progress 0.75, `at` is 1.5: leg 1, half done, so midway between places[0] and
// places[1]. At progress 1 `at` is 2, and the min keeps the leg at 1 with its share at 1, which
// gives the last place exactly.
glm::vec3 AlongPath(glm::vec3 rest, const std::vector<glm::vec3>& places, double progress) {
    if (places.empty()) return rest;
    const double legs = static_cast<double>(places.size());
    const double at = std::clamp(progress, 0.0, 1.0) * legs;
    const auto leg = std::min(static_cast<std::size_t>(at), places.size() - 1);
    const glm::vec3 from = leg == 0 ? rest : places[leg - 1];
    const auto eased = static_cast<float>(engine::EaseValue(engine::Ease::InOutQuad, at - static_cast<double>(leg)));
    return from + (places[leg] - from) * eased;
}

// The first child's own flag speaks for the whole label; a label without children counts as
// hidden.
bool LabelShown(const engine::GameObject& label) { return label.ChildCount() > 0 && label.Child(0).activeSelf(); }

}  // namespace

void RemoveStandIn(const engine::ObjectRef& standIn) {
    if (engine::GameObject* shown = standIn.Get()) {
        // Destroy takes effect only at the end of the frame, so hiding first is what removes it
        // from view now.
        shown->SetActive(false);
        shown->scene().Destroy(shown);
    }
}

// The copies stay until the caller passes each one to RemoveStandIn; nothing here ends them.
std::vector<engine::ObjectRef> CopyShownLabels(engine::Scene& scene) {
    std::vector<engine::ObjectRef> copies;
    for (engine::WorldAnchor* anchor : scene.FindObjectsOfType<engine::WorldAnchor>()) {
        const engine::GameObject* target = anchor->target.Get();
        if (!target || !target->activeInHierarchy() || !LabelShown(anchor->gameObject())) continue;
        if (engine::GameObject* copy = CopyLabel(anchor->gameObject())) copies.emplace_back(copy);
    }
    return copies;
}

engine::GameObject* LeavingPart::Make(engine::GameObject* part, LeavingPath path) {
    if (!part || !part->activeInHierarchy()) return nullptr;
    engine::Scene& scene = part->scene();
    const engine::Camera* camera = engine::Camera::Active(scene);
    if (!camera) return nullptr;
    engine::GameObject& root = scene.CreateObject(part->name() + " (leaving)", part->parent());
    CopyPlace(part->transform(), root.transform());
    std::unordered_map<const engine::GameObject*, engine::GameObject*> copies;
    CopyDrawn(*part, root, copies);
    // Replaces the position CopyPlace has just set; turn and scale stay as copied.
    root.transform().SetLocalPosition(part->transform().localPosition() + kOutOfTheRoom);

    auto& leaving = root.AddComponent<LeavingPart>();
    leaving.path_ = std::move(path);
    leaving.restPlace_ = part->transform().localPosition();
    leaving.cameraAt_ = camera->DrawnPosition();
    // The digits and letters shown on the part go with it.
    for (engine::WorldAnchor* anchor : scene.FindObjectsOfType<engine::WorldAnchor>()) {
        // An anchor without a target looks up null, which is never a key in the map, and so is
        // skipped.
        const auto copied = copies.find(anchor->target.Get());
        const engine::GameObject& label = anchor->gameObject();
        if (copied == copies.end() || !LabelShown(label)) continue;
        if (engine::GameObject* copy = CopyLabel(label))
            leaving.labels_.push_back({copy, copied->second, anchor->offset});
    }
    leaving.Place(0.0);
    return &root;
}

void LeavingPart::Update() {
    elapsed_ += runtime().clock().DeltaTime();
    const engine::Camera* camera = engine::Camera::Active(scene());
    // Having no active camera counts as having left the view.
    const bool viewLeft = !camera || glm::distance(camera->DrawnPosition(), cameraAt_) > kCameraTolerance;
    if (viewLeft || elapsed_ >= path_.holdSeconds + path_.moveSeconds) {
        End();
        return;
    }
    // Negative during the hold, which Place clamps to 0. With a hold of 0.2 s and a move of 0.5 s,
    // 0.45 s elapsed gives 0.5.
    const double moving = path_.moveSeconds > 0.0 ? (elapsed_ - path_.holdSeconds) / path_.moveSeconds : 1.0;
    Place(moving);
}

void LeavingPart::Place(double progress) {
    progress = std::clamp(progress, 0.0, 1.0);
    const glm::vec3 offset = AlongPath(restPlace_, path_.places, progress) - restPlace_;
    const auto turned = static_cast<float>(engine::EaseValue(engine::Ease::InOutQuad, progress));
    // Taking kOutOfTheRoom away cancels the shift made in Make. With a rest height of 2 the object
    // sits at -998; a path offset of 0.5 gives a drawn offset of 1000.5, so it is drawn at 2.5.
    transform().SetDrawnOffset(offset - kOutOfTheRoom, path_.turn * turned);
    const engine::Camera* camera = engine::Camera::Active(scene());
    for (const Label& label : labels_) {
        engine::GameObject* shown = label.label.Get();
        const engine::GameObject* anchor = label.anchor.Get();
        if (!shown || !anchor || !camera) continue;
        auto* rect = shown->GetComponent<engine::RectTransform>();
        const engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
        if (!canvas) continue;
        // Uses the drawn matrix, because the object's own place is far below the room. The 1 as
        // fourth component lets the matrix's translation count.
        const glm::vec3 world = glm::vec3(anchor->transform().DrawnToWorld() * glm::vec4(label.offset, 1.0f));
        // Decided afresh on each call, so a label hidden by one pinning can show again at the
        // next.
        shown->SetActive(engine::PinToWorldPoint(*rect, *canvas, *camera, world));
    }
}

// At rest the raw drawn offset is 1000 upwards; adding kOutOfTheRoom brings that back to zero.
glm::vec3 LeavingPart::DrawnOffset() const { return transform().drawnOffset() + kOutOfTheRoom; }

void LeavingPart::End() {
    for (const Label& label : labels_) RemoveStandIn(label.label);
    labels_.clear();
    gameObject().SetActive(false);
    scene().Destroy(&gameObject());
}

}  // namespace game
