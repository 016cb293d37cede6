#pragma once
// Where a tap goes: to the topmost shown graphic that takes raycasts (its button, if it or a
// parent has one), else to the nearest enabled collider on a shown object along the ray of
// the camera the player sees the room through. No tap reaches the room through a graphic
// that takes raycasts.
//
// Where a drag goes: to the scroll view under the point it started at, which follows it to
// its end (ScrollView.h); a drag that starts anywhere else moves nothing. A drag is never a
// tap, so one that starts on a button does not press it (the hosts tell the two apart,
// engine/platform/PointerTaps.h).

#include <functional>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/scene/Viewport.h"

namespace engine {

class Runtime;
class Scene;
class GameObject;
class Graphic;
class Button;
class BoxCollider;
class ScrollView;

struct TapHit {
    Graphic* graphic = nullptr;       // set when the user interface took the tap
    Button* button = nullptr;         // the button the graphic belongs to, if any
    BoxCollider* collider = nullptr;  // set when the room took it
    float distance = 0.0f;
};

// Where to tap to reach an object: a UI element's rect centre, or a collider's centre
// through the camera that is shown (reference point). nullopt, with why, when it has neither.
std::optional<glm::vec2> TapPointOf(const Scene& scene, const GameObject& object, std::string& why);
// Whether a tap that hit this reaches the target object (and not something over it).
bool TapReaches(const TapHit& hit, const GameObject& target);

// At a reference point (origin top-left, y down).
TapHit HitTest(const Scene& scene, glm::vec2 referencePoint);
// Runs what the hit is bound to. Returns the hit.
TapHit DeliverTapAtReference(Scene& scene, glm::vec2 referencePoint);
// A gate the game may set on taps that reach the scene's room: a collider it answers false for
// takes the tap and does nothing with it (like a part whose clickable flag is off). One gate a
// scene; an empty function takes it away.
using ColliderTapGate = std::function<bool(const BoxCollider&)>;
void SetColliderTapGate(Scene& scene, ColliderTapGate gate);
// The scene's collider whose tap is being run right now, or nullptr (between taps, in a
// delayed call).
const BoxCollider* ColliderBeingTapped(const Scene& scene);

// From screen pixels: taps outside the game's letterboxed rectangle go nowhere.
void DeliverTap(Scene& scene, glm::vec2 screenPoint, const Viewport& viewport);

// The shown scroll view a drag starting at this reference point moves: the one the topmost
// graphic there is part of, or one lying on that graphic (a page on its panel); nullptr when
// something else is on top there.
ScrollView* ScrollViewAt(const Scene& scene, glm::vec2 referencePoint);

// Makes the runtime's queued taps go through DeliverTap and its drags to the scroll view under
// their start: what every host that takes taps does.
void RouteTaps(Runtime& runtime);

}  // namespace engine
