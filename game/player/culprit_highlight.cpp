// What ended the level, marked on the field.
#include "game/player/culprit_highlight.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/math/scalar.h"
#include "engine/physics/collider.h"
#include "game/common/event_controller.h"
#include "game/enemies/ennemie_patrol.h"

namespace sl::game {

// Marks whatever made the player lose. During play a guard samples spotting every frame, and a
// trap tests at a matching hazard death whether it is the one he touched. The loss and hazard
// events go to reading_ with their frame number, and settle compares the cause it names with this
// instance's own kind to mark or unmark. While marked, draw repaints every frame from the looks
// that mark saved, and unmarking puts those back.
void CulpritHighlight::describe(TypeBuilder<CulpritHighlight>& t) {
    t.field("culprit", &CulpritHighlight::culprit)
        .field("patrol", &CulpritHighlight::patrol)
        .field("glow", &CulpritHighlight::glow)
        .field("ring", &CulpritHighlight::ring)
        .field("color", &CulpritHighlight::color)
        .field("pulseRate", &CulpritHighlight::pulseRate)
        .field("pulse", &CulpritHighlight::pulse)
        .field("touchMargin", &CulpritHighlight::touchMargin);
}

void CulpritHighlight::onEnable() {
    reading_.reset();
    wasSpotting_ = touched_ = false;
    EventController::gameLoose.join(*this, &CulpritHighlight::GameLoose);
    EventController::deathWithLaser.join(*this, &CulpritHighlight::DeathWithLaser);
    EventController::deathWithSpike.join(*this, &CulpritHighlight::DeathWithSpike);
    EventController::setPlayer.join(*this, &CulpritHighlight::GetPlayer);
}

void CulpritHighlight::onDisable() {
    EventController::gameLoose.leave(*this, &CulpritHighlight::GameLoose);
    EventController::deathWithLaser.leave(*this, &CulpritHighlight::DeathWithLaser);
    EventController::deathWithSpike.leave(*this, &CulpritHighlight::DeathWithSpike);
    EventController::setPlayer.leave(*this, &CulpritHighlight::GetPlayer);
    // Gives the renderers and the ring their own looks back, so that a component switched off
    // while marked does not leave its tint behind.
    mark(false);
}

void CulpritHighlight::GetPlayer(Transform* p) {
    player_ = p;
}

bool CulpritHighlight::spotting() const {
    const EnnemiePatrol* p = patrol.get();
    // The middle test matters when both pointers are null: without it, a guard that sees nothing
    // and knows no player would count as spotting him.
    return p && p->startDetect() && p->_DetectPlayer && p->_DetectPlayer == p->player();
}

// Gives the floor distances from the player to the trigger's box and to its centre. With a box
// over x 2 to 4 and z 0 to 2 and the player at x 5, z 1, dx is 1 and dz is 0, so edge is 1 and
// centre is 2. Inside the box edge is 0. Without a player or a live trigger both outputs are left
// unwritten.
bool CulpritHighlight::reach(float& edge, float& centre) const {
    const Transform* p = player_.get();
    const Collider* trigger = getComponent<Collider>();
    if (!p || !trigger || !trigger->isLive())
        return false;
    const Aabb box = trigger->bounds();
    const Vec3 at = p->position();
    // Across the floor only: the player's position is at his feet.
    const float dx = std::max({box.min.x - at.x, 0.0f, at.x - box.max.x});
    const float dz = std::max({box.min.z - at.z, 0.0f, at.z - box.max.z});
    edge = std::sqrt(dx * dx + dz * dz);
    const Vec3 c = box.center();
    centre = std::sqrt((c.x - at.x) * (c.x - at.x) + (c.z - at.z) * (c.z - at.z));
    return edge <= touchMargin;
}

bool CulpritHighlight::touchesPlayer() const {
    float edge = 0, centre = 0;
    if (!reach(edge, centre))
        return false;
    // Traps laid side by side may all come within the margin: the one the
    // player stands in (or nearest to) is the one that hit him.
    for (const CulpritHighlight* other : world().findObjectsOfType<CulpritHighlight>()) {
        float e = 0, c = 0;
        if (other == this || other->culprit != culprit || !other->isLive() || !other->reach(e, c))
            continue;
        // Where two boxes overlap around the player both edges are 0, and the nearer centre
        // decides. Traps equal in both distances do not rule each other out, so both are marked.
        if (e < edge || (e == edge && c < centre))
            return false;
    }
    return true;
}

// Once the loss is known wasSpotting_ is no longer updated, so it keeps what the guard saw at its
// last reading before the loss.
void CulpritHighlight::onUpdate() {
    // The guard that raises the loss may be stood down by a listener heard
    // before this one (a drone), so its countdown is read every frame too.
    if (!reading_.lost())
        wasSpotting_ = culprit == Culprit::guard && spotting();
    if (marked_)
        draw();
}

LossKind CulpritHighlight::kind() const {
    switch (culprit) {
        case Culprit::laser:
            return LossKind::laser;
        case Culprit::spikes:
            return LossKind::spikes;
        case Culprit::guard:
            break;
    }
    return LossKind::seen;
}

void CulpritHighlight::GameLoose() {
    // Only the first loss counts; a repeat must not replace the frame that hazards are compared
    // with.
    if (reading_.lost())
        return;
    reading_.hearLoss(world().time().frameCount);
    settle();
}

void CulpritHighlight::DeathWithLaser() {
    hazardDeath(LossKind::laser);
}

void CulpritHighlight::DeathWithSpike() {
    hazardDeath(LossKind::spikes);
}

void CulpritHighlight::hazardDeath(LossKind death) {
    if (!reading_.hearHazard(death, world().time().frameCount))
        return;
    // Tested at the moment of death, while the player is still where the trap caught him. If the
    // loss comes later, settle relies on this stored answer.
    if (culprit != Culprit::guard && death == kind() && touchesPlayer())
        touched_ = true;
    // A laser raises the loss from inside its own announcement: heard in that
    // frame, the hazard outranks the guard.
    if (reading_.lost())
        settle();
}

// May run twice for one loss. When a hazard is accepted after the loss was heard, a guard marked
// by the first call is unmarked by the second, and the touched trap is marked instead.
void CulpritHighlight::settle() {
    if (reading_.cause() != kind())
        mark(false);
    else if (culprit == Culprit::guard)
        mark(wasSpotting_ || spotting());
    else
        mark(touched_);
}

void CulpritHighlight::mark(bool on) {
    // Marking twice must not save twice: the second save would take the tinted colours and the
    // swollen ring for the originals.
    if (on == marked_)
        return;
    marked_ = on;
    if (on) {
        saved_.clear();
        for (const Ref<Renderer>& r : glow) {
            MaterialPropertyBlock block;
            if (r)
                r->getPropertyBlock(block);
            // An empty entry is stored for an unset renderer too, which keeps saved_ and glow
            // matched by index.
            saved_.push_back(block);
        }
        if (Object* o = ring.get()) {
            ringScale_ = o->transform().localScale();
            ringWasActive_ = o->activeSelf();
            o->setActive(true);
        }
        draw();
        return;
    }
    for (size_t i = 0; i < glow.size() && i < saved_.size(); ++i) {
        if (Renderer* r = glow[i].get())
            r->setPropertyBlock(saved_[i]);
    }
    saved_.clear();
    if (Object* o = ring.get()) {
        o->transform().setLocalScale(ringScale_);
        o->setActive(ringWasActive_);
    }
}

void CulpritHighlight::draw() {
    // Unscaled time keeps the pulse going when the game's time is slowed or stopped.
    const double t = world().time().unscaledTime;
    // Wave runs from 0 to 1, pulseRate times a second. Opacity therefore swings between 55% and
    // 100% of the colour's own alpha, and a pulse of 0.2 would widen the ring by up to 20%.
    const float wave = 0.5f + 0.5f * static_cast<float>(std::sin(t * pulseRate * 2.0 * kPi));
    Color c = color;
    c.a = color.a * (0.55f + 0.45f * wave);
    for (size_t i = 0; i < glow.size() && i < saved_.size(); ++i) {
        if (Renderer* r = glow[i].get()) {
            // Starts from the saved block, so the renderer's other properties survive and only the
            // base colour changes.
            MaterialPropertyBlock block = saved_[i];
            block.setColor(kBaseColor, c);
            r->setPropertyBlock(block);
        }
    }
    if (Object* o = ring.get()) {
        const float s = 1 + pulse * wave;
        // Scaled from the saved size rather than the current one, or the growth would pile up
        // frame by frame. Height is left alone, so the ring spreads only across the floor.
        o->transform().setLocalScale({ringScale_.x * s, ringScale_.y, ringScale_.z * s});
    }
}

}  // namespace sl::game
