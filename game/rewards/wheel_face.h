// Lays the wheel's segment labels out around its centre at the wheel's turn,
// since interface pictures are drawn upright: the labels go round instead.
#pragma once

#include "engine/core/component.h"

namespace sl::game {

/// Child k of n (those with a UiRect) sits k / n of a turn clockwise from the
/// top, less the object's turn about its forward axis, so that the segment the
/// wheel has turned to ends under the pointer at the top.
class WheelFace : public Component {
public:
    /// Distance of the labels from the centre, in canvas units.
    float radius = 140;

    static void describe(TypeBuilder<WheelFace>& t);

protected:
    void onEnable() override { layout(); }
    void onLateUpdate() override { layout(); }

private:
    void layout();
};

}  // namespace sl::game
