#pragma once
// One value animation: drive a vec3 somewhere (a transform's scale, say) from wherever it
// is when the tween starts to a given value. A Tween is only a description; it runs once
// appended to a Sequence (or handed to TweenManager::Play).

#include <functional>

#include <glm/vec3.hpp>

#include "engine/core/LifeToken.h"
#include "engine/tween/Ease.h"

namespace engine {

// What a tween reads and writes. `alive` watches whatever owns the value: once it has
// expired the tween neither reads nor writes it again and simply stops.
struct TweenTarget {
    LifeWatch alive;
    std::function<glm::vec3()> get;
    std::function<void(glm::vec3)> set;
};

struct Tween {
    TweenTarget target;
    glm::vec3 to{0.0f};
    double duration = 0.0;
    Ease ease = kDefaultEase;
};

// Scales `target` to `to` over `duration` seconds (negative counts as 0). The start value
// is read from the target when the tween first starts within its sequence.
Tween ScaleTo(TweenTarget target, glm::vec3 to, double duration, Ease ease = kDefaultEase);
// The same for any other vec3 the target stands for (a position, say).
Tween MoveTo(TweenTarget target, glm::vec3 to, double duration, Ease ease = kDefaultEase);

}  // namespace engine
