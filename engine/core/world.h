// The world: owner of every object, component, routine and subsystem of a run,
// and of the frame loop that calls them in a fixed order:
//
//   physics steps (fixed 0.02 s of scaled time from an accumulator; each:
//   physics-step callbacks, simulation and its trigger/contact callbacks,
//   routines waiting for a physics step) -> start steps due -> per-frame steps
//   -> routines waiting for seconds or a frame -> late per-frame steps ->
//   drawing and visibility -> routines waiting for the end of the frame ->
//   deferred destruction -> a pending scene load.
//
// Within a phase components run in scene order: depth-first over the roots,
// children and components in the order they were added.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/asset_store.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/remap_table.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene_operation.h"
#include "engine/core/scene_source.h"
#include "engine/core/time.h"
#include "engine/core/world_system.h"

namespace sl {

class World {
public:
    /// The registry must outlive the world.
    explicit World(const ComponentRegistry& registry, uint32_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    const ComponentRegistry& registry() const { return registry_; }
    const Time& time() const { return time_; }
    void setTimeScale(float scale);
    float timeScale() const { return time_.timeScale; }
    Random& random() { return random_; }
    /// Shared assets by name; modules register their loaders at start-up.
    AssetStore& assets() { return assets_; }

    /// Runs one frame of `unscaledDt` real seconds.
    void advance(float unscaledDt);

    // --- Objects ---
    /// A new active root object, with its lifecycle running from now on.
    Object& createObject(std::string name);
    /// A new object that is not part of the running world (for loaders and
    /// templates). Attach it with attachRoot or keep it as a template.
    std::unique_ptr<Object> createDetached(std::string name);
    /// Puts a detached hierarchy into the world as the last root and runs the
    /// lifecycle of its active objects.
    Object& attachRoot(std::unique_ptr<Object> root);
    /// Keeps a detached hierarchy for the whole run as a template: never
    /// active, only copied. Returns the kept object.
    Object& keepTemplate(std::unique_ptr<Object> root);

    /// Copies an object (a template or a live one) with its hierarchy; fields
    /// are copied through the registry and references pointing inside the
    /// copied hierarchy are remapped to the copy. The copy keeps the original's
    /// activity and runs its lifecycle at once.
    Object& instantiate(const Object& original, Transform* parent = nullptr);
    Object& instantiate(const Object& original, Vec3 position, Quat rotation,
                        Transform* parent = nullptr);
    /// The same copy, left detached (for loaders building template instances).
    std::unique_ptr<Object> copyDetached(const Object& original);

    /// Destroys the object (and its children) at the end of the frame in
    /// which `delay` scaled seconds have passed.
    void destroy(Object& object, float delay = 0);
    void destroy(Component& component, float delay = 0);
    /// Keeps a root object (and its children) alive across scene loads.
    void keepOnLoad(Object& object);

    const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }
    /// An object by path of names from the root; inactive ones only when asked.
    Object* find(std::string_view path, bool includeInactive = false) const;
    /// The first active object with the tag, in scene order.
    Object* findWithTag(std::string_view tag) const;
    std::vector<Object*> findAllWithTag(std::string_view tag) const;
    /// The first live component of type T, in scene order.
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const;

    // --- Scenes ---
    void setSceneSource(SceneSource* source) { sceneSource_ = source; }
    int sceneCount() const { return sceneSource_ ? sceneSource_->sceneCount() : 0; }
    /// Build index of the scene loaded last; -1 before the first.
    int activeScene() const { return activeScene_; }
    /// Replaces the scene at the end of this frame.
    void loadScene(int buildIndex);
    /// Replaces the scene in the background; the operation is done once the
    /// new scene is in place (at the end of the next frame).
    std::shared_ptr<SceneOperation> loadSceneAsync(int buildIndex);
    /// Loads a scene now, outside the frame loop (start-up). False with a
    /// message on failure (returned, not logged), the current scene staying.
    [[nodiscard]] bool loadSceneNow(int buildIndex, std::string* error = nullptr);
    /// The message of the last failed scene load, empty if none.
    const std::string& sceneError() const { return sceneError_; }
    /// Called after each scene load, with the build index.
    void onSceneLoaded(std::function<void(int)> listener);

