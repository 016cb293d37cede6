/*
 * Forwards each handle call to the shared playback state when Live() finds it, and otherwise
 * changes nothing, so a chain of calls on a dead handle still runs through.
 */
#include "engine/tween/Sequence.h"

#include <utility>

#include "engine/tween/SequenceState.h"

namespace engine {

std::shared_ptr<detail::SequenceState> Sequence::Live() const {
    // The lock shares ownership for the length of the call, so the state outlasts it even if the
    // manager lets go meanwhile.
    std::shared_ptr<detail::SequenceState> state = state_.lock();
    return state && state->Alive() ? state : nullptr;
}

Sequence& Sequence::Append(Tween tween) {
    if (auto state = Live()) {
        state->Append(std::move(tween));
    }
    return *this;
}

Sequence& Sequence::AppendInterval(double seconds) {
    if (auto state = Live()) {
        state->AppendInterval(seconds);
    }
    return *this;
}

Sequence& Sequence::SetDelay(double seconds) {
    if (auto state = Live()) {
        state->SetDelay(seconds);
    }
    return *this;
}

Sequence& Sequence::SetLoops(int loops, LoopType /*loopType*/) {
    if (auto state = Live()) {
        state->SetLoops(loops);
    }
    return *this;
}

Sequence& Sequence::Play() {
    if (auto state = Live()) {
        state->Play();
    }
    return *this;
}

void Sequence::Kill(bool complete) {
    if (auto state = Live()) {
        state->Kill(complete);
    }
}

bool Sequence::IsActive() const { return Live() != nullptr; }

bool Sequence::IsPlaying() const {
    auto state = Live();
    return state && state->Playing();
}

double Sequence::Duration() const {
    auto state = Live();
    // A finished sequence reads 0 here, not its former length, because Live() hides it.
    return state ? state->Duration() : 0.0;
}

}  // namespace engine
