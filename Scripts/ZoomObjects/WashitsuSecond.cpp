/*
 * Moves the camera to the close-up of the cushion or the go board when either is tapped; the
 * handlers keep no state and make no back button themselves.
 */
#include "Scripts/ZoomObjects/WashitsuSecond.h"

#include "Scripts/Cameras/SubCameraZoomSetter.h"
#include "Scripts/ZoomObjects/RoomObjectActions.h"
#include "engine/scene/Registration.h"

namespace game {

void WashitsuSecond::OnZabutonClick() {
    MoveCloseUp(logger(), SubCameraZoomSetter::subCameraPositions::WashitsuSecond_Zabuton, "WashitsuSecond");
}

void WashitsuSecond::OnGobanClick() {
    MoveCloseUp(logger(), SubCameraZoomSetter::subCameraPositions::WashitsuSecond_Goban, "WashitsuSecond");
}

// The quoted names are the ones the scene data binds to, so they must match it.
ENGINE_REGISTRATION(WashitsuSecond, registry) {
    registry.Register<WashitsuSecond>("WashitsuSecond")
        .Handler("OnZabutonClick", &WashitsuSecond::OnZabutonClick)
        .Handler("OnGobanClick", &WashitsuSecond::OnGobanClick);
}

}  // namespace game
