// Drops four coins around a corpse when enabled (bonus levels only).
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace sl::game {

class CreateMoney : public Component {
public:
    /// Template of one coin.
    Ref<Object> Money;

    static void describe(TypeBuilder<CreateMoney>& t);

protected:
    void onEnable() override;
};

}  // namespace sl::game
