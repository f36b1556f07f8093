// Names on the loss panel what ended the level: seen by an enemy, a laser or
// the spikes. The loss event carries no cause, so the hazards' own events are
// heard too.
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/common/loss_reading.h"

namespace sl::game {

/// On an object that stays live through the level, not on the panel, which is
/// off until the loss.
class LossCause : public Component {
public:
    Ref<Text> Title;
    Ref<Text> Subtitle;

    /// What the panel reads for a cause: its title and the line below.
    struct Wording {
        std::string_view title;
        std::string_view subtitle;
    };
    static Wording wordingFor(LossKind kind);

    static void describe(TypeBuilder<LossCause>& t);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void Seen();
    void Laser();
    void Spike();
    void show();

    LossReading reading_;
};

}  // namespace sl::game
