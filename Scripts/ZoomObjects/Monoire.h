#pragma once
// The closet of the tatami room: a cupboard behind a sliding door, locked by a four-digit code
// panel. Once the code is entered (OpenedMonoire), a tap on the door surface slides it open
// and lets the two boxes and the cushions inside take taps; leaving the open-door view closes
// the door again. The code panel's close-up and the open door each use one of the closet's own
// back buttons.

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "Scripts/Gimmicks/PassNumberPanel.h"
#include "engine/input/BoxCollider.h"
#include "engine/scene/Binding.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Ref.h"

namespace game {

class Monoire : public engine::Component {
public:
    engine::Ref<engine::BoxCollider> keyCollider;            // the code panel; calls OnKeyClick
    engine::Ref<engine::BoxCollider> fusumaSurfaceCollider;  // the door surface; calls OnFusumaClick
    engine::Ref<PassNumberPanel> passNumberPanel;            // its enter button calls OnClickButton
    engine::ObjectRef boxInMonoireLeft;                      // the boxes inside (not read here)
    engine::ObjectRef boxInMonoireRight;
    engine::Signal EnableClickBoxInMonoireLeft;
    engine::Signal DisableClickBoxInMonoireLeft;
    engine::Signal EnableClickBoxInMonoireRight;
    engine::Signal DisableClickBoxInMonoireRight;
    engine::Signal EnableClickZabuton;
    engine::Signal DisableClickZabuton;
    engine::ObjectRef monoireDoor;
    bool gimmickClear = false;  // mirror of OpenedMonoire
    engine::ObjectRef buttonParent;
    engine::ObjectTemplate subCameraBackButton_Monoire;  // back button of the open door
    engine::ObjectTemplate subCameraBackButton_key;      // back button of the code panel's close-up
    engine::ObjectRef subCameraBackButtonObj_Monoire;
    engine::ObjectRef subCameraBackButtonObj_key;
    glm::vec3 defaultMonoireDoorPosition{0.0f};  // the closed door's local position, taken at start
    bool isDoorOpen = false;
    bool isClickable_Monoire = false;     // the door surface takes taps
    bool isClickable_MonoireKey = false;  // the code panel takes taps
    // Level data: the code, one digit per dial, handed to the panel while the closet is locked.
    std::vector<std::int32_t> answer;

    void Start() override;

    // Tap handlers (bound in the scene data).
    void OnClick();
    void OnKeyClick();
    void OnClickButton();
    void OnFusumaClick();
    // Listeners of the closet's own back buttons.
    void ZoomBackButtonKeyClick();
    void ZoomBackButtonFusumaClick();

    void EnableClickMonoire();
    void DisableClickMonoire();

private:
    void DoorOpen();
    void DoorClose();
};

}  // namespace game
