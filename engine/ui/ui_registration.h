// Registers the interface component types and the sprite asset loader.
#pragma once

namespace sl {

class ComponentRegistry;
class AssetStore;

/// Canvas, UiRect, CanvasGroup, Text, Image, RawImage, Button, Toggle,
/// ToggleGroup, Slider, Scrollbar, ScrollRect.
void registerUiComponents(ComponentRegistry& registry);
/// AssetRef<Sprite> fields load assets/sprites/<name>.png.
void registerUiAssets(AssetStore& assets);

}  // namespace sl
