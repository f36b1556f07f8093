// Level, player and enemy reports and the win and loss conditions.
#include "game/automation/automation_report.h"

#include "engine/core/field_codec.h"
#include "engine/core/world.h"
#include "game/level/game_control.h"
#include "game/level/level_manager.h"
#include "game/profile/singleton.h"

namespace sl::game {

namespace {

/// The first object with the tag in scene order, active or not.
Object* findTagged(World& world, std::string_view tag) {
    // Depth first, a parent before its children. The lambda receives itself as `self` because it
    // cannot call itself by name.
    auto visit = [&](auto&& self, Object& o) -> Object* {
        // An object queued for destruction is passed over, but the search still goes down into its
        // children.
        if (o.compareTag(tag) && !o.destroyQueued())
            return &o;
        for (const auto& child : o.children()) {
            if (Object* found = self(self, *child))
                return found;
        }
        return nullptr;
    };
    for (const auto& root : world.roots()) {
        if (Object* found = visit(visit, *root))
            return found;
    }
    return nullptr;
}

}  // namespace

nlohmann::json levelReport(World& world) {
    nlohmann::json report;
    LevelManager* manager = LevelManager::_instance.get();
    if (manager && manager->hasLevel()) {
        const GameControl* control = world.findObjectOfType<GameControl>(true);
        // With no controller found the kill count is 0, while the other values still come from the
        // manager's record.
        report["level"] = {{"LevelIndex", manager->thislevel.LevelIndex},
                           {"NbEnnemy", manager->thislevel.NbEnnemy},
                           {"IsBonuceLevel", manager->thislevel.IsBonuceLevel},
                           {"NBkill", control ? control->NBkill : 0}};
    } else {
        // An explicit null keeps the key present, so merging the report replaces an earlier level.
        report["level"] = nullptr;
    }
    Object* player = manager ? manager->Player.get() : nullptr;
    // This also runs when a manager exists but its player reference is empty.
    if (!player)
        player = findTagged(world, "PLayer");
    if (player) {
        report["player"] = {{"position", FieldCodec<Vec3>::write(player->transform().position())},
                            {"active", player->activeInHierarchy()}};
    } else {
        report["player"] = nullptr;
    }
    report["enemiesAlive"] = world.findAllWithTag("Ennemie").size();
    return report;
}

std::optional<bool> automationCondition(World& world, std::string_view condition) {
    if (condition == "win") {
        // The controller may be null here and is passed on unchecked, so `levelWon` has to accept
        // that.
        return GameControl::levelWon(world.findObjectOfType<GameControl>());
    }
    if (condition == "loss") {
        const GameControl* control = world.findObjectOfType<GameControl>();
        // Without a controller the answer is false, not nullopt, because the condition's name is
        // known.
        return control && control->lost();
    }
    // Nullopt lets the caller tell an unknown name from a condition not yet met.
    return std::nullopt;
}

}  // namespace sl::game
