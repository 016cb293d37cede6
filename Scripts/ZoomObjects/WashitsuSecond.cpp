#include "Scripts/ZoomObjects/WashitsuSecond.h"

#include "Scripts/Cameras/SubCameraZoomSetter.h"
#include "engine/core/Log.h"

namespace game {
namespace {

void MoveCamera(SubCameraZoomSetter::subCameraPositions view) {
    if (SubCameraZoomSetter::instance)
        SubCameraZoomSetter::instance->SetSubCameraPosition(view);
    else
        engine::Log::Error("WashitsuSecond: no SubCameraZoomSetter in the scene");
}

}  // namespace

void WashitsuSecond::OnZabutonClick() { MoveCamera(SubCameraZoomSetter::subCameraPositions::WashitsuSecond_Zabuton); }

void WashitsuSecond::OnGobanClick() { MoveCamera(SubCameraZoomSetter::subCameraPositions::WashitsuSecond_Goban); }

}  // namespace game
