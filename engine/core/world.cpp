// The world's frame loop, lifecycle bookkeeping, destruction and scene loads.
#include "engine/core/world.h"
#include "engine/core/assert.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"

namespace sl {

namespace {
// Longest span of scaled time one frame may feed the physics accumulator, so a
// stalled frame does not turn into a burst of steps.
constexpr double kMaxStepBacklog = 0.3333;
}  // namespace

World::World(const ComponentRegistry& registry, uint32_t seed)
    : registry_(registry), random_(seed), scheduler_(time_) {}

World::~World() {
    // Objects go first, while the systems they unregister from still exist.
    for (auto& r : roots_)
        notifyDestroy(*r);
    // Components are freed only after every root has been notified, so an onDestroy callback can
    // still reach components under another root.
    for (auto& r : roots_)
        releaseComponents(*r);
    roots_.clear();
    // Templates get no callbacks: keepTemplate does not adopt them, so nothing in them was created
    // or enabled.
    for (auto& t : templates_)
        releaseComponents(*t);
    templates_.clear();
    // Taken from the back, so the systems go in the reverse of the order in which the frame runs
    // them.
    while (!systems_.empty())
        systems_.pop_back();
}

// A negative scale becomes 0. At 0 the scaled clock stands still: no physics time accumulates and
// delayed destruction waits, while advance still counts frames and runs the per-frame steps.
void World::setTimeScale(float scale) {
    time_.timeScale = std::max(0.0f, scale);
}

// --- Lifecycle ---

void World::refreshComponent(Component& c) {
    // Outside the world there is no lifecycle. A detached component comes back here through adopt
    // once its hierarchy is attached.
    if (c.destroyed_ || !c.object_->inWorld_)
        return;
    // Creation happens once, the first time the object is active. Only the object's activity is
    // tested here, so onCreate can run without an onEnable following it.
    if (!c.created_ && c.object_->activeInHierarchy_) {
        c.created_ = true;
        c.onCreate();
    }
    // Read after onCreate, since that callback may change the answer. liveNotified_ holds what the
    // component was last told, so onEnable and onDisable alternate however often this is called.
    // It is set before the callback, so a nested refresh does not repeat the call.
    bool live = c.isLive();
    if (live && !c.liveNotified_) {
        c.liveNotified_ = true;
        if (!c.started_) {
            // It waits for its start step: the lists of the frame must see it.
            ++wentLiveUnstarted_;
            // Also bumps nothing in the order itself: only the step lists are rebuilt, because the
            // component already has its place in order_.
            stepListsDirty_ = true;
        }
        c.onEnable();
    } else if (!live && c.liveNotified_) {
        c.liveNotified_ = false;
        c.onDisable();
    }
}

void World::refreshSubtree(Object& o) {
    if (!o.activeInHierarchy_) {
        // Deactivation stops every routine owned by the object's components.
        for (size_t i = 0; i < o.components_.size(); ++i)
            scheduler_.stopAll(*o.components_[i]);
    }
    // Loops by index and rereads the size, because a callback may add components or children and
    // reallocate the vector.
    for (size_t i = 0; i < o.components_.size(); ++i)
        refreshComponent(*o.components_[i]);
    for (size_t i = 0; i < o.children_.size(); ++i)
        refreshSubtree(*o.children_[i]);
}

void World::onComponentAdded(Component& c) {
    // On a detached object nothing is done yet; adopt refreshes all its components when the
    // hierarchy enters the world.
    if (!c.object_->inWorld_)
        return;
    markOrderDirty();
    refreshComponent(c);
}

// Returns order_ itself, not a copy, so the next call after a structural change rewrites what the
// caller holds. Inactive and disabled components are included; callers filter them.
const std::vector<Component*>& World::componentsInOrder() {
    if (orderDirty_) {
        order_.clear();
        auto visit = [&](auto&& self, Object& o) -> void {
            for (auto& c : o.components_)
                order_.push_back(c.get());
            for (auto& ch : o.children_)
                self(self, *ch);
        };
        for (auto& r : roots_)
            visit(visit, *r);
        orderDirty_ = false;
    }
    return order_;
}

void World::refreshStepLists() {
    if (!stepListsDirty_ && !orderDirty_)
        return;
    const std::vector<Component*>& all = componentsInOrder();
    unstarted_.clear();
    physicsSteppers_.clear();
    updaters_.clear();
    lateUpdaters_.clear();
    for (Component* c : all) {
        // Only started components take steps, and one that goes live
        // unstarted or starts marks the lists for rebuilding; so components
        // that never started (parts of a scene kept switched off) cost the
        // frame nothing.
        if (!c->started_) {
            // One that is not live is left out of every list. When it goes live, refreshComponent
            // marks the lists dirty and it is picked up then.
            if (c->isLive())
                unstarted_.push_back(c);
            continue;
        }
        // Started components are listed even while not live. forEachStarted tests isLive at the
        // call, so switching a started component on or off needs no rebuild.
        if (!(c->idleSteps_ & Component::kIdlePhysicsStep))
            physicsSteppers_.push_back(c);
        if (!(c->idleSteps_ & Component::kIdleUpdate))
            updaters_.push_back(c);
        if (!(c->idleSteps_ & Component::kIdleLateUpdate))
            lateUpdaters_.push_back(c);
    }
    stepListsDirty_ = false;
}

template <class F>
void World::forEachStarted(uint8_t idle, F f) {
    refreshStepLists();
    std::vector<Component*>& list = idle == Component::kIdlePhysicsStep ? physicsSteppers_
                                    : idle == Component::kIdleUpdate    ? updaters_
                                                                        : lateUpdaters_;
    // A snapshot: components added during the phase wait for the next frame.
    // Phases never nest, so one buffer serves them all without reallocating.
    phaseSnapshot_ = list;
    bool idleFound = false;
    for (Component* c : phaseSnapshot_) {
        // Tested again for each component, because one called earlier in this phase may have
        // switched this one off.
        if (c->started_ && c->isLive()) {
            f(*c);
            // Destruction waits for the end of the frame: c is still there.
            idleFound = idleFound || (c->idleSteps_ & idle);
        }
    }
    // Components whose type turned out to have nothing to do in this step
    // leave its list (a list changed during the phase is rebuilt anyway).
    if (idleFound && !stepListsDirty_)
        std::erase_if(list, [idle](const Component* c) { return (c->idleSteps_ & idle) != 0; });
}

// Starts the waiting components in scene order, including those that a start step brings to life
// further on in that order. It first walks the short unstarted list and falls back to the full
// order only when wentLiveUnstarted_ moves.
void World::runStartSteps() {
    refreshStepLists();
    phaseSnapshot_ = unstarted_;
    const uint64_t wentLive = wentLiveUnstarted_;
    bool startedAny = false;
    const Component* last = nullptr;
    for (Component* c : phaseSnapshot_) {
        if (!c->started_ && c->isLive()) {
            // Set before the callback, so the second walk below cannot start the same component
            // twice.
            c->started_ = true;
            startedAny = true;
            c->onStart();
        }
        last = c;
        // Example: the order is A, B, C and only A and C are waiting. A's onStart enables B, the
        // counter changes and the loop stops with last at A. The walk below then resumes at B and
        // starts B, then C. Had C enabled an earlier component, that one would wait for the next
        // frame.
        if (wentLiveUnstarted_ != wentLive)
            break;
    }
    if (wentLiveUnstarted_ != wentLive) {
        // A start step made another component live: one later in scene order
        // starts in this same phase, so the rest of the phase walks every
        // component as ordered when it began (order_ is rebuilt only at the
        // next refresh).
        phaseSnapshot_ = order_;
        auto it = std::find(phaseSnapshot_.begin(), phaseSnapshot_.end(), last);
        if (it != phaseSnapshot_.end())
            ++it;
        for (; it != phaseSnapshot_.end(); ++it) {
            Component* c = *it;
            if (!c->started_ && c->isLive()) {
                c->started_ = true;
                startedAny = true;
                c->onStart();
            }
        }
    }
    // The started ones join the step lists.
    if (startedAny)
        stepListsDirty_ = true;
}

// --- Frame ---

void World::advance(float unscaledDt) {
    if (unscaledDt < 0)
        unscaledDt = 0;
    ++time_.frameCount;
    time_.unscaledDeltaTime = unscaledDt;
    float scaled = unscaledDt * time_.timeScale;
    time_.unscaledTime += unscaledDt;
    time_.time += scaled;
    // Moves a fifth of the way towards the new value: from 0.020, a frame of 0.030 gives 0.022.
    // With frameCount at 1 there is no earlier value to blend, so the frame's own is taken.
    time_.smoothDeltaTime = time_.frameCount == 1
                                ? scaled
                                : time_.smoothDeltaTime + (scaled - time_.smoothDeltaTime) * 0.2f;
    // With a 0.02 s step, a stall of 2 s is cut to 0.3333 s: 16 steps run and about 0.0133 s stays
    // for the next frame. The time cut off is never simulated, though time_.time has counted it.
    accumulator_ = std::min(accumulator_ + scaled, kMaxStepBacklog);

    runPhysicsSteps();
    // Set after the physics steps, which overwrite deltaTime with the step length; start and
    // per-frame callbacks must read the frame's length.
    time_.deltaTime = scaled;

    runStartSteps();
    forEachStarted(Component::kIdleUpdate, [](Component& c) { c.onUpdate(); });
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->frameUpdate(scaled);
    scheduler_.resumeFrameWaits();
    forEachStarted(Component::kIdleLateUpdate, [](Component& c) { c.onLateUpdate(); });
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->present();
    scheduler_.beginEndOfFrame();
    scheduler_.resumeEndOfFrame();
    scheduler_.endFrame();
    // Runs after the last routines of the frame, so pointers to destroyed objects held during the
    // phases stay usable until here, and before a scene load replaces the roots.
    flushDestruction();

    // Background loads finish at the end of the frame after they were asked for.
    if (pendingScene_ >= 0) {
        int index = pendingScene_;
        // Cleared before the load, so a scene requested by a callback during the load is kept for
        // the end of the next frame.
        pendingScene_ = -1;
        std::string error;
        bool ok = performSceneLoad(index, error);
        // Nobody waits on a load asked for during the frame: the log is its report.
        if (!ok)
            logLine(error);
        for (auto& op : pendingOps_) {
            // Set on failure too, so that whoever waits for the operation is released; failed
            // tells the two outcomes apart.
            op->isDone = true;
            op->progress = 1;
            op->failed = !ok;
        }
        pendingOps_.clear();
    }
}

void World::runPhysicsSteps() {
    // What is left over carries to the next frame: 0.05 s with a 0.02 s step runs two steps and
    // keeps about 0.01 s. A step of zero or less runs none, since subtracting it would never drain
    // the accumulator.
    const double step = time_.fixedDeltaTime;
    // A tiny tolerance so that 0.02 s of accumulated float time counts as a step.
    while (accumulator_ + 1e-9 >= step && step > 0) {
        accumulator_ -= step;
        ++time_.physicsStepCount;
        time_.inPhysicsStep = true;
        time_.deltaTime = static_cast<float>(step);
        forEachStarted(Component::kIdlePhysicsStep, [](Component& c) { c.onPhysicsStep(); });
        for (size_t i = 0; i < systems_.size(); ++i)
            systems_[i]->physicsStep(static_cast<float>(step));
        // Resumed while inPhysicsStep is still set and deltaTime is still the step length, so
        // these routines see the same clock as onPhysicsStep.
        scheduler_.resumeAfterPhysicsStep();
        time_.inPhysicsStep = false;
    }
}

// --- Objects ---

Object& World::createObject(std::string name) {
    auto o = std::make_unique<Object>(*this, std::move(name));
    return attachRoot(std::move(o));
}

std::unique_ptr<Object> World::createDetached(std::string name) {
    return std::make_unique<Object>(*this, std::move(name));
}

Object& World::attachRoot(std::unique_ptr<Object> root) {
    Object& o = *root;
    root->parent_ = nullptr;
    root->transform_.invalidateWorld();
    roots_.push_back(std::move(root));
    // Comes last, because it runs callbacks, and they must find the object already among the
    // roots.
    adopt(o, true);
    return o;
}

void World::adopt(Object& o, bool parentActive) {
    auto enter = [](auto&& self, Object& x) -> void {
        x.inWorld_ = true;
        for (auto& ch : x.children_)
            self(self, *ch);
    };
    // The whole hierarchy is marked before any callback runs. refreshComponent ignores components
    // outside the world, and a callback on the top object may already reach its children.
    enter(enter, o);
    markOrderDirty();
    // Activity has to be settled before refreshSubtree, which reads activeInHierarchy_ to decide
    // what to create and enable.
    o.refreshHierarchy(parentActive);
    refreshSubtree(o);
}

Object& World::keepTemplate(std::unique_ptr<Object> root) {
    Object& o = *root;
    templates_.push_back(std::move(root));
    return o;
}

std::unique_ptr<Object> World::copyHierarchy(const Object& src, RemapTable& remap) {
    auto copy = createDetached(src.name_);
    copy->tag_ = src.tag_;
    copy->layer_ = src.layer_;
    copy->static_ = src.static_;
    copy->activeSelf_ = src.activeSelf_;
    copy->transform_.localPosition_ = src.transform_.localPosition_;
    copy->transform_.localRotation_ = src.transform_.localRotation_;
    copy->transform_.localScale_ = src.transform_.localScale_;
    remap.add(&src, copy.get());
    remap.add(&src.transform_, &copy->transform_);
    copy->components_.reserve(src.components_.size());
    copy->children_.reserve(src.children_.size());
    for (const auto& c : src.components_) {
        if (c->destroyed_)
            continue;
        SL_ASSERT(c->type_,
                  "Copy of '" + src.path() + "' skips a component of an unregistered type");
        if (!c->type_)
            continue;
        auto cc = c->type_->create();
        cc->enabled_ = c->enabled_;
        cc->object_ = copy.get();
        remap.add(c.get(), cc.get());
        copy->components_.push_back(std::move(cc));
        ++copy->componentsVersion_;
    }
    for (const auto& ch : src.children_) {
        auto cch = copyHierarchy(*ch, remap);
        cch->parent_ = copy.get();
        copy->children_.push_back(std::move(cch));
    }
    return copy;
}

Object& World::instantiate(const Object& original, Transform* parent) {
    return instantiateImpl(original, parent, nullptr, nullptr);
}

Object& World::instantiate(const Object& original, Vec3 position, Quat rotation,
                           Transform* parent) {
    return instantiateImpl(original, parent, &position, &rotation);
}

std::unique_ptr<Object> World::copyDetached(const Object& original) {
    // The table's storage is kept between copies (a copy made meanwhile, from a
    // component's set-up, gets a fresh one).
    RemapTable remap = std::move(spareRemap_);
    remap.clear();
    auto copy = copyHierarchy(original, remap);
    // Fields are copied once every copy exists, so inner references can remap.
    copyAllFields(original, *copy, remap);
    spareRemap_ = std::move(remap);
    return copy;
}

// Walks source and copy in parallel. `k` counts only components that were copied: for a source
// list of A, a destroyed B and C, the copy holds A and C, so C is matched with index 1. The skip
// test must stay the same as in copyHierarchy, or fields would go to the wrong component. Children
// match index for index, as all of them are copied.
void World::copyAllFields(const Object& s, Object& d, const RemapTable& remap) {
    size_t k = 0;
    for (const auto& c : s.components_) {
        if (c->destroyed_ || !c->type_)
            continue;
        c->type_->copyFields(c.get(), d.components_[k].get(), remap);
        ++k;
    }
    for (size_t i = 0; i < s.children_.size(); ++i)
        copyAllFields(*s.children_[i], *d.children_[i], remap);
}

Object& World::instantiateImpl(const Object& original, Transform* parent, const Vec3* position,
                               const Quat* rotation) {
    // The copy is complete before it is linked in, so an object can be instantiated under itself
    // without the copy being copied again.
    auto copy = copyDetached(original);

    Object& o = *copy;
    o.parent_ = parent ? &parent->object_ : nullptr;
    o.transform_.invalidateWorld();
    (parent ? parent->object_.children_ : roots_).push_back(std::move(copy));
    // The pose is set before the lifecycle runs, so created steps see it.
    if (position)
        o.transform_.setPosition(*position);
    if (rotation)
        o.transform_.setRotation(*rotation);
    // Under a parent outside the world the copy stays silent until that hierarchy is adopted.
    // Under an inactive parent it enters the world, but onCreate waits until it becomes active.
    if (!parent || parent->object_.inWorld_)
        adopt(o, parent ? parent->object_.activeInHierarchy_ : true);
    return o;
}

// Only an immediate request sets destroyQueued_, which drops repeated requests and hides the
// object from the finders. A delayed one leaves the object in normal use, and an immediate request
// can still overtake it. With time at 10 and a delay of 2, the object goes at the end of the first
// frame whose time reaches 12.
void World::destroy(Object& object, float delay) {
    if (object.destroyQueued_ && delay <= 0)
        return;
    pendingDestroy_.push_back({Ref<Object>(&object), {}, time_.time + std::max(0.0f, delay)});
    if (delay <= 0)
        object.destroyQueued_ = true;
}

void World::destroy(Component& component, float delay) {
    if (component.destroyQueued_ && delay <= 0)
        return;
    pendingDestroy_.push_back({{}, Ref<Component>(&component), time_.time + std::max(0.0f, delay)});
    if (delay <= 0)
        component.destroyQueued_ = true;
}

void World::keepOnLoad(Object& object) {
    // performSceneLoad looks at the flag on roots only, so it has to be set at the top, which
    // keeps the whole hierarchy.
    Object* root = &object;
    while (root->parent_)
        root = root->parent_;
    if (root != &object)
        logLine("Keep-on-load applies to the root of '" + object.path() + "'");
    root->keepOnLoad_ = true;
}

void World::flushDestruction() {
    // The requests that are due leave the list in one sweep and are carried out
    // in order; destruction that their destroyed-callbacks ask for lands in the
    // list again and is handled in the same pass, by the next round.
    std::vector<PendingDestroy> due;
    for (;;) {
        due.clear();
        std::vector<PendingDestroy> later;
        for (PendingDestroy& p : pendingDestroy_)
            (p.at > time_.time + 1e-9 ? later : due).push_back(std::move(p));
        if (due.empty()) {
            pendingDestroy_ = std::move(later);
            return;
        }
        pendingDestroy_ = std::move(later);
        // Roots in a row go together, so the list of roots is compacted once
        // for them rather than once each.
        // They are torn down in the order they were asked for, each once.
        std::vector<Object*> roots;
        std::unordered_set<const Object*> asked;
        auto destroyRoots = [&] {
            if (roots.empty())
                return;
            destroyRootsNow(roots);
            roots.clear();
            asked.clear();
        };
        for (const PendingDestroy& p : due) {
            if (Object* o = p.object.get()) {
                if (!o->parent_) {
                    if (asked.insert(o).second)
                        roots.push_back(o);
                    continue;
                }
                destroyRoots();
                if ((o = p.object.get()))
                    destroyNow(*o);
            }
            if (Component* c = p.component.get()) {
                destroyRoots();
                if ((c = p.component.get()))
                    destroyComponentNow(*c);
            }
        }
        destroyRoots();
    }
}

// Runs the callbacks but frees nothing. Two passes over the components mean that each one on this
// object has had onDisable before the first onDestroy runs. The children are still untouched at
// that point.
void World::notifyDestroy(Object& o) {
    // Disabled before destroyed, parents before children.
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.destroyed_)
            continue;
        scheduler_.stopAll(c);
        if (c.liveNotified_) {
            c.liveNotified_ = false;
            c.onDisable();
        }
    }
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.destroyed_)
            continue;
        // Set before onDestroy, so a refresh triggered from the callback leaves this component
        // alone.
        c.destroyed_ = true;
        ++o.componentsVersion_;
        // Pairs with onCreate: a component whose object was never active gets neither.
        if (c.created_)
            c.onDestroy();
        // Stopped a second time, since onDestroy may itself have started a routine.
        scheduler_.stopAll(c);
    }
    for (size_t i = 0; i < o.children_.size(); ++i)
        notifyDestroy(*o.children_[i]);
}

