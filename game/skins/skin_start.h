// One item card of the shop: shows a catalogue record and buys, unlocks by
// video, puts on, takes off and previews it.
#pragma once

#include <cstdint>

#include "engine/anim/timeline_player.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/catalogue/skin.h"

namespace sl::game {

/// `skin` points at the shared catalogue record, never a copy. Every change is
/// followed by a profile save; the characters follow through `useSkin`,
/// `removeSkin` and `switchKin`.
class SkinStart : public Component {
public:
    Skin* skin = nullptr;
    Ref<Object> useButton;
    Ref<Object> watchButton;
    Ref<Object> buyButton;
    Ref<Object> removeButton;
    Ref<Image> image;
    Ref<Text> nbWatch;
    Ref<Text> Price;
    Ref<Button> _watchButton;
    /// Played when the player cannot afford the item.
    Ref<TimelinePlayer> playableDirector;
    Ref<Image> LookImage;
    /// On a locked package's card: the wins it still needs.
    Ref<Text> winsLeft;

    void setSkin(Skin* s);
    void setButton();
    void watch() { ShowVideo(); }
    void ShowVideo();
    void VideoBonuseRewarded(bool b);
    void buy();
    void use();
    void RemoveSkin();
    void setUpStat(Skin* s);
    void SwitchSkin();
    void ChangeRewardStatut(bool b);

    /// This card asked for the video now showing.
    bool isWatched() const { return IsWatched; }
    std::int32_t price() const { return pric; }

    static void describe(TypeBuilder<SkinStart>& t);

protected:
    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;

private:
    std::int32_t pric = 0;
    bool IsWatched = false;
};

}  // namespace sl::game
