// Item trials and progress rewards: the item try panel, the progress item
// screen, the special package bar and offer, and the catalogue reset.
#include <gtest/gtest.h>

#include "game/level/game_control.h"
#include "game/skins/bg_special_controller.h"
#include "game/skins/items_panel_controller.h"
#include "game/skins/progress_manager.h"
#include "game/skins/reseat_skins.h"
#include "game/skins/special_item_progress.h"
#include "tests/game/skins/skins_fixture.h"

namespace sl::game::test {
namespace {

class ProgressTest : public SkinsFixture {
protected:
    GameControl* control = nullptr;

    /// Starts in the first level scene (build index 2 of 5) with a game
    /// controller for level `levelIndex`, inactive as the level authors it.
    void toLevel(int levelIndex = 7, std::vector<Skin> items = smallCatalogue()) {
        // Adds the two level scenes behind those the fixture already has, so that a change from
        // scene 2 to scene 3 has somewhere to go.
        for (int i = 0; i < 2; ++i)
            scenes.scenes.push_back(
                [](World& w, auto& roots) { roots.push_back(w.createDetached("Level")); });
        startWith(std::move(items));
        ASSERT_TRUE(world->loadSceneNow(2));
        Object& gc = world->createObject("GameControl");
        gc.setActive(false);
        control = &gc.addComponent<GameControl>();
        control->LevelIndex = levelIndex;
    }
    // Made inactive so that a test can fill in the component's fields first. Activating the object
    // is then the opening of the screen.
    Object& panel(const char* name) {
        Object& o = world->createObject(name);
        o.setActive(false);
        o.addComponent<Image>();
        return o;
    }
    /// Frames until the pending scene load has happened.
    int sceneAfterLoad() {
        frames(2);
        return world->activeScene();
    }
};

// --- Progress item ---

struct ProgressScreen {
    ProgressManager* manager = nullptr;
    Image* bar = nullptr;
    Text* steps = nullptr;
    Object* use = nullptr;
    Object* watch = nullptr;
};

class ProgressItemTest : public ProgressTest {
protected:
    ProgressScreen screen;

