#include "Scripts/ZoomObjects/ShojiFacingGarden.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/Cameras/BackButtons.h"
#include "Scripts/Cameras/SubCameraZoomSetter.h"
#include "Scripts/Feedback/LeavingPart.h"
#include "Scripts/Items/ItemBox.h"
#include "Scripts/SaveManager/SaveManager.h"
#include "Scripts/ZoomObjects/RoomObjectActions.h"
#include "engine/core/Log.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Registration.h"
#include "engine/scene/Scene.h"

namespace game {
namespace {

using Flag = SaveManager::GimmickFlag;
using View = SubCameraZoomSetter::subCameraPositions;

// How far each inner panel is seen sliding aside as it is taken away: most of its width.
constexpr float kPanelSlide = 3.0f;
constexpr double kPanelSlideSeconds = 0.6;
using SE = AudioManager::SE;
using Type = Item::Type;

constexpr double kOpenDelaySeconds = 0.2;
// One petal item per slot of the pattern.
constexpr std::ptrdiff_t kPetalCount = 3;

bool IsShown(const engine::ObjectRef& object) { return object && object->activeInHierarchy(); }

// A slot's own switch, so that it reads the same while the lock around it is hidden.
bool IsFilled(const engine::ObjectRef& slot) { return slot && slot->activeSelf(); }

}  // namespace

void ShojiFacingGarden::Start() {
    if (!SaveManager::instance)
        logger().Error("ShojiFacingGarden: no SaveManager in the scene; the lock starts locked");
    isOpenedFusuma = IsGimmickSolved(Flag::OpenedShojiFacingGarden);
    if (isOpenedFusuma) {
        SetShown(sakuraKey, false);
        return;
    }
    if (hanabiraFilled.size() != kSlotCount)
        logger().ErrorF("ShojiFacingGarden: the lock has {} petal slots (field hanabiraFilled) instead of {}",
                        hanabiraFilled.size(), kSlotCount);
    if (std::count(answer.begin(), answer.end(), true) != kPetalCount)
        logger().ErrorF("ShojiFacingGarden: the pattern (field answer) must fill {} slots, one per petal", kPetalCount);
    collectAnswer = answer;
    for (const engine::ObjectRef& slot : hanabiraFilled) SetShown(slot, false);
    SetShown(sakuraKey_sub, false);
}

void ShojiFacingGarden::OnShojiKeyClick() {
    // The room view's heading tells which wall the tap came from; -1 during a close-up.
    const engine::Camera* roomCamera = engine::Camera::Main(scene());
    const float yaw = roomCamera ? roomCamera->transform().eulerAngles().y : -1.0f;
    const glm::vec3 cameraPosition = subCamera ? subCamera->transform().position() : glm::vec3(0.0f);
    logger().InfoF("メインカメラの角度は: {}", yaw);
    logger().InfoF("サブカメラの位置は{} {} {}", cameraPosition.x, cameraPosition.y, cameraPosition.z);
    isOpenedFusuma = IsGimmickSolved(Flag::OpenedShojiFacingGarden);

    SubCameraZoomSetter* zoom = SubCameraZoomSetter::instance;
    if (!zoom) {
        logger().Error("ShojiFacingGarden: no SubCameraZoomSetter in the scene");
        return;
    }
    if (yaw == 0.0f && !isOpenedFusuma) {
        logger().Info("ShojiKey Clicked");
        zoom->SetSubCameraPosition(View::ShojiFacingGarden_Key);
        return;
    }
    // While the door's close-up has its back button (the 0.2 s after the solve, before the
    // panels go), a second one would be left over the back arrow for good.
    if (zoom->subCameraBackButtonObj) return;
    if (yaw == 0.0f) {
        zoom->SetSubCameraPosition(View::ShojiFacingGarden);
        Open();
        CreateSharedBackButton(*zoom, [this] { ZoomBackButtonClick(); });
        zoom->LetTapsThrough(garden);
        logger().Info("Shoji Clicked and Open");
        logger().Info("create shojiBackButton");
        return;
    }
    // In the door's close-up: the camera stands exactly at the door's viewpoint.
    const bool atDoor = ShojiFacingGardenCamPos && cameraPosition == ShojiFacingGardenCamPos->transform().position();
    if (atDoor && isOpenedFusuma && IsShown(subCamera)) {
        logger().Info("Shoji Clicked and Open");
        Open();
        CreateSharedBackButton(*zoom, [this] { ZoomBackButtonClick(); });
        zoom->LetTapsThrough(garden);
    }
}

void ShojiFacingGarden::OnKeyClick(int pos) {
    if (pos < 0 || static_cast<std::size_t>(pos) >= hanabiraFilled.size()) {
        logger().ErrorF("ShojiFacingGarden: no petal slot {} (hanabiraFilled has {})", pos, hanabiraFilled.size());
        return;
    }
    const engine::ObjectRef& slot = hanabiraFilled[static_cast<std::size_t>(pos)];
    if (ItemBox* box = ItemBox::instance) {
        // All three are asked, whichever is selected.
        const bool petal00 = box->CheckSelectItem(Type::SakuraParts00);
        const bool petal01 = box->CheckSelectItem(Type::SakuraParts01);
        const bool petal02 = box->CheckSelectItem(Type::SakuraParts02);
        if (petal00 || petal01 || petal02) {
            if (IsFilled(slot)) {
                // A petal here would be lost for good, and with it any way to solve the lock
                // in this run: the petal stays selected instead.
                logger().InfoF("ShojiFacingGarden: petal slot {} is already filled", pos);
            } else {
                PlayEffect(SE::Button03);
                SetShown(slot, true);
                // Not recorded as used: until the lock is solved a restart gives the petals back.
                box->UseHanabiraItem();
            }
        }
    } else {
        logger().Error("ShojiFacingGarden: no ItemBox in the scene");
    }

    if (!CheckClear()) return;
    // The last petal in its place for the first half of the wait, then the panels seen going.
    const double entrySeconds = kOpenDelaySeconds * 0.5;
    // The pattern as the last petal completed it, while the view is still drawn from the lock.
    LeavingPart::Make(sakuraKey.Get(), {entrySeconds, 0.0, {}});
    SetShown(sakuraKey, false);
    SetShown(sakuraKey_sub, true);
    if (SaveManager* save = SaveManager::instance) {
        save->SetGimmickFlag(Flag::OpenedShojiFacingGarden);
        save->SetUsedItemFlag(Type::SakuraParts00);
        save->SetUsedItemFlag(Type::SakuraParts01);
        save->SetUsedItemFlag(Type::SakuraParts02);
    }
    PlayEffect(SE::OpenShojiKey);
    // A back tap before the panels go opens them first, and the back closes them again.
    OpenAfter(*this, kOpenDelaySeconds, [this] { Open(); });
    if (SubCameraZoomSetter* zoom = SubCameraZoomSetter::instance) {
        zoom->SetSubCameraPositionAfterEntry(View::ShojiFacingGarden);
        zoom->ShowEntryAtMost(entrySeconds);
        CreateSharedBackButton(*zoom, [this] { ZoomBackButtonClick(); });
        zoom->LetTapsThrough(garden);
    }
}

bool ShojiFacingGarden::CheckClear() const {
    for (std::size_t i = 0; i < hanabiraFilled.size(); ++i) {
        // A slot beyond the pattern's six is scene data gone wrong (reported at start): it
        // never matches.
        if (i >= collectAnswer.size() || IsFilled(hanabiraFilled[i]) != collectAnswer[i]) return false;
    }
    return true;
}

void ShojiFacingGarden::Open() {
    PlayEffect(SE::ShojiOpen);
    for (const engine::ObjectRef& panel : shojiInner) {
        if (!panel) continue;
        // Each inner panel is seen sliding aside, away from the middle.
        const glm::vec3 at = panel->transform().localPosition();
        LeavingPart::Make(
            panel.Get(),
            {0.0, kPanelSlideSeconds, {at + glm::vec3(at.x < 0.0f ? -kPanelSlide : kPanelSlide, 0.0f, 0.0f)}});
    }
    for (const engine::ObjectRef& panel : shojiInner) SetShown(panel, false);
}

void ShojiFacingGarden::Close() {
    PlayEffect(SE::ShojiClose);
    for (const engine::ObjectRef& panel : shojiInner) SetShown(panel, true);
}

void ShojiFacingGarden::ZoomBackButtonClick() {
    if (SubCameraZoomSetter::instance) SubCameraZoomSetter::instance->ZoomBackButtonClick(View::ShojiFacingGarden);
    logger().Info("Shoji");
    Close();
}

ENGINE_REGISTRATION(ShojiFacingGarden, registry) {
    // The back handler is private: only the listener the shoji adds to the shared button.
    registry.Register<ShojiFacingGarden>("ShojiFacingGarden")
        .Field("hanabiraFilled", &ShojiFacingGarden::hanabiraFilled)
        .Field("shojiInner", &ShojiFacingGarden::shojiInner)
        .Field("subCamera", &ShojiFacingGarden::subCamera)
        .Field("sakuraKey", &ShojiFacingGarden::sakuraKey)
        .Field("sakuraKey_sub", &ShojiFacingGarden::sakuraKey_sub)
        .Field("ShojiFacingGardenCamPos", &ShojiFacingGarden::ShojiFacingGardenCamPos)
        .Field("garden", &ShojiFacingGarden::garden)
        .Field("answer", &ShojiFacingGarden::answer)
        .Handler("OnShojiKeyClick", &ShojiFacingGarden::OnShojiKeyClick)
        .Handler("OnKeyClick", &ShojiFacingGarden::OnKeyClick);
}

}  // namespace game
