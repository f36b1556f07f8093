// The base of everything an interface draws (pictures, raw pictures, texts):
// a colour, whether it takes the pointer, and the tint and fade its button or
// toggle lays over it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/math/color.h"

namespace sl {

class Graphic : public Component {
public:
    Color color = Color::white();
    /// True: the pointer hits this graphic (and it hides what lies beneath).
    bool raycastTarget = true;

    /// Colour multiplied in by a button's state (normal, pressed, disabled).
    Color stateTint() const { return tint_; }
    void setStateTint(Color c) { tint_ = c; }
    /// Alpha multiplied in by a toggle's check mark (0 when off).
    float fade() const { return fade_; }
    void setFade(float f) { fade_ = f; }

    /// The colour to draw with under groups whose combined alpha is `groupAlpha`.
    Color drawColor(float groupAlpha) const;

protected:
    /// Declares the shared fields on a derived type.
    template <class T>
    static void describeGraphic(TypeBuilder<T>& t) {
        t.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
    }

private:
    Color tint_ = Color::white();
    float fade_ = 1;
};

}  // namespace sl
