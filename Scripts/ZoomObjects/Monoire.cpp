/*
 * Runs a closet whose door opens once a code has been entered, moving between the closet close-up,
 * the code panel and the open door. Start takes the lock state from the saved flag; a correct
 * entry in OnClickButton sets that flag and goes straight on into OnFusumaClick, the same path a
 * later tap on the door takes. Two flags steer the door: gimmickClear says the lock is solved, and
 * isClickable_Monoire that the door may be tapped open. The panel view and the open door each
 * create a back button, whose listener returns to the closet close-up and destroys it.
 */
#include "Scripts/ZoomObjects/Monoire.h"

#include <algorithm>

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/Cameras/BackButtons.h"
#include "Scripts/Cameras/ClickableSwitch.h"
#include "Scripts/Cameras/SubCameraZoomSetter.h"
#include "Scripts/SaveManager/SaveManager.h"
#include "Scripts/ZoomObjects/RoomObjectActions.h"
#include "engine/core/Log.h"
#include "engine/scene/Registration.h"

namespace game {
namespace {

using Flag = SaveManager::GimmickFlag;
using View = SubCameraZoomSetter::subCameraPositions;
using SE = AudioManager::SE;

constexpr std::size_t kDigitCount = 4;
// Only the open position is a constant. The closed one is read from the scene in Start, while both
// rotations are fixed here.
constexpr glm::vec3 kOpenDoorPosition{-12.26f, -4.34f, 10.14f};
constexpr double kDoorSlideSeconds = 0.45;
constexpr glm::vec3 kOpenDoorRotation{0.0f, 0.0f, 0.0f};
constexpr glm::vec3 kClosedDoorRotation{0.0f, 90.0f, 0.0f};

}  // namespace

void Monoire::Start() {
    SaveManager* save = SaveManager::instance;
    if (!save) logger().Error("Monoire: no SaveManager in the scene; the closet starts locked");
    // The null test comes first, so without a SaveManager this gives false and is not a call
    // through a null pointer.
    gimmickClear = save && save->GetGimmickFlag(Flag::OpenedMonoire);
    if (gimmickClear) {
        SetColliderEnabled(keyCollider, false);
        isClickable_MonoireKey = false;
        isClickable_Monoire = true;
    } else {
        // all_of is true for an empty list, so the size has to be tested as well. A code of 1, 2,
        // 3, 12 has the right length but is reported because 12 is above 9. The report does not
        // stop the start: the panel is still given the code as it stands.
        const bool digits = std::all_of(answer.begin(), answer.end(), [](std::int32_t d) { return d >= 0 && d <= 9; });
        if (answer.size() != kDigitCount || !digits)
            logger().ErrorF("Monoire: the code (field answer) must be {} digits 0-9; it has {} values", kDigitCount,
                            answer.size());
        if (passNumberPanel)
            passNumberPanel->collectAnswer = answer;
        else
            logger().Error("Monoire: no code panel (field passNumberPanel)");
        isClickable_MonoireKey = true;
        isClickable_Monoire = false;
    }
    // The contents are shut in behind the door, whatever the flag says.
    DisableClickBoxInMonoireLeft.Raise();
    DisableClickBoxInMonoireRight.Raise();
    DisableClickZabuton.Raise();
    if (monoireDoor)
        defaultMonoireDoorPosition = monoireDoor->transform().localPosition();
    else
        logger().Error("Monoire: no door (field monoireDoor)");
    // The position recorded above counts as the closed one, so the scene must have the door shut
    // when Start runs; DoorClose sends it back there.
    isDoorOpen = false;
}

void Monoire::OnClick() {
    MoveCloseUp(logger(), View::Monoire, "Monoire");
    logger().Info("Monoire Onclick");
}

// Opens the panel's close-up. Both colliders go off so that neither the panel's own target nor the
// door surface takes taps meant for the dials, and ZoomBackButtonKeyClick brings them back.
void Monoire::OnKeyClick() {
    if (gimmickClear || !isClickable_MonoireKey) return;
    logger().Info("Key Zoom");
    SetColliderEnabled(keyCollider, false);
    SetColliderEnabled(fusumaSurfaceCollider, false);
    isClickable_Monoire = false;
    isClickable_MonoireKey = false;
    MoveCloseUp(logger(), View::MonoireKey, "Monoire");
    subCameraBackButtonObj_key =
        CreateOwnBackButton(scene(), subCameraBackButton_key, buttonParent, [this] { ZoomBackButtonKeyClick(); });
    logger().Info("MonoireKeyのBackButton作成");
}

void Monoire::ZoomBackButtonKeyClick() {
    // Once the lock is solved the panel's collider stays off, which leaves the door surface to
    // take the taps. The surface itself comes back in either case.
    if (!gimmickClear) SetColliderEnabled(keyCollider, true);
    SetColliderEnabled(fusumaSurfaceCollider, true);
    isClickable_MonoireKey = true;
    MoveCloseUp(logger(), View::Monoire, "Monoire");
    DestroyBackButton(subCameraBackButtonObj_key);
    logger().Info("MonoireKeyのBackButton削除");
}

// Checks the entered code and, when it is right, unlocks the closet and opens the door in one go.
// A wrong code changes none of the closet's state, so the player can try again.
void Monoire::OnClickButton() {
    PlayEffect(SE::Button04);
    // The enter button may still be reachable once the closet is open (the code panel's
    // collider no longer covers it); a second solve would open the door over an open door and
    // lose its back button.
    if (gimmickClear) return;
    if (!passNumberPanel || !passNumberPanel->CheckClear()) {
        ShowWrongCode(passNumberPanel.Get());
        return;
    }
    ShowEntryAfter([this] { ZoomBackButtonKeyClick(); });
    // ZoomBackButtonKeyClick makes the panel clickable again and, while gimmickClear is still
    // false, turns its collider on. If it has already run by now, these two lines take that back.
    isClickable_MonoireKey = false;
    SetColliderEnabled(keyCollider, false);
    // OnFusumaClick returns early unless both isClickable_Monoire and gimmickClear are true, so
    // both must be set before the call at the end.
    EnableClickMonoire();
    logger().Info("Monoire Open");
    if (SaveManager::instance) SaveManager::instance->SetGimmickFlag(Flag::OpenedMonoire);
    gimmickClear = true;
    OnFusumaClick();
}

// Opens the door after a tap on its surface, or directly after the code is solved. DoorOpen clears
// isClickable_Monoire, so a second call while the door is open stops at the test and creates no
// second back button.
void Monoire::OnFusumaClick() {
    logger().Info("Fusuma Click");
    logger().InfoF("is Gimmick Clear? {}", TrueFalse(gimmickClear));
    logger().InfoF("is Clickable Monoire? {}", TrueFalse(isClickable_Monoire));
    if (!gimmickClear || !isClickable_Monoire) return;
    DoorOpen();
    // DoorOpen has raised these three signals already, so their targets get each one twice per
    // opening and must accept the repeat.
    EnableClickBoxInMonoireLeft.Raise();
    EnableClickBoxInMonoireRight.Raise();
    EnableClickZabuton.Raise();
    subCameraBackButtonObj_Monoire = CreateOwnBackButton(scene(), subCameraBackButton_Monoire, buttonParent,
                                                         [this] { ZoomBackButtonFusumaClick(); });
    logger().Info("Monoire Fusuma Onclick");
    logger().Info("MonoireのBackButton作成");
}

// Shuts the door, if it is open, before the view returns to the closet. DoorClose also makes the
// door clickable again, which the next OnFusumaClick depends on.
void Monoire::ZoomBackButtonFusumaClick() {
    if (isDoorOpen) DoorClose();
    DisableClickBoxInMonoireLeft.Raise();
    DisableClickBoxInMonoireRight.Raise();
    DisableClickZabuton.Raise();
    MoveCloseUp(logger(), View::Monoire, "Monoire");
    DestroyBackButton(subCameraBackButtonObj_Monoire);
    logger().Info("MonoireのBackButton削除");
}

void Monoire::EnableClickMonoire() { SetClickable(logger(), isClickable_Monoire, "Monoire", true); }

void Monoire::DisableClickMonoire() { SetClickable(logger(), isClickable_Monoire, "Monoire", false); }

void Monoire::DoorOpen() {
    PlayEffect(SE::Monoire);
    if (monoireDoor) {
        // The old pose has to be read before the transform is changed. The door takes its open
        // pose at once, and DrawMovingFrom needs the old one to show the slide over 0.45 s.
        const glm::vec3 wasAt = monoireDoor->transform().localPosition();
        const glm::vec3 wasTurned = monoireDoor->transform().localEulerAngles();
        monoireDoor->transform().SetLocalPosition(kOpenDoorPosition);
        monoireDoor->transform().SetLocalEulerAngles(kOpenDoorRotation);
        DrawMovingFrom(*this, monoireDoor.Get(), wasAt, wasTurned, kDoorSlideSeconds);  // seen sliding open
    }
    isDoorOpen = true;
    DisableClickMonoire();
    EnableClickBoxInMonoireLeft.Raise();
    EnableClickBoxInMonoireRight.Raise();
    EnableClickZabuton.Raise();
}

// Puts the door back without a slide: position and rotation jump to the closed pose.
void Monoire::DoorClose() {
    PlayEffect(SE::Monoire);
    if (monoireDoor) {
        monoireDoor->transform().SetLocalPosition(defaultMonoireDoorPosition);
        monoireDoor->transform().SetLocalEulerAngles(kClosedDoorRotation);
    }
    EnableClickMonoire();
    DisableClickBoxInMonoireLeft.Raise();
    DisableClickBoxInMonoireRight.Raise();
    DisableClickZabuton.Raise();
    isDoorOpen = false;
}

// The tap handlers are bound in the scene data by these names, so a name changed here must change
// there too. State that Start works out, such as gimmickClear and the recorded door position, is
// not registered.
ENGINE_REGISTRATION(Monoire, registry) {
    registry.Register<Monoire>("Monoire")
        .Field("keyCollider", &Monoire::keyCollider)
        .Field("fusumaSurfaceCollider", &Monoire::fusumaSurfaceCollider)
        .Field("passNumberPanel", &Monoire::passNumberPanel)
        .Field("boxInMonoireLeft", &Monoire::boxInMonoireLeft)
        .Field("boxInMonoireRight", &Monoire::boxInMonoireRight)
        .Field("EnableClickBoxInMonoireLeft", &Monoire::EnableClickBoxInMonoireLeft)
        .Field("DisableClickBoxInMonoireLeft", &Monoire::DisableClickBoxInMonoireLeft)
        .Field("EnableClickBoxInMonoireRight", &Monoire::EnableClickBoxInMonoireRight)
        .Field("DisableClickBoxInMonoireRight", &Monoire::DisableClickBoxInMonoireRight)
        .Field("EnableClickZabuton", &Monoire::EnableClickZabuton)
        .Field("DisableClickZabuton", &Monoire::DisableClickZabuton)
        .Field("monoireDoor", &Monoire::monoireDoor)
        .Field("buttonParent", &Monoire::buttonParent)
        .Field("subCameraBackButton_Monoire", &Monoire::subCameraBackButton_Monoire)
        .Field("subCameraBackButton_key", &Monoire::subCameraBackButton_key)
        .Field("answer", &Monoire::answer)
        .Handler("OnClick", &Monoire::OnClick)
        .Handler("OnKeyClick", &Monoire::OnKeyClick)
        .Handler("OnClickButton", &Monoire::OnClickButton)
        .Handler("OnFusumaClick", &Monoire::OnFusumaClick)
        .Handler("ZoomBackButtonKeyClick", &Monoire::ZoomBackButtonKeyClick)
        .Handler("ZoomBackButtonFusumaClick", &Monoire::ZoomBackButtonFusumaClick)
        .Handler("EnableClickMonoire", &Monoire::EnableClickMonoire)
        .Handler("DisableClickMonoire", &Monoire::DisableClickMonoire);
}

}  // namespace game
