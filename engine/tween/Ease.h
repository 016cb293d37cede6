#pragma once
// Easing curves: map a tween's linear progress in [0, 1] to the share of the way from
// its start value to its end value.

namespace engine {

enum class Ease { Linear, OutQuad, InOutQuad };

// What a tween uses when it names no curve: quick start, soft landing, which reads well
// for the small pops and squashes of the room's objects.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// `progress` is clamped to [0, 1]; the result is 0 at 0 and 1 at 1 for every curve.
double EaseValue(Ease ease, double progress);

}  // namespace engine
