// Registration of the physics components with the component registry.
#pragma once

#include "engine/core/component_registry.h"

namespace sl {

/// Registers BoxCollider, SphereCollider, CapsuleCollider, MeshCollider,
/// CharacterController and Rigidbody under those names.
void registerPhysicsComponents(ComponentRegistry& registry);

}  // namespace sl
