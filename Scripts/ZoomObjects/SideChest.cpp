/*
 * Runs the chest's drawer through its locked, open and closed states. A drawer tap leads either to
 * the code panel or, once the code is solved, straight to the open drawer; a correct code saves
 * the solved flag and opens the drawer after a short wait. Both paths end in one back handler,
 * which closes the drawer if it is out and gives the taps back. While either step is active, the
 * drawer and magazine colliders are off and the neighbours are told to ignore taps.
 */
#include "Scripts/ZoomObjects/SideChest.h"

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/Cameras/BackButtons.h"
#include "Scripts/Cameras/ClickableSwitch.h"
#include "Scripts/Cameras/SubCameraZoomSetter.h"
#include "Scripts/Items/Item.h"
#include "Scripts/SaveManager/SaveManager.h"
#include "Scripts/ZoomObjects/RoomObjectActions.h"
#include "engine/core/Log.h"
#include "engine/scene/Registration.h"

namespace game {
namespace {

using Flag = SaveManager::GimmickFlag;
using View = SubCameraZoomSetter::subCameraPositions;
using SE = AudioManager::SE;

// Both are written as whole local positions, not added as offsets, so x and y return to 0 as well.
constexpr glm::vec3 kDrawerClosed{0.0f, 0.0f, 0.0f};
constexpr glm::vec3 kDrawerOut{0.0f, 0.0f, 0.2f};

}  // namespace

void SideChest::Start() {
    isOpenedDrawer = false;
    SaveManager* save = SaveManager::instance;
    if (!save) logger().Error("SideChest: no SaveManager in the scene; the drawer starts locked");
    // Without a save manager the lock counts as unsolved, so the code panel still gets its answer
    // below.
    isOpenedSideChestDrawerKey = save && save->GetGimmickFlag(Flag::OpenedSideChestDrawer);
    if (!isOpenedSideChestDrawerKey) {
        if (passNumberPanel) {
            // A length mismatch is only reported; the answer is handed over all the same.
            if (answer.size() != passNumberPanel->dialNumbers.size())
                logger().ErrorF("SideChest: the code (field answer) has {} digits for the panel's {} dials",
                                answer.size(), passNumberPanel->dialNumbers.size());
            passNumberPanel->collectAnswer = answer;
        } else
            logger().Error("SideChest: no code panel (field passNumberPanel)");
    }
    // The drawer starts closed, so a key still to be collected is hidden until DrawerOpen shows
    // it.
    if (!IsItemTaken(Item::Type::KeyJubako)) SetShown(keyJubako, false);
    SetShown(cube_01, false);
    SetShown(cube_02, false);
}

void SideChest::OnClick() { MoveCloseUp(logger(), View::SideChest, "SideChest"); }

void SideChest::OnDrawerClick() {
    if (!isClickable_SideChest) {
        logger().InfoF("SideChest Clickable? {}", TrueFalse(false));
        return;
    }
    if (isOpenedSideChestDrawerKey) {
        // The callback passes the field itself, so the shared back handler destroys the button of
        // the step being left and not the other one.
        subCameraBackButtonObj_drawer = CreateOwnBackButton(scene(), subCameraBackButton_drawer, buttonParent, [this] {
            ZoomBackButtonClick(subCameraBackButtonObj_drawer);
        });
        DrawerOpen(0.0);
        SetColliderEnabled(drawerCollider, false);
    } else {
        MoveCloseUp(logger(), View::SideChest_DrawerKey, "SideChest");
        SetColliderEnabled(drawerCollider, false);
        subCameraBackButtonObj_Key = CreateOwnBackButton(scene(), subCameraBackButton_Key, buttonParent,
                                                         [this] { ZoomBackButtonClick(subCameraBackButtonObj_Key); });
    }
    SetColliderEnabled(magagineCollider, false);
    // Clearing the flag blocks further drawer taps, and with them a second back button, until the
    // back handler sets it again.
    isClickable_SideChest = false;
    DisableClickMagagine.Raise();
    DisableClickPuzzleBox.Raise();
}

void SideChest::OnKeyButton() {
    PlayEffect(SE::Button04);
    // The enter button is only in view before the code is solved; should a tap reach it
    // afterwards, the drawer must not open a second time with no one to close it.
    if (isOpenedSideChestDrawerKey) return;
    // A missing panel counts as a wrong code, so the drawer stays locked.
    if (!passNumberPanel || !passNumberPanel->CheckClear()) {
        ShowWrongCode(passNumberPanel.Get());
        return;
    }
    // The lock view's back button is left in place here: pressed later, it finds the drawer out
    // and closes it.
    MoveCloseUpAfterEntry(logger(), View::SideChest, "SideChest");
    DrawerOpen(0.6);
    if (SaveManager::instance) SaveManager::instance->SetGimmickFlag(Flag::OpenedSideChestDrawer);
    // Set at once rather than when the 0.6 s wait ends, so a second press of the enter button
    // during the wait returns early.
    isOpenedSideChestDrawerKey = true;
}

void SideChest::ZoomBackButtonClick(engine::ObjectRef& backbuttonobj) {
    MoveCloseUp(logger(), View::SideChest, "SideChest");
    // Leaving the lock view with the code unsolved finds the drawer in, so no closing sound is
    // played.
    if (isOpenedDrawer) DrawerClose();
    SetColliderEnabled(drawerCollider, true);
    SetColliderEnabled(magagineCollider, true);
    isClickable_SideChest = true;
    EnableClickMagagine.Raise();
    EnableClickPuzzleBox.Raise();
    DestroyBackButton(backbuttonobj);
}

// The wait is 0 for a tap on the unlocked drawer and 0.6 s after the code is entered;
// isOpenedDrawer turns true only when the callback runs.
void SideChest::DrawerOpen(double waitTime) {
    // A back tap within the wait slides the drawer out first, and the back closes it again.
    OpenAfterMoving(*this, waitTime, OpeningMotion{drawer.Get(), {kDrawerOut}, std::nullopt}, [this] {
        if (!IsItemTaken(Item::Type::KeyJubako)) SetShown(keyJubako, true);
        PlayEffect(SE::DrawerOpen);
        if (drawer) drawer->transform().SetLocalPosition(kDrawerOut);
        isOpenedDrawer = true;
        logger().Info("Open");
    });
}

void SideChest::DrawerClose() {
    if (!IsItemTaken(Item::Type::KeyJubako)) SetShown(keyJubako, false);
    PlayEffect(SE::DrawerClose);
    if (drawer) drawer->transform().SetLocalPosition(kDrawerClosed);
    isOpenedDrawer = false;
    logger().Info("Close");
}

// OnDrawerClick tests this flag, while OnClick does not, so the chest's close-up can still be
// entered when it is false.
void SideChest::EnableClickSideChest() { SetClickable(logger(), isClickable_SideChest, "SideChest", true); }

void SideChest::DisableClickSideChest() { SetClickable(logger(), isClickable_SideChest, "SideChest", false); }

ENGINE_REGISTRATION(SideChest, registry) {
    // ZoomBackButtonClick is not registered as a handler: it needs a reference to one of the
    // button fields, which the callbacks supply.
    registry.Register<SideChest>("SideChest")
        .Field("drawerCollider", &SideChest::drawerCollider)
        .Field("magagineCollider", &SideChest::magagineCollider)
        .Field("drawer", &SideChest::drawer)
        .Field("passNumberPanel", &SideChest::passNumberPanel)
        .Field("keyJubako", &SideChest::keyJubako)
        .Field("cube_01", &SideChest::cube_01)
        .Field("cube_02", &SideChest::cube_02)
        .Field("EnableClickMagagine", &SideChest::EnableClickMagagine)
        .Field("DisableClickMagagine", &SideChest::DisableClickMagagine)
        .Field("EnableClickPuzzleBox", &SideChest::EnableClickPuzzleBox)
        .Field("DisableClickPuzzleBox", &SideChest::DisableClickPuzzleBox)
        .Field("buttonParent", &SideChest::buttonParent)
        .Field("subCameraBackButton_drawer", &SideChest::subCameraBackButton_drawer)
        .Field("subCameraBackButton_Key", &SideChest::subCameraBackButton_Key)
        .Field("answer", &SideChest::answer)
        .Handler("OnClick", &SideChest::OnClick)
        .Handler("OnDrawerClick", &SideChest::OnDrawerClick)
        .Handler("OnKeyButton", &SideChest::OnKeyButton)
        .Handler("EnableClickSideChest", &SideChest::EnableClickSideChest)
        .Handler("DisableClickSideChest", &SideChest::DisableClickSideChest);
}

}  // namespace game
