#pragma once

#include <cassert>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/LifeToken.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;

class GameObject {
public:
    GameObject(Scene& scene, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    // Shown state: activeSelf is the object's own switch; the object is shown (active in
    // hierarchy) when it and every parent are switched on.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return scene_; }
    GameObject* parent() const { return parent_; }
    std::size_t ChildCount() const { return children_.size(); }
    GameObject& Child(std::size_t index) const { return *children_.at(index); }
    // A child by name, or a path of names separated by '/', shown or hidden.
    GameObject* FindChild(std::string_view path) const;
    // The object's path from its root, names joined by '/'.
    std::string Path() const;
    // Re-parents (nullptr: to the scene root), keeping the local placement. Appended last.
    void SetParent(GameObject* newParent);

    // Created in order of creation; the newest object has the highest id.
    long instanceId() const { return instanceId_; }
    bool destroyPending() const { return destroyPending_; }

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent: T must derive from engine::Component");
        return static_cast<T&>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component& AddComponent(std::unique_ptr<Component> component, std::string typeName = {});

    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
        return nullptr;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* c = o->GetComponent<T>()) return c;
        return nullptr;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeHidden = false) const {
        if (!includeHidden && !activeInHierarchy()) return nullptr;
        if (T* c = GetComponent<T>()) return c;
        for (const auto& child : children_)
            if (T* c = child->template GetComponentInChildren<T>(includeHidden)) return c;
        return nullptr;
    }
    Component* GetComponentByTypeName(std::string_view typeName) const;
    std::size_t ComponentCount() const { return components_.size(); }
    Component& ComponentAt(std::size_t index) const { return *components_.at(index); }

    LifeWatch Watch() const { return life_.Watch(); }

private:
    friend class Scene;
    void OnShownChanged(bool shown);
    void ExpireRecursive();

    Scene& scene_;
    std::string name_;
    std::string tag_;
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    long instanceId_ = 0;
    Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    LifeToken life_;
};

using ObjectRef = Ref<GameObject>;

}  // namespace engine
