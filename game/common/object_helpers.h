// Screens hold references to objects and texts that content may leave unset
// or that may be gone; these act only when the reference is alive.
#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace sl::game {

inline void setActiveIfAlive(const Ref<Object>& object, bool active) {
    if (Object* o = object.get())
        o->setActive(active);
}

inline void showText(const Ref<Text>& text, std::string value) {
    if (Text* t = text.get())
        t->text = std::move(value);
}

}  // namespace sl::game
