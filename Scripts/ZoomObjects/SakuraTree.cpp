#include "Scripts/ZoomObjects/SakuraTree.h"

#include "Scripts/Cameras/BackButtons.h"
#include "Scripts/Cameras/ClickableSwitch.h"
#include "Scripts/Cameras/SubCameraZoomSetter.h"
#include "engine/core/Log.h"

namespace game {
namespace {

using View = SubCameraZoomSetter::subCameraPositions;

void MoveCamera(View view) {
    if (SubCameraZoomSetter::instance)
        SubCameraZoomSetter::instance->SetSubCameraPosition(view);
    else
        engine::Log::Error("SakuraTree: no SubCameraZoomSetter in the scene");
}

// The tree's switch lines read "isClickable?", unlike the other parts' "Clickable?".
void SetTreeClickable(bool& flag, bool value) {
    flag = value;
    engine::Log::InfoF("CherryTree isClickable? {}", TrueFalse(value));
}

}  // namespace

void SakuraTree::OnCherryTreeClick() {
    if (!isClickable_SakuraTree) return;
    engine::Log::Info("CherryTree Clicked");
    MoveCamera(View::Garden_Shovel);
    subCameraBackButtonObj_Tree =
        CreateOwnBackButton(scene(), subCameraBackButton_Tree, buttonParent, [this] { ZoomBackButtonClick(); });
    isClickable_SakuraTree = false;
    DisableClickHintObjects.Raise();
    engine::Log::InfoF("CherryTree isClickable? {}", TrueFalse(isClickable_SakuraTree));
}

void SakuraTree::ZoomBackButtonClick() {
    MoveCamera(View::Garden);
    DestroyBackButton(subCameraBackButtonObj_Tree);
    isClickable_SakuraTree = true;
    EnableClickHintObjects.Raise();
    engine::Log::InfoF("CherryTree isClickable? {}", TrueFalse(isClickable_SakuraTree));
}

void SakuraTree::EnableClickSakuraTree() { SetTreeClickable(isClickable_SakuraTree, true); }

void SakuraTree::DisableClickSakuraTree() { SetTreeClickable(isClickable_SakuraTree, false); }

}  // namespace game
