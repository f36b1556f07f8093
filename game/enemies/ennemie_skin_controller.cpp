// Random hat and glasses.
#include "game/enemies/ennemie_skin_controller.h"

#include "engine/core/component_registry.h"
#include "engine/core/world.h"
#include "game/enemies/ennemie_death_controller.h"

namespace sl::game {

namespace {

// Shows one item drawn from the set and returns its name ("" for an empty set).
std::string wearOne(const std::vector<Ref<Object>>& items, int index) {
    // The index is used unchecked below, so an empty set has to leave here first.
    if (items.empty())
        return {};
    Object* o = items[static_cast<size_t>(index)].get();
    // An entry whose object is gone shows nothing and gives an empty name; no other item is drawn
    // in its place.
    if (!o)
        return {};
    o->setActive(true);
    return o->name();
}

}  // namespace

void EnnemieSkinController::describe(TypeBuilder<EnnemieSkinController>& t) {
    t.field("Glasses", &EnnemieSkinController::Glasses).field("Hats", &EnnemieSkinController::Hats);
}

void EnnemieSkinController::onEnable() {
    // Every item of both sets is hidden before the draw, so enabling the enemy again cannot leave
    // the previous choice showing beside the new one.
    for (const Ref<Object>& o : Glasses) {
        if (o)
            o->setActive(false);
    }
    for (const Ref<Object>& o : Hats) {
        if (o)
            o->setActive(false);
    }
    Random& random = world().random();
    const int hatIndex = random.range(0, static_cast<int>(Hats.size()));
    const int glassesIndex = random.range(0, static_cast<int>(Glasses.size()));
    g_ = wearOne(Glasses, glassesIndex);
    h_ = wearOne(Hats, hatIndex);
}

void EnnemieSkinController::onDisable() {
    // The hat's name goes first and the glasses' second. With no death controller instance the
    // names are simply not passed on.
    if (EnnemieDeathController* controller = EnnemieDeathController::_instance.get())
        controller->GetSskins(h_, g_);
}

}  // namespace sl::game
