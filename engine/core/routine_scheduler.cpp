// Routine bookkeeping and the coroutine plumbing behind the waits.
#include "engine/core/routine_scheduler.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/log.h"

namespace sl {

namespace {
// Tolerance for accumulated frame times meeting a wait's end exactly.
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    // A sub-routine hands control back to its caller, unless the routine was stopped.
    if (p.parent && !(p.state && p.state->stopRequested))
        return p.parent;
    if (p.state)
        p.state->finished = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        logLine(std::string("Routine stopped by an exception: ") + e.what());
    } catch (...) {
        logLine("Routine stopped by an unknown exception");
    }
    if (state)
        state->stopRequested = true;
}

std::coroutine_handle<> Routine::Awaiter::await_suspend(Handle parent) noexcept {
    child.promise().parent = parent;
    child.promise().state = parent.promise().state;
    return child;
}

namespace detail {
void suspendOn(Routine::Handle h, WaitKind kind, double seconds) {
    RoutineState* s = h.promise().state;
    if (!s)
        return;
    s->leaf = h;
    s->scheduler->recordWait(*s, kind, seconds);
}
}  // namespace detail

RoutineScheduler::~RoutineScheduler() {
    for (auto& s : routines_) {
        // An owner still holding routines here outlives the world: its list
        // must not lead back into freed states.
        if (s->owner)
            s->owner->routines_ = {};
        if (s->root)
            s->root.destroy();
    }
}

RoutineId RoutineScheduler::start(Component& owner, Routine routine) {
    if (!routine.valid())
        return 0;
    auto state = std::make_unique<RoutineState>();
    RoutineState& s = *state;
    s.scheduler = this;
    s.id = nextId_++;
    s.owner = &owner;
    s.ownerPrev = owner.routines_.last;
    (s.ownerPrev ? s.ownerPrev->ownerNext : owner.routines_.first) = &s;
    owner.routines_.last = &s;
    s.root = routine.release();
    s.root.promise().state = &s;
    s.leaf = s.root;
    routines_.push_back(std::move(state));
    RoutineId id = s.id;
    resume(s);  // may free s when the routine ends at once
    return id;
}

void RoutineScheduler::recordWait(RoutineState& s, WaitKind kind, double seconds) {
    s.wait = kind;
    s.afterFrame = time_.frameCount;
    s.afterStep = time_.physicsStepCount;
    switch (kind) {
        case WaitKind::Seconds:
            s.until = time_.time + seconds;
            break;
        case WaitKind::RealSeconds:
            s.until = time_.unscaledTime + seconds;
            break;
        case WaitKind::EndOfFrame:
            // Asked for before this frame's end: it resumes this frame.
            if (!inEndOfFrame_)
                s.afterFrame = time_.frameCount - 1;
            break;
        default:
            break;
    }
}

void RoutineScheduler::resume(RoutineState& s) {
    if (s.finished || s.stopRequested || !s.leaf)
        return;
    s.wait = WaitKind::None;
    ++s.running;
    s.leaf.resume();
    --s.running;
    if (s.running == 0 && (s.finished || s.stopRequested))
        destroy(s);
}

void RoutineScheduler::leaveOwner(RoutineState& s) {
    if (!s.owner)
        return;
    OwnedRoutines& list = s.owner->routines_;
    (s.ownerPrev ? s.ownerPrev->ownerNext : list.first) = s.ownerNext;
    (s.ownerNext ? s.ownerNext->ownerPrev : list.last) = s.ownerPrev;
    s.owner = nullptr;
    s.ownerPrev = s.ownerNext = nullptr;
}

void RoutineScheduler::destroy(RoutineState& s) {
    leaveOwner(s);
    // Marked ended before its frames unwind: their destructors may stop or
    // start routines, and must not reach this one again.
    Routine::Handle root = std::exchange(s.root, {});
    s.leaf = {};
    s.finished = true;
    if (root) {
        ++ended_;
        ++iterating_;
        root.destroy();
        --iterating_;
    }
    compactIfWorthIt();
}

void RoutineScheduler::compactIfWorthIt() {
    // Ended entries are dropped in bulk once they are half the list, so
    // stopping routines one owner at a time stays linear overall.
    if (iterating_ == 0 && ended_ * 2 > routines_.size())
        compact();
}

void RoutineScheduler::compact() {
    std::erase_if(routines_, [](const auto& s) { return s->finished && s->running == 0; });
    ended_ = 0;
}

RoutineState* RoutineScheduler::find(RoutineId id) const {
    auto it = std::lower_bound(routines_.begin(), routines_.end(), id,
                               [](const auto& s, RoutineId v) { return s->id < v; });
    return it != routines_.end() && (*it)->id == id ? it->get() : nullptr;
}

void RoutineScheduler::stop(RoutineId id) {
    RoutineState* s = find(id);
    if (!s || s->finished)
        return;
    s->stopRequested = true;
    leaveOwner(*s);
    if (s->running == 0)
        destroy(*s);
}

void RoutineScheduler::stopAll(Component& owner) {
    RoutineState* s = owner.routines_.first;
    if (!s)
        return;
    // The whole list leaves its owner before any frame unwinds: routines
    // started meanwhile go to a fresh list and keep running, and a stop from
    // an unwinding frame finds these already stopped.
    owner.routines_ = {};
    for (RoutineState* t = s; t; t = t->ownerNext) {
        t->owner = nullptr;
        if (!t->finished)
            t->stopRequested = true;
    }
    ++iterating_;  // the states stay in place until the walk is done
    while (s) {
        RoutineState* next = s->ownerNext;
        s->ownerPrev = s->ownerNext = nullptr;
        // One whose code is running stops at its next wait.
        if (s->running == 0 && !s->finished)
            destroy(*s);
        s = next;
    }
    --iterating_;
    compactIfWorthIt();
}

bool RoutineScheduler::isRunning(RoutineId id) const {
    const RoutineState* s = find(id);
    return s && !s->finished && !s->stopRequested;
}

size_t RoutineScheduler::count() const {
    return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(), [](const auto& s) {
        return !s->finished && !s->stopRequested;
    }));
}

template <class Due>
void RoutineScheduler::resumeWhere(Due due) {
    ++iterating_;
    // Routines started during this pass are appended and checked too; their waits
    // were recorded in this frame, so they are not due yet.
    for (size_t i = 0; i < routines_.size(); ++i) {
        RoutineState& s = *routines_[i];
        if (s.finished || s.stopRequested || s.running > 0)
            continue;
        if (due(s))
            resume(s);
    }
    --iterating_;
    compactIfWorthIt();
}

void RoutineScheduler::resumeAfterPhysicsStep() {
    resumeWhere([this](const RoutineState& s) {
        return s.wait == WaitKind::PhysicsStep && time_.physicsStepCount > s.afterStep;
    });
}

void RoutineScheduler::resumeFrameWaits() {
    resumeWhere([this](const RoutineState& s) {
        if (time_.frameCount <= s.afterFrame)
            return false;
        switch (s.wait) {
            case WaitKind::Frame:
                return true;
            case WaitKind::Seconds:
                return time_.time + kTimeEpsilon >= s.until;
            case WaitKind::RealSeconds:
                return time_.unscaledTime + kTimeEpsilon >= s.until;
            default:
                return false;
        }
    });
}

void RoutineScheduler::resumeEndOfFrame() {
    resumeWhere([this](const RoutineState& s) {
        return s.wait == WaitKind::EndOfFrame && time_.frameCount > s.afterFrame;
    });
}

}  // namespace sl
