// The component that walks its object over the navigation mesh: an agent of
// the world's NavSystem crowd that moves the object's transform every physics step.
#pragma once

#include <span>
#include <string_view>

#include "engine/core/component.h"
#include "engine/nav/nav_crowd.h"

namespace sl {

class NavSystem;

/// Editor names of NavAvoidance values.
std::span<const std::string_view> enumNames(NavAvoidance);

/// While live, the agent belongs to the world's NavSystem: it joins the crowd
/// at its object's position when enabled and leaves it (forgetting its
/// destination) when disabled. Each physics step the system moves it and
/// writes its position (updatePosition) and, while it turns, its yaw
/// (updateRotation) to the transform. Moving the transform from elsewhere
/// puts the agent there (a warp). Changed fields take effect at the next
/// physics step. Without a NavSystem in the world the agent does nothing and
/// refuses destinations.
class NavMeshAgent : public Component {
public:
    float speed = 3.5f;
    float angularSpeed = 120.0f;
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    NavAvoidance avoidance = NavAvoidance::High;
    bool updatePosition = true;
    bool updateRotation = true;

    /// See NavCrowd::setDestination: false (and the previous destination
    /// kept) when the target is not finite or not near the mesh.
    [[nodiscard]] bool setDestination(Vec3 target);
    void resetPath();
    /// Moves the agent (and, with updatePosition, the object) at once.
    [[nodiscard]] bool warp(Vec3 position);
    bool isStopped() const { return stopped_; }
    void setStopped(bool stopped);

    bool isOnNavMesh() const;
    bool hasPath() const;
    Vec3 destination() const;
    bool pathPending() const;
    bool pathPartial() const;
    Vec3 velocity() const;
    /// The agent's own position on the mesh (the transform's with updatePosition).
    Vec3 nextPosition() const;
    float remainingDistance() const;
    /// Within stoppingDistance of the end of the path and holding still.
    bool reached() const;

    /// The agent's id in the system's crowd (invalid while not live).
    NavAgentId id() const { return id_; }

    static void describe(TypeBuilder<NavMeshAgent>& t);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class NavSystem;
    NavAgentParams params() const;
    NavCrowd* crowd() const;

    NavSystem* system_ = nullptr;
    NavAgentId id_;
    bool stopped_ = false;
    // What the system last wrote to the transform, to tell moves made elsewhere.
    bool wrote_ = false;
    Vec3 writtenPosition_;
    float writtenHeading_ = 0;
};

}  // namespace sl
