#pragma once
// Runs started routines and delayed calls from the frame loop.
//
// Timing rule (the one place it is written down): a wait of s seconds begun in the frame
// at time t completes in the first Update whose now >= t + s - kWaitTolerance. The
// tolerance absorbs float sums of frame steps: at a fixed 1/60 s step a 0.5 s wait begun
// at frame time 0 completes in the update at 30/60, however that time was added up.
// A routine begun or resumed during an Update is never resumed again within that same
// Update, so WaitForSeconds(0) and WaitOneFrame both resume in the next one; delayed
// calls follow the same rule, so a call that invokes itself again runs at most once per
// Update. Outside Update, "the frame at time t" is the last one updated (Now()).
//
// Order: each Update walks routines and delayed calls together, in the order they were
// started or invoked, and runs every one whose wait has completed. A routine keeps its
// place for its whole life, however often it waits; routines and calls added during the
// Update go to the end and are first considered in the next Update.
//
// Owners: every routine and call names an owner key (for StopOwner / CancelInvoke) and a
// LifeWatch. Once the watch has expired the routine is destroyed in the next Update
// without being resumed, and the call is dropped; an already-expired watch at Start or
// Invoke starts nothing. The routine's locals are thus destroyed after their owner: their
// destructors must not touch it.
//
// Stopping a routine from inside itself ends it at its next wait: the code up to there
// still runs (a coroutine cannot be torn down while it runs). Any routine or call may
// start, stop and invoke others during Update.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/LifeToken.h"
#include "engine/routine/Routine.h"

namespace engine {

// Ids start at one so that zero can mean "none" (a default handle stops nothing).
struct RoutineHandle {
    std::uint64_t id = 0;
    bool Valid() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

struct DelayedCallHandle {
    std::uint64_t id = 0;
    bool Valid() const { return id != 0; }
    friend bool operator==(DelayedCallHandle, DelayedCallHandle) = default;
};

class RoutineScheduler {
public:
    static constexpr double kWaitTolerance = 1e-9;

    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait. The handle is invalid when the
    // owner had already expired (the routine is then destroyed without running).
    RoutineHandle Start(Routine routine, const void* ownerKey, LifeWatch owner);
    void Stop(RoutineHandle handle);
    // Stops every routine of that owner; its delayed calls stay (see CancelInvoke).
    void StopOwner(const void* ownerKey);
    bool IsRunning(RoutineHandle handle) const;

    DelayedCallHandle Invoke(std::function<void()> call, double delay, const void* ownerKey, LifeWatch owner);
    // Cancels every pending delayed call of that owner; its routines go on.
    void CancelInvoke(const void* ownerKey);
    void CancelInvoke(DelayedCallHandle handle);
    bool IsPending(DelayedCallHandle handle) const;

    // Ends every routine and drops every delayed call (a scene load ends them all).
    void StopAll();

    // One frame at time `now`: resumes the routines and runs the calls whose wait is over.
    void Update(double now);
    double Now() const { return now_; }

    // Routines that are running (suspended in a wait or, during Update, running).
    std::size_t ActiveCount() const;
    std::size_t PendingCallCount() const;

private:
    struct Entry;

    Entry* Add(const void* ownerKey, LifeWatch owner, bool isCall);
    Entry* Find(std::uint64_t id, bool isCall) const;
    void Drive(Entry& entry);
    bool WaitOver(Entry& entry);
    void DestroyFinished();

    std::vector<std::unique_ptr<Entry>> entries_;
    double now_ = 0.0;
    // Counts Updates; a wait begun during Update n (or after it) can only end in n + 1 or
    // later. Starts at zero so that work scheduled before the first Update sees it.
    std::uint64_t frame_ = 0;
    std::uint64_t nextId_ = 1;
    // Nonzero while a routine or call runs: finished entries are then only marked, and
    // destroyed once nothing of ours is on the stack.
    int busy_ = 0;
};

}  // namespace engine
