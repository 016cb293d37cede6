#pragma once
// The lidded letter box on the writing desk, reached from the desk's close-up. The letter-box
// key opens it once; from then on a tap on the lid opens it without the key, and its back
// button puts the lid on again.

#include "engine/input/BoxCollider.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Binding.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Ref.h"

namespace game {

class Tebunko : public engine::Component {
public:
    engine::ObjectRef tebunkocover;                          // the lid: shown = closed
    engine::Ref<engine::BoxCollider> tebunkoHontaiCollider;  // the box's body; its tap calls OnClick
    engine::Ref<engine::BoxCollider> fudukueDrawerCollider;  // the desk drawer's tap target
    engine::Signal EnableClickSketch;
    engine::Signal DisableClickSketch;
    engine::Signal EnableClickFudzukue;
    engine::Signal DisableClickFudzukue;
    bool isOpenedTebunko = false;  // copy of OpenedTebunko, read on each lid tap
    bool isClickable_Tebunko = true;
    engine::ObjectRef buttonParent;
    engine::ObjectTemplate subCameraBackButton_Tebunko;
    engine::ObjectRef subCameraBackButtonObj_Tebunko;

    void Start() override;

    // Tap handlers (bound in the scene data): the box in the desk close-up, the lid in its own.
    void OnClick();
    void Open();
    // Listener of the letter box's back button.
    void ZoomBackButtonClick();

    // Sets isClickable_Tebunko, saying so in the log.
    void ToggleTebunkoState(bool toggle);
    // Targets of the desk drawer's and the sketch book's signals.
    void EnableClickTebunko();
    void DisableClickTebunko();

private:
    // The first opening, with the key: the lock clicks, the lid comes off 0.3 s later.
    void TebunkoKeyOpen();
};

}  // namespace game
