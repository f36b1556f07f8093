// The placement point registry.
#include "game/enemies/ennemie_pos.h"

#include "engine/core/component_registry.h"
#include "engine/core/world.h"

namespace sl::game {

// Publishes the scene's placement points through `_instance`, which is cleared on destruction only
// if it still refers to this object.
void EnnemiePos::describe(TypeBuilder<EnnemiePos>& t) {
    t.field("ennemiePos", &EnnemiePos::ennemiePos);
}

void EnnemiePos::onCreate() {
    _instance = this;
}

void EnnemiePos::onDestroy() {
    if (_instance.get() == this)
        _instance = nullptr;
}

Transform* EnnemiePos::RetutnPos() {
    if (ennemiePos.empty())
        return nullptr;
    // The upper bound is exclusive: three points give an index from 0 to 2.
    const int i = world().random().range(0, static_cast<int>(ennemiePos.size()));
    return ennemiePos[static_cast<size_t>(i)].get();
}

}  // namespace sl::game
