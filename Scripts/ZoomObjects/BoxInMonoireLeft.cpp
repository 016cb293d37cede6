/*
 * Runs a box with two nested close-ups and a six-letter lock. Start gives the panel its word,
 * OnBoxClick enters the box view and OnBoxKeyClick the lock view, and the back button made at
 * either step has a listener that returns one level. OnKeyButton checks the word and saves a flag,
 * so that a later Start finds the box open. boxGimmickClear chooses between lock and contents, and
 * the two isClickable flags gate the taps. Entering the box also switches off its neighbours,
 * which leaving it must switch on again.
 */
#include "Scripts/ZoomObjects/BoxInMonoireLeft.h"

#include <algorithm>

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

// A word the wheels can spell: six letters, none of them the blank.
bool SpellableWord(const std::string& word) {
    // substr(1) drops the leading blank, so a word with a space fails. "HOTELS" passes, while
    // "GARDEN" has the right length but fails because G is not on the wheels. The size test also
    // turns away an empty word, which all_of alone would accept.
    const std::string_view letters = BoxInMonoireLeft::kWheelLetters.substr(1);
    return word.size() == static_cast<std::size_t>(BoxInMonoireLeft::kWheelCount) &&
           std::all_of(word.begin(), word.end(), [&](char c) { return letters.find(c) != std::string_view::npos; });
}

}  // namespace

void BoxInMonoireLeft::Start() {
    SaveManager* save = SaveManager::instance;
    if (!save) logger().Error("BoxInMonoireLeft: no SaveManager in the scene; the box starts locked");
    boxGimmickClear = save && save->GetGimmickFlag(Flag::OpenedBoxInMonoireLeft);
    if (!boxGimmickClear) {
        // A bad word is only reported; the panel below still receives it and the scene starts.
        if (!SpellableWord(answer))
            logger().ErrorF("BoxInMonoireLeft: the word (field answer) \"{}\" is not six letters of \"{}\"", answer,
                            kWheelLetters);
        if (passWordPanel) {
            // Six wheels at 0, and index 0 of kWheelLetters is the blank, so the lock does not
            // start on a spellable word.
            passWordPanel->numbers.assign(static_cast<std::size_t>(kWheelCount), 0);
            passWordPanel->words = std::string(kWheelLetters);
            passWordPanel->collectAnswers = answer;
        } else {
            logger().Error("BoxInMonoireLeft: no letter lock (field passWordPanel)");
        }
        SetShown(keyTebunko, false);
    }
    SetColliderEnabled(boxCollider, true);
    // The lock takes no taps until OnBoxClick has opened the box view.
    isClickable_BoxLeftKey = false;
}

void BoxInMonoireLeft::OnBoxClick() {
    logger().Info("BoxLeft Click");
    logger().InfoF("BoxLeft Clickable? {}", TrueFalse(isClickable_BoxLeft));
    if (!isClickable_BoxLeft) return;
    // Read again at this tap, because the key may have been taken since the last visit; a taken
    // key must not be shown again below.
    getKeyTebunko = IsItemTaken(Item::Type::KeyTebunko);
    MoveCloseUp(logger(), View::Monoire_BoxLeft, "BoxInMonoireLeft");
    subCameraBackButtonObj_Box =
        CreateOwnBackButton(scene(), subCameraBackButton_Box, buttonParent, [this] { ZoomBoxBackButtonClick(); });
    logger().Info("BoxLeftのBackButton作成");
    // A locked box swaps its own collider for the lock's. An open one has its lid hidden for the
    // length of the visit and shows the key only if it is still there.
    if (!boxGimmickClear) {
        SetColliderEnabled(boxCollider, false);
        SetColliderEnabled(boxLeftKeyCollider, true);
        isClickable_BoxLeftKey = true;
    } else {
        SetShown(boxCover, false);
        SetColliderEnabled(boxCollider, false);
        if (!getKeyTebunko) SetShown(keyTebunko, true);
    }
    // From here to the end, the right box, this box and the Zabuton listeners are told to stop
    // taking taps. ZoomBoxBackButtonClick holds the matching enable for each, so a new neighbour
    // needs a line in both methods.
    SetColliderEnabled(BoxRightCollider, false);
    DisableClickBoxLeft();
    DisableClickBoxInMonoireRight.Raise();
    DisableClickZabuton.Raise();
}

// Undoes OnBoxClick. The lid and key return to their closed look even for a solved box, since the
// next OnBoxClick sets them again from boxGimmickClear and the pickup's state.
void BoxInMonoireLeft::ZoomBoxBackButtonClick() {
    SetShown(boxCover, true);
    SetShown(keyTebunko, false);
    SetColliderEnabled(boxCollider, true);
    SetColliderEnabled(BoxRightCollider, true);
    isClickable_BoxLeftKey = false;
    EnableClickBoxLeft();
    EnableClickBoxInMonoireRight.Raise();
    EnableClickZabuton.Raise();
    SetColliderEnabled(boxLeftKeyCollider, true);
    MoveCloseUp(logger(), View::Monoire, "BoxInMonoireLeft");
    DestroyBackButton(subCameraBackButtonObj_Box);
}

