// Interface component types and assets.
#include "engine/ui/ui_registration.h"

#include "engine/core/asset_store.h"
#include "engine/core/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/ui_rect.h"

namespace sl {

// Ties the interface component types to their names in a registry, and Sprite to its loading
// function in an asset store. The two functions share no state and can run in either order.
void registerUiComponents(ComponentRegistry& registry) {
    registry.add<Canvas>("Canvas");
    // The name is a separate string, so renaming the class does not change what is registered.
    registry.add<UiRect>("UiRect");
    registry.add<CanvasGroup>("CanvasGroup");
    registry.add<Text>("Text");
    registry.add<Image>("Image");
    registry.add<RawImage>("RawImage");
    registry.add<Button>("Button");
    registry.add<Toggle>("Toggle");
    registry.add<ToggleGroup>("ToggleGroup");
    registry.add<Slider>("Slider");
    registry.add<Scrollbar>("Scrollbar");
    registry.add<ScrollRect>("ScrollRect");
    registry.add<RectMask>("RectMask");
}

void registerUiAssets(AssetStore& assets) {
    // loadSprite is handed over uncalled; no sprite is loaded here.
    assets.setLoader<Sprite>(loadSprite);
}

}  // namespace sl
