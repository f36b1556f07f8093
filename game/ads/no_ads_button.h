// A plain button that asks the advertising wrapper for an interstitial.
#pragma once

#include "engine/core/component.h"
#include "engine/core/component_registry.h"

namespace sl::game {

class NoAdsButton : public Component {
public:
    /// Asks for an interstitial under "DefaultInterstitial" (the wrapper's gate
    /// decides whether one shows).
    void ShowInter();

    static void describe(TypeBuilder<NoAdsButton>& t) {
        t.handler("ShowInter", &NoAdsButton::ShowInter);
    }
};

}  // namespace sl::game
