#include "Scripts/ZoomObjects/Fusuma_Exit.h"

#include <functional>
#include <utility>

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/Cameras/BackButtons.h"
#include "Scripts/Cameras/SubCameraZoomSetter.h"
#include "Scripts/Items/ItemBox.h"
#include "Scripts/SaveManager/SaveManager.h"
#include "Scripts/ZoomObjects/RoomObjectActions.h"
#include "engine/core/Log.h"
#include "engine/scene/Registration.h"

namespace game {
namespace {

using Flag = SaveManager::GimmickFlag;
using View = SubCameraZoomSetter::subCameraPositions;
using SE = AudioManager::SE;

constexpr double kSlideSeconds = 0.3;

}  // namespace

void Fusuma_Exit::FusumaLeftClick() {
    SubCameraZoomSetter* zoom = SubCameraZoomSetter::instance;
    if (!zoom) {
        logger().Error("Fusuma_Exit: no SubCameraZoomSetter in the scene");
        return;
    }
    // Read at every tap: the door keeps no copy of its flag.
    const bool unlocked = IsGimmickSolved(Flag::OpendExitFusuma);
    if (!unlocked) {
        zoom->SetSubCameraPosition(View::ExitKey);
        return;
    }
    // The panel stays tappable for the 0.3 s it takes to slide away; a tap then would make a
    // second back button and leave the first over the back arrow for good.
    if (zoom->subCameraBackButtonObj) return;
    zoom->SetSubCameraPosition(View::Fusuma_Exit);
    CreateSharedBackButton(*zoom, [this] { ZoomBackButtonClick(); });
    StartCoroutine(Open());
}

void Fusuma_Exit::ExitKeyClick() {
    // Once unlocked, the keyhole is part of the panel a player taps to open it.
    if (IsGimmickSolved(Flag::OpendExitFusuma)) {
        FusumaLeftClick();
        return;
    }
    ItemBox* box = ItemBox::instance;
    if (!box) {
        logger().Error("Fusuma_Exit: no ItemBox in the scene");
        return;
    }
    if (!box->CheckSelectItem(Item::Type::Key00)) return;
    box->UseSelectItem(Item::Type::Key00);
    SubCameraZoomSetter* zoom = SubCameraZoomSetter::instance;
    if (zoom) zoom->SetSubCameraPosition(View::Fusuma_Exit);
    PlayEffect(SE::OpenExitKey);
    StartCoroutine(Open());
    if (SaveManager::instance) SaveManager::instance->SetGimmickFlag(Flag::OpendExitFusuma);
    if (zoom) CreateSharedBackButton(*zoom, [this] { ZoomBackButtonClick(); });
}

void Fusuma_Exit::ZoomBackButtonClick() {
    if (SubCameraZoomSetter::instance) SubCameraZoomSetter::instance->ZoomBackButtonClick(View::Fusuma_Exit);
    StartCoroutine(Close());
}

// Opening and closing are not cancelled by each other: a back tap during the opening slides
// the panel away and then back, in the order the waits end.
engine::Routine Fusuma_Exit::Open() {
    PlayEffect(SE::FusumaOpen);
    co_await engine::WaitForSeconds(kSlideSeconds);
    if (fusumaLeft) fusumaLeft->SetActive(false);
}

engine::Routine Fusuma_Exit::Close() {
    PlayEffect(SE::FusumaClose);
    co_await engine::WaitForSeconds(kSlideSeconds);
    if (fusumaLeft) fusumaLeft->SetActive(true);
}

ENGINE_REGISTRATION(Fusuma_Exit, registry) {
    registry.Register<Fusuma_Exit>("Fusuma_Exit")
        .Field("fusumaLeft", &Fusuma_Exit::fusumaLeft)
        .Handler("FusumaLeftClick", &Fusuma_Exit::FusumaLeftClick)
        .Handler("ExitKeyClick", &Fusuma_Exit::ExitKeyClick)
        .Handler("ZoomBackButtonClick", &Fusuma_Exit::ZoomBackButtonClick);
}

}  // namespace game
