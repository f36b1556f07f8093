// A subsystem living in the world (physics, navigation, drawing, ...), called
// at its fixed points of the frame. The world owns its systems and destroys
// them in reverse order of addition, after every object.
#pragma once

namespace sl {

class World;

class WorldSystem {
public:
    virtual ~WorldSystem() = default;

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
