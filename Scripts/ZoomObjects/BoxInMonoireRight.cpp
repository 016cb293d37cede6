/*
 * Runs a box with two nested close-ups whose lock is a sequence of mark presses. OnBoxClick enters
 * the box view, OnBoxKeyClick the lock view, and OnKeyButton feeds presses to sequencePuzzle until
 * one returns true, which saves the flag and shows the contents. ZoomBackButtonClick serves both
 * back buttons and tells from the viewpoint it is given which level is being left. While the box
 * is in view its neighbours are off, through a collider and signals, and leaving switches them on
 * again.
 */
#include "Scripts/ZoomObjects/BoxInMonoireRight.h"

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/Cameras/BackButtons.h"
#include "Scripts/Cameras/ClickableSwitch.h"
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

}  // namespace

void BoxInMonoireRight::Start() {
    SaveManager* save = SaveManager::instance;
    if (!save) engine::Log::Error("BoxInMonoireRight: no SaveManager in the scene; the box starts locked");
    boxGimmickClear = save && save->GetGimmickFlag(Flag::OpenedBoxInMonoireRight);
    getPencil = IsItemTaken(Item::Type::Pencil);
    if (!boxGimmickClear) {
        // A wrong length is only reported; the puzzle is still set up with kPressCount and the
        // answer as given.
        if (answer.size() != static_cast<std::size_t>(kPressCount))
            engine::Log::ErrorF("BoxInMonoireRight: the sequence (field answer) must be {} presses; it has {}",
                                kPressCount, answer.size());
        if (sequencePuzzle) {
            sequencePuzzle->userInputs.clear();
            sequencePuzzle->numberOfUserInputs = kPressCount;
            sequencePuzzle->collectAnswer.clear();
            // The answer is stored as plain integers and OnKeyButton hands pos to Press unchanged,
            // so a suit's value must equal the position its mark button passes. Reordering the
            // suits would break that match.
            for (suit s : answer) sequencePuzzle->collectAnswer.push_back(static_cast<std::int32_t>(s));
        } else {
            engine::Log::Error("BoxInMonoireRight: no mark lock (field sequencePuzzle)");
        }
        SetShown(Pencil, false);
    }
    isClickable_BoxRightKey = false;
}

void BoxInMonoireRight::OnBoxClick() {
    engine::Log::Info("BoxRight Click");
    if (!isClickable_BoxRight) return;
    // The flag and collider go off at once, so a further tap cannot enter the box again and create
    // a second back button.
    DisableClickBoxRight();
    DisableClickBoxInMonoireLeft.Raise();
    DisableClickZabuton.Raise();
    SetColliderEnabled(boxCollider, false);
    SetColliderEnabled(boxLeftCollider, false);
    // Start read this too, but the pencil may have been taken since; a taken one must stay hidden.
    getPencil = IsItemTaken(Item::Type::Pencil);
    MoveCloseUp(View::Monoire_BoxRight, "BoxInMonoireRight");
    // The lambda reads the field when the button is clicked, not now. By then it holds the button
    // created here, which is the one to destroy.
    subCameraBackButtonObj_Box = CreateOwnBackButton(scene(), subCameraBackButton_Box, buttonParent, [this] {
        ZoomBackButtonClick(View::Monoire, subCameraBackButtonObj_Box);
    });
    if (boxGimmickClear) {
        SetShown(boxCover, false);
        if (!getPencil) SetShown(Pencil, true);
    } else {
        // Only a locked box arms its lock; an opened one goes straight to its contents.
        isClickable_BoxRightKey = true;
        SetColliderEnabled(boxRightKeyCollider, true);
    }
}

void BoxInMonoireRight::OnBoxKeyClick() {
    if (boxGimmickClear || !isClickable_BoxRightKey) return;
    MoveCloseUp(View::Monoire_BoxRight_Key, "BoxInMonoireRight");
    // Off while the lock is in view; ZoomBackButtonClick turns it on again for either level.
    SetColliderEnabled(boxRightKeyCollider, false);
    subCameraBackButtonObj_Key = CreateOwnBackButton(scene(), subCameraBackButton_Key, buttonParent, [this] {
        ZoomBackButtonClick(View::Monoire_BoxRight, subCameraBackButtonObj_Key);
    });
}

void BoxInMonoireRight::OnKeyButton(int pos) {
    // Stray presses stop here, before any sound or blink: the box must be unsolved and its lock
    // armed by OnBoxClick.
    if (boxGimmickClear || !isClickable_BoxRightKey) return;
    PlayEffect(SE::Button02);
    // The blink starts before the puzzle is asked, so a press looks the same whether or not it
    // completes the sequence.
    StartCoroutine(MarkOnOff(pos));
    engine::Log::Info("Press");
    engine::Log::InfoF("{}", pos);
    if (!sequencePuzzle) {
        engine::Log::Error("BoxInMonoireRight: no mark lock (field sequencePuzzle)");
        return;
    }
    // A false result ends the press with nothing opened; the code below runs only for the press
    // that completes the sequence.
    if (!sequencePuzzle->Press(pos)) return;
    engine::Log::Info("Pass");
    if (SaveManager::instance) SaveManager::instance->SetGimmickFlag(Flag::OpenedBoxInMonoireRight);
    // On its way back to the box view, ZoomBackButtonClick sets isClickable_BoxRightKey to true
    // again and enables the lock's collider. After a solve it is therefore boxGimmickClear that
    // keeps the lock from taking taps.
    ShowEntryAfter([this] { ZoomBackButtonClick(View::Monoire_BoxRight, subCameraBackButtonObj_Key); });
    PlayEffect(SE::BoxOpen);
    SetShown(boxCover, false);
    SetShown(Pencil, true);
    SetColliderEnabled(boxRightKeyCollider, false);
    isClickable_BoxRightKey = false;
    boxGimmickClear = true;
    SetColliderEnabled(boxCollider, false);
}

