/*
 * Builds tween descriptions without reading the target or starting anything; ScaleTo and MoveTo
 * differ only in name and assert text.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace engine {

Tween ScaleTo(TweenTarget target, glm::vec3 to, double duration, Ease ease) {
    // Checked in debug builds only: defining NDEBUG removes the assert.
    assert(target.get && target.set && "ScaleTo: the target needs both get and set");
    return Tween{std::move(target), to, std::max(0.0, duration), ease};
}

Tween MoveTo(TweenTarget target, glm::vec3 to, double duration, Ease ease) {
    assert(target.get && target.set && "MoveTo: the target needs both get and set");
    return Tween{std::move(target), to, std::max(0.0, duration), ease};
}

}  // namespace engine
