// The bus's diagnostics; the events themselves are inline statics.
#include "game/common/event_controller.h"

namespace sl::game {

std::size_t EventController::handlerCount() {
    std::size_t n = 0;
    forEachEvent([&n](const char*, const auto& event) { n += event.count(); });
    return n;
}

void EventController::clearAll() {
    forEachEvent([](const char*, auto& event) { event.clear(); });
}

}  // namespace sl::game
