// NavSystem: scene bakes, the agents' per-step movement and transform sync.
#include "engine/nav/nav_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_box.h"
#include "engine/nav/nav_mesh_surface.h"

namespace sl {

// Runs navigation for one world: gathers scene geometry, bakes it into mesh_, and steps the agents
// of crowd_, which is tied to that mesh. A physics step first rebakes if surfaces changed, then
// carries field and transform edits into the crowd, advances it and writes the results back. The
// values last written are kept on the agent, which is how the next step tells outside moves from
// its own.
NavSystem::NavSystem(World& world, NavCrowd::Settings crowdSettings)
    : world_(world), crowd_(mesh_, crowdSettings) {}

NavSystem::~NavSystem() {
    // Agents outliving the system (they should not) must not call back into it.
    for (NavMeshAgent* a : agents_)
        a->system_ = nullptr;
}

void NavSystem::addGeometrySource(NavGeometrySource source) {
    if (source)
        sources_.push_back(std::move(source));
}

bool NavSystem::gatherScene(NavMeshInput& input, NavBuildSettings& settings) {
    std::vector<NavMeshSurface*> surfaces = world_.findObjectsOfType<NavMeshSurface>();
    if (surfaces.empty())
        return false;
    // The first surface found decides the settings; the others add only their floors.
    settings = surfaces.front()->settings();
    for (NavMeshSurface* s : surfaces)
        s->addGeometry(input);
    for (NavMeshBox* box : world_.findObjectsOfType<NavMeshBox>()) {
        if (box->object().isStatic())
            input.addSolid(box->worldBox());
    }
    for (const NavGeometrySource& source : sources_)
        source(world_, input);
    return true;
}

bool NavSystem::bakeScene() {
    NavMeshInput input;
    NavBuildSettings settings;
    if (!gatherScene(input, settings)) {
        logLine("nav: nothing to bake: the scene has no NavMeshSurface");
        return false;
    }
    return bake(input, settings);
}

bool NavSystem::bake(const NavMeshInput& input, const NavBuildSettings& settings) {
    surfacesChanged_ = false;  // a bake asked for now takes in the changes so far
    // On failure the crowd is not touched, so agents carry on over the old mesh.
    if (!mesh_.bake(input, settings))
        return false;
    crowd_.update(0.0f);  // moves the agents onto the new mesh now
    return true;
}

void NavSystem::clear() {
    mesh_.clear();
    // A zero-length step makes the crowd take in the loss of the mesh now, not at the next physics
    // step.
    crowd_.update(0.0f);
}

void NavSystem::afterSceneLoad() {
    // The loaded surfaces' own changes are this bake.
    surfacesChanged_ = false;
    NavMeshInput input;
    NavBuildSettings settings;
    if (gatherScene(input, settings))
        (void)bake(input, settings);  // failures are logged
}

void NavSystem::join(NavMeshAgent& agent) {
    // An agent belongs to one system at a time; joining twice would list it twice.
    if (agent.system_)
        return;
    Transform& t = agent.transform();
    agent.system_ = this;
    agent.id_ = crowd_.addAgent(t.position(), agent.params(), headingOf(t.forward()));
    // A written position left from an earlier stay must not count as a move, so position checks
    // wait for the first new write.
    agent.wrote_ = false;
    // Read back from the crowd so later comparisons use the crowd's own form of the angle.
    agent.writtenHeading_ = crowd_.heading(agent.id_);
    // The crowd agent is new and knows nothing of a stop requested earlier.
    if (agent.stopped_)
        crowd_.setStopped(agent.id_, true);
    agents_.push_back(&agent);
}

void NavSystem::leave(NavMeshAgent& agent) {
    if (agent.system_ != this)
        return;
    crowd_.removeAgent(agent.id_);
    agent.system_ = nullptr;
    agent.id_ = {};
    agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
}

// Applies changed fields and moves made to the transforms since the last step.
void NavSystem::syncAgents() {
    for (NavMeshAgent* a : agents_) {
        NavAgentParams p = a->params();
        const NavAgentParams& current = crowd_.params(a->id_);
        if (p.radius != current.radius || p.height != current.height || p.speed != current.speed ||
            p.acceleration != current.acceleration || p.angularSpeed != current.angularSpeed ||
            p.stoppingDistance != current.stoppingDistance || p.avoidance != current.avoidance) {
            crowd_.setParams(a->id_, p);
        }
        const Transform& t = a->transform();
        // After a failed warp writtenPosition_ stays, and physicsStep puts the object back at the
        // agent's position if the agent is on the mesh.
        if (a->updatePosition && a->wrote_ && t.position() != a->writtenPosition_) {
            (void)crowd_.warp(a->id_, t.position());  // off the mesh: the agent stays put
        }
        if (a->updateRotation) {
            float heading = headingOf(t.forward());
            // The yaw is recomputed from the rotation and may differ slightly by rounding, so up
            // to 0.01 counts as unturned.
            if (std::fabs(deltaAngle(heading, a->writtenHeading_)) > 0.01f) {
                crowd_.setHeading(a->id_, heading);
                a->writtenHeading_ = crowd_.heading(a->id_);
            }
        }
    }
}

void NavSystem::physicsStep(float dt) {
    if (surfacesChanged_) {
        // Cleared before the attempt, so a failing bake is not repeated at every step.
        surfacesChanged_ = false;
        NavMeshInput input;
        NavBuildSettings settings;
        if (gatherScene(input, settings))
            (void)bake(input, settings);  // failures are logged, the old mesh kept
        else
            clear();
    }
    // Must come before the update and the writes below, which would otherwise overwrite moves made
    // by game code.
    syncAgents();
    crowd_.update(dt);
    for (NavMeshAgent* a : agents_) {
        Transform& t = a->transform();
        if (a->updatePosition && crowd_.isOnNavMesh(a->id_)) {
            t.setPosition(crowd_.position(a->id_));
            // Read back, not copied from the crowd, because syncAgents compares exactly and the
            // transform may round what it stores.
            a->writtenPosition_ = t.position();
            a->wrote_ = true;
        }
        float heading = crowd_.heading(a->id_);
        // Writing only on a change leaves pitch and roll alone while the agent does not turn; a
        // turn resets both to zero.
        if (a->updateRotation && heading != a->writtenHeading_) {
            t.setRotation(Quat::euler(0, heading, 0));
            a->writtenHeading_ = heading;
        }
    }
}

}  // namespace sl
