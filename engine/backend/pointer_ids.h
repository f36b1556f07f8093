// Pointer ids for the interface: the mouse is pointer 0; a finger takes the
// lowest id not in use when it goes down (0 for the first finger while the
// mouse is up), keeps it until it lifts, and frees it then.
#pragma once

#include <cstdint>
#include <map>
#include <optional>

namespace sl {

class PointerIds {
public:
    static constexpr int kMouse = 0;

    void mouseDown() { mouseHeld_ = true; }
    void mouseUp() { mouseHeld_ = false; }
    bool mouseHeld() const { return mouseHeld_; }

    /// The id for a finger that went down (a finger already down keeps its id).
    int fingerDown(int64_t finger);
    /// The id of a finger that is down, or none.
    std::optional<int> finger(int64_t finger) const;
    /// Frees the finger's id; returns it, or none for an unknown finger.
    std::optional<int> fingerUp(int64_t finger);
    /// Every id in use (fingers and a held mouse), for releasing them all.
    std::map<int64_t, int> fingers() const { return fingers_; }
    void clear() {
        fingers_.clear();
        mouseHeld_ = false;
    }

private:
    bool inUse(int id) const;

    std::map<int64_t, int> fingers_;
    bool mouseHeld_ = false;
};

}  // namespace sl
