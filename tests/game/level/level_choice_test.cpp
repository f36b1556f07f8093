// Which record a level scene plays and which build index a level flow load
// lands on.
#include <gtest/gtest.h>

#include "game/level/level_manager.h"
#include "game/level/level_scenes.h"

namespace sl::game::test {
namespace {

std::vector<sl::game::Level> records(std::initializer_list<int> numbers) {
    std::vector<sl::game::Level> out;
    int enemies = 1;
    for (int n : numbers) {
        sl::game::Level r;
        r.LevelIndex = n;
        r.NbEnnemy = enemies++;
        out.push_back(r);
    }
    return out;
}

TEST(LevelChoice, TheRecordForAProfileLevel) {
    const auto levels = records({2, 3, 4, 4, 5, 6, 7});
    struct Case {
        int level;
        int repeatLast;
        int levelIndex;  // of the record played
        int enemies;     // tells the records apart
    };
    const Case cases[] = {
        {3, 5, 3, 2},   {4, 5, 4, 3},  // two records with the same number: the first
        {7, 5, 7, 7},   {8, 5, 8, 3},  // past the last: the last five repeat, first of them
        {12, 5, 12, 7},                // ... the last of them
        {13, 5, 13, 3},                // ... and round again
        {8, 1, 8, 7},                  // a chapter of one repeats the last level
        {9, 0, 9, 7},                  // at least one record repeats
        {8, 99, 8, 1},                 // a chapter longer than the list is the whole list
        {0, 5, 2, 1},                  // below every record: the first, as authored
        {-4, 5, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", repeat " << c.repeatLast);
        auto r = LevelManager::chooseRecord(levels, c.level, c.repeatLast);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->LevelIndex, c.levelIndex);
        EXPECT_EQ(r->NbEnnemy, c.enemies);
    }
    EXPECT_FALSE(LevelManager::chooseRecord({}, 2, 5));
}

TEST(LevelChoice, LoadsStayInsideTheBuildList) {
    struct Case {
        int sceneCount;
        int in;
        int out;
    };
    // A build list of 12: first scene 0, skins 1, level scenes 2..11.
    const Case forLevel[] = {
        {12, 2, 2}, {12, 10, 10}, {12, 11, 11}, {12, 40, 11},
        {12, 0, 2}, {12, -3, 2},  {3, 7, 2},  // one level scene
        {2, 5, 5},                            // none: the world refuses the load itself
    };
    for (const Case& c : forLevel) {
        SCOPED_TRACE(testing::Message() << c.sceneCount << " scenes, level " << c.in);
        EXPECT_EQ(LevelScenes::forLevel(c.sceneCount, c.in), c.out);
    }
    const Case next[] = {{12, 2, 3}, {12, 10, 11}, {12, 11, 11}, {12, 0, 1}, {3, 2, 2}};
    for (const Case& c : next) {
        SCOPED_TRACE(testing::Message() << c.sceneCount << " scenes, after " << c.in);
        EXPECT_EQ(LevelScenes::next(c.sceneCount, c.in), c.out);
    }
}

}  // namespace
}  // namespace sl::game::test
