/*
 * Clamps progress, then bends it with the chosen polynomial curve.
 */
#include "engine/tween/Ease.h"

#include <algorithm>

namespace engine {

double EaseValue(Ease ease, double progress) {
    const double t = std::clamp(progress, 0.0, 1.0);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutQuad:
            return t * (2.0 - t);
        case Ease::InOutQuad:
            if (t < 0.5) {
                return 2.0 * t * t;
            } else {
                // Mirrors the first half from the end: t = 0.75 gives u = 0.5 and a result of
                // 0.875.
                const double u = 2.0 - 2.0 * t;
                return 1.0 - u * u / 2.0;
            }
    }
    return t;
}

}  // namespace engine
