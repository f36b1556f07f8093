// Scene and template files: what loads, and how bad content is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/content_loader.h"
#include "engine/core/component_registry.h"
#include "engine/core/deferred_children.h"
#include "engine/core/log.h"
#include "tests/support/world_fixture.h"

namespace sl::test {
namespace {

namespace fs = std::filesystem;

enum class Gait { Walk, Run };
// The position in the list is the enumerator's value, so the order must follow Gait. The list's
// length also sets the limit for numbers in a file: with two names, 0 and 1 are accepted, 2 and -1
// refused. The array is static because the span only points at it.
std::span<const std::string_view> enumNames(Gait) {
    static constexpr std::string_view names[] = {"Walk", "Run"};
    return names;
}

// A component with a field for each kind of value these tests put in a file: number, flag, text,
// references, list, colour and enum. What describe() registers can be set from JSON; createdSeen
// is left out and only counts the onCreate calls.
class Mover : public Component {
public:
    float speed = 1;
    bool loud = false;
    std::string label;
    Ref<Object> target;
    // A reference to a component is still written as an object path. The loader looks up the
    // object and then takes the component of the field's type, and a missing component is an
    // error.
    Ref<Transform> eyes;
    Ref<Mover> buddy;
    // Filled from a name starting with "@", which leads to a template kept outside the world and
    // not to an object of the scene.
    Ref<Object> prefab;
    std::vector<int> counts;
    Color tint;
    Gait gait = Gait::Walk;
    int createdSeen = 0;

    // These names are the keys accepted in a component's JSON. A key not listed here is refused as
    // an unknown field, so a new member needs an entry before a scene can set it.
    static void describe(TypeBuilder<Mover>& t) {
        t.field("speed", &Mover::speed)
            .field("loud", &Mover::loud)
            .field("label", &Mover::label)
            .field("target", &Mover::target)
            .field("eyes", &Mover::eyes)
            .field("buddy", &Mover::buddy)
            .field("prefab", &Mover::prefab)
            .field("counts", &Mover::counts)
            .field("tint", &Mover::tint)
            .field("gait", &Mover::gait);
    }

protected:
    // Runs when the object comes up active in the world. Under an inactive parent the count stays
    // 0 until that parent is activated.
    void onCreate() override { ++createdSeen; }
};

/// A temporary assets folder with a project file listing one scene.
class ContentTest : public WorldFixture {
protected:
    // Both component types must be registered before any load, since files refer to them by these
    // names.
    ContentTest() {
        registry.add<Mover>("Mover");
        registry.add<DeferredChildren>("DeferredChildren");
        // The folder carries the test's name so that different tests do not share files.
        root = fs::path(testing::TempDir()) /
               ("content_" +
                std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left, so that a stale template cannot be
        // picked up.
        fs::remove_all(root);
        fs::create_directories(root / "templates");
        // The scene file listed here is written later by load() or by the test itself, and is
        // scene 0 in every loadSceneNow call. Tags and layers used by the scenes must be spelled
        // as they are here.
        write("project.json", R"({"scenes": ["scene.json"], "layers": {"Walls": 9},
                                  "tags": ["PLayer", "Ennemie"]})");
        // References inside a template are relative to its own root: "Head/Eyes" is a grandchild
        // and "." the root itself. An instance must have them pointing at its own objects.
        write("templates/enemy.json", R"({
            "name": "Enemy", "tag": "Ennemie",
            "components": [{"type": "Mover", "speed": 2, "eyes": "Head/Eyes", "target": "."}],
            "children": [{"name": "Head", "children": [{"name": "Eyes", "position": [0, 1.5, 0]}]}]
        })");
    }
    ~ContentTest() override { fs::remove_all(root); }

    void write(const std::string& file, const std::string& text) {
        // The stream is a temporary, so the file is closed at the end of the statement and a load
        // on the next line sees the full text. An existing file is replaced; its folder must
        // already exist.
        std::ofstream(root / file) << text;
    }

    /// Loads scene.json with the given text; returns the error ("" on success).
    std::string load(const std::string& sceneText) {
        write("scene.json", sceneText);
        std::string error;
        // The project is read again on each call, so a test may change project.json between loads.
        // If that fails, the world is not touched.
        auto project = Project::load(root, error);
        if (!project)
            return error;
        // Each call makes a new loader, so no parse is carried over from the call before. The
        // fixture owns it because the world receives only a raw pointer.
        loader = std::make_unique<ContentLoader>(*project);
        world.setSceneSource(loader.get());
        return world.loadSceneNow(0, &error) ? "" : error;
    }

