// One colour marker of a door: shown on the door while the player stands at it
// locked, so he can see which card it needs.
#pragma once

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "game/common/card_type.h"

namespace sl::game {

/// Plain authored data, held in a door's `cards`.
struct ParticuleCard {
    CardType cardType = CardType::red;
    /// The marker object.
    Ref<Object> ThisCardobj;

    static void describe(RecordBuilder<ParticuleCard>& b) {
        b.field("cardType", &ParticuleCard::cardType)
            .field("ThisCardobj", &ParticuleCard::ThisCardobj);
    }
};

}  // namespace sl::game
