/*
 * Registers the three camera components under the names by which scene data refers to their fields
 * and click handlers.
 */
#include "Scripts/Cameras/CameraManager.h"
#include "Scripts/Cameras/MainCameraPositionSetter.h"
#include "Scripts/Cameras/SubCameraZoomSetter.h"
#include "engine/scene/Registry.h"

namespace game {

void RegisterCamerasComponents(engine::Registry& registry) {

    // MainCameraPosition overwrites mainCamera on each call, so a camera set in scene data lasts
    // only until the first placing.
    registry.Register<MainCameraPositionSetter>("MainCameraPositionSetter")
        .Field("mainCamera", &MainCameraPositionSetter::mainCamera);

    // mainCamera, mainCamPosSetter and the turning arrows are looked up in Start, subCamera is
    // remembered on each switch.
    registry.Register<CameraManager>("CameraManager")
        .Field("mainCameraPositionSetter", &CameraManager::mainCameraPositionSetter)
        .Field("backArrow", &CameraManager::backArrow)
        .Handler("TurnRight", &CameraManager::TurnRight)
        .Handler("TurnLeft", &CameraManager::TurnLeft)
        .Handler("OnBackButton", &CameraManager::OnBackButton);

    // The order of cameraPositions matters: SetSubCameraPosition uses the viewpoint's enum value
    // as the index, so Desk reads entry 0 and DeskDrawer entry 1.
    registry.Register<SubCameraZoomSetter>("SubCameraZoomSetter")
        .Field("subCamera", &SubCameraZoomSetter::subCamera)
        .Field("cameraPositions", &SubCameraZoomSetter::cameraPositions)
        .Field("buttonParent", &SubCameraZoomSetter::buttonParent)
        .Field("subCameraBackButton", &SubCameraZoomSetter::subCameraBackButton);
}

}  // namespace game
