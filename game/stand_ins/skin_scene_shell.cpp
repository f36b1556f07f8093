// The skin scene's way back.
#include "game/stand_ins/skin_scene_shell.h"

#include "engine/core/log.h"
#include "game/profile/singleton.h"

namespace sl::game {

void SkinSceneShell::Back() {
    if (Singleton* profile = Singleton::_instance.get())
        profile->LoadPlayScene();
    else
        logLine("SkinSceneShell: no profile to go back with");
}

}  // namespace sl::game
