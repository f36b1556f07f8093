// The world's navigation: one mesh baked from the scene when it loads, the
// crowd its NavMeshAgents walk in, and the queries game code asks.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/world_system.h"
#include "engine/nav/nav_crowd.h"
#include "engine/nav/nav_mesh.h"

namespace sl {

class World;
class NavMeshAgent;

/// Adds static geometry of some other module (colliders, meshes) to a bake.
using NavGeometrySource = std::function<void(World& world, NavMeshInput& input)>;

/// Add it to the world before any object with a NavMeshAgent is enabled:
/// `world.addSystem<NavSystem>(world)`. Game code reaches the queries through
/// `world.system<NavSystem>()`.
class NavSystem : public WorldSystem {
public:
    SystemOrder order() const override { return SystemOrder::Navigation; }
    explicit NavSystem(World& world, NavCrowd::Settings crowdSettings = {});
    ~NavSystem() override;

    const NavMesh& mesh() const { return mesh_; }
    NavCrowd& crowd() { return crowd_; }

    /// NavMesh::samplePosition on the current mesh (-1 = every area).
    std::optional<NavHit> samplePosition(Vec3 point, float maxDistance,
                                         int areaMask = kNavAllAreas) const {
        return mesh_.samplePosition(point, maxDistance, areaMask);
    }
    NavPath findPath(Vec3 from, Vec3 to, int areaMask = kNavAllAreas) const {
        return mesh_.findPath(from, to, areaMask);
    }

    /// Registers a source of static geometry, used by every later bake.
    void addGeometrySource(NavGeometrySource source);
    /// What a bake of the current scene would use: the floors of every live
    /// NavMeshSurface, live NavMeshBoxes on static objects and the geometry
    /// sources' additions; `settings` gets the first surface's settings.
    /// Returns false when the scene has no live NavMeshSurface.
    bool gatherScene(NavMeshInput& input, NavBuildSettings& settings);
    /// Bakes the current scene (see gatherScene). False, with the previous
    /// mesh kept, when there is no surface or the bake fails (logged).
    [[nodiscard]] bool bakeScene();
    /// Bakes given geometry; agents move onto the new mesh. Surface changes
    /// marked before it need no further bake.
    [[nodiscard]] bool bake(const NavMeshInput& input, const NavBuildSettings& settings);
    /// Drops the mesh: agents stay where they are and stop.
    void clear();
    /// A surface went live or left: the next physics step bakes the scene
    /// again (or drops the mesh when no surface is left). Several changes
    /// before that step make one bake.
    void markSurfacesChanged() { surfacesChanged_ = true; }
    bool surfacesChanged() const { return surfacesChanged_; }

    /// Moves the agents by one physics step and writes their transforms.
    void physicsStep(float dt) override;
    /// The old scene's mesh goes with it, so the new scene's agents never
    /// land on it before the new mesh is baked.
    void beforeSceneUnload() override { clear(); }
    /// Bakes the new scene if it has a NavMeshSurface.
    void afterSceneLoad() override;

private:
    friend class NavMeshAgent;
    void join(NavMeshAgent& agent);
    void leave(NavMeshAgent& agent);
    void syncAgents();

    World& world_;
    NavMesh mesh_;
    NavCrowd crowd_;
    std::vector<NavGeometrySource> sources_;
    std::vector<NavMeshAgent*> agents_;  // in joining order
    bool surfacesChanged_ = false;
};

}  // namespace sl
