#include "Scripts/Cameras/BackButtons.h"

#include "Scripts/Cameras/SubCameraZoomSetter.h"
#include "engine/core/Log.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"

namespace game {

engine::Button& AddBackListener(engine::GameObject& object, std::function<void()> onClick) {
    engine::Button* button = object.GetComponent<engine::Button>();
    if (!button) button = &object.AddComponent<engine::Button>();
    // A back tap during an opening's wait finishes the opening first, so the back handler finds
    // the close-up as it is meant to be left (the door open, the drawer out).
    button->AddListener([onClick = std::move(onClick)] {
        SubCameraZoomSetter::FinishOpeningsBeforeExit();
        onClick();
    });
    return *button;
}

engine::ObjectRef CreateOwnBackButton(engine::Scene& scene, const engine::ObjectTemplate& backButtonTemplate,
                                      const engine::ObjectRef& parent, std::function<void()> onClick) {
    if (!backButtonTemplate) {
        scene.runtime().log().Error("CreateOwnBackButton: no back button template (not set in the scene data?)");
        return {};
    }
    engine::GameObject* button = scene.Instantiate(backButtonTemplate, parent.Get());
    if (!button) return {};
    AddBackListener(*button, std::move(onClick));
    if (SubCameraZoomSetter::instance) SubCameraZoomSetter::instance->NoteOwnBackButton(button);
    return button;
}

void DestroyBackButton(engine::ObjectRef& button) {
    if (engine::GameObject* object = button.Get()) object->scene().Destroy(object);
    button.Reset();
}

}  // namespace game
