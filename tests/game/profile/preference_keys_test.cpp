// How the game's stored preference values read.
#include <gtest/gtest.h>

#include "game/profile/preference_keys.h"
#include "tests/game/support/profile_fixture.h"

namespace sl::game::test {
namespace {

// Pins how stored integers become settings: a toggle is off at -1 and on at every other value
// tried, a missing key included, while the terms count as accepted once their key exists.
TEST(PreferenceKeysTest, TogglesAreOffOnlyAtMinusOne) {
    TempFolder folder;
    Preferences prefs(folder.file("prefs.json"));
    EXPECT_TRUE(PreferenceKeys::autoFocusOn(prefs));  // absent reads 0: on
    EXPECT_TRUE(PreferenceKeys::vibrationOn(prefs));
    // The values 2 and -2 rule out tests for equality with 1 or for sign.
    const std::pair<int, bool> cases[] = {{-1, false}, {1, true}, {0, true}, {2, true}, {-2, true}};
    for (auto [stored, on] : cases) {
        SCOPED_TRACE(stored);
        prefs.setInt(PreferenceKeys::autoFocus, stored);
        prefs.setInt(PreferenceKeys::vibration, stored);
        EXPECT_EQ(PreferenceKeys::autoFocusOn(prefs), on);
        EXPECT_EQ(PreferenceKeys::vibrationOn(prefs), on);
    }
    EXPECT_EQ(PreferenceKeys::toggleValue(false), -1);
    EXPECT_EQ(PreferenceKeys::toggleValue(true), 1);
}

TEST(PreferenceKeysTest, TermsCountAsAcceptedByPresenceOnly) {
    TempFolder folder;
    Preferences prefs(folder.file("prefs.json"));
    EXPECT_FALSE(PreferenceKeys::termsAccepted(prefs));
    // Stores 0 on purpose: the key's presence decides, not its value.
    prefs.setInt(PreferenceKeys::terms, 0);
    EXPECT_TRUE(PreferenceKeys::termsAccepted(prefs));
    // Stored preferences are found by these exact names, so renaming a key would lose what players
    // already saved.
    EXPECT_EQ(PreferenceKeys::terms, "terms");
    EXPECT_EQ(PreferenceKeys::autoFocus, "auto");
}

}  // namespace
}  // namespace sl::game::test
