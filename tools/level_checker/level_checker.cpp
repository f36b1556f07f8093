// build/sightline_levels: the level checker. Every scene of the build list
// loads, the level records' references resolve, every record is reachable by
// the level scene rules, and the built-in player plays every level from a
// fresh profile, seeded and headless. See docs/levels.md.
//
//   sightline_levels [--assets DIR] [--seed N] [--dt S]              everything, with the table
//   sightline_levels --write FILE ...                                 ... and the table into FILE
//   sightline_levels --list | --content | --level N                  one part (the tests)
//   sightline_levels --level N --table FILE                          ... and N's row as in FILE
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

#include "app/options.h"
#include "app/runtime.h"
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

namespace {

using namespace sl;
using namespace sl::game;

/// Game time past which a level counts as not playable.
constexpr double kMaxGameSeconds = 180;

struct Config {
    std::string assets;
    uint32_t seed = 1;
    float dt = 0.02f;
};

/// A temporary data folder: every run starts from a fresh profile.
struct FreshFolder {
    std::filesystem::path path;
    FreshFolder() {
        char name[] = "/tmp/sightline-levels-XXXXXX";
        if (char* made = mkdtemp(name))
            path = made;
    }
    ~FreshFolder() {
        std::error_code e;
        std::filesystem::remove_all(path, e);
    }
};

std::unique_ptr<app::Runtime> start(const Config& c, const FreshFolder& data, std::string& error) {
    app::Options o;
    o.headless = true;
    o.dataDir = data.path.string();
    o.seed = c.seed;
    o.dt = c.dt;
    o.assetsDir = c.assets;
    o.adsSpec = "rewarded=ready,interstitial=ready,outcome=reward,duration=0";
    return app::Runtime::create(o, error);
}

/// What a level holds, read from its records and objects.
struct LevelInfo {
    int scene = -1;  // the build index whose records hold it
    Level record;
    int chapter = 0;
    int enemies = 0;
    std::vector<std::string> mechanics;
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
}

/// Loads every scene of the build list; fills `levels` with the records of the
/// level scenes. Problems go to `problems`.
bool readContent(const Config& c, std::map<int, LevelInfo>& levels,
                 std::vector<std::string>& problems, int& firstLevel) {
    LogCapture quiet;
    FreshFolder data;
    std::string error;
    auto rt = start(c, data, error);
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

struct Outcome {
    std::string result = "lost";
    double gameSeconds = 0;
    int kills = 0, total = 0;
    bool passed = false;
};

/// The built-in player plays level `n` from a fresh profile moved to it.
Outcome play(const Config& c, int n, bool bonus) {
    // The game's debug log is not the checker's output.
    LogCapture quiet;
    Outcome out;
    FreshFolder data;
    std::string error;
    auto rt = start(c, data, error);
    if (!rt) {
        out.result = "does not start: " + error;
        return out;
    }
    World& world = rt->world();
    rt->frame();
    if (Singleton* profile = Singleton::_instance.get()) {
        profile->level = n;
        profile->save();
    }
    rt->hooks().bot(true);
    // What the built-in player was doing last, for whoever mends it.
    auto trail = [&]() -> std::string {
        std::vector<std::string> doing;
        for (const auto& line : quiet.lines())
            if (line.rfind("bot: ", 0) == 0)
                doing.push_back(line.substr(5));
        size_t from = doing.size() > 4 ? doing.size() - 4 : 0;
        std::string t;
        for (size_t i = from; i < doing.size(); ++i)
            t += (t.empty() ? "" : " > ") + doing[i];
        return t.empty() ? "" : " (" + t + ")";
    };
    double started = -1;
    const long maxFrames = static_cast<long>((kMaxGameSeconds + 30) / c.dt);
    for (long f = 0; f < maxFrames; ++f) {
        rt->frame();
        if (rt->failed()) {
            out.result = "scene failed: " + world.sceneError();
            return out;
        }
        LevelManager* manager = LevelManager::_instance.get();
        GameControl* control = world.findObjectOfType<GameControl>();
        if (!manager || !manager->hasLevel() || manager->thislevel.LevelIndex != n || !control)
            continue;
        out.total = manager->thislevel.NbEnnemy;
        out.kills = control->NBkill;
        if (started < 0 && control->IsGameStarted)
            started = world.time().time;
        if (started >= 0)
            out.gameSeconds = world.time().time - started;
        // SL_LEVELS_TRACE: the player's place and activity, and each enemy's place,
        // heading and cone, twice a second.
        if (getenv("SL_LEVELS_TRACE") && started >= 0 && f % static_cast<long>(0.5 / c.dt) == 0) {
            std::string doing = "?";
            for (const auto& line : quiet.lines())
                if (line.rfind("bot: ", 0) == 0)
                    doing = line.substr(5);
            if (Object* p = manager->Player.get()) {
                Vec3 q = p->transform().position();
                std::cerr << out.gameSeconds << " s: player " << q.x << "," << q.z << " kills "
                          << out.kills << " " << doing << "\n";
            }
            for (EnnemiePatrol* e : world.findObjectsOfType<EnnemiePatrol>()) {
                Vec3 q = e->transform().position();
                FieldOfView* v = e->view.get();
                std::cerr << "  " << e->object().name() << " " << q.x << "," << q.z << " yaw "
                          << e->transform().eulerAngles().y << " cone "
                          << (v && v->enabled() ? "on" : "off") << "\n";
            }
        }
        if (GameControl::levelWon(control)) {
            out.result = bonus ? (out.kills >= out.total ? "finished by the last kill"
                                                         : "finished by the countdown")
                               : "won";
            out.passed = true;
            return out;
        }
        if (control->lost()) {
            out.result = "lost";
            out.result += trail();
            if (getenv("SL_LEVELS_TRACE")) {
                if (Object* p = manager->Player.get()) {
                    Vec3 q = p->transform().position();
                    std::cerr << "player " << q.x << "," << q.z << "\n";
                }
                for (EnnemiePatrol* e : world.findObjectsOfType<EnnemiePatrol>()) {
                    Vec3 q = e->transform().position();
                    std::cerr << "enemy " << e->object().name() << " " << q.x << "," << q.z
                              << " yaw " << e->transform().eulerAngles().y << " seeing "
                              << (e->_DetectPlayer ? 1 : 0) << " diff "
                              << static_cast<int>(e->enemyDiffuclty) << "\n";
                }
            }
            return out;
        }
        if (out.gameSeconds > kMaxGameSeconds) {
            out.result = "lost (not won in " + std::to_string(static_cast<int>(kMaxGameSeconds)) +
                         " s)" + trail();
            return out;
        }
    }
    out.result = "lost (never started)";
    return out;
}

std::string row(int n, const LevelInfo& info, const Outcome* o) {
    char time[32] = "-";
    if (o && o->gameSeconds > 0)
        std::snprintf(time, sizeof time, "%.1f s", o->gameSeconds);
    std::string result = o ? o->result : "not played";
    if (o && info.record.IsBonuceLevel)
        result += ", " + std::to_string(o->kills) + "/" + std::to_string(o->total) + " kills";
    return "| " + std::to_string(n) + " | " + std::to_string(info.chapter) + " | " +
           std::to_string(info.enemies) + (info.record.IsBonuceLevel ? " (bonus)" : "") + " | " +
           joined(info.mechanics) + " | " + time + " | " + result + " |";
}

/// The cells of a table row, trimmed.
std::vector<std::string> cells(const std::string& row) {
    std::vector<std::string> out;
    std::stringstream in(row);
    for (std::string cell; std::getline(in, cell, '|');) {
        const size_t a = cell.find_first_not_of(' '), b = cell.find_last_not_of(' ');
        out.push_back(a == std::string::npos ? "" : cell.substr(a, b - a + 1));
    }
    return out;
}

/// Two rows say the same: every cell equal, but the game time may differ by
/// a few frames (the maths library picks its routines by processor, and the
/// last bit of a sine can move a kill by a frame on another machine).
bool sameRow(const std::string& a, const std::string& b) {
    std::vector<std::string> x = cells(a), y = cells(b);
    constexpr size_t kTime = 5;  // "" | level | chapter | enemies | mechanics | time | result
    if (x.size() != y.size() || x.size() <= kTime)
        return false;
    const double tx = std::atof(x[kTime].c_str()), ty = std::atof(y[kTime].c_str());
    if (std::abs(tx - ty) > 0.25)
        return false;
    x[kTime] = y[kTime];
    return x == y;
}

/// Whether the generated table in `path` still says what level `n` just did:
/// the committed table must not fall behind the levels and the player.
bool tableHolds(const std::string& path, int n, const std::string& played) {
    std::ifstream in(path);
    if (!in) {
        std::cout << "cannot read " << path << "\n";
        return false;
    }
    const std::string prefix = "| " + std::to_string(n) + " |";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(prefix, 0) != 0)
            continue;
        if (sameRow(line, played))
            return true;
        std::cout << path << " says\n"
                  << line << "\nbut the level played\n"
                  << played << "\nrun: build/sightline_levels --write " << path << "\n";
        return false;
    }
    std::cout << path << " has no row for level " << n << "; run: build/sightline_levels --write "
              << path << "\n";
    return false;
}

