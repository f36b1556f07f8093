// Start-up registration of the audio module: the AudioSource component and the
// loader of sounds (assets/sounds/<name>.wav under the store's root).
#pragma once

namespace sl {

class ComponentRegistry;
class AssetStore;

void registerAudioComponents(ComponentRegistry& registry);
void registerAudioAssets(AssetStore& assets);

}  // namespace sl
