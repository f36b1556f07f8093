// build/sightline_levels: the level checker. Every scene of the build list
// loads, the level records' references resolve, every record is reachable by
// the level scene rules, and the built-in player plays every level from a
// fresh profile, seeded and headless; a player who stands still after Play
// goes unseen for a while; a returning player wearing each family of weapon
// wins a fixed set of levels that holds every kind of enemy and hazard; and
// the built-in player takes over in the middle of a level and wins it. See
// docs/levels.md.
//
//   sightline_levels [--assets DIR] [--seed N] [--dt S]     everything, with the tables
//   sightline_levels --write FILE ...                        ... and the tables into FILE
//   sightline_levels --list | --content                      one part (the tests)
//   sightline_levels --level N [--table FILE]                level N, and its row as in FILE
//   sightline_levels --weapon melee|throw|shot [--table FILE]  one family's levels
//   sightline_levels --takeover N                            hand-overs in level N
//
// Exit 0 when every check passed and every normal level was won (a bonus
// level must be finished); 1 otherwise.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/runtime.h"
#include "engine/core/deferred_children.h"
#include "engine/core/log.h"
#include "game/enemies/ennemeie_bonuse.h"
#include "game/enemies/ennemie_patrol.h"
#include "game/enemies/field_of_view.h"
#include "game/enemies/path_controller.h"
#include "game/level/game_control.h"
#include "game/level/level_manager.h"
#include "game/level/level_scenes.h"
#include "game/level_objects/door_controller.h"
#include "game/level_objects/ennemie_card.h"
#include "game/level_objects/laser_controller.h"
#include "game/level_objects/spike_controller.h"
#include "game/level_objects/teleport_system.h"
#include "game/player/rotator_velocity.h"
#include "game/profile/singleton.h"
#include "tools/level_checker/play.h"
#include "tools/level_checker/table.h"

namespace {

using namespace sl;
using namespace sl::game;
using namespace sl::checker;

/// What a level holds, read from its records and objects.
struct LevelInfo {
    int scene = -1;  // the build index whose records hold it
    Level record;
    int chapter = 0;
    int enemies = 0;
    std::vector<std::string> mechanics;
    /// The kinds of enemy and hazard it holds, as the weapon pass names them.
    std::set<std::string> holds;
};

std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v)
        s += (s.empty() ? "" : ", ") + x;
    return s.empty() ? "-" : s;
}

void describeLevel(LevelInfo& info) {
    Object* root = info.record.LevelObj.get();
    info.chapter = (info.record.LevelIndex - LevelScenes::kFirstLevelScene) / 5 + 1;
    info.enemies = info.record.NbEnnemy;
    if (!root)
        return;
    std::set<std::string> m;
    if (info.record.IsBonuceLevel)
        m.insert("bonus countdown");
    for (EnnemiePatrol* e : root->getComponentsInChildren<EnnemiePatrol>(true)) {
        FieldOfView* v = e->view.get();
        info.holds.insert(v && v->isDrone ? "drones" : "guards");
        if (v && v->isDrone)
            m.insert("drones");
        else if (e->enemyDiffuclty == EnemyDiffuclty::Meduim)
            m.insert("blinking cones");
        else if (e->enemyDiffuclty != EnemyDiffuclty::Basic)
            m.insert("cones");
        if (e->IsTask)
            m.insert("pausing patrols");
        if (e->EnnemieId < 0)
            m.insert("reserves");
    }
    if (!root->getComponentsInChildren<EnnemeieBonuse>(true).empty())
        m.insert("wanderers");
    if (!root->getComponentsInChildren<DoorController>(true).empty())
        m.insert("doors");
    if (!root->getComponentsInChildren<EnnemieCard>(true).empty())
        m.insert("cards");
    if (!root->getComponentsInChildren<LaserController>(true).empty())
        m.insert("lasers");
    if (!root->getComponentsInChildren<SpikeController>(true).empty())
        m.insert("spikes");
    if (!root->getComponentsInChildren<TeleportSystem>(true).empty())
        m.insert("teleports");
    if (!root->getComponentsInChildren<RotatorVelocity>(true).empty())
        m.insert("spinners");
    info.mechanics.assign(m.begin(), m.end());
    for (const char* h :
         {"wanderers", "doors", "cards", "lasers", "spikes", "teleports", "spinners"})
        if (m.count(h))
            info.holds.insert(h);
}