    // Needs toLevel first, since it uses the world and hands the screen the game controller made
    // there.
    void build() {
        Object& o = panel("ProgressItem");
        auto& m = o.addComponent<ProgressManager>();
        screen.manager = &m;
        m.skins = catalogueRef();
        m.gameControl = control;
        Object& bar = world->createObject("Bar");
        screen.bar = &bar.addComponent<Image>();
        screen.bar->type = ImageType::Filled;
        m.SlideItemSkin = screen.bar;
        screen.steps = &world->createObject("Steps").addComponent<Text>();
        m.NbVideo = screen.steps;
        Object& use = world->createObject("Use");
        // Starts hidden, so that finding it active later proves that the screen showed it once the
        // item was owned.
        use.setActive(false);
        m.UseButton = &use.addComponent<Button>();
        screen.use = &use;
        Object& watch = world->createObject("Watch");
        m._watchButton = &watch.addComponent<Button>();
        screen.watch = &watch;
    }
    // The screen does its work on becoming active, so the object must be switched off again before
    // another opening can count.
    void openOnce() {
        screen.manager->object().setActive(true);
        screen.manager->object().setActive(false);
    }
};

TEST_F(ProgressItemTest, TwoOpeningsBringAnItemDownToOneVideoThatOwnsIt) {
    toLevel(7);
    build();
    openOnce();
    // The first record with two steps or more, marked and not lowered.
    EXPECT_EQ(screen.manager->current(), &at(kCrown));
    EXPECT_TRUE(at(kCrown).inProgress);
    EXPECT_EQ(at(kCrown).nbWatch, 2);
    // Two steps left show a half-full bar, and one step left shows a full one. The full bar
    // therefore means one video to go, not an item already owned.
    EXPECT_FLOAT_EQ(screen.bar->fillAmount(), 0.5f);
    EXPECT_EQ(screen.steps->text, "2");
    // Opening the screen also moves the profile on from the controller's level, 7 + 1 = 8, and
    // writes it to the file.
    EXPECT_EQ(profile().level, 8);
    EXPECT_EQ(fileRecord().record.level, 8);

    // The second opening stays open for a video.
    screen.manager->object().setActive(true);
    EXPECT_EQ(screen.manager->current(), &at(kCrown));
    // The crown is already marked inProgress from the first opening, so this one lowers its steps
    // from 2 to 1 and doesn't pick another item.
    EXPECT_EQ(at(kCrown).nbWatch, 1);
    EXPECT_FLOAT_EQ(screen.bar->fillAmount(), 1.0f);
    EXPECT_EQ(fileRecord().record.nbWatch[kCrown], 1);

    // The request has to come before the answer. With one step left, the rewarded video makes the
    // crown owned, ends its progress and swaps the watch button for the use button.
    screen.manager->ShowVideo();
    EventController::videoRewarded.raise(true);
    EXPECT_EQ(at(kCrown).state, SkinState::buyIt);
    EXPECT_FALSE(at(kCrown).inProgress);
    EXPECT_FALSE(at(kCrown).toWatch);
    EXPECT_TRUE(screen.use->activeSelf());
    EXPECT_FALSE(screen.watch->activeSelf());
    screen.manager->object().setActive(false);

    // The opening after that starts the next candidate.
    openOnce();
    // The crown is owned now and no longer a candidate, so the search goes on to the axe.
    EXPECT_EQ(screen.manager->current(), &at(kAxe));
    EXPECT_TRUE(at(kAxe).inProgress);
}

TEST_F(ProgressItemTest, AVideoCountsOnlyWhenThisScreenAskedAndEveryAnswerEndsTheRequest) {
    toLevel();
    build();
    screen.manager->object().setActive(true);
    // No ShowVideo came before this reward, so it belongs to some other screen and the steps stay
    // at 2.
    EventController::videoRewarded.raise(true);
    EXPECT_EQ(at(kCrown).nbWatch, 2);
    screen.manager->ShowVideo();
    // The failed answer uses up the request. The reward right after it finds none pending and is
    // ignored, so one request can't be paid by a later video.
    EventController::videoRewarded.raise(false);
    EventController::videoRewarded.raise(true);
    EXPECT_EQ(at(kCrown).nbWatch, 2);
    screen.manager->object().setActive(false);
}

TEST_F(ProgressItemTest, UsingTheWonItemReleasesTheOneInUseAndDressesTheCharacters) {
    toLevel();
    build();
    at(kCap).state = SkinState::useIt;
    at(kCrown).nbWatch = 1;
    at(kCrown).inProgress = true;
    at(kAxe).state = SkinState::buyIt;  // no candidate but the crown
    std::vector<Skin*> used;
    // Records each useSkin event, to show that the refused UseSKin call raises nothing and the
    // later one raises exactly one.
    struct Heard {
        std::vector<Skin*>* out;
        void use(Skin* s) { out->push_back(s); }
    } heard{&used};
    EventController::useSkin.join(heard, &Heard::use);
    // Two steps and no progress mark let the opening choose the crown without lowering it. Two
    // videos are then needed: the first takes it from 2 to 1, the second makes it owned.
    at(kCrown).nbWatch = 2;
    at(kCrown).inProgress = false;
    screen.manager->object().setActive(true);
    screen.manager->UseSKin();  // not owned yet: nothing
    EXPECT_EQ(at(kCrown).state, SkinState::none);
    screen.manager->ShowVideo();
    EventController::videoRewarded.raise(true);
    // Each answer ends its request, so the second video has to be asked for again.
    screen.manager->ShowVideo();
    EventController::videoRewarded.raise(true);
    screen.manager->UseSKin();
    // The event outlives this function and the listener is a local, so it must leave before the
    // test ends.
    EventController::useSkin.leave(heard, &Heard::use);
    EXPECT_EQ(at(kCrown).state, SkinState::useIt);
    // The cap is in the same slot as the crown. It is released to buyIt, not to none, so it stays
    // owned, and the file says the same.
    EXPECT_EQ(at(kCap).state, SkinState::buyIt);
    EXPECT_EQ(used, std::vector<Skin*>{&at(kCrown)});
    EXPECT_EQ(fileRecord().record.state[kCap], static_cast<int>(SkinState::buyIt));
    screen.manager->object().setActive(false);
}

TEST_F(ProgressItemTest, WithNoItemLeftTheScreenTakesTheNextLevelChange) {
    toLevel(5);
    build();
    // A candidate needs two steps or more, so one step on each record leaves nothing to offer.
    for (Skin& s : catalogue().allSkins)
        s.nbWatch = 1;
    screen.manager->object().setActive(true);
    EXPECT_FALSE(screen.manager->object().activeSelf());
    // The same change as every other win exit: the next level scene, even at
    // a multiple of 5.
    EXPECT_EQ(sceneAfterLoad(), 3);
}

// --- Special package bar and offer ---

class SpecialTest : public ProgressTest {
protected:
    SpecialItemProgress* bar = nullptr;
    Image* fill = nullptr;
    Object* winPanel = nullptr;
    Object* itemScreen = nullptr;
    BGSpecialController* offer = nullptr;

