// The first scene's loading animation: a bar that fills over and over while
// the level scene is prepared, on real time.
#pragma once

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"

namespace sl::game {

class LoadingAnimation : public Component {
public:
    /// The bar's image, made a horizontal fill from the left when enabled; its
    /// fill amount runs from 0 to 1 every `period` seconds.
    Ref<Image> bar;
    float period = 1.25f;

    static void describe(TypeBuilder<LoadingAnimation>& t) {
        t.field("bar", &LoadingAnimation::bar).field("period", &LoadingAnimation::period);
    }

protected:
    void onEnable() override;
    void onUpdate() override;

private:
    double elapsed_ = 0;
};

}  // namespace sl::game
