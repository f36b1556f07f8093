// One key card picture of the in-level interface, shown once the player holds
// a card of its colour.
#pragma once

#include "engine/core/component_registry.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "game/common/card_type.h"

namespace sl::game {

/// Plain authored data, held in the game controller's `cardImages`.
struct CardImages {
    /// The card's picture; its object is activated when the card is taken.
    Ref<Image> Card;
    CardType cardType = CardType::red;

    static void describe(RecordBuilder<CardImages>& b) {
        b.field("Card", &CardImages::Card).field("cardType", &CardImages::cardType);
    }
};

}  // namespace sl::game
