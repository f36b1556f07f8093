// Shared assets: loading once, caching, and the names loaders accept.
#include <gtest/gtest.h>

#include "engine/core/asset_store.h"

namespace sl {
namespace {

struct Thing {
    std::string name;
};

TEST(AssetStoreTest, LoadsOnceAndSharesTheAsset) {
    AssetStore store;
    int loads = 0;
    // The loader counts its calls and captures the counter by reference. It reports failure by
    // returning null with the reason in error.
    store.setLoader<Thing>(
        [&](AssetStore&, std::string_view name, std::string& error) -> std::shared_ptr<Thing> {
            ++loads;
            if (name == "missing") {
                error = "no such thing";
                return nullptr;
            }
            return std::make_shared<Thing>(Thing{std::string(name)});
        });
    auto a = store.get<Thing>("box");
    auto b = store.get<Thing>("box");
    ASSERT_TRUE(a);
    // Both handles point to the same object, and the count of 1 shows that the second get came
    // from the cache without calling the loader.
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(loads, 1);
    std::string error;
    EXPECT_FALSE(store.get<Thing>("missing", &error));
    EXPECT_EQ(error, "no such thing");
    EXPECT_FALSE(store.get<int>("anything", &error));  // no loader for the kind
}

TEST(AssetStoreTest, SafeNamesStayInsideTheAssetsFolder) {
    for (const char* ok : {"coin", "humanoid/walk", "a.b/c_d-e"})
        EXPECT_TRUE(AssetStore::isSafeName(ok)) << ok;
    for (const char* bad : {"", "/etc/passwd", "../x", "a/../b", "a//b", "a/", "./a", "a\\b", "."})
        EXPECT_FALSE(AssetStore::isSafeName(bad)) << bad;
    // The explicit length keeps the embedded null character in the name. Built from a plain C
    // string, the view would stop at "a", which is an acceptable name.
    EXPECT_FALSE(AssetStore::isSafeName(std::string_view("a\0b", 3)));
}

}  // namespace
}  // namespace sl
