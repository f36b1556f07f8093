// A desktop message box for the rare failure a player starting the game from
// a desktop would otherwise never see (no terminal shows standard error).
#pragma once

#include <string>

namespace sl {

/// Shows a modal error box with `title` and `text` and waits until it is
/// dismissed. Returns false when no box could be shown (no display).
bool showErrorBox(const std::string& title, const std::string& text);

}  // namespace sl