/// Loads every scene of the build list; fills `levels` with the records of the
/// level scenes. Problems go to `problems`.
bool readContent(const Config& c, std::map<int, LevelInfo>& levels,
                 std::vector<std::string>& problems, int& firstLevel) {
    LogCapture quiet;
    FreshFolder data;
    std::string error;
    auto rt = startRuntime(c, data.path, error);
    if (!rt) {
        problems.push_back("the first scene: " + error);
        return false;
    }
    World& world = rt->world();
    firstLevel = Singleton::_instance ? Singleton::_instance->level : LevelScenes::kFirstLevelScene;
    const int count = world.sceneCount();
    std::map<int, std::vector<Level>> recordsOf;
    for (int s = 0; s < count; ++s) {
        if (!world.loadSceneNow(s, &error)) {
            problems.push_back("scene " + std::to_string(s) + " does not load: " + error);
            continue;
        }
        if (s < LevelScenes::kFirstLevelScene)
            continue;
        LevelManager* manager = LevelManager::_instance.get();
        if (!manager) {
            problems.push_back("scene " + std::to_string(s) + " has no level manager");
            continue;
        }
        recordsOf[s] = manager->Levels;
        for (size_t i = 0; i < manager->Levels.size(); ++i) {
            const Level& r = manager->Levels[i];
            std::string where = "scene " + std::to_string(s) + " record " + std::to_string(i) +
                                " (level " + std::to_string(r.LevelIndex) + ")";
            if (!r.PlayerPos)
                problems.push_back(where + ": no start point");
            if (!r.LevelObj)
                problems.push_back(where + ": no level object");
            if (r.NbEnnemy < 1)
                problems.push_back(where + ": no enemy to win by");
            // The scene builds a level's content when it is played; the
            // checks below read every level's.
            std::string unbuilt;
            if (r.LevelObj && !DeferredChildren::buildIn(*r.LevelObj, &unbuilt))
                problems.push_back(where + ": its content does not build: " + unbuilt);
            for (PathController* p : r.LevelObj
                                         ? r.LevelObj->getComponentsInChildren<PathController>(true)
                                         : std::vector<PathController*>{})
                for (const auto& route : p->pathes)
                    for (const auto& point : route->Points)
                        if (!point)
                            problems.push_back(where + ": a route point that names nothing");
            if (levels.count(r.LevelIndex))
                continue;
            LevelInfo info;
            info.scene = s;
            info.record = r;
            describeLevel(info);
            // The references die with the scene; the table keeps what it read.
            info.record.LevelObj = {};
            info.record.PlayerPos = {};
            levels[r.LevelIndex] = info;
        }
    }
    // Reachable: from the first level, each win plays the next level in the
    // next scene, and a restart (the first scene) lands on the same record.
    std::set<int> reached;
    int maxLevel = levels.empty() ? 0 : levels.rbegin()->first;
    int scene = LevelScenes::forLevel(count, firstLevel);
    for (int level = firstLevel; level <= maxLevel; ++level) {
        auto chosen = LevelManager::chooseRecord(recordsOf[scene], level, 5);
        if (chosen && chosen->LevelIndex == level) {
            auto again = LevelManager::chooseRecord(recordsOf[LevelScenes::forLevel(count, level)],
                                                    level, 5);
            if (again && again->LevelIndex == level)
                reached.insert(level);
            else
                problems.push_back("level " + std::to_string(level) +
                                   " is not played again after a restart");
        }
        scene = LevelScenes::next(count, scene);
    }
    for (const auto& [n, info] : levels)
        if (!reached.count(n))
            problems.push_back("level " + std::to_string(n) + " cannot be reached by winning");
    return true;
}

/// Every kind of enemy and hazard a weapon family's levels must hold between them.
const std::vector<std::string> kEveryKind = {"guards", "drones", "wanderers", "doors",   "cards",
                                             "lasers", "spikes", "teleports", "spinners"};

