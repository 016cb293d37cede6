/*
 * Switches between the room view and the close-up view, and turns the room view through four walls
 * by a wrapping direction number. Start looks up the scene objects and places the camera facing
 * north; the turn handlers step the number and leave the placing to MainCameraPositionSetter.
 * SubCameraZoomSetter calls ChangeSubCamera through the static instance on its camera moves, and
 * OnBackButton reverses that switch using the camera remembered there.
 */
#include "Scripts/Cameras/CameraManager.h"

#include "Scripts/Cameras/MainCameraPositionSetter.h"
#include "Scripts/Cameras/SubCameraZoomSetter.h"
#include "Scripts/ZoomPanel/ZoomPanel.h"
#include "engine/core/Log.h"
#include "engine/scene/Registration.h"
#include "engine/scene/Scene.h"

namespace game {
namespace {

using Directions = MainCameraPositionSetter::Directions;
constexpr int kNorth = static_cast<int>(Directions::North);
constexpr int kWest = static_cast<int>(Directions::West);

// An empty reference is skipped, so a scene that lacks one of the arrows can still switch views.
void SetShown(const engine::ObjectRef& object, bool shown) {
    if (object) object->SetActive(shown);
}

void SetShown(const engine::Ref<engine::Camera>& camera, bool shown) {
    if (camera) camera->gameObject().SetActive(shown);
}

// The item close-up is drawn through whichever camera is shown.
void RenderZoomPanelWith(engine::Camera* camera) {
    if (ZoomPanel::instance) ZoomPanel::instance->SetRenderCamera(camera);
}

}  // namespace

void CameraManager::Awake() {
    // The first manager to wake stays; a later one destroys its whole game object, not just this
    // component.
    if (instance && instance != this) {
        scene().Destroy(&gameObject());
        return;
    }
    instance = this;
}

void CameraManager::OnDestroy() {
    // A duplicate being destroyed must not clear the pointer to the manager that stays.
    if (instance == this) instance = nullptr;
}

void CameraManager::Start() {
    if (instance != this) return;  // a duplicate on its way out
    // Lookups by name find shown objects only: the scene starts with both arrows shown.
    rightArrow = scene().Find("RightArrow");
    leftArrow = scene().Find("LeftArrow");
    currentDirection = kNorth;
    mainCamera = engine::Camera::Main(scene());
    mainCamPosSetter = scene().Find("MainCameraPosition");
    if (mainCamPosSetter)
        logger().InfoF("{}", mainCamPosSetter->transform().position().x);
    else
        logger().Error("CameraManager: no shown object named \"MainCameraPosition\" to place the room view by");
    if (!mainCamera) logger().Error("CameraManager: the scene has no shown camera tagged \"MainCamera\"");
    // Comes after the lookups because it passes on mainCamera and mainCamPosSetter; if either is
    // missing, the setter logs an error and moves nothing.
    SetMainCameraPosition(currentDirection);
}

void CameraManager::TurnRight() {
    SubCameraZoomSetter::FinishOpeningsBeforeExit();
    // Turning right goes 0, 1, 2, 3 and then back to 0; the >= also brings a value above 3 back to
    // north.
    if (currentDirection >= kWest)
        currentDirection = kNorth;
    else
        ++currentDirection;
    SetMainCameraPosition(currentDirection);
}

void CameraManager::TurnLeft() {
    SubCameraZoomSetter::FinishOpeningsBeforeExit();
    // The wrap the other way: from north (0) a left turn gives west (3), and a negative value ends
    // there too.
    if (currentDirection <= kNorth)
        currentDirection = kWest;
    else
        --currentDirection;
    SetMainCameraPosition(currentDirection);
}

void CameraManager::ChangeSubCamera(engine::Camera* camera) {
    // Remembered so that OnBackButton knows which camera to hide. The camera is not shown here:
    // SetSubCameraPosition activates it after this call.
    subCamera = camera;
    SetShown(mainCamera, false);
    SetShown(rightArrow, false);
    SetShown(leftArrow, false);
    SetShown(backArrow, true);
    RenderZoomPanelWith(camera);
    logger().Info("subcamera");
}

void CameraManager::OnBackButton() {
    // Must come before the switch: a pending step may move the close-up camera and so call
    // ChangeSubCamera, which would hide the main camera again if it ran afterwards.
    SubCameraZoomSetter::FinishOpeningsBeforeExit();
    SetShown(backArrow, false);
    SetShown(rightArrow, true);
    SetShown(leftArrow, true);
    SetShown(subCamera, false);
    SetShown(mainCamera, true);
    RenderZoomPanelWith(mainCamera.Get());
    logger().Info("mainCamera");
}

void CameraManager::SetMainCameraPosition(int dir) {
    if (!mainCameraPositionSetter) {
        logger().Error("CameraManager: no MainCameraPositionSetter (field mainCameraPositionSetter)");
        return;
    }
    mainCameraPositionSetter->MainCameraPosition(dir, mainCamera.Get(), mainCamPosSetter.Get());
}

ENGINE_REGISTRATION(CameraManager, registry) {
    // mainCamera, mainCamPosSetter and the turning arrows are looked up in Start, subCamera is
    // remembered on each switch.
    registry.Register<CameraManager>("CameraManager")
        .Field("mainCameraPositionSetter", &CameraManager::mainCameraPositionSetter)
        .Field("backArrow", &CameraManager::backArrow)
        .Handler("TurnRight", &CameraManager::TurnRight)
        .Handler("TurnLeft", &CameraManager::TurnLeft)
        .Handler("OnBackButton", &CameraManager::OnBackButton);
}

}  // namespace game
