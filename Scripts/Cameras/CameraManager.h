#pragma once
// The room view and its switch to the close-up camera: which wall the main camera faces,
// which of the two cameras is shown, and the turning arrows and the back arrow.
//
// Room view: main camera, turn-right and turn-left arrows shown, back arrow hidden.
// Close-up:  close-up camera shown, main camera and turning arrows hidden, back arrow shown.

#include "engine/scene/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

class MainCameraPositionSetter;

class CameraManager : public engine::Component {
public:
    engine::Ref<engine::Camera> mainCamera;                          // the scene's main camera, found in Start
    engine::Ref<engine::Camera> subCamera;                           // the close-up camera, remembered on each switch
    engine::Ref<MainCameraPositionSetter> mainCameraPositionSetter;  // scene data
    engine::ObjectRef mainCamPosSetter;                              // the marker "MainCameraPosition", found in Start
    engine::ObjectRef rightArrow;                                    // "RightArrow", found in Start
    engine::ObjectRef leftArrow;                                     // "LeftArrow", found in Start
    engine::ObjectRef backArrow;                                     // scene data
    int currentDirection = 0;                                        // a MainCameraPositionSetter::Directions value

    static inline CameraManager* instance = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Click handlers of the arrows (bound in the scene data).
    void TurnRight();
    void TurnLeft();
    void OnBackButton();

    // Shows the given close-up camera's view: called on every move of the close-up camera,
    // also between two close-ups (the steps are idempotent).
    void ChangeSubCamera(engine::Camera* subCamera);

private:
    void SetMainCameraPosition(int dir);
};

}  // namespace game