/// A family of weapon, the item a returning player wears for it, and the
/// levels it must win: the first a new player meets, a bonus level (the
/// wanderers), the first level of each hazard (doors and cards, lasers,
/// spikes, teleports, spinners) and of the drones, and level 32, which holds
/// them all but the wanderers.
struct Family {
    std::string name;
    std::string item;
};
const std::vector<Family> kFamilies = {
    {"melee", "Butcher_knife1"},
    {"throw", "Disc1"},
    {"shot", "Iron_Helmet/Skin_Iron/IromMan_Weopen"},
};
const std::vector<int> kWeaponLevels = {2, 6, 9, 12, 13, 17, 18, 20, 32};

/// Seconds a standing player must go unseen after Play.
constexpr double kStandStill = 3.0;
/// Seconds the standing player stays on while the watched floor is measured:
/// a blinking cone's whole cycle (4 s off, 2.5 s on), so that each cone counts
/// for the share of the time it watches.
constexpr double kWatchSpell = 6.5;

/// The moments (seconds after Play) at which a person hands the controls to
/// the built-in player, and how long the person held them, standing still.
const std::vector<HandOver> kHandOvers = {{0, 1.5}, {2, 0.5}, {5, 0.5}, {9, 0.5}};

std::string seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", s);
    return text;
}

std::string killsCell(const Outcome& o) {
    std::string s;
    for (const auto& [item, n] : o.killsBy)
        s += (s.empty() ? "" : ", ") + std::to_string(n) + " by " + item;
    if (o.projectileKills > 0)
        s += "; " + std::to_string(o.projectileKills) + " by projectile";
    return s.empty() ? "-" : s;
}

std::string resultCell(const LevelInfo& info, const Outcome& o) {
    std::string r = o.result;
    if (info.record.IsBonuceLevel)
        r += ", " + std::to_string(o.kills) + "/" + std::to_string(o.total) + " kills";
    return r;
}

std::string enemiesCell(const LevelInfo& info) {
    return std::to_string(info.enemies) + (info.record.IsBonuceLevel ? " (bonus)" : "");
}

std::string header() {
    return rowOf({kLevelColumn, kChapterColumn, "Enemies", "Mechanics", "Standing still",
                  "Bot's game time", kWatchedColumn, kFramedColumn, kBeyondColumn, "Kills",
                  "Result"}) +
           "\n|---|---|---|---|---|---|---|---|---|---|---|\n";
}
const char* kWeaponHeader =
    "| Weapon | Item | Level | Enemies | Mechanics | Bot's game time | Kills | Result |\n"
    "|---|---|---|---|---|---|---|---|\n";

/// The chapters' figures, as a table.
std::string chapterTable(const std::vector<Chapter>& chapters) {
    std::string t =
        "| Chapter | Levels | Median floor watched | Lowest share of enemies near in "
        "view | Brought in (level, floor watched) |\n|---|---|---|---|---|\n";
    for (const Chapter& c : chapters) {
        const std::string levels = c.levels.empty()       ? "-"
                                   : c.levels.size() == 1 ? std::to_string(c.levels.front())
                                                          : std::to_string(c.levels.front()) + "–" +
                                                                std::to_string(c.levels.back());
        std::string firsts;
        for (const BroughtIn& b : c.broughtIn)
            firsts += (firsts.empty() ? "" : ", ") + b.mechanic + " (" + std::to_string(b.level) +
                      ", " + percent(b.watched) + ")";
        t += rowOf({std::to_string(c.number), levels, percent(c.medianWatched),
                    percent(c.lowestFramed), firsts.empty() ? "-" : firsts}) +
             "\n";
    }
    return t;
}

