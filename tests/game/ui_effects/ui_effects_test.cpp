// The small interface effects: the first-kill tutorial, the typewriters, the
// bonus countdown and the sliding list.
#include <gtest/gtest.h>

#include <functional>

#include "engine/input/input_system.h"
#include "engine/runtime/engine_setup.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/common/event_controller.h"
#include "game/modules/game_modules.h"
#include "game/ui_effects/canvas_message_controller.h"
#include "game/ui_effects/great_job_text.h"
#include "game/ui_effects/scroll_manual.h"
#include "game/ui_effects/timer.h"
#include "game/ui_effects/title_controller.h"
#include "tests/game/support/game_fixture.h"

namespace sl::game::test {
namespace {

// Stands in for the game's listener to the bonus-finished event: the count lets a test tell a
// single raise from none and from a repeat.
struct Finished {
    int raises = 0;
    void hit() { ++raises; }
};

// The base fixture is built first, so its registry is ready when the world here is constructed
// from it, and it outlives that world on the way down. The bonus-finished event is joined for the
// whole test, so `finished.raises` starts at 0 and counts from before the test body runs.
class UiEffectsTest : public GameFixture {
protected:
    UiEffectsTest() {
        // Also names this world the stage, without which `frames` would have nothing to step.
        installGame(world);
        EventController::levelBonuseFinished.join(finished, &Finished::hit);
    }
    ~UiEffectsTest() override {
        // The event is a static and outlives the fixture, so the listener must leave with the same
        // object and method it joined with. The destructor body runs before the members go, so
        // `finished` is still alive here.
        EventController::levelBonuseFinished.leave(finished, &Finished::hit);
    }
    Text& textObject(const char* name) { return world.createObject(name).addComponent<Text>(); }
    // A whole tap at one point, down and up, queued between two frames. Callers step a frame
    // afterwards before they look for its effect.
    void release() {
        InputSystem& input = *world.system<InputSystem>();
        input.pointerEvent(PointerPhase::Down, 0, {10, 10});
        input.pointerEvent(PointerPhase::Up, 0, {10, 10});
    }
    World world{registry};
    Finished finished;
};

TEST_F(UiEffectsTest, TheTutorialFreezesAtTheFirstLockAndATapEndsItForGood) {
    Object& panel = world.createObject("Message");
    // Panel and praise start hidden, so that finding them active later can be put down to the
    // tutorial alone.
    panel.setActive(false);
    Object& praise = world.createObject("GreatJob");
    praise.setActive(false);
    Object& o = world.createObject("Tutorial");
    auto& tutorial = o.addComponent<CanvasMessageController>();
    tutorial.MessagePanel = &panel;
    tutorial.GreatJob = &praise;
    frames(2);
    release();  // a tap with no message showing does nothing
    frames(1);
    EXPECT_FALSE(praise.activeSelf());

    Object& enemy = world.createObject("Enemy");
    EventController::canKill.raise(nullptr, 0);  // losing a target is no lock
    frames(1);
    EXPECT_FALSE(panel.activeSelf());
    // A real target this time: a non-null transform is what counts as a lock, and the next frame
    // shows the panel and sets the time scale to 0.
    EventController::canKill.raise(&enemy.transform(), 3);
    frames(1);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(world.timeScale(), 0);
    // Frames still run while the time scale is 0, so this checks that the freeze lasts until an
    // answer comes and does not wear off by itself.
    frames(5);
    EXPECT_EQ(world.timeScale(), 0);
    release();
    frames(1);
    EXPECT_EQ(world.timeScale(), 1);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_TRUE(praise.activeSelf());
    EXPECT_TRUE(tutorial.done());

    EventController::canKill.raise(&enemy.transform(), 3);  // never again
    frames(2);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(world.timeScale(), 1);
}

// A keyboard or controller player must not be stuck under the message: the
// kill key and button (Space, A) and Enter dismiss it as a tap does, and its
// words name the input the player last used.
TEST_F(UiEffectsTest, TheTutorialGoesOnWithEveryDeviceAndNamesTheOneInUse) {
    InputSystem& input = *world.system<InputSystem>();
    struct Case {
        const char* way;
        // `use` makes the device the last one used before the message shows, with an input other
        // than the one that dismisses it where the device has several. `press` and `lift` are
        // apart so that a frame can run between them.
        std::function<void()> use, press, lift;
        const char* words;
    };
    const Case cases[] = {
        {"a tap",
         [&] {
             input.pointerEvent(PointerPhase::Down, 0, {10, 10});
             input.pointerEvent(PointerPhase::Up, 0, {10, 10});
         },
         [&] { release(); }, [] {}, "tap"},
        {"Space",
         [&] {
             input.keyEvent(Key::W, true);
             input.keyEvent(Key::W, false);
         },
         [&] { input.keyEvent(Key::Space, true); }, [&] { input.keyEvent(Key::Space, false); },
         "key"},
        {"Enter",
         [&] {
             input.keyEvent(Key::Left, true);
             input.keyEvent(Key::Left, false);
         },
         [&] { input.keyEvent(Key::Enter, true); }, [&] { input.keyEvent(Key::Enter, false); },
         "key"},
        {"the controller's A",
         [&] {
             input.setGamepadConnected(true);
             input.gamepadButtonEvent(GamepadButton::B, true);
             input.gamepadButtonEvent(GamepadButton::B, false);
         },
         [&] { input.gamepadButtonEvent(GamepadButton::A, true); },
         [&] { input.gamepadButtonEvent(GamepadButton::A, false); }, "pad"},
    };
    // Each round builds its own tutorial, because one that is done does not answer a second lock.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        Object& root = world.createObject("Tutorial");
        Object& panel = root.addChild(world.createDetached("Message"));
        panel.setActive(false);
        Text& words = panel.addChild(world.createDetached("Text")).addComponent<Text>();
        Object& praise = root.addChild(world.createDetached("GreatJob"));
        praise.setActive(false);
        auto& tutorial = root.addComponent<CanvasMessageController>();
        tutorial.MessagePanel = &panel;
        tutorial.GreatJob = &praise;
        tutorial.MessageText = &words;
        tutorial.pointerWords = "tap";
        tutorial.keyboardWords = "key";
        tutorial.gamepadWords = "pad";
        frames(1);
        c.use();
        frames(1);
        Object& enemy = world.createObject("Enemy");
        EventController::canKill.raise(&enemy.transform(), 3);
        // The message must be up before the answer: a press in the same frame as the lock is not
        // taken as one, as the next test shows.
        frames(2);
        ASSERT_TRUE(panel.activeSelf());
        EXPECT_EQ(world.timeScale(), 0);
        EXPECT_EQ(words.text, c.words);
        c.press();
        frames(1);
        EXPECT_FALSE(panel.activeSelf());
        EXPECT_TRUE(praise.activeSelf());
        EXPECT_EQ(world.timeScale(), 1);
        // Lets the key or button go before the next round, which would otherwise begin with it
        // still held. The tap has already ended in `press`, so its `lift` is empty.
        c.lift();
        world.destroy(root);
        world.destroy(enemy);
        frames(1);
    }
}

// Space pressed in the very frame the message comes up was the player's kill,
// not an answer he could have given to a message not yet on the screen.
TEST_F(UiEffectsTest, AKeyPressedAsTheMessageComesUpDoesNotDismissIt) {
    InputSystem& input = *world.system<InputSystem>();
    Object& panel = world.createObject("Message");
    panel.setActive(false);
    auto& tutorial = world.createObject("Tutorial").addComponent<CanvasMessageController>();
    tutorial.MessagePanel = &panel;
    frames(1);
    Object& enemy = world.createObject("Enemy");
    EventController::canKill.raise(&enemy.transform(), 3);
    // Sent after the lock but before any frame runs, so the same frame sees both the lock and the
    // press.
    input.keyEvent(Key::Space, true);
    frames(1);
    EXPECT_TRUE(panel.activeSelf());
    input.keyEvent(Key::Space, false);
    frames(3);
    EXPECT_TRUE(panel.activeSelf()) << "a key held or let go does not go on";
    // A fresh press, after the release above, is what dismisses the message.
    input.keyEvent(Key::Space, true);
    frames(1);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_TRUE(tutorial.done());
}

// Nine characters, the space included, at 0.1 s each make 0.9 s.
TEST_F(UiEffectsTest, GreatJobIsTypedOnceInNineTenthsOfASecond) {
    Text& text = textObject("Praise");
    text.text = "old";
    auto& typing = text.object().addComponent<GreatJobText>();
    typing.text = &text;
    frames(1);
    EXPECT_EQ(text.text, "");
    // At 0.45 s the steps at 0.1, 0.2, 0.3 and 0.4 s have passed, hence four letters.
    frames(27);  // 0.45 s
    EXPECT_EQ(text.text, "GREA");
    // 55 frames in all, about 0.92 s, just past the ninth character.
    frames(28);
    EXPECT_EQ(text.text, "GREAT JOB");
    text.object().setActive(false);
    text.object().setActive(true);
    // Half a second is too short to type all nine characters again, so a restart would show here
    // as an unfinished text.
    frames(30);
    EXPECT_EQ(text.text, "GREAT JOB") << "only the first start types";
}

TEST_F(UiEffectsTest, TheTitleIsAppendedAfterItsTextEachTimeItShowsEvenWhenFrozen) {
    Text& title = textObject("Title");
    title.text = "THE ";
    // Hidden while the component is added and its fields are filled in, so the typing first begins
    // with everything set.
    title.object().setActive(false);
    auto& typing = title.object().addComponent<TitleController>();
    typing.vorlanStrig = "END";
    typing.Title = &title;
    world.setTimeScale(0);  // real time
    title.object().setActive(true);
    frames(167);  // 2.78 s
    EXPECT_EQ(title.text, "THE ");
    // 187 frames, about 3.12 s: the three letters all arrive between 2.78 s and this point.
    frames(20);
    EXPECT_EQ(title.text, "THE END");
    title.object().setActive(false);
    title.object().setActive(true);
    frames(200);
    // The second showing adds to whatever the text holds by then, "THE END", and does not go back
    // to the authored "THE ".
    EXPECT_EQ(title.text, "THE ENDEND");
}

TEST_F(UiEffectsTest, TheBonusCountdownCountsWholeSecondsOnlyAfterTheGameStarts) {
    Object& levelCanvas = world.createObject("LevelCanvas");
    Text& text = textObject("Time");
    text.object().setActive(false);
    auto& timer = text.object().addComponent<Timer>();
    timer.timeText = &text;
    timer.LevelCanvas = &levelCanvas;
    timer.time = 3;
    text.object().setActive(true);
    // Checked before any frame: switching the timer's object on is enough to hide the level
    // canvas.
    EXPECT_FALSE(levelCanvas.activeSelf());
    frames(120);
    EXPECT_EQ(timer.time, 3) << "the start screen eats no bonus time";
    EXPECT_FALSE(text.enabled()) << "nor shows the countdown under it";

    EventController::gameStart.raise(true);
    EXPECT_TRUE(text.enabled()) << "the countdown shows from the start";
    frames(1, 2.5f);  // 2.5 s in one frame: 2 off, the half second lost
    EXPECT_EQ(timer.time, 1);
    EXPECT_EQ(text.text, "1");
    EXPECT_FLOAT_EQ(timer.increment, 0);
    // 59 frames are about 0.98 s, short of the one second left. The half second dropped above
    // matters here: had it been kept, the count would have ended after some 30 frames.
    frames(59);
    EXPECT_EQ(finished.raises, 0);
    // Two frames rather than one, since sixty rounded steps of 1/60 s need not add up to a full
    // second.
    frames(2);
    EXPECT_TRUE(timer.finished());
    EXPECT_EQ(text.text, "0");
    EXPECT_EQ(finished.raises, 1);
    // Puts time back on the clock, then waits two seconds: a finished timer must not raise the
    // event again.
    timer.time = 5;  // finished for good
    frames(120);
    EXPECT_EQ(finished.raises, 1);
}

TEST_F(UiEffectsTest, TheCountdownShowsOnlyWhatItsAuthorShowed) {
    Object& box = world.createObject("Timer");
    box.setActive(false);
    Text& label = textObject("Text");
    // The label is never handed to the timer; it is reached only by lying under the timer's
    // object.
    label.object().transform().setParent(&box.transform());
    Text& value = textObject("Time");
    value.object().transform().setParent(&box.transform());
    value.setEnabled(false);  // switched off in the scene
    auto& timer = box.addComponent<Timer>();
    timer.timeText = &value;
    box.setActive(true);
    EXPECT_FALSE(label.enabled());
    box.setActive(false);  // the level left before play: the scene's state back
    EXPECT_TRUE(label.enabled());
    EXPECT_FALSE(value.enabled());
    // Hidden a second time, then started: the label's state must survive a round of hiding and
    // restoring before play brings it back.
    box.setActive(true);
    EventController::gameStart.raise(true);
    EXPECT_TRUE(label.enabled());
    EXPECT_FALSE(value.enabled()) << "a text its author switched off stays off";
}

TEST_F(UiEffectsTest, ACountdownFromZeroFinishesInItsFirstFrame) {
    Text& text = textObject("Time");
    text.object().setActive(false);
    auto& timer = text.object().addComponent<Timer>();
    timer.timeText = &text;
    timer.time = 0;
    text.object().setActive(true);
    EventController::gameStart.raise(true);
    // No whole second has passed after one frame, so the finish comes from the time already being
    // 0.
    frames(1);
    EXPECT_EQ(finished.raises, 1);
    EXPECT_EQ(text.text, "0");
}

TEST_F(UiEffectsTest, TheListSlidesFromTheRightEndToTheLeftEndAndStopsThere) {
    Object& list = world.createObject("List");
    list.setActive(false);
    auto& scroll = list.addComponent<ScrollRect>();
    auto& slide = list.addComponent<ScrollManual>();
    slide.scrollRect = &scroll;
    slide.hight = 0.3f;
    list.setActive(true);
    // The list stands at the right end, x = 1, as soon as it is switched on, before any frame;
    // `hight` goes in unchanged as y.
    EXPECT_FLOAT_EQ(scroll.normalizedPosition().x, 1);
    EXPECT_FLOAT_EQ(scroll.normalizedPosition().y, 0.3f);
    frames(3);  // 0.05 s: the first step
    EXPECT_NEAR(scroll.normalizedPosition().x, 0.9f, 1e-5);
    // Nine more steps of 0.1 take x from 0.9 to 0. The comparison has a tolerance because ten
    // steps of 0.1 gather rounding error.
    frames(27);  // the tenth step (each waits three frames) reaches the left end
    EXPECT_NEAR(scroll.normalizedPosition().x, 0, 1e-5);
    frames(10);  // the eleventh, past the end, is held at it
    EXPECT_NEAR(scroll.normalizedPosition().x, 0, 1e-5);
    EXPECT_FLOAT_EQ(scroll.normalizedPosition().y, 0.3f);
}

}  // namespace
}  // namespace sl::game::test
