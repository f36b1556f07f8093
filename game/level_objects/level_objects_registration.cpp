/*
 * Ties component classes to the text names they are registered under, in the registry the caller
 * passes in. Each entry needs the class's header above, because the template is instantiated with
 * the complete type. The names are plain strings that the compiler does not check against the
 * classes, so renaming a class leaves its registered name as it was.
 */
#include "game/level_objects/level_objects_registration.h"

#include "game/level_objects/camera_facing.h"
#include "game/level_objects/camera_shake.h"
#include "game/level_objects/combine_mesh.h"
#include "game/level_objects/door_controller.h"
#include "game/level_objects/ennemie_card.h"
#include "game/level_objects/glow_rotate.h"
#include "game/level_objects/keys_component.h"
#include "game/level_objects/laser_controller.h"
#include "game/level_objects/spike_controller.h"
#include "game/level_objects/teleport_groupe.h"
#include "game/level_objects/teleport_system.h"

namespace sl::game {

void registerLevelObjectComponents(ComponentRegistry& registry) {
    registry.add<EnnemieCard>("EnnemieCard");
    registry.add<DoorController>("DoorController");
    registry.add<KeysComponent>("KeysComponent");
    registry.add<LaserController>("LaserController");
    registry.add<SpikeController>("SpikeController");
    registry.add<TeleportSystem>("TeleportSystem");
    registry.add<TeleportGroupe>("TeleportGroupe");
    registry.add<CameraShake>("CameraShake");
    registry.add<CombineMesh>("CombineMesh");
    registry.add<GlowRotate>("GlowRotate");
    registry.add<CameraFacing>("CameraFacing");
}

}  // namespace sl::game
