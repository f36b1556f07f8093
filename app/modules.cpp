// The one place that knows every module the program is made of.
#include "app/modules.h"

#include "app/bound_button.h"
#include "app/screen_place.h"

#include "engine/ads/ads_service.h"
#include "engine/input/input_system.h"
#include "engine/input/key_names.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/platform_services.h"
#include "engine/platform/wall_clock.h"
#include "engine/runtime/engine_setup.h"
#include "engine/ui/ui_system.h"
#include "game/automation/automation_report.h"
#include "game/automation/profile_report.h"
#include "game/bot/built_in_player.h"
#include "game/modules/game_modules.h"

namespace sl::app {

namespace {

// Inverts the sense of the result: a success becomes an empty CommandError, so callers of a hook
// test for failure with `if (e)`, not for `ok`.
CommandError toCommandError(const UiResult& r) {
    if (r.ok)
        return std::nullopt;
    return r.error;
}

/// `tap`: an object path, or Component.method naming a bound button.
CommandError tap(World& world, std::string_view target, std::optional<std::string> arg) {
    UiSystem* ui = world.system<UiSystem>();
    if (!ui)
        return "no interface";
    // The path lookup comes first, so an object whose path holds a dot is pressed as an object and
    // not read as Component.method.
    if (Object* o = world.find(target, true)) {
        if (arg)
            return "an object path takes no argument";
        return toCommandError(ui->tapObject(*o));
    }
    // "Shop.Buy" splits at its first dot into component "Shop" and method "Buy"; "Canvas/Shop.Buy"
    // has a slash, so it ends as a missing object. The views point into `target` and `arg`, which
    // both last until tapBound returns.
    const std::optional<BoundButton> button = boundButton(target, arg);
    if (!button)
        return "no object at '" + std::string(target) + "'";
    return toCommandError(ui->tapBound(button->component, button->method, button->arg));
}

// Takes object paths only: unlike `tap`, it does not try Component.method when the path finds
// nothing.
CommandError slide(World& world, std::string_view path, float value) {
    UiSystem* ui = world.system<UiSystem>();
    if (!ui)
        return "no interface";
    Object* o = world.find(path, true);
    if (!o)
        return "no object at '" + std::string(path) + "'";
    return toCommandError(ui->slide(*o, value));
}

/// The built-in player's seat at the controls: what it does goes through the
/// same stick and tap hooks as a script's commands (and so into a recording).
class BotSeat : public game::BotInputs {
public:
    // The hooks are kept by reference and looked up at each call, so one replaced later, as
    // Recorder::wrap does, gets the built-in player's input too.
    BotSeat(World& world, AutomationHooks& hooks, uint32_t seed)
        : world_(world), hooks_(hooks), seed_(seed) {}

    // Asking for the state it is already in does nothing. Each switch from off to on builds a new
    // player from the same seed; nothing carries over from the last one.
    void set(bool on) {
        if (on && !player_) {
            player_ = std::make_unique<game::BuiltInPlayer>(world_, seed_);
        } else if (!on && player_) {
            // The stick goes back to the person's fingers, keys and pad.
            player_->release(*this);
            // The order matters: release() needs the player alive and may still move the stick
            // through this seat, which holds it again. Letting go of the stick therefore comes
            // last.
            player_.reset();
            if (auto* input = world_.system<InputSystem>())
                input->releaseStick();
        }
    }
    bool playing() const { return player_ != nullptr; }
    void beforeFrame() {
        if (player_)
            player_->act(*this);
    }

