// The one failure the window shows the player: a short line at the top of the
// screen while the game cannot save, since progress would otherwise be lost
// without a word. It goes once a save succeeds again.
#pragma once

#include "engine/core/ref.h"

namespace sl {
class Object;
class World;
}  // namespace sl

namespace sl::app {

class ProgressNotice {
public:
    /// Builds the line's interface (inactive) in `world`, kept across scene loads.
    explicit ProgressNotice(World& world);
    ~ProgressNotice();
    ProgressNotice(const ProgressNotice&) = delete;
    ProgressNotice& operator=(const ProgressNotice&) = delete;

    /// Shows or hides the line from the platform's last save; each frame.
    void update();

    static constexpr const char* kText = "Progress is not being saved";

private:
    World& world_;
    Ref<Object> root_;
};

}  // namespace sl::app