// Frees the components, children first. Called after notifyDestroy for objects in the world, so
// the callbacks have run by then. Routines are stopped before their owners are freed.
void World::releaseComponents(Object& o) {
    for (auto& ch : o.children_)
        releaseComponents(*ch);
    for (auto& c : o.components_)
        scheduler_.stopAll(*c);
    o.components_.clear();
    ++o.componentsVersion_;
}

void World::destroyNow(Object& o) {
    o.destroyQueued_ = true;
    o.activeInHierarchy_ = false;
    notifyDestroy(o);
    releaseComponents(o);
    auto& list = o.parent_ ? o.parent_->children_ : roots_;
    // Searched only now, because the callbacks above may have added or moved objects in this list.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &o; });
    // order_ holds plain pointers to the components just freed, so it must be rebuilt before it is
    // walked again.
    markOrderDirty();
    if (it != list.end())
        list.erase(it);
}

void World::destroyRootsNow(const std::vector<Object*>& doomed) {
    // As destroyNow on each in turn, but the list of roots is compacted once at
    // the end: erasing each root from the front moved all the others every
    // time, N^2 / 2 moves for N roots. A root torn down reads as gone to Refs
    // at once, as if it had been freed, though its memory goes at the end.
    auto markGone = [](auto&& self, Object& o) -> void {
        o.gone_ = true;
        if (o.life_)
            *o.life_ = false;
        for (auto& ch : o.children_)
            self(self, *ch);
    };
    for (Object* o : doomed) {
        o->destroyQueued_ = true;
        o->activeInHierarchy_ = false;
        notifyDestroy(*o);
        releaseComponents(*o);
        markGone(markGone, *o);
    }
    markOrderDirty();
    std::vector<const Object*> sorted(doomed.begin(), doomed.end());
    std::sort(sorted.begin(), sorted.end(), std::less<const Object*>());
    std::erase_if(roots_, [&](const std::unique_ptr<Object>& r) {
        return std::binary_search(sorted.begin(), sorted.end(), r.get(),
                                  std::less<const Object*>());
    });
}

