// The profile as the automation interface's `state` command reports it.
#pragma once

#include <nlohmann/json.hpp>

namespace sl::game {

/// The profile `Singleton::_instance`: {"level", "coins", "sound",
/// "AdsSpinVideo", "spinDate", "AdsspinDate": {"ticks", "kind"}, "state" (the
/// GameState name), "lists": {"state", "toWatch", "nbWatch"}}, the lists being
/// the catalogue's saved fields in catalogue order, as the save file holds
/// them. Null when there is no profile.
nlohmann::json profileReport();

}  // namespace sl::game
