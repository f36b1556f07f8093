// Every static of the game, listed once for the reset and the check.
#include "game/modules/game_statics.h"

#include "game/ads/ads_manager.h"
#include "game/common/event_controller.h"
#include "game/common/shared_flags.h"
#include "game/enemies/ennemie_death_controller.h"
#include "game/enemies/ennemie_pos.h"
#include "game/level/game_control.h"
#include "game/level/level_manager.h"
#include "game/profile/singleton.h"
#include "game/skins/maneger_skins.h"
#include "game/skins/special_item_progress.h"

namespace sl::game {

namespace {

/// Calls f(name, value, start) for each static flag with its starting value.
template <class F>
void forEachFlag(F&& f) {
    // Keeps one table of the static flags and one of the _instance fields, and runs both the reset
    // and the leftover check over them, so the two cannot disagree about what the starting state
    // is. The callback receives the static itself by reference: the reset writes through it, the
    // check only reads. Events are walked by EventController, except changeSkinStat, which both
    // functions handle by hand. A new static flag needs just one line here.
    f("SharedFlags::Topen", SharedFlags::Topen, false);
    f("SharedFlags::nbtest", SharedFlags::nbtest, 0);
    f("SharedFlags::skinSetter", SharedFlags::skinSetter, nullptr);
    f("SharedFlags::weopenType", SharedFlags::weopenType, WeopenType::none);
    f("SharedFlags::canKill", SharedFlags::canKill, false);
    f("GameControl::IsRewardedAfterWin", GameControl::IsRewardedAfterWin, false);
    f("Singleton::currentsceneIndex", Singleton::currentsceneIndex, 0);
    f("SpecialItemProgress::skin", SpecialItemProgress::skin, nullptr);
}

/// Calls f(name, ref) for each `_instance` field.
template <class F>
void forEachInstance(F&& f) {
    f("Singleton::_instance", Singleton::_instance);
    f("AdsManager::_instance", AdsManager::_instance);
    f("LevelManager::_instance", LevelManager::_instance);
    f("EnnemieDeathController::_instance", EnnemieDeathController::_instance);
    f("EnnemiePos::_instance", EnnemiePos::_instance);
}

// The bool case has to come before the general one, since to_string would print true as "1".
// Pointers and skin handles show only whether they are set, and an enum shows its number.
template <class T>
std::string describe(const T& value) {
    if constexpr (std::is_same_v<T, bool>)
        return value ? "true" : "false";
    else if constexpr (std::is_pointer_v<T> || std::is_same_v<T, SkinHandle>)
        return value ? "set" : "null";
    else if constexpr (std::is_enum_v<T>)
        return std::to_string(static_cast<long long>(value));
    else
        return std::to_string(value);
}

}  // namespace

// Listeners are dropped without their components leaving first, so this belongs between runs: a
// component still in play would stop hearing its events.
void resetGameStatics() {
    EventController::clearAll();
    manegerSkins::changeSkinStat.clear();
    forEachFlag([](const char*, auto& value, auto start) { value = start; });
    forEachInstance([](const char*, auto& ref) { ref = {}; });
}

std::vector<std::string> gameStaticsLeftovers() {
    std::vector<std::string> out;
    EventController::forEachEvent([&out](const char* name, const auto& event) {
        // An event without listeners adds no line; two listeners give a line ending in "has 2
        // listeners".
        if (const std::size_t n = event.count())
            out.push_back("event " + std::string(name) + " has " + std::to_string(n) +
                          (n == 1 ? " listener" : " listeners"));
    });
    if (const std::size_t n = manegerSkins::changeSkinStat.count())
        out.push_back("event manegerSkins::changeSkinStat has " + std::to_string(n) +
                      (n == 1 ? " listener" : " listeners"));
    // Compares with the same start value that the reset writes, so nbtest at 3 yields
    // "SharedFlags::nbtest is 3", and right after a reset the flags yield nothing.
    forEachFlag([&out](const char* name, const auto& value, auto start) {
        if (value != start)
            out.push_back(std::string(name) + " is " + describe(value));
    });
    forEachInstance([&out](const char* name, const auto& ref) {
        if (ref)
            out.push_back(std::string(name).append(" is alive"));
    });
    return out;
}

}  // namespace sl::game