    void build() {
        Object& o = panel("SpecialBar");
        bar = &o.addComponent<SpecialItemProgress>();
        bar->Skin = catalogueRef();
        bar->gameControl = control;
        Object& f = world->createObject("Fill");
        fill = &f.addComponent<Image>();
        fill->type = ImageType::Filled;
        // Starts empty, so that the first win's fill from 0 to a quarter can be measured.
        fill->setFillAmount(0);
        bar->BarItem = fill;
        winPanel = &world->createObject("WinPanel");
        bar->BonusePanel = winPanel;
        itemScreen = &panel("ProgressItem");
        bar->ProgressItem = itemScreen;
        Object& offerObject = panel("Offer");
        offer = &offerObject.addComponent<BGSpecialController>();
        offer->gameControl = control;
        offer->WinPanel = winPanel;
        bar->Bgprogress = offer;
    }
    /// One win's opening of the bar, with its fill animation run out.
    void win() {
        // Closing first makes the next line a real opening even if the bar is still up from the
        // win before. No time is run here: a test that checks the fill advances the clock itself.
        bar->object().setActive(false);
        bar->object().setActive(true);
    }
};

TEST_F(SpecialTest, FourWinsFillTheBarAQuarterEachAndTheFourthUnlocksThePackage) {
    toLevel();
    build();
    // Where the fill begins for each win. The package's steps go from 9 to 8, 7, 6 and 5, and each
    // one is worth a quarter of the bar.
    const float starts[] = {0, 0.25f, 0.5f, 0.75f};
    for (int w = 0; w < 4; ++w) {
        SCOPED_TRACE("win " + std::to_string(w + 1));
        win();
        EXPECT_EQ(SpecialItemProgress::skin.get(), &at(kIron));
        // Set to the start; the first of the hundred steps is taken at once.
        EXPECT_NEAR(fill->fillAmount(), starts[w], 0.0026f);
        // Checked before any time is run: the count is lowered and saved on opening and doesn't
        // wait for the animation.
        EXPECT_EQ(at(kIron).nbWatch, 8 - w);
        EXPECT_EQ(fileRecord().record.nbWatch[kIron], 8 - w);
        // A hundred steps at least 0.01 s apart.
        realSeconds(0.5);
        // At 0.01 s or more a step, half a second covers about 50 of the 100 steps, so the bar
        // can't have arrived yet.
        EXPECT_LT(fill->fillAmount(), starts[w] + 0.25f);
        realSeconds(1.2);
        EXPECT_NEAR(fill->fillAmount(), starts[w] + 0.25f, 1e-4);
        EXPECT_EQ(SharedFlags::Topen, w == 3);
        // The fourth win takes the package from Lock to none: it can now be offered for a video,
        // but it isn't owned.
        EXPECT_EQ(at(kIron).state, w == 3 ? SkinState::none : SkinState::Lock);
    }
    EXPECT_TRUE(at(kIron).toWatch);
    EXPECT_FALSE(at(kIron).inProgress);
    EXPECT_EQ(at(kIron).nbWatch, 5);
    // Only one package fills at a time, so the second keeps its lock and its 9 steps until the
    // first is done.
    EXPECT_EQ(at(kThor).state, SkinState::Lock);
    EXPECT_EQ(at(kThor).nbWatch, 9);

    // Continuing opens the offer in place of the win panel.
    bar->OpenBgprogress();
    EXPECT_FALSE(winPanel->activeSelf());
    EXPECT_TRUE(offer->object().activeSelf());
    EXPECT_EQ(offer->offered(), &at(kIron));

    // The next win fills the next package.
    win();
    // The new win clears the flag that the fourth one set. Iron is no longer locked, so the bar
    // turns to Thor.
    EXPECT_FALSE(SharedFlags::Topen);
    EXPECT_EQ(SpecialItemProgress::skin.get(), &at(kThor));
    offer->object().setActive(false);
}

TEST_F(SpecialTest, WithoutAnOfferTheContinueOpensTheItemScreenOnceThenMovesOn) {
    toLevel();
    build();
    win();
    // After one win of four no package is ready, so the first continue swaps the win panel for the
    // item screen and stays in scene 2. The second continue loads the next level.
    bar->OpenBgprogress();
    EXPECT_TRUE(itemScreen->activeSelf());
    EXPECT_FALSE(winPanel->activeSelf());
    EXPECT_EQ(world->activeScene(), 2);
    bar->OpenBgprogress();
    EXPECT_EQ(sceneAfterLoad(), 3);
}

TEST_F(SpecialTest, WithNoLockedPackageTheBarHidesItself) {
    toLevel();
    build();
    // The bar looks for packages in the state Lock. With both owned it finds none, clears its
    // shared record and closes.
    at(kIron).state = at(kThor).state = SkinState::buyIt;
    win();
    EXPECT_FALSE(bar->object().activeSelf());
    // Nothing opens in its place while the win's coins may still be counting.
    EXPECT_FALSE(itemScreen->activeSelf());
    EXPECT_FALSE(SharedFlags::Topen);
    EXPECT_EQ(SpecialItemProgress::skin.get(), nullptr);
}

TEST_F(SpecialTest, AcceptingTheOfferMakesThePackageTheNextLevelsTrial) {
    toLevel();
    build();
    for (int w = 0; w < 4; ++w)
        win();
    bar->OpenBgprogress();
    // A trial running in this level ends at the change; the one won goes on.
    SharedFlags::nbtest = 1;
    SharedFlags::skinSetter = handle(kThor);
    // Only asks for the video. The offer is accepted when the reward arrives, so the two lines
    // can't change places.
    offer->SetSpecialPackage();
    EventController::videoRewarded.raise(true);
    EXPECT_EQ(SharedFlags::skinSetter.get(), &at(kIron));
    EXPECT_EQ(SharedFlags::nbtest, 0);
    EXPECT_FALSE(SharedFlags::Topen);
    EXPECT_EQ(sceneAfterLoad(), 3);
}

TEST_F(SpecialTest, DecliningMovesOnWithoutATrial) {
    toLevel();
    build();
    for (int w = 0; w < 4; ++w)
        win();
    bar->OpenBgprogress();
    // A reward meant for another screen does not accept the offer.
    EventController::videoRewarded.raise(true);
    EXPECT_EQ(SharedFlags::skinSetter.get(), nullptr);
    offer->NoThanksButton("");
    EXPECT_EQ(SharedFlags::skinSetter.get(), nullptr);
    EXPECT_FALSE(SharedFlags::Topen);
    EXPECT_EQ(sceneAfterLoad(), 3);
}

// --- Item try panel ---

class ItemTryTest : public SkinsFixture {
protected:
    ItemsPanelController* panel = nullptr;
    Object* mainMenu = nullptr;

