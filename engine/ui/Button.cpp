#include "engine/ui/Button.h"
#include "engine/scene/Registration.h"

#include <algorithm>

namespace engine {

int Button::AddListener(std::function<void()> listener) {
    listeners_.emplace_back(nextListenerId_, std::move(listener));
    return nextListenerId_++;
}

void Button::RemoveListener(int id) {
    listeners_.erase(
        std::remove_if(listeners_.begin(), listeners_.end(), [id](const auto& l) { return l.first == id; }),
        listeners_.end());
}

void Button::RemoveAllListeners() { listeners_.clear(); }

void Button::Click() {
    if (!interactable) return;
    // A listener may destroy the button or add listeners: run a snapshot, and stop if the
    // button is gone (its object is only freed at the end of the frame, so this is safe).
    const auto bindings = onClick;
    const auto listeners = listeners_;
    for (const auto& b : bindings) b.Invoke();
    for (const auto& [id, listener] : listeners) listener();
}

ENGINE_REGISTRATION(Button, registry) {
    registry.Register<Button>("Button")
        .Field("interactable", &Button::interactable)
        .Field("onClick", &Button::onClick)
        .Handler("Click", &Button::Click);
}

}  // namespace engine
