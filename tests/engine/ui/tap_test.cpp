// Taps through the pointer routing: what reaches a button, what refuses it,
// and the search for buttons by the method they are bound to.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/log.h"
#include "tests/engine/ui/ui_fixture.h"

namespace sl::test {
namespace {

using Calls = std::vector<std::string>;

// Taps a button bound to Shop and checks both what arrived and what was refused. The constructor
// creates that button, Play, bound to listSkin with "hat", and most tests then replace or extend
// its calls. tapObject performs a whole press and release on one object and returns either success
// or a reason, tapBound first looks the button up by its binding, and the raw pointer calls allow
// a press and its release to differ. Evidence is collected in shop->calls for bound calls and in
// local counters for code listeners.
class TapTest : public UiFixture {
protected:
    TapTest() {
        play = &button(*canvasObject, "Play");
        play->onClick.calls.push_back(call("listSkin", "hat"));
    }
    Button* play = nullptr;
};

TEST_F(TapTest, TapRunsTheAuthoredCallWithItsArgumentThenCodeListeners) {
    Calls order;
    play->onClick.addListener([&] { order.push_back("listener"); });
    play->onClick.calls.push_back(call("LoadScene"));
    UiResult r = ui->tapObject(play->object());
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(shop->calls, (Calls{"listSkin(hat)", "LoadScene()"}));
    EXPECT_EQ(order, Calls{"listener"});
    // A tap includes its own release. A pointer left held would make the next tapObject refuse.
    EXPECT_FALSE(ui->pointerHeld());
}

TEST_F(TapTest, UntypedCallsReachTheFirstComponentWithTheHandlerAndSetActiveSwitchesObjects) {
    Object& panel = world.createObject("Panel");
    // The last argument leaves the component type out of the call, so the handler has to be found
    // by searching the target's components for the method.
    play->onClick.calls = {call("LoadScene", std::nullopt, false)};
    PersistentCall hide;
    // SetActive acts on the target object itself, so no component type is set. Its argument is
    // stored as text and read as a boolean.
    hide.target = &panel;
    hide.method = "SetActive";
    hide.arg = "false";
    hide.hasArg = true;
    play->onClick.calls.push_back(hide);
    ASSERT_TRUE(ui->tapObject(play->object()).ok);
    EXPECT_EQ(shop->calls, Calls{"LoadScene()"});
    EXPECT_FALSE(panel.activeSelf());
}

TEST_F(TapTest, FailedCallsAreLoggedAndDoNotStopTheOthers) {
    // The capture has to exist before the tap, because the messages are logged while the calls
    // run.
    LogCapture capture;
    Object& stray = world.createObject("Stray");
    PersistentCall missing = call("LoadScene");
    missing.target = &stray;  // no Shop there
    PersistentCall badArg = call("SetSpeed", "fast");
    play->onClick.calls = {missing, badArg, call("LoadScene")};
    // The tap counts as successful even though two of its three calls fail: the result tells
    // whether the button was reached, not whether its handlers worked.
    ASSERT_TRUE(ui->tapObject(play->object()).ok);
    EXPECT_EQ(shop->calls, Calls{"LoadScene()"});
    EXPECT_TRUE(capture.contains("'Stray' has no Shop"));
    EXPECT_TRUE(capture.contains("expected a number, got 'fast'"));
}

TEST_F(TapTest, RefusedTapsSendNoEventsAndSayWhy) {
    // Each setup spoils one thing in a scene that would otherwise accept the tap. The lambdas
    // capture by reference, so they act on the objects rebuilt for their own case, not on those
    // present when the table was made.
    struct Case {
        const char* name;
        std::function<void()> setup;
        const char* reason;  // empty: the tap goes through
    };
    Object* overlay = nullptr;
    // The overlay fills the canvas and is added after Play, so it is drawn above the button and
    // gets the pointer first unless a case turns that off.
    auto addOverlay = [&] {
        overlay = &stretched(*canvasObject, "Overlay");
        overlay->addComponent<Image>();
    };
    const Case cases[] = {
        {"plain", [] {}, ""},
        {"not interactable", [&] { play->interactable = false; }, "is not interactable"},
        {"inactive", [&] { play->object().setActive(false); }, "is inactive"},
        {"button disabled", [&] { play->setEnabled(false); }, "its button is disabled"},
        {"group not interactable",
         [&] { canvasObject->addComponent<CanvasGroup>().interactable = false; },
         "is not interactable"},
        {"canvas disabled", [&] { canvas->setEnabled(false); }, "not on an enabled canvas"},
        {"overlay on top", addOverlay, "is covered by 'Canvas/Overlay'"},
        {"overlay not a raycast target",
         [&] {
             addOverlay();
             overlay->getComponent<Image>()->raycastTarget = false;
         },
         ""},
        {"overlay with a group that lets rays through",
         [&] {
             addOverlay();
             overlay->addComponent<CanvasGroup>().blocksRaycasts = false;
         },
         ""},
        {"overlay inactive",
         [&] {
             addOverlay();
             overlay->setActive(false);
         },
         ""},
        {"the button's own group lets rays through",
         [&] { play->object().addComponent<CanvasGroup>().blocksRaycasts = false; },
         "nothing at the centre of 'Canvas/Play' takes the pointer"},
        {"image not a raycast target",
         [&] { play->object().getComponent<Image>()->raycastTarget = false; }, "takes the pointer"},
        {"moved off the screen",
         [&] {
             // The canvas is 960 units high, so an offset of 2000 puts the button well above its
             // top edge.
             play->object().getComponent<UiRect>()->anchoredPosition = {0, 2000};
         },
         "is off the screen"},
        {"zero size",
         [&] {
             play->object().transform().setLocalScale({0, 0, 1});
         },
         "has no area on the screen"},
        {"pointer held elsewhere",
         [&] {
             // (5, 5) is in the corner, away from the button, and the press is left unreleased on
             // purpose: tapObject refuses while the pointer is down, wherever it was pressed.
             ui->pointerDown({5, 5});
         },
         "the pointer is held down"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene per case: the canvas with one bound button.
        for (auto& root : world.roots())
            world.destroy(*root);
        frames(1);
        // Releases any press a previous case left behind, since a held pointer would make this
        // case fail for the wrong reason.
        ui->pointerUp({5, 5});
        // The fixture's pointers still refer to the destroyed scene, so canvasObject, canvas, shop
        // and play must all be set again before setup uses them.
        canvasObject = &world.createObject("Canvas");
        canvas = &canvasObject->addComponent<Canvas>();
        shop = &world.createObject("Shop").addComponent<Shop>();
        play = &button(*canvasObject, "Play");
        play->onClick.calls.push_back(call("LoadScene"));
        int clicks = 0;
        play->onClick.addListener([&] { ++clicks; });

        c.setup();
        UiResult r = ui->tapObject(play->object());
        if (*c.reason == 0) {
            EXPECT_TRUE(r.ok) << r.error;
            EXPECT_EQ(clicks, 1);
            EXPECT_EQ(shop->calls, Calls{"LoadScene()"});
        } else {
            EXPECT_FALSE(r.ok);
            // Only part of the message is compared, so a table entry may leave out the object's
            // path. A refused tap must also have no effect at all: neither the listener nor the
            // bound call may run.
            EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
            EXPECT_EQ(clicks, 0);
            EXPECT_TRUE(shop->calls.empty());
        }
    }
}

TEST_F(TapTest, AHigherCanvasCoversAndALowerOneDoesNot) {
    Object& popupRoot = world.createObject("Popup");
    auto& popup = popupRoot.addComponent<Canvas>();
    stretched(popupRoot, "Shade").addComponent<Image>();
    EXPECT_FALSE(ui->tapObject(play->object()).ok);  // later root on top
    // Below the main canvas the shade no longer covers the button, although its root still comes
    // later in the scene; sort order outweighs scene order.
    popup.sortOrder = -5;
    EXPECT_TRUE(ui->tapObject(play->object()).ok);
    // The popup goes back on top, but with raycasts off its image is passed over and the tap
    // reaches the button beneath.
    popup.raycasts = false;
    popup.sortOrder = 5;
    EXPECT_TRUE(ui->tapObject(play->object()).ok);
}

TEST_F(TapTest, PressesReachTheButtonThroughItsLabelAndClickOnlyWhenReleasedOverIt) {
    // The label fills the button and is hit before the button's image, so the press must travel
    // from the text up to its parent to count.
    Object& label = stretched(play->object(), "Label");
    label.addComponent<Text>().text = "PLAY";  // a raycast target on top of the image
    Vec2 centre = centreOf(play->object());
    int clicks = 0;
    play->onClick.addListener([&] { ++clicks; });

    ui->pointerDown(centre);
    EXPECT_TRUE(play->isPressed());
    ui->pointerUp(centre);
    EXPECT_EQ(clicks, 1);

    // Pressed on it, released off it: no click.
    ui->pointerDown(centre);
    // Leaving the button while held and letting go elsewhere ends the press without a click, and
    // the button does not stay pressed.
    ui->pointerMove({10, 10});
    ui->pointerUp({10, 10});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(play->isPressed());

    // Pressed elsewhere, released on it: no click either.
    ui->pointerDown({10, 10});
    ui->pointerUp(centre);
    EXPECT_EQ(clicks, 1);

    // A button turned non-interactable while held does not click.
    ui->pointerDown(centre);
    // Whether the button may click is decided at the release, not at the press, so a change in
    // between is respected.
    play->interactable = false;
    ui->pointerUp(centre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(TapTest, TwoFingersPressTwoButtonsIndependently) {
    Button& kill = button(*canvasObject, "Kill", {0, -300});
    int plays = 0, kills = 0;
    play->onClick.addListener([&] { ++plays; });
    kill.onClick.addListener([&] { ++kills; });
    // The second argument identifies the pointer. Each one keeps its own pressed button, so
    // releasing pointer 1 first clicks Kill and leaves Play held until pointer 0 is released.
    ui->pointerDown(centreOf(play->object()), 0);
    ui->pointerDown(centreOf(kill.object()), 1);
    ui->pointerUp(centreOf(kill.object()), 1);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(plays, 0);
    ui->pointerUp(centreOf(play->object()), 0);
    EXPECT_EQ(plays, 1);
}

TEST_F(TapTest, FindBoundButtonMatchesTypeMethodAndArgumentInSceneOrder) {
    Button& hats = button(*canvasObject, "Hats", {0, 200});
    hats.onClick.calls = {call("listSkin", "hat")};
    Button& pets = button(*canvasObject, "Pets", {0, -200});
    pets.onClick.calls = {call("listSkin", "bette", false)};  // type found on the target
    Button& next = button(*canvasObject, "Next", {0, 300});
    next.onClick.calls = {call("LoadScene")};

    // Without an argument any binding of the method matches, so the earliest button in the scene
    // wins. With one, the argument must be equal: "bette" skips Play and Hats, and "wap" finds
    // nothing.
    EXPECT_EQ(ui->findBoundButton("Shop", "listSkin"), play);
    EXPECT_EQ(ui->findBoundButton("Shop", "listSkin", "bette"), &pets);
    EXPECT_EQ(ui->findBoundButton("Shop", "LoadScene"), &next);
    EXPECT_EQ(ui->findBoundButton("Shop", "listSkin", "wap"), nullptr);
    EXPECT_EQ(ui->findBoundButton("Other", "listSkin"), nullptr);

    // Buttons that are not interactable or not active are passed over, so the search moves from
    // Play to Hats and then to Pets.
    play->interactable = false;
    EXPECT_EQ(ui->findBoundButton("Shop", "listSkin"), &hats);
    hats.object().setActive(false);
    EXPECT_EQ(ui->findBoundButton("Shop", "listSkin"), &pets);

    // Toggles count by their value-change calls.
    Object& t = rectObject(*canvasObject, "Auto", {0.5f, 0.5f}, {0, -400}, {50, 50});
    t.addComponent<Image>();
    auto& toggle = t.addComponent<Toggle>();
    toggle.onValueChanged.calls = {call("SetAuto")};
    EXPECT_EQ(ui->findBoundButton("Shop", "SetAuto"), &toggle);
}

TEST_F(TapTest, TapBoundSkipsACoveredButtonForOneThatCanBeReached) {
    Button& second = button(*canvasObject, "Second", {0, -300});
    second.onClick.calls = {call("listSkin", "hat")};
    // Spans x 120 to 420 and y 330 to 630 around the canvas centre, while Second is centred at y
    // 180, below it.
    Object& cover = rectObject(*canvasObject, "Cover", {0.5f, 0.5f}, {}, {300, 300});
    cover.addComponent<Image>();  // over Play only

    UiResult r = ui->tapBound("Shop", "listSkin", "hat");
    ASSERT_TRUE(r.ok) << r.error;
    // A single entry shows that the failed attempt on Play sent nothing before Second was tapped.
    EXPECT_EQ(shop->calls, Calls{"listSkin(hat)"});

    // Now the only match is the covered button, so its own refusal is returned. When nothing
    // matches at all, as with Missing, the error names the binding instead.
    second.object().setActive(false);
    r = ui->tapBound("Shop", "listSkin", "hat");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("covered by 'Canvas/Cover'"), std::string::npos) << r.error;
    r = ui->tapBound("Shop", "Missing");
    EXPECT_EQ(r.error, "no active, interactable button is bound to Shop.Missing");
}

TEST_F(TapTest, ButtonTintFollowsItsState) {
    auto* image = play->object().getComponent<Image>();
    // The tint is refreshed when a frame runs, so a frame is needed after each state change before
    // it can be read.
    frames(1);
    EXPECT_EQ(image->stateTint(), play->colors.normalColor);
    play->interactable = false;
    frames(1);
    EXPECT_EQ(image->stateTint(), play->colors.disabledColor);
    // Passing a group alpha of 1 leaves the tint's alpha as the only thing that dims the image.
    EXPECT_FLOAT_EQ(image->drawColor(1).a, play->colors.disabledColor.a);
}

}  // namespace
}  // namespace sl::test
