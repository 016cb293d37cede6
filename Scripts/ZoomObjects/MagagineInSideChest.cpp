/*
 * Shows a magazine first in close-up and then opened, by swapping a closed object for an open one.
 * OnMagagineClick handles both taps and tells them apart by isZoomedIn, while isClickable_Magagine
 * decides whether a tap counts at all. OnZoomBackButton undoes either stage and gives the side
 * chest and the puzzle box their taps back.
 */
#include "Scripts/ZoomObjects/MagagineInSideChest.h"

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/Cameras/BackButtons.h"
#include "Scripts/Cameras/ClickableSwitch.h"
#include "Scripts/Cameras/SubCameraZoomSetter.h"
#include "Scripts/ZoomObjects/RoomObjectActions.h"
#include "engine/core/Log.h"
#include "engine/scene/Registration.h"

namespace game {
namespace {

using View = SubCameraZoomSetter::subCameraPositions;
using SE = AudioManager::SE;

}  // namespace

void MagagineInSideChest::Start() {
    SetShown(magagineOpen, false);
    isZoomedIn = false;
    isClickable_Magagine = true;
}

void MagagineInSideChest::OnMagagineClick() {
    logger().Info(TrueFalse(isZoomedIn));
    if (!isClickable_Magagine) {
        logger().InfoF("Magagine Clickable? {}", TrueFalse(false));
        return;
    }
    if (isZoomedIn) {
        PlayEffect(SE::BookOpen);
        // The open magazine takes no more taps; OnZoomBackButton sets the flag again.
        SetClickable(logger(), isClickable_Magagine, "Magagine", false);
        SetShown(magagineOpen, true);
        SetShown(magagineClose, false);
        // Means "the next tap opens it" rather than where the camera is: the view is still the
        // close-up here.
        isZoomedIn = false;
        return;
    }
    SubCameraZoomSetter* zoom = SubCameraZoomSetter::instance;
    if (!zoom) {
        logger().Error("MagagineInSideChest: no SubCameraZoomSetter in the scene");
        return;
    }
    zoom->SetSubCameraPosition(View::SideChest_Magagine);
    isZoomedIn = true;
    // Raised only after the camera component was found. Otherwise the neighbours would be switched
    // off with no back button to switch them on again.
    DisableSideChestClick.Raise();
    DisablePuzzleBoxClick.Raise();
    CreateSharedBackButton(*zoom, [this] { OnZoomBackButton(); });
}

void MagagineInSideChest::OnZoomBackButton() {
    // Tested before the open magazine is hidden, because afterwards it would always read as
    // closed. Going back without having opened it is silent.
    if (magagineOpen && magagineOpen->activeSelf()) PlayEffect(SE::BookClose);
    SetShown(magagineOpen, false);
    SetShown(magagineClose, true);
    isZoomedIn = false;
    SetClickable(logger(), isClickable_Magagine, "Magagine", true);
    EnableSideChestClick.Raise();
    EnablePuzzleBoxClick.Raise();
    if (SubCameraZoomSetter::instance) SubCameraZoomSetter::instance->ZoomBackButtonClick(View::SideChest);
}

void MagagineInSideChest::EnableClickMagagine() { SetClickable(logger(), isClickable_Magagine, "Magagine", true); }

void MagagineInSideChest::DisableClickManagine() { SetClickable(logger(), isClickable_Magagine, "Magagine", false); }

// These strings are the names scene data binds to, so they have to change together with it.
ENGINE_REGISTRATION(MagagineInSideChest, registry) {
    registry.Register<MagagineInSideChest>("MagagineInSideChest")
        .Field("magagineOpen", &MagagineInSideChest::magagineOpen)
        .Field("magagineClose", &MagagineInSideChest::magagineClose)
        .Field("EnableSideChestClick", &MagagineInSideChest::EnableSideChestClick)
        .Field("DisableSideChestClick", &MagagineInSideChest::DisableSideChestClick)
        .Field("EnablePuzzleBoxClick", &MagagineInSideChest::EnablePuzzleBoxClick)
        .Field("DisablePuzzleBoxClick", &MagagineInSideChest::DisablePuzzleBoxClick)
        .Handler("OnMagagineClick", &MagagineInSideChest::OnMagagineClick)
        .Handler("OnZoomBackButton", &MagagineInSideChest::OnZoomBackButton)
        .Handler("EnableClickMagagine", &MagagineInSideChest::EnableClickMagagine)
        .Handler("DisableClickManagine", &MagagineInSideChest::DisableClickManagine);
}

}  // namespace game
