// A subsystem living in the world (physics, navigation, drawing, ...), called
// at its fixed points of the frame. The world owns its systems, keeps them
// sorted by their `order()` (whatever order they were added in) and destroys
// them in reverse of that order, after every object.
#pragma once

namespace sl {

class World;

/// Where a system runs among the others within each phase of the frame
/// (physics step, frame update, present): lower first; equal orders run in the
/// order they were added. Simulation comes first so that everything after it
/// sees this frame's bodies; drawing and its helpers follow; services that
/// only answer calls sit at the ends.
enum class SystemOrder : int {
    Platform = 0,     // data folder, preferences, clock: no per-frame work
    Physics = 10,     // bodies, controllers, trigger and contact callbacks
    Navigation = 20,  // agents step after the simulation has moved bodies
    Render = 30,      // visibility and the drawing model
    Camera = 40,      // virtual camera blends, after the objects they follow moved
    Tween = 50,       // value and colour tweens
    Ui = 60,          // interface layout and pointer routing
    Input = 70,       // joystick, keys and pad for the next frame's steps
    Audio = 80,       // mixing
    Ads = 90,         // the simulated advert service's timers and callbacks
    Other = 100,      // anything not listed: after all of the above
};

class WorldSystem {
public:
    virtual ~WorldSystem() = default;

    /// This system's place in each phase; see SystemOrder.
    virtual SystemOrder order() const { return SystemOrder::Other; }

    /// One physics step of `dt` scaled seconds: simulate, then deliver the
    /// trigger and contact callbacks gathered during the simulation.
    virtual void physicsStep(float /*dt*/) {}
    /// After the per-frame steps of components, on scaled frame time (`dt`):
    /// per-frame work of a system (agents, tweens, animation).
    virtual void frameUpdate(float /*dt*/) {}
    /// After the late per-frame steps: drawing and visibility.
    virtual void present() {}
    /// Just before the objects of the old scene are destroyed by a scene load.
    virtual void beforeSceneUnload() {}
    /// After the objects of a new scene have been created and enabled.
    virtual void afterSceneLoad() {}
};

}  // namespace sl