    fs::path root;
    std::unique_ptr<ContentLoader> loader;
};

// One scene that uses everything the loader resolves, with the player written before the guard it
// refers to, so references can be settled only once all objects exist.
TEST_F(ContentTest, LoadsHierarchyFieldsReferencesAndTemplateInstances) {
    std::string error = load(R"({"objects": [
        {"name": "Player", "tag": "PLayer", "layer": "Walls", "position": [1, 0, 2],
         "rotation": [0, 90, 0],
         "components": [{"type": "Mover", "speed": 5.5, "loud": true, "label": "hi",
                         "target": "Guard", "buddy": "Guard", "prefab": "@templates/enemy.json",
                         "counts": [1, 2, 3], "tint": "#ff800080"}],
         "children": [{"name": "Hand", "active": false}]},
        {"template": "templates/enemy.json", "name": "Guard", "position": [4, 0, 0],
         "overrides": {":Mover": {"speed": 3}, "Head/Eyes": {"active": false}}}
    ]})");
    ASSERT_EQ(error, "");
    Object* player = world.find("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->tag(), "PLayer");
    // The file gives the layer by name, and project.json maps "Walls" to 9.
    EXPECT_EQ(player->layer(), 9);
    EXPECT_EQ(player->transform().position(), (Vec3{1, 0, 2}));
    // A turn of 90 degrees about the vertical axis takes forward from +z to +x.
    EXPECT_EQ(player->transform().forward(), (Vec3{1, 0, 0}));
    // The plain lookup skips inactive objects; the second argument includes them.
    EXPECT_FALSE(world.find("Player/Hand"));
    EXPECT_TRUE(world.find("Player/Hand", true));

    auto* m = player->getComponent<Mover>();
    ASSERT_NE(m, nullptr);
    EXPECT_FLOAT_EQ(m->speed, 5.5f);
    EXPECT_TRUE(m->loud);
    EXPECT_EQ(m->label, "hi");
    EXPECT_EQ(m->counts, (std::vector<int>{1, 2, 3}));
    // The second pair of digits in "#ff800080" is green: hex 80 is 128, so 128 / 255 or about
    // 0.502.
    EXPECT_NEAR(m->tint.g, 128 / 255.0f, 1e-6);
    EXPECT_EQ(m->createdSeen, 1);

    Object* guard = world.find("Guard");
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(m->target.get(), guard);  // a reference to an object defined later
    // The file names the object "Guard", and the field receives the Mover found on it.
    EXPECT_EQ(m->buddy.get(), guard->getComponent<Mover>());
    ASSERT_TRUE(m->prefab);
    EXPECT_FALSE(m->prefab->inWorld());  // the template itself, ready to copy

    auto* gm = guard->getComponent<Mover>();
    // The override key ":Mover" has no path before the colon and so means the instance's root.
    // "Head/Eyes" has no component after it and changes the object itself.
    EXPECT_FLOAT_EQ(gm->speed, 3);       // overridden
    EXPECT_EQ(gm->target.get(), guard);  // the template's "." remapped to the instance
    ASSERT_TRUE(gm->eyes);
    // The guard stands at x = 4, and Eyes lies 1.5 above it through Head, which has no offset of
    // its own.
    EXPECT_EQ(gm->eyes->position(), (Vec3{4, 1.5f, 0}));
    EXPECT_FALSE(gm->eyes->object().activeSelf());
    EXPECT_EQ(guard->tag(), "Ennemie");

    // Had the override been written into the shared template, this copy would have speed 3.
    Object& copy = world.instantiate(*m->prefab);
    EXPECT_FLOAT_EQ(copy.getComponent<Mover>()->speed, 2);  // the template is untouched
}

// One refused scene. The label is there to identify the case when a check fails.
struct BadCase {
    const char* label;
    const char* scene;
    const char* expected;  // the message must contain this
};

