// Which build index a level flow load lands on. The build list is: the first
// scene at 0, the skin scene at 1, and level scenes from 2 on, each holding
// every level record. A load never names a build index past the list: past the
// last level scene the last one is loaded again (its level manager then
// repeats its last chapter with rising level numbers).
#pragma once

namespace sl::game {

struct LevelScenes {
    LevelScenes() = delete;

    static constexpr int kFirstScene = 0;
    static constexpr int kSkinScene = 1;
    static constexpr int kFirstLevelScene = 2;

    /// The scene the first scene loads for the profile's level: the build index
    /// equal to the level when that is a level scene, the first level scene
    /// for a level below it, the last scene for a level past the list. With no
    /// level scene in the list the level is returned unchanged (the load is
    /// then refused and logged by the world).
    static int forLevel(int sceneCount, int level);
    /// The scene after `activeScene` (a win, a skip): the next build index, or
    /// the last scene again when there is none.
    static int next(int sceneCount, int activeScene);
};

}  // namespace sl::game