void World::destroyComponentNow(Component& c) {
    if (c.destroyed_)
        return;
    scheduler_.stopAll(c);
    if (c.liveNotified_) {
        c.liveNotified_ = false;
        c.onDisable();
    }
    c.destroyed_ = true;
    ++c.object_->componentsVersion_;
    if (c.created_)
        c.onDestroy();
    scheduler_.stopAll(c);
    // Taken before the erase, which frees `c`; from there on only `o` may be used.
    Object& o = *c.object_;
    auto it = std::find_if(o.components_.begin(), o.components_.end(),
                           [&](const auto& p) { return p.get() == &c; });
    markOrderDirty();
    if (it != o.components_.end()) {
        o.components_.erase(it);
        ++o.componentsVersion_;
    }
}

// --- Finding ---

Object* World::find(std::string_view path, bool includeInactive) const {
    if (path.empty())
        return nullptr;
    // "A/B/C" splits into the root name "A" and the rest "B/C", which Transform::find resolves. A
    // path without a slash names a root alone.
    auto slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    std::string_view rest =
        slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (const auto& r : roots_) {
        if (r->name() != rootName || r->destroyQueued_)
            continue;
        Transform* t = rest.empty() ? &r->transform() : r->transform().find(rest);
        // Root names need not be unique: when the rest is not found here, or the match is inactive
        // and those are not wanted, the next root of that name is tried.
        if (!t)
            continue;
        Object& o = t->object();
        if (includeInactive || o.activeInHierarchy())
            return &o;
    }
    return nullptr;
}