TEST_F(ContentTest, BadContentIsRefusedWithFilePathAndReasonAndNothingLoads) {
    // The expected text names the file at fault and then the path to the entry, counted from 0:
    // counts/1 is the 2.5 in [1, 2.5]. A fault inside a template is reported against the
    // template's file, with a path that starts at that template's root.
    const BadCase cases[] = {
        {"unknown type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "scene.json: /objects/0/components/0/type: unknown component type 'Nope'"},
        {"unknown field",
         R"({"objects": [{"name": "A", "components": [{"type": "Mover", "sped": 1}]}]})",
         "scene.json: /objects/0/components/0/sped: unknown field 'sped'"},
        {"wrong field type",
         R"({"objects": [{"name": "A", "components": [{"type": "Mover", "speed": "x"}]}]})",
         "scene.json: /objects/0/components/0/speed: expected a number"},
        {"bad list item",
         R"({"objects": [{"name": "A", "components": [{"type": "Mover", "counts": [1, 2.5]}]}]})",
         "scene.json: /objects/0/components/0/counts/1: expected an integer"},
        {"dangling reference",
         R"({"objects": [{"name": "A", "components": [{"type": "Mover", "target": "B/C"}]}]})",
         "scene.json: /objects/0/components/0/target: no object at 'B/C'"},
        {"reference without the component",
         R"({"objects": [{"name": "A", "components": [{"type": "Mover", "buddy": "B"}]}, {"name": "B"}]})",
         "/objects/0/components/0/buddy: 'B' has no component of the field's type"},
        {"unknown tag", R"({"objects": [{"name": "A", "tag": "Plaer"}]})",
         "scene.json: /objects/0/tag: unknown tag 'Plaer'"},
        {"unknown layer", R"({"objects": [{"name": "A", "layer": "Floor"}]})",
         "scene.json: /objects/0/layer: unknown layer 'Floor'"},
        {"missing name", R"({"objects": [{"name": "A", "children": [{"tag": "PLayer"}]}]})",
         "scene.json: /objects/0/children/0/name: every object needs a name"},
        {"unknown key", R"({"objects": [{"name": "A", "postion": [0, 0, 0]}]})",
         "scene.json: /objects/0/postion: unknown key"},
        {"bad vector", R"({"objects": [{"name": "A", "position": [0, 0]}]})",
         "scene.json: /objects/0/position: expected a list of 3 numbers"},
        // A name that leads nowhere is the fault of the file that wrote it.
        {"missing template", R"({"objects": [{"template": "templates/none.json"}]})",
         "scene.json: /objects/0/template: templates/none.json: no such template file"},
        {"missing template named by a template",
         R"({"objects": [{"template": "templates/names_none.json"}]})",
         "templates/names_none.json: /children/0/template: watch: no such template file"},
        {"missing template in a field",
         R"({"objects": [{"name": "A", "components": [{"type": "Mover", "prefab": "@none.json"}]}]})",
         "scene.json: /objects/0/components/0/prefab: none.json: no such template file"},
        {"template that is no JSON", R"({"objects": [{"template": "templates/broken.json"}]})",
         "templates/broken.json: /: invalid JSON"},
        {"bad override target",
         R"({"objects": [{"template": "templates/enemy.json", "overrides": {"Tail:Mover": {}}}]})",
         "scene.json: /objects/0/overrides/Tail:Mover: no object 'Tail' in the template"},
        {"invalid JSON", R"({"objects": [)", "scene.json: /: invalid JSON"},
        {"template outside the assets", R"({"objects": [{"template": "../project.json"}]})",
         "scene.json: /objects/0/template: ../project.json: template names must be paths inside "
         "the assets folder"},
        // Deferred children are checked at the first load of the text, built
        // on trial; their faults are the file's like any other.
        {"fault in deferred children",
         R"({"objects": [{"name": "L", "deferredChildren": [{"name": "X",
             "components": [{"type": "Nope"}]}]}]})",
         "scene.json: /objects/0/deferredChildren/0/components/0/type: unknown component type"},
        {"dangling reference in deferred children",
         R"({"objects": [{"name": "L", "deferredChildren": [{"name": "X",
             "components": [{"type": "Mover", "target": "L/Y"}]}]}]})",
         "scene.json: /objects/0/deferredChildren/0/components/0/target: no object at 'L/Y'"},
        {"scene reference into deferred children",
         R"({"objects": [{"name": "A", "components": [{"type": "Mover", "target": "L/X"}]},
                         {"name": "L", "deferredChildren": [{"name": "X"}]}]})",
         "scene.json: /objects/0/components/0/target: no object at 'L/X'"},
        {"deferred children not a list",
         R"({"objects": [{"name": "A"}, {"name": "L", "deferredChildren": {"name": "X"}}]})",
         "scene.json: /objects/1/deferredChildren: expected a list of objects"},
        {"nested deferred children",
         R"({"objects": [{"name": "L", "deferredChildren": [{"name": "X",
             "deferredChildren": [{"name": "Y"}]}]}]})",
         "scene.json: /objects/0/deferredChildren/0/deferredChildren: deferred children cannot "
         "defer children of their own"},
        {"deferred children in a template", R"({"objects": [{"template": "templates/lazy.json"}]})",
         "templates/lazy.json: /deferredChildren: only a scene file's objects may defer children"},
    };
    // Three cases above refer to these templates, so they have to be written before the loop. The
    // first two are valid JSON with a fault in their content, the third breaks off in the middle.
    write("templates/lazy.json", R"({"name": "T", "deferredChildren": [{"name": "X"}]})");
    write("templates/names_none.json", R"({"name": "T", "children": [{"template": "watch"}]})");
    write("templates/broken.json", R"({"name": )");
    LogCapture quiet;  // the world logs each refused scene
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A valid first object proves that nothing of a refused file is kept.
        std::string error = load(c.scene);
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_TRUE(world.roots().empty());
        // Since no load in this test succeeds, the world must still have no active scene after
        // each case.
        EXPECT_EQ(world.activeScene(), -1);
    }
}

