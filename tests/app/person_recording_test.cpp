// `--record` of a person at the window: pointer presses and drags and keys
// reach the interface and input systems through the window's event delivery
// (WindowInput), and the recording, played back on a fresh data folder with
// the same seed, ends in the same state. The shipped game is played: the
// terms, play, the back key and the pause menu, the settings' speed slider
// dragged, a walk on the joystick and on the keyboard, the first-kill message
// dismissed by a touch, and the kill that wins.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/runtime.h"
#include "app/script_runner.h"
#include "app/state_report.h"
#include "engine/backend/window_input.h"
#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/input/joystick.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"
#include "game/modules/game_statics.h"
#include "tests/game/support/statics_reset.h"
#include "tests/support/temp_folder.h"

namespace sl::app {
namespace {

constexpr float kDt = 0.02f;
constexpr uint32_t kSeed = 3;

std::unique_ptr<Runtime> startRun(const std::string& dataDir, const std::string& record) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Options o;
    o.headless = true;
    o.dataDir = dataDir;
    o.seed = kSeed;
    o.dt = kDt;
    o.record = record;
    o.assetsDir = std::string(SL_SOURCE_DIR) + "/assets";
    std::string error;
    auto rt = Runtime::create(o, error);
    EXPECT_TRUE(rt) << error;
    return rt;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// A person's hands on the window of a run: events as the window backend
/// makes them (window points, y down), delivered as the window runner does.
class Person {
public:
    explicit Person(Runtime& rt)
        : rt_(rt), window_(rt.world().system<UiSystem>(), rt.world().system<InputSystem>()) {}

