// The profile's start sequence, save and load, and scene switches.
#include "game/profile/singleton.h"

#include <algorithm>
#include <limits>

#include "engine/audio/audio_system.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/platform_services.h"
#include "game/common/event_controller.h"
#include "game/profile/save_load.h"

namespace sl::game {

// Keeps the profile in memory and its save file in step. onCreate claims the shared instance and
// loads the file or writes a first one; after that, save() writes the fields and runs load(),
// which hands the record to apply(). load() sets keepUnreadFile_ when a file had to be kept, and
// that flag blocks both the first write and later saves. Scene switches are separate and all run
// through the LoadAsyncScene routine.
void Singleton::describe(TypeBuilder<Singleton>& t) {
    t.field("audio", &Singleton::audio)
        .field("state", &Singleton::state)
        .field("level", &Singleton::level)
        .field("coins", &Singleton::coins)
        .field("AdsSpinVideo", &Singleton::AdsSpinVideo)
        .field("spinDate", &Singleton::spinDate)
        .field("sound", &Singleton::sound)
        .field("skins", &Singleton::skins)
        .handler("save", &Singleton::save)
        .handler("LoadPlayScene", &Singleton::LoadPlayScene)
        .handler("LoadScene", &Singleton::LoadScene);
}

void Singleton::onCreate() {
    state = GameState::none;
    if (PlatformServices* platform = platformOf(world())) {
        platform->targetFrameRate = 60;
        platform->sleepTimeout = -1;
    }
    if (!_instance) {
        _instance = this;
        world().keepOnLoad(object());
    } else {
        world().destroy(object());
    }
    // Only the folder's holder: another program's save may be in progress.
    if (PlatformServices* platform = platformOf(world()); platform && platform->folderLock().held())
        SaveLoad::removeStaleTemporaries(world());
    // A duplicate still loads, re-applying the saved catalogue fields.
    if (SaveLoad::verifPath(world()))
        load();
    // No file, or a damaged one that load() has just set aside.
    if (!SaveLoad::verifPath(world()) && !keepUnreadFile_)
        save();
    applySoundMute();
}

void Singleton::onEnable() {
    world().setTimeScale(1);
}

void Singleton::save() {
    FileStatus written;
    if (keepUnreadFile_) {
        written = FileStatus::failure("not saving " + SaveLoad::filePath(world()) +
                                      ": the save file could not be read and is kept as it is");
    } else {
        written = SaveLoad::save(*this);
    }
    // The platform tells the player and the program's exit status; each save
    // tries again.
    if (PlatformServices* platform = platformOf(world()))
        platform->reportSave(written);
    if (written)
        load();
    else
        logLine("profile not saved: " + written.error);
    EventController::onchangeItems.raise();
    applySoundMute();
}

void Singleton::addCoins(std::int64_t amount) {
    constexpr std::int64_t kLow = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kHigh = std::numeric_limits<std::int32_t>::max();
    // A change wider than the whole range lands on a limit either way; held to
    // that width first, the sum cannot leave 64 bits.
    const std::int64_t change = std::clamp(amount, kLow - kHigh, kHigh - kLow);
    coins = static_cast<std::int32_t>(std::clamp(std::int64_t{coins} + change, kLow, kHigh));
    save();
}

void Singleton::load() {
    const std::string path = SaveLoad::filePath(world());
    if (path.empty()) {
        logLine("no data folder: no save file to load");
    } else {
        SaveLoad::ReadResult read = SaveLoad::read(path);
        // Set afresh by each read, so a later load that does not end in Kept allows saving again.
        keepUnreadFile_ = read.status == SaveLoad::ReadStatus::Kept;
        if (read.data)
            apply(*read.data);
    }
    applySoundMute();
}

void Singleton::apply(const GeneralPlayerData& data) {
    level = data.level;
    coins = data.coins;
    sound = data.sound;
    spinDate = data.spinDate.value_or(std::string());
    // The text field cannot hold null, so this flag remembers it for spinDateForSave().
    spinDateNull_ = !data.spinDate.has_value();
    AdsSpinVideo = data.AdsSpinVideo;
    AdsspinDate = data.AdsspinDate;
    dialect_ = data.dialect;
    if (Skins* catalogue = skins.get()) {
        auto& entries = catalogue->allSkins;
        // The shortest of the four sets the limit: lists of 5, 5 and 3 with 6 entries update the
        // first 3 and leave the others as they are.
        const std::size_t n =
            std::min({data.state.size(), data.toWatch.size(), data.nbWatch.size(), entries.size()});
        for (std::size_t i = 0; i < n; ++i) {
            entries[i].state = static_cast<SkinState>(data.state[i]);
            entries[i].toWatch = data.toWatch[i];
            entries[i].nbWatch = data.nbWatch[i];
        }
    }
}

std::optional<std::string> Singleton::spinDateForSave() const {
    // Both tests are needed: the flag alone would discard a date set since the load, and empty
    // text alone would turn a stored empty string into null.
    if (spinDate.empty() && spinDateNull_)
        return std::nullopt;
    return spinDate;
}

void Singleton::applySoundMute() {
    if (AudioSource* source = audio.get())
        source->mute = !sound;
    // The switch is for the whole game: effects play from sources all over the
    // scenes (corpses, coins, doors, the wheel), so the mixer is muted as well.
    ensureAudioSystem(world()).masterMute = !sound;
}

void Singleton::LoadSkinSelectedMenu(int indexCurrentScene, int indexSkinScene) {
    currentsceneIndex = indexCurrentScene;
    logLine(std::to_string(currentsceneIndex));
    startRoutine(LoadAsyncScene(indexSkinScene));
}

void Singleton::LoadPlayScene() {
    startRoutine(LoadAsyncScene(currentsceneIndex));
    logLine(std::to_string(currentsceneIndex));
}

void Singleton::LoadScene(int index) {
    startRoutine(LoadAsyncScene(index));
}

Routine Singleton::LoadAsyncScene(int index) {
    // Held in a local of the coroutine, so the operation stays alive across the waits.
    std::shared_ptr<SceneOperation> operation = world().loadSceneAsync(index);
    while (!operation->isDone)
        co_await NextFrame{};
}

}  // namespace sl::game
