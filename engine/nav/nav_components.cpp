// Registration of the navigation components.
#include "engine/nav/nav_components.h"

#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_box.h"
#include "engine/nav/nav_mesh_surface.h"

namespace sl {

// Adds the three navigation component types to the caller's registry, each under a string equal to
// its C++ class name.
void registerNavComponents(ComponentRegistry& registry) {
    registry.add<NavMeshSurface>("NavMeshSurface");
    registry.add<NavMeshBox>("NavMeshBox");
    registry.add<NavMeshAgent>("NavMeshAgent");
}

}  // namespace sl
