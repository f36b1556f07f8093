// The skin scene's way back.
#include "game/core/skin_scene_shell.h"

#include "engine/core/log.h"
#include "game/core/singleton.h"

namespace sl::game {

void SkinSceneShell::Back() {
    if (Singleton* profile = Singleton::_instance.get())
        profile->LoadPlayScene();
    else
        logLine("SkinSceneShell: no profile to go back with");
}

}  // namespace sl::game
