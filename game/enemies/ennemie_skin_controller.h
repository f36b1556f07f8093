// Puts a random hat and pair of glasses from its own sets on an enemy, and
// hands their names to the corpse when the enemy goes.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace sl::game {

class EnnemieSkinController : public Component {
public:
    std::vector<Ref<Object>> Glasses;
    std::vector<Ref<Object>> Hats;

    /// Names of the chosen glasses and hat.
    const std::string& g() const { return g_; }
    const std::string& h() const { return h_; }

    static void describe(TypeBuilder<EnnemieSkinController>& t);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    std::string g_;
    std::string h_;
};

}  // namespace sl::game
