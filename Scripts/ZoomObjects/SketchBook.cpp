/*
 * Handles the trip from the desk to the sketch book's page and the one-time drawing on it. Tapping
 * the book turns off its own taps and those of its desk neighbours, moves the camera and creates a
 * back button; the back handler undoes each of these. A page tap with the pencil selected uses the
 * pencil up, saves the solved flag and shows the picture, which Start hides as long as that flag
 * is unset.
 */
#include "Scripts/ZoomObjects/SketchBook.h"

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/Cameras/BackButtons.h"
#include "Scripts/Cameras/ClickableSwitch.h"
#include "Scripts/Cameras/SubCameraZoomSetter.h"
#include "Scripts/Items/ItemBox.h"
#include "Scripts/SaveManager/SaveManager.h"
#include "Scripts/ZoomObjects/RoomObjectActions.h"
#include "engine/core/Log.h"
#include "engine/scene/Registration.h"

namespace game {
namespace {

using Flag = SaveManager::GimmickFlag;
using View = SubCameraZoomSetter::subCameraPositions;

}  // namespace

void SketchBook::Start() {
    if (!SaveManager::instance) logger().Error("SketchBook: no SaveManager in the scene; the page stays blank");
    isDrew = IsGimmickSolved(Flag::DrewInSketchBook);
    if (!isDrew && sketch) sketch->SetActive(false);
    EnableClickSketch();
}

void SketchBook::onSketchClick() {
    if (!isClickable_Sketch) return;
    logger().Info("Sketch Click");
    DisableClickSketch();
    DisableClickFudzukue.Raise();
    DisableClickTebunko.Raise();
    // Read afresh on each entry because drawing does not update isDrew. After a visit in which the
    // picture was drawn and saved, the next entry reads true and page taps return at once.
    isDrew = IsGimmickSolved(Flag::DrewInSketchBook);
    MoveCloseUp(logger(), View::Sketch, "SketchBook");
    if (sketchCollider) sketchCollider->enabled = false;
    subCameraBackButtonObj_sketch =
        CreateOwnBackButton(scene(), subCameraBackButton_sketch, buttonParent, [this] { ZoomBackButtonClick(); });
}

void SketchBook::onSketchPaperClick() {
    // isDrew stays as it was on entering: a second tap in the same visit fails the item test,
    // the pencil being used up.
    if (isDrew) return;
    ItemBox* items = ItemBox::instance;
    // The selection is tested before anything changes, so a tap with another item or none costs
    // nothing and leaves the page blank.
    if (!items || !items->CheckSelectItem(Item::Type::Pencil)) return;
    items->UseSelectItem(Item::Type::Pencil);
    PlayEffect(AudioManager::SE::DrawWithPencil);
    if (SaveManager::instance) SaveManager::instance->SetGimmickFlag(Flag::DrewInSketchBook);
    // Shown even when there is no save manager, but then the drawing is not recorded.
    if (sketch) sketch->SetActive(true);
}

void SketchBook::ZoomBackButtonClick() {
    logger().Info("Sketch BackButtonClick");
    if (sketchCollider) sketchCollider->enabled = true;
    MoveCloseUp(logger(), View::Desk, "SketchBook");
    // The button must go before the book can be tapped again, since the next entry stores a new
    // one in the same field.
    DestroyBackButton(subCameraBackButtonObj_sketch);
    EnableClickTebunko.Raise();
    EnableClickFudzukue.Raise();
    EnableClickSketch();
}

// Start, the tap handler and the back handler go through this pair too, so each change of the flag
// takes the same path.
void SketchBook::EnableClickSketch() { SetClickable(logger(), isClickable_Sketch, "Sketch", true); }

void SketchBook::DisableClickSketch() { SetClickable(logger(), isClickable_Sketch, "Sketch", false); }

ENGINE_REGISTRATION(SketchBook, registry) {
    registry.Register<SketchBook>("SketchBook")
        .Field("sketch", &SketchBook::sketch)
        .Field("sketchCollider", &SketchBook::sketchCollider)
        .Field("EnableClickFudzukue", &SketchBook::EnableClickFudzukue)
        .Field("DisableClickFudzukue", &SketchBook::DisableClickFudzukue)
        .Field("EnableClickTebunko", &SketchBook::EnableClickTebunko)
        .Field("DisableClickTebunko", &SketchBook::DisableClickTebunko)
        .Field("buttonParent", &SketchBook::buttonParent)
        .Field("subCameraBackButton_sketch", &SketchBook::subCameraBackButton_sketch)
        .Handler("onSketchClick", &SketchBook::onSketchClick)
        .Handler("onSketchPaperClick", &SketchBook::onSketchPaperClick)
        .Handler("ZoomBackButtonClick", &SketchBook::ZoomBackButtonClick)
        .Handler("EnableClickSketch", &SketchBook::EnableClickSketch)
        .Handler("DisableClickSketch", &SketchBook::DisableClickSketch);
}

}  // namespace game
