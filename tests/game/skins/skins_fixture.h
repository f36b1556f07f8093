// A profile on a temporary data folder with a small catalogue of every kind,
// and builders for the pieces of the skin screens: a shop screen with its card
// template and tabs, and a character carrying one model object per item.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/common/event_controller.h"
#include "game/common/shared_flags.h"
#include "game/skins/maneger_skins.h"
#include "game/skins/skin_selected.h"
#include "game/skins/skin_start.h"
#include "tests/game/support/profile_fixture.h"

namespace sl::game::test {

// Builds what the skin tests run on: catalogue records, a started profile, a character and a shop
// screen. `startWith` comes first, because it makes the world, swaps in the catalogue and adds the
// materials that `character` and `buildShop` then refer to. Both builders leave their root object
// inactive, so that the caller can finish the fields before switching it on. The `Item` values are
// positions in the catalogue, and cards are matched to records by address, so the order and the
// storage of the records must stay fixed during a test.
inline Skin item(std::string name, SkinType type, int price = 1000, int nbWatch = 1) {
    Skin s;
    s.name = std::move(name);
    s.type = type;
    s.price = price;
    s.toWatch = true;
    s.nbWatch = nbWatch;
    return s;
}

// `item` marks its record as still to watch, so a package clears that again and starts locked. Its
// name joins three parts with slashes, a helmet, a body material and a weapon, each of which
// `character` provides under the same name.
inline Skin package(std::string name, int price = 15000) {
    Skin s = item(std::move(name), SkinType::special, price, 9);
    s.state = SkinState::Lock;
    s.toWatch = false;
    return s;
}

/// Catalogue positions of the small catalogue.
enum Item : std::size_t {
    // Starts at 0 and must follow the order of `smallCatalogue` line by line, because `at` uses
    // the value as an index.
    kCap,
    kCrown,
    kCat,
    kRed,
    kSun,
    kKnife,
    kAxe,
    kDisc,
    kIron,
    kThor,
    // The number of items, 10, not a position.
    kItems
};

// A new record must be added at the same place in `Item`. The axe and the crown differ from the
// defaults with a price of 6000 and two videos, which lets a test see a count that is not finished
// by one reward.
inline std::vector<Skin> smallCatalogue() {
    return {item("Cap", SkinType::hat),
            item("Crown", SkinType::hat, 6000, 2),
            item("Pet_Cat", SkinType::bette),
            item("Skin_Red", SkinType::skin),
            item("Glasses_Sun", SkinType::glasse),
            item("Knife1", SkinType::wap, 500),
            item("Axe_weapon", SkinType::wap, 6000, 2),
            item("Disc1", SkinType::wap, 2500),
            package("Iron_Helmet/Skin_Iron/IromMan_Weopen"),
            package("Thor_Helmet/Skin_Thunder/Hammer_Thor")};
}

/// The model objects a character carries, by list.
struct CharacterModel {
    // The world owns these objects; the pointers are valid as long as it keeps them.
    Object* root = nullptr;
    SkinSelected* applier = nullptr;
    MeshRenderer* body = nullptr;
    // Looks exactly two levels down, at the children of each group. The body and the effect object
    // hang directly under the root, so they are not found by name here.
    Object* find(const std::string& name) const {
        for (const auto& group : root->children())
            for (const auto& o : group->children())
                if (o->name() == name)
                    return o.get();
        return nullptr;
    }
    bool on(const std::string& name) const {
        // A name that is not there counts as off, the same as a model that is switched off, so a
        // misspelt name makes a check for "off" pass.
        Object* o = find(name);
        return o && o->activeSelf();
    }
    std::string material() const {
        // Reads the first material slot only; a body with no material there gives an empty name.
        const Material* m = body->sharedMaterial(0);
        return m ? m->name : "";
    }
};

class SkinsFixture : public ProfileFixture {
protected:
    /// Starts the program with `items` as the catalogue and `coins` coins.
    Singleton& startWith(std::vector<Skin> items = smallCatalogue(), int coins = 0) {
        // The coins are set before the world is made, and the catalogue and materials before scene
        // 0 loads, so the profile that comes up with the scene finds them in place.
        authored.coins = coins;
        newWorld();
        catalogue().allSkins = std::move(items);
        // Named like the body skins of the catalogue, plus the default; `materialRef` later looks
        // them up by these names.
        for (const char* m : {"Default", "Skin_Red", "Skin_Iron", "Skin_Thunder"})
            world->assets().add<Material>(m, std::make_shared<Material>(m));
        EXPECT_TRUE(world->loadSceneNow(0));
        return *Singleton::_instance.get();
    }

