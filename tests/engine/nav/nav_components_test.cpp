// The navigation components in a running world: scene bakes from surfaces and
// static boxes, agents moving their transforms, scene loads and editor fields.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/nav/nav_components.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_box.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/nav_system.h"
#include "tests/support/world_fixture.h"

namespace sl {
namespace {

// Objects with navigation components are built in a world, baked through NavSystem and stepped by
// frames, with results read back from the component, its transform and the crowd. A walking test
// keeps one order: floors and solids first, then the bake, then the agent, then its destination,
// then frames. The scene-load test leaves the bake to the load, and the field test needs no world.
// This constant caps the waiting loops at 1200 frames, so an agent that never arrives fails its
// test instead of hanging it.
constexpr int kMaxFrames = 60 * 20;

// A 20 x 20 floor surface and a static wall across it (x in -6..6 at z = 0).
void buildWallScene(World& world) {
    Object& ground = world.createObject("Ground");
    ground.addComponent<NavMeshSurface>().floors = {{{0, 0, 0}, {20, 20}, 0}};
    Object& wall = world.createObject("Wall");
    wall.setStatic(true);
    // The box is 2 high and centred at y = 1, so it stands on the floor. The floor reaches x = -10
    // and 10, which leaves a way round of 4 units, less the agent's clearance, at each end.
    wall.transform().setPosition({0, 1, 0});
    wall.addComponent<NavMeshBox>().size = {12, 2, 0.2f};
}

class NavWorldTest : public test::WorldFixture {
protected:
    NavWorldTest() : nav(world.addSystem<NavSystem>(world)) {}

    // Needs a baked mesh to be of use. The position is set before the component is added because
    // the agent joins the crowd right then; added first, it would join at the origin, which is
    // inside the wall of buildWallScene.
    NavMeshAgent& spawnAgent(Vec3 at) {
        Object& o = world.createObject("Agent");
        o.transform().setPosition(at);
        return o.addComponent<NavMeshAgent>();
    }

    // Runs frames until `done` holds; the number of frames, or -1.
    template <class F, class G>
    int framesUntil(F done, G each) {
        // Counting starts at 1, so a success is always above 0 and callers can assert just that.
        // `each` runs before `done`, so the frame of arrival is checked too.
        for (int i = 1; i <= kMaxFrames; ++i) {
            frames(1);
            each();
            if (done())
                return i;
        }
        return -1;
    }
    template <class F>
    int framesUntil(F done) {
        return framesUntil(done, [] {});
    }