void BoxInMonoireLeft::OnBoxKeyClick() {
    logger().Info("BoxLeftKey Click");
    logger().InfoF("BoxLeft Clickable? {}", TrueFalse(isClickable_BoxLeftKey));
    // The collider alone is no gate: ZoomBoxBackButtonClick leaves it enabled, so these two flags
    // decide whether the tap opens the lock view.
    if (boxGimmickClear || !isClickable_BoxLeftKey) return;
    MoveCloseUp(logger(), View::Monoire_BoxLeft_Key, "BoxInMonoireLeft");
    // Off while the lock is in view, so that a second tap does not create another back button over
    // the first one's field.
    SetColliderEnabled(boxLeftKeyCollider, false);
    subCameraBackButtonObj_Key =
        CreateOwnBackButton(scene(), subCameraBackButton_Key, buttonParent, [this] { ZoomBoxKeyBackButtonClick(); });
    logger().Info("BoxLeftKeyのBackButton作成");
}

// Goes back one level only. The box is still in close-up, so the lid, the neighbours and the click
// flags stay as they are. OnKeyButton also passes this method to ShowEntryAfter as the way out
// after a solve.
void BoxInMonoireLeft::ZoomBoxKeyBackButtonClick() {
    SetColliderEnabled(boxLeftKeyCollider, true);
    MoveCloseUp(logger(), View::Monoire_BoxLeft, "BoxInMonoireLeft");
    DestroyBackButton(subCameraBackButtonObj_Key);
}

void BoxInMonoireLeft::OnKeyButton() {
    PlayEffect(SE::Button03);
    // Once open, the wheels still spell the word: a second solve would put a key that was
    // already taken back into the box.
    if (boxGimmickClear) return;
    // A missing panel is treated like a wrong word, so the box stays locked.
    if (!passWordPanel || !passWordPanel->CheckClear()) {
        ShowWrongCode(passWordPanel.Get());
        return;
    }
    // The saved flag is what opens the box for a later Start. Without a SaveManager it stays open
    // only as long as this component lives.
    if (SaveManager::instance) SaveManager::instance->SetGimmickFlag(Flag::OpenedBoxInMonoireLeft);
    ShowEntryAfter([this] { ZoomBoxKeyBackButtonClick(); });
    PlayEffect(SE::BoxOpen);
    SetShown(boxCover, false);
    SetShown(keyTebunko, true);
    SetColliderEnabled(boxLeftKeyCollider, true);
    // From now on OnBoxClick shows the contents, and OnBoxKeyClick and OnKeyButton turn taps away.
    boxGimmickClear = true;
    isClickable_BoxLeftKey = false;
}

// isClickable_BoxLeft starts false, so the box ignores taps until this is called. Only the flag is
// passed on; colliders are set separately by the click methods.
void BoxInMonoireLeft::EnableClickBoxLeft() { SetClickable(logger(), isClickable_BoxLeft, "BoxLeft", true); }

void BoxInMonoireLeft::DisableClickBoxLeft() { SetClickable(logger(), isClickable_BoxLeft, "BoxLeft", false); }

ENGINE_REGISTRATION(BoxInMonoireLeft, registry) {
    registry.Register<BoxInMonoireLeft>("BoxInMonoireLeft")
        .Field("boxLeftKeyCollider", &BoxInMonoireLeft::boxLeftKeyCollider)
        .Field("boxCollider", &BoxInMonoireLeft::boxCollider)
        .Field("boxCover", &BoxInMonoireLeft::boxCover)
        .Field("keyTebunko", &BoxInMonoireLeft::keyTebunko)
        .Field("passWordPanel", &BoxInMonoireLeft::passWordPanel)
        .Field("BoxRightCollider", &BoxInMonoireLeft::BoxRightCollider)
        .Field("EnableClickBoxInMonoireRight", &BoxInMonoireLeft::EnableClickBoxInMonoireRight)
        .Field("DisableClickBoxInMonoireRight", &BoxInMonoireLeft::DisableClickBoxInMonoireRight)
        .Field("EnableClickZabuton", &BoxInMonoireLeft::EnableClickZabuton)
        .Field("DisableClickZabuton", &BoxInMonoireLeft::DisableClickZabuton)
        .Field("buttonParent", &BoxInMonoireLeft::buttonParent)
        .Field("subCameraBackButton_Box", &BoxInMonoireLeft::subCameraBackButton_Box)
        .Field("subCameraBackButton_Key", &BoxInMonoireLeft::subCameraBackButton_Key)
        .Field("answer", &BoxInMonoireLeft::answer)
        .Handler("OnBoxClick", &BoxInMonoireLeft::OnBoxClick)
        .Handler("OnBoxKeyClick", &BoxInMonoireLeft::OnBoxKeyClick)
        .Handler("OnKeyButton", &BoxInMonoireLeft::OnKeyButton)
        .Handler("ZoomBoxBackButtonClick", &BoxInMonoireLeft::ZoomBoxBackButtonClick)
        .Handler("ZoomBoxKeyBackButtonClick", &BoxInMonoireLeft::ZoomBoxKeyBackButtonClick)
        .Handler("EnableClickBoxLeft", &BoxInMonoireLeft::EnableClickBoxLeft)
        .Handler("DisableClickBoxLeft", &BoxInMonoireLeft::DisableClickBoxLeft);
}

}  // namespace game
