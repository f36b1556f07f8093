// The catalogue handle the statics keep: it reads the entry while the
// catalogue holds it there, and null once it does not, never a stale record.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "game/catalogue/skins.h"
#include "game/common/shared_flags.h"

namespace sl::game::test {
namespace {

// Checks that a handle to one entry of a shared skin list gives that entry's address while it
// still stands in the list, and null otherwise. The tests build a fresh list of three, take a
// handle by address, then change the list or the handle and read it again. Setting a value in
// place keeps the handle, while dropping, shortening or replacing the list empties it.
std::shared_ptr<Skins> threeItems() {
    auto skins = std::make_shared<Skins>();
    for (const char* name : {"Knife1", "Cap", "Iron_Helmet/Skin_Iron/IromMan_Weopen"}) {
        Skin s;
        s.name = name;
        skins->allSkins.push_back(s);
    }
    return skins;
}

TEST(SkinHandleTest, ReadsTheEntryWhileTheCatalogueHoldsItThere) {
    auto skins = threeItems();
    const SkinHandle h(skins, &skins->allSkins[1]);
    EXPECT_EQ(h.get(), &skins->allSkins[1]);
    EXPECT_EQ(h->name, "Cap");
    skins->allSkins[1].price = 700;  // a change of the entry's values keeps it
    EXPECT_EQ(h->price, 700);
    EXPECT_TRUE(h == SkinHandle(skins, &skins->allSkins[1]));
    EXPECT_FALSE(h == SkinHandle(skins, &skins->allSkins[2]));
}

TEST(SkinHandleTest, ReadsNullOnceTheEntryIsNoLongerThere) {
    struct Case {
        const char* what;
        std::function<void(std::shared_ptr<Skins>&)> change;
    };
    const Case cases[] = {
        {"the catalogue is gone", [](std::shared_ptr<Skins>& s) { s.reset(); }},
        {"the list is shorter", [](std::shared_ptr<Skins>& s) { s->allSkins.resize(2); }},
        {"another entry stands there",
         [](std::shared_ptr<Skins>& s) { s->allSkins.erase(s->allSkins.begin()); }},
        {"the list was loaded again", [](std::shared_ptr<Skins>& s) { *s = Skins{}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto skins = threeItems();
        // Index 2 is the last of three, so both the resize to two and the erase of the first entry
        // leave that slot past the end of the list.
        SkinHandle h(skins, &skins->allSkins[2]);
        ASSERT_NE(h.get(), nullptr);
        // The reset drops the test's only pointer, so a null answer afterwards also shows that the
        // handle does not keep the catalogue alive.
        c.change(skins);
        EXPECT_EQ(h.get(), nullptr);
        EXPECT_FALSE(h);
        EXPECT_TRUE(h == nullptr);
    }
}

TEST(SkinHandleTest, AnEntryOutsideTheCatalogueGivesANullHandle) {
    auto skins = threeItems();
    Skin loose;
    loose.name = "Cap";
    EXPECT_EQ(SkinHandle(skins, &loose).get(), nullptr) << "same name, not the catalogue's";
    EXPECT_EQ(SkinHandle(nullptr, &skins->allSkins[0]).get(), nullptr);
    EXPECT_EQ(SkinHandle(skins, nullptr).get(), nullptr);
    SkinHandle h(skins, &skins->allSkins[0]);
    h.reset();
    EXPECT_EQ(h.get(), nullptr);
}

}  // namespace
}  // namespace sl::game::test