/// `levels` objects, each the only child of the one before; `inner` is the
/// innermost entry.
std::string nestedEntries(int levels, const std::string& inner) {
    // Every level adds an object and a list, so the JSON gets two levels deeper for each level of
    // objects. The closing text is built along with the opening one to keep the two matched, and
    // with 0 levels the inner entry comes back unchanged.
    std::string open, close;
    for (int i = 0; i < levels; ++i) {
        open += R"({"name": "N", "children": [)";
        close += "]}";
    }
    return open + inner + close;
}

// Covers the limits on number range, JSON depth, object depth and object count, first with inputs
// beyond them and then with similar ones that fit.
TEST_F(ContentTest, NumbersOutOfRangeAndOutsizedFilesAreRefused) {
    // Templates each made of two copies of the one before: 2^20 objects.
    write("templates/t0.json", R"({"name": "T"})");
    // Template k holds an object of its own plus two copies of template k - 1, which makes 2^(k+1)
    // - 1 objects: 1, 3, 7 and so on. Twenty small files thus describe about two million objects.
    for (int k = 1; k <= 20; ++k) {
        write("templates/t" + std::to_string(k) + ".json",
              R"({"name": "T", "children": [{"template": "templates/t)" + std::to_string(k - 1) +
                  R"(.json"}, {"template": "templates/t)" + std::to_string(k - 1) + R"(.json"}]})");
    }
    // Sixty nested objects and the leaf are 61 levels of objects. As JSON that is 121 levels deep,
    // still within the limit of 128, so the file can be read on its own.
    write("templates/tall.json", nestedEntries(60, R"({"name": "Leaf"})"));
    // Wraps the given fields in a scene with a single Mover, so a case shows just the value it is
    // about.
    const auto mover = [](const std::string& fields) {
        return R"({"objects": [{"name": "A", "components": [{"type": "Mover", )" + fields + "}]}]}";
    };
    struct Case {
        const char* label;
        std::string scene;
        const char* expected;
    };
    // The stage that finds the fault decides the path. 1e400 does not fit a double and fails in
    // the parser, where no entry is known yet, so the path is "/". 1e39 fits a double but not a
    // float, whose limit is about 3.4e38, and is reported at its field. Seventy nested entries
    // give 143 JSON levels, and 45 entries around the tall template give 106 levels of objects.
    const Case cases[] = {
        {"a number that overflows a double", mover(R"("speed": 1e400)"),
         "scene.json: /: invalid JSON: [json.exception.out_of_range.406]"},
        {"a negative one", R"({"objects": [{"name": "A", "position": [-1e999, 0, 0]}]})",
         "scene.json: /: invalid JSON: [json.exception.out_of_range.406]"},
        {"a double beyond the float range", mover(R"("speed": 1e39)"),
         "scene.json: /objects/0/components/0/speed: number out of range"},
        {"a vector beyond the float range",
         R"({"objects": [{"name": "A", "position": [0, -3.5e38, 0]}]})",
         "scene.json: /objects/0/position/1: number out of range"},
        {"an enum number past its names", mover(R"("gait": 2)"),
         "scene.json: /objects/0/components/0/gait: unknown value 2"},
        {"a negative enum number", mover(R"("gait": -1)"),
         "scene.json: /objects/0/components/0/gait: unknown value -1"},
        {"JSON nested too deep", R"({"objects": [)" + nestedEntries(70, R"({"name": "L"})") + "]}",
         "scene.json: /: invalid JSON: nested deeper than 128 levels"},
        {"objects nested too deep through a template",
         R"({"objects": [)" + nestedEntries(45, R"({"template": "templates/tall.json"})") + "]}",
         ": objects nested deeper than 100 levels"},
        {"templates that double at every level",
         R"({"objects": [{"template": "templates/t20.json"}]})",
         ": more than 100000 objects in one load"},
    };
    LogCapture quiet;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::string error = load(c.scene);
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_TRUE(world.roots().empty());
    }
    // Within the limits the same shapes load.
    EXPECT_EQ(load(mover(R"("speed": 3e38, "gait": 1)")), "");
    // An enum may be written as a number; 1 is the second name, Run.
    EXPECT_EQ(world.find("A")->getComponent<Mover>()->gait, Gait::Run);
    // Thirty entries and the template's 61 levels make 91, below the limit of 100.
    EXPECT_EQ(load(R"({"objects": [)" +
                   nestedEntries(30, R"({"template": "templates/tall.json"})") + "]}"),
              "");
    // The same doubling stopped at 13 gives 2^14 - 1 = 16383 objects, well under 100000.
    EXPECT_EQ(load(R"({"objects": [{"template": "templates/t13.json"}]})"), "");
}

