// The wheel's labels around its centre.
#include "game/rewards/wheel_face.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/ui/ui_rect.h"

namespace sl::game {

// Places the labels evenly on a circle from the object's current turn, on enabling and again at
// each late update.
void WheelFace::describe(TypeBuilder<WheelFace>& t) {
    t.field("radius", &WheelFace::radius);
}

void WheelFace::layout() {
    std::vector<UiRect*> labels;
    for (const auto& child : object().children()) {
        if (UiRect* r = child->getComponent<UiRect>())
            labels.push_back(r);
    }
    if (labels.empty())
        return;
    const float turn = object().transform().localEulerAngles().z;
    const float step = 360.0f / static_cast<float>(labels.size());
    for (std::size_t k = 0; k < labels.size(); ++k) {
        // Sine gives x and cosine y, so angle 0 is the top and angles grow clockwise. With 8
        // labels a step is 45 degrees: at a turn of 90, label 2 gets 2 * 45 - 90 = 0 and sits at
        // (0, radius).
        const float deg = static_cast<float>(k) * step - turn;
        const float rad = deg * std::numbers::pi_v<float> / 180.0f;
        labels[k]->anchoredPosition = {radius * std::sin(rad), radius * std::cos(rad)};
    }
}

}  // namespace sl::game
