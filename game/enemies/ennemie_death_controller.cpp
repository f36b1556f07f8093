// Corpses from the level's pool.
#include "game/enemies/ennemie_death_controller.h"

#include "engine/core/component_registry.h"
#include "game/enemies/dead_event.h"

namespace sl::game {

// Hands out corpses from a pool, one per kill. GetSskins stores the victim's hat and glasses
// names, ActivateEnnemie places, colours and shows the first unspent corpse, and that corpse
// fetches the names through `_instance` in its start step.
void EnnemieDeathController::describe(TypeBuilder<EnnemieDeathController>& t) {
    t.field("ennemyDeaths", &EnnemieDeathController::ennemyDeaths)
        .field("hat", &EnnemieDeathController::hat)
        .field("glasses", &EnnemieDeathController::glasses);
}

void EnnemieDeathController::onCreate() {
    _instance = this;
}

void EnnemieDeathController::onDestroy() {
    // A newer controller may have registered already; its reference must survive the old one's
    // destruction.
    if (_instance.get() == this)
        _instance = nullptr;
}

void EnnemieDeathController::GetSskins(const std::string& h, const std::string& g) {
    hat = h;
    glasses = g;
}

void EnnemieDeathController::ActivateEnnemie(Color m, Transform* t) {
    if (!t)
        return;
    for (EnnemyDeath& record : ennemyDeaths) {
        if (record.statut)
            continue;
        Object* corpse = record.ennemy.get();
        if (!corpse) {
            // A record whose corpse is gone is spent; the next one serves.
            record.statut = true;
            continue;
        }
        corpse->transform().setPositionAndRotation(t->position(), t->rotation());
        if (DeadEvent* dead = record.deadEvent.get())
            dead->SetColor(m);
        corpse->setActive(true);
        // Spent records are not reused: with three records, a fourth call finds nothing and does
        // nothing.
        record.statut = true;
        startRoutine(RemoveCorpse(corpse));
        return;
    }
}

Routine EnnemieDeathController::RemoveCorpse(Ref<Object> corpse) {
    co_await WaitSeconds{2.0f};
    // The corpse may be destroyed during the wait, so the reference is resolved again afterwards.
    if (Object* o = corpse.get())
        o->setActive(false);
}

}  // namespace sl::game
