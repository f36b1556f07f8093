// The event bus: join, leave and raise as the game's listeners rely on them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/catalogue/skin.h"
#include "game/common/event_controller.h"
#include "tests/support/world_fixture.h"

namespace sl::game::test {
namespace {

using Calls = std::vector<std::string>;

/// A plain listener with two methods, logging "<name>.<method>".
struct Listener {
    std::string name;
    // Borrowed from the fixture, whose list is shared by several listeners so that their relative
    // order can be checked.
    Calls* calls;
    // Logs the letter f and the argument, so a call with true on listener A reads "A.f(1)".
    void onBool(bool b) { calls->push_back(name + ".f" + (b ? "(1)" : "(0)")); }
    void other(bool) { calls->push_back(name + ".g"); }
};

/// A component listening to gameStart while it is live, as every game listener
/// does; `onHeard` runs inside its handler.
class GameStartListener : public Component {
public:
    std::string label;
    Calls* calls = nullptr;
    std::function<void()> onHeard;

    void GameStart(bool) {
        calls->push_back(label);
        if (onHeard)
            onHeard();
    }

protected:
    // Must name the same method as the leave in onDisable, since an entry is found by listener and
    // method together.
    void onEnable() override {
        EventController::gameStart.join(*this, &GameStartListener::GameStart);
    }
    void onDisable() override {
        EventController::gameStart.leave(*this, &GameStartListener::GameStart);
    }
};

/// Joins without ever leaving. Its count is static, so a stray call after its
/// destruction would be counted without touching freed memory.
struct Careless : Component {
    static inline int heard = 0;
    void hear() { ++heard; }
};

struct Base {
    int heard = 0;
    void hear() { ++heard; }
};
// hear stays a member of Base, so joining it for a Derived object means that the listener's class
// and the method's class differ.
struct Derived : Base {};

class EventControllerTest : public sl::test::WorldFixture {
protected:
    void TearDown() override {
        // The events are process-wide: once every listener is disabled, each
        // test leaves them as it found them.
        for (const auto& root : world.roots())
            root->setActive(false);
        // Disabling the roots makes only components leave. Plain listeners must be taken out by
        // the test itself, or this count is not zero.
        EXPECT_EQ(EventController::handlerCount(), 0u);
    }
    // The component has already joined when addComponent returns, so listeners run in the order of
    // the calls to this helper. The label and list are filled in afterwards, which works because
    // they are read only when the event is raised.
    GameStartListener& listener(const std::string& label) {
        auto& l = world.createObject(label).addComponent<GameStartListener>();
        l.label = label;
        l.calls = &calls;
        return l;
    }
    Calls calls;
};

TEST_F(EventControllerTest, HandlersRunInJoinOrderAndDuplicatesRunTwice) {
    EventController::VideoRewarded& e = EventController::videoRewarded;
    Listener a{"A", &calls}, b{"B", &calls};
    e.join(a, &Listener::onBool);
    e.join(b, &Listener::onBool);
    e.join(a, &Listener::onBool);
    e.raise(true);
    EXPECT_EQ(calls, (Calls{"A.f(1)", "B.f(1)", "A.f(1)"}));
    EXPECT_EQ(e.count(a, &Listener::onBool), 2u);

    // One leave removes the last equal entry only: A keeps its first place.
    calls.clear();
    e.leave(a, &Listener::onBool);
    e.raise(false);
    EXPECT_EQ(calls, (Calls{"A.f(0)", "B.f(0)"}));

    // Both listeners are locals, while the event outlives the test: without these calls it would
    // keep entries for objects that no longer exist.
    e.leave(a, &Listener::onBool);
    e.leave(b, &Listener::onBool);
    EXPECT_TRUE(e.empty());
}

TEST_F(EventControllerTest, LeaveMatchesBothListenerAndMethod) {
    EventController::CardRequired& e = EventController::cardRequired;
    Listener a{"A", &calls}, b{"B", &calls};
    e.join(a, &Listener::onBool);
    // Never joined, same method of another listener, other method of the listener.
    e.leave(b, &Listener::onBool);
    // other takes the same arguments as onBool, so only the identity of the method tells the two
    // apart.
    e.leave(a, &Listener::other);
    EXPECT_EQ(e.count(), 1u);
    e.raise(true);
    EXPECT_EQ(calls, (Calls{"A.f(1)"}));
    e.leave(a, &Listener::onBool);
    EXPECT_TRUE(e.empty());
    // Leaving an empty event is harmless too.
    e.leave(a, &Listener::onBool);
    EXPECT_TRUE(e.empty());
}

TEST_F(EventControllerTest, AMethodOfABaseClassJoinsForTheDerivedListener) {
    Derived d;
    EventController::gameWin.join(d, &Base::hear);
    EventController::gameWin.raise();
    // Joined as a Derived and left as a Base: both must count as the same listener for the entry
    // to be found. The second raise then leaves the count at 1.
    EventController::gameWin.leave(static_cast<Base&>(d), &Base::hear);
    EventController::gameWin.raise();
    EXPECT_EQ(d.heard, 1);
    EXPECT_TRUE(EventController::gameWin.empty());
}

TEST_F(EventControllerTest, RaisingWithNoListenerDoesNothing) {
    // Null and zero arguments will do here, because with no handler joined nothing looks at them.
    EventController::gameStart.raise(true);
    EventController::sendPath.raise(nullptr);
    EventController::canKill.raise(nullptr, 0);
    EventController::startKillEvent.raise();
    EventController::ennemieDown.raise(nullptr);
    EventController::sendSettingData.raise(1, 2, true, false);
    EventController::levelBonuseFinished.raise();
    EventController::gameWin.raise();
    EventController::gameLoose.raise();
    EventController::isBonuceLevel.raise(true);
    Skin knife;
    knife.name = "Knife1";
    EventController::useSkin.raise(&knife);
    EventController::removeSkin.raise(&knife);
    EventController::setPlayer.raise(nullptr);
    EventController::switchKin.raise(&knife);
    EventController::teleportCollision.raise(false, nullptr);
    EventController::enterTeleport.raise(nullptr);
    EventController::leftTeleport.raise(nullptr, nullptr);
    EventController::deathWithLaser.raise();
    EventController::deathWithSpike.raise();
    EventController::cardRequired.raise(true);
    EventController::hasACard.raise(CardType::white);
    EventController::videoRewarded.raise(true);
    EventController::chnageButtonRewardRequest.raise(false);
    EventController::onchangeItems.raise();
    EventController::getSkinstart.raise(&knife);
    EventController::getSpecialPackage.raise(nullptr);
    // This event is an object made here, not a static member of EventController like the others.
    ChangeSkinStat changeSkinStat;
    changeSkinStat.raise(&knife);
    EXPECT_EQ(EventController::handlerCount(), 0u);
}

TEST_F(EventControllerTest, ArgumentsReachEveryHandlerUnchanged) {
    struct Hearer {
        std::vector<std::pair<Transform*, float>> heard;
        void ChangeTarget(Transform* t, float r) { heard.emplace_back(t, r); }
    };
    Hearer h1, h2;
    Object& target = world.createObject("Enemy");
    EventController::canKill.join(h1, &Hearer::ChangeTarget);
    EventController::canKill.join(h2, &Hearer::ChangeTarget);
    EventController::canKill.raise(&target.transform(), 2.5f);
    // A null target is passed on like any other value, so handlers of this event have to expect
    // one.
    EventController::canKill.raise(nullptr, 0);
    const std::vector<std::pair<Transform*, float>> expected = {{&target.transform(), 2.5f},
                                                                {nullptr, 0.0f}};
    EXPECT_EQ(h1.heard, expected);
    EXPECT_EQ(h2.heard, expected);
    EventController::canKill.leave(h1, &Hearer::ChangeTarget);
    EventController::canKill.leave(h2, &Hearer::ChangeTarget);
}

TEST_F(EventControllerTest, DisablingALaterListenerMidRaiseStillCallsItThisTime) {
    auto& a = listener("A");
    auto& b = listener("B");
    // B leaves the event while it is being raised. It is still called, because the raise runs the
    // handlers that were joined when it began; a handler can therefore run on a component that has
    // just been disabled.
    a.onHeard = [&] { b.setEnabled(false); };
    EventController::gameStart.raise(true);
    EXPECT_EQ(calls, (Calls{"A", "B"}));
    calls.clear();
    EventController::gameStart.raise(true);
    EXPECT_EQ(calls, (Calls{"A"}));
}

TEST_F(EventControllerTest, ListenersEnabledMidRaiseHearFromTheNextRaise) {
    auto& a = listener("A");
    auto& b = listener("B");
    b.setEnabled(false);
    // The reverse case: B joins during the raise and is not among the handlers that it began with.
    // The second raise enables B again, which must not join it twice, or one entry would remain
    // after TearDown.
    a.onHeard = [&] { b.setEnabled(true); };
    EventController::gameStart.raise(true);
    EXPECT_EQ(calls, (Calls{"A"}));
    calls.clear();
    EventController::gameStart.raise(true);
    EXPECT_EQ(calls, (Calls{"A", "B"}));
}

TEST_F(EventControllerTest, ListenersJoinWhileLiveAndLeaveWhenDisabledOrDestroyed) {
    auto& a = listener("A");
    Object& objectB = world.createObject("B-holder");
    // Made inactive before the component is added, so that adding it does not join the event.
    objectB.setActive(false);
    auto& b = objectB.addComponent<GameStartListener>();
    b.label = "B";
    b.calls = &calls;
    EXPECT_EQ(EventController::gameStart.count(), 1u);  // B is not live yet
    objectB.setActive(true);
    objectB.setActive(false);
    objectB.setActive(true);
    // On, off and on again must leave one entry. A missed leave would make this 2, and B would
    // hear each raise twice.
    EXPECT_EQ(EventController::gameStart.count(b, &GameStartListener::GameStart), 1u);
    world.destroy(a.object());
    // Gives the destruction a frame to take effect before the raise. B's entry must survive A's
    // removal.
    frames(1);
    EventController::gameStart.raise(true);
    EXPECT_EQ(calls, (Calls{"B"}));
}

TEST_F(EventControllerTest, ADestroyedListenerThatNeverLeftIsSkipped) {
    // A listener that breaks the join/leave rule must not be called once gone.
    Careless::heard = 0;
    Object& o = world.createObject("Careless");
    auto& c = o.addComponent<Careless>();
    EventController::deathWithSpike.join(c, &Careless::hear);
    EventController::deathWithSpike.raise();
    EXPECT_EQ(Careless::heard, 1);
    // Careless has no onDisable that leaves, so its entry stays in the event, and raise itself has
    // to notice that the listener is gone.
    world.destroy(o);
    frames(1);
    EventController::deathWithSpike.raise();
    EXPECT_EQ(Careless::heard, 1);
    // Its entry cannot be left any more (the listener is gone): clear the event.
    EventController::deathWithSpike = {};
}

}  // namespace
}  // namespace sl::game::test
