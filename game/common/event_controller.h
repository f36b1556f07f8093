// The game's event bus: 26 process-wide events on which components meet
// without holding references to one another.
#pragma once

#include <cstddef>

#include "engine/core/transform.h"
#include "game/common/card_type.h"
#include "game/common/game_event.h"
namespace sl::game {

struct Skin;  // a catalogue record, passed by pointer only

// Declared by the enemy code; the bus only passes pointers to them.
struct Pathe;
class EnnemiePatrol;

/// A class with no instances: one public static event per row of the game's
/// event table, each of its own handler-list type named after it. A listener
/// joins in onEnable and leaves in onDisable with the same object and method:
///
///   void onEnable() override {
///       EventController::gameStart.join(*this, &GameControl::GameStart);
///   }
///   void onDisable() override {
///       EventController::gameStart.leave(*this, &GameControl::GameStart);
///   }
///
/// A parameter of pointer type may be null ("none"): `canKill` with no target,
/// `ennemieDown` from a bonus-level enemy, `teleportCollision` on leaving.
/// Events are not latched: a listener that joins after a raise never sees it.
class EventController {
public:
    EventController() = delete;

    struct GameStart final : GameEvent<bool> {};
    struct SendPath final : GameEvent<Pathe*> {};
    /// (target, weapon range), or (none, 0) when the target is lost.
    struct CanKill final : GameEvent<Transform*, float> {};
    struct StartKillEvent final : GameEvent<> {};
    struct EnnemieDown final : GameEvent<EnnemiePatrol*> {};
    /// (speed, ennemydetect, autofocuse, vibration).
    struct SendSettingData final : GameEvent<float, float, bool, bool> {};
    struct LevelBonuseFinished final : GameEvent<> {};
    struct GameWin final : GameEvent<> {};
    struct GameLoose final : GameEvent<> {};
    struct IsBonuceLevel final : GameEvent<bool> {};
    struct UseSkin final : GameEvent<Skin*> {};
    struct RemoveSkin final : GameEvent<Skin*> {};
    struct SetPlayer final : GameEvent<Transform*> {};
    struct SwitchKin final : GameEvent<Skin*> {};
    /// (entered, pad); (false, none) when the player leaves the pad.
    struct TeleportCollision final : GameEvent<bool, Transform*> {};
    struct EnterTeleport final : GameEvent<Transform*> {};
    /// (teleport, exit position).
    struct LeftTeleport final : GameEvent<Transform*, Transform*> {};
    struct DeathWithLaser final : GameEvent<> {};
    struct DeathWithSpike final : GameEvent<> {};
    struct CardRequired final : GameEvent<bool> {};
    struct HasACard final : GameEvent<CardType> {};
    struct VideoRewarded final : GameEvent<bool> {};
    struct ChnageButtonRewardRequest final : GameEvent<bool> {};
    struct OnchangeItems final : GameEvent<> {};
    struct GetSkinStart final : GameEvent<Skin*> {};
    struct GetSpecialPackage final : GameEvent<Skin*> {};

    static inline GameStart gameStart;
    static inline SendPath sendPath;
    static inline CanKill canKill;
    static inline StartKillEvent startKillEvent;
    static inline EnnemieDown ennemieDown;
    static inline SendSettingData sendSettingData;
    static inline LevelBonuseFinished levelBonuseFinished;
    static inline GameWin gameWin;
    static inline GameLoose gameLoose;
    static inline IsBonuceLevel isBonuceLevel;
    static inline UseSkin useSkin;
    static inline RemoveSkin removeSkin;
    static inline SetPlayer setPlayer;
    static inline SwitchKin switchKin;
    static inline TeleportCollision teleportCollision;
    static inline EnterTeleport enterTeleport;
    static inline LeftTeleport leftTeleport;
    static inline DeathWithLaser deathWithLaser;
    static inline DeathWithSpike deathWithSpike;
    static inline CardRequired cardRequired;
    static inline HasACard hasACard;
    static inline VideoRewarded videoRewarded;
    static inline ChnageButtonRewardRequest chnageButtonRewardRequest;
    static inline OnchangeItems onchangeItems;
    static inline GetSkinStart getSkinstart;
    static inline GetSpecialPackage getSpecialPackage;

    /// Entries over all 26 events (diagnostics and tests: 0 once every
    /// listener has left).
    static std::size_t handlerCount();
    /// Drops every handler of every event (the reset between runs).
    static void clearAll();

    /// Calls f(name, event) for each of the 26 events, in table order.
    template <class F>
    static void forEachEvent(F&& f) {
        f("gameStart", gameStart);
        f("sendPath", sendPath);
        f("canKill", canKill);
        f("startKillEvent", startKillEvent);
        f("ennemieDown", ennemieDown);
        f("sendSettingData", sendSettingData);
        f("levelBonuseFinished", levelBonuseFinished);
        f("gameWin", gameWin);
        f("gameLoose", gameLoose);
        f("isBonuceLevel", isBonuceLevel);
        f("useSkin", useSkin);
        f("removeSkin", removeSkin);
        f("setPlayer", setPlayer);
        f("switchKin", switchKin);
        f("teleportCollision", teleportCollision);
        f("enterTeleport", enterTeleport);
        f("leftTeleport", leftTeleport);
        f("deathWithLaser", deathWithLaser);
        f("deathWithSpike", deathWithSpike);
        f("cardRequired", cardRequired);
        f("hasACard", hasACard);
        f("videoRewarded", videoRewarded);
        f("chnageButtonRewardRequest", chnageButtonRewardRequest);
        f("onchangeItems", onchangeItems);
        f("getSkinstart", getSkinstart);
        f("getSpecialPackage", getSpecialPackage);
    }
};

/// The shop's own event of the same kind, held by the shop screen as its static
/// `changeSkinStat` and joined by every item card.
struct ChangeSkinStat final : GameEvent<Skin*> {};

}  // namespace sl::game
