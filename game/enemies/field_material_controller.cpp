// The cone's colour flash.
#include "game/enemies/field_material_controller.h"

#include "engine/core/component_registry.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/tween/tween_system.h"
#include "game/enemies/field_of_view.h"

namespace sl::game {

void FieldMaterialController::describe(TypeBuilder<FieldMaterialController>& t) {
    t.field("view", &FieldMaterialController::view)
        .field("redColor", &FieldMaterialController::redColor)
        .field("greenColor", &FieldMaterialController::greenColor)
        .handler("ALert", &FieldMaterialController::ALert);
}

void FieldMaterialController::onUpdate() {
    // The flag stays true for as long as the routine loops, so a target that remains in view does
    // not start a new routine every frame.
    if (view && !view->visibleTargets.empty() && !startColor_)
        startRoutine(startChangeColor());
}

void FieldMaterialController::onDisable() {
    // A cycle stopped half way must not block the next one.
    stopAllRoutines();
    startColor_ = false;
}

void FieldMaterialController::ALert() {
    // The routine tests for targets only at the end of a cycle, so a call with nobody in view
    // still gives one full red and green flash.
    startRoutine(startChangeColor());
}

void FieldMaterialController::tweenTo(Color c, float duration) {
    Renderer* r = getComponent<Renderer>();
    TweenSystem* tweens = world().system<TweenSystem>();
    if (!r)
        return;
    // Without a tween system the colour is set at once on the first material, and the duration is
    // ignored.
    if (tweens)
        tweens->colorTo(*r, c, duration);
    else if (Material* m = r->material(0))
        m->setColor(c);
}

Routine FieldMaterialController::startChangeColor() {
    for (;;) {
        startColor_ = true;
        tweenTo(redColor, 0.1f);
        co_await WaitSeconds{0.2f};
        tweenTo(greenColor, 0.1f);
        co_await WaitSeconds{0.2f};
        // Tested once per 0.4 s cycle, after green, so the flash ends on green: a target lost at
        // 0.5 s is noticed at 0.8 s.
        if (!view || view->visibleTargets.empty()) {
            startColor_ = false;
            co_return;
        }
    }
}

}  // namespace sl::game
