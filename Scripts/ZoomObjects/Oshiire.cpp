/*
 * Runs a closet whose door is locked by a sequence of button presses. Start hands the sequence to
 * the lock unless the saved flag says it is solved; OnKeyButton feeds it each press and, on the
 * one that completes it, saves the flag and opens the door after a short delay. Later taps on the
 * lock open the door directly. Two flags are kept apart: isOpenedOshiireKey for the solved lock
 * and isOpenedOshiire for the door standing open, and ZoomBackButtonClick uses both to decide what
 * to undo.
 */
#include "Scripts/ZoomObjects/Oshiire.h"

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/Cameras/BackButtons.h"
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

}  // namespace

void Oshiire::Start() {
    if (!SaveManager::instance) engine::Log::Error("Oshiire: no SaveManager in the scene; the closet starts locked");
    isOpenedOshiireKey = IsGimmickSolved(Flag::OpenedOshiire);
    if (!isOpenedOshiireKey) {
        // The answer needs exactly five entries, each an index into marks. With six marks, 0 to 5
        // pass and 6 is reported; the lock still receives the list unchanged.
        bool inRange = answer.size() == static_cast<std::size_t>(kPressCount);
        for (std::int32_t pos : answer) inRange = inRange && pos >= 0 && static_cast<std::size_t>(pos) < marks.size();
        if (!inRange)
            engine::Log::ErrorF("Oshiire: the sequence (field answer) must be {} positions of the {} marks; it has {}",
                                kPressCount, marks.size(), answer.size());
        if (sequencePuzzle) {
            sequencePuzzle->userInputs.clear();
            sequencePuzzle->collectAnswer = answer;
            sequencePuzzle->numberOfUserInputs = kPressCount;
        } else {
            engine::Log::Error("Oshiire: no button lock (field sequencePuzzle)");
        }
    }
    // The futon takes no taps while the door is shut. Its collider goes on when the door is opened
    // and off again on the way back.
    SetColliderEnabled(futonCollider, false);
    if (fusuma)
        defaultFusumapos = fusuma->transform().localPosition();
    else
        engine::Log::Error("Oshiire: no door (field fusuma)");
    isOpenedOshiire = false;
}

void Oshiire::OnOshiireClick() { MoveCloseUp(View::WashitsuSecond_Oshiire, "Oshiire"); }

// One tap target serves both states: a solved lock opens the door, an unsolved one gets its
// close-up. In both cases the target goes off until the back button, so it can't be tapped twice.
void Oshiire::OnOshiireKeyZoomClick() {
    isOpenedOshiireKey = IsGimmickSolved(Flag::OpenedOshiire);
    if (isOpenedOshiireKey) {
        SetColliderEnabled(futonCollider, true);
        FusumaOpen();
    } else {
        MoveCloseUp(View::WashitsuSecond_OshiireKey, "Oshiire");
    }
    SetColliderEnabled(keyCollider, false);
    SubCameraZoomSetter* zoom = SubCameraZoomSetter::instance;
    if (!zoom) return;
    CreateSharedBackButton(*zoom, [this] { ZoomBackButtonClick(); });
}

// Blink and sound come with each press, right or wrong, before the lock judges it. The steps after
// Press run only when it returns true.
void Oshiire::OnKeyButton(int pos) {
    StartCoroutine(MarkOnOff(pos));
    PlayEffect(SE::Button02);
    if (!sequencePuzzle) {
        engine::Log::Error("Oshiire: no button lock (field sequencePuzzle)");
        return;
    }
    if (!sequencePuzzle->Press(pos)) return;
    isOpenedOshiireKey = true;
    engine::Log::Info("pass");
    if (SaveManager::instance) SaveManager::instance->SetGimmickFlag(Flag::OpenedOshiire);
    MoveCloseUpAfterEntry(View::WashitsuSecond_Oshiire, "Oshiire");
    // A back tap before the door has opened opens it first, and the back shuts it again.
    OpeningMotion motion;
    motion.part = fusuma.Get();
    // The path ends where FusumaOpen will put the door: x and y of the shut position, with only z
    // changed. The two must stay the same or the door would jump at the end of the motion.
    if (fusuma) motion.path = {{defaultFusumapos.x, defaultFusumapos.y, kOpenFusumaZ}};
    OpenAfterMoving(*this, kFusumaOpenDelay, motion, [this] { FusumaOpen(); });
    SetColliderEnabled(futonCollider, true);
}

void Oshiire::OnFutonClick() {
    MoveCloseUp(View::WashitsuSecond_FutonInOshiire, "Oshiire");
    SetColliderEnabled(futonCollider, false);
}

// Serves the lock, the open closet and the futon alike. An unfinished sequence is dropped, so the
// next visit starts from the first press, and the door is shut only if it is open, which also
// keeps its sound from playing for nothing.
void Oshiire::ZoomBackButtonClick() {
    SetColliderEnabled(keyCollider, true);
    SetColliderEnabled(futonCollider, false);
    if (!isOpenedOshiireKey) {
        if (sequencePuzzle) sequencePuzzle->ResetInput();
        engine::Log::Info("Oshiire ResetInput");
    }
    if (isOpenedOshiire) FusumaClose();
    if (SubCameraZoomSetter::instance) SubCameraZoomSetter::instance->ZoomBackButtonClick(View::WashitsuSecond_Oshiire);
}

engine::Routine Oshiire::MarkOnOff(int pos) {
    if (pos < 0 || static_cast<std::size_t>(pos) >= marks.size()) {
        engine::Log::ErrorF("Oshiire: no mark at position {} (field marks has {})", pos, marks.size());
        co_return;
    }
    const engine::ObjectRef mark = marks[static_cast<std::size_t>(pos)];
    if (mark) mark->SetActive(false);
    co_await engine::WaitForSeconds(kMarkBlinkSeconds);
    // The reference is tested again because the mark may have gone during the wait. If one mark is
    // pressed twice 0.1 s apart, the first call shows it at 0.2 s and the second, at 0.3 s, finds
    // it already shown.
    if (mark) mark->SetActive(true);
}

void Oshiire::FusumaOpen() {
    PlayEffect(SE::FusumaOpen);
    // Built from the recorded shut position and not from the current one, so opening twice leaves
    // the door in the same place.
    if (fusuma) fusuma->transform().SetLocalPosition({defaultFusumapos.x, defaultFusumapos.y, kOpenFusumaZ});
    isOpenedOshiire = true;
}

void Oshiire::FusumaClose() {
    PlayEffect(SE::FusumaClose);
    if (fusuma) fusuma->transform().SetLocalPosition(defaultFusumapos);
    isOpenedOshiire = false;
}

ENGINE_REGISTRATION(Oshiire, registry) {
    registry.Register<Oshiire>("Oshiire")
        .Field("sequencePuzzle", &Oshiire::sequencePuzzle)
        .Field("marks", &Oshiire::marks)
        .Field("keyCollider", &Oshiire::keyCollider)
        .Field("futonCollider", &Oshiire::futonCollider)
        .Field("fusuma", &Oshiire::fusuma)
        .Field("answer", &Oshiire::answer)
        .Handler("OnOshiireClick", &Oshiire::OnOshiireClick)
        .Handler("OnOshiireKeyZoomClick", &Oshiire::OnOshiireKeyZoomClick)
        .Handler("OnKeyButton", &Oshiire::OnKeyButton)
        .Handler("OnFutonClick", &Oshiire::OnFutonClick)
        .Handler("ZoomBackButtonClick", &Oshiire::ZoomBackButtonClick);
}

}  // namespace game
