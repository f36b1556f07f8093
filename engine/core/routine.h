// Routines: timed sequences written as C++20 coroutines. A routine belongs to
// the component that started it, is resumed only by the world's scheduler and
// never outlives its owner.
//
//   Routine Door::open() {
//       co_await WaitSeconds{0.5f};
//       ...
//   }
//   startRoutine(open());
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace sl {

class Component;
struct RoutineState;

/// What a suspended routine waits for.
enum class WaitKind : uint8_t {
    None,
    Frame,        // the next frame's routine phase
    Seconds,      // scaled seconds (stops at time scale 0)
    RealSeconds,  // unscaled seconds
    PhysicsStep,  // after the next physics step
    EndOfFrame,   // the end of this (or, if past, the next) frame
};

/// Identifies a started routine for Component::stopRoutine. 0 is "none".
using RoutineId = uint64_t;

/// The routines a component owns, oldest first: a list threaded through their
/// states, so stopping one owner's routines costs what it has, not what the
/// world runs. Kept by the scheduler only.
struct OwnedRoutines {
    RoutineState* first = nullptr;
    RoutineState* last = nullptr;
};

/// The return type of a routine function. Move-only; owns its coroutine until
/// started (or awaited by another routine).
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> parent;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_)
                h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_)
            h_.destroy();
    }

    bool valid() const { return static_cast<bool>(h_); }
    Handle release() { return std::exchange(h_, {}); }

    /// Awaiting a routine runs it as a sub-routine: the caller resumes when it ends.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() && { return Awaiter{h_}; }

private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;
};

namespace detail {
/// Records the wait on the routine's state; defined with the scheduler.
void suspendOn(Routine::Handle h, WaitKind kind, double seconds);
}  // namespace detail

/// Waits `seconds` of scaled time; 0 or less resumes in the next frame.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::suspendOn(h, WaitKind::Seconds, seconds);
    }
    void await_resume() const noexcept {}
};

/// Waits `seconds` of real time; runs while the time scale is 0.
struct WaitRealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::suspendOn(h, WaitKind::RealSeconds, seconds);
    }
    void await_resume() const noexcept {}
};

/// Waits until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::suspendOn(h, WaitKind::Frame, 0); }
    void await_resume() const noexcept {}
};

/// Waits until after the next physics step (never while the time scale is 0).
struct WaitPhysicsStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::suspendOn(h, WaitKind::PhysicsStep, 0); }
    void await_resume() const noexcept {}
};

/// Waits until the end of the frame, after drawing.
struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::suspendOn(h, WaitKind::EndOfFrame, 0); }
    void await_resume() const noexcept {}
};

}  // namespace sl
