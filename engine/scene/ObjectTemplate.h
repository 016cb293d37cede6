#pragma once
// A template ("prefab"): a recipe that builds a tree of objects into a scene. Scene files
// declare them; code instantiates them at run time through Scene::Instantiate.

#include <functional>
#include <memory>
#include <string>

namespace engine {

class GameObject;
class Scene;

class ObjectTemplate {
public:
    // Builds the instance's objects (without running any lifecycle step) and returns its root.
    using Builder = std::function<GameObject*(Scene& scene, GameObject* parent)>;

    ObjectTemplate() = default;
    ObjectTemplate(std::string name, Builder builder)
        : impl_(std::make_shared<const Impl>(Impl{std::move(name), std::move(builder)})) {}

    explicit operator bool() const { return impl_ != nullptr; }
    const std::string& name() const {
        static const std::string none;
        return impl_ ? impl_->name : none;
    }
    GameObject* Build(Scene& scene, GameObject* parent) const {
        return impl_ ? impl_->builder(scene, parent) : nullptr;
    }

private:
    struct Impl {
        std::string name;
        Builder builder;
    };
    std::shared_ptr<const Impl> impl_;
};

}  // namespace engine