    // --- Systems ---
    template <class T, class... Args>
    T& addSystem(Args&&... args);
    template <class T>
    T* system() const;
    const std::vector<std::unique_ptr<WorldSystem>>& systems() const { return systems_; }

    RoutineScheduler& scheduler() { return scheduler_; }

    /// Components in scene order (rebuilt lazily after structural changes).
    const std::vector<Component*>& componentsInOrder();

private:
    friend class Object;
    friend class Component;
    friend class Transform;

    struct PendingDestroy {
        Ref<Object> object;
        Ref<Component> component;
        double at;
    };

    void markOrderDirty() {
        orderDirty_ = true;
        stepListsDirty_ = true;
    }
    /// Brings a hierarchy just placed under a world object into the world.
    void adopt(Object& o, bool parentActive);
    void refreshComponent(Component& c);
    void refreshSubtree(Object& o);
    void onComponentAdded(Component& c);
    void runPhysicsSteps();
    /// Calls `f` on every started live component that may do something in
    /// the step with idle bit `idle`, in scene order.
    template <class F>
    void forEachStarted(uint8_t idle, F f);
    void refreshStepLists();
    void runStartSteps();
    void flushDestruction();
    void destroyNow(Object& o);
    /// Destroys these roots in order, as destroyNow each, in one pass over the roots.
    void destroyRootsNow(const std::vector<Object*>& doomed);
    void destroyComponentNow(Component& c);
    void notifyDestroy(Object& o);
    void releaseComponents(Object& o);
    bool performSceneLoad(int index, std::string& error);
    Object& instantiateImpl(const Object& original, Transform* parent, const Vec3* position,
                            const Quat* rotation);
    void copyAllFields(const Object& from, Object& to, const RemapTable& remap);
    std::unique_ptr<Object> copyHierarchy(const Object& src, RemapTable& remap);

    const ComponentRegistry& registry_;
    Time time_;
    Random random_;
    RoutineScheduler scheduler_;
    AssetStore assets_;
    double accumulator_ = 0;
    std::vector<std::unique_ptr<WorldSystem>> systems_;
    std::unordered_map<std::type_index, WorldSystem*> systemsByType_;
    std::vector<std::unique_ptr<Object>> roots_;
    std::vector<std::unique_ptr<Object>> templates_;
    RemapTable spareRemap_;  // copyDetached's table, kept for its storage
    std::vector<Component*> order_;
    // Subsets of order_, in the same order: the live components not yet
    // started, and for each per-frame step the started ones not known to
    // leave it empty. The frame walks these instead of every component.
    std::vector<Component*> unstarted_;
    std::vector<Component*> physicsSteppers_;
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    std::vector<Component*> phaseSnapshot_;
    bool orderDirty_ = true;
    bool stepListsDirty_ = true;
    uint64_t wentLiveUnstarted_ = 0;  // counts components going live before their start
    std::vector<PendingDestroy> pendingDestroy_;
    SceneSource* sceneSource_ = nullptr;
    int activeScene_ = -1;
    int pendingScene_ = -1;
    std::vector<std::shared_ptr<SceneOperation>> pendingOps_;
    std::string sceneError_;
    std::vector<std::function<void(int)>> sceneListeners_;
};

template <class T>
T* World::findObjectOfType(bool includeInactive) const {
    for (const auto& root : roots_) {
        for (T* t : root->getComponentsInChildren<T>(includeInactive)) {
            if (includeInactive || t->isLive())
                return t;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> World::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& root : roots_) {
        for (T* t : root->getComponentsInChildren<T>(includeInactive)) {
            if (includeInactive || t->isLive())
                out.push_back(t);
        }
    }
    return out;
}

template <class T, class... Args>
T& World::addSystem(Args&&... args) {
    auto sys = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *sys;
    systemsByType_[std::type_index(typeid(T))] = sys.get();
    const SystemOrder order = ref.order();
    auto at = std::find_if(systems_.begin(), systems_.end(),
                           [order](const auto& s) { return s->order() > order; });
    systems_.insert(at, std::move(sys));
    return ref;
}

template <class T>
T* World::system() const {
    auto it = systemsByType_.find(std::type_index(typeid(T)));
    return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
}

}  // namespace sl
