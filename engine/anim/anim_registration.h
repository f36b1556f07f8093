// Start-up registration of the animation module: its component types and the
// loaders of its assets.
//
// Assets, under the store's root:
//   animations/<name>.json           AnimatorController
//   animations/<name>.clip.json      AnimationClip
//   animations/<name>.timeline.json  TimelineAsset
#pragma once

namespace sl {

class ComponentRegistry;
class AssetStore;

/// Registers Animator and TimelinePlayer.
void registerAnimComponents(ComponentRegistry& registry);
/// Registers the loaders of controllers, clips and timelines.
void registerAnimAssets(AssetStore& assets);

}  // namespace sl
