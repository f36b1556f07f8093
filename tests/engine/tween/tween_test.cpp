// Tweens: material colours and values over time, easing, killing, dead
// targets, time scale and the place of tweens in the frame.
#include <gtest/gtest.h>

#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_registration.h"
#include "engine/tween/tween_system.h"
#include "tests/support/world_fixture.h"

namespace sl::test {
namespace {

// Advances a world in fixed frames of 1/60 s and checks what the tweens have written after a known
// number of steps. Asking for a tween only queues it and returns a TweenHandle; the first write
// comes with the next step, so easing, completion callbacks and unscaled time can still be set on
// the handle. A handle goes inactive when its tween finishes, is killed or loses its target, and
// it may be used after that. The last two tests do without the fixture: one calls the easing
// function directly, the other uses a world with no tween system.
void expectNear(Color a, Color b, float tol = 1e-5f) {
    EXPECT_NEAR(a.r, b.r, tol);
    EXPECT_NEAR(a.g, b.g, tol);
    EXPECT_NEAR(a.b, b.b, tol);
    EXPECT_NEAR(a.a, b.a, tol);
}

// Adds no render system: colours are read back with drawColor(), which needs no cull or drawing.
class TweenTest : public WorldFixture {
protected:
    TweenTest() {
        // Assets must be registered before cone() runs, as it looks up its mesh and material by
        // name.
        registerRenderComponents(registry);
        registerRenderAssets(world.assets());
        tweens = &ensureTweenSystem(world);
    }

    // Cones share the "Default" material until material() is called on one, which gives that
    // renderer its own copy. The mesh plays no part in the tests.
    MeshRenderer& cone() {
        Object& o = world.createObject("Cone");
        o.addComponent<MeshFilter>().setSharedMesh(world.assets().get<Mesh>("quad"));
        auto& r = o.addComponent<MeshRenderer>();
        r.setSharedMaterial(world.assets().get<Material>("Default"));
        return r;
    }

    TweenSystem* tweens = nullptr;
};

TEST_F(TweenTest, ColourReachesTheTargetExactlyAtTheDurationAndIsLinearOnTheWay) {
    MeshRenderer& r = cone();
    MeshRenderer& other = cone();
    // The four channels differ in start, end and distance, alpha included, so a swapped or
    // forgotten channel shows. Halfway is (0.4, 0.55, 0.175, 0.75).
    const Color green{0.1f, 0.9f, 0.3f, 1}, red{0.7f, 0.2f, 0.05f, 0.5f};
    r.material()->setColor(green);
    int completed = 0;
    TweenHandle h = tweenColor(r, red, 0.2f).onComplete([&] { ++completed; });
    EXPECT_TRUE(h.isActive());

    frames(6);  // 0.1 s: halfway
    expectNear(r.drawColor(), lerp(green, red, 0.5f));
    frames(3);  // 0.15 s
    expectNear(r.drawColor(), lerp(green, red, 0.75f));
    // Eleven frames make 0.183 s, one short of the end.
    frames(2);
    EXPECT_NE(r.drawColor(), red) << "not before the duration";
    frames(1);
    // The last step must land on the target itself. Twelve steps of 1/60 s need not add up to
    // exactly 0.2 in floating point, so neither the end time nor the colour may hang on that sum.
    EXPECT_EQ(r.drawColor(), red) << "exactly the target at 0.2 s";
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(h.isActive());
    frames(5);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tweens->activeCount(), 0u);

