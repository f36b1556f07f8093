// Owns a level's patrol routes, hands each to the enemy whose number it
// carries when the level begins, and gives a dead walker's route to a reserve
// enemy so that the route keeps a walker.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/enemies/ennemie_patrol.h"
#include "game/enemies/pathe.h"

namespace sl::game {

class PathController : public Component {
public:
    /// Every route, in the author's order (which dead route goes first).
    std::vector<std::shared_ptr<Pathe>> pathes;
    /// The enemies taking part in hand-over, in the author's order (which
    /// reserve goes first). A killed enemy is removed.
    std::vector<Ref<EnnemiePatrol>> ennemeis;

    /// Raises `sendPath` once per route, in list order.
    void SetupEnnemiePath();
    /// On `ennemieDown`.
    void EnnemyDown(EnnemiePatrol* ennemie);

    static void describe(TypeBuilder<PathController>& t);

protected:
    void onEnable() override;
    void onDisable() override;
    void onStart() override;

private:
    Routine ChangeEnnemieBehavior();
};

}  // namespace sl::game
