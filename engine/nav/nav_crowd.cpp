// NavCrowd: our agents' bookkeeping (ids, destinations, arrival, heading) over
// a dtCrowd that does the path following and avoidance.
#include "engine/nav/nav_crowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/log.h"

namespace sl {

namespace {

// Moves agents over a baked mesh by pairing each Agent record with a dtCrowd entry through
// crowdIndex, where -1 means off the mesh. The record is the lasting half: when the mesh's
// generation changes, syncMesh() drops the dtCrowd and rebuilds it from the records, so update()
// and the calls that give orders sync first. update() steers agents close to their goal, steps the
// crowd, then copies position and velocity back and tests for arrival. Detour follows the planned
// path until the last straight stretch, where velocity steering takes over until arrival or a new
// order.
constexpr int kMaxCorners = 256;
// Below this horizontal speed the heading holds: the direction is noise.
constexpr float kTurnMinSpeed = 0.05f;

bool isFinite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Lets Detour read a Vec3 as three floats, which relies on x, y and z lying next to each other.
// The pointer is good only while `v` lives.
const float* raw(const Vec3& v) {
    return &v.x;
}

Vec3 toVec3(const float* f) {
    return {f[0], f[1], f[2]};
}

// The finite test has to come first: std::max(0.0f, NaN) yields 0 and would hide the fallback. NaN
// gives `fallback`, -3 gives 0 and 3 stays 3.
float sane(float value, float fallback) {
    if (!std::isfinite(value))
        return fallback;
    return std::max(0.0f, value);
}

// A non-finite radius becomes the default before the cap applies, so with a maxRadius of 2 a NaN
// gives 0.5 and a 5 gives 2. The other fields except height and avoidance fall to 0.
NavAgentParams sanitize(const NavAgentParams& p, float maxRadius) {
    NavAgentParams d;
    NavAgentParams out = p;
    out.radius = std::min(sane(p.radius, d.radius), maxRadius);
    out.height = sane(p.height, d.height);
    // sane() lets 0 through and turns negatives into 0, so a height without extent is caught here.
    if (out.height <= 0)
        out.height = d.height;
    out.speed = sane(p.speed, 0);
    out.acceleration = sane(p.acceleration, 0);
    out.angularSpeed = sane(p.angularSpeed, 0);
    out.stoppingDistance = sane(p.stoppingDistance, 0);
    return out;
}

// While braking onto its goal an agent neither steers around nor keeps away
// from others: both look ahead for seconds and would stall it short of a goal
// that is right beside a standing agent. The crowd still pushes overlaps apart.
dtCrowdAgentParams toDetour(const NavAgentParams& p, bool approaching = false) {
    dtCrowdAgentParams d;
    // Fields not set below must be zero, since Detour's struct has no constructor to clear them.
    std::memset(&d, 0, sizeof d);
    d.radius = p.radius;
    d.height = p.height;
    d.maxAcceleration = p.acceleration;
    d.maxSpeed = p.speed;
    // The floor keeps both ranges above zero for a point-sized agent: radius 0 gives 1.2 and 3
    // units, radius 0.5 gives 6 and 15.
    float reach = std::max(p.radius, 0.1f);
    d.collisionQueryRange = reach * 12.0f;
    d.pathOptimizationRange = reach * 30.0f;
    d.separationWeight = 2.0f;
    d.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (p.avoidance != NavAvoidance::None && !approaching) {
        d.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        // None is 0 and has no preset, so Low to High (1 to 4) map to slots 0 to 3, the order in
        // which setAvoidancePresets() fills them.
        d.obstacleAvoidanceType = static_cast<unsigned char>(static_cast<int>(p.avoidance) - 1);
    }
    d.queryFilterType = 0;
    return d;
}

// Sampling patterns for Low, Medium, Good and High avoidance, cheapest first.
void setAvoidancePresets(dtCrowd& crowd) {
    struct Preset {
        unsigned char divs, rings, depth;
    };
    const Preset presets[4] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    for (int i = 0; i < 4; ++i) {
        // Slot 0 serves as the template for the fields not set here. The first pass overwrites it,
        // which is harmless because each pass sets all four changed fields again.
        dtObstacleAvoidanceParams params = *crowd.getObstacleAvoidanceParams(0);
        params.velBias = 0.5f;
        params.adaptiveDivs = presets[i].divs;
        params.adaptiveRings = presets[i].rings;
        params.adaptiveDepth = presets[i].depth;
        crowd.setObstacleAvoidanceParams(i, &params);
    }
}

std::string describe(Vec3 v) {
    char buf[96];
    // Huge finite coordinates can print about 40 characters each; snprintf then cuts the text
    // short instead of running past the buffer.
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x),
                  static_cast<double>(v.y), static_cast<double>(v.z));
    return buf;
}

