#pragma once
// The small steps every room object takes: show or hide a part, switch a tap target, play an
// effect, move the close-up camera, read the save record, and make the shared back button.
// Each copes with a missing part or service, which scene data may leave out.

#include <functional>
#include <utility>

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/Cameras/BackButtons.h"
#include "Scripts/Cameras/SubCameraZoomSetter.h"
#include "Scripts/Items/Item.h"
#include "Scripts/SaveManager/SaveManager.h"
#include "engine/core/Log.h"
#include "engine/input/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

inline void SetShown(const engine::ObjectRef& object, bool shown) {
    if (object) object->SetActive(shown);
}

inline void SetColliderEnabled(const engine::Ref<engine::BoxCollider>& collider, bool enabled) {
    if (collider) collider->enabled = enabled;
}

inline void PlayEffect(AudioManager::SE se) {
    if (AudioManager::instance) AudioManager::instance->PlaySE(se);
}

// who: the room object asking, named in the error line when the scene has no close-up camera.
inline void MoveCloseUp(SubCameraZoomSetter::subCameraPositions view, const char* who) {
    if (SubCameraZoomSetter::instance)
        SubCameraZoomSetter::instance->SetSubCameraPosition(view);
    else
        engine::Log::ErrorF("{}: no SubCameraZoomSetter in the scene", who);
}

// The later step of an opening (see SubCameraZoomSetter::OpenAfter); without a close-up camera
// in the scene, a plain delayed call of owner.
inline void OpenAfter(engine::Component& owner, double seconds, std::function<void()> step) {
    if (SubCameraZoomSetter::instance)
        SubCameraZoomSetter::instance->OpenAfter(owner, seconds, std::move(step));
    else
        owner.Invoke(std::move(step), seconds);
}

inline bool IsGimmickSolved(SaveManager::GimmickFlag flag) {
    return SaveManager::instance && SaveManager::instance->GetGimmickFlag(flag);
}

inline bool IsItemTaken(Item::Type item) {
    return SaveManager::instance && SaveManager::instance->GetAcquisitionItemFlag(item);
}

// The close-up camera's shared back button, with the room object's back handler on it.
inline void CreateSharedBackButton(SubCameraZoomSetter& zoom, std::function<void()> onClick) {
    zoom.CreateBackButton();
    if (zoom.subCameraBackButtonObj) AddBackListener(*zoom.subCameraBackButtonObj, std::move(onClick));
}

}  // namespace game
