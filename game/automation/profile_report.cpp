// Writing the profile's values for the automation interface.
#include "game/automation/profile_report.h"

#include "engine/core/field_codec.h"
#include "game/profile/singleton.h"

namespace sl::game {

nlohmann::json profileReport() {
    const Singleton* profile = Singleton::_instance.get();
    if (!profile)
        return nullptr;
    nlohmann::json j;
    j["level"] = profile->level;
    j["coins"] = profile->coins;
    j["sound"] = profile->sound;
    j["AdsSpinVideo"] = profile->AdsSpinVideo;
    j["spinDate"] = profile->spinDate;
    j["AdsspinDate"] = {{"ticks", profile->AdsspinDate.ticks()},
                        {"kind", static_cast<int>(profile->AdsspinDate.kind())}};
    j["state"] = FieldCodec<GameState>::write(profile->state);
    // Built as the save record is, so the lists are exactly what a save writes.
    const GeneralPlayerData record(*profile);
    j["lists"] = {
        {"state", record.state}, {"toWatch", record.toWatch}, {"nbWatch", record.nbWatch}};
    return j;
}

}  // namespace sl::game
