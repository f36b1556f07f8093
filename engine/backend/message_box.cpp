// The error box over SDL2's simple message box.
#include "engine/backend/message_box.h"

#include <SDL2/SDL.h>

namespace sl {

bool showErrorBox(const std::string& title, const std::string& text) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) ==
           0;
}

}  // namespace sl
