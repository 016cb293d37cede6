#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <utility>

#include "engine/tween/SequenceState.h"

namespace engine {

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

Sequence TweenManager::NewSequence() {
    sequences_.push_back(std::make_shared<detail::SequenceState>());
    return Sequence(sequences_.back());
}

Sequence TweenManager::Play(Tween tween) {
    Sequence sequence = NewSequence();
    sequence.Append(std::move(tween)).Play();
    return sequence;
}

void TweenManager::Update(double dt) {
    const bool nested = updating_;
    updating_ = true;
    // Sequences made by a setter during this pass are pushed past `count`. Each is held
    // by a copy of its pointer while it runs, in case the vector grows under it.
    const std::size_t count = sequences_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::shared_ptr<detail::SequenceState> sequence = sequences_[i];
        sequence->Advance(dt);
    }
    updating_ = nested;
    RemoveDead();
}

void TweenManager::KillAll() {
    for (std::size_t i = 0; i < sequences_.size(); ++i) {
        const std::shared_ptr<detail::SequenceState> sequence = sequences_[i];
        sequence->Kill(false);
    }
    RemoveDead();
}

std::size_t TweenManager::ActiveCount() const {
    return static_cast<std::size_t>(
        std::count_if(sequences_.begin(), sequences_.end(), [](const auto& sequence) { return sequence->Alive(); }));
}

void TweenManager::RemoveDead() {
    if (updating_) {
        return;
    }
    std::erase_if(sequences_, [](const auto& sequence) { return !sequence->Alive(); });
}

}  // namespace engine
