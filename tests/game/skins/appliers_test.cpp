// Putting items on characters: the catalogue's items in use, the weapon kind,
// packages, items worn for one level, the package trial, the follower pet, the
// preview character and pickups.
#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/player/follow_player.h"
#include "game/skins/pickup.h"
#include "game/skins/skin_rules.h"
#include "game/skins/switch_skin_selected.h"
#include "tests/game/skins/skins_fixture.h"

namespace sl::game::test {
namespace {

// weopenKind matches whole names and yields an optional. The kind doesn't follow from the look of
// the name: the spear and the shield count as Disc, the axe and the hammer as Butcher. The
// spellings are keys, so "IromMan_Weopen" gives a kind while the tidier "IronMan_Weopen" gives
// none.
TEST(WeopenNames, EveryFixedWeaponNameGivesItsKind) {
    const std::pair<const char*, WeopenType> table[] = {
        {"Knife1", WeopenType::Knife},
        {"Knife2", WeopenType::Knife},
        {"Knife3", WeopenType::Knife},
        {"Knife4", WeopenType::Knife},
        {"Disc1", WeopenType::Disc},
        {"Disc2", WeopenType::Disc},
        {"Disc3", WeopenType::Disc},
        {"Spear", WeopenType::Disc},
        {"Shield_CaptainAmerica", WeopenType::Disc},
        {"Butcher_knife1", WeopenType::Butcher},
        {"Butcher_knife2", WeopenType::Butcher},
        {"Axe_weapon", WeopenType::Butcher},
        {"Hammer_Thor", WeopenType::Butcher},
        {"IromMan_Weopen", WeopenType::ironman},
        {"GogoWeopen", WeopenType::gogo},
        {"", WeopenType::Knife},
    };
    for (const auto& [name, kind] : table)
        EXPECT_EQ(skinrules::weopenKind(name), kind) << name;
    // Exact names only: other names leave the kind as it was.
    for (const char* other : {"knife1", "IronMan_Weopen", "Knife5", "Axe"})
        EXPECT_EQ(skinrules::weopenKind(other), std::nullopt) << other;
}

// unpack turns a package name into three records in a fixed order: hat, body material, weapon. The
// caller's flag sets the state they carry: true gives useIt, false gives none.
TEST(PackageNames, UnpackSplitsAtEverySlash) {
    Skin p;
    p.name = "Iron_Helmet/Skin_Iron/IromMan_Weopen";
    p.type = SkinType::special;
    const auto inUse = skinrules::unpack(p, true);
    ASSERT_TRUE(inUse);
    EXPECT_EQ(inUse->hat.name, "Iron_Helmet");
    EXPECT_EQ(inUse->hat.type, SkinType::hat);
    EXPECT_EQ(inUse->material.name, "Skin_Iron");
    EXPECT_EQ(inUse->material.type, SkinType::skin);
    EXPECT_EQ(inUse->weapon.name, "IromMan_Weopen");
    EXPECT_EQ(inUse->weapon.type, SkinType::wap);
    EXPECT_EQ(inUse->weapon.state, SkinState::useIt);
    EXPECT_EQ(skinrules::unpack(p, false)->hat.state, SkinState::none);
    // Pieces after the third are dropped and not joined to it: "a/b/c/d" gives the weapon "c", not
    // "c/d".
    p.name = "a/b/c/d";
    EXPECT_EQ(skinrules::unpack(p, false)->weapon.name, "c");
    // Two slashes in a row still make three pieces, the middle one empty, so the package is
    // accepted.
    p.name = "a//c";
    EXPECT_EQ(skinrules::unpack(p, false)->material.name, "");
    // Fewer than two slashes can't fill the three slots, so there is no result at all, not a
    // partly filled one.
    for (const char* bad : {"", "a", "a/b"}) {
        p.name = bad;
        EXPECT_FALSE(skinrules::unpack(p, false)) << bad;
    }
}

class AppliersTest : public SkinsFixture {
protected:
    void SetUp() override { startWith(); }
    // Writes the states straight into the catalogue and raises no event. A character picks them up
    // when its root is activated, so call this before that.
    void inUse(std::initializer_list<Item> items) {
        for (Item i : items) {
            at(i).state = SkinState::useIt;
            at(i).toWatch = false;
        }
    }
};

TEST_F(AppliersTest, TheAxeInUseGivesTheButcherKindAndOnlyTheAxe) {
    inUse({kAxe, kCap, kRed, kSun});
    CharacterModel c = character();
    c.root->setActive(true);
    EXPECT_EQ(SharedFlags::weopenType, WeopenType::Butcher);
    EXPECT_TRUE(c.on("Axe_weapon"));
    // Hammer_Thor has the same Butcher kind as the axe and still stays off: the object shown is
    // picked by its name, not by its kind.
    for (const char* other : {"Knife1", "Disc1", "IromMan_Weopen", "Hammer_Thor"})
        EXPECT_FALSE(c.on(other)) << other;
    EXPECT_TRUE(c.on("Cap"));
    EXPECT_TRUE(c.on("Glasses_Sun"));
    EXPECT_EQ(c.material(), "Skin_Red");
}

TEST_F(AppliersTest, RemovingTheWeaponLeavesNoKindAndNoWeapon) {
    inUse({kAxe});
    CharacterModel c = character();
    c.root->setActive(true);
    // The state is lowered before the event is raised, in the order a release needs here: the
    // applier is only told which record was removed.
    at(kAxe).state = SkinState::buyIt;
    EventController::removeSkin.raise(&at(kAxe));
    EXPECT_EQ(SharedFlags::weopenType, WeopenType::none);
    EXPECT_FALSE(c.on("Axe_weapon"));
}

TEST_F(AppliersTest, APackageShowsItsHatWeaponAndBodyAndRemovingItRestoresTheDefault) {
    // One record fills three slots and sets the weapon kind, so taking it off has to undo all
    // four.
    inUse({kIron});
    CharacterModel c = character();
    c.root->setActive(true);
    EXPECT_TRUE(c.on("Iron_Helmet"));
    EXPECT_TRUE(c.on("IromMan_Weopen"));
    EXPECT_EQ(c.material(), "Skin_Iron");
    EXPECT_EQ(SharedFlags::weopenType, WeopenType::ironman);

    at(kIron).state = SkinState::buyIt;
    EventController::removeSkin.raise(&at(kIron));
    EXPECT_FALSE(c.on("Iron_Helmet"));
    EXPECT_FALSE(c.on("IromMan_Weopen"));
    // Removal puts on the default material. It doesn't bring back the "Authored" one that the body
    // had before it was dressed.
    EXPECT_EQ(c.material(), "Default");
    EXPECT_EQ(SharedFlags::weopenType, WeopenType::none);
}

TEST_F(AppliersTest, ABodySkinWithoutItsMaterialLeavesTheBodyAsItIs) {
    // The record is renamed so that no material matches it. The lookup then fails, and the body
    // must keep what it has and not fall back to "Default".
    at(kRed).name = "Skin_Missing";
    inUse({kRed});
    CharacterModel c = character();
    c.root->setActive(true);
    EXPECT_EQ(c.material(), "Authored");
}

TEST_F(AppliersTest, UsingAnItemReDressesAndReleasesWhatTheCallerDidNot) {
    inUse({kAxe});
    CharacterModel c = character(true);
    c.root->setActive(true);
    // The default weapon put on without the shop's release: the axe goes.
    at(kKnife).state = SkinState::useIt;
    // The event is raised with two weapons marked useIt. The applier settles this itself: the
    // knife it was handed stays, and the axe goes back to buyIt, still owned, both in memory and
    // in the save file.
    EventController::useSkin.raise(&at(kKnife));
    EXPECT_EQ(at(kAxe).state, SkinState::buyIt);
    EXPECT_TRUE(c.on("Knife1"));
    EXPECT_FALSE(c.on("Axe_weapon"));
    EXPECT_EQ(SharedFlags::weopenType, WeopenType::Knife);
    EXPECT_EQ(fileRecord().record.state[kAxe], static_cast<int>(SkinState::buyIt));
}

TEST_F(AppliersTest, AWeaponWornForTheLevelIsPutOnAgainAtGameStart) {
    inUse({kAxe});
    CharacterModel c = character(true);
    c.root->setActive(true);
    // getSkinstart hands over an item for this level only. It replaces the axe on the character,
    // but the disc's record keeps the state none, as the last check shows.
    EventController::getSkinstart.raise(&at(kDisc));
    EXPECT_TRUE(c.on("Disc1"));
    EXPECT_FALSE(c.on("Axe_weapon"));
    EXPECT_EQ(SharedFlags::weopenType, WeopenType::Disc);
    // The catalogue's weapon applied again in between...
    EventController::useSkin.raise(&at(kAxe));
    EXPECT_TRUE(c.on("Axe_weapon"));
    // ...and the trial weapon is back when play starts.
    EventController::gameStart.raise(true);
    EXPECT_TRUE(c.on("Disc1"));
    EXPECT_FALSE(c.on("Axe_weapon"));
    EXPECT_EQ(SharedFlags::weopenType, WeopenType::Disc);
    EXPECT_EQ(at(kDisc).state, SkinState::none);
}

TEST_F(AppliersTest, APackageTrialShowsTheEffectAt0_2PutsItOnAt0_5AndEndsTheEffectAt5_5) {
    // The trial is taken from skinSetter when the player is activated, so it must be set first.
    // Activation also raises nbtest to 1.
    SharedFlags::skinSetter = handle(kThor);
    CharacterModel c = character(true);
    Object& magic = *c.applier->Magic;
    c.root->setActive(true);
    EXPECT_EQ(SharedFlags::nbtest, 1);
    // The times below count from the activation, which started the trial, and not from the start
    // of the world.
    const double t0 = world->time().time;
    auto at_ = [&](double t) {
        // The small tolerance keeps rounding in the summed frame times from costing one frame more
        // than asked for.
        while (world->time().time - t0 < t - 1e-6)
            frames(1);
    };
    // The effect is checked one frame before and one frame after 0.2 s. The package must still be
    // off at the second check, since it follows only at 0.5 s.
    at_(0.2 - kDt);
    EXPECT_FALSE(magic.activeSelf());
    at_(0.2 + kDt);
    EXPECT_TRUE(magic.activeSelf());
    EXPECT_FALSE(c.on("Thor_Helmet"));
    at_(0.5 + kDt);
    EXPECT_TRUE(c.on("Thor_Helmet"));
    EXPECT_TRUE(c.on("Hammer_Thor"));
    EXPECT_EQ(c.material(), "Skin_Thunder");
    EXPECT_EQ(SharedFlags::weopenType, WeopenType::Butcher);
    at_(5.45);
    EXPECT_TRUE(magic.activeSelf());
    at_(5.5 + 3 * kDt);  // each wait resumes on the frame after it ends
    EXPECT_FALSE(magic.activeSelf());
    // The catalogue is untouched by a trial.
    EXPECT_EQ(at(kThor).state, SkinState::Lock);
}

TEST_F(AppliersTest, ReEnablingThePlayerTakesOffWhatWasReleasedMeanwhile) {
    inUse({kCap, kSun, kAxe, kRed});
    CharacterModel c = character(true);
    c.root->setActive(true);
    c.root->setActive(false);
    // No removeSkin is raised for these changes, so the applier can learn of them only when it is
    // enabled again. It must therefore clear slots that have nothing in use, as well as fill the
    // others.
    for (Item i : {kCap, kSun, kAxe, kRed})
        at(i).state = SkinState::buyIt;
    c.root->setActive(true);
    EXPECT_FALSE(c.on("Cap"));
    EXPECT_FALSE(c.on("Glasses_Sun"));
    EXPECT_FALSE(c.on("Axe_weapon"));
    EXPECT_EQ(c.material(), "Default");
}

TEST_F(AppliersTest, ThePlayersPetIsOneFollowerAtItsPlace) {
    inUse({kCat});
    auto pet = world->createDetached("Pet_Cat");
    pet->addComponent<FollowPlayer>();
    auto other = world->createDetached("Pet_Dog");
    CharacterModel c = character(true);
    Object& spot = world->createObject("PetPos");
    spot.transform().setPosition({3, 0, 1});
    // The prefab is chosen by the record's name: Pet_Cat is in use, so Pet_Dog must not be the one
    // copied.
    c.applier->PetPrefabs = {pet.get(), other.get()};
    c.applier->PetPos = &spot.transform();
    c.root->setActive(true);
    Object* follower = c.applier->petFollow();
    ASSERT_NE(follower, nullptr);
    EXPECT_EQ(follower->name(), "Pet_Cat");
    EXPECT_TRUE(follower->activeInHierarchy());
    EXPECT_EQ(follower->transform().position(), (Vec3{3, 0, 1}));
    EXPECT_EQ(follower->getComponent<FollowPlayer>()->target.get(), &c.root->transform());
    // Dressing again replaces it.
    EventController::useSkin.raise(&at(kCat));
    Object* second = c.applier->petFollow();
    EXPECT_NE(second, follower);
    // Destruction is only queued at this point. No frame has run since, so the old follower can
    // still be read and compared with the new one.
    EXPECT_TRUE(follower->destroyQueued());
    // The follower is an object apart from the player, so disabling the player has to queue its
    // destruction as well.
    c.root->setActive(false);
    EXPECT_TRUE(second->destroyQueued());
    frames(1);
}

TEST_F(AppliersTest, ThePreviewShowsATappedItemInItsSlotOnlyAndClearsWhenHidden) {
    inUse({kAxe});
    Object& o = world->createObject("Preview");
    o.setActive(false);
    CharacterModel model = character();
    auto& preview = o.addComponent<SwitchSkinSelected>();
    // The preview works on the wardrobe lists of a model whose own root this test doesn't
    // activate, so the changes checked below come from the preview.
    preview.HatObject = model.applier->HatObject;
    preview.Weopen = model.applier->Weopen;
    preview.GlasesObject = model.applier->GlasesObject;
    preview.Pet = model.applier->Pet;
    preview.SkinsObjetcs = model.applier->SkinsObjetcs;
    preview.UsefulMaterial = model.applier->UsefulMaterial;
    preview.DefaultSkin = model.applier->DefaultSkin;
    o.setActive(true);
    // None of the items tapped below has the kind gogo. If the preview wrote the shared kind, the
    // disc or the package would replace this value.
    SharedFlags::weopenType = WeopenType::gogo;
    EventController::switchKin.raise(&at(kCap));
    EventController::switchKin.raise(&at(kDisc));
    EXPECT_TRUE(model.on("Cap"));
    EXPECT_TRUE(model.on("Disc1"));
    // HatSkin remembers the single hat that was tapped. The package later shows its own helmet
    // without changing it.
    EXPECT_EQ(preview.HatSkin, &at(kCap));
    EventController::switchKin.raise(&at(kIron));
    EXPECT_TRUE(model.on("Iron_Helmet"));
    EXPECT_TRUE(model.on("IromMan_Weopen"));
    EXPECT_FALSE(model.on("Disc1"));
    EXPECT_EQ(model.material(), "Skin_Iron");
    EXPECT_EQ(preview.HatSkin, &at(kCap));
    EXPECT_EQ(SharedFlags::weopenType, WeopenType::gogo);
    EXPECT_EQ(at(kIron).state, SkinState::Lock);
    o.setActive(false);
    EXPECT_FALSE(model.on("Iron_Helmet"));
    EXPECT_EQ(model.material(), "Default");
    // The flag is shared state that outlives this test's objects, so it is put back for the tests
    // that follow.
    SharedFlags::weopenType = WeopenType::none;
}

TEST_F(AppliersTest, APickupDressesThePlayerAndGoesWithItsWholeHierarchy) {
    CharacterModel c = character(true);
    c.root->addComponent<SphereCollider>().radius = 0.5f;
    c.root->addComponent<Rigidbody>().isKinematic = true;
    Object& level = world->createObject("Level");
    Object& pickup = world->createObject("Pickup");
    pickup.transform().setParent(&level.transform(), false);
    pickup.setTag("pickup");
    auto& p = pickup.addComponent<Pickup>();
    // The pickup carries a record of its own, not the catalogue's. The crown is worn while the
    // catalogue's crown stays at none.
    p.thisskin = item("Crown", SkinType::hat);
    Object& power = world->createObject("PowerUp");
    power.setActive(false);
    p.PowerUp = &power;
    Object& shape = world->createObject("Shape");
    shape.transform().setParent(&pickup.transform(), false);
    // The trigger sits on this child, and the pickup above it has the same tag. Touching the child
    // must switch off the tagged parent, while the untagged level above stays active.
    shape.setTag("pickup");
    auto& trigger = shape.addComponent<SphereCollider>();
    trigger.isTrigger = true;
    trigger.radius = 0.5f;
    // Both spheres have a radius of 0.5, so they meet only within 1 unit. At 5 units the first
    // frames must leave the pickup alone.
    pickup.transform().setPosition({5, 0, 0});
    c.root->setActive(true);
    frames(3);
    EXPECT_TRUE(pickup.activeSelf());
    c.root->transform().setPosition({5, 0, 0});
    frames(3);
    EXPECT_TRUE(c.on("Crown"));
    EXPECT_FALSE(pickup.activeSelf());
    EXPECT_TRUE(level.activeSelf());
    EXPECT_TRUE(power.activeSelf());
    EXPECT_EQ(at(kCrown).state, SkinState::none);
}

}  // namespace
}  // namespace sl::game::test
