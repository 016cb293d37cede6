#include "Scripts/ZoomObjects/Tebunko.h"

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/Cameras/BackButtons.h"
#include "Scripts/Cameras/ClickableSwitch.h"
#include "Scripts/Cameras/SubCameraZoomSetter.h"
#include "Scripts/Items/ItemBox.h"
#include "Scripts/SaveManager/SaveManager.h"
#include "engine/core/Log.h"

namespace game {
namespace {

using Flag = SaveManager::GimmickFlag;
using View = SubCameraZoomSetter::subCameraPositions;
using SE = AudioManager::SE;

void Play(SE se) {
    if (AudioManager::instance) AudioManager::instance->PlaySE(se);
}

void MoveView(View view) {
    if (SubCameraZoomSetter::instance) SubCameraZoomSetter::instance->SetSubCameraPosition(view);
}

void SetColliderEnabled(const engine::Ref<engine::BoxCollider>& collider, bool enabled) {
    if (collider) collider->enabled = enabled;
}

void SetShown(const engine::ObjectRef& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void Tebunko::Start() { ToggleTebunkoState(true); }

void Tebunko::OnClick() {
    if (!isClickable_Tebunko) return;
    DisableClickSketch.Raise();
    DisableClickFudzukue.Raise();
    MoveView(View::Tebunko);
    SetColliderEnabled(tebunkoHontaiCollider, false);
    subCameraBackButtonObj_Tebunko =
        CreateOwnBackButton(scene(), subCameraBackButton_Tebunko, buttonParent, [this] { ZoomBackButtonClick(); });
    SetColliderEnabled(fudukueDrawerCollider, false);
}

void Tebunko::Open() {
    if (!isClickable_Tebunko) return;
    SaveManager* save = SaveManager::instance;
    if (!save) {
        engine::Log::Error("Tebunko: no SaveManager in the scene");
        return;
    }
    isOpenedTebunko = save->GetGimmickFlag(Flag::OpenedTebunko);
    if (isOpenedTebunko) {
        ToggleTebunkoState(false);
        SetShown(tebunkocover, false);
        Play(SE::JubakoOpen);
        return;
    }
    ItemBox* items = ItemBox::instance;
    if (!items || !items->CheckSelectItem(Item::Type::KeyTebunko)) return;
    ToggleTebunkoState(false);
    items->UseSelectItem(Item::Type::KeyTebunko);
    save->SetGimmickFlag(Flag::OpenedTebunko);
    StartCoroutine(TebunkoKeyOpen());
}

void Tebunko::ZoomBackButtonClick() {
    ToggleTebunkoState(true);
    EnableClickFudzukue.Raise();
    EnableClickSketch.Raise();
    SetShown(tebunkocover, true);
    SetColliderEnabled(tebunkoHontaiCollider, true);
    MoveView(View::Desk);
    DestroyBackButton(subCameraBackButtonObj_Tebunko);
    SetColliderEnabled(fudukueDrawerCollider, true);
}

void Tebunko::ToggleTebunkoState(bool toggle) {
    engine::Log::InfoF("Tebunko toggle?{}", TrueFalse(toggle));
    SetClickable(isClickable_Tebunko, "Tebunko", toggle);
}

void Tebunko::EnableClickTebunko() { SetClickable(isClickable_Tebunko, "Tebunko", true); }

void Tebunko::DisableClickTebunko() { SetClickable(isClickable_Tebunko, "Tebunko", false); }

engine::Routine Tebunko::TebunkoKeyOpen() {
    Play(SE::KeyOpen);
    co_await engine::WaitForSeconds(0.3);
    Play(SE::JubakoOpen);
    SetShown(tebunkocover, false);
}

}  // namespace game
