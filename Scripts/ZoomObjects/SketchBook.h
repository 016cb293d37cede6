#pragma once
// The sketch book on the writing desk, reached from the desk's close-up. Drawing on its page
// with the pencil brings out a picture that stays for good.

#include "engine/input/BoxCollider.h"
#include "engine/scene/Binding.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Ref.h"

namespace game {

class SketchBook : public engine::Component {
public:
    engine::ObjectRef sketch;                         // the drawing: shown = drawn
    engine::Ref<engine::BoxCollider> sketchCollider;  // its tap calls onSketchClick
    engine::Signal EnableClickFudzukue;
    engine::Signal DisableClickFudzukue;
    engine::Signal EnableClickTebunko;
    engine::Signal DisableClickTebunko;
    bool isDrew = false;  // copy of DrewInSketchBook, read on entering the close-up
    bool isClickable_Sketch = true;
    engine::ObjectRef buttonParent;
    engine::ObjectTemplate subCameraBackButton_sketch;
    engine::ObjectRef subCameraBackButtonObj_sketch;

    void Start() override;

    // Tap handlers (bound in the scene data): the book in the desk close-up, the page in its own.
    void onSketchClick();
    void onSketchPaperClick();
    // Listener of the sketch book's back button.
    void ZoomBackButtonClick();

    // Targets of the desk drawer's and the letter box's signals (and the book's own switch).
    void EnableClickSketch();
    void DisableClickSketch();
};

}  // namespace game
