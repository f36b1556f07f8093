// The coins of a bonus corpse.
#include "game/enemies/create_money.h"

#include <array>

#include "engine/core/component_registry.h"
#include "engine/core/world.h"

namespace sl::game {

// Spawns four copies of the coin template at fixed offsets around this object whenever the
// component is enabled, or none without a template.
void CreateMoney::describe(TypeBuilder<CreateMoney>& t) {
    t.field("Money", &CreateMoney::Money);
}

void CreateMoney::onEnable() {
    const Object* coin = Money.get();
    if (!coin)
        return;
    static constexpr std::array<Vec3, 4> kOffsets = {Vec3{4, 0, 4}, Vec3{0, 0, 8}, Vec3{-4, 0, -4},
                                                     Vec3{0, 0, -8}};
    const Vec3 origin = transform().position();
    const Quat rotation = transform().rotation();
    // The offsets are not rotated: at (10, 0, 5) the first coin lands at (14, 0, 9), whichever way
    // the corpse faces.
    for (const Vec3& offset : kOffsets)
        world().instantiate(*coin, origin + offset, rotation);
}

}  // namespace sl::game
