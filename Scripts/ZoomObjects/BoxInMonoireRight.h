#pragma once
// The right box inside the closet, locked by four suit-mark buttons pressed in a sequence of
// six; it holds the pencil. Two levels of close-up, each with one of the box's own back
// buttons: the box, then its lock. Each press blinks its mark off for a moment.

#include <vector>

#include "Scripts/Cameras/SubCameraZoomSetter.h"
#include "Scripts/Gimmicks/SequencePuzzle.h"
#include "engine/core/EnumTable.h"
#include "engine/input/BoxCollider.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Binding.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Ref.h"

namespace game {

class BoxInMonoireRight : public engine::Component {
public:
    // The mark positions of the lock; a mark button passes its position to OnKeyButton.
#define TATAMI_SUIT_VALUES(X) X(Spade) X(Heart) X(Diamond) X(Club)
    ENGINE_ENUM_MEMBER_WITH_MAX(suit, int, TATAMI_SUIT_VALUES)
#undef TATAMI_SUIT_VALUES

    engine::Ref<engine::BoxCollider> boxRightKeyCollider;  // the mark lock; calls OnBoxKeyClick
    engine::Ref<engine::BoxCollider> boxCollider;          // the box; calls OnBoxClick
    engine::ObjectRef boxCover;                            // the lid: shown while closed
    engine::ObjectRef Pencil;                              // the pickup of Pencil inside
    std::vector<engine::ObjectRef> marks;                  // the four marks, by position
    engine::Ref<SequencePuzzle> sequencePuzzle;
    engine::Ref<engine::BoxCollider> boxLeftCollider;  // the left box's tap target
    bool boxGimmickClear = false;                      // mirror of OpenedBoxInMonoireRight
    bool getPencil = false;
    bool isClickable_BoxRight = false;
    bool isClickable_BoxRightKey = false;  // the lock and its mark buttons take taps
    engine::Signal EnableClickBoxInMonoireLeft;
    engine::Signal DisableClickBoxInMonoireLeft;
    engine::Signal EnableClickZabuton;
    engine::Signal DisableClickZabuton;
    engine::ObjectRef buttonParent;
    engine::ObjectTemplate subCameraBackButton_Box;  // back button of the box close-up
    engine::ObjectTemplate subCameraBackButton_Key;  // back button of the lock close-up
    engine::ObjectRef subCameraBackButtonObj_Box;
    engine::ObjectRef subCameraBackButtonObj_Key;
    // Level data: the six presses that open the box.
    std::vector<suit> answer;

    static constexpr int kPressCount = 6;
    static constexpr double kMarkBlinkSeconds = 0.2;

    void Start() override;

    // Tap handlers (bound in the scene data).
    void OnBoxClick();
    void OnBoxKeyClick();
    void OnKeyButton(int pos);

    // Listener of both back buttons: movepos is the viewpoint to return to, backButtonObj the
    // field holding the button of the step being left (destroyed and cleared).
    void ZoomBackButtonClick(SubCameraZoomSetter::subCameraPositions movepos, engine::ObjectRef& backButtonObj);

    // Hides marks[pos] for a moment. Presses in quick succession overlap, each restoring its own.
    engine::Routine MarkOnOff(int pos);

    // Targets of the closet's, the left box's and the cushions' signals.
    void EnableClickBoxRight();
    void DisableClickBoxRight();
};

}  // namespace game
