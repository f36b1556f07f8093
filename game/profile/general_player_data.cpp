// Building the save record from the profile, and converting it to and from the
// file's plain record.
#include "game/profile/general_player_data.h"

#include "game/profile/singleton.h"

namespace sl::game {

// Carries the save record between the live profile and the plain record of the file. The
// constructor copies the single values and walks the catalogue once, adding one value per skin to
// each list, so entry i of all three describes skin i; without a catalogue the lists stay empty.
// toRecord and fromRecord mirror each other, and a field added to just one of them is lost between
// saving and loading.
GeneralPlayerData::GeneralPlayerData(const Singleton& profile)
    : level(profile.level),
      coins(profile.coins),
      sound(profile.sound),
      AdsSpinVideo(profile.AdsSpinVideo),
      spinDate(profile.spinDateForSave()),
      AdsspinDate(profile.AdsspinDate),
      dialect(profile.saveDialect()) {
    if (const Skins* skins = profile.skins.get()) {
        const std::size_t n = skins->allSkins.size();
        state.reserve(n);
        toWatch.reserve(n);
        nbWatch.reserve(n);
        for (const Skin& s : skins->allSkins) {
            state.push_back(static_cast<std::int32_t>(s.state));
            toWatch.push_back(s.toWatch);
            nbWatch.push_back(s.nbWatch);
        }
    }
}

PlayerDataRecord GeneralPlayerData::toRecord() const {
    PlayerDataRecord r;
    r.level = level;
    r.coins = coins;
    r.sound = sound;
    r.adsSpinVideo = AdsSpinVideo;
    r.spinDate = spinDate;
    r.adsSpinDate.ticks = AdsspinDate.ticks();
    // Relies on DateTime::Kind having the same numbers as the NrbfDateTime constants that
    // fromRecord compares with.
    r.adsSpinDate.kind = static_cast<int>(AdsspinDate.kind());
    r.state = state;
    r.toWatch = toWatch;
    r.nbWatch = nbWatch;
    return r;
}

GeneralPlayerData GeneralPlayerData::fromRecord(const PlayerDataRecord& record,
                                                const NrbfDialect& dialect) {
    GeneralPlayerData d;
    d.level = record.level;
    d.coins = record.coins;
    d.sound = record.sound;
    d.AdsSpinVideo = record.adsSpinVideo;
    d.spinDate = record.spinDate;
    // A number that is neither Utc nor Local becomes Unspecified, so an unexpected value still
    // gives a defined kind.
    const int kind = record.adsSpinDate.kind;
    d.AdsspinDate = DateTime::fromTicks(
        record.adsSpinDate.ticks, kind == NrbfDateTime::kUtc     ? DateTime::Kind::Utc
                                  : kind == NrbfDateTime::kLocal ? DateTime::Kind::Local
                                                                 : DateTime::Kind::Unspecified);
    d.state = record.state;
    d.toWatch = record.toWatch;
    d.nbWatch = record.nbWatch;
    // The plain record has no place for the type names; without this the next write would use the
    // default ones.
    d.dialect = dialect;
    return d;
}

}  // namespace sl::game
