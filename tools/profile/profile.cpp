// sightline_profile: writes a returning player's save through the game's own
// profile and save code: items of the catalogue put on as the shop's use would
// have left them, and the level reached. Tests and tools use it to play with a
// weapon or a package, or on a level, that the program's own inputs would take
// many levels to earn.
//
//   sightline_profile --data-dir DIR [--assets DIR] [--level N] [--wear NAME]...
//
// The profile is read from DIR (or made with the game's starting values, as at
// a first start), each NAME is marked owned and put on in turn, the level is
// set, and the profile is saved.
#include <charconv>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/runtime.h"
#include "engine/core/log.h"
#include "game/catalogue/skin_state.h"
#include "game/level/level_scenes.h"
#include "game/profile/save_load.h"
#include "game/profile/singleton.h"
#include "game/skins/skin_rules.h"

namespace {

constexpr const char* kUsage =
    "usage: sightline_profile --data-dir DIR [--assets DIR] [--level N] [--wear NAME]...\n";

int fail(const std::string& why) {
    std::cerr << "sightline_profile: " << why << "\n" << kUsage;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace sl;
    using namespace sl::game;
    app::Options o;
    o.headless = true;
    std::vector<std::string> names;
    std::optional<int> level;
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (size_t i = 0; i < args.size(); ++i) {
        const bool valued = i + 1 < args.size();
        if (args[i] == "--data-dir" && valued) {
            o.dataDir = args[++i];
        } else if (args[i] == "--assets" && valued) {
            o.assetsDir = args[++i];
        } else if (args[i] == "--wear" && valued) {
            names.push_back(args[++i]);
        } else if (args[i] == "--level" && valued) {
            const std::string& v = args[++i];
            int n = 0;
            const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            if (ec != std::errc() || end != v.data() + v.size() || n < 0)
                return fail("--level needs a level number, not '" + v + "'");
            level = n;
        } else {
            return fail("unexpected '" + args[i] + "'");
        }
    }
    if (o.dataDir.empty())
        return fail("a data folder is needed");

    LogCapture quiet;
    std::string error;
    auto runtime = app::Runtime::create(o, error);
    if (!runtime)
        return fail(error);
    Singleton* profile = Singleton::_instance.get();
    if (!profile || !profile->skins)
        return fail("the first scene holds no profile with a catalogue");
    if (profile->savesRefused())
        return fail("the save file in " + o.dataDir + " cannot be read and is kept as it is");
    const int scenes = runtime->world().sceneCount();
    if (level && (*level < LevelScenes::kFirstLevelScene || *level >= scenes))
        return fail("no level " + std::to_string(*level) + " in the build list (levels " +
                    std::to_string(LevelScenes::kFirstLevelScene) + " to " +
                    std::to_string(scenes - 1) + ")");
    std::vector<Skin*> items;
    for (const std::string& name : names) {
        Skin* item = nullptr;
        for (Skin& s : profile->skins->allSkins) {
            if (s.name == name)
                item = &s;
        }
        if (!item)
            return fail("no item '" + name + "' in the catalogue");
        items.push_back(item);
    }
    for (Skin* item : items) {
        // Owned as after a purchase (or a completed package), then put on.
        item->toWatch = false;
        item->state = SkinState::buyIt;
        skinrules::putOn(*profile->skins.get(), *item);
    }
    if (level)
        profile->level = *level;
    profile->save();
    // Read back from the file: what a returning player's start will find. A
    // failed write leaves the previous save, which must not pass for this one.
    const auto saved = SaveLoad::load(runtime->world());
    bool written = saved && (!level || saved->level == *level);
    const auto& all = profile->skins->allSkins;
    for (const Skin* item : items) {
        const auto at = static_cast<size_t>(item - all.data());
        written = written && at < saved->state.size() &&
                  saved->state[at] == static_cast<std::int32_t>(SkinState::useIt);
    }
    if (!written)
        return fail("the profile could not be saved in " + o.dataDir);
    for (const std::string& name : names)
        std::cout << "wearing " << name << "\n";
    if (level)
        std::cout << "on level " << *level << "\n";
    return 0;
}