Object* World::findWithTag(std::string_view tag) const {
    Object* found = nullptr;
    // The lambda receives itself as `self` in order to recurse. Returning true ends the whole walk
    // at the first match in scene order.
    auto visit = [&](auto&& self, Object& o) -> bool {
        if (o.activeInHierarchy_ && o.tag_ == tag && !o.destroyQueued_) {
            found = &o;
            return true;
        }
        for (auto& ch : o.children_) {
            if (self(self, *ch))
                return true;
        }
        return false;
    };
    for (const auto& r : roots_) {
        if (visit(visit, *r))
            break;
    }
    return found;
}

std::vector<Object*> World::findAllWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    auto visit = [&](auto&& self, Object& o) -> void {
        if (o.activeInHierarchy_ && o.tag_ == tag && !o.destroyQueued_)
            out.push_back(&o);
        for (auto& ch : o.children_)
            self(self, *ch);
    };
    for (const auto& r : roots_)
        visit(visit, *r);
    return out;
}

// --- Scenes ---

void World::loadScene(int buildIndex) {
    // Only noted here and carried out at the end of advance. A later request in the same frame
    // replaces this one.
    pendingScene_ = buildIndex;
}

std::shared_ptr<SceneOperation> World::loadSceneAsync(int buildIndex) {
    auto op = std::make_shared<SceneOperation>();
    op->buildIndex = buildIndex;
    pendingScene_ = buildIndex;
    pendingOps_.push_back(op);
    return op;
}

