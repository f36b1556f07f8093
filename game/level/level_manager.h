// The level manager of a level scene: picks the level record for the
// profile's level, puts the player at its start point and brings the scene up
// in a fixed order (cover fade, level object and game controller at 0.2 s,
// player at 0.4 s). It also opens and closes the in-level skin menu.
#pragma once

#include <optional>
#include <vector>

#include "engine/camera/camera_brain.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/canvas_group.h"
#include "game/common/seams.h"
#include "game/level/level.h"

namespace sl::game {

/// Start order, as the engine calls it: created (`_instance` = this); enabled
/// (time scale 1, cover fade, skin menu off, enable routine); start step
/// (profile state none, record chosen, the chosen level object's content
/// built when the scene holds it unbuilt, player moved to its start point). The
/// game controller's object is authored inactive, so it is enabled by the
/// enable routine after the record is chosen, and reads `thislevel` then.
class LevelManager : public Component, public PlayingLevel {
public:
    /// The current level's root object, taken from the chosen record.
    Ref<Object> Level;
    Ref<Object> SkinMenu;
    Ref<Object> Player;
    /// Owner of the camera system's default blend time.
    Ref<CameraBrain> cameraBrain;
    /// Full-screen cover, faded out at level start.
    Ref<CanvasGroup> panel;
    /// The object carrying the game controller.
    Ref<Object> gameControl;
    std::vector<sl::game::Level> Levels;
    /// The chosen record.
    sl::game::Level thislevel;
    /// The level manager of the loaded scene; null between level scenes.
    static inline Ref<LevelManager> _instance;
    /// What follows the last level: a profile level past every record plays
    /// the last `repeatLast` records in turn (the last chapter) under its own
    /// number. At least 1.
    int repeatLast = 5;

    /// Button: level object and game controller off, skin menu on, camera softening.
    void OpenSkinMenu();
    /// Button: level object and game controller on, skin menu off, camera softening.
    void CloseSkinMenu();

    /// The record a level scene plays for profile level `level`: the first
    /// record with that LevelIndex; past every record, the last chapter in
    /// turn (level max+1 plays the chapter's first record, and so on) with
    /// LevelIndex set to `level`; below or between records, the first record
    /// as authored. None for an empty list.
    static std::optional<sl::game::Level> chooseRecord(const std::vector<sl::game::Level>& levels,
                                                       int level, int repeatLast);

    /// True once the start step has chosen `thislevel`.
    bool hasLevel() const { return chosen_; }
    bool playingBonusLevel() const override { return chosen_ && thislevel.IsBonuceLevel; }

    static void describe(TypeBuilder<LevelManager>& t);

protected:
    void onCreate() override;
    void onEnable() override;
    void onStart() override;

private:
    /// 100 physics steps lowering the panel's alpha by 0.01, then its object off.
    Routine FadeCover();
    /// Scaled time: 0.2 s, level object and game controller on; 0.2 s, player on.
    Routine EnableLevel();
    /// Scaled time: default blend 0.4 s, then 2 s after 0.2 s.
    Routine SoftenCamera();
    void restartCameraSoftening();

    RoutineId cameraRoutine_ = 0;
    bool chosen_ = false;
};

}  // namespace sl::game
