// The blow as a player meets it in the shipped levels: on the frame a melee
// hit lands or a projectile strikes, the kill sounds, a burst shows where the
// victim stands and the victim flashes white, squashed; 0.1 s later its corpse
// comes as before. For every weapon family and every enemy kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/render/renderer.h"
#include "game/enemies/dead_event.h"
#include "game/player/hit_burst.h"
#include "game/player/kill_hit_effect.h"
#include "game/player/player_events.h"
#include "game/skins/skin_rules.h"
#include "tests/game/support/flow_world.h"

namespace sl::game::test {
namespace {

/// What a player would see and hear, read after all movement every frame.
struct Seen {
    double time = 0;
    // Bursts still alive, without those already queued for destruction.
    int bursts = 0;
    bool sounding = false;
    int flashed = 0;
    bool whiteFigure = false;
    // Active corpses; one that exists but is switched off is not counted.
    int corpses = 0;
    int enemiesUp = 0;
};

class HitWatch : public Component {
public:
    // Set by the test after the component is added. While it is empty, a frame counts no sound and
    // no flash.
    Ref<KillHitEffect> effect;
    // One entry per frame in order, so neighbouring entries are neighbouring frames.
    std::vector<Seen> seen;

protected:
    void onLateUpdate() override {
        Seen s;
        s.time = world().time().time;
        // An object queued for destruction can still be found in that frame, so it is left out;
        // the bool adds 0 or 1.
        for (HitBurst* b : world().findObjectsOfType<HitBurst>())
            s.bursts += !b->object().destroyQueued();
        const KillHitEffect* fx = effect.get();
        s.sounding = fx && fx->audio && fx->audio->isPlaying();
        for (Object* e : world().findAllWithTag("Ennemie")) {
            ++s.enemiesUp;
            if (!fx || !fx->flashing(*e))
                continue;
            ++s.flashed;
            const Transform* figure = e->transform().find(KillHitEffect::kFigure);
            const auto drawn = figure->object().getComponentsInChildren<Renderer>();
            // The colour is read from the figure's first renderer. With several victims flashing
            // the last would decide, but the test expects exactly one.
            s.whiteFigure = !drawn.empty() && drawn.front()->drawColor() == fx->flashColor;
        }
        for (DeadEvent* d : world().findObjectsOfType<DeadEvent>())
            s.corpses += d->object().activeInHierarchy();
        seen.push_back(s);
    }
};

struct KillRow {
    const char* what;
    int level;
    /// The weapon item worn; empty for the default knife.
    const char* wear;
    WeopenType kind;
};

class KillHit : public FlowWorld, public ::testing::WithParamInterface<KillRow> {
protected:
    /// A returning player at `level` wearing `item`, as bought and used in the shop.
    void startWearing(int level, const std::string& item) {
        // The first start gives access to a profile to edit. Saving and starting again brings the
        // player in through the normal path, and the wait for the scene shows that the saved level
        // was taken up.
        start();
        toLevelScene();
        profile().level = level;
        if (!item.empty()) {
            Skins& catalogue = *profile().skins.get();
            // A name that matches no item leaves the default weapon on, which the check of the
            // weapon kind in the test then catches.
            for (Skin& s : catalogue.allSkins) {
                if (s.name != item)
                    continue;
                s.toWatch = false;
                s.nbWatch = 0;
                s.state = SkinState::buyIt;
                skinrules::putOn(catalogue, s);
            }
        }
        profile().save();
        start();
        ASSERT_TRUE(until([&] { return world->activeScene() == level; }, 4));
    }
};

TEST_P(KillHit, TheBlowShowsAndSoundsOnItsFrameAndTheCorpseStillComesAFifthOfASecondLater) {
    const KillRow& row = GetParam();
    startWearing(row.level, row.wear);
    play();
    realSeconds(0.5);
    ASSERT_EQ(PlayerEvents::weopenType, row.kind) << "the weapon in hand";
    auto* effect = find("Player").getComponent<KillHitEffect>();
    ASSERT_NE(effect, nullptr);
    ASSERT_TRUE(effect->audio && effect->audio->clip.name == "kill");
    // The watch is added before the kill begins, so that there are quiet frames on record to
    // compare the hit with.
    HitWatch& watch = world->createObject("HitWatch").addComponent<HitWatch>();
    watch.effect = effect;
    killEnemies(1);
    realSeconds(0.8);

    const std::vector<Seen>& s = watch.seen;
    // The first frame with a burst is taken as the moment of the hit, and everything else is
    // measured from it.
    size_t hit = 0;
    while (hit < s.size() && s[hit].bursts == 0)
        ++hit;
    ASSERT_LT(hit, s.size()) << "no burst";
    // The frame before the hit is read below, so there has to be one.
    ASSERT_GT(hit, 0u);
    EXPECT_TRUE(s[hit].sounding) << "the kill sounds on the frame of the hit";
    EXPECT_FALSE(s[hit - 1].sounding) << "and not before";
    EXPECT_EQ(s[hit].flashed, 1) << "the victim flashes";
    EXPECT_TRUE(s[hit].whiteFigure) << "white";
    EXPECT_EQ(s[hit].corpses, 0);
    EXPECT_EQ(s[hit].enemiesUp, s[hit - 1].enemiesUp) << "the victim is still there";

    size_t corpse = hit;
    while (corpse < s.size() && s[corpse].corpses == 0)
        ++corpse;
    ASSERT_LT(corpse, s.size()) << "no corpse";
    const double delay = s[corpse].time - s[hit].time;
    // The small allowance is for rounding. Above, two and a half frames at 60 per second are
    // allowed, so the corpse may come between 0.1 s and about 0.142 s after the hit.
    EXPECT_GE(delay, 0.1 - 1e-6) << "the corpse keeps its time";
    EXPECT_LE(delay, 0.1 + 2.5 / 60);
    // One enemy fewer in the very frame the corpse appears: no frame shows both, and none shows
    // neither.
    EXPECT_EQ(s[corpse].enemiesUp, s[hit].enemiesUp - 1) << "and the victim goes with it";
    // Goes from the hit up to, but not including, the corpse's frame, so a gap of a single frame
    // in the burst or the flash fails.
    for (size_t i = hit; i < corpse; ++i) {
        EXPECT_GE(s[i].bursts, 1) << "the burst lasts until the corpse comes";
        EXPECT_EQ(s[i].flashed, 1);
    }
    // The last frame recorded, well after the corpse, shows that nothing of the effect is left
    // behind.
    EXPECT_EQ(s.back().bursts, 0) << "the burst ends itself";
    EXPECT_EQ(s.back().flashed, 0);
    EXPECT_FALSE(find("Player").getComponent<PlayerEvents>()->attacking());
}

// Three rows fight on level 2 with different weapons, and two keep the knife but change the level
// to meet other enemies. An empty item skips the catalogue, and the kind must match what the item
// puts in the hand.
INSTANTIATE_TEST_SUITE_P(
    Shipped, KillHit,
    ::testing::Values(
        KillRow{"knife", 2, "", WeopenType::Knife}, KillRow{"disc", 2, "Disc1", WeopenType::Disc},
        KillRow{"shot", 2, "Iron_Helmet/Skin_Iron/IromMan_Weopen", WeopenType::ironman},
        KillRow{"drone", 20, "", WeopenType::Knife}, KillRow{"wanderer", 6, "", WeopenType::Knife}),
    [](const ::testing::TestParamInfo<KillRow>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace sl::game::test
