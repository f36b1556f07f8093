// Static flags that screens of other subsystems own and the level flow reads:
// declared here so that the game controller can read them while those screens
// do not exist yet. Their owners refer to these same variables.
#pragma once

#include "game/common/entry_handle.h"
#include "game/common/weopen_type.h"

namespace sl::game {

struct Skin;   // a catalogue record
struct Skins;  // the catalogue asset

/// One entry of the skin catalogue, held so that it cannot dangle.
using SkinHandle = EntryHandle<Skins, Skin>;

struct SharedFlags {
    SharedFlags() = delete;

    /// `SpecialItemProgress.Topen`: a special item screen is pending or open.
    static inline bool Topen = false;
    /// `SkinSelected.nbtest`: the one-level skin trial counter (1 while a trial runs).
    static inline int nbtest = 0;
    /// `BGSpecialController.skinSetter`: the special package being tried.
    static inline SkinHandle skinSetter;
    /// `PlayerEvents.weopenType`: the equipped weapon kind, written by the skin
    /// appliers and the player's default-weapon rule; kept across level loads.
    static inline WeopenType weopenType = WeopenType::none;
    /// `PlayerEvents.canKill`: set every frame the player holds a target locked;
    /// the first-kill tutorial message reads and clears it.
    static inline bool canKill = false;
};

}  // namespace sl::game