    Skin& at(Item i) { return catalogue().allSkins[i]; }
    /// A handle on the catalogue entry at `i`, as the statics keep one.
    SkinHandle handle(Item i) { return SkinHandle(catalogueRef().asset, &at(i)); }
    Singleton& profile() { return *Singleton::_instance.get(); }

    AssetRef<Skins> catalogueRef() {
        return {world->assets().get<Skins>(kCatalogueAsset), std::string(kCatalogueAsset)};
    }
    AssetRef<Material> materialRef(const std::string& name) {
        return {world->assets().get<Material>(name), name};
    }

    /// A character with the items of the small catalogue as model objects
    /// (hats, glasses, weapons and pets, each group a child), body materials
    /// and an effect object. Inactive: the caller sets fields, then activates.
    CharacterModel character(bool playing = false) {
        CharacterModel c;
        Object& root = world->createObject(playing ? "Player" : "Character");
        // Inactive before the component is added, so nothing is applied to the models while the
        // lists are still empty.
        root.setActive(false);
        c.root = &root;
        // Makes one group under the root with a model object for each name, and returns the
        // references in the order given.
        auto group = [&](const char* name, std::vector<std::string> items) {
            std::vector<Ref<Object>> refs;
            Object& g = world->createObject(name);
            g.transform().setParent(&root.transform(), false);
            for (const std::string& n : items) {
                Object& o = world->createObject(n);
                o.transform().setParent(&g.transform(), false);
                // Models start switched off, so one found on later was put on by the code under
                // test.
                o.setActive(false);
                refs.push_back(&o);
            }
            return refs;
        };
        auto& s = root.addComponent<SkinSelected>();
        c.applier = &s;
        // Holds the two hats of the catalogue and the helmets named in the two packages; the
        // weapons below follow the same pattern.
        s.HatObject = group("Hats", {"Cap", "Crown", "Iron_Helmet", "Thor_Helmet"});
        s.GlasesObject = group("Glasses", {"Glasses_Sun"});
        s.Weopen =
            group("Weopens", {"Knife1", "Axe_weapon", "Disc1", "IromMan_Weopen", "Hammer_Thor"});
        s.Pet = group("Pets", {"Pet_Cat"});
        Object& body = world->createObject("Body");
        body.transform().setParent(&root.transform(), false);
        c.body = &body.addComponent<MeshRenderer>();
        // Differs from "Default", so a test can tell a body that was never touched from one set
        // back to the default skin.
        c.body->setSharedMaterial(std::make_shared<Material>("Authored"));
        s.SkinsObjetcs = {c.body};
        s.UsefulMaterial = {materialRef("Skin_Red"), materialRef("Skin_Iron"),
                            materialRef("Skin_Thunder")};
        s.DefaultSkin = materialRef("Default");
        s.skins = catalogueRef();
        s.Isplaying = playing;
        Object& magic = world->createObject("Magic");
        magic.transform().setParent(&root.transform(), false);
        magic.setActive(false);
        s.Magic = &magic;
        return c;
    }

    /// Builds the shop screen (inactive until `open`).
    void buildShop(struct ShopScreen& screen);
    Sprite* sprite(const std::string& name) { return world->assets().get<Sprite>(name).get(); }
};

/// A shop screen: tab buttons for every kind, tab pictures, a coin text, a
/// scroll bar and a card template whose buttons are plain objects.
struct ShopScreen {
    Object* root = nullptr;
    manegerSkins* shop = nullptr;
    Object* content = nullptr;
    Object* buyContent = nullptr;
    // The template is not part of the world, so the screen owns it. The shop keeps a reference to
    // it as its prefab, so the screen must outlive the listing of cards.
    std::unique_ptr<Object> card;
    Text* coins = nullptr;
    std::vector<Image*> tabs;

