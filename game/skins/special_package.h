// What a special package is made of on a model: its name, body material, hat,
// weapon and other objects. Authored data; nothing reads it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/asset_store.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/render/material.h"

namespace sl::game {

struct SpecialPackage {
    std::string SkinName;
    AssetRef<Material> skinMaterial;
    Ref<Object> hats;
    Ref<Object> weopen;
    std::vector<Ref<Object>> otherobjs;

    static void describe(RecordBuilder<SpecialPackage>& b) {
        b.field("SkinName", &SpecialPackage::SkinName)
            .field("skinMaterial", &SpecialPackage::skinMaterial)
            .field("hats", &SpecialPackage::hats)
            .field("weopen", &SpecialPackage::weopen)
            .field("otherobjs", &SpecialPackage::otherobjs);
    }
};

}  // namespace sl::game
