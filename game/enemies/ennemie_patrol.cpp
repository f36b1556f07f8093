// The ordinary enemy.
#include "game/enemies/ennemie_patrol.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/math/quat.h"
#include "game/common/event_controller.h"
#include "game/enemies/enemy_tint.h"
#include "game/enemies/field_of_view.h"

namespace sl::game {

namespace {

// Runs an enemy through bus events, timed routines and a late update. setPlayer delivers the
// player, sendPath the route, and gameStart begins the walk: a routine checks the distance to the
// waypoint and selects the next one, while the late update moves and turns the enemy. Reports to
// DetectPlayer hold it in place and start or cancel a countdown that ends in gameLoose. Disabling
// it after the start counts as a death unless StandDown came first.
bool activeInScene(const Ref<Renderer>& r) {
    return r && r->object().activeInHierarchy();
}

bool activeInScene(const Ref<Object>& o) {
    return o && o->activeInHierarchy();
}

void setActive(const Ref<Object>& o, bool active) {
    if (o)
        o->setActive(active);
}

// Enemies never pitch or roll: only the heading of a turn is kept.
Quat headingOnly(Quat q) {
    return Quat::euler(0, q.eulerAngles().y, 0);
}

}  // namespace

void EnnemiePatrol::describe(TypeBuilder<EnnemiePatrol>& t) {
    t.field("indexPoint", &EnnemiePatrol::indexPoint)
        .field("EnnemieId", &EnnemiePatrol::EnnemieId)
        .field("target", &EnnemiePatrol::target)
        .field("targetPlayer", &EnnemiePatrol::targetPlayer)
        .field("anim", &EnnemiePatrol::anim)
        .field("ParticulePortal", &EnnemiePatrol::ParticulePortal)
        .field("focuseToPlayer", &EnnemiePatrol::focuseToPlayer)
        .field("pathe", &EnnemiePatrol::pathe)
        .field("timeTodetect", &EnnemiePatrol::timeTodetect)
        .field("_DetectPlayer", &EnnemiePatrol::_DetectPlayer)
        .field("BodyRendered", &EnnemiePatrol::BodyRendered)
        .field("HandLeftRendere", &EnnemiePatrol::HandLeftRendere)
        .field("HandRightRendere", &EnnemiePatrol::HandRightRendere)
        .field("view", &EnnemiePatrol::view)
        .field("IsGameStart", &EnnemiePatrol::IsGameStart)
        .field("Field", &EnnemiePatrol::Field)
        .field("FiedlRender", &EnnemiePatrol::FiedlRender)
        .field("PortalDown", &EnnemiePatrol::PortalDown)
        .field("MaterialColor", &EnnemiePatrol::MaterialColor)
        .field("IsTask", &EnnemiePatrol::IsTask)
        .field("speed", &EnnemiePatrol::speed)
        .field("enemyDiffuclty", &EnnemiePatrol::enemyDiffuclty);
}

void EnnemiePatrol::onEnable() {
    // Without this reset, an enemy enabled again after StandDown would no longer report its death.
    standingDown_ = false;
    // The check of the route's points further down dereferences `pathe`, so a null one is replaced
    // first.
    if (!pathe)
        pathe = std::make_shared<Pathe>();
    SetupMaterial();
    EventController::sendPath.join(*this, &EnnemiePatrol::SetPoints);
    EventController::canKill.join(*this, &EnnemiePatrol::ChangeTarget);
    EventController::sendSettingData.join(*this, &EnnemiePatrol::GetSettingData);
    if (EnnemieId < 0 && !pathe->Points.empty() && IsGameStart)
        ToNextPoint();
    EventController::setPlayer.join(*this, &EnnemiePatrol::GetPlayer);
    EventController::gameStart.join(*this, &EnnemiePatrol::GameStart);

    // The difficulty replaces the authored detection time, except for Basic, which turns the
    // search off instead. A later sendSettingData event overwrites the time again.
    switch (enemyDiffuclty) {
        case EnemyDiffuclty::None:
            timeTodetect = 0.5f;
            break;
        case EnemyDiffuclty::Basic:
            if (view)
                view->setEnabled(false);
            break;
        case EnemyDiffuclty::Meduim:
            timeTodetect = 0.3f;
            switchRoutine_ = startRoutine(SwitchViewState());
            break;
        case EnemyDiffuclty::Hard:
            timeTodetect = 0.3f;
            break;
        case EnemyDiffuclty::VeryHard:
            timeTodetect = 0.1f;
            break;
    }
}

void EnnemiePatrol::onDisable() {
    stopRoutineIfAny(dieRoutine_);
    stopRoutineIfAny(verifRoutine_);
    // Disabling a component alone does not stop its routines: the blinking
    // would otherwise switch the cone back on after the enemy has stopped.
    stopRoutineIfAny(switchRoutine_);
    startDetect_ = false;

    // Raised while this enemy is still joined, so its own ChangeTarget also runs and clears its
    // target and marker.
    EventController::canKill.raise(nullptr, 0.0f);
    EventController::sendPath.leave(*this, &EnnemiePatrol::SetPoints);
    EventController::canKill.leave(*this, &EnnemiePatrol::ChangeTarget);
    EventController::sendSettingData.leave(*this, &EnnemiePatrol::GetSettingData);

    // A scene being unloaded and a level that ended under the enemy kill
    // nobody.
    const bool died = !standingDown_ && !object().beingDestroyed();
    // A death counts only after the game start and with a listener on ennemieDown; otherwise the
    // route stays alive as well.
    if (died && IsGameStart && !EventController::ennemieDown.empty()) {
        EventController::ennemieDown.raise(this);
        if (pathe)
            pathe->isAlive = false;
    }
    EventController::setPlayer.leave(*this, &EnnemiePatrol::GetPlayer);
    EventController::gameStart.leave(*this, &EnnemiePatrol::GameStart);
}

void EnnemiePatrol::StandDown() {
    // The flag must be set first, because disabling runs onDisable, which reads it to tell a stop
    // from a death.
    standingDown_ = true;
    setEnabled(false);
}

void EnnemiePatrol::stopRoutineIfAny(RoutineId& id) {
    // An id of 0 means no routine; resetting it afterwards makes a second call harmless.
    if (id != 0)
        stopRoutine(id);
    id = 0;
}

void EnnemiePatrol::SetupMaterial() {
    if (activeInScene(BodyRendered))
        tintEnemy(BodyRendered.get(), HandLeftRendere.get(), HandRightRendere.get(), MaterialColor);
}

void EnnemiePatrol::SetPoints(Pathe* p) {
    if (!p || p->idEnnemie != EnnemieId)
        return;
    // The event carries a bare pointer; the shared one keeps the route alive for as long as this
    // enemy walks it.
    std::shared_ptr<Pathe> shared = p->share();
    if (!shared)
        return;
    pathe = std::move(shared);
    ToNextPoint();
}

void EnnemiePatrol::ChangeTarget(Transform* t, float /*f*/) {
    // Every joined enemy hears this event, so choosing one enemy also makes the others drop their
    // target and marker.
    if (t && t == &transform()) {
        targetPlayer = player_;
        if (activeInScene(BodyRendered))
            setActive(ParticulePortal, true);
        return;
    }
    targetPlayer = nullptr;
    isStopping_ = false;
    focuseToPlayer = false;
    setActive(ParticulePortal, false);
}

void EnnemiePatrol::GetSettingData(float /*speed*/, float ennemydetect, bool /*autofocuse*/,
                                   bool /*vibration*/) {
    timeTodetect = ennemydetect;
}

void EnnemiePatrol::GetPlayer(Transform* p) {
    player_ = p;
}

void EnnemiePatrol::GameStart(bool b) {
    // A repeated start event would otherwise leave two distance checks running, each advancing the
    // route.
    stopRoutineIfAny(verifRoutine_);
    verifRoutine_ = startRoutine(VerifPointDistance());
    IsGameStart = b;
    setActive(Field, true);
    if (activeInScene(BodyRendered))
        setActive(PortalDown, true);
    // Reserve enemies set off on their own route here; the others set off when SetPoints delivers
    // a matching one.
    if (EnnemieId < 0 && pathe && !pathe->Points.empty())
        ToNextPoint();
}

void EnnemiePatrol::advanceIndex() {
    // Wraps around at the end: three points give 0, 1, 2, 0. Callers make sure that the route
    // exists and has points.
    const int count = static_cast<int>(pathe->Points.size());
    if (indexPoint < count - 1)
        ++indexPoint;
    else
        indexPoint = 0;
}

void EnnemiePatrol::ToNextPoint() {
    if (IsTask) {
        // The flag allows one pause at a time, so a second call during the wait does not skip a
        // waypoint.
        if (!startEneum_)
            taskRoutine_ = startRoutine(WaitingTask());
        return;
    }
    // A route without waypoints leaves the enemy standing.
    if (!pathe || pathe->Points.empty())
        return;
    // The index moves before it is used, so a route entered at index 0 first leads to the second
    // point.
    advanceIndex();
    target = pathe->Points[static_cast<size_t>(indexPoint)];
}

Routine EnnemiePatrol::WaitingTask() {
    startEneum_ = true;
    // The empty target is what holds the enemy during the pause: the late update resets
    // `isStopping_` each frame, and the distance check skips a null target.
    target = nullptr;
    isStopping_ = true;
    if (anim)
        anim->setFloat("speed", 0.0f);
    co_await WaitSeconds{3.0f};
    isStopping_ = false;
    if (pathe && !pathe->Points.empty()) {
        advanceIndex();
        target = pathe->Points[static_cast<size_t>(indexPoint)];
    }
    startEneum_ = false;
}

Routine EnnemiePatrol::VerifPointDistance() {
    for (;;) {
        co_await WaitSeconds{0.2f};
        Transform* t = target.get();
        // At the default speed of 2 the enemy covers about 0.4 units between checks, well within
        // the arrival radius of 1.
        if (t && t != player_.get() && distance(transform().position(), t->position()) < 1.0f)
            ToNextPoint();
    }
}

void EnnemiePatrol::onLateUpdate() {
    if (!IsGameStart)
        return;
    if (activeInScene(BodyRendered) && anim)
        anim->setEnabled(BodyRendered->isVisible());
    if (view)
        view->canFind = FiedlRender && FiedlRender->isVisible();
    // Leaving here keeps `startDetect_` set while the player is seen; past this point nobody is
    // seen, so the flag is cleared.
    if (_DetectPlayer) {
        isStopping_ = true;
        return;
    }
    startDetect_ = false;
    isStopping_ = false;

    Transform& self = transform();
    Transform* thePlayer = player_.get();
    if (focuseToPlayer && thePlayer && targetPlayer.get() == thePlayer) {
        logLine("we are here");
        isStopping_ = true;
        const Quat look = Quat::lookRotation(thePlayer->position() - self.position());
        // Each frame closes a tenth of the remaining angle: 90 degrees off becomes 81, then about
        // 73.
        self.setRotation(headingOnly(slerp(self.rotation(), look, 0.1f)));
    }
    Transform* goal = target.get();
    if (goal && !isStopping_) {
        const float dt = world().time().deltaTime;
        const Vec3 to = goal->position() - self.position();
        // The direction is normalized, so distance does not affect the pace: speed 2 and a 0.02
        // second frame give 0.04 units.
        self.translate(to.normalized() * speed * dt, Space::World);
        LockOnTarget();
        if (anim)
            anim->setFloat("speed", 1.0f);
    }
}

void EnnemiePatrol::LockOnTarget() {
    Transform* goal = target.get();
    if (!goal)
        return;
    Transform& self = transform();
    const float dt = world().time().deltaTime;
    const Quat look = Quat::lookRotation(goal->position() - self.position());
    // The blend grows with frame time: a 0.02 second frame turns the enemy a tenth of the way.
    self.setRotation(headingOnly(lerp(self.rotation(), look, dt * 5.0f)));
}

void EnnemiePatrol::DetectPlayer(Transform* t) {
    _DetectPlayer = t;
    if (!t) {
        stopRoutineIfAny(dieRoutine_);
        startDetect_ = false;
        return;
    }
    // Reports arrive after every scan; only the first sighting starts the countdown, since
    // restarting it each time would keep it from running out.
    if (!startDetect_) {
        startDetect_ = true;
        dieRoutine_ = startRoutine(WaitingDiePlayer(timeTodetect));
    }
}

Routine EnnemiePatrol::WaitingDiePlayer(float time) {
    logLine("start die");
    co_await WaitSeconds{time};
    // The wait is over, so the id is cleared before anything can try to stop this routine through
    // it.
    dieRoutine_ = 0;
    Transform* seen = _DetectPlayer.get();
    // The player must still be seen and the cone mesh still shown when the time is up.
    if (seen && seen == player_.get() && startDetect_ && activeInScene(Field))
        ValidateDetected();
}

void EnnemiePatrol::ValidateDetected() {
    if (!_DetectPlayer || !startDetect_)
        return;
    if (anim)
        anim->setTrigger("angry");
    EventController::gameLoose.raise();
    startDetect_ = false;
}

// Blinks the cone in a cycle of at least 6.5 seconds: 4 hidden, 0.5 with the mesh shown but the
// search still off, then 2 or more searching.
Routine EnnemiePatrol::SwitchViewState() {
    for (;;) {
        if (view)
            view->setEnabled(false);
        setActive(Field, false);
        co_await WaitSeconds{4.0f};
        setActive(Field, true);
        co_await WaitSeconds{0.5f};
        if (view)
            view->setEnabled(true);
        // A running countdown keeps the cone on; hiding the mesh now would make the final check in
        // WaitingDiePlayer fail.
        while (startDetect_)
            co_await NextFrame{};
        co_await WaitSeconds{2.0f};
    }
}

}  // namespace sl::game