// params() returns a reference, so the answer for an unknown id needs an object that outlives the
// call.
const NavAgentParams kDefaultParams{};

}  // namespace

// A dtCrowd comes from dtAllocCrowd() and has to go back through dtFreeCrowd(), not delete.
void NavCrowd::FreeCrowd::operator()(dtCrowd* p) const {
    dtFreeCrowd(p);
}

NavCrowd::NavCrowd(const NavMesh& mesh, Settings settings) : mesh_(mesh), settings_(settings) {
    // The limits are forced into a usable range before syncMesh() passes them to dtCrowd::init: at
    // least one agent and a radius of at least 0.01.
    settings_.maxAgents = std::max(1, settings_.maxAgents);
    settings_.maxAgentRadius = std::max(0.01f, sane(settings_.maxAgentRadius, 2.0f));
    settings_.snapDistance = sane(settings_.snapDistance, 2.0f);
    syncMesh();
}

NavCrowd::~NavCrowd() = default;

// Returns null for a slot out of range, a removed agent or an id from an earlier use of the slot.
// The pointer goes into agents_, so it must not be kept across an addAgent() that may grow the
// vector.
NavCrowd::Agent* NavCrowd::find(NavAgentId id) {
    if (id.slot >= agents_.size())
        return nullptr;
    Agent& a = agents_[id.slot];
    return a.alive && a.generation == id.generation ? &a : nullptr;
}

const NavCrowd::Agent* NavCrowd::find(NavAgentId id) const {
    // Casting const away is sound here because the other overload changes nothing.
    return const_cast<NavCrowd*>(this)->find(id);
}

// Null means the agent has no entry in the crowd, either because no mesh is baked or because
// place() failed.
const dtCrowdAgent* NavCrowd::crowdAgent(const Agent& agent) const {
    if (!crowd_ || agent.crowdIndex < 0)
        return nullptr;
    return crowd_->getAgent(agent.crowdIndex);
}

// Gives the agent back its avoidance and separation flags. It does not touch the crowd's move
// request, so the caller has to issue whichever target or velocity comes next.
void NavCrowd::endApproach(Agent& agent) {
    if (!agent.approaching)
        return;
    agent.approaching = false;
    if (crowd_ && agent.crowdIndex >= 0) {
        dtCrowdAgentParams d = toDetour(agent.params);
        crowd_->updateAgentParameters(agent.crowdIndex, &d);
    }
}

// Removed agents leave their slot in agents_ for reuse, so the vector's size would count too many.
int NavCrowd::agentCount() const {
    int n = 0;
    for (const Agent& a : agents_)
        n += a.alive ? 1 : 0;
    return n;
}

// Rebuilds the crowd after a bake or clear. The old dtCrowd and its indices refer to the previous
// Detour mesh, so nothing may use them once the generation has moved on.
void NavCrowd::syncMesh() {
    // meshGeneration_ starts empty, so the constructor's call gets past this test whatever the
    // mesh's generation is.
    if (meshGeneration_ && *meshGeneration_ == mesh_.generation())
        return;
    // Recorded before anything can fail: a crowd that cannot be set up is logged once and not
    // tried again until the mesh changes.
    meshGeneration_ = mesh_.generation();
    crowd_.reset();
    for (Agent& a : agents_) {
        a.crowdIndex = -1;
        a.velocity = {};
        a.approaching = false;
    }
    if (!mesh_.isBaked())
        return;
    crowd_.reset(dtAllocCrowd());
    if (!crowd_ ||
        !crowd_->init(settings_.maxAgents, settings_.maxAgentRadius, mesh_.detourMesh())) {
        logLine("nav: could not set up the crowd");
        crowd_.reset();
        return;
    }
    setAvoidancePresets(*crowd_);
    for (Agent& a : agents_) {
        if (!a.alive)
            continue;
        // Placing comes first because requestTarget() needs a crowdIndex. An agent that finds no
        // spot on the new mesh therefore loses its destination as well, while one that had arrived
        // keeps that state if its goal still snaps to the mesh.
        place(a);
        if (a.hasDestination && !requestTarget(a)) {
            a.hasDestination = false;
            a.arrived = false;
        }
    }
}

