#pragma once
// The floor cushion at the banquet table, looked at in two steps: a tap in the table's
// close-up goes to the cushion's close-up, a second tap takes the cushion away to show what
// lies under it. Each step has its own back button; the second sits over the first.

#include "engine/input/BoxCollider.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Ref.h"

namespace game {

class ZabutonAroundEnkaiTable : public engine::Component {
public:
    engine::Ref<engine::BoxCollider> zabutonCollider_01;  // first step: calls OnZabuton01Click
    engine::Ref<engine::BoxCollider> zabutonCollider_02;  // second step: calls OnZabuton02Click
    engine::ObjectRef zabuton;
    engine::ObjectRef buttonParent;
    engine::ObjectTemplate subCameraBackButton_Zabuton_01;
    engine::ObjectTemplate subCameraBackButton_Zabuton_02;
    engine::ObjectRef subCameraBackButtonObj_Zabuton_01;
    engine::ObjectRef subCameraBackButtonObj_Zabuton_02;

    void Start() override;

    // Tap handlers (bound in the scene data).
    void OnZabuton01Click();
    void OnZabuton02Click();
    // Listeners of the two own back buttons.
    void Zabuton01ZoomBackButton();
    void Zabuton02ZoomBackButton();
};

}  // namespace game
