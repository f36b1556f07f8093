// A key card carried by an enemy: its picture floats over the carrier, and the
// card is granted the moment the carrier is switched off by the kill.
#pragma once

#include "engine/core/asset_store.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "game/common/card_type.h"

namespace sl::game {

/// On the enemy's own object, so that deactivating the enemy disables it.
class EnnemieCard : public Component {
public:
    CardType cardtype = CardType::red;
    /// The picture above the enemy; shows the card of `cardtype`.
    Ref<Image> image;
    AssetRef<Sprite> RedSprite;
    AssetRef<Sprite> BlueSprite;
    AssetRef<Sprite> WhiteSprite;
    /// Set from `gameStart`: a carrier switched off before play grants nothing.
    bool IsGameStarted = false;

    void GameStart(bool b);

    static void describe(TypeBuilder<EnnemieCard>& t);

protected:
    void onEnable() override;
    /// Raises `hasACard` with `cardtype` when switched off after the start,
    /// except while the carrier is being destroyed (a scene unload).
    void onDisable() override;
};

}  // namespace sl::game