/// What the three measured columns say, between the main table and the chapters'.
const char* kMeasures =
    "\n**Floor watched**, the difficulty figure, is the share of the level's open\n"
    "floor a player must keep off while every enemy is up: the standing player stays\n"
    "on for 6.5 s, a blinking cone's whole cycle (the rule above looks at the first\n"
    "3 s), and ten times a second the checker counts the floor points (four a cell)\n"
    "that a live cone sees by its own test (within its reach less one unit, inside\n"
    "its angle, with no wall between) or that lie under an armed laser or raised\n"
    "spikes. It grows with more cones, cones that stay on, patrols out on the open\n"
    "floor rather than behind walls, and armed hazards, which is what leaves a\n"
    "player fewer safe places and ways; unlike time, it does not grow with a long\n"
    "walk or a wait in a safe corner. Bonus levels have no cones: their figure is\n"
    "0 %, a breather.\n\n"
    "**Enemies near in view** is the share of the built-in player's play time\n"
    "during which every live enemy within 8 units of the player stands in the field\n"
    "(see below), feet and head, as the main camera draws it (headless runs place\n"
    "the same camera); time with nobody that near counts as in view. The blend from\n"
    "the overview down to the follow view at Play counts too. What it misses is an\n"
    "enemy stepping in from the side, near 8 units off: a portrait screen holds\n"
    "about 9 units across at the player while he stays readable, so the bonus\n"
    "levels' wanderers roam a lane no wider than that.\n\n"
    "**Beyond the walls** is the share of the built-in player's time in the follow\n"
    "view during which more than a tenth of the field lies beyond the map's walls.\n"
    "The field is the part of the screen a player sees the map in: between the\n"
    "HUD's top bar and the advert band at the bottom (the top 90 and the bottom 50\n"
    "of the 960 layout units). The top bar is opaque, so what lies under it is not\n"
    "seen and counts neither here nor for the enemies in view. The field is sampled\n"
    "on a 48 x 48 raster of the drawn camera, a sample counting when its ray meets\n"
    "no floor inside the walls. The overview before Play and the blend from it are\n"
    "left out: they show the whole map, and a square map's width on a portrait\n"
    "screen leaves bands beyond its far and near walls.\n\n"
    "Each chapter's median floor watched rises from chapter to chapter, and each\n"
    "chapter brings in its first new mechanic on an easy level, one at or below the\n"
    "chapter's median (the first level, where everything is new, aside); the last\n"
    "column names each mechanic with the level that brings it in. The checker fails\n"
    "when either does not hold (`build/sightline_levels --curve docs/levels.md`\n"
    "reads them back from this file).\n\n";

/// A level of the main table: the player standing still, then the built-in
/// player from a fresh profile.
struct LevelRow {
    std::string text;
    bool passed = false;
};

LevelRow levelRow(const Config& c, int n, const LevelInfo& info) {
    Run stand;
    stand.level = n;
    stand.bonus = info.record.IsBonuceLevel;
    stand.handOvers = {{0, kWatchSpell}};
    stand.standOnly = true;
    const Outcome still = play(c, stand);
    // Seen later than the rule's seconds, he only ends the measuring early.
    const bool unseen = still.passed || still.seenAt >= kStandStill;
    std::string stillCell = unseen              ? "unseen for " + seconds(kStandStill)
                            : still.seenAt >= 0 ? "seen after " + seconds(still.seenAt)
                                                : still.result;
    if (unseen && still.seenAt >= 0)
        stillCell += ", seen after " + seconds(still.seenAt);
    Run run;
    run.level = n;
    run.bonus = info.record.IsBonuceLevel;
    const Outcome o = play(c, run);
    LevelRow row;
    row.passed = unseen && o.passed;
    row.text = rowOf({std::to_string(n), std::to_string(info.chapter), enemiesCell(info),
                      joined(info.mechanics), stillCell,
                      o.gameSeconds > 0 ? seconds(o.gameSeconds) : "-", percent(still.watched),
                      percent(o.framed), percent(o.beyond), killsCell(o), resultCell(info, o)});
    return row;
}