    // Only the renderer's own copy changed.
    EXPECT_EQ(world.assets().get<Material>("Default")->color(), Color::white());
    EXPECT_EQ(other.drawColor(), Color::white());
}

TEST_F(TweenTest, StartsFromTheColourWhenItFirstRuns) {
    MeshRenderer& r = cone();
    r.material()->setColor(Color::black());
    tweenColor(r, Color::white(), 0.1f);
    // Three of six frames give halfway from blue, (0.5, 0.5, 1). A start taken when the tween was
    // asked for would give grey, (0.5, 0.5, 0.5).
    r.material()->setColor(Color::blue());  // changed after asking, before the first step
    frames(3);
    expectNear(r.drawColor(), lerp(Color::blue(), Color::white(), 0.5f));
}

TEST_F(TweenTest, KilledTweensStop) {
    MeshRenderer& r = cone();
    r.material()->setColor(Color::black());
    bool completed = false;
    TweenHandle h = tweenColor(r, Color::white(), 1).onComplete([&] { completed = true; });
    frames(30);
    Color half = r.drawColor();
    expectNear(half, lerp(Color::black(), Color::white(), 0.5f));
    h.kill();
    EXPECT_FALSE(h.isActive());
    frames(60);
    EXPECT_EQ(r.drawColor(), half);
    EXPECT_FALSE(completed);
    h.kill();  // harmless twice

    // Killing with completion jumps to the end and reports it.
    h = tweenColor(r, Color::red(), 1).onComplete([&] { completed = true; });
    frames(1);
    // The target is written and the callback run inside kill itself; no frame passes before the
    // checks.
    h.kill(true);
    EXPECT_EQ(r.drawColor(), Color::red());
    EXPECT_TRUE(completed);

    // Killing by target: the renderer, or the material it tweens.
    int values = 0;
    tweenColor(r, Color::green(), 1);
    // The owner ties this value tween to the renderer. Without one, as with the next tween,
    // killing by target does not find it.
    tweens->floatTo(
        0, 1, 1, [&](float) { ++values; }, TweenOwner::of(r));
    TweenHandle unrelated = tweens->floatTo(0, 1, 1, [](float) {});
    // Two: the colour tween and the owned value tween. Both die before their first step, so the
    // callback count stays at zero.
    EXPECT_EQ(killTweens(r), 2);
    tweenColor(r, Color::green(), 1);
    // After material() the shared material is the renderer's own copy, the same one the colour
    // tween writes to, so it works as a key.
    EXPECT_EQ(tweens->killTweensOf(r.sharedMaterial()), 1);
    frames(5);
    EXPECT_EQ(values, 0);
    EXPECT_EQ(r.drawColor(), Color::red());
    EXPECT_TRUE(unrelated.isActive());
}

TEST_F(TweenTest, TweensOfADestroyedTargetStopSilently) {
    MeshRenderer& r = cone();
    bool completed = false;
    TweenHandle colour = tweenColor(r, Color::red(), 0.5f).onComplete([&] { completed = true; });
    int calls = 0;
    TweenHandle value = tweenFloat(r, 0, 1, 0.5f, [&](float) { ++calls; });
    frames(5);
    EXPECT_EQ(calls, 5);
    // Destruction happens at the end of the frame, after that frame's step.
    world.destroy(r.object());
    frames(60);
    // Five calls before the destruction and one in the frame that carries it out.
    EXPECT_EQ(calls, 6);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(colour.isActive());
    EXPECT_FALSE(value.isActive());
    EXPECT_EQ(tweens->activeCount(), 0u);

    // A material tweened with no owner stops when the last user lets it go.
    auto m = std::make_shared<Material>("Loose");
    // The tween must not keep the material alive, or letting go of it here would never stop the
    // tween.
    TweenHandle loose = tweens->colorTo(m, Color::red(), 1);
    m.reset();
    frames(1);
    EXPECT_FALSE(loose.isActive());
}

TEST_F(TweenTest, ValueTweensHandEachStepToTheCallback) {
    Object& o = world.createObject("Owner");
    auto& owner = o.addComponent<Recorder>();
    std::vector<float> seen;
    Vec3 last;
    int completions = 0;
    tweenFloat(owner, 10, 20, 0.05f, [&](float v) { seen.push_back(v); }).onComplete([&] {
        ++completions;
    });
    // The curve is set after the tween is created but before its first step, so it shapes the
    // whole run.
    tweenVec3(owner, {0, 0, 0}, {3, 6, 9}, 0.1f, [&](Vec3 v) { last = v; }).setEase(Ease::InQuad);
    frames(3);
    ASSERT_EQ(seen.size(), 3u);
    // 0.05 s is three frames, so the values are 13.33, 16.67 and exactly 20. The start value 10 is
    // not handed out.
    EXPECT_NEAR(seen[0], 10 + 10.0f / 3, 1e-4f);
    EXPECT_NEAR(seen[1], 10 + 20.0f / 3, 1e-4f);
    EXPECT_EQ(seen[2], 20.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(last.y, 6 * 0.25f, 1e-4f) << "InQuad at halfway is a quarter";
    frames(3);
    EXPECT_TRUE(last.exactlyEquals({3, 6, 9}));
    EXPECT_EQ(seen.size(), 3u) << "no steps after the end";

    // A zero duration lands at once on the next step.
    float at = -1;
    // Zero duration must not lead to a division by zero: the one step gives the end value, never
    // the start value 1.
    tweens->floatTo(1, 2, 0, [&](float v) { at = v; });
    frames(1);
    EXPECT_EQ(at, 2.0f);
}

TEST_F(TweenTest, ScaledTweensPauseWithTheGameUnscaledOnesDoNot) {
    float scaled = 0, real = 0;
    tweens->floatTo(0, 1, 1, [&](float v) { scaled = v; });
    tweens->floatTo(0, 1, 1, [&](float v) { real = v; }).setUnscaled();
    world.setTimeScale(0);
    frames(30);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_NEAR(real, 0.5f, 1e-4f);
    world.setTimeScale(2);
    // Fifteen frames are 0.25 s of real time and, at scale 2, 0.5 s of game time. The unscaled
    // tween goes from 0.5 to 0.75, while the scaled one covers 0.5 from a standstill.
    frames(15);
    EXPECT_NEAR(scaled, 0.5f, 1e-4f);
    EXPECT_NEAR(real, 0.75f, 1e-4f);
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweens) {
    // A flashing cycle: each completion starts the next leg.
    MeshRenderer& r = cone();
    int legs = 0;
    // The function refers to itself and to locals by reference, so it must outlive the chain. Legs
    // 1 to 3 start red, green and red; the fourth completion starts nothing.
    std::function<void()> next = [&] {
        ++legs;
        if (legs < 4)
            tweenColor(r, legs % 2 ? Color::red() : Color::green(), 0.05f).onComplete(next);
    };
    tweenColor(r, Color::green(), 0.05f).onComplete(next);
    frames(3);
    EXPECT_EQ(legs, 1);
    EXPECT_EQ(r.drawColor(), Color::green());
    // Nine frames for three legs of three frames each: a leg started in a completion steps in the
    // next frame, with none lost between.
    frames(9);
    EXPECT_EQ(legs, 4);
    EXPECT_EQ(r.drawColor(), Color::red()) << "green, red, green, red";

    TweenHandle victim = tweens->floatTo(0, 1, 1, [](float) {});
    // The kill happens while the system is stepping its tweens, so removing one there must not
    // upset the walk.
    tweens->floatTo(0, 1, 0, [&](float) { victim.kill(); });
    frames(1);
    EXPECT_FALSE(victim.isActive());
}

/// Starts a value tween from its per-frame or late per-frame step, once.
class Starter : public Component {
public:
    // Must be set before the first frame, since the first matching step starts the tween.
    bool late = false;
    // Borrowed from the test; it must be set before the first frame and outlive the tween.
    std::vector<float>* seen = nullptr;

protected:
    void onUpdate() override {
        if (!late)
            start();
    }
    void onLateUpdate() override {
        if (late)
            start();
    }

private:
    void start() {
        if (started_)
            return;
        started_ = true;
        // The component is both owner and captured pointer, so the tween stops with it and the
        // callback does not outlive it.
        tweenFloat(*this, 0, 1, 1, [this](float v) { seen->push_back(v); });
    }
    bool started_ = false;
};

TEST_F(TweenTest, TweensStepAfterThePerFrameSteps) {
    std::vector<float> fromUpdate, fromLate;
    Object& o = world.createObject("Starters");
    auto& a = o.addComponent<Starter>();
    a.seen = &fromUpdate;
    auto& b = o.addComponent<Starter>();
    b.late = true;
    b.seen = &fromLate;
    frames(1);
    // Tweens step between the per-frame and the late per-frame steps, so only the first starter
    // gets a value in this frame.
    ASSERT_EQ(fromUpdate.size(), 1u) << "started in the per-frame step: steps that frame";
    EXPECT_NEAR(fromUpdate[0], kDt, 1e-6f);
    EXPECT_TRUE(fromLate.empty()) << "started in the late step: waits for the next frame";
    frames(1);
    EXPECT_EQ(fromUpdate.size(), 2u);
    ASSERT_EQ(fromLate.size(), 1u);
    EXPECT_NEAR(fromLate[0], kDt, 1e-6f);
}

TEST(EaseTest, CurvesStartAtZeroEndAtOneAndStayInBetween) {
    for (std::string_view name : enumNames(Ease{})) {
        auto ease = static_cast<Ease>(&name - enumNames(Ease{}).data());
        EXPECT_EQ(applyEase(ease, 0), 0.0f) << name;
        EXPECT_EQ(applyEase(ease, 1), 1.0f) << name;
        EXPECT_EQ(applyEase(ease, 1.5f), 1.0f) << name;
        float prev = 0;
        for (int i = 1; i < 100; ++i) {
            float v = applyEase(ease, i / 100.0f);
            EXPECT_GE(v, prev) << name << " at " << i;
            EXPECT_LE(v, 1.0f) << name;
            prev = v;
        }
    }
    EXPECT_FLOAT_EQ(applyEase(Ease::Linear, 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(applyEase(Ease::InOutQuad, 0.5f), 0.5f);
    // The curve is 1 - (1 - t)², so halfway gives 1 - 0.25.
    EXPECT_FLOAT_EQ(applyEase(Ease::OutQuad, 0.5f), 0.75f);
}

TEST(TweenShorthandTest, WithoutATweenSystemNothingHappens) {
    ComponentRegistry registry;
    World world(registry);
    registerRenderAssets(world.assets());
    Object& o = world.createObject("O");
    auto& r = o.addComponent<MeshRenderer>();
    r.setSharedMaterial(world.assets().get<Material>("Default"));
    // The handle that comes back is tied to no tween, so the calls on it below do nothing.
    TweenHandle h = tweenColor(r, Color::red(), 0.1f);
    EXPECT_FALSE(h.isActive());
    h.kill();
    h.onComplete([] {});
    // One second is well past the 0.1 s asked for, so a tween that had been started would have
    // finished red.
    world.advance(1);
    EXPECT_EQ(r.drawColor(), Color::white());
    EXPECT_EQ(killTweens(r), 0);
}

}  // namespace
}  // namespace sl::test
