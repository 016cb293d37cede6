#include "Scripts/Cameras/SubCameraZoomSetter.h"

#include <algorithm>
#include <array>

#include "Scripts/Cameras/BackButtons.h"
#include "Scripts/Cameras/CameraManager.h"
#include "Scripts/Feedback/LeavingPart.h"
#include "Scripts/Items/PickupObj.h"
#include "engine/core/Log.h"
#include "engine/input/BoxCollider.h"
#include "engine/input/TapRouter.h"
#include "engine/scene/Registration.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"

namespace game {
namespace {

using Pos = SubCameraZoomSetter::subCameraPositions;
constexpr std::size_t kViewpointCount = static_cast<std::size_t>(Pos::Max);

}  // namespace

const char* SubCameraPositionName(Pos pos) {
    // The names are string literals, so each view ends in a terminating zero.
    return engine::EnumName(pos, "Max").data();
}

const std::vector<std::string>& SubCameraPositionNames() {
    static const std::vector<std::string> names(engine::EnumNames<Pos>().begin(), engine::EnumNames<Pos>().end());
    return names;
}

void SubCameraZoomSetter::Awake() {
    // The game scene starts in the room view.
    if (subCamera) subCamera->gameObject().SetActive(false);
    if (instance && instance != this) {
        scene().Destroy(&gameObject());
        return;
    }
    instance = this;
    engine::SetColliderTapGate(
        scene(), [](const engine::BoxCollider& collider) { return !instance || instance->TakesTapOf(collider); });
}

void SubCameraZoomSetter::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    engine::SetColliderTapGate(scene(), {});
}

namespace {

// The top of the tree object is in; Object may be const.
template <typename Object>
Object* RootOf(Object* object) {
    while (object && object->parent()) object = object->parent();
    return object;
}

}  // namespace

bool SubCameraZoomSetter::TakesTapOf(const engine::BoxCollider& collider) const {
    if (!subCameraBackButtonObj || tapScope_.empty()) return true;
    // A room object's own back button made since is the newest: that close-up is its own.
    for (const engine::ObjectRef& button : newerOwnButtons_)
        if (button) return true;
    // A part of the room object or what lies in it, or a tap target elsewhere bound to it.
    const engine::Component* target = collider.onTap.target();
    // An item lying in view is taken wherever it lies: taking it opens no close-up.
    if (dynamic_cast<const PickupObj*>(target)) return true;
    for (const engine::ObjectRef& root : tapScope_) {
        if (!root) continue;
        if (RootOf(&collider.gameObject()) == root.Get()) return true;
        if (target && RootOf(&target->gameObject()) == root.Get()) return true;
    }
    return false;
}

void SubCameraZoomSetter::NoteOwnBackButton(const engine::ObjectRef& button) {
    if (subCameraBackButtonObj && button) newerOwnButtons_.push_back(button);
}

void SubCameraZoomSetter::LetTapsThrough(const engine::ObjectRef& root) {
    if (subCameraBackButtonObj && !tapScope_.empty() && root) tapScope_.push_back(root);
}

void SubCameraZoomSetter::SetSubCameraPosition(subCameraPositions pos) {
    if (!subCamera) {
        engine::Log::Error("SubCameraZoomSetter: no close-up camera (field subCamera)");
        return;
    }
    if (CameraManager::instance) CameraManager::instance->ChangeSubCamera(subCamera.Get());
    EndEntryShown();
    subCamera->gameObject().SetActive(true);
    shownPosition = pos;

    const auto index = static_cast<std::size_t>(pos);
    engine::GameObject* marker = index < cameraPositions.size() ? cameraPositions[index].Get() : nullptr;
    if (marker) {
        engine::Transform& camera = subCamera->transform();
        camera.SetPosition(marker->transform().position());
        camera.SetRotation(marker->transform().rotation());
    } else {
        // A hole in the viewpoint table: show the close-up where the camera stands rather than
        // stop the game.
        engine::Log::ErrorF("SubCameraZoomSetter: no viewpoint marker for {} (cameraPositions has {} of {})",
                            SubCameraPositionName(pos), cameraPositions.size(), kViewpointCount);
    }
    engine::Log::InfoF("Set SubCameraPos{}", SubCameraPositionName(pos));
}

void SubCameraZoomSetter::SetSubCameraPositionAfterEntry(subCameraPositions pos) {
    const EnteredView entered = ViewAsEntered();
    SetSubCameraPosition(pos);
    KeepDrawingEntry(entered);
}

SubCameraZoomSetter::EnteredView SubCameraZoomSetter::ViewAsEntered() const {
    EnteredView view;
    if (!subCamera || !subCamera->gameObject().activeInHierarchy()) return view;
    view.inView = true;
    view.place = subCamera->transform().position();
    view.turn = subCamera->transform().rotation();
    return view;
}

