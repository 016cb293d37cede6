/*
 * Steps coroutines and delayed calls through one list of heap-allocated entries. Start adds an
 * entry and hands it to Drive, which resumes the coroutine until it asks for a timed or
 * conditional wait; Update later asks WaitOver about live entries and drives or calls those that
 * are due. Ending, stopping and cancelling only set a finished flag, and DestroyFinished removes
 * flagged entries. While busy_ is above zero nothing is removed, so indices, references and
 * running frames stay valid.
 */
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace engine {

// One routine or one delayed call. isCall says which part is in use: routine and wait, or call;
// due and beganInFrame serve both.
struct RoutineScheduler::Entry {
    std::uint64_t id = 0;
    bool isCall = false;
    const void* ownerKey = nullptr;
    LifeWatch owner;
    // Ended, stopped, cancelled or called: waiting to be destroyed.
    bool finished = false;

    Routine routine;
    // The promises of the whole nested chain point at this member, so an Entry must keep its
    // address while its routine lives.
    detail::RoutineWait wait;
    std::function<void()> call;

    // For timed waits and calls. beganInFrame is the frame_ in which the current wait
    // began; nothing resumes within that frame.
    double due = 0.0;
    std::uint64_t beganInFrame = 0;
};

RoutineScheduler::RoutineScheduler() = default;

RoutineScheduler::~RoutineScheduler() {
    assert(busy_ == 0 && "~RoutineScheduler: destroyed from inside one of its routines or calls");
    StopAll();
}

RoutineScheduler::Entry* RoutineScheduler::Add(const void* ownerKey, LifeWatch owner, bool isCall) {
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->isCall = isCall;
    entry->ownerKey = ownerKey;
    entry->owner = std::move(owner);
    entry->beganInFrame = frame_;
    entries_.push_back(std::move(entry));
    return entries_.back().get();
}

RoutineScheduler::Entry* RoutineScheduler::Find(std::uint64_t id, bool isCall) const {
    if (id == 0) {
        return nullptr;
    }
    for (const auto& entry : entries_) {
        if (entry->id == id) {
            // Ids are not reused, so the search can end here. An expired owner is not considered;
            // IsRunning and IsPending add that check.
            return entry->isCall == isCall && !entry->finished ? entry.get() : nullptr;
        }
    }
    return nullptr;
}

RoutineHandle RoutineScheduler::Start(Routine routine, const void* ownerKey, LifeWatch owner) {
    assert(routine.Valid() && "RoutineScheduler::Start: the routine is empty (moved from?)");
    assert(routine.coroutine_.promise().wait == nullptr && "RoutineScheduler::Start: that routine was already started");
    if (owner.Expired()) {
        return {};
    }
    Entry* entry = Add(ownerKey, std::move(owner), false);
    entry->routine = std::move(routine);
    entry->wait.current = entry->routine.coroutine_;
    entry->wait.current.promise().wait = &entry->wait;
    // Read the id now: if the routine ends without waiting, DestroyFinished may free the entry
    // before the return.
    const RoutineHandle handle{entry->id};
    Drive(*entry);
    DestroyFinished();
    return handle;
}

// Example: A awaits B. Resuming A sets current to B and kind to StartChild, so the loop goes round
// and resumes B; when B ends, current goes back to A, which is resumed in the same call. If the
// entry is marked finished meanwhile, the loop stops, and a child just requested does not begin.
void RoutineScheduler::Drive(Entry& entry) {
    ++busy_;
    detail::RoutineWait& wait = entry.wait;
    while (!entry.finished) {
        wait.kind = detail::RoutineWaitKind::None;
        wait.current.resume();
        if (wait.current.done()) {
            // A nested routine's frame belongs to its parent (the awaited temporary), so
            // it is freed when the parent goes on past the co_await.
            const detail::RoutineCoroutine parent = wait.current.promise().parent;
            if (!parent) {
                entry.finished = true;
                break;
            }
            wait.current = parent;
            continue;
        }
        if (wait.kind == detail::RoutineWaitKind::StartChild) {
            continue;
        }
        assert(wait.kind != detail::RoutineWaitKind::None);
        entry.beganInFrame = frame_;
        // For a WaitUntil this value means nothing, as seconds may be left from an earlier wait,
        // and WaitOver does not read it.
        entry.due = now_ + wait.seconds;
        break;
    }
    --busy_;
}

bool RoutineScheduler::WaitOver(Entry& entry) {
    if (entry.beganInFrame >= frame_) {
        return false;
    }
    // With now_ at 2.0 a wait of 0.25 sets due to 2.25: an Update at 2.2 gives false, one at 2.25
    // gives true.
    if (entry.isCall || entry.wait.kind == detail::RoutineWaitKind::Seconds) {
        return now_ >= entry.due - kWaitTolerance;
    }
    assert(entry.wait.kind == detail::RoutineWaitKind::Until);
    ++busy_;
    const bool over = entry.wait.until();
    --busy_;
    if (over) {
        entry.wait.until = nullptr;
    }
    return over;
}

void RoutineScheduler::Update(double now) {
    assert(busy_ == 0 && "RoutineScheduler::Update: called from inside one of its routines or calls");
    now_ = now;
    ++frame_;
    ++busy_;
    // Entries added meanwhile are pushed past `count`: they wait for the next Update.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = *entries_[i];
        if (entry.finished) {
            continue;
        }
        // Checked before WaitOver, so that a condition is not asked after its owner has gone.
        if (entry.owner.Expired()) {
            entry.finished = true;
            continue;
        }
        // A condition may stop its own routine (or every routine) before answering.
        if (!WaitOver(entry) || entry.finished) {
            continue;
        }
        if (entry.isCall) {
            // Marked first, so that during the call its own handle is no longer pending and
            // cancelling it finds nothing.
            entry.finished = true;
            const std::function<void()> call = std::move(entry.call);
            call();
        } else {
            Drive(entry);
        }
    }
    --busy_;
    DestroyFinished();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (Entry* entry = Find(handle.id, false)) {
        entry->finished = true;
        DestroyFinished();
    }
}

