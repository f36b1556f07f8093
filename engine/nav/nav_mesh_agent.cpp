// NavMeshAgent: the component face of one crowd agent.
#include "engine/nav/nav_mesh_agent.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/nav/nav_system.h"

namespace sl {

// Connects a component to its agent in the NavSystem's crowd by forwarding calls with the stored
// id_. onEnable() hands the component to the system's join() and onDisable() to its leave(); these
// methods only read system_ and id_. While system_ is null, crowd() returns null and each call
// falls back to a neutral answer such as false, zero or the transform's position.
std::span<const std::string_view> enumNames(NavAvoidance) {
    static constexpr std::string_view names[] = {"None", "Low", "Medium", "Good", "High"};
    return names;
}

NavAgentParams NavMeshAgent::params() const {
    NavAgentParams p;
    p.radius = radius;
    p.height = height;
    p.speed = speed;
    p.acceleration = acceleration;
    p.angularSpeed = angularSpeed;
    p.stoppingDistance = stoppingDistance;
    p.avoidance = avoidance;
    return p;
}

NavCrowd* NavMeshAgent::crowd() const {
    return system_ ? &system_->crowd() : nullptr;
}

void NavMeshAgent::onEnable() {
    NavSystem* system = world().system<NavSystem>();
    if (!system) {
        logLine("nav: " + object().path() + ": NavMeshAgent without a navigation system");
        return;
    }
    system->join(*this);
}

void NavMeshAgent::onDisable() {
    if (system_)
        system_->leave(*this);
}

bool NavMeshAgent::setDestination(Vec3 target) {
    NavCrowd* c = crowd();
    return c && c->setDestination(id_, target);
}

void NavMeshAgent::resetPath() {
    if (NavCrowd* c = crowd())
        c->resetPath(id_);
}

bool NavMeshAgent::warp(Vec3 position) {
    NavCrowd* c = crowd();
    if (!c || !c->warp(id_, position))
        return false;
    if (updatePosition) {
        // Takes the position back from the crowd rather than reusing the argument, so the object
        // stands where the agent really is.
        transform().setPosition(c->position(id_));
        // Records what the transform reports after the write, not what was passed in, so that a
        // later comparison doesn't mistake rounding in the transform for a move made elsewhere.
        writtenPosition_ = transform().position();
        wrote_ = true;
    }
    return true;
}

// The flag is stored even without a crowd, so isStopped() reflects the request before the agent
// has joined.
void NavMeshAgent::setStopped(bool stopped) {
    stopped_ = stopped;
    if (NavCrowd* c = crowd())
        c->setStopped(id_, stopped);
}

bool NavMeshAgent::isOnNavMesh() const {
    NavCrowd* c = crowd();
    return c && c->isOnNavMesh(id_);
}

bool NavMeshAgent::hasPath() const {
    NavCrowd* c = crowd();
    return c && c->hasDestination(id_);
}

// Returns the origin when there is no crowd, which is also a possible target; hasPath() tells the
// two apart.
Vec3 NavMeshAgent::destination() const {
    NavCrowd* c = crowd();
    return c ? c->destination(id_) : Vec3{};
}

bool NavMeshAgent::pathPending() const {
    NavCrowd* c = crowd();
    return c && c->pathPending(id_);
}

bool NavMeshAgent::pathPartial() const {
    NavCrowd* c = crowd();
    return c && c->pathPartial(id_);
}

Vec3 NavMeshAgent::velocity() const {
    NavCrowd* c = crowd();
    return c ? c->velocity(id_) : Vec3{};
}

Vec3 NavMeshAgent::nextPosition() const {
    NavCrowd* c = crowd();
    return c ? c->position(id_) : transform().position();
}

// Zero without a crowd doesn't mean arrival; reached() returns false in that case.
float NavMeshAgent::remainingDistance() const {
    NavCrowd* c = crowd();
    return c ? c->remainingDistance(id_) : 0.0f;
}

bool NavMeshAgent::reached() const {
    NavCrowd* c = crowd();
    return c && c->reached(id_);
}

void NavMeshAgent::describe(TypeBuilder<NavMeshAgent>& t) {
    t.field("speed", &NavMeshAgent::speed)
        .field("angularSpeed", &NavMeshAgent::angularSpeed)
        .field("acceleration", &NavMeshAgent::acceleration)
        .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .field("radius", &NavMeshAgent::radius)
        .field("height", &NavMeshAgent::height)
        .field("avoidance", &NavMeshAgent::avoidance)
        .field("updatePosition", &NavMeshAgent::updatePosition)
        .field("updateRotation", &NavMeshAgent::updateRotation);
}

}  // namespace sl