    NavSystem& nav;
};

TEST_F(NavWorldTest, BakeUsesSurfaceFloorsAndStaticBoxesOnly) {
    // A 20 x 10 floor on a surface object at x = 10 turned 90 degrees: in the
    // world it covers x in 5..15 and z in -10..10.
    Object& ground = world.createObject("Ground");
    ground.transform().setPosition({10, 0, 0});
    ground.transform().setRotation(Quat::euler(0, 90, 0));
    ground.addComponent<NavMeshSurface>().floors = {{{0, 0, 0}, {20, 10}, 0}};
    Object& pillar = world.createObject("Pillar");
    pillar.setStatic(true);
    pillar.transform().setPosition({10, 1.5f, 0});
    pillar.addComponent<NavMeshBox>().size = {1.5f, 3, 1.5f};
    Object& crate = world.createObject("Crate");  // not static: it may move, so it is not baked
    crate.transform().setPosition({10, 1.5f, 6});
    crate.addComponent<NavMeshBox>().size = {1.5f, 3, 1.5f};

    ASSERT_TRUE(nav.bakeScene());
    // Were the turn ignored, the floor would cover x in 0..20 and z in -5..5, and neither z = 9
    // nor z = -9 would be on it.
    EXPECT_TRUE(nav.samplePosition({14, 0, 9}, 0.1f));
    EXPECT_TRUE(nav.samplePosition({6, 0, -9}, 0.1f));
    // The unturned floor would begin at x = 0; the turned one begins at 5, beyond the search range
    // of 2.
    EXPECT_FALSE(nav.samplePosition({0, 0, 0}, 2.0f));
    EXPECT_FALSE(nav.samplePosition({10, 0, 0}, 0.5f));
    EXPECT_TRUE(nav.samplePosition({10, 0, 6}, 0.1f));

    // Geometry sources add to later bakes.
    nav.addGeometrySource([](World&, NavMeshInput& in) { in.addFloor({40, 0, 0}, 6, 6); });
    ASSERT_TRUE(nav.bakeScene());
    // The surface ends at x = 15, so a hit at 40 can only come from the added source.
    EXPECT_TRUE(nav.samplePosition({40, 0, 0}, 0.1f));
}

TEST_F(NavWorldTest, SceneWithoutSurfaceKeepsTheMeshAndSaysWhy) {
    LogCapture log;
    EXPECT_FALSE(nav.bakeScene());
    EXPECT_TRUE(log.contains("no NavMeshSurface"));
    EXPECT_FALSE(nav.mesh().isBaked());
}

TEST_F(NavWorldTest, AgentWalksItsObjectAroundTheWall) {
    buildWallScene(world);
    ASSERT_TRUE(nav.bakeScene());
    NavMeshAgent& agent = spawnAgent({0, 0, -5});
    agent.speed = 4.0f;
    ASSERT_TRUE(agent.isOnNavMesh());
    ASSERT_TRUE(agent.setDestination({0, 0, 5}));
    const Transform& t = agent.transform();
    float fastest = 0;
    int n = framesUntil([&] { return agent.reached(); },
                        [&] {
                            Vec3 p = t.position();
                            // Vec3's == is tolerant, so this asks for agreement to about 1e-5 and
                            // not for identical bits.
                            EXPECT_EQ(p, agent.nextPosition());
                            if (std::fabs(p.x) < 6.0f) {
                                // The wall is 0.2 thick, so 0.4 from its middle leaves 0.3 of
                                // clearance. A failed ASSERT in a lambda leaves only the lambda:
                                // the walk goes on, but the rest of this frame's checks are
                                // skipped.
                                ASSERT_GT(std::fabs(p.z), 0.4f) << "through the wall";
                            }
                            fastest = std::max(fastest, agent.velocity().length());
                            // The object faces the way the agent heads.
                            EXPECT_NEAR(
                                deltaAngle(headingOf(t.forward()), nav.crowd().heading(agent.id())),
                                0.0f, 0.05f);
                        });
    ASSERT_GT(n, 0);
    EXPECT_LT(distance(t.position(), {0, 0, 5}), 0.1f);
    // Checks both sides: the agent gets up to its set speed at some point and never clearly
    // exceeds it.
    EXPECT_NEAR(fastest, agent.speed, 0.05f);
    EXPECT_LT(agent.remainingDistance(), 0.1f);
}

TEST_F(NavWorldTest, MovingTheTransformWarpsTheAgent) {
    buildWallScene(world);
    ASSERT_TRUE(nav.bakeScene());
    NavMeshAgent& agent = spawnAgent({-8, 0, -5});
    ASSERT_TRUE(agent.setDestination({8, 0, -5}));
    frames(30);
    agent.transform().setPosition({5, 0, -8});
    // The write to the transform reaches the agent only as frames run. By the check it may have
    // set off again, hence the loose 0.3.
    frames(2);
    EXPECT_LT(distance(agent.nextPosition(), {5, 0, -8}), 0.3f);
    // No destination is set again after the warp, so arriving shows that the old one was kept.
    ASSERT_GT(framesUntil([&] { return agent.reached(); }), 0);
    EXPECT_LT(distance(agent.transform().position(), {8, 0, -5}), 0.1f);

    // Off the mesh the move is refused and the agent puts the object back.
    agent.transform().setPosition({40, 0, 40});
    frames(2);
    EXPECT_LT(distance(agent.transform().position(), {8, 0, -5}), 0.1f);
}

TEST_F(NavWorldTest, ChangedFieldsApplyAtTheNextStep) {
    buildWallScene(world);
    ASSERT_TRUE(nav.bakeScene());
    NavMeshAgent& agent = spawnAgent({-8, 0, -5});
    ASSERT_TRUE(agent.setDestination({8, 0, -5}));
    frames(60);
    // The agent must already be fast here, or the slow speed measured later would say nothing
    // about the changed field.
    ASSERT_GT(agent.velocity().length(), 3.0f);
    agent.speed = 1.0f;
    frames(60);
    EXPECT_NEAR(agent.velocity().length(), 1.0f, 0.01f);
    // This cuts only the link to the transform: the agent keeps walking in the crowd, and
    // nextPosition moves away from the object, which stays put.
    agent.updatePosition = false;
    Vec3 held = agent.transform().position();
    frames(30);
    EXPECT_EQ(agent.transform().position(), held);
    EXPECT_GT(distance(agent.nextPosition(), held), 0.3f);
}

TEST_F(NavWorldTest, DisablingLeavesTheCrowdAndForgetsTheDestination) {
    buildWallScene(world);
    ASSERT_TRUE(nav.bakeScene());
    NavMeshAgent& agent = spawnAgent({-8, 0, -5});
    ASSERT_TRUE(agent.setDestination({8, 0, -5}));
    agent.setStopped(true);
    frames(10);
    // Takes effect at once: the checks below run no frame in between.
    agent.object().setActive(false);
    EXPECT_EQ(nav.crowd().agentCount(), 0);
    EXPECT_FALSE(agent.hasPath());
    EXPECT_FALSE(agent.setDestination({8, 0, -5}));

    // Moved while disabled, so there is no agent in the crowd to warp. Enabling has to join at the
    // object's current place, not at the one it left.
    agent.transform().setPosition({3, 0, 5});
    agent.object().setActive(true);
    EXPECT_EQ(nav.crowd().agentCount(), 1);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.hasPath());
    EXPECT_TRUE(agent.isStopped());  // the switch belongs to the component
    EXPECT_LT(distance(agent.nextPosition(), {3, 0, 5}), 0.05f);
}

// A plain TEST, because the fixture would add a NavSystem to its world.
TEST(NavWorldWithoutSystem, AgentRefusesDestinations) {
    ComponentRegistry registry;
    World world(registry);
    LogCapture log;
    Object& o = world.createObject("Lost");
    NavMeshAgent& agent = o.addComponent<NavMeshAgent>();
    EXPECT_TRUE(log.contains("Lost: NavMeshAgent without a navigation system"));
    EXPECT_FALSE(agent.setDestination({1, 0, 1}));
    EXPECT_FALSE(agent.isOnNavMesh());
    world.advance(0.1f);
    EXPECT_EQ(o.transform().position(), Vec3());
}

// Scene 0: the wall scene with an agent; scene 1: no navigation at all.
class TwoScenes : public SceneSource {
public:
    int sceneCount() const override { return 2; }
    bool buildScene(int index, World& world, std::vector<std::unique_ptr<Object>>& roots,
                    std::string&) override {
        if (index == 0) {
            // Detached objects get their components before the world takes them in. Moving each
            // pointer into `roots` hands its ownership to the caller.
            auto ground = world.createDetached("Ground");
            ground->addComponent<NavMeshSurface>().floors = {{{0, 0, 0}, {20, 20}, 0}};
            roots.push_back(std::move(ground));
            auto walker = world.createDetached("Walker");
            // Placed 0.4 above the floor on purpose: the test later expects the walker at height
            // 0.
            walker->transform().setPosition({-5, 0.4f, -5});
            walker->addComponent<NavMeshAgent>();
            roots.push_back(std::move(walker));
        } else {
            roots.push_back(world.createDetached("Empty"));
        }
        return true;
    }
};

TEST_F(NavWorldTest, SceneLoadBakesBeforeTheAgentsMove) {
    TwoScenes scenes;
    world.setSceneSource(&scenes);
    LogCapture log;
    // No bakeScene call follows, so the load itself has to bake. The missing log message below
    // shows that the agent did not try to join before there was a mesh.
    ASSERT_TRUE(world.loadSceneNow(0));
    EXPECT_TRUE(nav.mesh().isBaked());
    auto* agent = world.findObjectOfType<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_FALSE(log.contains("off the navigation mesh"));
    ASSERT_TRUE(agent->setDestination({5, 0, 5}));
    ASSERT_GT(framesUntil([&] { return agent->reached(); }), 0);
    EXPECT_NEAR(agent->transform().position().y, 0.0f, 0.05f);

    ASSERT_TRUE(world.loadSceneNow(1));
    // A scene without a surface must not leave the last scene's mesh behind.
    EXPECT_FALSE(nav.mesh().isBaked());
    EXPECT_EQ(nav.crowd().agentCount(), 0);
}

class NullContext : public ReadContext {
public:
    // The content read here holds no object references, so there is nothing to resolve.
    Object* resolveObject(std::string_view) override { return nullptr; }
};

TEST(NavComponentFields, ReadFromContentByTheirNames) {
    ComponentRegistry registry;
    registerNavComponents(registry);
    NullContext ctx;

    const ComponentType* agentType = registry.find("NavMeshAgent");
    ASSERT_NE(agentType, nullptr);
    // Made from the registered type alone, with no object or world, so only the reading of fields
    // is at work.
    auto agentComponent = agentType->create();
    auto& agent = static_cast<NavMeshAgent&>(*agentComponent);
    agentType->readFields(&agent, Json::parse(R"({"speed": 5, "angularSpeed": 240,
        "acceleration": 12, "stoppingDistance": 1.5, "radius": 0.4, "height": 1.8,
        "avoidance": "Low", "updatePosition": false, "updateRotation": false})"),
                          ctx);
    EXPECT_EQ(agent.speed, 5.0f);
    EXPECT_EQ(agent.angularSpeed, 240.0f);
    EXPECT_EQ(agent.acceleration, 12.0f);
    EXPECT_EQ(agent.stoppingDistance, 1.5f);
    EXPECT_EQ(agent.radius, 0.4f);
    EXPECT_EQ(agent.height, 1.8f);
    EXPECT_EQ(agent.avoidance, NavAvoidance::Low);
    EXPECT_FALSE(agent.updatePosition);
    EXPECT_FALSE(agent.updateRotation);
    // The enum goes out under its name, as it came in. An unknown name is an error and does not
    // fall back to a default.
    EXPECT_EQ(agentType->writeFields(&agent)["avoidance"], "Low");
    EXPECT_THROW(agentType->readFields(&agent, Json::parse(R"({"avoidance": "Sideways"})"), ctx),
                 ContentError);