/// One family's rows; false when a level was not won, a kill was made by
/// another item than the one worn, a ranged family killed without its
/// projectile, or the levels miss a kind of enemy or hazard.
bool familyRows(const Config& c, const Family& f, const std::map<int, LevelInfo>& levels,
                std::vector<std::string>& rows, std::vector<std::string>& problems) {
    bool ok = true;
    std::set<std::string> held;
    // The weapon the family's item puts in the player's hand.
    const std::string weapon = f.item.substr(f.item.rfind('/') + 1);
    for (int n : kWeaponLevels) {
        auto it = levels.find(n);
        if (it == levels.end()) {
            problems.push_back(f.name + ": no level " + std::to_string(n));
            ok = false;
            continue;
        }
        const LevelInfo& info = it->second;
        held.insert(info.holds.begin(), info.holds.end());
        Run run;
        run.level = n;
        run.bonus = info.record.IsBonuceLevel;
        run.wear = f.item;
        const Outcome o = play(c, run);
        rows.push_back(rowOf(
            {f.name, f.item, std::to_string(n), enemiesCell(info), joined(info.mechanics),
             o.gameSeconds > 0 ? seconds(o.gameSeconds) : "-", killsCell(o), resultCell(info, o)}));
        // A bonus level is won here by the last kill: its countdown alone
        // proves nothing of the weapon.
        ok = ok && o.passed && o.kills >= o.total;
        for (const auto& [item, count] : o.killsBy)
            if (item != weapon) {
                problems.push_back(f.name + ", level " + std::to_string(n) + ": " +
                                   std::to_string(count) + " kills by " + item);
                ok = false;
            }
        if (f.name != "melee" && o.projectileKills < o.kills) {
            problems.push_back(f.name + ", level " + std::to_string(n) + ": " +
                               std::to_string(o.kills - o.projectileKills) +
                               " kills without a projectile");
            ok = false;
        }
    }
    for (const std::string& k : kEveryKind)
        if (!held.count(k)) {
            problems.push_back(f.name + ": the levels hold no " + k);
            ok = false;
        }
    return ok;
}