    UiSystem& ui() { return *rt_.world().system<UiSystem>(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            rt_.frame();
    }
    void seconds(float s) { frames(static_cast<int>(s / kDt + 0.5f)); }
    /// Runs frames until `ready` holds; false after `maxSeconds`.
    bool waitFor(const std::function<bool()>& ready, float maxSeconds) {
        for (int i = 0; i < static_cast<int>(maxSeconds / kDt); ++i) {
            if (ready())
                return true;
            rt_.frame();
        }
        return ready();
    }

    Object* boundButton(std::string_view type, std::string_view method) {
        Selectable* s = ui().findBoundButton(type, method);
        return s ? &s->object() : nullptr;
    }
    /// An object's centre in screen pixels (y up).
    Vec2 centreOf(const Object& o) { return ui().screenRect(o).value().center(); }

    /// The pointer at a screen pixel (y up), as the window reports it.
    void pointer(WindowEvent::Kind kind, Vec2 screen) {
        WindowEvent e(kind);
        e.position = {screen.x, ui().screenSize().y - screen.y};
        deliver(e);
    }
    void key(Key k, bool down) {
        WindowEvent e(down ? WindowEvent::Kind::KeyDown : WindowEvent::Kind::KeyUp);
        e.key = k;
        deliver(e);
    }
    /// Presses, wobbles a little (less than a drag) and lets go a few frames later.
    void click(const Object& o) {
        const Vec2 at = centreOf(o);
        pointer(WindowEvent::Kind::PointerDown, at);
        frames(2);
        pointer(WindowEvent::Kind::PointerMove, at + Vec2{3, -2});
        frames(3);
        pointer(WindowEvent::Kind::PointerUp, at + Vec2{3, -2});
    }
    void press(Key k, float heldSeconds) {
        key(k, true);
        seconds(heldSeconds);
        key(k, false);
    }

private:
    void deliver(const WindowEvent& e) {
        // What the window runner does with the back key.
        if (window_.apply(e).back) {
            InputSystem* in = rt_.world().system<InputSystem>();
            if (in && in->backHandler)
                (void)in->backHandler();
        }
    }

    Runtime& rt_;
    WindowInput window_;
};

/// The person's run: returns its state at the end, or null when a step failed.
nlohmann::json playAsAPerson(Runtime& rt) {
    Person p(rt);
    p.frames(1);
    Object* terms = p.boundButton("levelManagment", "AcceptTerms");
    EXPECT_TRUE(terms);
    if (!terms)
        return nullptr;
    p.click(*terms);
    Object* play = nullptr;
    EXPECT_TRUE(p.waitFor(
        [&] {
            play = rt.world().activeScene() == 2 ? p.boundButton("MainMenu", "SatrtGame") : nullptr;
            return play != nullptr;
        },
        10));
    if (!play)
        return nullptr;
    p.seconds(0.5f);
    // A press on play that slides off it and is let go elsewhere presses nothing.
    p.pointer(WindowEvent::Kind::PointerDown, p.centreOf(*play));
    p.frames(2);
    p.pointer(WindowEvent::Kind::PointerMove, p.centreOf(*play) + Vec2{0, 300});
    p.frames(2);
    p.pointer(WindowEvent::Kind::PointerUp, p.centreOf(*play) + Vec2{0, 300});
    p.seconds(0.5f);
    EXPECT_TRUE(play->activeInHierarchy());
    p.click(*play);
    const Joystick* stick = nullptr;
    EXPECT_TRUE(p.waitFor(
        [&] {
            stick = rt.world().findObjectOfType<Joystick>();
            return stick != nullptr;
        },
        5));
    if (!stick)
        return nullptr;
    p.seconds(0.5f);

    // Escape opens the pause menu, and its Resume is clicked.
    p.press(Key::Escape, 0.1f);
    p.seconds(0.3f);
    // Its settings: the speed slider dragged to the right, then OK.
    Object* settings = rt.world().find("GameControl/Canvas/PauseMenu/Card/SettingsButton");
    EXPECT_TRUE(settings);
    if (!settings)
        return nullptr;
    p.click(*settings);
    p.frames(2);
    Object* speed = rt.world().find("GameControl/Canvas/Settings/Card/Speed");
    Object* ok = p.boundButton("SettingCanvas", "OkButon");
    EXPECT_TRUE(speed && ok);
    if (!speed || !ok)
        return nullptr;
    const Vec2 grip = p.centreOf(*speed);
    p.pointer(WindowEvent::Kind::PointerDown, grip);
    for (int i = 1; i <= 4; ++i) {
        p.frames(1);
        p.pointer(WindowEvent::Kind::PointerMove, grip + Vec2{25.0f * static_cast<float>(i), 4});
    }
    p.pointer(WindowEvent::Kind::PointerUp, grip + Vec2{100, 4});
    p.frames(2);
    p.click(*ok);
    p.frames(2);
    Object* resume = p.boundButton("PauseMenuOpener", "Close");
    EXPECT_TRUE(resume);
    if (!resume)
        return nullptr;
    p.click(*resume);

    // North for 0.7 s with a finger on the joystick.
    const Rect2 area = p.ui().screenRect(stick->object()).value();
    const Vec2 down{area.center().x, area.y + area.height * 0.3f};
    p.pointer(WindowEvent::Kind::PointerDown, down);
    for (int i = 1; i <= 5; ++i) {
        p.pointer(WindowEvent::Kind::PointerMove,
                  down + Vec2{static_cast<float>(i), 40.0f * static_cast<float>(i)});
        p.frames(1);
    }
    p.seconds(0.6f);
    p.pointer(WindowEvent::Kind::PointerUp, down + Vec2{5, 200});
    // W until the enemy is in reach: the first-kill message stops the game.
    Object* message = rt.world().find("Levels/Level2/Tutorial/Message", true);
    EXPECT_TRUE(message);
    if (!message)
        return nullptr;
    p.key(Key::W, true);
    EXPECT_TRUE(p.waitFor([&] { return message->activeInHierarchy(); }, 4));
    p.key(Key::W, false);
    p.seconds(0.5f);
    // A touch on the message goes on.
    p.click(*message);
    auto won = [&] { return rt.hooks().condition("win").value_or(false); };
    EXPECT_TRUE(p.waitFor(won, 3));
    p.press(Key::Space, 0.1f);
    p.seconds(1);
    return stateReport(rt);
}

TEST(PersonRecordingTest, APersonsRunPlayedBackFromItsRecordingEndsInTheSameState) {
    game::test::StaticsReset statics;
    test::TempFolder folder;
    const std::string recording = folder.file("person.rec");
    std::filesystem::create_directory(folder.file("recorded"));
    std::filesystem::create_directory(folder.file("replayed"));
    LogCapture quiet;

    nlohmann::json recorded;
    {
        auto rt = startRun(folder.file("recorded"), recording);
        ASSERT_TRUE(rt);
        recorded = playAsAPerson(*rt);
    }
    ASSERT_FALSE(recorded.is_null());
    ASSERT_EQ(recorded["profile"]["state"], "win") << recorded.dump();
    ASSERT_EQ(recorded["level"]["NBkill"], 1);

    const std::string text = readFile(recording);
    // What the person did, as commands a script has.
    for (const char* line : {"\ntap GameControl/Canvas/", "\nkey escape down\n",
                             "\nkey escape up\n", "\nstick 0", "\nkey w down\n", "\nkey w up\n",
                             "\ntap Levels/Level2/Tutorial/Message\n", "\nkey space down\n"})
        EXPECT_NE(text.find(line), std::string::npos) << "no '" << line << "' in\n" << text;
    // Play was pressed twice and clicked once.
    const std::string playTap = "\ntap GameControl/Canvas/StartScreen/Play\n";
    EXPECT_EQ(text.find(playTap), text.rfind(playTap)) << text;
    // The wobble of a click is no drag, and the release of the joystick
    // pressed nothing: neither is a tap of its own.
    EXPECT_EQ(text.find("Joystick"), std::string::npos) << text;

    game::resetGameStatics();
    auto rt = startRun(folder.file("replayed"), "");
    ASSERT_TRUE(rt);
    std::istringstream script(text);
    std::ostringstream out;
    ScriptRunner runner(*rt, out);
    EXPECT_EQ(runner.run(script), 0) << out.str();
    EXPECT_EQ(stateReport(*rt), recorded) << "recording:\n" << text;
}

}  // namespace
}  // namespace sl::app
