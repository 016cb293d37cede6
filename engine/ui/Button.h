#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Binding.h"
#include "engine/scene/Component.h"

namespace engine {

// Calls its listeners when tapped: first the bindings from the scene data, then the ones
// code added at run time, each in the order added.
class Button : public Component {
public:
    bool interactable = true;
    std::vector<Binding> onClick;

    int AddListener(std::function<void()> listener);
    void RemoveListener(int id);
    void RemoveAllListeners();
    // A tap on the button (or on a graphic under it that takes raycasts).
    void Click();

private:
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int nextListenerId_ = 1;
};

}  // namespace engine
