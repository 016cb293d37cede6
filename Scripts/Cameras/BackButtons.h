#pragma once
// Back buttons of nested close-ups. A room object that opens a nested step creates a back
// button and adds its back handler as the click listener; the object owns the button and
// destroys it when the step ends. The shared button of SubCameraZoomSetter is created and
// destroyed through that class; the functions here serve both kinds.

#include <functional>

#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"

namespace game {

// Makes object a button if the template did not (back buttons are made buttons at run time)
// and adds onClick as a click listener. Returns the button. A click first finishes any opening
// still under way (SubCameraZoomSetter::OpenAfter).
engine::Button& AddBackListener(engine::GameObject& object, std::function<void()> onClick);

// An own back button: a new instance of backButtonTemplate under parent (the scene root when
// parent is gone), with onClick as its listener.
engine::ObjectRef CreateOwnBackButton(engine::Scene& scene, const engine::ObjectTemplate& backButtonTemplate,
                                      const engine::ObjectRef& parent, std::function<void()> onClick);

// Destroys the button (at the end of the frame) if it still exists, and forgets it.
void DestroyBackButton(engine::ObjectRef& button);

}  // namespace game
