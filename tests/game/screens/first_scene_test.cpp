// The profile as content authors it: a first scene file with the profile
// object, the shipped catalogue, and an empty or damaged data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/content_loader.h"
#include "engine/audio/audio_registration.h"
#include "game/automation/profile_report.h"
#include "tests/game/support/profile_fixture.h"
#include "tests/game/support/statics_reset.h"

namespace sl::game::test {
namespace {

// Loads a scene file through the content loader and checks what the profile holds and what lands
// on disk when it starts. The fixture lays out a small project in a temporary assets folder and
// registers the component types. A test may first put a save into the data folder; it then calls
// `run`, which builds a new world and loads scene 0.
constexpr const char* kFirstScene = R"({
  "objects": [
    {"name": "Profile", "components": [
      {"type": "AudioSource", "playOnAwake": false, "loop": true},
      {"type": "Singleton", "audio": "Profile", "level": 2, "coins": 30, "sound": false,
       "AdsSpinVideo": 5, "spinDate": "", "skins": "catalogue"}
    ]}
  ]
})";

class FirstSceneTest : public ::testing::Test, private StaticsReset {
protected:
    FirstSceneTest() {
        std::filesystem::create_directories(assets.file("scenes"));
        std::ofstream(assets.file("project.json")) << R"({"scenes": ["scenes/first.json"]})";
        std::ofstream(assets.file("scenes/first.json")) << kFirstScene;
        // Taken from the source tree, so the list-length check below follows the real catalogue.
        std::filesystem::copy_file(std::string(SL_SOURCE_DIR) + "/assets/catalogue.json",
                                   assets.file("catalogue.json"));
        registerEngineComponents(registry);
        registerGameComponents(registry);
    }
    ~FirstSceneTest() override { world.reset(); }

    /// Starts a run on the assets and the data folder, as the program does.
    void run() {
        // The old world holds a raw pointer to the loader, so it must go before the loader is
        // replaced.
        world.reset();
        std::string error;
        auto project = Project::load(assets.path(), error);
        // A failed ASSERT leaves only `run`, not the calling test, which is why the tests check
        // the instance before they use it.
        ASSERT_TRUE(project) << error;
        loader = std::make_unique<ContentLoader>(*project);
        world = std::make_unique<World>(registry);
        world->assets().setRoot(assets.path());
        world->setSceneSource(loader.get());
        ASSERT_TRUE(installEngineSystems(*world, {data.path(), Culture::invariant(), {}}, error))
            << error;
        // Systems and modules are installed before the scene loads, so its components find them
        // when they start.
        installGameModules(*world);
        ASSERT_TRUE(world->loadSceneNow(0, &error)) << error;
    }

    // Members are destroyed in reverse order, so the world goes before the loader, registry and
    // folders it was built on.
    TempFolder assets;
    TempFolder data;
    ComponentRegistry registry;
    std::unique_ptr<ContentLoader> loader;
    std::unique_ptr<World> world;
};

TEST_F(FirstSceneTest, AnEmptyDataFolderGetsTheFirstSaveWithTheShippedCatalogue) {
    run();
    Singleton* p = Singleton::_instance.get();
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->audio.get(), nullptr);
    EXPECT_TRUE(p->audio->mute);  // authored with sound off
    // Decoding the file itself proves that the first start wrote a save, not just that memory
    // holds the values.
    const NrbfReadResult file = readPlayerData(readBytes(data.file("playerV.data")));
    ASSERT_EQ(file.status, NrbfReadStatus::Ok) << file.error;
    const Json report = profileReport();
    EXPECT_EQ(report["level"], file.record.level);
    EXPECT_EQ(report["coins"], 30);
    EXPECT_EQ(file.record.coins, 30);
    EXPECT_EQ(report["lists"]["state"], Json(file.record.state));
    // The saved state list has one entry for each skin in the catalogue.
    EXPECT_EQ(file.record.state.size(), p->skins->allSkins.size());
}

TEST_F(FirstSceneTest, AGarbageSaveLeavesAuthoredValuesAndIsKeptAside) {
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // `run` reads them.
    std::ofstream(data.file("playerV.data")) << "garbage, not a save";
    run();
    ASSERT_NE(Singleton::_instance.get(), nullptr);
    EXPECT_EQ(Singleton::_instance->coins, 30);
    std::ifstream bad(data.file("playerV.data.bad"));
    std::string kept((std::istreambuf_iterator<char>(bad)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "garbage, not a save");
}

}  // namespace
}  // namespace sl::game::test
