/*
 * Plays a press as a two-step tween of the object's drawn offset, out to `offset` and back to
 * zero. The component keeps the sequence in motion_, so that a new press or its own destruction
 * can kill the running one.
 */
#include "engine/input/PressMotion.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Registration.h"
#include "engine/scene/Runtime.h"
#include "engine/tween/TweenManager.h"

namespace engine {

void PressMotion::Press() {
    // A quick second press starts again from the top, never from half-way down.
    motion_.Kill(true);
    Transform* t = &transform();
    // The setter hands the current drawn turn back in, so the tween changes only the offset.
    const TweenTarget drawn{gameObject().Watch(), [t] { return t->drawnOffset(); },
                            [t](glm::vec3 v) { t->SetDrawnOffset(v, t->drawnTurn()); }};
    // Each leg takes half the time: 0.16 seconds gives 0.08 out and 0.08 back.
    const double half = seconds * 0.5;
    motion_ = runtime().tweens().NewSequence();
    motion_.Append(MoveTo(drawn, offset, half, Ease::OutQuad))
        .Append(MoveTo(drawn, glm::vec3(0.0f), half, Ease::InOutQuad))
        .Play();
}

void PressMotion::OnDestroy() { motion_.Kill(); }

ENGINE_REGISTRATION(PressMotion, registry) {
    registry.Register<PressMotion>("PressMotion")
        .Field("offset", &PressMotion::offset)
        .Field("seconds", &PressMotion::seconds);
}

}  // namespace engine