    /// The cards listed now (old ones leave at the end of the frame).
    std::vector<SkinStart*> cards(Object* list = nullptr) const {
        // With no list given, the main list is read. Cards queued for removal are left out, so the
        // result is right even in the frame of a tab change.
        std::vector<SkinStart*> out;
        for (const auto& c : (list ? list : content)->children())
            if (!c->destroyQueued())
                out.push_back(c->getComponent<SkinStart>());
        return out;
    }
    SkinStart* cardFor(const Skin& s) const {
        // Compares addresses, not names, and searches the main list only; the buy list is not
        // covered.
        for (SkinStart* c : cards())
            if (c->skin == &s)
                return c;
        return nullptr;
    }
};

inline void SkinsFixture::buildShop(ShopScreen& screen) {
    // Registered before the tabs below ask for them. They carry no picture, since the tests look
    // only at the sprite's name.
    for (const char* n : {"tab_on", "tab_off"}) {
        auto sp = std::make_shared<Sprite>();
        world->assets().add<Sprite>(n, sp);
    }
    Object& root = world->createObject("Shop");
    // Stays off until the caller switches it on, when the lists, texts, tabs and template are all
    // set.
    root.setActive(false);
    screen.root = &root;
    auto child = [&](Object& parent, const char* name) -> Object& {
        Object& o = world->createObject(name);
        o.transform().setParent(&parent.transform(), false);
        return o;
    };
    auto& shop = root.addComponent<manegerSkins>();
    screen.shop = &shop;
    shop.skins = catalogueRef();
    Object& content = child(root, "Content");
    content.addComponent<UiRect>();
    screen.content = &content;
    shop.parent = &content.transform();
    Object& buy = child(root, "BuyContent");
    screen.buyContent = &buy;
    shop.parentBuy = &buy.transform();
    Object& coins = child(root, "Coins");
    screen.coins = &coins.addComponent<Text>();
    shop.CoinsText = screen.coins;
    shop.bar = &child(root, "Bar").addComponent<Scrollbar>();
    // Each kind gets an object that carries both the picture and the button, plus a matching pair
    // of sprites.
    for (const char* kind : {"hat", "bette", "skin", "glasse", "wap", "special"}) {
        Object& tab = child(root, (std::string(kind) + "Button").c_str());
        screen.tabs.push_back(&tab.addComponent<Image>());
        shop.buttons.push_back(&tab.addComponent<Button>());
        ImageModel model;
        // The same string as the object's name, for example "hatButton" for the kind "hat".
        model.type = tab.name();
        model.enableImage = {world->assets().get<Sprite>("tab_on"), "tab_on"};
        model.DisableImage = {world->assets().get<Sprite>("tab_off"), "tab_off"};
        shop.imageModels.push_back(model);
    }
    // The card template lives outside the world, as templates do.
    screen.card = world->createDetached("Card");
    Object& card = *screen.card;
    card.addComponent<UiRect>();
    auto& start = card.addComponent<SkinStart>();
    // Each part is created outside the world and handed over to the card, which owns it from then
    // on.
    auto button = [&](const char* name) -> Object& {
        auto o = world->createDetached(name);
        return card.addChild(std::move(o));
    };
    start.useButton = &button("Use");
    start.watchButton = &button("Watch");
    start.buyButton = &button("Buy");
    start.removeButton = &button("Remove");
    Object& lock = button("Lock");
    // The other parts start switched on, so a card has to hide the ones that do not fit its
    // record.
    lock.setActive(false);
    start.LookImage = &lock.addComponent<Image>();
    start.nbWatch = &button("NbWatch").addComponent<Text>();
    start.Price = &button("Price").addComponent<Text>();
    shop.skinPrefab = &card;
}

inline bool shown(const Ref<Object>& o) {
    // Reads the object's own switch, not that of its parents, and an empty reference counts as
    // hidden.
    return o && o->activeSelf();
}

}  // namespace sl::game::test
