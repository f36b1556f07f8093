// The game's process-wide values in one place: the event bus, the `_instance`
// fields and the static flags that screens share. A run starts with them at
// their starting values; the program has one run, but tests start many, so a
// test fixture resets them and the test programs check that a test leaves
// nothing behind.
#pragma once

#include <string>
#include <vector>

namespace sl::game {

/// Puts every static of the game back to its starting value: no event has a
/// listener, no `_instance` is set, every shared flag is as at program start.
void resetGameStatics();

/// What is not at its starting value, one readable line each ("event gameStart
/// has 1 listener", "SharedFlags::Topen is true"); empty when all are.
[[nodiscard]] std::vector<std::string> gameStaticsLeftovers();

}  // namespace sl::game
