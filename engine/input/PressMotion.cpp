#include "engine/input/PressMotion.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/TransformTweens.h"
#include "engine/tween/TweenManager.h"

namespace engine {

void PressMotion::Press() {
    // A quick second press starts again from the resting place, never from half-way down
    // (which would then become the button's new rest).
    if (motion_.IsActive())
        motion_.Kill(true);
    else
        rest_ = transform().localPosition();
    GameObject& object = gameObject();
    const double half = seconds * 0.5;
    motion_ = runtime().tweens().NewSequence();
    motion_.Append(MoveTo(LocalPositionOf(object), rest_ + offset, half, Ease::OutQuad))
        .Append(MoveTo(LocalPositionOf(object), rest_, half, Ease::InOutQuad))
        .Play();
}

void PressMotion::OnDestroy() { motion_.Kill(); }

}  // namespace engine
