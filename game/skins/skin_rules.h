// The rules the shop, the appliers and the progress screens share about the
// catalogue: which items a worn item releases, what a card shows, how a special
// package unpacks, which weapon kind a weapon name gives, and the reset values.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/catalogue/skin.h"
#include "game/catalogue/skins.h"
#include "game/common/weopen_type.h"

namespace sl::game::skinrules {

/// Owned: bought, in use or not.
bool owned(const Skin& s);

/// The tab name of a kind ("hat", "wap", ...).
std::string_view typeName(SkinType type);

/// The catalogue pass before `s` is put on: a package releases every item in
/// use except glasses and pets; a hat, body skin or weapon releases the
/// packages in use; glasses and pets release nothing. A locked `s` releases
/// nothing. Returns whether a record changed.
bool releaseForUse(Skins& skins, const Skin& s);

/// Puts `s` on as the shop's use does, over the whole catalogue: the pass
/// above, then every other owned record of the same kind (packages aside) is
/// taken off, then `s` is in use. For callers that have no cards to do the
/// per-kind release (the progress item's use, the default weapon). Returns
/// whether a record changed.
bool putOn(Skins& skins, Skin& s);

enum class Show { hidden, shown, untouched };

/// What a card shows for a record: its four action buttons and the lock.
struct CardButtons {
    Show use = Show::untouched;
    Show watch = Show::untouched;
    Show buy = Show::untouched;
    Show remove = Show::untouched;
    bool lock = false;
};
CardButtons buttonsFor(const Skin& s);

/// Wins still needed to unlock a locked special package (its count 9..6 goes
/// down one a win, and 5 unlocks it); nothing for any other record.
std::optional<int> winsToUnlock(const Skin& s);
/// The same as a player reads it ("4 wins to unlock", "1 win to unlock");
/// empty for any other record.
std::string winsToUnlockText(const Skin& s);

/// How a card holding `r` answers the shop's broadcast that `s` was used or
/// removed.
enum class Release {
    keep,
    /// A package released: its catalogue record too, then saved.
    package,
    /// Another item of the same kind released; the caller saves.
    sameKind,
};
Release releaseFor(const Skin& s, const Skin& r);

/// The three items of a package: hat, body material, weapon.
struct Package {
    Skin hat, material, weapon;
};
/// Splits the package name at "/" into its first three parts. `inUse`: the
/// parts are in use (a package in use in the catalogue), else none. Nothing
/// for a name of fewer than three parts.
std::optional<Package> unpack(const Skin& package, bool inUse);

/// The weapon kind a weapon name gives, when the name is one of the fixed
/// weapon names ("Knife1" .. "GogoWeopen"; the empty name gives Knife);
/// nothing for any other name, which leaves the kind as it was.
std::optional<WeopenType> weopenKind(std::string_view name);

/// The catalogue's starting ownership: packages locked with 9 steps to go,
/// every other item to be unlocked by price / 3000 videos (at least 1).
void resetOwnership(Skins& skins);

}  // namespace sl::game::skinrules