void SubCameraZoomSetter::KeepDrawingEntry(const EnteredView& view) {
    if (!view.inView || !subCamera || !subCamera->gameObject().activeInHierarchy() ||
        subCamera->transform().position() == view.place)
        return;
    EndEntryShown();
    subCamera->SetDrawnView(view.place, view.turn);
    // The lock's labels go as the camera leaves its viewpoint; copies stand in while its view is drawn.
    entryLabels_ = CopyShownLabels(scene());
    entryShownUntil_ = runtime().clock().Time() + kEntryShownSeconds;
    entryShownEnd_ = Invoke([this] { EndEntryShown(); }, kEntryShownSeconds);
}

double SubCameraZoomSetter::EntryShownFor() {
    if (!subCamera || !subCamera->drawnElsewhere()) return 0.0;
    return std::max(0.0, entryShownUntil_ - runtime().clock().Time());
}

void SubCameraZoomSetter::ShowEntryAtMost(double seconds) {
    if (EntryShownFor() <= seconds) return;
    runtime().routines().CancelInvoke(entryShownEnd_);
    if (seconds <= 0.0) {
        EndEntryShown();
        return;
    }
    entryShownUntil_ = runtime().clock().Time() + seconds;
    entryShownEnd_ = Invoke([this] { EndEntryShown(); }, seconds);
}

void SubCameraZoomSetter::EndEntryShown() {
    if (entryShownEnd_.Valid()) runtime().routines().CancelInvoke(entryShownEnd_);
    entryShownEnd_ = {};
    if (subCamera) subCamera->ClearDrawnView();
    for (const engine::ObjectRef& label : entryLabels_) RemoveStandIn(label);
    entryLabels_.clear();
}

bool SubCameraZoomSetter::StandsAt(subCameraPositions pos) const {
    if (!subCamera || !subCamera->gameObject().activeInHierarchy()) return false;
    const auto index = static_cast<std::size_t>(pos);
    const engine::GameObject* marker = index < cameraPositions.size() ? cameraPositions[index].Get() : nullptr;
    // Within a millimetre: the camera's world position comes back through its parent's transform.
    return !marker || glm::distance(subCamera->transform().position(), marker->transform().position()) < 1e-3f;
}

void SubCameraZoomSetter::CreateBackButton() {
    if (!subCameraBackButton) {
        engine::Log::Error("SubCameraZoomSetter: no back button template (field subCameraBackButton)");
        subCameraBackButtonObj.Reset();
        return;
    }
    subCameraBackButtonObj = scene().Instantiate(subCameraBackButton, buttonParent.Get());
    // The room object whose tap opened this close-up (what the tapped target is bound to); made
    // outside a tap (a delayed step), the close-up has no bounds and every tap goes where it would.
    tapScope_.clear();
    const engine::BoxCollider* tapped = engine::ColliderBeingTapped(scene());
    engine::Component* owner = tapped ? tapped->onTap.target() : nullptr;
    if (owner) tapScope_.push_back(RootOf(&owner->gameObject()));
    newerOwnButtons_.clear();
}

void SubCameraZoomSetter::ZoomBackButtonClick(subCameraPositions inipos) {
    SetSubCameraPosition(inipos);
    DestroyBackButton(subCameraBackButtonObj);
    engine::Log::Info("Destroy");
}

void SubCameraZoomSetter::OpenAfter(engine::Component& owner, double seconds, std::function<void()> step) {
    PendingOpening opening{owner.Watch(), std::make_shared<std::function<void()>>(std::move(step))};
    pendingOpenings_.push_back(opening);
    owner.Invoke(
        [self = engine::Ref<SubCameraZoomSetter>(this), opening] {
            if (SubCameraZoomSetter* zoom = self.Get()) {
                std::erase_if(zoom->pendingOpenings_, [&](const PendingOpening& o) { return o.step == opening.step; });
            }
            RunOnce(opening);
        },
        seconds);
}

void SubCameraZoomSetter::RunOnce(const PendingOpening& opening) {
    if (opening.owner.Expired() || !*opening.step) return;
    std::function<void()> step = std::move(*opening.step);
    *opening.step = nullptr;
    step();
}

void SubCameraZoomSetter::FinishOpenings() {
    // A step may begin the next one (the drawer is out, then the view moves); a bound keeps a
    // step that always begins another from running for ever.
    for (int round = 0; round < 16 && !pendingOpenings_.empty(); ++round) {
        std::vector<PendingOpening> due;
        due.swap(pendingOpenings_);
        for (const PendingOpening& opening : due) RunOnce(opening);
    }
}

void SubCameraZoomSetter::FinishOpeningsBeforeExit() {
    if (instance) instance->FinishOpenings();
}

ENGINE_REGISTRATION(SubCameraZoomSetter, registry) {
    registry.Register<SubCameraZoomSetter>("SubCameraZoomSetter")
        .Field("subCamera", &SubCameraZoomSetter::subCamera)
        .Field("cameraPositions", &SubCameraZoomSetter::cameraPositions)
        .Field("buttonParent", &SubCameraZoomSetter::buttonParent)
        .Field("subCameraBackButton", &SubCameraZoomSetter::subCameraBackButton);
}

}  // namespace game