// Enters the agent into the crowd at the nearest mesh point. On failure crowdIndex stays -1 and
// the position is left as asked for; on success the position becomes the snapped one. The caller
// must already have removed any earlier crowd entry, as the old index is overwritten here.
void NavCrowd::place(Agent& agent) {
    agent.crowdIndex = -1;
    if (!crowd_)
        return;
    auto spot = mesh_.nearest(agent.position, settings_.snapDistance, kNavAllAreas);
    if (!spot) {
        logLine("nav: agent at " + describe(agent.position) + " is off the navigation mesh");
        return;
    }
    dtCrowdAgentParams params = toDetour(agent.params);
    int index = crowd_->addAgent(raw(spot->position), &params);
    if (index < 0) {
        logLine("nav: the crowd is full (" + std::to_string(settings_.maxAgents) + " agents)");
        return;
    }
    agent.crowdIndex = index;
    agent.position = spot->position;
    agent.velocity = {};
}

// Plans towards the stored destination unless the agent is stopped or there.
bool NavCrowd::requestTarget(Agent& agent) {
    if (agent.crowdIndex < 0)
        return false;
    auto spot = mesh_.nearest(agent.destination, settings_.snapDistance, kNavAllAreas);
    if (!spot)
        return false;
    // Stores the point snapped afresh, since after a rebake the surface near the old destination
    // may have shifted.
    agent.destination = spot->position;
    endApproach(agent);
    // Still a success: the destination is valid, but a stopped or arrived agent has to hold still,
    // so no move is requested.
    if (agent.stopped || agent.arrived)
        return true;
    return crowd_->requestMoveTarget(agent.crowdIndex, static_cast<dtPolyRef>(spot->ref),
                                     raw(spot->position));
}

// The id is valid even when place() fails; isOnNavMesh() tells the two cases apart.
NavAgentId NavCrowd::addAgent(Vec3 position, const NavAgentParams& params, float heading) {
    syncMesh();
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(agents_.size());
        agents_.emplace_back();
    }
    Agent& a = agents_[slot];
    // The reset below would put the generation back to 1 and bring ids of the slot's earlier
    // agents back to life, so it is carried over.
    std::uint32_t generation = a.generation;
    a = Agent{};
    a.generation = generation;
    a.alive = true;
    a.params = sanitize(params, settings_.maxAgentRadius);
    a.position = isFinite(position) ? position : Vec3{};
    a.heading = std::isfinite(heading) ? wrapDegrees360(heading) : 0.0f;
    place(a);
    return {slot, generation};
}

// Old ids stop matching because the generation moves on: after {3, 1} is removed, the next agent
// in that slot is {3, 2}. The sync comes first so that crowdIndex belongs to the current dtCrowd.
void NavCrowd::removeAgent(NavAgentId id) {
    syncMesh();
    Agent* a = find(id);
    if (!a)
        return;
    if (crowd_ && a->crowdIndex >= 0)
        crowd_->removeAgent(a->crowdIndex);
    a->alive = false;
    a->crowdIndex = -1;
    // Generation 0 means "no agent", so skip it when the counter wraps.
    if (++a->generation == 0)
        a->generation = 1;
    freeSlots_.push_back(id.slot);
}

// The reference points into agents_ and is invalidated when a later addAgent() grows the vector.
const NavAgentParams& NavCrowd::params(NavAgentId id) const {
    const Agent* a = find(id);
    return a ? a->params : kDefaultParams;
}

