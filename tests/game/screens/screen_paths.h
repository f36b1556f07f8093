// Paths of the level scene's screens the screen tests open.
#pragma once

namespace sl::game::test {

inline constexpr const char* kStart = "GameControl/Canvas/StartScreen";
inline constexpr const char* kWin = "GameControl/Canvas/WinPanel";
inline constexpr const char* kKill = "GameControl/Canvas/Hud/Actions/Kill";

}  // namespace sl::game::test
