// A harmless enemy of bonus levels: no route, no cone, no attack. It wanders
// the navigation mesh, picking a random destination near itself every few
// seconds, and reports its death on the bus.
#pragma once

#include <optional>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/vec3.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/render/renderer.h"

namespace sl::game {

class EnnemeieBonuse : public Component {
public:
    /// How far from itself a new destination is drawn.
    float wanderRadius = 6.0f;
    /// Seconds between destinations; redrawn (1 to 4) at every enable.
    float wanderTimer = 2.0f;
    /// Float "speed".
    Ref<Animator> anim;
    Ref<Renderer> BodyRendered;
    Ref<Renderer> HandLeftRendere;
    Ref<Renderer> HandRightRendere;
    /// The enemy's colour; the killer hands it to the corpse.
    Color MaterialColor = Color(0.95f, 0.75f, 0.2f, 1.0f);

    void GameStart(bool b);
    /// A point of the navigation mesh near a random point within `dist` of
    /// `origin`, in the areas of `layermask` (-1 for all); `origin` itself
    /// when the mesh has none there.
    Vec3 RandomNavSphere(Vec3 origin, float dist, int layermask);

    NavMeshAgent* agent() const { return agent_.get(); }
    float timer() const { return timer_; }
    bool isgameStart() const { return isgameStart_; }

    static void describe(TypeBuilder<EnnemeieBonuse>& t);

protected:
    void onEnable() override;
    void onDisable() override;
    void onPhysicsStep() override;

private:
    std::optional<Vec3> sampleNear(Vec3 origin, float dist, int layermask);

    Ref<NavMeshAgent> agent_;
    float timer_ = 0.0f;
    bool isgameStart_ = false;
};

}  // namespace sl::game
