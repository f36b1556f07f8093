// The progress item screen after a win: one ordinary item comes a step closer
// to being owned each time it opens; rewarded videos take further steps.
#pragma once

#include "engine/core/asset_store.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/catalogue/skins.h"
#include "game/level/game_control.h"

namespace sl::game {

/// Opens once per win. Its continue, and its own move on when no item is left,
/// take the game controller's next-level change like every other win exit.
class ProgressManager : public Component {
public:
    AssetRef<Skins> skins;
    Ref<Image> ItemSkin;
    /// The item's icon as a bar, filled 1 / steps left.
    Ref<Image> SlideItemSkin;
    Ref<Text> NbVideo;
    Ref<Button> _watchButton;
    Ref<Button> UseButton;
    Ref<GameControl> gameControl;

    void SetupItem();
    void ShowItem() { SetupItem(); }
    void WatchVideo() { ShowVideo(); }
    void ShowVideo();
    void VideoBonuseRewarded(bool b);
    /// Puts the item on as the shop's use does.
    void UseSKin();
    /// Continue: the next-level change.
    void LoadNextScene();
    void ChangeRewardStatut(bool b);

    Skin* current() const { return cUrrentProgres; }

    /// The item this opening advances: a record in progress with 2 steps or
    /// more comes down one, else the first with 2 steps or more is marked in
    /// progress; none when neither exists. Changes the record in place.
    static Skin* advance(Skins& skins);

    static void describe(TypeBuilder<ProgressManager>& t);

protected:
    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;

private:
    void showItem();

    Skin* cUrrentProgres = nullptr;
    bool IsWatched = false;
};

}  // namespace sl::game
