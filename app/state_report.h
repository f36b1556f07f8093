// The JSON the automation prints for `state` and `get PATH`.
#pragma once

#include <nlohmann/json.hpp>

#include "app/runtime.h"

namespace sl::app {

/// frame, scene, timeScale, and whatever the game adds.
nlohmann::json stateReport(Runtime& runtime);
/// An object's activity, pose and its components' fields.
nlohmann::json objectReport(const Object& object);

}  // namespace sl::app
