// Agents that walk a NavMesh to their destinations with their own speed,
// acceleration, turning and avoidance of each other (over DetourCrowd).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/vec3.h"
#include "engine/nav/nav_mesh.h"

class dtCrowd;
struct dtCrowdAgent;

namespace sl {

/// How hard an agent steers around other agents. None still lets the crowd
/// push overlapping agents apart.
enum class NavAvoidance { None, Low, Medium, Good, High };

/// An agent's own movement. Lengths in units, speeds in units per second,
/// acceleration in units per second squared, angularSpeed in degrees per
/// second. Negative or non-finite values are replaced by 0 (height by the
/// default); radius is capped at the crowd's maxAgentRadius.
struct NavAgentParams {
    float radius = 0.5f;
    float height = 2.0f;
    float speed = 3.5f;
    float acceleration = 8.0f;
    float angularSpeed = 120.0f;
    float stoppingDistance = 0.0f;
    NavAvoidance avoidance = NavAvoidance::High;
};

/// Names an agent of one crowd; reads as invalid once the agent is removed.
struct NavAgentId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    bool valid() const { return generation != 0; }
    bool operator==(const NavAgentId&) const = default;
};

/// The agents on one mesh. The mesh must outlive the crowd; when it is
/// rebaked or cleared the crowd notices at its next call and puts every agent
/// back on the new mesh near where it stood, keeping its destination when that
/// is still on the mesh. Calls with an unknown id do nothing and return
/// defaults (zero vectors, false). Main thread only.
class NavCrowd {
public:
    struct Settings {
        int maxAgents = 128;
        float maxAgentRadius = 2.0f;
        /// How far a position or destination may be from the mesh and still
        /// be moved onto it.
        float snapDistance = 2.0f;
    };

    explicit NavCrowd(const NavMesh& mesh) : NavCrowd(mesh, Settings{}) {}
    NavCrowd(const NavMesh& mesh, Settings settings);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    /// Adds an agent at the mesh point nearest `position`. Far from the mesh
    /// (or with the crowd full) the agent still exists but is not on the mesh:
    /// it stays where it was put and refuses destinations until warped.
    NavAgentId addAgent(Vec3 position, const NavAgentParams& params = {}, float heading = 0);
    void removeAgent(NavAgentId id);
    bool contains(NavAgentId id) const { return find(id) != nullptr; }
    int agentCount() const;

    const NavAgentParams& params(NavAgentId id) const;
    void setParams(NavAgentId id, const NavAgentParams& params);

    /// Sends the agent to the mesh point nearest `target`. Returns false and
    /// changes nothing (the previous destination stays) when the target is not
    /// finite, no mesh point lies within snapDistance of it, or the agent is
    /// not on the mesh. An unreachable target is accepted: the agent walks to
    /// the reachable point nearest to it and pathPartial() turns true.
    [[nodiscard]] bool setDestination(NavAgentId id, Vec3 target);
    /// Forgets the destination; the agent brakes to a stop.
    void resetPath(NavAgentId id);
    /// A stopped agent brakes and holds still, keeping its destination; it
    /// walks on when released.
    void setStopped(NavAgentId id, bool stopped);
    bool isStopped(NavAgentId id) const;
    /// Moves the agent at once to the mesh point nearest `position`. Returns
    /// false and changes nothing when there is none within snapDistance.
    [[nodiscard]] bool warp(NavAgentId id, Vec3 position);

    Vec3 position(NavAgentId id) const;
    Vec3 velocity(NavAgentId id) const;
    /// Facing in degrees (0 = +z, 90 = +x). It turns towards the direction of
    /// travel at angularSpeed; it does not steer the agent.
    float heading(NavAgentId id) const;
    void setHeading(NavAgentId id, float degrees);
    bool isOnNavMesh(NavAgentId id) const;

    bool hasDestination(NavAgentId id) const;
    /// The destination as moved onto the mesh.
    Vec3 destination(NavAgentId id) const;
    /// True while the path to a new destination is still being planned.
    bool pathPending(NavAgentId id) const;
    /// True when the destination cannot be reached and the path ends short.
    bool pathPartial(NavAgentId id) const;
    /// Distance left along the path; the straight-line distance while the path
    /// is pending or the agent is stopped; 0 without a destination.
    float remainingDistance(NavAgentId id) const;
    /// True once the agent has come within its stopping distance (at least
    /// kArriveDistance) of the end of its path. On the last straight stretch
    /// it brakes at its acceleration so that it halts there; it then holds still.
    bool reached(NavAgentId id) const;

    /// Moves every agent by `dt` seconds. Non-positive or non-finite dt does nothing.
    void update(float dt);

    static constexpr float kArriveDistance = 0.05f;

private:
    struct Agent {
        std::uint32_t generation = 1;
        bool alive = false;
        int crowdIndex = -1;
        NavAgentParams params;
        Vec3 position, velocity;
        float heading = 0;
        bool hasDestination = false;
        Vec3 destination;
        bool stopped = false;
        bool approaching = false;  ///< braking along the last straight stretch
        Vec3 approachTarget;       ///< the path's end while approaching
        bool arrived = false;
        bool partial = false;
        Vec3 pathEnd;
    };

    Agent* find(NavAgentId id);
    const Agent* find(NavAgentId id) const;
    void syncMesh();
    void place(Agent& agent);
    bool requestTarget(Agent& agent);
    const dtCrowdAgent* crowdAgent(const Agent& agent) const;
    float pathRemaining(const Agent& agent, const dtCrowdAgent& ag) const;
    void steerApproach(Agent& agent, const dtCrowdAgent& ag);
    void endApproach(Agent& agent);
    void checkArrival(Agent& agent, const dtCrowdAgent& ag);

    struct FreeCrowd {
        void operator()(dtCrowd* p) const;
    };
    const NavMesh& mesh_;
    Settings settings_;
    std::unique_ptr<dtCrowd, FreeCrowd> crowd_;
    std::optional<std::uint32_t> meshGeneration_;
    std::vector<Agent> agents_;
    std::vector<std::uint32_t> freeSlots_;
};

}  // namespace sl