const char* kHeader =
    "| Level | Chapter | Enemies | Mechanics | Bot's game time | Result |\n"
    "|---|---|---|---|---|---|\n";

}  // namespace

int main(int argc, char** argv) {
    Config c;
    std::string mode = "all", write, tableFile;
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
        else if (a == "--level") {
            mode = "level";
            only = std::atoi(next().c_str());
        } else {
            std::cerr << "usage: sightline_levels [--assets DIR] [--seed N] [--dt S] "
                         "[--write FILE] [--list | --content | --level N [--table FILE]]\n";
            return 2;
        }
    }
    if (!(c.dt >= 0.001f && c.dt <= 0.1f)) {
        std::cerr << "sightline_levels: --dt expects seconds from 0.001 to 0.1\n";
        return 2;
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
    if (mode == "level") {
        auto it = levels.find(only);
        if (it == levels.end()) {
            std::cout << "no level " << only << "\n";
            return 1;
        }
        std::cout << kHeader;
        Outcome o = play(c, only, it->second.record.IsBonuceLevel);
        const std::string played = row(only, it->second, &o);
        std::cout << played << "\n";
        if (!tableFile.empty() && !tableHolds(tableFile, only, played))
            return 1;
        return o.passed ? 0 : 1;
    }

    std::ostringstream table;
    table << kHeader;
    bool allPassed = problems.empty() && !levels.empty();
    for (const auto& [n, info] : levels) {
        Outcome o = play(c, n, info.record.IsBonuceLevel);
        allPassed = allPassed && o.passed;
        table << row(n, info, &o) << "\n";
    }
    for (const auto& p : problems)
        std::cout << "problem: " << p << "\n";
    std::cout << table.str();
    if (!write.empty()) {
        std::ofstream doc(write);
        doc << "# Levels\n\n"
               "Generated by the level checker; do not edit. Every scene of the build list\n"
               "loads, every level record's references resolve and every record is reachable\n"
               "by winning from the first level; then the built-in player plays each level\n"
               "from a fresh profile, headless, seed "
            << c.seed << ", frame time " << c.dt
            << " s. A bonus level is finished by its countdown or by the last kill.\n\n"
               "```sh\n"
               "cmake --build build --target sightline_levels\n"
               "build/sightline_levels --write docs/levels.md"
            << (c.assets.empty() ? "" : " --assets " + c.assets) << "\n```\n\n"
            << (problems.empty() ? "Content: no problems.\n\n" : "") << table.str();
        for (const auto& p : problems)
            doc << "\nProblem: " << p << "\n";
    }
    return allPassed ? 0 : 1;
}
