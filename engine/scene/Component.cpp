/*
 * Forwards a component's requests to its owner object, the scene and the runtime's scheduler.
 * Routines and calls are started with `this` as owner key and the component's own watch;
 * StopAllCoroutines and CancelInvoke find them by that key. owner_ starts null, so none of this
 * may be used from a constructor.
 */
#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
Scene& Component::scene() const { return owner_->scene(); }
Runtime& Component::runtime() const { return owner_->scene().runtime(); }

Logger& Component::logger() const { return runtime().log(); }

RoutineHandle Component::StartCoroutine(Routine routine) {
    return runtime().routines().Start(std::move(routine), this, Watch());
}

void Component::StopCoroutine(RoutineHandle handle) { runtime().routines().Stop(handle); }

void Component::StopAllCoroutines() { runtime().routines().StopOwner(this); }

DelayedCallHandle Component::Invoke(std::function<void()> call, double delaySeconds) {
    return runtime().routines().Invoke(std::move(call), delaySeconds, this, Watch());
}

void Component::CancelInvoke() { runtime().routines().CancelInvoke(this); }

}  // namespace engine