void NavCrowd::setParams(NavAgentId id, const NavAgentParams& params) {
    syncMesh();
    Agent* a = find(id);
    if (!a)
        return;
    a->params = sanitize(params, settings_.maxAgentRadius);
    if (crowd_ && a->crowdIndex >= 0) {
        // Passing `approaching` keeps avoidance off when parameters change in the middle of
        // braking.
        dtCrowdAgentParams d = toDetour(a->params, a->approaching);
        crowd_->updateAgentParameters(a->crowdIndex, &d);
    }
}

bool NavCrowd::setDestination(NavAgentId id, Vec3 target) {
    syncMesh();
    Agent* a = find(id);
    if (!a || a->crowdIndex < 0 || !isFinite(target))
        return false;
    auto spot = mesh_.nearest(target, settings_.snapDistance, kNavAllAreas);
    if (!spot)
        return false;
    // The request precedes any change to the record, so a refusal leaves the previous destination
    // in place. A stopped agent only stores the new goal; setStopped(false) plans the route later.
    if (!a->stopped && !crowd_->requestMoveTarget(a->crowdIndex, static_cast<dtPolyRef>(spot->ref),
                                                  raw(spot->position))) {
        return false;
    }
    a->hasDestination = true;
    a->destination = spot->position;
    a->arrived = false;
    endApproach(*a);
    a->partial = false;
    return true;
}

void NavCrowd::resetPath(NavAgentId id) {
    syncMesh();
    Agent* a = find(id);
    if (!a)
        return;
    a->hasDestination = false;
    a->arrived = false;
    endApproach(*a);
    a->partial = false;
    if (crowd_ && a->crowdIndex >= 0)
        crowd_->resetMoveTarget(a->crowdIndex);
}

void NavCrowd::setStopped(NavAgentId id, bool stopped) {
    syncMesh();
    Agent* a = find(id);
    if (!a || a->stopped == stopped)
        return;
    a->stopped = stopped;
    endApproach(*a);
    if (!crowd_ || a->crowdIndex < 0)
        return;
    if (stopped) {
        const float zero[3] = {0, 0, 0};
        // A velocity request replaces the crowd's move target, which is why releasing the agent
        // has to plan the path again from the stored destination.
        crowd_->requestMoveVelocity(a->crowdIndex, zero);
    } else if (a->hasDestination && !requestTarget(*a)) {
        a->hasDestination = false;
    }
}

bool NavCrowd::isStopped(NavAgentId id) const {
    const Agent* a = find(id);
    return a && a->stopped;
}

bool NavCrowd::warp(NavAgentId id, Vec3 position) {
    syncMesh();
    Agent* a = find(id);
    if (!a || !crowd_ || !isFinite(position))
        return false;
    // Tested before the agent leaves the crowd, so a point too far from the mesh leaves it where
    // it was.
    if (!mesh_.nearest(position, settings_.snapDistance, kNavAllAreas))
        return false;
    // Taking the old entry out first frees its place, so an agent can warp even when the crowd is
    // at maxAgents.
    if (a->crowdIndex >= 0)
        crowd_->removeAgent(a->crowdIndex);
    a->position = position;
    place(*a);
    if (a->crowdIndex < 0)
        return false;
    if (a->hasDestination) {
        // The agent may now stand far from its goal, and requestTarget() would not plan for one
        // still marked as arrived.
        a->arrived = false;
        if (!requestTarget(*a))
            a->hasDestination = false;
    }
    return true;
}

Vec3 NavCrowd::position(NavAgentId id) const {
    const Agent* a = find(id);
    return a ? a->position : Vec3{};
}

Vec3 NavCrowd::velocity(NavAgentId id) const {
    const Agent* a = find(id);
    return a ? a->velocity : Vec3{};
}

float NavCrowd::heading(NavAgentId id) const {
    const Agent* a = find(id);
    return a ? a->heading : 0.0f;
}

void NavCrowd::setHeading(NavAgentId id, float degrees) {
    Agent* a = find(id);
    if (a && std::isfinite(degrees))
        a->heading = wrapDegrees360(degrees);
}

