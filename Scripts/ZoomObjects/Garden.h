#pragma once
// The garden behind the garden shoji: its close-up is entered from the opened shoji's
// close-up and left back to it. Inside stand the tiered food box, the bench, the cherry tree
// and three hint objects (drinks, fan, strawberry) with a clue close-up each. The garden and
// the hints each use one of the garden's own back buttons, stacked: a hint's button is made
// while the garden's still exists.

#include "Scripts/Cameras/SubCameraZoomSetter.h"
#include "engine/input/BoxCollider.h"
#include "engine/scene/Binding.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Ref.h"

namespace game {

class Garden : public engine::Component {
public:
    engine::Ref<engine::BoxCollider> gardenCollider;  // the garden seen from the shoji; calls OnClick
    engine::ObjectRef hideJubakoCube;                 // covers the tiered box during a hint close-up
    engine::ObjectRef buttonParent;
    engine::ObjectTemplate subCameraBackButton_Garden;
    engine::ObjectTemplate subCameraBackButton_Hints;
    engine::ObjectRef subCameraBackButtonObj_Garden;
    engine::ObjectRef subCameraBackButtonObj_Hints;
    engine::Signal EnableClickJubako;
    engine::Signal DisableClickJubako;
    engine::Signal EnableClickSakuraTree;
    engine::Signal DisableClickSakuraTree;
    bool isClickable_garden = true;
    bool isClickable_hints = true;

    void Start() override;

    // Tap handlers (bound in the scene data).
    void OnClick();
    void OnDrinkClick();
    void OnFanClick();
    void OnStrawberryClick();
    // The close-up step the three hint objects share.
    void OnHints(SubCameraZoomSetter::subCameraPositions position);
    // Listeners of the garden's own back buttons.
    void ZoomGardenBackButtonClick();
    void ZoomHintsBackButtonClick();

    void EnableClickHints();
    void DisableClickHints();
    void EnableClickGarden();
    void DisableClickGarden();
};

}  // namespace game
