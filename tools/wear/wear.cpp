// sightline_wear: puts an item of the catalogue on in a player's save, through
// the game's own profile and save code, as the shop's use would have left it
// for a returning player. Tests and tools use it to play with a weapon or a
// package the program's own inputs would take many levels to earn.
//
//   sightline_wear --data-dir DIR [--assets DIR] NAME
//
// The profile is read from DIR (or made with the game's starting values, as at
// a first start), NAME is marked owned and put on, and the profile is saved.
#include <iostream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/runtime.h"
#include "engine/core/log.h"
#include "game/catalogue/skin_state.h"
#include "game/profile/singleton.h"
#include "game/skins/skin_rules.h"

namespace {

constexpr const char* kUsage = "usage: sightline_wear --data-dir DIR [--assets DIR] NAME\n";

int fail(const std::string& why) {
    std::cerr << "sightline_wear: " << why << "\n" << kUsage;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace sl;
    using namespace sl::game;
    app::Options o;
    o.headless = true;
    std::string name;
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--data-dir" && i + 1 < args.size())
            o.dataDir = args[++i];
        else if (args[i] == "--assets" && i + 1 < args.size())
            o.assetsDir = args[++i];
        else if (args[i].starts_with("--") || !name.empty())
            return fail("unexpected '" + args[i] + "'");
        else
            name = args[i];
    }
    if (o.dataDir.empty() || name.empty())
        return fail("a data folder and an item name are needed");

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
    Skin* item = nullptr;
    for (Skin& s : profile->skins->allSkins) {
        if (s.name == name)
            item = &s;
    }
    if (!item)
        return fail("no item '" + name + "' in the catalogue");
    // Owned as after a purchase (or a completed package), then put on.
    item->toWatch = false;
    item->state = SkinState::buyIt;
    skinrules::putOn(*profile->skins.get(), *item);
    profile->save();
    for (const Skin& s : profile->skins->allSkins) {
        if (s.name == name && s.state == SkinState::useIt) {
            std::cout << "wearing " << name << "\n";
            return 0;
        }
    }
    return fail("the profile could not be saved in " + o.dataDir);
}
