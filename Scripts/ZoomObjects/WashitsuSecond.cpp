#include "Scripts/ZoomObjects/WashitsuSecond.h"

#include "Scripts/Cameras/SubCameraZoomSetter.h"
#include "Scripts/ZoomObjects/RoomObjectActions.h"

namespace game {

void WashitsuSecond::OnZabutonClick() {
    MoveCloseUp(SubCameraZoomSetter::subCameraPositions::WashitsuSecond_Zabuton, "WashitsuSecond");
}

void WashitsuSecond::OnGobanClick() {
    MoveCloseUp(SubCameraZoomSetter::subCameraPositions::WashitsuSecond_Goban, "WashitsuSecond");
}

}  // namespace game