void BoxInMonoireRight::ZoomBackButtonClick(SubCameraZoomSetter::subCameraPositions movepos,
                                            engine::ObjectRef& backButtonObj) {
    // Monoire_BoxRight as the target means the lock is being left: the presses so far are dropped,
    // so a half-entered sequence does not carry over, and the box stays in view. Monoire means the
    // box itself is being left, so the lid goes back on, the pencil is hidden and the neighbours
    // are enabled.
    if (movepos == View::Monoire_BoxRight) {
        if (sequencePuzzle) sequencePuzzle->ResetInput();
        isClickable_BoxRightKey = true;
    } else if (movepos == View::Monoire) {
        SetShown(boxCover, true);
        SetShown(Pencil, false);
        SetColliderEnabled(boxCollider, true);
        SetColliderEnabled(boxLeftCollider, true);
        EnableClickBoxRight();
        EnableClickBoxInMonoireLeft.Raise();
        EnableClickZabuton.Raise();
    }
    SetColliderEnabled(boxRightKeyCollider, true);
    MoveCloseUp(movepos, "BoxInMonoireRight");
    // backButtonObj refers to the field itself, not to a copy, so the caller must pass the field
    // of the level being left.
    DestroyBackButton(backButtonObj);
}

engine::Routine BoxInMonoireRight::MarkOnOff(int pos) {
    // With four marks, positions 0 to 3 pass; 4 or -1 is logged and ends the routine before a mark
    // is touched.
    if (pos < 0 || static_cast<std::size_t>(pos) >= marks.size()) {
        engine::Log::ErrorF("BoxInMonoireRight: no mark at position {} (field marks has {})", pos, marks.size());
        co_return;
    }
    // Copied: the routine outlives this call, and the list is scene data that stays put.
    const engine::ObjectRef mark = marks[static_cast<std::size_t>(pos)];
    SetShown(mark, false);
    // The routine pauses here for 0.2 s while OnKeyButton goes on to check the press, so the blink
    // does not delay the lock.
    co_await engine::WaitForSeconds(kMarkBlinkSeconds);
    SetShown(mark, true);
}

// isClickable_BoxRight starts false, so taps on the box do nothing until this has been called.
void BoxInMonoireRight::EnableClickBoxRight() { SetClickable(isClickable_BoxRight, "BoxRight", true); }

void BoxInMonoireRight::DisableClickBoxRight() { SetClickable(isClickable_BoxRight, "BoxRight", false); }

ENGINE_REGISTRATION(BoxInMonoireRight, registry) {
    // ZoomBackButtonClick takes the viewpoint and the button: it is only a listener the box
    // adds to its own buttons, never a binding of the scene data.
    registry.Register<BoxInMonoireRight>("BoxInMonoireRight")
        .Field("boxRightKeyCollider", &BoxInMonoireRight::boxRightKeyCollider)
        .Field("boxCollider", &BoxInMonoireRight::boxCollider)
        .Field("boxCover", &BoxInMonoireRight::boxCover)
        .Field("Pencil", &BoxInMonoireRight::Pencil)
        .Field("marks", &BoxInMonoireRight::marks)
        .Field("sequencePuzzle", &BoxInMonoireRight::sequencePuzzle)
        .Field("boxLeftCollider", &BoxInMonoireRight::boxLeftCollider)
        .Field("EnableClickBoxInMonoireLeft", &BoxInMonoireRight::EnableClickBoxInMonoireLeft)
        .Field("DisableClickBoxInMonoireLeft", &BoxInMonoireRight::DisableClickBoxInMonoireLeft)
        .Field("EnableClickZabuton", &BoxInMonoireRight::EnableClickZabuton)
        .Field("DisableClickZabuton", &BoxInMonoireRight::DisableClickZabuton)
        .Field("buttonParent", &BoxInMonoireRight::buttonParent)
        .Field("subCameraBackButton_Box", &BoxInMonoireRight::subCameraBackButton_Box)
        .Field("subCameraBackButton_Key", &BoxInMonoireRight::subCameraBackButton_Key)
        .Field("answer", &BoxInMonoireRight::answer)
        .Handler("OnBoxClick", &BoxInMonoireRight::OnBoxClick)
        .Handler("OnBoxKeyClick", &BoxInMonoireRight::OnBoxKeyClick)
        .Handler("OnKeyButton", &BoxInMonoireRight::OnKeyButton)
        .Handler("EnableClickBoxRight", &BoxInMonoireRight::EnableClickBoxRight)
        .Handler("DisableClickBoxRight", &BoxInMonoireRight::DisableClickBoxRight);
}

}  // namespace game