// The valid object comes before the faulty one, so its entry is read before the fault is met. The
// search includes inactive objects, so even a Mover left behind switched off would be found.
TEST_F(ContentTest, RefusedFileRunsNoCallbacks) {
    LogCapture quiet;
    std::string error = load(R"({"objects": [
        {"name": "Good", "components": [{"type": "Mover"}]},
        {"name": "Bad", "components": [{"type": "Mover", "speed": true}]}]})");
    EXPECT_NE(error, "");
    EXPECT_TRUE(world.roots().empty());
    EXPECT_TRUE(world.findObjectsOfType<Mover>(true).empty());
}

TEST_F(ContentTest, TheSameLoaderReadsAnEditedSceneFileAfresh) {
    // The loader keeps a scene's parse between loads; every edit must still show.
    LogCapture quiet;
    // The only use of load() here, since it creates the loader. The steps below write the file and
    // call the world directly to keep that loader and whatever it has stored.
    ASSERT_EQ(load(R"({"objects": [{"name": "A"}]})"), "");
    struct Step {
        const char* text;
        const char* error;  // a part of it; "" when the load succeeds
        const char* root;   // the root the world holds afterwards
    };
    // The order matters. After a refused text the root is still the one from the last good step,
    // which is why the broken text keeps "Longer" and the unknown type keeps "B".
    const Step steps[] = {
        {R"({"objects": [{"name": "A"}]})", "", "A"},            // unchanged
        {R"({"objects": [{"name": "B"}]})", "", "B"},            // same size, other text
        {R"({"objects": [{"name": "Longer"}]})", "", "Longer"},  // grown
        {R"({"objects": [{"name": )", "scene.json: /: invalid JSON", "Longer"},
        {R"({"objects": [{"name": "B"}]})", "", "B"},  // a text parsed before the fault
        {R"({"objects": [{"name": "C", "components": [{"type": "Nope"}]}]})",
         "unknown component type 'Nope'", "B"},
        {R"({"objects": [{"name": "D", "deferredChildren": [{"name": "X"}]}]})", "", "D"},
        // An edit inside the deferred part alone is checked again.
        {R"({"objects": [{"name": "D", "deferredChildren": [{"name": "X", "layer": "Nope"}]}]})",
         "/objects/0/deferredChildren/0/layer: unknown layer 'Nope'", "D"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        write("scene.json", step.text);
        std::string error;
        // An empty error text in the table stands for success, so this checks the result both
        // ways.
        EXPECT_EQ(world.loadSceneNow(0, &error), std::string(step.error).empty());
        EXPECT_NE(error.find(step.error), std::string::npos) << error;
        // Stops the test if the count is wrong, because the next line reads the first root.
        ASSERT_EQ(world.roots().size(), 1u);
        EXPECT_EQ(world.roots()[0]->name(), step.root);
    }
    // A stored parse must not stand in for a file that is gone.
    fs::remove(root / "scene.json");
    std::string error;
    EXPECT_FALSE(world.loadSceneNow(0, &error));
    EXPECT_NE(error.find("scene.json: /: not found"), std::string::npos) << error;
}

TEST_F(ContentTest, DeferredChildrenAreBuiltWhenAskedAsTheFileWritesThem) {
    // Paths inside the deferred part start at the scene's root, as elsewhere in the file. They
    // lead to other deferred objects, to the ordinary child Start, and to Player outside the
    // level.
    const std::string scene = R"({"objects": [
        {"name": "Player", "components": [{"type": "Mover", "eyes": "Level/Start"}]},
        {"name": "Level", "active": false, "children": [{"name": "Start", "position": [1, 0, 0]}],
         "deferredChildren": [
            {"name": "Walker", "components": [{"type": "Mover", "target": "Level/Route/P1",
                                               "eyes": "Level/Start", "buddy": "Level/Guard",
                                               "prefab": "@templates/enemy.json"}]},
            {"name": "Route", "children": [{"name": "P1", "position": [2, 0, 0]}]},
            {"template": "templates/enemy.json", "name": "Guard", "position": [3, 0, 0],
             "overrides": {":Mover": {"buddy": "Player"}}}]}
    ]})";
    ASSERT_EQ(load(scene), "");
    Object& level = *world.find("Level", true);
    auto* deferred = level.getComponent<DeferredChildren>();
    ASSERT_NE(deferred, nullptr);
    // Loading has checked the deferred entries but added none of them to the level.
    EXPECT_FALSE(deferred->built());
    ASSERT_EQ(level.children().size(), 1u) << "only the start point until asked";
    // Start is an ordinary child, so an object elsewhere in the scene may refer to it at load
    // time. A reference into the deferred part would be refused.
    EXPECT_EQ(world.find("Player")->getComponent<Mover>()->eyes.get(),
              &level.children()[0]->transform());
    // A copy carries nothing unbuilt.
    Object& copy = world.instantiate(level);
    // Having nothing to build counts as success, and the copy keeps just the child it was copied
    // with.
    EXPECT_TRUE(DeferredChildren::buildIn(copy));
    EXPECT_EQ(copy.children().size(), 1u);

    std::string error;
    ASSERT_TRUE(DeferredChildren::buildIn(level, &error)) << error;
    EXPECT_TRUE(deferred->built());
    std::vector<std::string> names;
    for (const auto& c : level.children())
        names.push_back(c->name());
    // The deferred objects are added after the existing child, in the order in which the file
    // lists them.
    EXPECT_EQ(names, (std::vector<std::string>{"Start", "Walker", "Route", "Guard"}));
    auto* walker = world.find("Level/Walker", true)->getComponent<Mover>();
    Object* guard = world.find("Level/Guard", true);
    EXPECT_EQ(walker->target.get(), world.find("Level/Route/P1", true));  // defined later
    EXPECT_EQ(walker->eyes.get(), &world.find("Level/Start", true)->transform());
    EXPECT_EQ(walker->buddy.get(), guard->getComponent<Mover>());
    EXPECT_FALSE(walker->prefab->inWorld());
    auto* guardMover = guard->getComponent<Mover>();
    // The override on the deferred instance reaches an object outside the level.
    EXPECT_EQ(guardMover->buddy.get(), world.find("Player")->getComponent<Mover>());
    EXPECT_EQ(guardMover->target.get(), guard);  // the template's own references remapped
    EXPECT_EQ(guard->transform().position(), (Vec3{3, 0, 0}));
    // Built under an inactive object, they come up with it.
    EXPECT_EQ(walker->createdSeen, 0);
    level.setActive(true);
    EXPECT_EQ(walker->createdSeen, 1);
    EXPECT_EQ(guardMover->createdSeen, 1);
    // A second call reports success without adding anything, so the count stays at Start plus
    // three.
    ASSERT_TRUE(deferred->build());
    EXPECT_EQ(level.children().size(), 4u) << "built once";

    // The next load of the same text builds the scene's own objects only.
    std::string again;
    ASSERT_TRUE(world.loadSceneNow(0, &again)) << again;
    // Without this frame the search below would also count Movers of the replaced scene.
    frames(1);  // the old scene's objects go at the end of the frame
    EXPECT_EQ(world.find("Level", true)->children().size(), 1u);
    // The one Mover is the player's. Those of the deferred part must not appear, neither from a
    // build nor from a trial.
    EXPECT_EQ(world.findObjectsOfType<Mover>(true).size(), 1u);

    // A part the trial passed can still fail when built (its template went
    // since, in a world that had not loaded it): nothing is added, the
    // message names the template, and a later call tries again.
    World other(registry);
    other.setSceneSource(loader.get());
    ASSERT_TRUE(other.loadSceneNow(0, &again)) << again;
    // The file is moved only after the load succeeded, so the fault cannot show before the build.
    fs::rename(root / "templates/enemy.json", root / "templates/enemy.json.away");
    Object& otherLevel = *other.find("Level", true);
    EXPECT_FALSE(DeferredChildren::buildIn(otherLevel, &error));
    EXPECT_NE(error.find("templates/enemy.json: no such template file"), std::string::npos)
        << error;
    // Walker and Route come before the failing entries or need no template, yet nothing of them is
    // kept.
    EXPECT_EQ(otherLevel.children().size(), 1u);
    fs::rename(root / "templates/enemy.json.away", root / "templates/enemy.json");
    // The failure is not remembered: with the file back, the same call builds all three objects.
    EXPECT_TRUE(DeferredChildren::buildIn(otherLevel, &error)) << error;
    EXPECT_EQ(otherLevel.children().size(), 4u);
}

