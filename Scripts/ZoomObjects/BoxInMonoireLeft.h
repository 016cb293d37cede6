#pragma once
// The left box inside the closet, locked by six letter wheels; it holds the letter box's key.
// Two levels of close-up, each with one of the box's own back buttons: the box, then its lock.
// The box takes taps only once the closet door is open and while no neighbour is looked at.

#include <string>
#include <string_view>

#include "Scripts/Gimmicks/PassWordPanel.h"
#include "engine/input/BoxCollider.h"
#include "engine/scene/Binding.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Ref.h"

namespace game {

class BoxInMonoireLeft : public engine::Component {
public:
    engine::Ref<engine::BoxCollider> boxLeftKeyCollider;  // the letter lock; calls OnBoxKeyClick
    engine::Ref<engine::BoxCollider> boxCollider;         // the box; calls OnBoxClick
    engine::ObjectRef boxCover;                           // the lid: shown while closed
    engine::ObjectRef keyTebunko;                         // the pickup of KeyTebunko inside
    engine::Ref<PassWordPanel> passWordPanel;             // its enter button calls OnKeyButton
    engine::Ref<engine::BoxCollider> BoxRightCollider;    // the right box's tap target
    bool boxGimmickClear = false;                         // mirror of OpenedBoxInMonoireLeft
    bool getKeyTebunko = false;                           // read on each box tap
    bool isClickable_BoxLeft = false;
    bool isClickable_BoxLeftKey = false;
    engine::Signal EnableClickBoxInMonoireRight;
    engine::Signal DisableClickBoxInMonoireRight;
    engine::Signal EnableClickZabuton;
    engine::Signal DisableClickZabuton;
    engine::ObjectRef buttonParent;
    engine::ObjectTemplate subCameraBackButton_Box;  // back button of the box close-up
    engine::ObjectTemplate subCameraBackButton_Key;  // back button of the lock close-up
    engine::ObjectRef subCameraBackButtonObj_Box;
    engine::ObjectRef subCameraBackButtonObj_Key;
    // Level data: the six-letter word, each letter on the wheel alphabet.
    std::string answer;

    static constexpr int kWheelCount = 6;
    // The wheels' alphabet: a blank first, then the letters the lock offers (E before F).
    static constexpr std::string_view kWheelLetters = " UTSRQPOMLKHEFCBA";

    void Start() override;

    // Tap handlers (bound in the scene data).
    void OnBoxClick();
    void OnBoxKeyClick();
    void OnKeyButton();
    // Listeners of the box's own back buttons.
    void ZoomBoxBackButtonClick();
    void ZoomBoxKeyBackButtonClick();

    // Targets of the closet's, the right box's and the cushions' signals.
    void EnableClickBoxLeft();
    void DisableClickBoxLeft();
};

}  // namespace game
