// A list that slides in from the right each time it is shown.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/scroll_rect.h"

namespace sl::game {

/// From the right end to the left in eleven steps of 0.1, 0.04 s of game
/// time apart, at the vertical position `hight`; the last step, which would
/// go one past the left end, stays at the end.
class ScrollManual : public Component {
public:
    Ref<ScrollRect> scrollRect;
    /// The vertical scroll position held while sliding, 0 to 1.
    float hight = 1;

    static void describe(TypeBuilder<ScrollManual>& t);

protected:
    void onEnable() override;

private:
    Routine Slide();
};

}  // namespace sl::game
