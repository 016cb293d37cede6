#pragma once
// Timed routines: game code that reads as straight lines across frames.
//
//     Routine Blink(Renderer& lamp) {
//         lamp.SetShown(false);
//         co_await WaitForSeconds(0.2);
//         lamp.SetShown(true);
//     }
//     scheduler.Start(Blink(lamp), this, token.Watch());
//
// Calling a routine function only creates it; nothing runs until it is handed to
// RoutineScheduler::Start (or awaited by another routine). From then on it runs
// synchronously up to its first wait, and the scheduler resumes it in the frame update
// where that wait completes (see RoutineScheduler.h for the exact timing rule).
//
// A Routine owns its coroutine frame: destroying a suspended routine destroys its frame,
// and with it any nested routine it is waiting for.
//
// Parameters are copied into the frame, but a reference parameter stays a reference: a
// routine taking `const std::string&` and called with a literal keeps a dangling
// reference after its first wait. Take by value whatever might not outlive the routine,
// and beware of lambda coroutines whose captures die with the lambda object.

#include <cassert>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/Coroutine.h"

namespace engine {

class Routine;
class RoutineScheduler;
struct WaitForSeconds;
struct WaitOneFrame;
struct WaitUntil;

namespace detail {

enum class RoutineWaitKind { None, Seconds, Until, StartChild };

template <class Awaitable>
inline constexpr bool kIsRoutineAwaitable =
    std::is_same_v<Awaitable, WaitForSeconds> || std::is_same_v<Awaitable, WaitOneFrame> ||
    std::is_same_v<Awaitable, WaitUntil> || std::is_same_v<Awaitable, Routine>;

struct RoutinePromise;
using RoutineCoroutine = std::coroutine_handle<RoutinePromise>;

// What the innermost running coroutine of one started routine asked to wait for. The
// awaiters only write the request; the scheduler turns it into a due time once the
// coroutine has suspended, so awaiting needs no access to the scheduler's clock.
struct RoutineWait {
    RoutineWaitKind kind = RoutineWaitKind::None;
    double seconds = 0.0;
    std::function<bool()> until;
    // The coroutine to resume: the started routine or, while it waits for a nested
    // routine, the innermost one of that chain.
    RoutineCoroutine current;
};

struct RoutinePromise {
    // Null until the routine is started; shared by every routine of one nested chain.
    RoutineWait* wait = nullptr;
    // The routine that awaits this one, resumed when this one ends.
    RoutineCoroutine parent;

    Routine get_return_object() noexcept;
    std::suspend_always initial_suspend() noexcept { return {}; }
    // Stay suspended at the end: the scheduler (not the coroutine) moves on to the
    // parent, which keeps nesting free of recursion and of symmetric transfer.
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    // Only the engine's waits can be awaited: each tells the scheduler when to resume,
    // which a foreign awaitable could not.
    template <class Awaitable>
    Awaitable&& await_transform(Awaitable&& awaitable) noexcept {
        static_assert(kIsRoutineAwaitable<std::remove_cvref_t<Awaitable>>,
                      "a Routine can only co_await WaitForSeconds, WaitOneFrame, WaitUntil or a Routine");
        return std::forward<Awaitable>(awaitable);
    }
    // A routine is game code driven from the frame loop; an exception escaping it has no
    // caller to go to, so it is treated as the bug it is.
    [[noreturn]] void unhandled_exception() noexcept { std::terminate(); }
};

}  // namespace detail

class [[nodiscard]] Routine {
public:
    using promise_type = detail::RoutinePromise;

    Routine() = default;
    Routine(Routine&& other) noexcept : coroutine_(std::exchange(other.coroutine_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            coroutine_ = std::exchange(other.coroutine_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // False for a default-constructed or moved-from routine.
    bool Valid() const { return static_cast<bool>(coroutine_); }
    bool Done() const { return coroutine_ && coroutine_.done(); }

    // Awaiting a routine from another routine starts it at once; the awaiting routine
    // goes on when it ends, in the same frame update.
    auto operator co_await() && noexcept;

private:
    friend struct detail::RoutinePromise;
    friend class RoutineScheduler;
    explicit Routine(detail::RoutineCoroutine coroutine) : coroutine_(coroutine) {}
    void Reset() {
        if (coroutine_) {
            coroutine_.destroy();
            coroutine_ = {};
        }
    }

    detail::RoutineCoroutine coroutine_;
};

inline Routine detail::RoutinePromise::get_return_object() noexcept {
    return Routine(RoutineCoroutine::from_promise(*this));
}

namespace detail {

struct NestedRoutineAwaiter {
    RoutineCoroutine child;

    bool await_ready() const noexcept { return false; }
    void await_suspend(RoutineCoroutine parent) const noexcept {
        RoutinePromise& promise = child.promise();
        assert(promise.wait == nullptr && "co_await Routine: that routine was already started");
        promise.wait = parent.promise().wait;
        promise.parent = parent;
        promise.wait->kind = RoutineWaitKind::StartChild;
        promise.wait->current = child;
    }
    void await_resume() const noexcept {}
};

}  // namespace detail

inline auto Routine::operator co_await() && noexcept {
    assert(coroutine_ && "co_await Routine: the routine is empty (moved from?)");
    return detail::NestedRoutineAwaiter{coroutine_};
}

// Resumes in the first frame update at least `seconds` after the frame it was awaited
// in, and never in that same frame (so 0 means the next frame). Negative counts as 0.
struct WaitForSeconds {
    explicit WaitForSeconds(double waitSeconds) : seconds(waitSeconds > 0.0 ? waitSeconds : 0.0) {}
    double seconds;

    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineCoroutine self) const noexcept {
        detail::RoutineWait& wait = *self.promise().wait;
        wait.kind = detail::RoutineWaitKind::Seconds;
        wait.seconds = seconds;
    }
    void await_resume() const noexcept {}
};

// Resumes in the next frame update.
struct WaitOneFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineCoroutine self) const noexcept {
        detail::RoutineWait& wait = *self.promise().wait;
        wait.kind = detail::RoutineWaitKind::Seconds;
        wait.seconds = 0.0;
    }
    void await_resume() const noexcept {}
};

// Resumes in the first frame update, after the one it was awaited in, where `condition`
// returns true. The condition is only ever asked in frame updates, never at the await
// itself: a routine always yields at a WaitUntil, even when it already holds, as frame
// loops of game engines do.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> untilCondition) : condition(std::move(untilCondition)) {
        assert(condition && "WaitUntil: the condition is empty");
    }
    std::function<bool()> condition;

    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineCoroutine self) const {
        detail::RoutineWait& wait = *self.promise().wait;
        wait.kind = detail::RoutineWaitKind::Until;
        wait.until = condition;
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
