/*
 * Runs two locked cupboards, left and right, through the same steps. OnClickLeft or OnClickRight
 * goes to a cupboard; the key tap then opens the door if the lock is solved, or else goes to the
 * lock. A key button tap changes the lock and, on a match, opens the door after 0.6 s and sets the
 * flag. The shared back button, made at the key tap, ends either case and shows an opened door
 * again. The solved flags, hasKyusu and hasHanabira01 are read from the save at Start and later
 * set by a solve.
 */
#include "Scripts/ZoomObjects/Jibukuro.h"

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/Cameras/BackButtons.h"
#include "Scripts/Cameras/ClickableSwitch.h"
#include "Scripts/SaveManager/SaveManager.h"
#include "Scripts/ZoomObjects/RoomObjectActions.h"
#include "engine/core/Log.h"
#include "engine/scene/Registration.h"

namespace game {
namespace {

using Flag = SaveManager::GimmickFlag;
using View = SubCameraZoomSetter::subCameraPositions;

// A cupboard door opening: back out of its groove, then most of its width across.
constexpr float kDoorBehind = 0.25f;
// Sideways travel without a sign; OpenJibukuroDoor picks the sign from the side the door stands
// on.
constexpr float kDoorSlide = 2.6f;
using SE = AudioManager::SE;

constexpr std::size_t kRightWheelCount = 4;

}  // namespace

void Jibukuro::Start() {
    if (!SaveManager::instance) logger().Error("Jibukuro: no SaveManager in the scene; both cupboards stay locked");
    isGimmickClearLeft = IsGimmickSolved(Flag::OpenedJibukuroLeft);
    isGimmickClearRight = IsGimmickSolved(Flag::OpenedJibukuroRight);
    hasKyusu = IsItemTaken(Item::Type::TeaPot);
    hasHanabira01 = IsItemTaken(Item::Type::SakuraParts01);
    // The right lock is set up at every start, solved or not. An empty answer would open the
    // cupboard at the first wheel tap.
    if (answerRight.size() != kRightWheelCount)
        logger().ErrorF("Jibukuro: the right lock's answer has {} pictures instead of {} (field answerRight)",
                        answerRight.size(), kRightWheelCount);
    if (spriteMatchPanel) {
        // The list is filled in code, so sakuramochi, kakuzara and maruzara are entries 0, 1 and
        // 2.
        spriteMatchPanel->spriteRenderers = {sakuramochi, kakuzara, maruzara};
        spriteMatchPanel->Setup(answerRight);
    } else {
        logger().Error("Jibukuro: no right lock (field spriteMatchPanel)");
    }
    // A solved left lock shows its answer, as it was left when it opened.
    if (isGimmickClearLeft && pictureMatchingPanel) pictureMatchingPanel->ShowAnswer();
    // Both items start hidden even behind a solved lock; the key tap shows one that had not been
    // taken by Start.
    SetShown(itemLeft, false);
    SetShown(itemRight, false);
    SetShown(plate, false);
}

void Jibukuro::OnClickLeft() {
    if (SubCameraZoomSetter::instance) SubCameraZoomSetter::instance->SetSubCameraPosition(View::JibukuroLeft);
}

void Jibukuro::OnClickRight() {
    if (SubCameraZoomSetter::instance) SubCameraZoomSetter::instance->SetSubCameraPosition(View::JibukuroRight);
}

void Jibukuro::OnLeftKeyClick() {
    SubCameraZoomSetter* zoom = SubCameraZoomSetter::instance;
    if (!zoom) {
        logger().Error("Jibukuro: no SubCameraZoomSetter in the scene");
        return;
    }
    // Right after a solve the lock stays tappable until the door has gone (0.6 s); a tap then
    // would make a second shared back button and leave the first one over the back arrow for
    // good. The cupboard is already in its nested step: ignore it.
    if (zoom->subCameraBackButtonObj) return;
    if (isGimmickClearLeft) {
        // Still false only if the lock was already solved at Start and the teapot not yet taken
        // then, since a solve sets it true. In that case no solve has shown itemLeft since Start
        // hid it, so it is shown here.
        if (!hasKyusu) {
            SetShown(pointLightLeft, true);
            SetShown(itemLeft, true);
        }
        OpenJibukuroDoor(JibukuroLeftDoor, 0.0);
    } else {
        logger().Info("Key Zoom");
        // Off while the lock is in close-up; a solve or the back tap switches it on again.
        SetColliderEnabled(LeftkeyCollider, false);
        zoom->SetSubCameraPosition(View::JibukuroLeftKey);
    }
    SetShown(plate, true);
    // Made in both branches, so one listener serves a solved and an unsolved cupboard; it tells
    // them apart by whether the door is hidden.
    CreateSharedBackButton(*zoom, [this] { LeftZoomBackButtonClick(View::JibukuroLeft); });
}

void Jibukuro::OnRightKeyClick() {
    logger().InfoF("右側の鍵はクリアした？{}", TrueFalse(isGimmickClearRight));
    SubCameraZoomSetter* zoom = SubCameraZoomSetter::instance;
    if (!zoom) {
        logger().Error("Jibukuro: no SubCameraZoomSetter in the scene");
        return;
    }
    if (zoom->subCameraBackButtonObj) return;  // already in the nested step (see OnLeftKeyClick)
    if (isGimmickClearRight) {
        if (!hasHanabira01) {
            SetShown(pointLightRight, true);
            SetShown(itemRight, true);
        }
        OpenJibukuroDoor(JibukuroRightDoor, 0.0);
    } else {
        logger().Info("Key Zoom");
        SetColliderEnabled(RightkeyCollider, false);
        zoom->SetSubCameraPosition(View::JibukuroRightKey);
    }
    SetShown(plate, true);
    CreateSharedBackButton(*zoom, [this] { RightZoomBackButtonClick(View::JibukuroRight); });
}

void Jibukuro::OnClickLeftKeyButton(int pos) {
    logger().InfoF("{}", pos);
    PlayEffect(SE::Button01);
    if (!pictureMatchingPanel) {
        logger().Error("Jibukuro: no left lock (field pictureMatchingPanel)");
        return;
    }
    pictureMatchingPanel->ChangeActive(pos);
    if (!pictureMatchingPanel->CheckClear()) return;
    if (SubCameraZoomSetter::instance)
        SubCameraZoomSetter::instance->SetSubCameraPositionAfterEntry(View::JibukuroLeft);
    SetColliderEnabled(LeftkeyCollider, true);
    OpenJibukuroDoor(JibukuroLeftDoor, 0.6);
    // Shown at once although the door opens 0.6 s later: until then the door is still in place.
    SetShown(itemLeft, true);
    SetShown(pointLightLeft, true);
    if (SaveManager::instance) SaveManager::instance->SetGimmickFlag(Flag::OpenedJibukuroLeft);
    isGimmickClearLeft = true;
    // Set by the solve, not by taking the teapot. From here on it means that itemLeft has been
    // shown, so a later key tap does not show it again once it is gone.
    hasKyusu = true;
}

void Jibukuro::OnClickRightKeyButton(int pos) {
    logger().InfoF("{}", pos);
    PlayEffect(SE::Button01);
    if (!spriteMatchPanel) {
        logger().Error("Jibukuro: no right lock (field spriteMatchPanel)");
        return;
    }
    // The wheel turns before the check, so the tap that completes the answer is also the one that
    // opens the cupboard.
    spriteMatchPanel->OnClick(pos);
    if (!spriteMatchPanel->CheckClear()) return;
    if (SubCameraZoomSetter::instance)
        SubCameraZoomSetter::instance->SetSubCameraPositionAfterEntry(View::JibukuroRight);
    SetColliderEnabled(RightkeyCollider, true);
    logger().Info("JibukuroRight Open!");
    OpenJibukuroDoor(JibukuroRightDoor, 0.6);
    SetShown(itemRight, true);
    SetShown(pointLightRight, true);
    if (SaveManager::instance) SaveManager::instance->SetGimmickFlag(Flag::OpenedJibukuroRight);
    isGimmickClearRight = true;
    hasHanabira01 = true;
}

void Jibukuro::LeftZoomBackButtonClick(subCameraPositions pos) {
    SetShown(plate, false);
    SetColliderEnabled(LeftkeyCollider, true);
    // A teapot not yet taken stays behind the closed door, hidden by it rather than by us.
    if (JibukuroLeftDoor && !JibukuroLeftDoor->activeSelf()) {
        SetShown(pointLightLeft, false);
        StartCoroutine(CloseJibukuroDoor(JibukuroLeftDoor));
    }
    if (SubCameraZoomSetter::instance) SubCameraZoomSetter::instance->ZoomBackButtonClick(pos);
}

void Jibukuro::RightZoomBackButtonClick(subCameraPositions pos) {
    SetShown(plate, false);
    SetColliderEnabled(RightkeyCollider, true);
    // The door's own active state is the record of an open cupboard. Leaving an unsolved lock
    // finds the door still shown, so the light is left alone and no closing sound plays.
    if (JibukuroRightDoor && !JibukuroRightDoor->activeSelf()) {
        SetShown(pointLightRight, false);
        StartCoroutine(CloseJibukuroDoor(JibukuroRightDoor));
    }
    if (SubCameraZoomSetter::instance) SubCameraZoomSetter::instance->ZoomBackButtonClick(pos);
}

// The callback may run after this call has returned, so it captures its own copy of door. The
// sound starts at once, even when waitTime holds the door back for 0.6 s.
void Jibukuro::OpenJibukuroDoor(engine::ObjectRef door, double waitTime) {
    PlayEffect(SE::FusumaOpen);
    // A back tap before then slides the door away first, and the back handler closes it again.
    OpeningMotion motion;
    motion.part = door.Get();
    if (door) {
        const glm::vec3 at = door->transform().localPosition();
        // Each door slides towards the middle, behind the other one.
        const float across = at.x < 0.0f ? kDoorSlide : -kDoorSlide;
        // Two legs, both measured from the starting position. A door at (-1.3, 0, 0) goes to
        // (-1.3, 0, 0.25) and then to (1.3, 0, 0.25); one at x 1.3 ends at x -1.3. Keeping 0.25 in
        // the second leg holds the door back from its groove while it crosses.
        motion.path = {at + glm::vec3(0.0f, 0.0f, kDoorBehind), at + glm::vec3(across, 0.0f, kDoorBehind)};
    }
    OpenAfterMoving(*this, waitTime, motion, [door] { SetShown(door, false); });
}

// Takes the ref by value so the routine has its own copy. The door is shown before the wait, which
// only adds a frame and makes this function a coroutine.
engine::Routine Jibukuro::CloseJibukuroDoor(engine::ObjectRef door) {
    PlayEffect(SE::FusumaClose);
    SetShown(door, true);
    co_await engine::WaitOneFrame();
}

// The left lock has no answer field here: its panel is only asked through ShowAnswer and
// CheckClear, while the right answer is data of this component. The back listeners are not
// registered, since lambdas call them.
ENGINE_REGISTRATION(Jibukuro, registry) {
    registry.Register<Jibukuro>("Jibukuro")
        .Field("LeftkeyCollider", &Jibukuro::LeftkeyCollider)
        .Field("RightkeyCollider", &Jibukuro::RightkeyCollider)
        .Field("JibukuroLeftDoor", &Jibukuro::JibukuroLeftDoor)
        .Field("JibukuroRightDoor", &Jibukuro::JibukuroRightDoor)
        .Field("itemLeft", &Jibukuro::itemLeft)
        .Field("itemRight", &Jibukuro::itemRight)
        .Field("pointLightLeft", &Jibukuro::pointLightLeft)
        .Field("pointLightRight", &Jibukuro::pointLightRight)
        .Field("plate", &Jibukuro::plate)
        .Field("spriteMatchPanel", &Jibukuro::spriteMatchPanel)
        .Field("pictureMatchingPanel", &Jibukuro::pictureMatchingPanel)
        .Field("sakuramochi", &Jibukuro::sakuramochi)
        .Field("kakuzara", &Jibukuro::kakuzara)
        .Field("maruzara", &Jibukuro::maruzara)
        .Field("answerRight", &Jibukuro::answerRight)
        .Handler("OnClickLeft", &Jibukuro::OnClickLeft)
        .Handler("OnClickRight", &Jibukuro::OnClickRight)
        .Handler("OnLeftKeyClick", &Jibukuro::OnLeftKeyClick)
        .Handler("OnRightKeyClick", &Jibukuro::OnRightKeyClick)
        .Handler("OnClickLeftKeyButton", &Jibukuro::OnClickLeftKeyButton)
        .Handler("OnClickRightKeyButton", &Jibukuro::OnClickRightKeyButton);
}

}  // namespace game
