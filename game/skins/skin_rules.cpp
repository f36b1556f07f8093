// The catalogue rules shared by the shop, the appliers and the progress screens.
#include "game/skins/skin_rules.h"

#include <array>
#include <string>
#include <utility>

#include "game/common/named_enum.h"

namespace sl::game::skinrules {

// Decides from a record's kind, state and counts what may be worn together, what a card offers and
// how a package name splits. releaseForUse, putOn and resetOwnership change the catalogue in
// place, while the other public functions only read their arguments. putOn builds on
// releaseForUse, and releaseFor gives a single card's answer along the same lines of kind. Nothing
// here saves, so that is left to the caller, who learns from the returned bool whether a record
// changed.
bool owned(const Skin& s) {
    return s.state == SkinState::buyIt || s.state == SkinState::useIt;
}

std::string_view typeName(SkinType type) {
    return enumName(type);
}

namespace {

bool excludesNothing(SkinType t) {
    return t == SkinType::glasse || t == SkinType::bette;
}

// Setting the state a record already has counts as no change, which lets callers skip a needless
// save.
bool setState(Skin& r, SkinState state) {
    if (r.state == state)
        return false;
    r.state = state;
    return true;
}

}  // namespace

bool releaseForUse(Skins& skins, const Skin& s) {
    if (s.state == SkinState::Lock || excludesNothing(s.type))
        return false;
    bool changed = false;
    for (Skin& r : skins.allSkins) {
        if (r.state != SkinState::useIt)
            continue;
        // Putting on a package takes off hats, body skins, weapons and packages; putting on a hat
        // takes off packages alone, so a worn weapon stays.
        const bool release =
            s.type == SkinType::special ? !excludesNothing(r.type) : r.type == SkinType::special;
        // setState stands left of the || on purpose: the other way round, the call would be
        // skipped once changed is true and later records would stay in use.
        if (release)
            changed = setState(r, SkinState::buyIt) || changed;
    }
    return changed;
}

// Sets s in use whatever its state was, so checking ownership is up to the caller, as UseSKin
// does. Putting hat B on over a worn package turns the package to buyIt and B to useIt.
bool putOn(Skins& skins, Skin& s) {
    bool changed = releaseForUse(skins, s);
    if (s.type != SkinType::special) {
        for (Skin& r : skins.allSkins) {
            if (&r != &s && r.type == s.type && r.state == SkinState::useIt)
                changed = setState(r, SkinState::buyIt) || changed;
        }
    }
    return setState(s, SkinState::useIt) || changed;
}

CardButtons buttonsFor(const Skin& s) {
    using enum Show;
    // Tested before the state: a record still marked for videos offers watch and buy whatever its
    // state says.
    if (s.toWatch)
        return {hidden, shown, shown, hidden, false};
    switch (s.state) {
        case SkinState::none:
            return {hidden, hidden, shown, hidden, false};
        case SkinState::buyIt:
            return {shown, hidden, hidden, hidden, false};
        case SkinState::useIt:
            return {hidden, hidden, hidden, shown, false};
        case SkinState::Lock:
            break;
    }
    // A locked card shows the lock and no action: nothing can be done yet.
    return {hidden, hidden, hidden, hidden, true};
}

std::optional<int> winsToUnlock(const Skin& s) {
    if (s.type != SkinType::special || s.state != SkinState::Lock || s.toWatch || s.nbWatch < 6 ||
        s.nbWatch > 9)
        return std::nullopt;
    // A count of 9 gives 4 wins and 6 gives 1.
    return s.nbWatch - 5;
}

std::string winsToUnlockText(const Skin& s) {
    const std::optional<int> wins = winsToUnlock(s);
    if (!wins)
        return {};
    return std::to_string(*wins) + (*wins == 1 ? " win" : " wins") + " to unlock";
}

Release releaseFor(const Skin& s, const Skin& r) {
    // Any owned r can answer, worn or not, but an item never releases itself.
    if (!owned(r) || &r == &s)
        return Release::keep;
    if (r.type == SkinType::special) {
        // A hat, body skin or weapon releases a package, and so does another
        // package; glasses and pets are worn with one.
        return excludesNothing(s.type) ? Release::keep : Release::package;
    }
    if (s.type == SkinType::special)
        return r.type == SkinType::glasse || r.type == SkinType::bette ? Release::keep
                                                                       : Release::package;
    return r.type == s.type ? Release::sameKind : Release::keep;
}

std::optional<Package> unpack(const Skin& package, bool inUse) {
    std::array<std::string, 3> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::size_t slash = package.name.find('/', start);
        // Only the last part may end without a slash: "A/B" stops here at i = 1, while "A/B/C/D"
        // gives A, B and C and drops D.
        if (slash == std::string::npos && i < parts.size() - 1)
            return std::nullopt;
        parts[i] = package.name.substr(
            start, slash == std::string::npos ? std::string::npos : slash - start);
        start = slash == std::string::npos ? package.name.size() : slash + 1;
    }
    const SkinState state = inUse ? SkinState::useIt : SkinState::none;
    auto part = [state](std::string name, SkinType type) {
        Skin s;
        s.name = std::move(name);
        s.type = type;
        s.state = state;
        return s;
    };
    return Package{part(parts[0], SkinType::hat), part(parts[1], SkinType::skin),
                   part(parts[2], SkinType::wap)};
}

std::optional<WeopenType> weopenKind(std::string_view name) {
    static constexpr std::pair<std::string_view, WeopenType> kTable[] = {
        {"Knife1", WeopenType::Knife},
        {"Knife2", WeopenType::Knife},
        {"Knife3", WeopenType::Knife},
        {"Knife4", WeopenType::Knife},
        {"Disc1", WeopenType::Disc},
        {"Disc2", WeopenType::Disc},
        {"Disc3", WeopenType::Disc},
        {"Spear", WeopenType::Disc},
        {"Shield_CaptainAmerica", WeopenType::Disc},
        {"Butcher_knife1", WeopenType::Butcher},
        {"Butcher_knife2", WeopenType::Butcher},
        {"Axe_weapon", WeopenType::Butcher},
        {"Hammer_Thor", WeopenType::Butcher},
        {"IromMan_Weopen", WeopenType::ironman},
        {"GogoWeopen", WeopenType::gogo},
        {"", WeopenType::Knife},
    };
    // Names must match in full, case included.
    for (const auto& [n, kind] : kTable) {
        if (n == name)
            return kind;
    }
    return std::nullopt;
}

void resetOwnership(Skins& skins) {
    for (Skin& s : skins.allSkins) {
        if (s.type == SkinType::special) {
            s.inProgress = false;
            s.state = SkinState::Lock;
            s.nbWatch = 9;
            s.toWatch = false;
        } else {
            s.state = SkinState::none;
            s.toWatch = true;
            // Integer division: 10000 gives 3, and 2000 gives 0, which is raised to 1. Prices
            // under 6000 end at 1, a count that ProgressManager::advance never picks.
            s.nbWatch = s.price / 3000 < 1 ? 1 : s.price / 3000;
        }
    }
}

}  // namespace sl::game::skinrules
