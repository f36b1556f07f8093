// The loading bar.
#include "game/screens/loading_animation.h"

#include <cmath>

#include "engine/core/world.h"

namespace sl::game {

void LoadingAnimation::onEnable() {
    elapsed_ = 0;
    if (Image* image = bar.get()) {
        // Set here: a scene entry cannot name an image's "type" field.
        image->type = ImageType::Filled;
        image->fillMethod = FillMethod::Horizontal;
        image->fillOrigin = 0;
        image->setFillAmount(0);
    }
}

void LoadingAnimation::onUpdate() {
    Image* image = bar.get();
    if (!image || !(period > 0))
        return;
    elapsed_ += world().time().unscaledDeltaTime;
    image->setFillAmount(static_cast<float>(std::fmod(elapsed_, period) / period));
}

}  // namespace sl::game
