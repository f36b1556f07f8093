// The player profile: level, coins, sound switch, lucky wheel bookkeeping and
// the skin catalogue, saved to the save file after every change. One per run;
// it survives scene loads and offers the menus' scene switches.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/asset_store.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/platform/date_time.h"
#include "game/catalogue/skins.h"
#include "game/common/game_state.h"
#include "game/profile/general_player_data.h"
#include "game/profile/save_dialect.h"

namespace sl::game {

/// Reached by every component through `Singleton::_instance`. Other code
/// changes the profile or its catalogue in memory and then calls save().
///
/// Start (when the object is created, before any start step of its scene):
/// state none; 60 frames per second and no screen sleep requested; the first
/// profile becomes `_instance` and survives scene loads, a later one is
/// destroyed at the end of the frame but still loads the file into itself (and
/// so re-applies the saved catalogue fields to the shared catalogue); then the
/// file is loaded, or written with the authored values when there is none; and
/// the game's sound (the source and the whole mix) is muted when `sound` is
/// false. Enabling the profile sets the time scale to 1.
class Singleton : public Component {
public:
    /// The game's music and sound source; muted whenever `sound` is false.
    Ref<AudioSource> audio;
    GameState state = GameState::none;
    /// The one profile object of the run; null before the first starts.
    static inline Ref<Singleton> _instance;
    /// Whether the profile holds the running level as won (its state is win):
    /// the one place every subsystem reads that from.
    static bool levelWon() { return _instance && _instance->state == GameState::win; }
    /// Number (and scene build index) of the level to play next.
    std::int32_t level = 0;
    std::int32_t coins = 0;
    /// Lucky wheel spins by video left in the current period.
    std::int32_t AdsSpinVideo = 0;
    /// Start of the current video-spin period; the zero date until saved.
    DateTime AdsspinDate;
    /// Text of the last free spin's time; empty when never spun.
    std::string spinDate;
    bool sound = true;
    /// The shared catalogue ("catalogue").
    AssetRef<Skins> skins;
    /// Build index of the scene to return to after the skin scene.
    static inline std::int32_t currentsceneIndex = 0;

    /// Writes the file, reads it back and applies it (memory then equals the
    /// file), raises `onchangeItems` and applies the sound mute. When the write
    /// fails the file keeps the previous save and memory is not reverted to it,
    /// so the next save writes the changes; the failure goes to the debug log.
    void save();
    /// Changes the balance by `amount` held to the 32-bit range (so no saved
    /// extreme wraps, and a price can be taken off whatever the balance), then
    /// saves. Every payment and purchase goes through here.
    void addCoins(std::int64_t amount);
    /// Applies the saved record if the file holds one: the profile values, then
    /// for each position below the length of all three lists and of the
    /// catalogue, that entry's state, toWatch and nbWatch. Always finishes by
    /// applying the sound mute.
    void load();

    /// Remembers `indexCurrentScene` for LoadPlayScene and loads the skin scene
    /// in the background.
    void LoadSkinSelectedMenu(int indexCurrentScene, int indexSkinScene);
    /// Loads the remembered scene in the background.
    void LoadPlayScene();
    /// Loads scene `index` in the background.
    void LoadScene(int index);

    /// Mutes the audio source and the world's whole mix (`AudioSystem::masterMute`)
    /// when `sound` is false, unmutes both otherwise.
    void applySoundMute();

    /// The file names (library, list types) saves are written with: those of the
    /// last file read, so a file keeps its runtime's dialect.
    const NrbfDialect& saveDialect() const { return dialect_; }
    /// True while a save file that could not be read is kept in place: saves
    /// are refused so it is not overwritten.
    bool savesRefused() const { return keepUnreadFile_; }
    /// `spinDate` as the next save writes it: null while it is empty and the
    /// file it was loaded from held null, so files whose `spinDate` is null
    /// keep their null; the text otherwise.
    std::optional<std::string> spinDateForSave() const;

    static void describe(TypeBuilder<Singleton>& t);

protected:
    void onCreate() override;
    void onEnable() override;

private:
    /// Starts the platform's background load and waits a frame at a time until
    /// it reports done. It runs on the profile, so it survives the scene change.
    Routine LoadAsyncScene(int index);
    void apply(const GeneralPlayerData& data);

    NrbfDialect dialect_;
    bool keepUnreadFile_ = false;
    bool spinDateNull_ = false;
};

}  // namespace sl::game
