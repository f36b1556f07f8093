// One item of the skin catalogue: a hat, pet, body skin, glasses, weapon or
// special package, with its ownership state.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component_registry.h"
#include "game/catalogue/skin_state.h"
#include "game/catalogue/skin_type.h"

namespace sl::game {

/// A plain record. Catalogue records live in the one `Skins` object of the run
/// and are changed in place; components refer to them, never copy them.
///
/// `name`, `price`, `type` and `icon` never change at run time; `state`,
/// `toWatch` and `nbWatch` change and are saved by position; `inProgress`
/// changes but is not saved.
struct Skin {
    /// Model object name (hat, pet, glasses, weapon), body material name, or for
    /// a special package "hat/material/weapon".
    std::string name;
    SkinState state = SkinState::none;
    std::int32_t price = 0;
    SkinType type = SkinType::hat;
    /// Name of the sprite shown for the item (assets/sprites/<icon>.png).
    std::string icon;
    /// Unlocked by rewarded videos rather than bought.
    bool toWatch = false;
    /// Videos still needed to unlock the item.
    std::int32_t nbWatch = 0;
    /// The item being unlocked by the progress screens.
    bool inProgress = false;

    static void describe(RecordBuilder<Skin>& b) {
        b.field("name", &Skin::name)
            .field("state", &Skin::state)
            .field("price", &Skin::price)
            .field("type", &Skin::type)
            .field("icon", &Skin::icon)
            .field("toWatch", &Skin::toWatch)
            .field("nbWatch", &Skin::nbWatch)
            .field("inProgress", &Skin::inProgress);
    }
};

}  // namespace sl::game
