#pragma once
// The side chest: its close-up shows the drawer, the magazine lying on it and the puzzle box.
// The drawer is locked by a three-digit code panel; once the code is entered the drawer slides
// out, with the tiered food box's key inside, whenever it is tapped. The drawer's lock view and
// its open state each use one of the chest's own back buttons.

#include <cstdint>
#include <vector>

#include "Scripts/Gimmicks/PassNumberPanel.h"
#include "engine/input/BoxCollider.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Binding.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Ref.h"

namespace game {

class SideChest : public engine::Component {
public:
    engine::Ref<engine::BoxCollider> drawerCollider;
    engine::Ref<engine::BoxCollider> magagineCollider;  // the magazine's own tap target
    engine::ObjectRef drawer;                           // local position (0, 0, 0) closed, (0, 0, 0.2) out
    engine::Ref<PassNumberPanel> passNumberPanel;       // its enter button calls OnKeyButton
    engine::ObjectRef keyJubako;                        // the pickup of KeyJubako in the drawer
    engine::ObjectRef cube_01;                          // hidden at start for good
    engine::ObjectRef cube_02;
    engine::Signal EnableClickMagagine;
    engine::Signal DisableClickMagagine;
    engine::Signal EnableClickPuzzleBox;
    engine::Signal DisableClickPuzzleBox;
    engine::ObjectRef buttonParent;
    engine::ObjectTemplate subCameraBackButton_drawer;  // back button of the open drawer
    engine::ObjectTemplate subCameraBackButton_Key;     // back button of the lock view
    engine::ObjectRef subCameraBackButtonObj_drawer;
    engine::ObjectRef subCameraBackButtonObj_Key;
    bool isOpenedSideChestDrawerKey = false;  // the lock is solved
    bool isOpenedDrawer = false;              // the drawer is out
    bool isClickable_SideChest = true;
    // Level data: the drawer's code, one digit per dial, handed to the panel while unsolved.
    std::vector<std::int32_t> answer;

    void Start() override;

    // Tap handlers (bound in the scene data).
    void OnClick();
    void OnDrawerClick();
    void OnKeyButton();
    // Listener of both own back buttons; backbuttonobj is the field holding the button of the
    // step being left (destroyed and cleared).
    void ZoomBackButtonClick(engine::ObjectRef& backbuttonobj);

    // Waits waitTime seconds, then slides the drawer out (showing the key until it is taken).
    // Seconds as a double, so that 0.6 s ends on the frame a 60 fps clock reaches 0.6.
    void DrawerOpen(double waitTime);
    void DrawerClose();

    // Targets of the puzzle box's and the magazine's signals.
    void EnableClickSideChest();
    void DisableClickSideChest();
};

}  // namespace game
