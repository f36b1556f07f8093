// The special offer after the win that completed a package: wear it in the
// next level for a rewarded video, or go on.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "game/catalogue/skin.h"
#include "game/common/shared_flags.h"
#include "game/level/game_control.h"
#include "game/skins/special_character.h"

namespace sl::game {

class BGSpecialController : public Component {
public:
    std::vector<SpecialCharacter> specialCharacters;
    Ref<RawImage> CharacterImage;
    /// Decoration turned each frame.
    Ref<Image> Round;
    /// The package worn on trial in the next level; read by every SkinSelected.
    static inline SkinHandle& skinSetter = SharedFlags::skinSetter;
    Ref<Button> RewardButton;
    Ref<GameControl> gameControl;
    Ref<Object> WinPanel;

    void SetSpecialPackage();
    void VideoBonuseRewarded(bool b);
    void NoThanksButton(std::string s);
    void ChangeRewardStatut(bool b);

    Skin* offered() const { return specialSkin.get(); }

    static void describe(TypeBuilder<BGSpecialController>& t);

protected:
    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;

private:
    /// The next-level change; the offer is no longer pending.
    void leave();

    SkinHandle specialSkin;
    bool IsBonuseReward = false;
};

}  // namespace sl::game
