// Build index rules of the level flow.
#include "game/level/level_scenes.h"

namespace sl::game {

// With 7 scenes, level 1 loads scene 2, level 4 loads scene 4 and level 9 loads scene 6.
int LevelScenes::forLevel(int sceneCount, int level) {
    if (sceneCount <= kFirstLevelScene)
        return level;
    if (level < kFirstLevelScene)
        return kFirstLevelScene;
    if (level >= sceneCount)
        return sceneCount - 1;
    return level;
}

// With 7 scenes, scene 5 leads to 6, and 6 leads to 6 again.
int LevelScenes::next(int sceneCount, int activeScene) {
    const int n = activeScene + 1;
    if (n >= sceneCount && sceneCount > kFirstLevelScene)
        return sceneCount - 1;
    return n;
}

}  // namespace sl::game
