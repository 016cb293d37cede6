#pragma once
// One loaded scene: its tree of objects, the lookups the game uses, instantiation and
// deferred destruction. The lifecycle rules are written down in Component.h.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"

namespace engine {

class BoxCollider;
class Runtime;

class Scene {
public:
    Scene(Runtime& runtime, std::string name);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    // Destroys every object (their OnDestroy runs).
    ~Scene();

    const std::string& name() const { return name_; }
    Runtime& runtime() const { return runtime_; }

    // Creates an object without running any lifecycle step (builders and loaders use this;
    // the step runs when the scene starts or the instance is activated).
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);

    std::size_t RootCount() const { return roots_.size(); }
    GameObject& Root(std::size_t index) const { return *roots_.at(index); }

    // The first shown object with this name, in tree order; a name with '/' is a path from a
    // root object. Hidden objects are not found.
    GameObject* Find(std::string_view nameOrPath) const;
    // Every shown object with this name, in tree order.
    std::vector<GameObject*> FindAll(std::string_view name) const;
    // Any object (shown or hidden) by its path from a root: for loaders and tools.
    GameObject* FindByPath(std::string_view path) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    // Every component of type T on a shown object (or on any object), in creation order:
    // for a loaded scene file that is the file's order, parents before children.
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeHidden = false) const {
        std::vector<T*> found;
        for (Component* c :
             ComponentsOfType(typeid(T), [](Component* any) { return dynamic_cast<T*>(any) != nullptr; }))
            if (c->Watch() && (includeHidden || c->gameObject().activeInHierarchy()))
                found.push_back(static_cast<T*>(c));
        return found;
    }
    // Depth-first, parents before children, shown and hidden.
    void ForEachObject(const std::function<void(GameObject&)>& visit) const;

    // Builds the template's instance at the root (or as the last child of parent), then runs
    // the creation steps of its shown components; start steps follow before the next frame.
    GameObject* Instantiate(const ObjectTemplate& objectTemplate, GameObject* parent = nullptr);
    // Destruction takes effect at the end of the frame.
    void Destroy(GameObject* object);

    // Lifecycle passes, driven by the runtime.
    void RunCreationAndStartSteps();  // once, when the scene is loaded
    void RunPendingStarts();          // at the beginning of each frame
    void UpdateComponents();          // each frame
    void FlushDestroyed();            // at the end of each frame

    // Keeps data that instances refer to (the scene file's templates) alive with the scene.
    void KeepAlive(std::shared_ptr<const void> data) { keptAlive_.push_back(std::move(data)); }

    // What the tap router keeps with the scene (engine/input/TapRouter.h).
    struct TapState {
        std::function<bool(const BoxCollider&)> colliderGate;
        const BoxCollider* beingTapped = nullptr;
    };
    TapState& tapState() { return tapState_; }
    const TapState& tapState() const { return tapState_; }

private:
    friend class GameObject;
    // The components that are a T, kept until a component is added or removed: taps and
    // frames ask for the same few types over and over.
    const std::vector<Component*>& ComponentsOfType(std::type_index type, bool (*isA)(Component*)) const;
    void RegisterComponent(Component& component);
    void AssertNotWalking() const;
    void AwakeShownSubtree(GameObject& root);
    void DestroyNow(GameObject& object);
    std::vector<std::unique_ptr<GameObject>>& SiblingsOf(GameObject* parent);

    Runtime& runtime_;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Component*> components_;
    long componentsVersion_ = 0;
    struct TypeCache {
        long version = -1;
        std::vector<Component*> components;
    };
    mutable std::unordered_map<std::type_index, TypeCache> typeCaches_;
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<ObjectRef> pendingDestroy_;
    long nextInstanceId_ = 1;
    bool loaded_ = false;
    mutable int walkDepth_ = 0;
    std::vector<std::shared_ptr<const void>> keptAlive_;
    TapState tapState_;
};

}  // namespace engine
