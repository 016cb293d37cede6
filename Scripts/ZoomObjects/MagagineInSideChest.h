#pragma once
// The magazine lying on the side chest: the first tap looks at it closed in a close-up of its
// own, the second opens it; the shared back button closes it and returns to the chest.

#include "engine/scene/Binding.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace game {

class MagagineInSideChest : public engine::Component {
public:
    engine::ObjectRef magagineOpen;  // hidden at start
    engine::ObjectRef magagineClose;
    engine::Signal EnableSideChestClick;
    engine::Signal DisableSideChestClick;
    engine::Signal EnablePuzzleBoxClick;
    engine::Signal DisablePuzzleBoxClick;
    bool isZoomedIn = false;  // in the magazine's close-up, magazine still closed
    bool isClickable_Magagine = true;

    void Start() override;

    // Tap handler of the magazine's tap target (bound in the scene data).
    void OnMagagineClick();
    // Listener of the shared back button in the magazine's close-up.
    void OnZoomBackButton();

    // Targets of the side chest's and the puzzle box's signals.
    void EnableClickMagagine();
    void DisableClickManagine();
};

}  // namespace game
