#pragma once
// Lifetime tokens: an owner (a game object, a component) holds a LifeToken for as long as
// it lives; anything that must not outlive it (a handle, a routine, a tween, a delayed
// call) keeps a LifeWatch and checks it before touching the owner. A watch on a destroyed
// owner reads as expired, never as a dangling pointer.

#include <memory>

namespace engine {

class LifeWatch;

class LifeToken {
public:
    LifeToken() : alive_(std::make_shared<char>(0)) {}
    LifeToken(const LifeToken&) = delete;
    LifeToken& operator=(const LifeToken&) = delete;
    LifeToken(LifeToken&&) = default;
    LifeToken& operator=(LifeToken&&) = default;

    // Ends the owner's life early (before the token itself is destroyed).
    void Expire() { alive_.reset(); }
    bool Alive() const { return alive_ != nullptr; }
    LifeWatch Watch() const;

private:
    friend class LifeWatch;
    std::shared_ptr<char> alive_;
};

class LifeWatch {
public:
    LifeWatch() = default;
    bool Expired() const { return watched_.expired(); }
    explicit operator bool() const { return !Expired(); }

private:
    friend class LifeToken;
    explicit LifeWatch(const std::shared_ptr<char>& alive) : watched_(alive) {}
    std::weak_ptr<char> watched_;
};

inline LifeWatch LifeToken::Watch() const { return LifeWatch(alive_); }

}  // namespace engine