// Template a includes b, and b includes a again. The fault is reported in b, at the entry that
// closes the circle, and expansion has to end there instead of running on.
TEST_F(ContentTest, TemplateCycleIsRefused) {
    LogCapture quiet;
    write("templates/a.json", R"({"name": "A", "children": [{"template": "templates/b.json"}]})");
    write("templates/b.json", R"({"name": "B", "children": [{"template": "templates/a.json"}]})");
    std::string error = load(R"({"objects": [{"template": "templates/a.json"}]})");
    EXPECT_NE(error.find("templates/b.json: /children/0/template: templates/a.json: template "
                         "includes itself"),
              std::string::npos)
        << error;
}

TEST_F(ContentTest, BadProjectFileIsRefused) {
    // A project needs at least one scene, so an empty list is refused even though it is a list.
    write("project.json", R"({"scenes": [], "layers": {}})");
    std::string error;
    EXPECT_FALSE(Project::load(root, error));
    EXPECT_NE(error.find("project.json: /scenes: expected a non-empty list"), std::string::npos)
        << error;
    write("project.json", R"({"scenes": ["a.json"], "layers": {"X": 40}})");
    EXPECT_FALSE(Project::load(root, error));
    EXPECT_NE(error.find("/layers/X"), std::string::npos) << error;
    // 4294967296 is 2^32, which would become 0 if cut to 32 bits. The range has to be checked on
    // the full number, or this would pass as a valid layer.
    write("project.json", R"({"scenes": ["a.json"], "layers": {"X": 4294967296}})");
    EXPECT_FALSE(Project::load(root, error));
    EXPECT_NE(error.find("/layers/X"), std::string::npos) << error;
    // Scene files are named like templates: plain paths inside the assets folder.
    for (const char* name :
         {"/etc/passwd", "../../outside.json", "scenes/../../x.json", "", "a//b"}) {
        SCOPED_TRACE(name);
        // A good name comes first, so the message must point at entry 1. Among the bad names are
        // an absolute path, one that climbs out at the start, one that climbs out after entering a
        // folder, and one with a doubled slash.
        write("project.json", R"({"scenes": ["scene.json", ")" + std::string(name) + R"("]})");
        EXPECT_FALSE(Project::load(root, error));
        EXPECT_NE(
            error.find("project.json: /scenes/1: scene files must be paths inside the assets"),
            std::string::npos)
            << error;
    }
    // Two hundred nested lists are well past the limit of 128, so the project file is held to the
    // same depth rule as scenes.
    write("project.json", R"({"scenes": [)" + std::string(200, '[') + std::string(200, ']') + "]}");
    EXPECT_FALSE(Project::load(root, error));
    EXPECT_NE(error.find("project.json: /: invalid JSON: nested deeper"), std::string::npos)
        << error;
    // The path exists but is a file, and the message has to say so instead of reporting something
    // missing inside it.
    EXPECT_FALSE(Project::load(root / "project.json", error));
    EXPECT_NE(error.find("is not a folder"), std::string::npos) << error;
}

}  // namespace
}  // namespace sl::test
