// The world's routine scheduler: keeps every started routine with its owner and
// wait, resumes the due ones at fixed points of the frame, and destroys a
// routine's coroutine frames when it ends or is stopped.
//
// Every routine is in one list in start order (the order of resumption) and,
// until it is stopped or ends, in its owner's list (Component::routines_), so
// stopping an owner's routines walks only those.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/routine.h"
#include "engine/core/time.h"

namespace sl {

class RoutineScheduler;

struct RoutineState {
    RoutineScheduler* scheduler = nullptr;
    RoutineId id = 0;
    Component* owner = nullptr;         // null once stopped or ended: it may be freed
    RoutineState* ownerPrev = nullptr;  // the owner's list, oldest first
    RoutineState* ownerNext = nullptr;
    Routine::Handle root;
    std::coroutine_handle<> leaf;  // the innermost suspended coroutine
    WaitKind wait = WaitKind::None;
    double until = 0;        // for the seconds waits
    int64_t afterFrame = 0;  // resume only in a frame after this one
    int64_t afterStep = 0;   // resume only after this physics step count
    int running = 0;         // > 0 while its code is on the stack
    bool finished = false;
    bool stopRequested = false;
};

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Runs the routine at once up to its first wait. Returns its id (0 when it
    /// was invalid).
    RoutineId start(Component& owner, Routine routine);
    /// Stops a routine; one whose code is running stops at its next wait.
    void stop(RoutineId id);
    /// Stops every routine the owner has; routines its stopped routines start
    /// while they unwind are not among them.
    void stopAll(Component& owner);
    bool isRunning(RoutineId id) const;
    size_t count() const;

    /// Resume points of the frame.
    void resumeAfterPhysicsStep();
    void resumeFrameWaits();
    void resumeEndOfFrame();

    /// Marks that the end-of-frame phase has begun (waits asked for after this
    /// point belong to the next frame).
    void beginEndOfFrame() { inEndOfFrame_ = true; }
    void endFrame() { inEndOfFrame_ = false; }

    // Used by the wait awaiters.
    void recordWait(RoutineState& s, WaitKind kind, double seconds);

private:
    void resume(RoutineState& s);
    void destroy(RoutineState& s);
    void leaveOwner(RoutineState& s);
    RoutineState* find(RoutineId id) const;
    void compactIfWorthIt();
    void compact();
    template <class Due>
    void resumeWhere(Due due);

    const Time& time_;
    // In start order, hence by id. Ended entries stay until compacted, which
    // waits while a pass walks the list.
    std::vector<std::unique_ptr<RoutineState>> routines_;
    size_t ended_ = 0;  // entries whose frames are destroyed
    RoutineId nextId_ = 1;
    bool inEndOfFrame_ = false;
    int iterating_ = 0;
};

}  // namespace sl
