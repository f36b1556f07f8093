// Key names: every key has one, each reads back as its key, and other words
// name no key.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/input/key_names.h"

namespace sl {
namespace {

TEST(KeyNamesTest, EveryKeyHasItsOwnLowerCaseNameThatReadsBack) {
    std::set<std::string_view> seen;
    for (size_t i = 0; i < kKeyCount; ++i) {
        const Key key = static_cast<Key>(i);
        const std::string_view name = keyName(key);
        ASSERT_FALSE(name.empty()) << "key " << i;
        EXPECT_TRUE(seen.insert(name).second) << "two keys are called " << name;
        for (char c : name)
            EXPECT_FALSE(c >= 'A' && c <= 'Z') << name;
        EXPECT_EQ(keyFromName(name), key) << name;
    }
    EXPECT_EQ(keyName(Key::Space), "space");
    EXPECT_EQ(keyName(Key::Digit7), "7");
    EXPECT_EQ(keyName(Key::Count), "");
}

TEST(KeyNamesTest, OtherWordsNameNoKey) {
    for (std::string_view word : {"", "W", "Space", "space ", "f1", "shift", "10", "escapee"})
        EXPECT_FALSE(keyFromName(word)) << "'" << word << "'";
}

}  // namespace
}  // namespace sl