bool NavCrowd::isOnNavMesh(NavAgentId id) const {
    const Agent* a = find(id);
    // A const query cannot sync, so comparing generations keeps a stale crowdIndex from counting
    // after a rebake or clear.
    return a && a->crowdIndex >= 0 && meshGeneration_ == mesh_.generation();
}

bool NavCrowd::hasDestination(NavAgentId id) const {
    const Agent* a = find(id);
    return a && a->hasDestination;
}

Vec3 NavCrowd::destination(NavAgentId id) const {
    const Agent* a = find(id);
    return a && a->hasDestination ? a->destination : Vec3{};
}

bool NavCrowd::pathPending(NavAgentId id) const {
    const Agent* a = find(id);
    // Stopped and arrived agents are under velocity control, with no plan to wait for.
    if (!a || !a->hasDestination || a->stopped || a->arrived)
        return false;
    const dtCrowdAgent* ag = crowdAgent(*a);
    if (!ag)
        return false;
    return ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavCrowd::pathPartial(NavAgentId id) const {
    const Agent* a = find(id);
    return a && a->hasDestination && a->partial;
}

// Sums the straight-path corners from the agent to the end of its corridor: corners (0,0,0),
// (3,0,0), (3,0,4) give 3 + 4 = 7 for an agent at the first. Without a usable path it falls back
// to the direct distance.
float NavCrowd::pathRemaining(const Agent& a, const dtCrowdAgent& ag) const {
    if (a.approaching)
        return distance(toVec3(ag.npos), a.approachTarget);
    const dtPathCorridor& corridor = ag.corridor;
    const float* target = corridor.getTarget();
    if (corridor.getPathCount() == 0)
        return dtVdist(ag.npos, target);
    float corners[kMaxCorners * 3];
    int count = 0;
    dtStatus status = mesh_.detourQuery()->findStraightPath(ag.npos, target, corridor.getPath(),
                                                            corridor.getPathCount(), corners,
                                                            nullptr, nullptr, &count, kMaxCorners);
    if (dtStatusFailed(status) || count == 0)
        return dtVdist(ag.npos, target);
    float total = dtVdist(ag.npos, corners);
    for (int i = 1; i < count; ++i)
        total += dtVdist(&corners[(i - 1) * 3], &corners[i * 3]);
    // With more than kMaxCorners corners the list ends early, so the rest is counted as one
    // straight line to the target.
    if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
        total += dtVdist(&corners[(count - 1) * 3], target);
    }
    return total;
}

float NavCrowd::remainingDistance(NavAgentId id) const {
    const Agent* a = find(id);
    if (!a || !a->hasDestination)
        return 0.0f;
    // Measured to the path's end rather than the destination, so an agent that finished a partial
    // path does not report the gap it cannot cross.
    if (a->arrived)
        return distance(a->position, a->pathEnd);
    const dtCrowdAgent* ag = crowdAgent(*a);
    // Velocity steering takes the target state out of VALID, so `approaching` is checked
    // separately to keep the path distance in use while braking.
    if (a->stopped || !ag || (ag->targetState != DT_CROWDAGENT_TARGET_VALID && !a->approaching)) {
        return distance(a->position, a->destination);
    }
    return pathRemaining(*a, *ag);
}

bool NavCrowd::reached(NavAgentId id) const {
    const Agent* a = find(id);
    return a && a->hasDestination && a->arrived;
}

