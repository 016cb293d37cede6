/*
 * Moves the close-up camera from the garden to the shovel view when the tree is tapped, and back
 * again through a back button made for that visit. One flag guards the trip: the tap clears it,
 * the back button's callback sets it, and the enable and disable handlers let scene wiring switch
 * it from elsewhere. Signals raised on the way in and out tell listeners to drop and restore the
 * hint objects.
 */
#include "Scripts/ZoomObjects/SakuraTree.h"

#include "Scripts/Cameras/BackButtons.h"
#include "Scripts/Cameras/ClickableSwitch.h"
#include "Scripts/Cameras/SubCameraZoomSetter.h"
#include "Scripts/ZoomObjects/RoomObjectActions.h"
#include "engine/core/Log.h"
#include "engine/scene/Registration.h"

namespace game {
namespace {

using View = SubCameraZoomSetter::subCameraPositions;

// The tree's switch lines read "isClickable?", unlike the other parts' "Clickable?".
void SetTreeClickable(engine::Logger& log, bool& flag, bool value) {
    flag = value;
    log.InfoF("CherryTree isClickable? {}", TrueFalse(value));
}

}  // namespace

void SakuraTree::OnCherryTreeClick() {
    // Dropping the tap here also keeps a second back button from replacing the one held in
    // subCameraBackButtonObj_Tree, the only one the return path destroys.
    if (!isClickable_SakuraTree) return;
    logger().Info("CherryTree Clicked");
    MoveCloseUp(logger(), View::Garden_Shovel, "SakuraTree");
    subCameraBackButtonObj_Tree =
        CreateOwnBackButton(scene(), subCameraBackButton_Tree, buttonParent, [this] { ZoomBackButtonClick(); });
    isClickable_SakuraTree = false;
    DisableClickHintObjects.Raise();
    logger().InfoF("CherryTree isClickable? {}", TrueFalse(isClickable_SakuraTree));
}

void SakuraTree::ZoomBackButtonClick() {
    MoveCloseUp(logger(), View::Garden, "SakuraTree");
    DestroyBackButton(subCameraBackButtonObj_Tree);
    isClickable_SakuraTree = true;
    EnableClickHintObjects.Raise();
    logger().InfoF("CherryTree isClickable? {}", TrueFalse(isClickable_SakuraTree));
}

void SakuraTree::EnableClickSakuraTree() { SetTreeClickable(logger(), isClickable_SakuraTree, true); }

void SakuraTree::DisableClickSakuraTree() { SetTreeClickable(logger(), isClickable_SakuraTree, false); }

ENGINE_REGISTRATION(SakuraTree, registry) {
    // The clickable flag and the live back button are run-time state, so they are not offered as
    // scene fields.
    registry.Register<SakuraTree>("SakuraTree")
        .Field("buttonParent", &SakuraTree::buttonParent)
        .Field("subCameraBackButton_Tree", &SakuraTree::subCameraBackButton_Tree)
        .Field("EnableClickHintObjects", &SakuraTree::EnableClickHintObjects)
        .Field("DisableClickHintObjects", &SakuraTree::DisableClickHintObjects)
        .Handler("OnCherryTreeClick", &SakuraTree::OnCherryTreeClick)
        .Handler("ZoomBackButtonClick", &SakuraTree::ZoomBackButtonClick)
        .Handler("EnableClickSakuraTree", &SakuraTree::EnableClickSakuraTree)
        .Handler("DisableClickSakuraTree", &SakuraTree::DisableClickSakuraTree);
}

}  // namespace game
