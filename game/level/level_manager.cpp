// Level choice and the start sequence of a level scene.
#include "game/level/level_manager.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/deferred_children.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/common/object_helpers.h"
#include "game/profile/singleton.h"

namespace sl::game {

// Brings a level scene up on two tracks. The start step picks a record in one go and fills Level
// and thislevel, while two routines begun in the enable step fade the cover and switch objects on
// after timed waits. EnableLevel reads Level only when it resumes, so the start step has to have
// replaced the authored value by then. The skin menu handlers later toggle that same Level and
// gameControl, sharing one camera routine.
void LevelManager::describe(TypeBuilder<LevelManager>& t) {
    t.field("Level", &LevelManager::Level)
        .field("SkinMenu", &LevelManager::SkinMenu)
        .field("Player", &LevelManager::Player)
        .field("cameraBrain", &LevelManager::cameraBrain)
        .field("panel", &LevelManager::panel)
        .field("gameControl", &LevelManager::gameControl)
        .field("Levels", &LevelManager::Levels)
        .field("thislevel", &LevelManager::thislevel)
        .field("repeatLast", &LevelManager::repeatLast)
        .handler("OpenSkinMenu", &LevelManager::OpenSkinMenu)
        .handler("CloseSkinMenu", &LevelManager::CloseSkinMenu);
}

std::optional<sl::game::Level> LevelManager::chooseRecord(
    const std::vector<sl::game::Level>& levels, int level, int repeatLast) {
    if (levels.empty())
        return std::nullopt;
    for (const sl::game::Level& record : levels) {
        if (record.LevelIndex == level)
            return record;
    }
    int top = levels.front().LevelIndex;
    for (const sl::game::Level& record : levels)
        top = std::max(top, record.LevelIndex);
    // No exact match exists here, so a level at or below the highest index falls in a gap or
    // before the first record: with indices 1, 2 and 4, level 3 gets the front record.
    if (level <= top)
        return levels.front();
    const int n = static_cast<int>(levels.size());
    // The clamp keeps the modulo below from dividing by zero, and the index inside the list, when
    // repeatLast is under 1 or over the record count.
    const int chapter = std::clamp(repeatLast, 1, n);
    // With ten records numbered 1 to 10 and a chapter of 5, level 13 gives (13 - 10 - 1) % 5 = 2
    // and so position 10 - 5 + 2 = 7, the record of level 8. Positions count here, not indices, so
    // the last chapter must sit at the end of the list.
    const long long offset = (static_cast<long long>(level) - top - 1) % chapter;
    sl::game::Level record = levels[static_cast<size_t>(n - chapter + offset)];
    record.LevelIndex = level;
    return record;
}

void LevelManager::onCreate() {
    _instance = this;
}

void LevelManager::onEnable() {
    world().setTimeScale(1);
    startRoutine(FadeCover());
    setActiveIfAlive(SkinMenu, false);
    startRoutine(EnableLevel());
}

void LevelManager::onStart() {
    Singleton* profile = Singleton::_instance.get();
    if (profile)
        profile->state = GameState::none;
    const int level = profile ? profile->level : 0;
    const std::optional<sl::game::Level> record = chooseRecord(Levels, level, repeatLast);
    // An empty list leaves chosen_ false and Level as authored; the routines from the enable step
    // run on regardless.
    if (!record) {
        logLine("LevelManager: no level record in this scene");
        return;
    }
    if (record->LevelIndex != level)
        logLine("LevelManager: no record for level " + std::to_string(level) + "; playing level " +
                std::to_string(record->LevelIndex));
    Level = record->LevelObj;
    thislevel = *record;
    chosen_ = true;
    // Only the level played is built: the scene holds the others unbuilt.
    std::string error;
    if (Object* content = Level.get(); content && !DeferredChildren::buildIn(*content, &error))
        logLine("LevelManager: level " + std::to_string(record->LevelIndex) + ": " + error);
    Object* player = Player.get();
    Transform* start = record->PlayerPos.get();
    if (player && start)
        player->transform().setPosition(start->position());
}

Routine LevelManager::FadeCover() {
    for (int i = 0; i < 100; ++i) {
        co_await WaitPhysicsStep{};
        // Looked up anew after each wait, since the panel can go away while the routine is
        // suspended.
        if (CanvasGroup* cover = panel.get())
            cover->setAlpha(cover->alpha() - 0.01f);
    }
    if (CanvasGroup* cover = panel.get())
        cover->object().setActive(false);
}

Routine LevelManager::EnableLevel() {
    co_await WaitSeconds{0.2f};
    setActiveIfAlive(Level, true);
    setActiveIfAlive(gameControl, true);
    co_await WaitSeconds{0.2f};
    setActiveIfAlive(Player, true);
}

Routine LevelManager::SoftenCamera() {
    if (CameraBrain* brain = cameraBrain.get())
        brain->defaultBlendTime = 0.4f;
    co_await WaitSeconds{0.2f};
    // Ends on a fixed 2 s, not on the blend time that was set before.
    if (CameraBrain* brain = cameraBrain.get())
        brain->defaultBlendTime = 2;
}

void LevelManager::restartCameraSoftening() {
    // A new call restarts the softening, so the blend stays short until
    // 0.2 s after the last call.
    if (cameraRoutine_ != 0)
        stopRoutine(cameraRoutine_);
    cameraRoutine_ = startRoutine(SoftenCamera());
}

void LevelManager::OpenSkinMenu() {
    setActiveIfAlive(Level, false);
    setActiveIfAlive(gameControl, false);
    setActiveIfAlive(SkinMenu, true);
    restartCameraSoftening();
}

void LevelManager::CloseSkinMenu() {
    setActiveIfAlive(Level, true);
    setActiveIfAlive(gameControl, true);
    setActiveIfAlive(SkinMenu, false);
    restartCameraSoftening();
}

}  // namespace sl::game
