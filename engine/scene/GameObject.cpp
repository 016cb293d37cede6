/*
 * Keeps the tree of scene objects: ownership, shown state and lookup by path. Each parent owns its
 * children through a list of unique_ptr, so moving an object means moving that pointer between
 * lists. SetActive and SetParent compare the shown state before and after their change, and wake
 * the subtree only when it goes from hidden to shown.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/scene/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Read before the switch flips. Under a hidden parent both readings are false, so turning the
    // child on wakes nothing yet.
    const bool wasShown = activeInHierarchy();
    activeSelf_ = active;
    if (!wasShown && activeInHierarchy()) OnShownChanged(true);
}

void GameObject::OnShownChanged(bool shown) {
    // Before the scene has started, its own start pass runs every step.
    if (shown && scene_.loaded_) scene_.AwakeShownSubtree(*this);
}

GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& child : current->children_)
            if (child->name_ == head) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        current = next;
        // For "a/b" the first round looks for "a" and leaves "b"; a trailing slash leaves nothing
        // and ends the search.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(current);
}

std::string GameObject::Path() const { return parent_ ? parent_->Path() + "/" + name_ : name_; }

void GameObject::SetParent(GameObject* newParent) {
    if (newParent == parent_) return;
    for (const GameObject* o = newParent; o; o = o->parent_)
        assert(o != this && "GameObject::SetParent: an object cannot become its own descendant");
    scene_.AssertNotWalking();
    const bool wasShown = activeInHierarchy();
    auto& from = scene_.SiblingsOf(parent_);
    auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
    assert(it != from.end());
    // Ownership is taken out before the erase, which would otherwise destroy this object; parent_
    // changes only after its old list has been used.
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);
    parent_ = newParent;
    scene_.SiblingsOf(parent_).push_back(std::move(self));
    if (!wasShown && activeInHierarchy()) OnShownChanged(true);
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component, std::string typeName) {
    assert(component && "GameObject::AddComponent: component is null");
    component->owner_ = this;
    if (!typeName.empty()) component->typeName_ = std::move(typeName);
    Component& added = *component;
    components_.push_back(std::move(component));
    // Comes last, so the scene receives a component that already has its owner, type name and
    // place in the list.
    scene_.RegisterComponent(added);
    return added;
}

Component* GameObject::GetComponentByTypeName(std::string_view typeName) const {
    for (const auto& c : components_)
        if (c->TypeName() == typeName) return c.get();
    return nullptr;
}

// Makes a Ref to anything in the subtree read as null while the objects still exist; nothing is
// freed here.
void GameObject::ExpireRecursive() {
    for (auto& child : children_) child->ExpireRecursive();
    for (auto& c : components_) c->life_.Expire();
    life_.Expire();
}

}  // namespace engine