    const ComponentType* surfaceType = registry.find("NavMeshSurface");
    ASSERT_NE(surfaceType, nullptr);
    NavMeshSurface surface;
    // readFields takes a plain pointer, so the component passed must be of the type that was
    // looked up.
    surfaceType->readFields(&surface, Json::parse(R"({"agentRadius": 0.3, "cellSize": 0.1,
        "floors": [{"center": [1, 0, 2], "size": [4, 6], "area": 2}]})"),
                            ctx);
    // The content has agentRadius as a flat field of the surface; the bake options are read back
    // through settings().
    EXPECT_EQ(surface.settings().agentRadius, 0.3f);
    EXPECT_EQ(surface.settings().cellSize, 0.1f);
    ASSERT_EQ(surface.floors.size(), 1u);
    EXPECT_EQ(surface.floors[0].center, Vec3(1, 0, 2));
    EXPECT_EQ(surface.floors[0].size, Vec2(4, 6));
    EXPECT_EQ(surface.floors[0].area, 2);

    const ComponentType* boxType = registry.find("NavMeshBox");
    ASSERT_NE(boxType, nullptr);
    NavMeshBox box;
    boxType->readFields(&box, Json::parse(R"({"center": [0, 1, 0], "size": [2, 2, 3], "area": 1})"),
                        ctx);
    EXPECT_EQ(box.size, Vec3(2, 2, 3));
    EXPECT_EQ(box.area, 1);
}

}  // namespace
}  // namespace sl