void RoutineScheduler::StopOwner(const void* ownerKey) {
    // The loop only sets flags, because destroying a frame runs its locals' destructors, which
    // could change entries_ during the walk.
    for (const auto& entry : entries_) {
        if (!entry->isCall && entry->ownerKey == ownerKey) {
            entry->finished = true;
        }
    }
    DestroyFinished();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const Entry* entry = Find(handle.id, false);
    return entry != nullptr && !entry->owner.Expired();
}

DelayedCallHandle RoutineScheduler::Invoke(std::function<void()> call, double delay, const void* ownerKey,
                                           LifeWatch owner) {
    assert(call && "RoutineScheduler::Invoke: the call is empty");
    if (owner.Expired()) {
        return {};
    }
    Entry* entry = Add(ownerKey, std::move(owner), true);
    entry->call = std::move(call);
    // A negative delay counts as 0: -1 at now_ 3.0 gives due 3.0, and beganInFrame still puts the
    // call off to the next Update.
    entry->due = now_ + std::max(0.0, delay);
    return DelayedCallHandle{entry->id};
}

void RoutineScheduler::CancelInvoke(const void* ownerKey) {
    for (const auto& entry : entries_) {
        if (entry->isCall && entry->ownerKey == ownerKey) {
            entry->finished = true;
        }
    }
    DestroyFinished();
}

void RoutineScheduler::CancelInvoke(DelayedCallHandle handle) {
    if (Entry* entry = Find(handle.id, true)) {
        entry->finished = true;
        DestroyFinished();
    }
}

bool RoutineScheduler::IsPending(DelayedCallHandle handle) const {
    const Entry* entry = Find(handle.id, true);
    return entry != nullptr && !entry->owner.Expired();
}

void RoutineScheduler::StopAll() {
    for (const auto& entry : entries_) {
        entry->finished = true;
    }
    DestroyFinished();
}

std::size_t RoutineScheduler::ActiveCount() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& entry) {
        return !entry->isCall && !entry->finished && !entry->owner.Expired();
    }));
}

std::size_t RoutineScheduler::PendingCallCount() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& entry) {
        return entry->isCall && !entry->finished && !entry->owner.Expired();
    }));
}

void RoutineScheduler::DestroyFinished() {
    if (busy_ > 0) {
        return;
    }
    // Take the finished entries out before destroying them: a routine's locals may, as
    // they are destroyed, start or stop other routines of this scheduler.
    std::vector<std::unique_ptr<Entry>> finished;
    // Keeps the survivors in the order Update runs them: from A, B, C, D with B finished, C and D
    // move down one slot and kept ends at 3.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i]->finished) {
            finished.push_back(std::move(entries_[i]));
        } else {
            if (kept != i) {
                entries_[kept] = std::move(entries_[i]);
            }
            ++kept;
        }
    }
    // Drop the emptied slots before `finished` goes out of scope, so that destructors calling back
    // in meet no null entries.
    entries_.resize(kept);
}

}  // namespace engine
