#pragma once
// The cherry tree in the garden: a tap shows the ground under it (where the shovel lies) with
// the tree's own back button, and switches the garden's hint objects off meanwhile.

#include "engine/scene/Binding.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Ref.h"

namespace game {

class SakuraTree : public engine::Component {
public:
    engine::ObjectRef buttonParent;
    engine::ObjectTemplate subCameraBackButton_Tree;
    engine::ObjectRef subCameraBackButtonObj_Tree;
    engine::Signal EnableClickHintObjects;
    engine::Signal DisableClickHintObjects;
    bool isClickable_SakuraTree = true;

    // Tap handler (bound in the scene data).
    void OnCherryTreeClick();
    // Listener of the tree's back button.
    void ZoomBackButtonClick();

    void EnableClickSakuraTree();
    void DisableClickSakuraTree();
};

}  // namespace game
