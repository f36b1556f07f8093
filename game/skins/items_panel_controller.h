// The item try panel before a level: three random items (glasses, weapon,
// hat), one of which the player may wear for this level for a rewarded video.
#pragma once

#include <string>
#include <vector>

#include "engine/core/asset_store.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/catalogue/skins.h"

namespace sl::game {

/// Offered only while the profile's level number is 0; otherwise it hands over
/// to the main menu at once.
class ItemsPanelController : public Component {
public:
    AssetRef<Skins> skins;
    Skin* GlassesSkin = nullptr;
    Skin* WeopenSkin = nullptr;
    Skin* HatSkin = nullptr;
    Ref<Image> GlassesImage;
    Ref<Image> WeopenImage;
    Ref<Image> HatImage;
    Ref<Object> MainMenu;
    std::vector<Ref<Button>> buttons;

    /// Offer button: "hat", "glasse" or "wap".
    void Onclick(std::string t);
    void VideoBonuseRewarded(bool b);
    void Rewarded(const std::string& t);
    /// A random record of `type` not in use, or none when every one is.
    Skin* ChooseElement(SkinType type);
    void InitImage();
    void ChangeRewardStatut(bool b);

    bool isBonuseReward() const { return IsBonuseReward; }

    static void describe(TypeBuilder<ItemsPanelController>& t);

protected:
    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;

private:
    std::string switchSkin;
    bool IsBonuseReward = false;
};

}  // namespace sl::game
