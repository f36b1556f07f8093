// A test panel for rewarded videos: counts, in its text, every rewarded answer
// that reaches the game, whichever screen asked for the video.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace sl::game {

class TestAds : public Component {
public:
    /// Shows the count; authored as a number.
    Ref<Text> AdsText;

    /// On `videoRewarded`: on each true answer, the number shown plus 1. A text
    /// that is not a number counts from 0 (logged).
    void GetRewarded(bool Isrewarded);
    /// The panel's own button: asks the wrapper for a rewarded video under
    /// `placement` (no request flag: the panel counts every reward).
    void ShowVideo(std::string placement);

    static void describe(TypeBuilder<TestAds>& t);

protected:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace sl::game
