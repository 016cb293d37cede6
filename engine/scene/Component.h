#pragma once
// Base of everything that lives on a game object. Lifecycle, in one place:
//
//  * Creation step (Awake): runs once, the first time the component's object is shown.
//    When a scene loads, every component on a shown object gets its creation step (in tree
//    order) before any start step runs. A component on a hidden object waits until its
//    object is first shown, and then runs it at once, inside SetActive(true). A component
//    instantiated later runs it at once, after its whole instance has been built and its
//    references resolved.
//  * Start step (Start): runs once, after the creation step, while the object is shown.
//    At scene load: after every creation step of the scene. Otherwise: at the beginning of
//    the next frame, before any Update. A component hidden again before that waits until
//    it is shown once more.
//  * Update: every frame, for started components on shown objects.
//  * OnDestroy: when the object is destroyed, which happens at the end of the frame in
//    which Destroy was called (or when the scene is replaced). Handles (Ref) to the object
//    and its components read as null from then on.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/LifeToken.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class Runtime;
class Logger;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Scene& scene() const;
    Runtime& runtime() const;
    // The runtime's logger (runtime().log()), where the component's log lines go.
    Logger& logger() const;
    // The name the component was registered under ("" for unregistered types).
    const std::string& TypeName() const { return typeName_; }

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDestroy() {}

    // Timed routines and delayed calls owned by this component: they end with it.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();
    DelayedCallHandle Invoke(std::function<void()> call, double delaySeconds);
    void CancelInvoke();

    LifeWatch Watch() const { return life_.Watch(); }
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;
    std::string typeName_;
    LifeToken life_;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
};

}  // namespace engine
