// One shop tab picture pair: the pictures of the tab button named `type`.
#pragma once

#include <string>

#include "engine/core/asset_store.h"
#include "engine/core/component_registry.h"
#include "engine/ui/sprite.h"

namespace sl::game {

struct ImageModel {
    /// Name of the tab button object these pictures belong to.
    std::string type;
    /// Shown while the tab is selected.
    AssetRef<Sprite> enableImage;
    /// Shown otherwise.
    AssetRef<Sprite> DisableImage;

    static void describe(RecordBuilder<ImageModel>& b) {
        b.field("type", &ImageModel::type)
            .field("enableImage", &ImageModel::enableImage)
            .field("DisableImage", &ImageModel::DisableImage);
    }
};

}  // namespace sl::game
