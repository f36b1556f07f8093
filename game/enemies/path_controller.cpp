// Route hand-over.
#include "game/enemies/path_controller.h"

#include <algorithm>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "game/common/event_controller.h"

namespace sl::game {

void PathController::describe(TypeBuilder<PathController>& t) {
    t.field("pathes", &PathController::pathes).field("ennemeis", &PathController::ennemeis);
}

void PathController::onEnable() {
    EventController::ennemieDown.join(*this, &PathController::EnnemyDown);
}

void PathController::onDisable() {
    EventController::ennemieDown.leave(*this, &PathController::EnnemyDown);
}

void PathController::onStart() {
    SetupEnnemiePath();
}

void PathController::SetupEnnemiePath() {
    // The list is walked by index: a listener may not change it, but the
    // records must stay alive for the whole raise.
    const std::vector<std::shared_ptr<Pathe>> routes = pathes;
    // Null entries are skipped. Each listener gets a plain pointer, kept valid during the raise by
    // the copied handles.
    for (const auto& p : routes) {
        if (p)
            EventController::sendPath.raise(p.get());
    }
}

void PathController::EnnemyDown(EnnemiePatrol* ennemie) {
    if (ennemie) {
        // The dead enemy leaves the list before the routine starts, so it cannot be picked as the
        // reserve.
        auto it = std::find_if(ennemeis.begin(), ennemeis.end(),
                               [ennemie](const Ref<EnnemiePatrol>& e) { return e == ennemie; });
        if (it != ennemeis.end())
            ennemeis.erase(it);
    }
    startRoutine(ChangeEnnemieBehavior());
}

// Picks the first route without a walker 0.2 s after a death and hands it over 0.5 s later. With
// flags true, false, false the index is 1.
Routine PathController::ChangeEnnemieBehavior() {
    co_await WaitSeconds{0.2f};
    int index = -1;
    for (size_t i = 0; i < pathes.size(); ++i) {
        if (pathes[i] && !pathes[i]->isAlive) {
            index = static_cast<int>(i);
            break;
        }
    }
    if (index != -1)
        logLine(std::to_string(index));
    co_await WaitSeconds{0.5f};
    // The list may have changed during the wait, so the index is checked again before use.
    if (index == -1 || static_cast<size_t>(index) >= pathes.size() || !pathes[index])
        co_return;
    for (const Ref<EnnemiePatrol>& ref : ennemeis) {
        EnnemiePatrol* e = ref.get();
        // A negative number marks a reserve; enemies with zero or above already have a route
        // number and are passed over.
        if (!e || e->EnnemieId >= 0)
            continue;
        Pathe& route = *pathes[static_cast<size_t>(index)];
        // The number is set before the routes are raised again, because a route is matched to its
        // enemy by that number.
        e->EnnemieId = route.idEnnemie;
        route.isAlive = true;
        SetupEnnemiePath();
        // One death brings in one reserve at most. If none is left, the route stays marked as not
        // alive.
        break;
    }
}

}  // namespace sl::game
