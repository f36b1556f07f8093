// The loss panel comes in after a moment: for a short real-time beat the
// field stays in view (with what caught the player marked there), then the
// panel's backdrop and card fade in and the loss stage's camera takes over.
// The panel's buttons answer once it is fully shown. The panel opens when the
// game controller opens it; only its look is held back.
#pragma once

#include "engine/camera/virtual_camera.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/ref.h"
#include "engine/ui/canvas_group.h"

namespace sl::game {

/// On the loss panel, beside the canvas group that covers it.
class LossReveal : public Component {
public:
    Ref<CanvasGroup> group;
    /// The loss stage's camera, held off while the field shows.
    Ref<VirtualCamera> stageCamera;
    /// Real seconds the field stays in view before the panel comes in (the
    /// game's time stands still after a loss).
    float holdSeconds = 0.6f;
    /// Real seconds the panel takes to fade in.
    float fadeSeconds = 0.3f;

    /// The panel is fully shown and its buttons answer.
    bool shown() const { return shown_; }

    static void describe(TypeBuilder<LossReveal>& t);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    Routine Reveal();
    void setShown(float alpha, bool done);

    bool shown_ = false;
};

}  // namespace sl::game
