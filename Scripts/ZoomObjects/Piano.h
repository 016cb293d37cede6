#pragma once
// The piano: its keyboard is played in a close-up; the melody of the music score turns the
// piano over and slides open the cover on its underside, behind which lies a hanami piece.
// Once the melody has been played, a tap on the keyboard turns the piano over in place.

#include <cstdint>
#include <vector>

#include "Scripts/Gimmicks/SequencePuzzle.h"
#include "engine/input/BoxCollider.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

class Piano : public engine::Component {
public:
    engine::Ref<engine::BoxCollider> kenbanCollider;  // the keyboard; while enabled it takes the taps
    std::vector<engine::ObjectRef> keys;              // by key number, the argument of OnKeyClick
    engine::ObjectRef piano;                          // the body, turned over and back
    engine::ObjectRef pianoBottomCover;
    engine::ObjectRef hanamiParts00;  // the pickup under the cover
    engine::Ref<SequencePuzzle> sequencePuzzle;
    bool isOpenedPianoBottomCover = false;  // copy of OpenedPianoCoverBottom
    bool hasHanamiParts = false;            // copy of the acquisition flag of HanamiParts00
    bool isClickable_Piano = true;          // false while the keyboard step is open
    // Level data: the melody, ten key numbers 0-7, handed to the lock while unsolved.
    std::vector<std::int32_t> answer;

    static constexpr std::int32_t kMelodyLength = 10;

    void Start() override;

    // Tap handlers (bound in the scene data).
    void OnClick();
    void OnKenbanClick();
    void OnKeyClick(int pos);
    // Listener of the shared back button.
    void ZoomBackButtonClick();

    // One key press: down, 0.1 s, up. Presses overlap freely.
    engine::Routine KeyPushBack(int pos);

private:
    void Push(int pos);
    void Back(int pos);
    void PianoRotate();
    void PianoRotateBack();
    void PianoBottomCoverOpen();
    void PianoBottomCoverClose();
    engine::GameObject* Key(int pos) const;

    engine::DelayedCallHandle turnBack_;  // the turn back after the back button, while pending
};

}  // namespace game