bool World::loadSceneNow(int buildIndex, std::string* error) {
    std::string e;
    bool ok = performSceneLoad(buildIndex, e);
    if (error)
        *error = e;
    return ok;
}

void World::onSceneLoaded(std::function<void(int)> listener) {
    sceneListeners_.push_back(std::move(listener));
}

bool World::performSceneLoad(int index, std::string& error) {
    if (!sceneSource_ || index < 0 || index >= sceneSource_->sceneCount()) {
        error = "No scene with build index " + std::to_string(index);
        sceneError_ = error;
        return false;
    }
    // Build the new scene first: a bad file leaves the running scene untouched.
    std::vector<std::unique_ptr<Object>> fresh;
    if (!sceneSource_->buildScene(index, *this, fresh, error)) {
        sceneError_ = error;
        return false;
    }
    for (auto& s : systems_)
        s->beforeSceneUnload();
    std::vector<Object*> doomed;
    for (auto& r : roots_) {
        if (!r->keepOnLoad_)
            doomed.push_back(r.get());
    }
    destroyRootsNow(doomed);
    activeScene_ = index;
    for (auto& r : fresh)
        attachRoot(std::move(r));
    for (auto& s : systems_)
        s->afterSceneLoad();
    for (size_t i = 0; i < sceneListeners_.size(); ++i)
        sceneListeners_[i](index);
    return true;
}

}  // namespace sl
