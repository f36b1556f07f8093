// Puts the catalogue back into its starting ownership when its object starts.
// It does not save, and would undo saved progress if it ran after the profile
// loaded: no shipped scene holds it.
#pragma once

#include "engine/core/asset_store.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "game/catalogue/skins.h"
#include "game/skins/skin_rules.h"

namespace sl::game {

class ReseatSkins : public Component {
public:
    AssetRef<Skins> skins;

    static void describe(TypeBuilder<ReseatSkins>& t) { t.field("skins", &ReseatSkins::skins); }

protected:
    void onStart() override {
        if (Skins* s = skins.get())
            skinrules::resetOwnership(*s);
    }
};

}  // namespace sl::game
