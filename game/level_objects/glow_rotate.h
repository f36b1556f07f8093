// A glow that spins: one degree about its own z axis every frame (so it
// spins faster at higher frame rates, as authored).
#pragma once

#include "engine/core/component.h"

namespace sl::game {

class GlowRotate : public Component {
public:
    static void describe(TypeBuilder<GlowRotate>&) {}

protected:
    void onUpdate() override;
};

}  // namespace sl::game
