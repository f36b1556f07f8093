// A small context for profile tests: a temporary data folder, a world with
// platform services and a catalogue, a build list whose first scene holds the
// profile object, and a restart that keeps only the data folder.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/platform/platform_services.h"
#include "engine/runtime/engine_setup.h"
#include "game/catalogue/skins.h"
#include "game/modules/game_modules.h"
#include "game/profile/save_reader.h"
#include "game/profile/singleton.h"
#include "tests/game/support/game_fixture.h"
#include "tests/support/temp_folder.h"

namespace sl::game::test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

/// A sample file from tests/data/nrbf.
inline Bytes sample(const std::string& name) {
    return readBytes(std::string(SL_SOURCE_DIR) + "/tests/data/nrbf/" + name);
}

/// A catalogue of `n` entries as authored: state none, toWatch true, nbWatch
/// 1..5, entry 0 the default weapon.
inline std::shared_ptr<Skins> authoredCatalogue(int n) {
    auto skins = std::make_shared<Skins>();
    for (int i = 0; i < n; ++i) {
        Skin s;
        s.name = i == 0 ? "Knife1" : "Item" + std::to_string(i);
        s.type = i == 0 ? SkinType::wap : static_cast<SkinType>(i % 5);
        s.price = 1000 * (i + 1);
        s.toWatch = true;
        s.nbWatch = i % 5 + 1;
        skins->allSkins.push_back(s);
    }
    return skins;
}

/// The profile's authored starting values.
struct Authored {
    int level = 2;
    int coins = 50;
    bool sound = true;
    int AdsSpinVideo = 5;
    std::string spinDate;
};

/// Builds scenes from functions; scene 0 holds the profile object.
class TestScenes : public SceneSource {
public:
    using Builder = std::function<void(World&, std::vector<std::unique_ptr<Object>>&)>;
    std::vector<Builder> scenes;

    int sceneCount() const override { return static_cast<int>(scenes.size()); }
    bool buildScene(int index, World& world, std::vector<std::unique_ptr<Object>>& roots,
                    std::string&) override {
        scenes[static_cast<std::size_t>(index)](world, roots);
        return true;
    }
};

/// The profile in small scenes of its own: the catalogue is an authored one of
/// `catalogueSize` entries, not the shipped one, so each save's layout is known.
class ProfileFixture : public GameFixture {
protected:
    ProfileFixture() {
        scenes.scenes.push_back(
            [this](World& w, auto& roots) { roots.push_back(profileObject(w)); });
        scenes.scenes.push_back(
            [](World& w, auto& roots) { roots.push_back(w.createDetached("Skin scene")); });
        scenes.scenes.push_back(
            [](World& w, auto& roots) { roots.push_back(w.createDetached("Level")); });
    }
    ~ProfileFixture() override { world.reset(); }

    /// A world on the data folder with a fresh authored catalogue; nothing loaded.
    World& newWorld() {
        world.reset();
        world = std::make_unique<World>(registry);
        installGame(*world);
        world->setSceneSource(&scenes);
        world->assets().add<Skins>(std::string(kCatalogueAsset), authoredCatalogue(catalogueSize));
        return *world;
    }
    /// Starts the program: a new world, then the first scene (profile start).
    Singleton& start() {
        newWorld();
        EXPECT_TRUE(world->loadSceneNow(0));
        Singleton* p = Singleton::_instance.get();
        EXPECT_NE(p, nullptr);
        return *p;
    }

    /// The profile object as the first scene authors it.
    std::unique_ptr<Object> profileObject(World& w) {
        auto o = w.createDetached("Profile");
        // The game's music: no clip is needed to see the mute switch.
        auto& audio = o->addComponent<AudioSource>();
        audio.playOnAwake = false;
        auto& p = o->addComponent<Singleton>();
        p.audio = &audio;
        p.level = authored.level;
        p.coins = authored.coins;
        p.sound = authored.sound;
        p.AdsSpinVideo = authored.AdsSpinVideo;
        p.spinDate = authored.spinDate;
        p.skins.name = std::string(kCatalogueAsset);
        p.skins.asset = w.assets().get<Skins>(kCatalogueAsset);
        return o;
    }

    Skins& catalogue() { return *world->assets().get<Skins>(kCatalogueAsset); }
    std::string savePath() const { return folder.path() + "/playerV.data"; }
    /// The save file as an independent read sees it.
    NrbfReadResult fileRecord() const { return readPlayerData(readBytes(savePath())); }

    /// The data folder, under the name the profile tests use.
    TempFolder& folder = data;
    TestScenes scenes;
    Authored authored;
    int catalogueSize = 4;
    std::unique_ptr<World> world;
};

}  // namespace sl::game::test