/// The built-in player takes over at each moment of level `n` and wins.
bool takeOvers(const Config& c, int n, const LevelInfo& info) {
    bool ok = true;
    for (const HandOver& h : kHandOvers) {
        Run run;
        run.level = n;
        run.bonus = info.record.IsBonuceLevel;
        run.handOvers = {h};
        const Outcome o = play(c, run);
        std::cout << "level " << n << ", standing from " << seconds(h.at) << " for "
                  << seconds(h.away) << ", then the built-in player: " << o.result << " after "
                  << seconds(o.gameSeconds) << ", " << o.kills << "/" << o.total << " kills\n";
        ok = ok && o.passed;
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    Config c;
    std::string mode = "all", write, tableFile, family;
    int only = -1;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--assets")
            c.assets = next();
        else if (a == "--seed")
            c.seed = static_cast<uint32_t>(std::strtoul(next().c_str(), nullptr, 10));
        else if (a == "--dt")
            c.dt = std::strtof(next().c_str(), nullptr);
        else if (a == "--write")
            write = next();
        else if (a == "--table")
            tableFile = next();
        else if (a == "--list" || a == "--content")
            mode = a.substr(2);
        else if (a == "--curve") {
            mode = "curve";
            tableFile = next();
        } else if (a == "--level" || a == "--takeover") {
            mode = a.substr(2);
            only = std::atoi(next().c_str());
        } else if (a == "--weapon") {
            mode = "weapon";
            family = next();
        } else {
            std::cerr << "usage: sightline_levels [--assets DIR] [--seed N] [--dt S] "
                         "[--write FILE] [--list | --content | --level N [--table FILE] | "
                         "--weapon melee|throw|shot [--table FILE] | --takeover N | "
                         "--curve FILE]\n";
            return 2;
        }
    }
    if (!(c.dt >= 0.001f && c.dt <= 0.1f)) {
        std::cerr << "sightline_levels: --dt expects seconds from 0.001 to 0.1\n";
        return 2;
    }
    const Family* chosen = nullptr;
    for (const Family& f : kFamilies)
        if (f.name == family)
            chosen = &f;
    if (mode == "weapon" && !chosen) {
        std::cerr << "sightline_levels: --weapon expects melee, throw or shot\n";
        return 2;
    }

    if (mode == "curve") {
        std::ifstream in(tableFile);
        if (!in) {
            std::cout << "cannot read " << tableFile << "\n";
            return 1;
        }
        const std::vector<Chapter> found = chapters(in);
        std::cout << chapterTable(found);
        std::string why;
        if (risesByChapter(found, why) && easyFirst(found, LevelScenes::kFirstLevelScene, why))
            return 0;
        std::cout << tableFile << ": " << why << "\n";
        return 1;
    }

    std::map<int, LevelInfo> levels;
    std::vector<std::string> problems;
    int first = 0;
    readContent(c, levels, problems, first);
    if (mode == "list") {
        for (const auto& [n, info] : levels)
            std::cout << n << "\n";
        return levels.empty() ? 1 : 0;
    }
    if (mode == "content") {
        for (const auto& p : problems)
            std::cout << "problem: " << p << "\n";
        std::cout << levels.size() << " levels, " << problems.size() << " problems\n";
        return problems.empty() && !levels.empty() ? 0 : 1;
    }
    if (mode == "level" || mode == "takeover") {
        auto it = levels.find(only);
        if (it == levels.end()) {
            std::cout << "no level " << only << "\n";
            return 1;
        }
        if (mode == "takeover")
            return takeOvers(c, only, it->second) ? 0 : 1;
        std::cout << header();
        const LevelRow r = levelRow(c, only, it->second);
        std::cout << r.text << "\n";
        if (!tableFile.empty() &&
            !tableHolds(tableFile, "| " + std::to_string(only) + " |", r.text))
            return 1;
        return r.passed ? 0 : 1;
    }
    if (mode == "weapon") {
        std::vector<std::string> rows, trouble;
        bool ok = familyRows(c, *chosen, levels, rows, trouble);
        std::cout << kWeaponHeader;
        for (const auto& r : rows) {
            std::cout << r << "\n";
            if (!tableFile.empty()) {
                const auto k = cells(r);
                ok = tableHolds(tableFile, rowOf({k[1], k[2], k[3]}), r) && ok;
            }
        }
        for (const auto& p : trouble)
            std::cout << "problem: " << p << "\n";
        return ok ? 0 : 1;
    }

    std::ostringstream table, weapons;
    table << header();
    bool allPassed = problems.empty() && !levels.empty();
    for (const auto& [n, info] : levels) {
        const LevelRow r = levelRow(c, n, info);
        allPassed = allPassed && r.passed;
        table << r.text << "\n";
    }
    weapons << kWeaponHeader;
    for (const Family& f : kFamilies) {
        std::vector<std::string> rows;
        allPassed = familyRows(c, f, levels, rows, problems) && allPassed;
        for (const auto& r : rows)
            weapons << r << "\n";
    }
    std::istringstream played(table.str());
    const std::vector<Chapter> byChapter = chapters(played);
    std::string why;
    if (!risesByChapter(byChapter, why)) {
        problems.push_back("the difficulty does not rise: " + why);
        allPassed = false;
    }
    if (!easyFirst(byChapter, first, why)) {
        problems.push_back("a new mechanic comes in on a hard level: " + why);
        allPassed = false;
    }
    for (const auto& p : problems)
        std::cout << "problem: " << p << "\n";
    std::cout << table.str() << "\n" << chapterTable(byChapter) << "\n" << weapons.str();
    if (!write.empty()) {
        std::ofstream doc(write);
        doc << "# Levels\n\n"
               "Generated by the level checker; do not edit. Every scene of the build list\n"
               "loads, every level record's references resolve and every record is reachable\n"
               "by winning from the first level. Each level is then played twice from a fresh\n"
               "profile, headless, seed "
            << c.seed << ", frame time " << c.dt
            << " s: once by a player who presses Play\n"
               "and stands still, whom no enemy may see for the first "
            << kStandStill
            << " s, and once by the\n"
               "built-in player. A bonus level is finished by its countdown or by the last\n"
               "kill. Kills are counted by the weapon item in the player's hand, and those a\n"
               "projectile made.\n\n"
               "```sh\n"
               "cmake --build build --target sightline_levels\n"
               "build/sightline_levels --write docs/levels.md"
            << (c.assets.empty() ? "" : " --assets " + c.assets) << "\n```\n\n"
            << (problems.empty() ? "Content: no problems.\n\n" : "") << table.str() << kMeasures
            << chapterTable(byChapter)
            << "\n## Weapons\n\n"
               "A returning player whose save wears one item of each family of weapon (melee,\n"
               "thrown, shot) plays a fixed set of levels with the built-in player; between\n"
               "them they hold every kind of enemy (guards, drones, bonus wanderers) and every\n"
               "hazard (doors and their cards, lasers, spikes, teleports, spinners).\n\n"
            << weapons.str();
        for (const auto& p : problems)
            doc << "\nProblem: " << p << "\n";
    }
    return allPassed ? 0 : 1;
}
