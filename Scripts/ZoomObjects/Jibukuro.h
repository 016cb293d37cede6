#pragma once
// The pair of small wall cupboards with sliding doors. The left one is locked by picture
// toggles and holds the teapot; the right one by four picture wheels and holds a cherry petal.
// A solved lock's tap opens its door in place; the shared back button closes it again.

#include <cstdint>
#include <vector>

#include "Scripts/Cameras/SubCameraZoomSetter.h"
#include "Scripts/Gimmicks/PictureMatchingPanel.h"
#include "Scripts/Gimmicks/SpriteMatchPanel.h"
#include "engine/input/BoxCollider.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"

namespace game {

class Jibukuro : public engine::Component {
public:
    engine::Ref<engine::BoxCollider> LeftkeyCollider;   // taps call OnLeftKeyClick
    engine::Ref<engine::BoxCollider> RightkeyCollider;  // taps call OnRightKeyClick
    engine::ObjectRef JibukuroLeftDoor;                 // shown = closed
    engine::ObjectRef JibukuroRightDoor;
    engine::ObjectRef itemLeft;   // the TeaPot pickup
    engine::ObjectRef itemRight;  // the SakuraParts01 pickup
    engine::ObjectRef pointLightLeft;
    engine::ObjectRef pointLightRight;
    engine::ObjectRef plate;                                 // shown while a lock or an open cupboard is looked at
    engine::Ref<SpriteMatchPanel> spriteMatchPanel;          // the right lock; wheels call OnClickRightKeyButton(0-3)
    engine::Ref<PictureMatchingPanel> pictureMatchingPanel;  // the left lock; buttons call OnClickLeftKeyButton
    bool isGimmickClearLeft = false;                         // copy of OpenedJibukuroLeft
    bool isGimmickClearRight = false;                        // copy of OpenedJibukuroRight
    bool hasKyusu = false;       // the teapot was taken at start, or the left lock solved since
    bool hasHanabira01 = false;  // the petal was taken at start, or the right lock solved since
    // The right lock's three candidate pictures, in wheel order.
    engine::Ref<engine::Image> sakuramochi;
    engine::Ref<engine::Image> kakuzara;
    engine::Ref<engine::Image> maruzara;
    // Level data: the picture index (0-2) each of the right lock's four wheels must show.
    std::vector<std::int32_t> answerRight;

    void Start() override;

    // Tap handlers (bound in the scene data).
    void OnClickLeft();
    void OnClickRight();
    void OnLeftKeyClick();
    void OnRightKeyClick();
    void OnClickLeftKeyButton(int pos);
    void OnClickRightKeyButton(int pos);

private:
    using subCameraPositions = SubCameraZoomSetter::subCameraPositions;

    // Listeners of the shared back button; pos is the cupboard's close-up to return to.
    void LeftZoomBackButtonClick(subCameraPositions pos);
    void RightZoomBackButtonClick(subCameraPositions pos);
    // Seconds as a double, so that 0.6 s ends on the frame a 60 fps clock reaches 0.6.
    void OpenJibukuroDoor(engine::ObjectRef door, double waitTime);
    engine::Routine CloseJibukuroDoor(engine::ObjectRef door);
};

}  // namespace game
