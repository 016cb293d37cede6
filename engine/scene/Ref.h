#pragma once
// Handles to game objects and components that turn null when their target is destroyed.

#include "engine/core/LifeToken.h"

namespace engine {

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(T* target, LifeWatch watch) : target_(target), watch_(target ? watch : LifeWatch{}) {}
    // Any live object or component: the handle watches its life token.
    Ref(T* target) : Ref(target, target ? target->Watch() : LifeWatch{}) {}  // NOLINT(google-explicit-constructor)

    template <typename U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : target_(other.Get()), watch_(other.GetWatch()) {}  // NOLINT

    T* Get() const { return watch_.Expired() ? nullptr : target_; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    LifeWatch GetWatch() const { return watch_; }
    void Reset() { *this = Ref(); }

private:
    T* target_ = nullptr;
    LifeWatch watch_;
};

}  // namespace engine
