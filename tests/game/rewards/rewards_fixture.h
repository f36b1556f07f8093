// A world with the advert simulator and wrapper, a profile on a fresh data
// folder and a wall clock the test sets, plus the wheel screen as the scene
// authors it, and counters of profile saves.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/platform_services.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/common/event_controller.h"
#include "game/profile/singleton.h"
#include "game/rewards/spin.h"
#include "tests/game/ads/ads_fixture.h"

namespace sl::game::test {

/// Counts `onchangeItems`, which every profile save raises.
struct SaveCounter {
    int saves = 0;
    void saved() { ++saves; }
};

/// The wheel screen: the wheel with its buttons, texts and panels.
struct WheelScreen {
    Object* root = nullptr;
    Spin* spin = nullptr;
    Object* close = nullptr;
    Object* money = nullptr;
    Object* timeobj = nullptr;
    Text* date = nullptr;
    Text* coins = nullptr;
    Text* prize = nullptr;
    Text* videoText = nullptr;
    Button* free = nullptr;
    Button* daily = nullptr;
};

class RewardsFixture : public AdsFixture {
protected:
    RewardsFixture() {
        platform().setClock([this] { return wallTime; });
        world.assets().add<Skins>(std::string(kCatalogueAsset), authoredCatalogue(2));
        EventController::onchangeItems.join(saves, &SaveCounter::saved);
    }
    ~RewardsFixture() override { EventController::onchangeItems.leave(saves, &SaveCounter::saved); }

    PlatformServices& platform() { return *platformOf(world); }

    /// Between the rows of a table: drops the screen, the profile and the
    /// advert wrapper, resets the statics and joins the fixture's own
    /// listeners again, so the next row starts as a new run.
    void startOver(Object& screen) {
        world.destroy(screen);
        world.destroy(Singleton::_instance->object());
        world.destroy(AdsManager::_instance->object());
        frames(1);
        resetGameStatics();
        EventController::onchangeItems.join(saves, &SaveCounter::saved);
        EventController::videoRewarded.join(bus, &BusLog::videoRewarded);
        EventController::chnageButtonRewardRequest.join(bus, &BusLog::changeButton);
    }
    /// The wall clock the game reads (the system's stays out of the tests).
    void setNow(DateTime t) { wallTime = t; }
    void moveClock(TimeSpan span) { wallTime += span; }

    /// The profile, started as the first scene does (writes the first save).
    Singleton& makeProfile(int coins = 0) {
        auto o = world.createDetached("Profile");
        auto& p = o->addComponent<Singleton>();
        p.coins = coins;
        p.AdsSpinVideo = 5;
        p.skins.name = std::string(kCatalogueAsset);
        p.skins.asset = world.assets().get<Skins>(kCatalogueAsset);
        world.attachRoot(std::move(o));
        return *Singleton::_instance.get();
    }
    Singleton& profile() { return *Singleton::_instance.get(); }

    /// Builds the wheel screen, inactive until `open`.
    WheelScreen makeWheel() {
        WheelScreen w;
        auto root = world.createDetached("WheelScreen");
        root->setActive(false);
        auto child = [&](Object& parent, const char* name) -> Object& {
            return parent.addChild(world.createDetached(name));
        };
        Object& wheel = child(*root, "Wheel");
        w.spin = &wheel.addComponent<Spin>();
        w.close = &child(*root, "Close");
        w.money = &child(*root, "AnimationMoney");
        w.money->setActive(false);
        w.prize = &child(*w.money, "Prize").addComponent<Text>();
        w.timeobj = &child(*root, "Time");
        w.timeobj->setActive(false);
        w.date = &child(*w.timeobj, "Date").addComponent<Text>();
        w.coins = &child(*root, "Coins").addComponent<Text>();
        w.free = &child(*root, "Free").addComponent<Button>();
        Object& daily = child(*root, "Daily");
        w.daily = &daily.addComponent<Button>();
        w.videoText = &child(daily, "Label").addComponent<Text>();
        w.videoText->text = "label";
        Spin& s = *w.spin;
        s.date = w.date;
        s.AnimationMoney = w.money;
        s.Timeobj = w.timeobj;
        s.FreeSpinButton = w.free;
        s.DailyButton = w.daily;
        s._watchButton = w.daily;
        s._watchButtonText = w.videoText;
        s.CoinsWin = w.prize;
        s.CoinsText = w.coins;
        s.CloseButton = w.close;
        w.root = &world.attachRoot(std::move(root));
        return w;
    }

    /// Frames until the wheel's result waits for confirmation.
    void waitForResult(const WheelScreen& w, double maxSeconds = 10) {
        ASSERT_TRUE(until([&] { return w.spin->resultWaiting(); }, maxSeconds));
    }

    DateTime wallTime{2026, 3, 1, 10, 0, 0, DateTime::Kind::Local};
    SaveCounter saves;
};

}  // namespace sl::game::test
