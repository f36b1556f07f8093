// The skin scene until the shop exists: a way back to the level scene the
// player came from.
#pragma once

#include "engine/core/component.h"
#include "engine/core/component_registry.h"

namespace sl::game {

class SkinSceneShell : public Component {
public:
    /// Button: back to the remembered level scene (the profile's LoadPlayScene).
    void Back();

    static void describe(TypeBuilder<SkinSceneShell>& t) {
        t.handler("Back", &SkinSceneShell::Back);
    }
};

}  // namespace sl::game
