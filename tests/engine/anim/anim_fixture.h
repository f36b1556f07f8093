// A world with the animation module registered, the game's assets folder as
// the asset root, and a receiver component that logs the animation events it
// is called with.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/anim_registration.h"
#include "engine/anim/animator.h"
#include "engine/anim/timeline_player.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "tests/support/world_fixture.h"

namespace sl::test {

/// Logs "<label>.<handler>[(<arg>)]@<frame>" for each event handler called.
class Receiver : public Component {
public:
    std::vector<std::string>* calls = nullptr;
    std::string label = "R";
    bool deactivateOnHit = false;

    void hit() {
        add("hit", "");
        if (deactivateOnHit)
            object().setActive(false);
    }
    void step(int n) { add("step", std::to_string(n)); }
    void note(std::string text) { add("note", text); }

    static void describe(TypeBuilder<Receiver>& t) {
        t.handler("hit", &Receiver::hit)
            .handler("step", &Receiver::step)
            .handler("note", &Receiver::note);
    }

private:
    void add(const std::string& what, const std::string& arg) {
        if (!calls)
            return;
        std::string s = label;
        s.append(".").append(what);
        if (!arg.empty())
            s.append("(").append(arg).append(")");
        s.append("@").append(std::to_string(world().time().frameCount));
        calls->push_back(s);
    }
};

/// A second type declaring one of the same handlers.
class OtherReceiver : public Component {
public:
    int hits = 0;
    void hit() { ++hits; }
    static void describe(TypeBuilder<OtherReceiver>& t) { t.handler("hit", &OtherReceiver::hit); }
};

class AnimFixture : public WorldFixture {
protected:
    AnimFixture() {
        registerAnimComponents(registry);
        registry.add<Receiver>("Receiver");
        registry.add<OtherReceiver>("OtherReceiver");
        world.assets().setRoot(std::string(SL_SOURCE_DIR) + "/assets");
        registerAnimAssets(world.assets());
    }

    /// Parses a controller from JSON text; fails the test on bad content.
    std::shared_ptr<AnimatorController> controllerFrom(const std::string& text) {
        std::string error;
        auto c = AnimatorController::fromJson("test", Json::parse(text), &world.assets(),
                                              "test.json", error);
        EXPECT_TRUE(c) << error;
        return c;
    }

    /// A humanoid rig: Model / Rig / {Body / {Head, ArmL, ArmR}, LegL, LegR}.
    Object& rig(const std::string& name = "Model") {
        Object& model = world.createObject(name);
        Object& r = model.addChild(world.createDetached("Rig"));
        Object& body = r.addChild(world.createDetached("Body"));
        body.addChild(world.createDetached("Head"));
        body.addChild(world.createDetached("ArmL"));
        body.addChild(world.createDetached("ArmR"));
        r.addChild(world.createDetached("LegL"));
        r.addChild(world.createDetached("LegR"));
        return model;
    }

    Animator& animate(Object& o, std::shared_ptr<AnimatorController> c, std::string name = "test") {
        auto& a = o.addComponent<Animator>();
        a.controller = {std::move(c), std::move(name)};
        return a;
    }

    Receiver& receiver(Object& o, std::string label = "R") {
        auto& r = o.addComponent<Receiver>();
        r.calls = &calls;
        r.label = std::move(label);
        return r;
    }

    std::vector<std::string> calls;
    LogCapture quiet;  // lines no test asks about stay out of the output
};

}  // namespace sl::test
