#pragma once
// The second room's closet: its sliding door is locked by mark buttons pressed in order
// (OpenedOshiire). Once solved, a tap on the lock slides the door open and the futon inside can
// be looked at. The lock, the open closet and the futon share one back button, which always
// returns to the closet close-up with the door shut.

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "Scripts/Gimmicks/SequencePuzzle.h"
#include "engine/input/BoxCollider.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

class Oshiire : public engine::Component {
public:
    engine::Ref<SequencePuzzle> sequencePuzzle;
    std::vector<engine::ObjectRef> marks;            // one per lock button, by position
    engine::Ref<engine::BoxCollider> keyCollider;    // the lock; calls OnOshiireKeyZoomClick
    engine::Ref<engine::BoxCollider> futonCollider;  // the futon; calls OnFutonClick
    engine::ObjectRef fusuma;                        // the sliding door
    glm::vec3 defaultFusumapos{0.0f};                // the shut door's local position, taken at start
    bool isOpenedOshiireKey = false;                 // mirror of OpenedOshiire
    bool isOpenedOshiire = false;                    // the door is open now
    // Level data: the five presses (positions into marks) that open the door.
    std::vector<std::int32_t> answer;

    static constexpr int kPressCount = 5;
    static constexpr float kOpenFusumaZ = 22.23f;  // the open door's local z
    static constexpr double kFusumaOpenDelay = 0.3;
    static constexpr double kMarkBlinkSeconds = 0.2;

    void Start() override;

    // Tap handlers (bound in the scene data).
    void OnOshiireClick();
    void OnOshiireKeyZoomClick();
    void OnKeyButton(int pos);
    void OnFutonClick();
    // Listener of the shared back button.
    void ZoomBackButtonClick();

    // Hides marks[pos] for a moment. Presses in quick succession overlap, each restoring its own.
    engine::Routine MarkOnOff(int pos);
    void FusumaOpen();
    void FusumaClose();
};

}  // namespace game
