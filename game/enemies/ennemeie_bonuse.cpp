// The wandering enemy of bonus levels.
#include "game/enemies/ennemeie_bonuse.h"

#include "engine/core/component_registry.h"
#include "engine/core/world.h"
#include "engine/nav/nav_system.h"
#include "game/common/event_controller.h"
#include "game/enemies/enemy_tint.h"

namespace sl::game {

// Wanders at random once the game-start event has arrived. Enabling tints the model and draws the
// interval between destinations; each physics step then adds to a timer and, when the interval is
// over, sends the agent to a sampled mesh point. Disabling after the start reports a death with a
// null enemy, unless the object is being destroyed.
void EnnemeieBonuse::describe(TypeBuilder<EnnemeieBonuse>& t) {
    t.field("wanderRadius", &EnnemeieBonuse::wanderRadius)
        .field("wanderTimer", &EnnemeieBonuse::wanderTimer)
        .field("anim", &EnnemeieBonuse::anim)
        .field("BodyRendered", &EnnemeieBonuse::BodyRendered)
        .field("HandLeftRendere", &EnnemeieBonuse::HandLeftRendere)
        .field("HandRightRendere", &EnnemeieBonuse::HandRightRendere)
        .field("MaterialColor", &EnnemeieBonuse::MaterialColor);
}

void EnnemeieBonuse::onEnable() {
    agent_ = getComponent<NavMeshAgent>();
    tintEnemy(BodyRendered.get(), HandLeftRendere.get(), HandRightRendere.get(), MaterialColor);
    const int n = world().random().range(1, 5);
    wanderTimer = static_cast<float>(n);
    // The timer starts full: with a draw of 3 it is already at 3, so the first step after the game
    // start picks a destination without waiting.
    timer_ = static_cast<float>(n);
    EventController::gameStart.join(*this, &EnnemeieBonuse::GameStart);
}

void EnnemeieBonuse::onDisable() {
    EventController::gameStart.leave(*this, &EnnemeieBonuse::GameStart);
    // A scene being unloaded kills nobody.
    if (isgameStart_ && !object().beingDestroyed())
        EventController::ennemieDown.raise(nullptr);
}

void EnnemeieBonuse::GameStart(bool b) {
    isgameStart_ = b;
}

void EnnemeieBonuse::onPhysicsStep() {
    // This stands before the start check so that the animator follows the body's visibility while
    // the enemy still waits.
    if (anim && BodyRendered)
        anim->setEnabled(BodyRendered->isVisible());
    if (!isgameStart_)
        return;
    NavMeshAgent* a = agent_.get();
    timer_ += world().time().fixedDeltaTime;
    if (timer_ >= wanderTimer) {
        timer_ = 0.0f;
        // With no mesh near the drawn point the previous destination stays.
        if (a) {
            if (auto to = sampleNear(transform().position(), wanderRadius, -1))
                (void)a->setDestination(*to);
        }
    }
    if (anim && a)
        anim->setFloat("speed", a->velocity().length());
}

std::optional<Vec3> EnnemeieBonuse::sampleNear(Vec3 origin, float dist, int layermask) {
    // The mesh search reaches `dist` again from the drawn point, so with a radius of 6 the result
    // can lie up to 12 units from the origin.
    const Vec3 probe = world().random().insideUnitSphere() * dist + origin;
    if (NavSystem* nav = world().system<NavSystem>()) {
        if (auto hit = nav->samplePosition(probe, dist, layermask))
            return hit->position;
    }
    return std::nullopt;
}

Vec3 EnnemeieBonuse::RandomNavSphere(Vec3 origin, float dist, int layermask) {
    // Here a failed search looks the same as a hit at the origin; the physics step uses sampleNear
    // directly to tell them apart.
    return sampleNear(origin, dist, layermask).value_or(origin);
}

}  // namespace sl::game