// Detour slows an agent in proportion to its distance from the goal, so it
// creeps over the last stretch. Once the goal is in a straight line and
// within braking range, steer by velocity instead: full speed, then braking at
// the agent's acceleration to halt at its stopping distance.
void NavCrowd::steerApproach(Agent& a, const dtCrowdAgent& ag) {
    if (!a.hasDestination || a.stopped || a.arrived)
        return;
    const NavAgentParams& p = a.params;
    if (!a.approaching) {
        // A single corner flagged as the end means no turn is left before the goal.
        if (ag.targetState != DT_CROWDAGENT_TARGET_VALID || ag.ncorners != 1 ||
            !(ag.cornerFlags[0] & DT_STRAIGHTPATH_END)) {
            return;
        }
        // Braking distance is v² / 2a: the default speed 3.5 and acceleration 8 give 12.25 / 16,
        // about 0.77. Two radii (1.0) are larger, so the range is 0 + 1.0 + 0.05 = 1.05 units.
        float brake = p.acceleration > 0 ? p.speed * p.speed / (2 * p.acceleration) : 0.0f;
        float range = p.stoppingDistance + std::max(2 * p.radius, brake) + kArriveDistance;
        if (dtVdist2D(ag.npos, ag.corridor.getTarget()) > range)
            return;
        // Velocity steering truncates Detour's corridor, so keep the end here.
        a.approaching = true;
        a.approachTarget = toVec3(ag.corridor.getTarget());
        a.partial = ag.partial;
        dtCrowdAgentParams d = toDetour(p, true);
        crowd_->updateAgentParameters(a.crowdIndex, &d);
    }
    float dir[3];
    dtVsub(dir, raw(a.approachTarget), ag.npos);
    // Steering and the distance to brake over are horizontal; the crowd keeps the agent on the
    // surface.
    dir[1] = 0;
    float d = dtVlen(dir);
    float left = std::max(0.0f, d - p.stoppingDistance);
    // The highest speed that can still brake to zero in the distance left: at acceleration 8 with
    // 0.25 units to go it is sqrt(2 * 8 * 0.25) = 2. It shrinks as the agent nears, so it is
    // requested anew each update.
    float speed = std::min(p.speed, std::sqrt(2 * p.acceleration * left));
    float vel[3] = {0, 0, 0};
    // On top of the goal there is no direction to scale, and the division would blow up; the
    // velocity stays zero.
    if (d > 1e-6f)
        dtVscale(vel, dir, speed / d);
    crowd_->requestMoveVelocity(a.crowdIndex, vel);
}

void NavCrowd::checkArrival(Agent& a, const dtCrowdAgent& ag) {
    if (!a.hasDestination || a.stopped || a.arrived)
        return;
    if (!a.approaching && ag.targetState != DT_CROWDAGENT_TARGET_VALID)
        return;
    if (!a.approaching)
        a.partial = ag.partial;
    // The floor of kArriveDistance lets an agent with a stopping distance of 0 arrive without
    // hitting the exact point.
    if (pathRemaining(a, ag) > std::max(a.params.stoppingDistance, kArriveDistance))
        return;
    a.arrived = true;
    // Has to be read before endApproach() clears the flag and before the velocity request below,
    // since the corridor does not keep its end under velocity steering.
    a.pathEnd = a.approaching ? a.approachTarget : toVec3(ag.corridor.getTarget());
    endApproach(a);
    const float zero[3] = {0, 0, 0};
    crowd_->requestMoveVelocity(a.crowdIndex, zero);
}

void NavCrowd::update(float dt) {
    syncMesh();
    if (!crowd_ || !std::isfinite(dt) || dt <= 0)
        return;
    for (Agent& a : agents_) {
        // Steering goes before the crowd step so that the requested velocity takes effect in this
        // update; it judges by the corners the previous step left.
        if (a.alive && a.crowdIndex >= 0)
            steerApproach(a, *crowd_->getAgent(a.crowdIndex));
    }
    crowd_->update(dt, nullptr);
    for (Agent& a : agents_) {
        if (!a.alive || a.crowdIndex < 0)
            continue;
        const dtCrowdAgent* ag = crowd_->getAgent(a.crowdIndex);
        a.position = toVec3(ag->npos);
        a.velocity = toVec3(ag->vel);
        Vec3 flat{a.velocity.x, 0, a.velocity.z};
        if (flat.length() > kTurnMinSpeed) {
            // The turn is capped per update: at 120 degrees per second and a dt of 0.05, the
            // heading moves by at most 6 degrees.
            a.heading = moveTowardsAngle(a.heading, headingOf(flat), a.params.angularSpeed * dt);
            a.heading = wrapDegrees360(a.heading);
        }
        checkArrival(a, *ag);
    }
}

}  // namespace sl
