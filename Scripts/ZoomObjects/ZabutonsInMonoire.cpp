/*
 * Shows the closet's cushions in a close-up and returns to the closet view. OnClick moves the
 * camera, blocks further taps on the cushions and signals both boxes to stop taking taps;
 * ZoomBackButtonClick, passed to the shared back button, reverses each of these.
 */
#include "Scripts/ZoomObjects/ZabutonsInMonoire.h"

#include "Scripts/Cameras/BackButtons.h"
#include "Scripts/Cameras/ClickableSwitch.h"
#include "Scripts/Cameras/SubCameraZoomSetter.h"
#include "Scripts/ZoomObjects/RoomObjectActions.h"
#include "engine/core/Log.h"
#include "engine/scene/Registration.h"

namespace game {
namespace {

using View = SubCameraZoomSetter::subCameraPositions;

}  // namespace

// The zoom setter is checked before anything changes, so when it is missing the colliders, the
// flag and the boxes all stay as they were.
void ZabutonsInMonoire::OnClick() {
    if (!isClickable_Zabuton) return;
    SubCameraZoomSetter* zoom = SubCameraZoomSetter::instance;
    if (!zoom) {
        logger().Error("ZabutonsInMonoire: no SubCameraZoomSetter in the scene");
        return;
    }
    zoom->SetSubCameraPosition(View::Monoire_Zabuton);
    if (zabutonCollider) zabutonCollider->enabled = false;
    // The flag goes off along with the collider, so OnClick refuses to run even if it is called by
    // some way other than a tap on that collider.
    DisableClickZabuton();
    DisableClickBoxLeft.Raise();
    DisableClickBoxRight.Raise();
    CreateSharedBackButton(*zoom, [this] { ZoomBackButtonClick(); });
}

// A missing zoom setter skips only the camera move here; the cushions and both boxes are still
// made tappable again.
void ZabutonsInMonoire::ZoomBackButtonClick() {
    if (SubCameraZoomSetter::instance) SubCameraZoomSetter::instance->ZoomBackButtonClick(View::Monoire);
    if (zabutonCollider) zabutonCollider->enabled = true;
    EnableClickZabuton();
    EnableClickBoxLeft.Raise();
    EnableClickBoxRight.Raise();
}

// The flag starts out false, so OnClick does nothing until this has been called for the first
// time.
void ZabutonsInMonoire::EnableClickZabuton() { SetClickable(logger(), isClickable_Zabuton, "Zabuton", true); }

void ZabutonsInMonoire::DisableClickZabuton() { SetClickable(logger(), isClickable_Zabuton, "Zabuton", false); }

ENGINE_REGISTRATION(ZabutonsInMonoire, registry) {
    registry.Register<ZabutonsInMonoire>("ZabutonsInMonoire")
        .Field("zabutonCollider", &ZabutonsInMonoire::zabutonCollider)
        .Field("EnableClickBoxLeft", &ZabutonsInMonoire::EnableClickBoxLeft)
        .Field("DisableClickBoxLeft", &ZabutonsInMonoire::DisableClickBoxLeft)
        .Field("EnableClickBoxRight", &ZabutonsInMonoire::EnableClickBoxRight)
        .Field("DisableClickBoxRight", &ZabutonsInMonoire::DisableClickBoxRight)
        .Handler("OnClick", &ZabutonsInMonoire::OnClick)
        .Handler("ZoomBackButtonClick", &ZabutonsInMonoire::ZoomBackButtonClick)
        .Handler("EnableClickZabuton", &ZabutonsInMonoire::EnableClickZabuton)
        .Handler("DisableClickZabuton", &ZabutonsInMonoire::DisableClickZabuton);
}

}  // namespace game
