// Finger to pointer id bookkeeping.
#include "engine/backend/pointer_ids.h"

namespace sl {

// Hands out pointer ids by searching the fingers that are down, with a held mouse also occupying
// its own id. With the mouse held, the first finger therefore gets 1.
bool PointerIds::inUse(int id) const {
    if (id == kMouse && mouseHeld_)
        return true;
    for (const auto& [f, i] : fingers_) {
        if (i == id)
            return true;
    }
    return false;
}

int PointerIds::fingerDown(int64_t finger) {
    if (auto it = fingers_.find(finger); it != fingers_.end())
        return it->second;
    // Gaps are filled first: with 0 and 2 taken, the new finger gets 1.
    int id = 0;
    while (inUse(id))
        ++id;
    fingers_[finger] = id;
    return id;
}

std::optional<int> PointerIds::finger(int64_t finger) const {
    auto it = fingers_.find(finger);
    if (it == fingers_.end())
        return std::nullopt;
    return it->second;
}

std::optional<int> PointerIds::fingerUp(int64_t finger) {
    auto it = fingers_.find(finger);
    if (it == fingers_.end())
        return std::nullopt;
    int id = it->second;
    fingers_.erase(it);
    return id;
}

}  // namespace sl
