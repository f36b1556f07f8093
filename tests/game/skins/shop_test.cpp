// The shop screen and its item cards: lists, buying, videos, use and remove
// with the release rules, and the coin counter.
#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "tests/game/skins/skins_fixture.h"

namespace sl::game::test {
namespace {

// Tests here change catalogue records and coins directly, then act through a card and check three
// places: the record in memory, the card's buttons and texts, and the saved file. A card points at
// the catalogue's own record, so comparing addresses with &at(i) tells which item it shows.
class ShopTest : public SkinsFixture {
protected:
    ShopScreen screen;

    // Order matters: startWith makes the world that buildShop creates objects in, and the root
    // stays inactive until the shop's fields are set, so activation finds them filled and lists
    // the weapons.
    void open(int coins = 0) {
        startWith(smallCatalogue(), coins);
        buildShop(screen);
        screen.root->setActive(true);
    }
    // Searches the main list and skips cards already queued for destruction, so the item's tab
    // must be the one shown. Cards of the buy list are not found here.
    SkinStart& card(Item i) {
        SkinStart* c = screen.cardFor(at(i));
        EXPECT_NE(c, nullptr) << at(i).name << " is not listed";
        return *c;
    }
    /// Shows the tab of `i`'s kind and returns its card.
    SkinStart& listed(Item i) {
        // Every call rebuilds the list, even for the tab already shown. A card reference taken
        // earlier then belongs to a card that is on its way out, so fetch it again.
        screen.shop->listSkin(std::string(enumName(at(i).type)));
        return card(i);
    }
    // Writes the records without saving or refreshing cards. buyIt means owned but not worn, useIt
    // means worn.
    void own(std::initializer_list<Item> items, SkinState state = SkinState::buyIt) {
        for (Item i : items) {
            at(i).state = state;
            // A record still marked toWatch shows the watch and buy buttons even in state buyIt,
            // so the flag has to go for the item to count as owned.
            at(i).toWatch = false;
        }
    }
};

TEST_F(ShopTest, OpeningListsTheWeaponsInCatalogueOrderWithTheWeaponTabSelected) {
    open();
    const std::vector<SkinStart*> cards = screen.cards();
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(cards[0]->skin, &at(kKnife));
    EXPECT_EQ(cards[1]->skin, &at(kAxe));
    EXPECT_EQ(cards[2]->skin, &at(kDisc));
    for (Image* tab : screen.tabs) {
        // Tab objects are named after the kind plus "Button", so the weapon kind "wap" selects
        // "wapButton" and the other five tabs must carry tab_off.
        const bool selected = tab->object().name() == "wapButton";
        EXPECT_EQ(tab->sprite.name, selected ? "tab_on" : "tab_off") << tab->object().name();
    }
    EXPECT_EQ(card(kAxe).Price->text, "6000");
    EXPECT_EQ(card(kAxe).nbWatch->text, "2");
}

TEST_F(ShopTest, ATabChangeReplacesTheCardsAndOldCardsStopListening) {
    open();
    screen.shop->listSkin("hat");
    const std::vector<SkinStart*> hats = screen.cards();
    ASSERT_EQ(hats.size(), 2u);
    EXPECT_EQ(hats[0]->skin, &at(kCap));
    // The weapon cards are gone this frame already for the broadcast: two hat
    // cards listen, nothing else.
    EXPECT_EQ(manegerSkins::changeSkinStat.count(), 2u);
    // children() still counts cards queued for destruction, unlike cards(). The frame lets the
    // three weapon cards go, leaving the two hats.
    frames(1);
    EXPECT_EQ(screen.content->children().size(), 2u);
}

TEST_F(ShopTest, TheBuyListMakesOneCardPerRecordAndGreysItsSelectedTab) {
    open();
    // buildShop leaves buttonsBuy empty, so the test adds two tabs. Their order fixes the indexes
    // checked below: 0 is hat, 1 is wap.
    for (const char* kind : {"hat", "wap"}) {
        Object& tab = screen.root->addChild(world->createDetached(std::string(kind) + "Button"));
        tab.addComponent<Image>();
        screen.shop->buttonsBuy.push_back(&tab.addComponent<Button>());
    }
    screen.shop->listBuy("wap");
    const std::vector<SkinStart*> cards = screen.cards(screen.buyContent);
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(cards[0]->skin, &at(kKnife));
    EXPECT_EQ(cards[2]->skin, &at(kDisc));
    const Color grey{0.5f, 0.5f, 0.5f, 1};
    EXPECT_EQ(screen.shop->buttonsBuy[0]->object().getComponent<Image>()->color, Color::white());
    EXPECT_EQ(screen.shop->buttonsBuy[1]->object().getComponent<Image>()->color, grey);
    // The main list is left as it was.
    EXPECT_EQ(screen.cards().size(), 3u);
    EXPECT_EQ(screen.cards()[0]->skin, &at(kKnife));
}

TEST_F(ShopTest, CardButtonsFollowTheRecord) {
    open();
    struct Case {
        SkinState state;
        bool toWatch;
        bool use, watch, buy, remove, lock;
    };
    // Columns are state, toWatch, then the expected use, watch, buy, remove and lock. Buying stays
    // possible while videos are still to be watched, and a locked item offers no button at all.
    const Case cases[] = {
        {SkinState::none, true, false, true, true, false, false},
        {SkinState::buyIt, true, false, true, true, false, false},  // toWatch first
        {SkinState::none, false, false, false, true, false, false},
        {SkinState::buyIt, false, true, false, false, false, false},
        {SkinState::useIt, false, false, false, false, true, false},
        {SkinState::Lock, false, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        at(kDisc).state = c.state;
        at(kDisc).toWatch = c.toWatch;
        // Relisting builds a new card from the changed record, which is why the card is looked up
        // again in each round.
        screen.shop->listSkin("wap");
        const SkinStart& d = card(kDisc);
        SCOPED_TRACE(std::string(enumName(c.state)) + (c.toWatch ? " toWatch" : ""));
        EXPECT_EQ(shown(d.useButton), c.use);
        EXPECT_EQ(shown(d.watchButton), c.watch);
        EXPECT_EQ(shown(d.buyButton), c.buy);
        EXPECT_EQ(shown(d.removeButton), c.remove);
        EXPECT_EQ(d.LookImage->object().activeSelf(), c.lock);
    }
}

TEST_F(ShopTest, BuyingWithTooFewCoinsChangesNothingAndSavesNothing) {
    // One coin short of the axe's price of 6000, the closest balance that must still be refused.
    open(5999);
    // The whole file is compared before and after, so a changed value in any field would show, not
    // just the coins.
    const Bytes before = readBytes(savePath());
    card(kAxe).buy();
    EXPECT_EQ(profile().coins, 5999);
    EXPECT_EQ(at(kAxe).state, SkinState::none);
    EXPECT_TRUE(at(kAxe).toWatch);
    EXPECT_EQ(readBytes(savePath()), before);
}

TEST_F(ShopTest, BuyingTakesThePriceEndsTheVideosAndTheProgressAndIsSaved) {
    open(7000);
    // Set by hand so that the purchase has a progress mark to clear.
    at(kAxe).inProgress = true;
    SkinStart& axe = card(kAxe);
    axe.buy();
    EXPECT_EQ(profile().coins, 1000);
    EXPECT_EQ(at(kAxe).state, SkinState::buyIt);
    EXPECT_FALSE(at(kAxe).toWatch);
    EXPECT_FALSE(at(kAxe).inProgress);
    EXPECT_TRUE(shown(axe.useButton));
    EXPECT_FALSE(shown(axe.buyButton));
    // Read back from disk, since the checks above would pass on memory alone even if buy() did not
    // save.
    const NrbfReadResult file = fileRecord();
    ASSERT_EQ(file.status, NrbfReadStatus::Ok);
    EXPECT_EQ(file.record.coins, 1000);
    EXPECT_EQ(file.record.state[kAxe], static_cast<int>(SkinState::buyIt));
    EXPECT_FALSE(file.record.toWatch[kAxe]);
}

TEST_F(ShopTest, AnOwnedItemIsNotSoldTwice) {
    // 7000 coins would pay for the axe, so a refusal must come from the record's state and not
    // from the balance.
    open(7000);
    own({kAxe});
    card(kAxe).buy();
    EXPECT_EQ(profile().coins, 7000);
    at(kAxe).state = SkinState::useIt;
    card(kAxe).buy();
    EXPECT_EQ(profile().coins, 7000);
    EXPECT_EQ(at(kAxe).state, SkinState::useIt);
}

TEST_F(ShopTest, OneVideoUnlocksAnItemThatNeedsOne) {
    open();
    SkinStart& disc = card(kDisc);
    disc.ShowVideo();
    EXPECT_TRUE(disc.isWatched());
    // Stands in for the ad's answer. The disc needs one video, so the count goes from 1 to 0 and
    // the item becomes owned without costing coins.
    EventController::videoRewarded.raise(true);
    EXPECT_EQ(at(kDisc).state, SkinState::buyIt);
    EXPECT_EQ(at(kDisc).nbWatch, 0);
    EXPECT_FALSE(at(kDisc).toWatch);
    EXPECT_TRUE(shown(disc.useButton));
    EXPECT_FALSE(shown(disc.watchButton));
    EXPECT_FALSE(shown(disc.buyButton));
    EXPECT_FALSE(shown(disc.removeButton));
    EXPECT_FALSE(disc.isWatched());
    EXPECT_EQ(fileRecord().record.state[kDisc], static_cast<int>(SkinState::buyIt));
}

TEST_F(ShopTest, OnlyTheCardThatAskedCountsAVideoAndEveryAnswerEndsTheRequest) {
    open();
    SkinStart& axe = card(kAxe);
    // Another screen's video: no card asked.
    EventController::videoRewarded.raise(true);
    // Both cards are listed and hear the broadcast; one that counted without having asked would
    // drop the axe to 1 or the disc to 0.
    EXPECT_EQ(at(kAxe).nbWatch, 2);
    EXPECT_EQ(at(kDisc).nbWatch, 1);
    // Closed early: the request ends, nothing is counted.
    axe.ShowVideo();
    EventController::videoRewarded.raise(false);
    // A reward that arrives after the refusal must find no open request; otherwise the axe would
    // fall from 2 to 1 here.
    EventController::videoRewarded.raise(true);
    EXPECT_EQ(at(kAxe).nbWatch, 2);
    // Counted, saved, still to watch.
    axe.ShowVideo();
    EventController::videoRewarded.raise(true);
    EXPECT_EQ(at(kAxe).nbWatch, 1);
    EXPECT_EQ(at(kAxe).state, SkinState::none);
    EXPECT_EQ(axe.nbWatch->text, "1");
    EXPECT_EQ(fileRecord().record.nbWatch[kAxe], 1);
}

TEST_F(ShopTest, UsingAPackageReleasesHatBodyAndWeaponButNotGlassesOrPet) {
    open();
    // Five kinds are worn at once, so one use() shows which are released and which stay.
    own({kCap, kRed, kKnife, kSun, kCat}, SkinState::useIt);
    // Packages start in state Lock, so this one is made owned before it can be put on.
    own({kIron});
    listed(kIron).use();
    EXPECT_EQ(at(kIron).state, SkinState::useIt);
    EXPECT_EQ(at(kCap).state, SkinState::buyIt);
    EXPECT_EQ(at(kRed).state, SkinState::buyIt);
    EXPECT_EQ(at(kKnife).state, SkinState::buyIt);
    EXPECT_EQ(at(kSun).state, SkinState::useIt);
    EXPECT_EQ(at(kCat).state, SkinState::useIt);
    EXPECT_EQ(fileRecord().record.state[kIron], static_cast<int>(SkinState::useIt));

    // Glasses and a pet leave the package on.
    listed(kSun).use();
    listed(kCat).use();
    EXPECT_EQ(at(kIron).state, SkinState::useIt);

    // A hat releases it.
    listed(kCap).use();
    EXPECT_EQ(at(kCap).state, SkinState::useIt);
    EXPECT_EQ(at(kIron).state, SkinState::buyIt);
}

TEST_F(ShopTest, OneItemPerKindAndOnePackageAtATime) {
    open();
    own({kKnife}, SkinState::useIt);
    own({kAxe, kIron, kThor});
    listed(kAxe).use();
    EXPECT_EQ(at(kKnife).state, SkinState::buyIt);
    // The knife's card is read without relisting, so it must have refreshed itself when the axe
    // was put on.
    EXPECT_TRUE(shown(card(kKnife).useButton));
    EXPECT_TRUE(shown(card(kAxe).removeButton));

    listed(kIron).use();
    // Changing packages releases the first one but does not put the axe back on, which the first
    // package had released.
    listed(kThor).use();
    EXPECT_EQ(at(kThor).state, SkinState::useIt);
    EXPECT_EQ(at(kIron).state, SkinState::buyIt);
    EXPECT_EQ(at(kAxe).state, SkinState::buyIt);
}

TEST_F(ShopTest, UseAndRemoveRaiseTheBusEventsAndSave) {
    open();
    own({kAxe});
    struct Heard {
        std::vector<std::string> log;
        void use(Skin* s) { log.push_back("use " + s->name); }
        void remove(Skin* s) { log.push_back("remove " + s->name); }
        void preview(Skin* s) { log.push_back("preview " + s->name); }
    } heard;
    EventController::useSkin.join(heard, &Heard::use);
    EventController::removeSkin.join(heard, &Heard::remove);
    EventController::switchKin.join(heard, &Heard::preview);
    SkinStart& axe = card(kAxe);
    axe.SwitchSkin();
    // A preview raises its own event and leaves the record alone; the axe is worn only after
    // use().
    EXPECT_EQ(at(kAxe).state, SkinState::buyIt);
    axe.use();
    axe.RemoveSkin();
    // The listener is a local object and the events are static, so it has to leave before the test
    // returns.
    EventController::useSkin.leave(heard, &Heard::use);
    EventController::removeSkin.leave(heard, &Heard::remove);
    EventController::switchKin.leave(heard, &Heard::preview);
    EXPECT_EQ(heard.log, (std::vector<std::string>{"preview Axe_weapon", "use Axe_weapon",
                                                   "remove Axe_weapon"}));
    EXPECT_EQ(at(kAxe).state, SkinState::buyIt);
    EXPECT_TRUE(shown(axe.useButton));
    EXPECT_EQ(fileRecord().record.state[kAxe], static_cast<int>(SkinState::buyIt));
}

TEST_F(ShopTest, TheCoinCounterCountsDownInTwentyStepsAfterAHalfSecond) {
    open(1000);
    auto& sound = screen.root->addComponent<AudioSource>();
    sound.clip.asset = AudioClip::tone("count", 440, 0.2f);
    // The clip lasts 0.2 s while the count runs for about 0.76 s, so without looping it would fall
    // silent midway.
    sound.loop = true;
    sound.playOnAwake = false;
    screen.shop->audio = &sound;
    EXPECT_EQ(screen.coins->text, "1000");
    profile().coins = 0;
    // Taken just before save(), because saving, not changing the coins, starts the counter and its
    // delay.
    const double saved = world->time().unscaledTime;
    profile().save();
    std::vector<std::string> shownValues;
    std::vector<double> when;
    bool heardWhileCounting = true;
    for (int i = 0; i < 120; ++i) {
        frames(1);
        const std::string& t = screen.coins->text;
        // Checks the sound on values in between only: "1000" also covers the silent delay and "0"
        // the end.
        if (t != "1000" && t != "0")
            heardWhileCounting = heardWhileCounting && sound.isPlaying();
        // Records a value once, when the text changes, so the list holds the steps however many
        // frames each one lasts.
        if (shownValues.empty() || shownValues.back() != screen.coins->text) {
            shownValues.push_back(screen.coins->text);
            when.push_back(world->time().unscaledTime - saved);
        }
    }
    std::vector<std::string> expected;
    // 1000 coins in twenty steps is 50 a step: 1000, 950, down to 0, which makes 21 texts.
    for (int v = 1000; v >= 0; v -= 50)
        expected.push_back(std::to_string(v));
    EXPECT_EQ(shownValues, expected);
    ASSERT_GE(when.size(), 2u);
    // The first change comes after the 0.5 s delay plus one step of 0.04 s, with up to two frames
    // of slack.
    EXPECT_GE(when[1], 0.54 - 1e-6);
    EXPECT_LT(when[1], 0.54 + 2 * kDt);
    // Nineteen steps remain after the first change, so at least 0.76 s passes before the last.
    EXPECT_GE(when.back() - when[1], 19 * 0.04 - 1e-6);
    EXPECT_TRUE(heardWhileCounting);
    EXPECT_FALSE(sound.isPlaying());
}

TEST_F(ShopTest, ASaveDuringACountStartsOverAndEndsOnTheExactBalance) {
    open(1010);
    profile().coins = 510;
    profile().save();
    // The delay ends at 0.5 s and the count at about 1.3 s, so 0.7 s falls inside it.
    realSeconds(0.7);
    const int midway = manegerSkins::shownCoins(screen.coins);
    EXPECT_LT(midway, 1010);
    EXPECT_GT(midway, 510);
    // A second purchase while counting: one counter goes on, from the text.
    profile().coins = 3;
    profile().save();
    realSeconds(2);
    // The remainder need not split into twenty whole steps: from a text of 885 there would be 882
    // to go. The last text must be the balance itself.
    EXPECT_EQ(screen.coins->text, "3");
    // A balance that grew is shown too.
    profile().coins = 40;
    profile().save();
    // Shorter than the 1.3 s of a full countdown, so a rise has to be on screen sooner than that.
    realSeconds(1);
    EXPECT_EQ(screen.coins->text, "40");
}

TEST_F(ShopTest, LeavingTheShopSceneGoesBackAndCoversTheScreen) {
    open();
    Object& cover = world->createObject("Cover");
    cover.setActive(false);
    screen.shop->EndSkinScene = &cover;
    Singleton::currentsceneIndex = 2;
    screen.shop->LoadPlayScene();
    // The cover must be up at once, before any frame runs, while the scene change itself may take
    // up to three frames.
    EXPECT_TRUE(cover.activeSelf());
    frames(3);
    EXPECT_EQ(world->activeScene(), 2);
}

}  // namespace
}  // namespace sl::game::test
