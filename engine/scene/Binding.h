#pragma once
// Bindings of taps, clicks and signals to handler methods, as the scene data wires them.

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {

// A handler method registered for a component type: no argument, or one int.
struct HandlerInfo {
    std::string name;
    bool takesInt = false;
    std::function<void(Component&, int)> call;
};

class Binding {
public:
    Binding() = default;
    Binding(Ref<Component> target, const HandlerInfo* handler, int arg = 0)
        : target_(target), handler_(handler), arg_(arg) {}

    // Calls the handler; a binding whose target was destroyed does nothing.
    void Invoke() const {
        if (Component* c = target_.Get(); c && handler_) handler_->call(*c, arg_);
    }
    explicit operator bool() const { return target_ && handler_; }
    Component* target() const { return target_.Get(); }
    const HandlerInfo* handler() const { return handler_; }
    int arg() const { return arg_; }

private:
    Ref<Component> target_;
    const HandlerInfo* handler_ = nullptr;
    int arg_ = 0;
};

// A list of bindings raised in order; one without targets does nothing.
class Signal {
public:
    std::vector<Binding> targets;

    void Raise() const {
        // A handler may change the list (it is scene data, but code may add to it); walk a copy.
        const std::vector<Binding> snapshot = targets;
        for (const Binding& b : snapshot) b.Invoke();
    }
    bool empty() const { return targets.empty(); }
};

}  // namespace engine
