// The special package progress bar after a win: a quarter more for the next
// locked package each time it opens; full, the package becomes a video item
// of the shop and the special offer is to open.
#pragma once

#include "engine/core/asset_store.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/catalogue/skins.h"
#include "game/common/shared_flags.h"
#include "game/level/game_control.h"

namespace sl::game {

class BGSpecialController;

/// `nbWatch` of the package counts 9, 8, 7, 6, 5 over four openings while it
/// stays locked; the fourth unlocks it for five videos or its price.
class SpecialItemProgress : public Component {
public:
    AssetRef<Skins> Skin;
    Ref<Image> IconItem;
    Ref<Image> BarItem;
    /// The package in progress, shared with the offer screen.
    static inline SkinHandle skin;
    /// The package was completed by this win: the offer is to open.
    static inline bool& Topen = SharedFlags::Topen;
    Ref<BGSpecialController> Bgprogress;
    Ref<GameControl> gameControl;
    Ref<Object> BonusePanel;
    /// The progress item screen, opened once per win by the continue when
    /// no offer is pending.
    Ref<Object> ProgressItem;
    /// Under the bar: the wins the package still needs after this one.
    Ref<Text> Hint;

    /// Continue: the offer when one is pending, else the progress item screen
    /// once (each in place of the win panel), else the next-level change.
    void OpenBgprogress();

    /// Where the bar starts and how much it grows for one win.
    struct Step {
        float from = 0;
        float by = 0;
    };
    /// The locked package being filled: the one marked in progress, else the
    /// first locked one, which is marked. None when every package is unlocked.
    static sl::game::Skin* choose(Skins& skins);
    /// One win's step of `package` (its count 9..6 goes down one; at 5 it
    /// becomes a video item of the shop); false, and nothing changed, for any
    /// other count.
    static bool step(sl::game::Skin& package, Step& out);

    static void describe(TypeBuilder<SpecialItemProgress>& t);

protected:
    void onEnable() override;

private:
    /// Real time: 100 steps of a hundredth of `amount`, 0.01 s apart.
    Routine FillBar(float amount);

    bool itemShown_ = false;
};

}  // namespace sl::game
