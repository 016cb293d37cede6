#pragma once
// The garden bench with the footwear on it. Once the bench has been looked at in close-up, a
// tap on a pair of footwear turns its pieces upside down for a second (the soles carry a
// clue) and then upright again. Nothing here is saved.

#include <vector>

#include "engine/input/BoxCollider.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Binding.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Ref.h"

namespace game {

class Endai : public engine::Component {
public:
    engine::Ref<engine::BoxCollider> endaiCollider;  // the bench seen in the garden; calls OnClick
    // One parent per pair of footwear; the pieces of a pair are its direct children.
    std::vector<engine::ObjectRef> hakimonoParents;
    engine::ObjectRef buttonParent;
    engine::ObjectTemplate subCameraBackButton_Endai;
    engine::ObjectRef subCameraBackButtonObj_Endai;
    engine::Signal EnableGardenClick;
    engine::Signal DisableGardenClick;
    bool isClickable_hakimonos = false;

    void Start() override;

    // Tap handlers (bound in the scene data); pos indexes hakimonoParents.
    void OnClick();
    void OnHakimonoClick(int pos);
    // Listener of the bench's back button.
    void ZoomBackButtonClick();

    // Upside down, a second's wait, upright again. Routines on one pair may overlap.
    engine::Routine TurnOverHakimono(int pos);
};

}  // namespace game
