// Every game component has a place in the shipped game: each type that
// game/modules registers is used by a scene of the build list, directly or
// through the templates it instantiates or names, or is on the short list
// below with the reason it ships in no scene.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/project.h"
#include "engine/core/component_registry.h"
#include "game/modules/game_modules.h"
#include "tests/support/temp_folder.h"

namespace sl::game::test {
namespace {

using Json = nlohmann::json;
using Reasons = std::map<std::string, std::string, std::less<>>;

/// The game's components that no shipped scene carries, and why.
const Reasons kShippedNowhere = {
    {"TestAds", "a panel for trying the advert simulator by hand; players never see it"},
    {"ReseatSkins", "a tool that puts a profile's items back to the start, run by hand"},
    {"RigidBodyMvt",
     "a joystick mover for a player on a rigid body; ours walks on a character "
     "controller"},
    {"Controller", "a desktop test mover driven by the mouse and raw keys, not the player's"},
    {"UIPLayerMovement", "a decorative path walker; no screen of ours has a walking figure"},
    {"EnnemiePos", "a registry of enemy points that nothing in the game draws from"},
};

/// Component types used by the build list's scenes, through the templates they
/// instantiate ("template") or name in a field ("@path"). Broken template
/// references go to `problems`.
std::set<std::string> typesInShippedScenes(const std::filesystem::path& assets,
                                           std::vector<std::string>& problems) {
    // A project that does not load is reported as one problem and yields no types, so the caller
    // then also reports every registered component that is not on the list.
    std::string error;
    const auto project = Project::load(assets, error);
    if (!project) {
        problems.push_back(error);
        return {};
    }
    // Files are marked as visited by their path text, before they are opened. Templates that name
    // each other therefore end the walk, and a missing file named twice is reported once, under
    // whichever mention is taken first.
    std::set<std::string> types, visited;
    std::vector<std::pair<std::string, std::string>> pending;  // file, who named it
    for (const std::string& scene : project->scenes)
        pending.emplace_back(scene, "the build list");
    while (!pending.empty()) {
        // The pair is copied out, because pop_back destroys the element it came from.
        const auto [file, from] = pending.back();
        pending.pop_back();
        if (!visited.insert(file).second)
            continue;
        // Scene and template paths are both taken relative to the assets folder, with nothing
        // added, so content has to write "templates/a.json" in full.
        std::ifstream in(assets / file);
        if (!in) {
            problems.push_back(from + " names " + file + ", which does not exist");
            continue;
        }
        // With exceptions turned off, text that does not parse comes back as a discarded value,
        // and one bad file does not end the walk.
        Json doc = Json::parse(in, nullptr, false);
        if (doc.is_discarded()) {
            problems.push_back(file + " is not JSON");
            continue;
        }
        // The stack holds pointers into doc, which stays unchanged and alive until the stack is
        // empty. Objects and arrays are walked to any depth, so components of nested children
        // count like those of the top objects.
        std::vector<const Json*> stack{&doc};
        while (!stack.empty()) {
            const Json& v = *stack.back();
            stack.pop_back();
            if (v.is_object()) {
                if (auto c = v.find("components"); c != v.end() && c->is_array()) {
                    for (const Json& entry : *c) {
                        // The key is looked for first, since reading a missing key of a const JSON
                        // object is undefined. Entries without a text type are passed over
                        // silently.
                        if (entry.is_object() && entry.contains("type") &&
                            entry["type"].is_string())
                            types.insert(entry["type"].get<std::string>());
                    }
                }
                // The same text is visited again below as a plain string, but without a leading @
                // it adds nothing there.
                if (auto t = v.find("template"); t != v.end() && t->is_string())
                    pending.emplace_back(t->get<std::string>(), file);
                for (const auto& item : v.items())
                    stack.push_back(&item.value());
            } else if (v.is_array()) {
                for (const Json& item : v)
                    stack.push_back(&item);
            } else if (v.is_string()) {
                const auto& s = v.get_ref<const std::string&>();
                // Any text that starts with @ and has more after it is taken as a file name,
                // whatever field holds it: "@templates/card.json" queues "templates/card.json". A
                // lone @ is ignored.
                if (s.size() > 1 && s[0] == '@')
                    pending.emplace_back(s.substr(1), file);
            }
        }
    }
    // Engine component types are in the set too. That does no harm, because the caller looks up
    // registered game names in it and does not go through the set itself.
    return types;
}

/// What is wrong with the placement of `registered` in the content at
/// `assets`, one line each, naming the component: empty when all is well.
std::vector<std::string> placementProblems(const std::filesystem::path& assets,
                                           const std::vector<std::string>& registered,
                                           const Reasons& shippedNowhere) {
    std::vector<std::string> problems;
    // Broken references are added first, so they come before the placement problems in the result.
    // The cases below compare by position and depend on this order.
    const std::set<std::string> used = typesInShippedScenes(assets, problems);
    const std::set<std::string> known(registered.begin(), registered.end());
    for (const std::string& name : registered) {
        // Used and listed must differ. A component in a scene and off the list is fine, and so is
        // one on the list and in no scene; both or neither is a problem.
        const bool listed = shippedNowhere.count(name) == 1;
        if (!used.count(name) && !listed)
            problems.push_back(name +
                               " ships in no scene of the build list; place it, or list "
                               "it with the reason");
        if (used.count(name) && listed)
            problems.push_back(name + " ships in a scene now; take it off the list");
    }
    // The map goes through its names in sorted order, so Gone is reported before Tool. One entry
    // can give two lines, when it is unregistered and has an empty reason as well.
    for (const auto& [name, reason] : shippedNowhere) {
        if (!known.count(name))
            problems.push_back(name + " is listed but not a registered game component");
        if (reason.empty())
            problems.push_back(name + " is listed without a reason");
    }
    return problems;
}

/// The component types game/modules registers beyond the engine's own.
std::vector<std::string> gameComponentNames() {
    // A fresh registry is handed to registerGameComponents alone, so the names come from the
    // registration code itself and a new component is checked without being added here.
    ComponentRegistry game;
    registerGameComponents(game);
    std::vector<std::string> names;
    for (const ComponentType* type : game.all())
        names.push_back(type->name());
    return names;
}

// Each line starts on a new, indented row under the failure message. No lines give an empty text.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines)
        out += "\n  " + l;
    return out;
}

TEST(ContentCheck, EveryGameComponentShipsInAScene_OrIsListedWithItsReason) {
    const auto names = gameComponentNames();
    // Guards against a check that passes because hardly anything was registered: the list has six
    // entries, so at least seven names are needed.
    ASSERT_GT(names.size(), kShippedNowhere.size());
    const auto problems =
        placementProblems(std::string(SL_SOURCE_DIR) + "/assets", names, kShippedNowhere);
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

// The check itself, on small content: what it must name.
struct Case {
    // Says what the row shows and also becomes the test's name, so it must stay unique once its
    // spaces and punctuation are replaced.
    const char* what;
    const char* scene;                             // the one scene of the build list
    std::map<std::string, std::string> templates;  // file under templates/ -> text
    std::vector<std::string> registered;
    Reasons listed;
    // Must be in the order placementProblems reports: broken references, then registered names in
    // their given order, then listed names sorted.
    std::vector<std::string> expected;  // each a problem's leading words
};

class ContentCheckCases : public ::testing::TestWithParam<Case> {};

// Writes a tiny assets folder with a project, one scene and the row's templates, then runs the
// same check as the shipped content gets. A row thus covers the reading of files as well as the
// comparison of names.
TEST_P(ContentCheckCases, NamesWhatIsOutOfPlace) {
    const Case& c = GetParam();
    sl::test::TempFolder folder;
    const std::filesystem::path root = folder.path();
    std::filesystem::create_directories(root / "scenes");
    std::filesystem::create_directories(root / "templates");
    // Each stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the check opens the file.
    std::ofstream(root / "project.json") << R"({"scenes": ["scenes/only.json"]})";
    std::ofstream(root / "scenes/only.json") << c.scene;
    for (const auto& [file, text] : c.templates)
        std::ofstream(root / "templates" / file) << text;

    const auto problems = placementProblems(root, c.registered, c.listed);
    // Equal sizes are required first, because the loop indexes both lists with the same i.
    ASSERT_EQ(problems.size(), c.expected.size()) << joined(problems);
    // Searching backwards from position 0 can match at the start alone, so 0 means the problem
    // begins with the expected words, and the rest of the message may change freely.
    for (std::size_t i = 0; i < problems.size(); ++i)
        EXPECT_EQ(problems[i].rfind(c.expected[i], 0), 0u) << problems[i];
}

constexpr const char* kDoorScene =
    R"({"objects": [{"name": "Door", "components": [{"type": "DoorController"}]}]})";

// The longest chain goes from the scene to card.json by an @ field and on to badge.json by a
// template key, so Badge counts as placed two files away. The spare template is on disk too, but
// nothing names it, so Spare is still reported.
INSTANTIATE_TEST_SUITE_P(
    Rows, ContentCheckCases,
    ::testing::Values(Case{"all placed", kDoorScene, {}, {"DoorController"}, {}, {}},
                      Case{"a new component placed nowhere",
                           kDoorScene,
                           {},
                           {"DoorController", "FreshThing"},
                           {},
                           {"FreshThing ships in no scene"}},
                      Case{"reached through an instantiated template",
                           R"({"objects": [{"template": "templates/a.json", "name": "A"}]})",
                           {{"a.json", R"({"name": "A", "components": [{"type": "Spinner"}]})"}},
                           {"Spinner"},
                           {},
                           {}},
                      Case{"reached through a template named in a field, and one it instantiates",
                           R"({"objects": [{"name": "Shop", "components": [
                 {"type": "Shop", "card": "@templates/card.json"}]}]})",
                           {{"card.json", R"({"name": "Card", "children": [
                 {"template": "templates/badge.json", "name": "Badge"}]})"},
                            {"badge.json",
                             R"({"name": "Badge", "components": [{"type": "Badge"}]})"}},
                           {"Shop", "Badge"},
                           {},
                           {}},
                      Case{"a template that no scene uses does not count",
                           kDoorScene,
                           {{"spare.json", R"({"name": "S", "components": [{"type": "Spare"}]})"}},
                           {"DoorController", "Spare"},
                           {},
                           {"Spare ships in no scene"}},
                      Case{"listed with a reason",
                           kDoorScene,
                           {},
                           {"DoorController", "Tool"},
                           {{"Tool", "run by hand"}},
                           {}},
                      Case{"listed but placed after all",
                           kDoorScene,
                           {},
                           {"DoorController"},
                           {{"DoorController", "was a tool"}},
                           {"DoorController ships in a scene now"}},
                      Case{"listed without a reason, or not registered",
                           kDoorScene,
                           {},
                           {"DoorController", "Tool"},
                           {{"Gone", "removed long ago"}, {"Tool", ""}},
                           {"Gone is listed but not", "Tool is listed without a reason"}},
                      Case{"a broken template reference",
                           R"({"objects": [{"template": "templates/missing.json", "name": "M"}]})",
                           {},
                           {},
                           {},
                           {"scenes/only.json names templates/missing.json"}}),
    [](const auto& info) {
        // Test names may not hold spaces or punctuation, so "all placed" becomes all_placed. The
        // cast matters because isalnum is undefined for negative char values.
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

}  // namespace
}  // namespace sl::game::test
