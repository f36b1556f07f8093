// The shop screen: the main and buy lists of item cards for one kind at a time,
// the tab buttons, the coin counter and the ways out of the shop.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/asset_store.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/math/vec2.h"
#include "engine/ui/button.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/text.h"
#include "game/catalogue/image_model.h"
#include "game/catalogue/skins.h"
#include "game/common/event_controller.h"

namespace sl::game {

/// One per shop screen. Cards are copies of `skinPrefab`, made under `parent`
/// (main list) or `parentBuy` (buy list) in catalogue order and laid out in a
/// grid of `rows` rows that grows to the right; `parent` is the content of the
/// scroll view whose bar is `bar`.
class manegerSkins : public Component {
public:
    AssetRef<Skins> skins;
    /// The shop character.
    Ref<Object> player;
    /// The item card template (carries a SkinStart).
    Ref<Object> skinPrefab;
    Ref<Transform> parent;
    Ref<Transform> parentBuy;
    /// The cards' broadcast: the item just used or removed.
    static inline ChangeSkinStat changeSkinStat;
    std::vector<Ref<Button>> buttons;
    std::vector<Ref<Button>> buttonsBuy;
    Ref<Text> CoinsText;
    Ref<Scrollbar> bar;
    /// Cover shown when the shop scene is left.
    Ref<Object> EndSkinScene;
    std::vector<ImageModel> imageModels;
    /// Counting sound of the coin counter.
    Ref<AudioSource> audio;
    /// Card grid: rows, cell size and gap, in canvas units.
    int rows = 2;
    Vec2 cellSize{150, 200};
    Vec2 spacing{12, 12};

    void InitCoins();
    /// Main list of kind `type` ("hat", "wap", ...).
    void listSkin(std::string type);
    /// Buy list of kind `type`.
    void listBuy(std::string type);
    void skinStart();
    void buyStart();
    void skinEnd();
    void buyEnd() {}
    void posWatch() {}
    /// After every profile save: count the balance shown down to the profile's.
    void setupC();
    /// Play from an in-level shop: gameStart, then this screen off.
    void LoadScene();
    /// Back from the shop scene to the scene it was opened from.
    void LoadPlayScene();

    /// The number the coin text shows, as it reads now.
    static int shownCoins(const Text* text);

    static void describe(TypeBuilder<manegerSkins>& t);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    /// Real time: 0.5 s; then a twentieth of the difference every 0.04 s.
    Routine SetupCoin();
    void rebuild(Transform* container, const std::string& type);
    void layout(Transform& container);

    RoutineId counter_ = 0;
};

}  // namespace sl::game
