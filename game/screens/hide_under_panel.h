// A message that leaves when a panel comes up over it, for a panel that
// brings its own (the first-kill praise under the win panel's).
#pragma once

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace sl::game {

class HideUnderPanel : public Component {
public:
    /// While this is up, the object switches itself off.
    Ref<Object> panel;

    static void describe(TypeBuilder<HideUnderPanel>& t);

protected:
    void onUpdate() override;
};

}  // namespace sl::game
