// The blow's flash, burst and sound.
#include "game/player/kill_hit_effect.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace sl::game {

// A hit plays the sound, copies the burst and, unless the victim is already flashed, saves its
// look, changes it and starts a routine that puts it back after `flashSeconds`. The saved looks
// sit in `flashes_`, one entry per flashed victim, shared by the routine and by disabling.
// Whichever comes first restores the look and drops the entry.
void KillHitEffect::describe(TypeBuilder<KillHitEffect>& t) {
    t.field("audio", &KillHitEffect::audio)
        .field("Burst", &KillHitEffect::Burst)
        .field("flashColor", &KillHitEffect::flashColor)
        .field("squash", &KillHitEffect::squash)
        .field("flashSeconds", &KillHitEffect::flashSeconds);
}

void KillHitEffect::Hit(Transform& victim) {
    Object& o = victim.object();
    if (!o.activeInHierarchy())
        return;
    if (AudioSource* a = audio.get())
        a->play();
    if (const Object* burst = Burst.get())
        world().instantiate(*burst, victim.position(), victim.rotation());
    // A second blow on a victim already flashed (two projectiles) keeps the
    // first flash: its saved look is the victim's own.
    if (!flashing(o)) {
        startFlash(o);
        startRoutine(EndFlash(Ref<Object>(&o)));
    }
}

bool KillHitEffect::flashing(const Object& victim) const {
    return std::any_of(flashes_.begin(), flashes_.end(),
                       [&](const Flash& f) { return f.victim.get() == &victim; });
}

void KillHitEffect::startFlash(Object& victim) {
    Flash f;
    f.victim = &victim;
    Transform* figure = victim.transform().find(kFigure);
    // Without a figure child the whole victim is recoloured but not squashed, and `f.figure` stays
    // empty so that `restore` leaves the scale alone.
    Object& drawn = figure ? figure->object() : victim;
    if (figure) {
        f.figure = figure;
        f.scale = figure->localScale();
        const Vec3 s = f.scale;
        // Multiplies the figure's own scale instead of replacing it: a figure at 2 with the
        // default squash becomes 2.5, 1.4, 2.5.
        figure->setLocalScale({s.x * squash.x, s.y * squash.y, s.z * squash.z});
    }
    for (Renderer* r : drawn.getComponentsInChildren<Renderer>()) {
        MaterialPropertyBlock saved;
        r->getPropertyBlock(saved);
        // The lit block starts as a copy, so other properties set on the renderer survive the
        // flash and only the base colour differs.
        MaterialPropertyBlock lit = saved;
        lit.setColor(kBaseColor, flashColor);
        r->setPropertyBlock(lit);
        f.renderers.emplace_back(r);
        f.blocks.push_back(std::move(saved));
    }
    flashes_.push_back(std::move(f));
}

void KillHitEffect::restore(Flash& f) {
    if (Transform* figure = f.figure.get())
        figure->setLocalScale(f.scale);
    // `renderers` and `blocks` are filled in the same loop, so index i pairs a renderer with its
    // own saved block; keep them the same length. Renderers that are gone by now are skipped.
    for (size_t i = 0; i < f.renderers.size(); ++i) {
        if (Renderer* r = f.renderers[i].get())
            r->setPropertyBlock(f.blocks[i]);
    }
}

Routine KillHitEffect::EndFlash(Ref<Object> victim) {
    co_await WaitSeconds{flashSeconds};
    // Searched for after the wait, since other hits may have added or erased entries meanwhile and
    // an iterator taken earlier could be stale.
    auto it = std::find_if(flashes_.begin(), flashes_.end(),
                           [&](const Flash& f) { return f.victim == victim; });
    if (it == flashes_.end())
        co_return;
    restore(*it);
    flashes_.erase(it);
}

void KillHitEffect::onDisable() {
    // Its routines stop with the player: no victim stays white and squashed.
    stopAllRoutines();
    for (Flash& f : flashes_)
        restore(f);
    flashes_.clear();
}

}  // namespace sl::game
