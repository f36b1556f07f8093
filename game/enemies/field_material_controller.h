// Flashes the cone's colour red and back to green while it sees a target.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"

namespace sl::game {

class FieldOfView;

class FieldMaterialController : public Component {
public:
    Ref<FieldOfView> view;
    Color redColor = Color(1.0f, 0.2f, 0.2f, 0.45f);
    Color greenColor = Color(0.3f, 1.0f, 0.4f, 0.35f);

    /// Starts a flash cycle on demand.
    void ALert();
    /// A flash cycle runs.
    bool startColor() const { return startColor_; }

    static void describe(TypeBuilder<FieldMaterialController>& t);

protected:
    void onUpdate() override;
    void onDisable() override;

private:
    Routine startChangeColor();
    void tweenTo(Color c, float duration);

    bool startColor_ = false;
};

}  // namespace sl::game
