/*
 * Keeps the tree of objects and a flat list of their components, and drives each component through
 * Awake, Start, Update and OnDestroy. The tree owns the objects; the component list, type caches
 * and queues only refer to them. Until RunCreationAndStartSteps sets loaded_, objects are built
 * without lifecycle steps; afterwards new components on shown objects awake at once and queue for
 * Start. Destruction is likewise queued and carried out by FlushDestroyed, so pointers hold during
 * a frame's updates.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

Scene::Scene(Runtime& runtime, std::string name) : runtime_(runtime), name_(std::move(name)) {}

// Each DestroyNow erases its root from roots_, which is what ends the loop.
Scene::~Scene() {
    while (!roots_.empty()) DestroyNow(*roots_.back());
}

// A null parent makes the object a root. The scene's tree owns it; the returned reference is valid
// until the object is destroyed.
GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
    AssertNotWalking();
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    object->instanceId_ = nextInstanceId_++;
    object->parent_ = parent;
    GameObject& created = *object;
    SiblingsOf(parent).push_back(std::move(object));
    return created;
}

std::vector<std::unique_ptr<GameObject>>& Scene::SiblingsOf(GameObject* parent) {
    return parent ? parent->children_ : roots_;
}

// Visits parents before their children, hidden objects included. The depth is a counter rather
// than a flag so that a visitor may start another walk, such as FindAll.
void Scene::ForEachObject(const std::function<void(GameObject&)>& visit) const {
    // The visitor must not add, move or free objects while the tree is walked.
    ++walkDepth_;
    const std::function<void(GameObject&)> walk = [&](GameObject& o) {
        visit(o);
        for (std::size_t i = 0; i < o.ChildCount(); ++i) walk(o.Child(i));
    };
    for (const auto& root : roots_) walk(*root);
    --walkDepth_;
}

void Scene::AssertNotWalking() const {
    assert(walkDepth_ == 0 && "Scene: the object tree was edited from inside ForEachObject; collect first, then edit");
}

// Finds hidden objects too. For "Room/Table/Lamp" the head is "Room" and that root is asked for
// "Table/Lamp"; if it has no such child, the next root named "Room" is tried.
GameObject* Scene::FindByPath(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->name() != head) continue;
        if (slash == std::string_view::npos) return root.get();
        if (GameObject* found = root->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// Returns shown objects only. A text with a slash is a path from a root, while a plain name
// matches at any depth, the first in depth-first order.
GameObject* Scene::Find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        GameObject* found = FindByPath(nameOrPath);
        return found && found->activeInHierarchy() ? found : nullptr;
    }
    // Hidden subtrees are skipped whole: nothing under a hidden object is shown.
    const std::function<GameObject*(GameObject&)> walk = [&](GameObject& o) -> GameObject* {
        if (!o.activeSelf()) return nullptr;
        if (o.name() == nameOrPath) return &o;
        for (std::size_t i = 0; i < o.ChildCount(); ++i)
            if (GameObject* found = walk(o.Child(i))) return found;
        return nullptr;
    };
    for (const auto& root : roots_)
        if (GameObject* found = walk(*root)) return found;
    return nullptr;
}

std::vector<GameObject*> Scene::FindAll(std::string_view name) const {
    std::vector<GameObject*> found;
    ForEachObject([&](GameObject& o) {
        if (o.name() == name && o.activeInHierarchy()) found.push_back(&o);
    });
    return found;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    ForEachObject([&](GameObject& o) {
        if (o.CompareTag(tag) && o.activeInHierarchy()) found.push_back(&o);
    });
    return found;
}

// Before the scene is loaded the instance is only built; RunCreationAndStartSteps wakes it later
// with the rest.
GameObject* Scene::Instantiate(const ObjectTemplate& objectTemplate, GameObject* parent) {
    assert(objectTemplate && "Scene::Instantiate: the template is empty (not set in the scene data?)");
    GameObject* instance = objectTemplate.Build(*this, parent);
    if (instance && loaded_ && instance->activeInHierarchy()) AwakeShownSubtree(*instance);
    return instance;
}

// Only marks and queues; the object keeps working until FlushDestroyed. Null and repeated calls do
// nothing.
void Scene::Destroy(GameObject* object) {
    if (!object || object->destroyPending_) return;
    object->destroyPending_ = true;
    pendingDestroy_.emplace_back(object);
}

// The list is rebuilt only when a component was added or removed since it was last filled. It is
// keyed by type alone, so isA must be the same test on every call for that type. A later call may
// rewrite the returned list, so don't hold it across changes to the scene.
const std::vector<Component*>& Scene::ComponentsOfType(std::type_index type, bool (*isA)(Component*)) const {
    TypeCache& cache = typeCaches_[type];
    if (cache.version != componentsVersion_) {
        cache.components.clear();
        for (Component* c : components_)
            if (isA(c)) cache.components.push_back(c);
        cache.version = componentsVersion_;
    }
    return cache.components;
}

void Scene::RegisterComponent(Component& component) {
    components_.push_back(&component);
    ++componentsVersion_;
    // A component added to a shown object of a running scene starts its life at once.
    if (loaded_ && component.gameObject().activeInHierarchy()) {
        // Set before the call, so that showing the object again from within Awake does not run
        // Awake twice.
        component.awoken_ = true;
        component.Awake();
        component.startQueued_ = true;
        pendingStarts_.emplace_back(&component);
    }
}

// Wakes what is shown under root and has not been woken, and queues Start for what has not
// started. It can run repeatedly on the same subtree, as the flags keep each step from being
// repeated.
void Scene::AwakeShownSubtree(GameObject& root) {
    // Collect first: a creation step may instantiate, re-parent or show other objects.
    std::vector<Ref<Component>> toWake;
    const std::function<void(GameObject&)> walk = [&](GameObject& o) {
        if (!o.activeSelf()) return;
        // The second half catches components that awoke earlier but were hidden when their Start
        // came up.
        for (auto& c : o.components_)
            if (!c->awoken_ || (!c->started_ && !c->startQueued_)) toWake.emplace_back(c.get());
        for (auto& child : o.children_) walk(*child);
    };
    walk(root);
    for (auto& ref : toWake) {
        Component* c = ref.Get();
        // An earlier Awake in this loop may have destroyed or hidden this one; a hidden one is
        // left for the next time it is shown.
        if (!c || !c->gameObject().activeInHierarchy()) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        if (!c->started_ && !c->startQueued_) {
            c->startQueued_ = true;
            pendingStarts_.push_back(ref);
        }
    }
}

// Every shown object awakes before the first Start runs, so a Start may rely on the Awake of other
// objects.
void Scene::RunCreationAndStartSteps() {
    assert(!loaded_ && "Scene::RunCreationAndStartSteps: runs once per scene");
    loaded_ = true;
    for (auto& root : roots_)
        if (root->activeSelf()) AwakeShownSubtree(*root);
    RunPendingStarts();
}

void Scene::RunPendingStarts() {
    std::vector<Ref<Component>> starting;
    // Starts queued by a Start step go into the emptied list and run at the next call, not in this
    // loop.
    starting.swap(pendingStarts_);
    for (auto& ref : starting) {
        Component* c = ref.Get();
        if (!c) continue;
        // Cleared even when the component is skipped below; otherwise AwakeShownSubtree would take
        // it as still queued and never queue it again.
        c->startQueued_ = false;
        // Hidden again before its turn: it starts when it is shown once more.
        if (c->started_ || !c->gameObject().activeInHierarchy()) continue;
        c->started_ = true;
        c->Start();
    }
}

void Scene::UpdateComponents() {
    // Components added during the pass wait for the next frame; none is removed before
    // the end of the frame, so the pointers stay valid.
    const std::size_t count = components_.size();
    // Walked by index because a component added during Update may make the vector reallocate.
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c->started_ && c->gameObject().activeInHierarchy()) c->Update();
    }
}

void Scene::FlushDestroyed() {
    // Repeats until the queue stays empty, since an OnDestroy may ask for further objects to be
    // destroyed.
    while (!pendingDestroy_.empty()) {
        std::vector<ObjectRef> destroying;
        destroying.swap(pendingDestroy_);
        // With a parent and its child both queued, the child is freed along with the parent and
        // its reference then yields null.
        for (auto& ref : destroying)
            if (GameObject* o = ref.Get()) DestroyNow(*o);
    }
}

void Scene::DestroyNow(GameObject& object) {
    AssertNotWalking();
    // OnDestroy first for the whole subtree, while every object still exists.
    std::vector<GameObject*> subtree;
    const std::function<void(GameObject&)> collect = [&](GameObject& o) {
        subtree.push_back(&o);
        for (auto& child : o.children_) collect(*child);
    };
    collect(object);
    // Components that never awoke get no OnDestroy.
    for (GameObject* o : subtree)
        for (auto& c : o->components_)
            if (c->awoken_) c->OnDestroy();
    // Must come before the erase below, which recognises the components to drop by their expired
    // Watch().
    object.ExpireRecursive();

    components_.erase(std::remove_if(components_.begin(), components_.end(), [](Component* c) { return !c->Watch(); }),
                      components_.end());
    // Makes ComponentsOfType rebuild its lists, which may still hold pointers to the components
    // about to be freed.
    ++componentsVersion_;
    auto& siblings = SiblingsOf(object.parent_);
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &object; });
    if (it != siblings.end()) siblings.erase(it);  // the object is freed here
}

}  // namespace engine
