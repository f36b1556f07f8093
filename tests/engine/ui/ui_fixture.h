// A small interface test context: the interface types registered, a world
// with its interface system, a canvas, and helpers that build rectangles,
// images and buttons in a line each. A "Shop" component with handlers records
// every call it receives.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_registration.h"
#include "engine/ui/ui_system.h"
#include "tests/support/world_fixture.h"

namespace sl::test {

/// Stands in for a game screen: its handlers log "method(arg)".
class Shop : public Component {
public:
    std::vector<std::string> calls;

    void listSkin(std::string type) { calls.push_back("listSkin(" + type + ")"); }
    void LoadScene() { calls.push_back("LoadScene()"); }
    void SetSpeed(float v) { calls.push_back("SetSpeed(" + std::to_string(v) + ")"); }
    void SetAuto(bool b) {
        calls.push_back(std::string("SetAuto(") + (b ? "true" : "false") + ")");
    }

    static void describe(TypeBuilder<Shop>& t) {
        t.handler("listSkin", &Shop::listSkin)
            .handler("LoadScene", &Shop::LoadScene)
            .handler("SetSpeed", &Shop::SetSpeed)
            .handler("SetAuto", &Shop::SetAuto);
    }
};

class UiFixture : public WorldFixture {
protected:
    UiFixture() {
        registerUiComponents(registry);
        registry.add<Shop>("Shop");
        ui = &ensureUiSystem(world);
        canvasObject = &world.createObject("Canvas");
        canvas = &canvasObject->addComponent<Canvas>();
        shop = &world.createObject("Shop").addComponent<Shop>();
    }

    /// A child of `parent` with a rectangle anchored at one point of it.
    Object& rectObject(Object& parent, const std::string& name, Vec2 anchor, Vec2 position,
                       Vec2 size) {
        Object& o = parent.addChild(world.createDetached(name));
        auto& r = o.addComponent<UiRect>();
        r.setAnchors(anchor, anchor);
        r.anchoredPosition = position;
        r.sizeDelta = size;
        return o;
    }
    /// A child covering the whole of `parent`.
    Object& stretched(Object& parent, const std::string& name) {
        Object& o = parent.addChild(world.createDetached(name));
        auto& r = o.addComponent<UiRect>();
        r.setAnchors({0, 0}, {1, 1});
        r.sizeDelta = {0, 0};
        return o;
    }
    /// A 200 x 80 button with an image, centred at `position` from the canvas centre.
    Button& button(Object& parent, const std::string& name, Vec2 position = {}) {
        Object& o = rectObject(parent, name, {0.5f, 0.5f}, position, {200, 80});
        o.addComponent<Image>();
        return o.addComponent<Button>();
    }
    /// A call to a Shop handler.
    PersistentCall call(const std::string& method, std::optional<std::string> arg = {},
                        bool typed = true) {
        PersistentCall c;
        c.target = &shop->object();
        c.typeName = typed ? "Shop" : "";
        c.method = method;
        if (arg) {
            c.arg = *arg;
            c.hasArg = true;
        }
        return c;
    }
    Vec2 centreOf(const Object& o) { return ui->screenRect(o).value().center(); }

    UiSystem* ui = nullptr;
    Object* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    Shop* shop = nullptr;
};

}  // namespace sl::test
