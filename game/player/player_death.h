// The loss panel's picture loop: each picture for `time` seconds of real
// time, over and over, while the game stands still.
#pragma once

#include <vector>

#include "engine/core/asset_store.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"

namespace sl::game {

class PlayerDeath : public Component {
public:
    /// The pictures, in playing order.
    std::vector<AssetRef<Sprite>> deathsprites;
    /// The image that shows them.
    Ref<Image> img;
    /// Seconds each picture stays.
    float time = 0.1f;

    static void describe(TypeBuilder<PlayerDeath>& t) {
        t.field("deathsprites", &PlayerDeath::deathsprites)
            .field("img", &PlayerDeath::img)
            .field("time", &PlayerDeath::time);
    }

protected:
    /// Starts the loop; an empty list shows nothing (and never spins).
    void onEnable() override;

private:
    Routine Play();
};

}  // namespace sl::game
