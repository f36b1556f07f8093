// The card carrier.
#include "game/level_objects/ennemie_card.h"

#include "engine/core/component_registry.h"
#include "game/common/event_controller.h"
#include "game/level_objects/peer_components.h"

namespace sl::game {

// Turns the carrier's switching off into a card grant. Enabling picks the sprite for cardtype and
// joins gameStart, whose value GameStart stores; disabling leaves the event and raises hasACard,
// which a DoorController of the same colour answers by unlocking.
void EnnemieCard::describe(TypeBuilder<EnnemieCard>& t) {
    t.field("cardtype", &EnnemieCard::cardtype)
        .field("image", &EnnemieCard::image)
        .field("RedSprite", &EnnemieCard::RedSprite)
        .field("BlueSprite", &EnnemieCard::BlueSprite)
        .field("WhiteSprite", &EnnemieCard::WhiteSprite)
        .field("IsGameStarted", &EnnemieCard::IsGameStarted);
}

void EnnemieCard::onEnable() {
    // The picture is optional: without one the card is still granted.
    if (Image* picture = image.get()) {
        switch (cardtype) {
            case CardType::white:
                picture->sprite = WhiteSprite;
                break;
            case CardType::blue:
                picture->sprite = BlueSprite;
                break;
            case CardType::red:
                picture->sprite = RedSprite;
                break;
        }
    }
    EventController::gameStart.join(*this, &EnnemieCard::GameStart);
}

void EnnemieCard::onDisable() {
    EventController::gameStart.leave(*this, &EnnemieCard::GameStart);
    if (IsGameStarted && !object().beingDestroyed())
        EventController::hasACard.raise(cardtype);
}

void EnnemieCard::GameStart(bool b) {
    // Stores the event's value instead of plain true, so a raise with false stops the grant again.
    IsGameStarted = b;
}

}  // namespace sl::game