    void stick(Vec2 axes) override {
        if (hooks_.stick)
            hooks_.stick(axes.x, axes.y);
    }
    // True only when the hook is set and reports no error. The reason for a refused tap is dropped
    // here.
    bool tap(std::string_view target, std::optional<std::string> arg) override {
        return hooks_.tap && !hooks_.tap(target, std::move(arg));
    }

private:
    World& world_;
    AutomationHooks& hooks_;
    uint32_t seed_;
    std::unique_ptr<game::BuiltInPlayer> player_;
};

}  // namespace

void registerComponents(ComponentRegistry& registry) {
    registerEngineComponents(registry);
    game::registerGameComponents(registry);
}

// Works in a fixed order: options are checked, then systems installed, then hooks filled in. Each
// false return comes before the first hook is set, so a failure leaves `hooks` as it was. The
// hooks capture `world` and its systems by reference, so they must not be called once the world is
// gone.
bool installModules(World& world, const Options& options, AutomationHooks& hooks,
                    std::string& error) {
    auto culture = Culture::find(options.culture);
    if (!culture) {
        error = "unknown culture '" + options.culture + "'";
        return false;
    }
    EngineSettings settings{options.dataDir, *culture, options.adsSpec};
    if (settings.dataFolder.empty()) {
        auto fallback = DataFolder::defaultPath();
        if (!fallback) {
            error = "no data folder: set HOME or XDG_DATA_HOME, or pass --data-dir";
            return false;
        }
        settings.dataFolder = *fallback;
    }
    // Checked before any system is installed, so an unusable folder ends start-up with its own
    // message.
    if (FileStatus usable = DataFolder(settings.dataFolder).check(); !usable) {
        error = usable.error;
        return false;
    }
    if (!installEngineSystems(world, settings, error))
        return false;
    game::installGameModules(world);
    // The platform, input and adverts are dereferenced unchecked: they rely on the two installs
    // above having put them in the world, so this part cannot move up.
    PlatformServices& platform = *platformOf(world);
    if (options.clock)
        platform.clock().set(*options.clock);
    InputSystem& input = *world.system<InputSystem>();
    AdsService& ads = *world.system<AdsService>();

    hooks.tap = [&world](std::string_view target, std::optional<std::string> arg) {
        return tap(world, target, std::move(arg));
    };
    hooks.where = [&world](std::string_view target, std::optional<std::string> arg,
                           nlohmann::json& place) {
        return screenPlace(world, target, std::move(arg), place);
    };
    if (auto* ui = world.system<UiSystem>()) {
        // Shared by the observer and the hook, which both outlive this call and must see the same
        // count.
        auto releases = std::make_shared<long>(0);
        // The pointer's id is ignored, so two fingers lifting add 2. Without an interface the hook
        // stays empty, which means "not available".
        ui->addPointerObserver([releases](PointerPhase phase, int, Vec2) {
            if (phase == PointerPhase::Up)
                ++*releases;
        });
        hooks.pointerReleases = [releases] { return *releases; };
    }
    hooks.slide = [&world](std::string_view path, float value) {
        return slide(world, path, value);
    };
    hooks.stick = [&input](float x, float y) { input.holdStick({x, y}); };
    hooks.key = [&input](std::string_view name, bool down) -> CommandError {
        std::optional<Key> key = keyFromName(name);
        if (!key)
            return "unknown key '" + std::string(name) + "'";
        // Read before keyEvent, which can change it. With two "down" commands in a row, the second
        // finds the key held and does not offer Escape to the back handler again.
        const bool wasDown = input.keyHeld(*key);
        input.keyEvent(*key, down);
        // The window offers each press of Escape to the game; a script has no
        // window to close when the game does not take it.
        if (down && !wasDown && *key == Key::Escape && input.backHandler)
            (void)input.backHandler();
        return std::nullopt;
    };
    hooks.ads = [&ads](std::string_view settings) -> CommandError {
        std::string e;
        if (!ads.applySettings(settings, &e))
            return e;
        return std::nullopt;
    };
    hooks.clock = [&platform](std::string_view text) -> CommandError {
        auto step = parseClockStep(text);
        if (!step)
            return "clock expects a forward step such as +4h, +90m or +1d, not '" +
                   std::string(text) + "'";
        platform.clock().advance(*step);
        return std::nullopt;
    };
    hooks.addState = [&world](nlohmann::json& state) {
        // A null `state`, as playOneLevel passes, becomes an object here. The level report's keys
        // are then merged in at the top level, beside "profile", and replace entries of the same
        // name.
        state["profile"] = game::profileReport();
        state.update(game::levelReport(world));
    };
    hooks.condition = [&world](std::string_view c) { return game::automationCondition(world, c); };
    // The three hooks below share this seat and keep it alive. It refers back to this very `hooks`
    // object, so a copy of the hooks would still drive the stick and taps of the original.
    auto seat = std::make_shared<BotSeat>(world, hooks, options.seed);
    hooks.bot = [seat](bool on) -> CommandError {
        seat->set(on);
        return std::nullopt;
    };
    hooks.botPlaying = [seat] { return seat->playing(); };
    hooks.beforeFrame = [seat] { seat->beforeFrame(); };
    return true;
}

}  // namespace sl::app