    void open(int level) {
        // Set before startWith, so that the game starts with a profile at this level.
        authored.level = level;
        startWith();
        mainMenu = &world->createObject("MainMenu");
        Object& o = world->createObject("ItemTry");
        o.setActive(false);
        panel = &o.addComponent<ItemsPanelController>();
        panel->skins = catalogueRef();
        panel->MainMenu = mainMenu;
        // The panel decides when it is activated: it either takes the place of the main menu or
        // closes itself and leaves the menu up.
        o.setActive(true);
    }
};

TEST_F(ItemTryTest, OnlyALevelZeroProfileIsOffered) {
    open(3);
    EXPECT_TRUE(mainMenu->activeSelf());
    EXPECT_FALSE(panel->object().activeSelf());
}

TEST_F(ItemTryTest, ARewardedChoiceIsWornForTheLevelAndTheCatalogueIsUntouched) {
    open(0);
    ASSERT_TRUE(panel->object().activeSelf());
    EXPECT_FALSE(mainMenu->activeSelf());
    ASSERT_NE(panel->WeopenSkin, nullptr);
    EXPECT_EQ(panel->WeopenSkin->type, SkinType::wap);
    EXPECT_EQ(panel->HatSkin->type, SkinType::hat);
    EXPECT_EQ(panel->GlassesSkin->type, SkinType::glasse);
    std::vector<Skin*> worn;
    struct Heard {
        std::vector<Skin*>* out;
        void wear(Skin* s) { out->push_back(s); }
    } heard{&worn};
    EventController::getSkinstart.join(heard, &Heard::wear);
    panel->Onclick("wap");
    // The choice is now waiting for its video. Unlike on the progress item screen, a failed answer
    // doesn't end the wait, so the reward that follows still counts.
    EXPECT_TRUE(panel->isBonuseReward());
    EventController::videoRewarded.raise(false);  // closed early: still waiting
    EXPECT_TRUE(panel->object().activeSelf());
    EventController::videoRewarded.raise(true);
    EventController::getSkinstart.leave(heard, &Heard::wear);
    EXPECT_EQ(worn, std::vector<Skin*>{panel->WeopenSkin});
    // The item goes out through getSkinstart alone. Its record stays at none, so nothing is owned
    // after the level.
    EXPECT_EQ(panel->WeopenSkin->state, SkinState::none);
    EXPECT_TRUE(mainMenu->activeSelf());
    EXPECT_FALSE(panel->object().activeSelf());
}

TEST_F(ItemTryTest, ItemsInUseAreNeverOfferedAndAKindWithNothingLeftOffersNothing) {
    authored.level = 0;
    startWith();
    at(kSun).state = SkinState::useIt;  // the only glasses
    at(kKnife).state = SkinState::useIt;
    Object& o = world->createObject("ItemTry");
    o.setActive(false);
    panel = &o.addComponent<ItemsPanelController>();
    panel->skins = catalogueRef();
    // A choice that varies between openings gets twenty chances to hit the knife in use. With the
    // only glasses in use, that slot must be null each time.
    for (int i = 0; i < 20; ++i) {
        o.setActive(true);
        ASSERT_NE(panel->WeopenSkin, nullptr);
        EXPECT_NE(panel->WeopenSkin, &at(kKnife));
        EXPECT_EQ(panel->GlassesSkin, nullptr);
        o.setActive(false);
    }
    o.setActive(true);
    int raised = 0;
    struct Heard {
        int* n;
        void wear(Skin*) { ++*n; }
    } heard{&raised};
    EventController::getSkinstart.join(heard, &Heard::wear);
    // Called directly, without a click or a video. With no glasses chosen there is no record to
    // hand out, so no event may be raised.
    panel->Rewarded("glasse");
    panel->Rewarded("pet");
    EventController::getSkinstart.leave(heard, &Heard::wear);
    EXPECT_EQ(raised, 0);
}

// --- Reset ---

TEST_F(ProgressTest, ReseatSkinsPutsEveryRecordBackToItsStartingOwnership) {
    std::vector<Skin> items = {item("A", SkinType::hat, 1000), item("B", SkinType::hat, 5999),
                               item("C", SkinType::wap, 6000), item("D", SkinType::wap, 9500),
                               item("E", SkinType::skin, 0),   package("a/b/c")};
    // Gives the fields values the reset has to change, so a field it skipped would show. Ordinary
    // items are the exception for inProgress: there the reset leaves true as it is, while for the
    // package it clears it.
    for (Skin& s : items) {
        s.state = SkinState::useIt;
        s.toWatch = false;
        s.nbWatch = 0;
        s.inProgress = true;
    }
    toLevel(7, items);
    // Taken before the reset exists, to show at the end that the reset works on the catalogue in
    // memory and doesn't write the save file.
    const Bytes before = readBytes(savePath());
    Object& o = world->createObject("Reset");
    o.addComponent<ReseatSkins>().skins = catalogueRef();
    frames(1);
    // The steps grow with the number given to item(): 1000 and 5999 give one, 6000 gives two and
    // 9500 three. 0 still gives one, so no item ends up without a step.
    const int expectedSteps[] = {1, 1, 2, 3, 1};
    for (std::size_t i = 0; i < 5; ++i) {
        const Skin& s = catalogue().allSkins[i];
        SCOPED_TRACE(s.name);
        EXPECT_EQ(s.state, SkinState::none);
        EXPECT_TRUE(s.toWatch);
        EXPECT_EQ(s.nbWatch, expectedSteps[i]);
        EXPECT_TRUE(s.inProgress);
    }
    const Skin& p = catalogue().allSkins[5];
    // A package goes back to Lock with its 9 steps, the count from which four wins unlock it, and
    // isn't marked for a video.
    EXPECT_EQ(p.state, SkinState::Lock);
    EXPECT_EQ(p.nbWatch, 9);
    EXPECT_FALSE(p.toWatch);
    EXPECT_FALSE(p.inProgress);
    EXPECT_EQ(readBytes(savePath()), before);
}

}  // namespace
}  // namespace sl::game::test
