/*
 * Runs a piano whose keys play notes and feed a melody lock. OnKenbanClick opens the keyboard's
 * close-up while the lock is unsolved; OnKeyClick sounds each key and passes it on, and the note
 * that completes the melody saves the flag, turns the piano over and opens its bottom cover. Once
 * solved, OnKenbanClick goes straight to turning and opening. ZoomBackButtonClick reverses either
 * state, choosing by isOpenedPianoBottomCover. Cover and body move at different times, so the turn
 * back is a delayed call whose handle is kept in turnBack_ for cancelling.
 */
#include "Scripts/ZoomObjects/Piano.h"

#include <array>

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/Cameras/BackButtons.h"
#include "Scripts/Cameras/ClickableSwitch.h"
#include "Scripts/Cameras/SubCameraZoomSetter.h"
#include "Scripts/Items/ItemBox.h"
#include "Scripts/SaveManager/SaveManager.h"
#include "Scripts/ZoomObjects/RoomObjectActions.h"
#include "engine/core/Log.h"
#include "engine/scene/Registration.h"
#include "engine/scene/Runtime.h"

namespace game {
namespace {

using Flag = SaveManager::GimmickFlag;
using View = SubCameraZoomSetter::subCameraPositions;
using SE = AudioManager::SE;

// The note of each key number, C up to high C.
constexpr std::array<SE, 8> kKeySounds = {SE::piano_C, SE::piano_D, SE::piano_E, SE::piano_F,
                                          SE::piano_G, SE::piano_A, SE::piano_B, SE::piano_highC};

// Key heights are absolute local y values, so a key goes down by 0.03 and each key must rest at
// 0.87 in the scene to come back to its place.
constexpr float kKeyDownY = 0.84f;
constexpr float kKeyUpY = 0.87f;
constexpr double kKeyPressSeconds = 0.1;
constexpr glm::vec3 kTurnedOverRotation{0.0f, 0.0f, 180.0f};
// The body is also lifted when turned over, from -5.2 to -2.0, a rise of 3.2.
constexpr float kTurnedOverY = -2.0f;
constexpr glm::vec3 kUprightRotation{0.0f, 0.0f, 0.0f};
constexpr float kUprightY = -5.2f;
constexpr float kCoverOpenX = -0.5f;
constexpr float kCoverClosedX = 0.0f;
constexpr double kCoverOpenDelay = 0.3;
constexpr double kTurnBackDelay = 0.5;

// Changes one axis and keeps the other two. A null object is ignored, which lets callers pass the
// result of Key or Get without a test.
void SetLocalY(engine::GameObject* object, float y) {
    if (!object) return;
    glm::vec3 p = object->transform().localPosition();
    p.y = y;
    object->transform().SetLocalPosition(p);
}

void SetLocalX(engine::GameObject* object, float x) {
    if (!object) return;
    glm::vec3 p = object->transform().localPosition();
    p.x = x;
    object->transform().SetLocalPosition(p);
}

// The bottom cover slides aside along the piano's width in its opening's wait.
OpeningMotion CoverSlide(engine::GameObject* cover) {
    // With no cover the motion is empty. Otherwise it has one target, the cover's current place
    // with x at -0.5, which is where PianoBottomCoverOpen sets it.
    if (!cover) return {};
    glm::vec3 open = cover->transform().localPosition();
    open.x = kCoverOpenX;
    return {cover, {open}, std::nullopt};
}

}  // namespace

void Piano::Start() {
    if (!SaveManager::instance) engine::Log::Error("Piano: no SaveManager in the scene; the cover starts locked");
    isOpenedPianoBottomCover = IsGimmickSolved(Flag::OpenedPianoCoverBottom);
    if (!isOpenedPianoBottomCover) {
        if (answer.size() != static_cast<std::size_t>(kMelodyLength))
            engine::Log::ErrorF("Piano: the melody (field answer) has {} notes instead of {}", answer.size(),
                                kMelodyLength);
        if (sequencePuzzle) {
            // Clears old presses and hands over the melody with its length. This is skipped when
            // the flag is already saved, since OnKenbanClick then no longer leads to the keyboard.
            sequencePuzzle->userInputs.clear();
            sequencePuzzle->collectAnswer = answer;
            sequencePuzzle->numberOfUserInputs = kMelodyLength;
        } else {
            engine::Log::Error("Piano: no melody lock (field sequencePuzzle)");
        }
    }
    hasHanamiParts = IsItemTaken(Item::Type::HanamiParts00);
    // The piece stays hidden until PianoBottomCoverOpen shows it.
    if (!hasHanamiParts && hanamiParts00) hanamiParts00->SetActive(false);
}

void Piano::OnClick() {
    if (SubCameraZoomSetter::instance) SubCameraZoomSetter::instance->SetSubCameraPosition(View::Piano);
}

// Ignores taps while isClickable_Piano is false, that is from an accepted tap until the back
// button. The flag is read again from the save here, so the choice between opening and playing
// does not rest on the copy made at start.
void Piano::OnKenbanClick() {
    SubCameraZoomSetter* zoom = SubCameraZoomSetter::instance;
    if (isClickable_Piano && zoom) {
        engine::Log::Info("Piano Click");
        isOpenedPianoBottomCover = IsGimmickSolved(Flag::OpenedPianoCoverBottom);
        if (isOpenedPianoBottomCover) {
            // Turned over again before the last back's turn back: that would stand the piano
            // up under the open cover and its back button.
            runtime().routines().CancelInvoke(turnBack_);
            // In place at the piano viewpoint; the keyboard's tap target stays on, and the
            // clickable flag turns its taps away until the back button.
            PianoRotate();
            OpenAfterMoving(*this, kCoverOpenDelay, CoverSlide(pianoBottomCover.Get()),
                            [this] { PianoBottomCoverOpen(); });
        } else {
            zoom->SetSubCameraPosition(View::Piano_Kenban);
            if (kenbanCollider) kenbanCollider->enabled = false;  // the keys take the taps now
        }
        isClickable_Piano = false;
        CreateSharedBackButton(*zoom, [this] { ZoomBackButtonClick(); });
    } else if (!zoom) {
        engine::Log::Error("Piano: no SubCameraZoomSetter in the scene");
    }
    engine::Log::InfoF("Piano Clickable? {}", TrueFalse(isClickable_Piano));
}

void Piano::OnKeyClick(int pos) {
    // The key moves and sounds whether or not it fits the melody. A number outside 0 to 7 has no
    // note, and one outside the key list moves nothing.
    StartCoroutine(KeyPushBack(pos));
    if (pos >= 0 && pos < static_cast<int>(kKeySounds.size())) PlayEffect(kKeySounds[static_cast<std::size_t>(pos)]);
    if (!sequencePuzzle) {
        engine::Log::Error("Piano: no melody lock (field sequencePuzzle)");
        return;
    }
    if (!sequencePuzzle->Press(pos)) return;

    engine::Log::Info("pass");
    PlayEffect(SE::BoxOpen);
    if (SaveManager::instance) SaveManager::instance->SetGimmickFlag(Flag::OpenedPianoCoverBottom);
    if (ItemBox::instance) ItemBox::instance->UseMusicScoreItem();
    if (SubCameraZoomSetter::instance) SubCameraZoomSetter::instance->SetSubCameraPositionAfterEntry(View::Piano);
    // Must be set before the player can go back: ZoomBackButtonClick then shuts the cover and
    // turns the piano back, where it would otherwise only reset the melody.
    isOpenedPianoBottomCover = true;
    PianoRotate();
    OpenAfterMoving(*this, kCoverOpenDelay, CoverSlide(pianoBottomCover.Get()), [this] { PianoBottomCoverOpen(); });
}

void Piano::ZoomBackButtonClick() {
    if (isOpenedPianoBottomCover) {
        PianoBottomCoverClose();
        // A back within 0.3 s of turning over has opened the cover first (OpenAfter), so it is
        // shut here and never left open on the piano turned back.
        turnBack_ = Invoke([this] { PianoRotateBack(); }, kTurnBackDelay);
    } else {
        // A partly played melody is forgotten when the player leaves the keyboard.
        if (sequencePuzzle) sequencePuzzle->ResetInput();
        engine::Log::Info("Piano ResetInput");
    }
    if (kenbanCollider) kenbanCollider->enabled = true;
    SetClickable(isClickable_Piano, "Piano", true);
    if (SubCameraZoomSetter::instance) SubCameraZoomSetter::instance->ZoomBackButtonClick(View::Piano);
}

engine::Routine Piano::KeyPushBack(int pos) {
    Push(pos);
    co_await engine::WaitForSeconds(kKeyPressSeconds);
    Back(pos);
}

void Piano::Push(int pos) { SetLocalY(Key(pos), kKeyDownY); }

void Piano::Back(int pos) { SetLocalY(Key(pos), kKeyUpY); }

// Sets rotation and height outright and keeps x and z, so calling it on a piano already turned
// over changes nothing.
void Piano::PianoRotate() {
    if (!piano) return;
    piano->transform().SetLocalEulerAngles(kTurnedOverRotation);
    SetLocalY(piano.Get(), kTurnedOverY);
}

void Piano::PianoRotateBack() {
    if (!piano) return;
    piano->transform().SetLocalEulerAngles(kUprightRotation);
    SetLocalY(piano.Get(), kUprightY);
}

void Piano::PianoBottomCoverOpen() {
    // Asked again at each opening, because the player may have taken the piece since the last one;
    // a taken piece must not reappear.
    hasHanamiParts = IsItemTaken(Item::Type::HanamiParts00);
    if (hanamiParts00) hanamiParts00->SetActive(!hasHanamiParts);
    SetLocalX(pianoBottomCover.Get(), kCoverOpenX);
}

void Piano::PianoBottomCoverClose() {
    // The piece is hidden along with the cover's closing, so it can't show or be tapped on the
    // upright piano.
    if (hanamiParts00) hanamiParts00->SetActive(false);
    SetLocalX(pianoBottomCover.Get(), kCoverClosedX);
}

engine::GameObject* Piano::Key(int pos) const {
    // The negative test has to come before the cast to an unsigned index. Push and Back pass the
    // null result on to SetLocalY, which ignores it.
    if (pos < 0 || pos >= static_cast<int>(keys.size())) return nullptr;
    return keys[static_cast<std::size_t>(pos)].Get();
}

// The tap handlers are bound in the scene data under these names, so both sides must change
// together.
ENGINE_REGISTRATION(Piano, registry) {
    registry.Register<Piano>("Piano")
        .Field("kenbanCollider", &Piano::kenbanCollider)
        .Field("keys", &Piano::keys)
        .Field("piano", &Piano::piano)
        .Field("pianoBottomCover", &Piano::pianoBottomCover)
        .Field("hanamiParts00", &Piano::hanamiParts00)
        .Field("sequencePuzzle", &Piano::sequencePuzzle)
        .Field("answer", &Piano::answer)
        .Handler("OnClick", &Piano::OnClick)
        .Handler("OnKenbanClick", &Piano::OnKenbanClick)
        .Handler("OnKeyClick", &Piano::OnKeyClick)
        .Handler("ZoomBackButtonClick", &Piano::ZoomBackButtonClick);
}

}  // namespace game
