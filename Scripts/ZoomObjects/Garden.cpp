/*
 * Moves the view through two nested levels, from the shoji into the garden and from the garden to
 * one hint, each with its own clickable flag and back button. OnClick enters the garden and
 * ZoomGardenBackButtonClick leaves it. The three hint taps meet in OnHints, which shows the cover,
 * makes the second button and raises the disable signals for the box and the cherry tree;
 * ZoomHintsBackButtonClick reverses these steps and returns to the garden view.
 */
#include "Scripts/ZoomObjects/Garden.h"

#include "Scripts/Cameras/BackButtons.h"
#include "Scripts/Cameras/ClickableSwitch.h"
#include "Scripts/ZoomObjects/RoomObjectActions.h"
#include "engine/core/Log.h"
#include "engine/scene/Registration.h"

namespace game {
namespace {

using View = SubCameraZoomSetter::subCameraPositions;

}  // namespace

void Garden::Start() {
    if (!hideJubakoCube) logger().Error("Garden: no cover for the tiered box (field hideJubakoCube)");
    SetShown(hideJubakoCube, false);
}

void Garden::OnClick() {
    if (!isClickable_garden) return;
    logger().Info("Garden Clicked");
    MoveCloseUp(logger(), View::Garden, "Garden");
    // Flag and collider both go off here and come back in ZoomGardenBackButtonClick. A second
    // entry in between would overwrite subCameraBackButtonObj_Garden and lose the first button.
    isClickable_garden = false;
    if (gardenCollider) gardenCollider->enabled = false;
    subCameraBackButtonObj_Garden =
        CreateOwnBackButton(scene(), subCameraBackButton_Garden, buttonParent, [this] { ZoomGardenBackButtonClick(); });
    logger().Info("create backbutton garden");
}

void Garden::ZoomGardenBackButtonClick() {
    if (gardenCollider) gardenCollider->enabled = true;
    MoveCloseUp(logger(), View::ShojiFacingGarden, "Garden");
    DestroyBackButton(subCameraBackButtonObj_Garden);
    logger().Info("Back to ShojiFacingGarden");
    isClickable_garden = true;
    logger().InfoF("Garden isClickable? {}", TrueFalse(isClickable_garden));
}

void Garden::OnDrinkClick() {
    // OnHints switches this off and its back tap switches it on, so a tap on another hint in
    // between does nothing.
    if (!isClickable_hints) return;
    logger().Info("Drinks Clicked");
    // Prints true, as the test above has passed; OnHints prints the flag again after switching it
    // off.
    logger().InfoF("Hint isClickable? {}", TrueFalse(isClickable_hints));
    OnHints(View::Garden_Drinks);
}

void Garden::OnFanClick() {
    if (!isClickable_hints) return;
    logger().Info("Fan Clicked");
    logger().InfoF("Hint isClickable? {}", TrueFalse(isClickable_hints));
    OnHints(View::Garden_Fan);
}

void Garden::OnStrawberryClick() {
    if (!isClickable_hints) return;
    logger().Info("StrawBerry Clicked");
    logger().InfoF("Hint isClickable? {}", TrueFalse(isClickable_hints));
    OnHints(View::Garden_Strawberry);
}

// Does not test isClickable_hints itself; the three tap handlers do that first. A call during an
// open hint would replace the ref to a button that still exists.
void Garden::OnHints(SubCameraZoomSetter::subCameraPositions position) {
    MoveCloseUp(logger(), position, "Garden");
    SetShown(hideJubakoCube, true);
    subCameraBackButtonObj_Hints =
        CreateOwnBackButton(scene(), subCameraBackButton_Hints, buttonParent, [this] { ZoomHintsBackButtonClick(); });
    isClickable_hints = false;
    // Each disable here has its enable in ZoomHintsBackButtonClick. A signal added to one needs
    // its partner in the other, or its target stays switched off after the hint.
    DisableClickJubako.Raise();
    DisableClickSakuraTree.Raise();
    logger().InfoF("Hint isClickable? {}", TrueFalse(isClickable_hints));
}

void Garden::ZoomHintsBackButtonClick() {
    SetShown(hideJubakoCube, false);
    MoveCloseUp(logger(), View::Garden, "Garden");
    DestroyBackButton(subCameraBackButtonObj_Hints);
    logger().Info("Back to Garden");
    isClickable_hints = true;
    EnableClickJubako.Raise();
    EnableClickSakuraTree.Raise();
    logger().InfoF("Hint isClickable? {}", TrueFalse(isClickable_hints));
}

// These four are registered handlers, so scene data can switch the taps from outside. Each flag is
// one bool, not a count: two disables are undone by a single enable, and the last write wins,
// those of OnHints and the back listeners included.
void Garden::EnableClickHints() { SetClickable(logger(), isClickable_hints, "Garden's hintobject", true); }

void Garden::DisableClickHints() { SetClickable(logger(), isClickable_hints, "Garden's hintobject", false); }

void Garden::EnableClickGarden() { SetClickable(logger(), isClickable_garden, "Garden", true); }

void Garden::DisableClickGarden() { SetClickable(logger(), isClickable_garden, "Garden", false); }

// The two button refs and the clickable flags are not registered: they are run-time state that the
// methods set.
ENGINE_REGISTRATION(Garden, registry) {
    registry.Register<Garden>("Garden")
        .Field("gardenCollider", &Garden::gardenCollider)
        .Field("hideJubakoCube", &Garden::hideJubakoCube)
        .Field("buttonParent", &Garden::buttonParent)
        .Field("subCameraBackButton_Garden", &Garden::subCameraBackButton_Garden)
        .Field("subCameraBackButton_Hints", &Garden::subCameraBackButton_Hints)
        .Field("EnableClickJubako", &Garden::EnableClickJubako)
        .Field("DisableClickJubako", &Garden::DisableClickJubako)
        .Field("EnableClickSakuraTree", &Garden::EnableClickSakuraTree)
        .Field("DisableClickSakuraTree", &Garden::DisableClickSakuraTree)
        .Handler("OnClick", &Garden::OnClick)
        .Handler("OnDrinkClick", &Garden::OnDrinkClick)
        .Handler("OnFanClick", &Garden::OnFanClick)
        .Handler("OnStrawberryClick", &Garden::OnStrawberryClick)
        .Handler("ZoomGardenBackButtonClick", &Garden::ZoomGardenBackButtonClick)
        .Handler("ZoomHintsBackButtonClick", &Garden::ZoomHintsBackButtonClick)
        .Handler("EnableClickHints", &Garden::EnableClickHints)
        .Handler("DisableClickHints", &Garden::DisableClickHints)
        .Handler("EnableClickGarden", &Garden::EnableClickGarden)
        .Handler("DisableClickGarden", &Garden::DisableClickGarden);
}

}  // namespace game
