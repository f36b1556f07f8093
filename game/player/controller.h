// A desktop test mover: faces the point under the mouse pointer and walks a
// rigid body with the keyboard's axes.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"

namespace sl::game {

class Controller : public Component {
public:
    float moveSpeed = 6;
    /// Units per second from the keyboard's axes.
    Vec3 velocity;

    static void describe(TypeBuilder<Controller>& t);

protected:
    void onStart() override;
    void onUpdate() override;
    void onPhysicsStep() override;

private:
    Ref<Rigidbody> rigidbody_;
    Ref<Camera> viewCamera_;
};

}  // namespace sl::game
