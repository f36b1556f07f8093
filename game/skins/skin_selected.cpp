// Putting the catalogue's items on a character.
#include "game/skins/skin_selected.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/common/event_controller.h"
#include "game/common/seams.h"
#include "game/common/shared_flags.h"
#include "game/profile/singleton.h"
#include "game/skins/pickup.h"
#include "game/skins/skin_rules.h"

namespace sl::game {

namespace {

// Keeps a model's switched-on objects, body material and weapon kind in step with the catalogue's
// items in use. onEnable dresses the model, then joins the shop's events: a use event runs SetSkin
// and a new dress walk, a remove event clears one kind through RemoveSKin. dress fills the slots
// with catalogue records, or with package parts stored in made_, and shows them. Items worn for
// one level come through StartSkin, which initStart or showPackage lays over the catalogue's
// dressing. The weapon kind lives in SharedFlags rather than in the component, so dressing one
// character changes it for every reader.
bool isBought(const Skin* s) {
    return s && s->state == SkinState::buyIt;
}

// Prefers the loaded material's own name and falls back on the name held by the reference.
const std::string& materialName(const AssetRef<Material>& m) {
    return m.asset ? m.asset->name : m.name;
}

}  // namespace

void SkinSelected::describe(TypeBuilder<SkinSelected>& t) {
    t.field("GlasesObject", &SkinSelected::GlasesObject)
        .field("HatObject", &SkinSelected::HatObject)
        .field("SkinsObjetcs", &SkinSelected::SkinsObjetcs)
        .field("UsefulMaterial", &SkinSelected::UsefulMaterial)
        .field("DefaultSkin", &SkinSelected::DefaultSkin)
        .field("skins", &SkinSelected::skins)
        .field("Weopen", &SkinSelected::Weopen)
        .field("Pet", &SkinSelected::Pet)
        .field("Isplaying", &SkinSelected::Isplaying)
        .field("PetPrefabs", &SkinSelected::PetPrefabs)
        .field("PetPos", &SkinSelected::PetPos)
        .field("isdeath", &SkinSelected::isdeath)
        .field("Magic", &SkinSelected::Magic);
}

void SkinSelected::onEnable() {
    if (Isplaying) {
        InitRemove();
        EventController::getSkinstart.join(*this, &SkinSelected::SetupSkinStart);
        EventController::gameStart.join(*this, &SkinSelected::initStart);
    }
    // The catalogue's items go on first and the level's item second, so the level's item ends up
    // on top when both are of one kind.
    init();
    initStart(false);
    // A count above 1 keeps the trial from starting; the 1 set below still lets it start on a
    // later enable.
    if (Skin* trial = SharedFlags::skinSetter.get(); trial && SharedFlags::nbtest <= 1) {
        startRoutine(ActivateMagic(trial));
        SharedFlags::nbtest = 1;
    }
    // No routine and no effect here: the package shows within this call. showPackage does nothing
    // if the name has fewer than three parts.
    if (isdeath) {
        StartSkin = SharedFlags::skinSetter.get();
        if (StartSkin)
            showPackage(*StartSkin);
    }
    EventController::useSkin.join(*this, &SkinSelected::SetSkin);
    EventController::removeSkin.join(*this, &SkinSelected::RemoveSKin);
}

void SkinSelected::onDisable() {
    EventController::useSkin.leave(*this, &SkinSelected::SetSkin);
    EventController::removeSkin.leave(*this, &SkinSelected::RemoveSKin);
    EventController::getSkinstart.leave(*this, &SkinSelected::SetupSkinStart);
    EventController::gameStart.leave(*this, &SkinSelected::initStart);
    // The follower is an instance of its own in the world, not part of this model, so it has to be
    // destroyed by hand. The next enable makes a new one through dress if a pet is still in use.
    destroyPet();
}

void SkinSelected::init() {
    dress(false);
}

void SkinSelected::SetSkin(Skin* s) {
    // The default weapon and other callers without cards put an item on
    // without the shop's release: apply it here, so one item per kind stays in
    // use (the shop has already done it, and then nothing changes).
    Skins* catalogue = skins.get();
    // The state test comes first, so an event for a record that is not in use never puts it on.
    if (s && catalogue && s->state == SkinState::useIt && skinrules::putOn(*catalogue, *s)) {
        if (Singleton* profile = Singleton::_instance.get())
            profile->save();
    }
    // Dresses from the catalogue rather than from s, because putting one item on may have released
    // others. A null s therefore still refreshes the model.
    dress(true);
}

void SkinSelected::dress(bool fromEvent) {
    // The list copies the four pointers before the loop starts, so RemoveSKin may null the slots
    // meanwhile; empty slots are skipped there. Glasses and pets are left alone, as they combine
    // with everything else.
    for (Skin* s : {HatSkin, WeopenSkin, MaterialSkin, SpecialSkin})
        RemoveSKin(s);
    HatSkin = WeopenSkin = MaterialSkin = SpecialSkin = nullptr;
    Skins* catalogue = skins.get();
    if (!catalogue)
        return;
    for (Skin& r : catalogue->allSkins) {
        const bool inUse = r.state == SkinState::useIt;
        switch (r.type) {
            case SkinType::hat:
                if (inUse) {
                    HatSkin = &r;
                    SetupSkin(HatObject, &r);
                }
                break;
            case SkinType::bette:
                if (inUse) {
                    PetSkin = &r;
                    // The player gets a follower made from a template, while a display character
                    // switches on the pet object it already carries.
                    if (Isplaying)
                        SetupSkinPrefab(r);
                    else
                        SetupSkin(Pet, &r);
                }
                break;
            case SkinType::skin:
                if (inUse) {
                    MaterialSkin = &r;
                    SetupMaterial();
                }
                // With no body skin found so far, the default material goes on, and a later record
                // in use replaces it. With bodies A and B and B in use, A's turn gives the default
                // and B's turn gives B. A package met earlier has filled MaterialSkin and is not
                // overwritten.
                if (fromEvent && !MaterialSkin)
                    SetupMaterial();
                break;
            case SkinType::glasse:
                if (inUse) {
                    GlassesSkin = &r;
                    SetupSkin(GlasesObject, &r);
                }
                break;
            case SkinType::wap:
                if (inUse) {
                    WeopenSkin = &r;
                    Wepon(r);
                    SetupSkin(Weopen, &r);
                }
                if (!fromEvent && r.name.empty())
                    SharedFlags::weopenType = WeopenType::none;
                break;
            case SkinType::special:
                if (inUse) {
                    SpecialSkin = &r;
                    const auto parts = skinrules::unpack(r, true);
                    // Leaves the switch, not the loop: the records after a package whose name does
                    // not split are still applied.
                    if (!parts)
                        break;
                    // unpack returns temporary values, so the slots point at copies stored by
                    // keep, not at catalogue records.
                    HatSkin = keep(parts->hat);
                    SetupSkin(HatObject, HatSkin);
                    MaterialSkin = keep(parts->material);
                    SetupMaterial();
                    WeopenSkin = keep(parts->weapon);
                    Wepon(*WeopenSkin);
                    // Passes the slot instead of the part, because Wepon points WeopenSkin at the
                    // Knife1 record when the part has no name.
                    SetupSkin(Weopen, WeopenSkin);
                }
                break;
        }
    }
}

// Works by kind, not by identity: any hat passed in empties the hat slot and switches off every
// hat object. The record's own state is not touched.
void SkinSelected::RemoveSKin(Skin* s) {
    if (!s)
        return;
    switch (s->type) {
        case SkinType::hat:
            HatSkin = nullptr;
            SetupRemove(HatObject);
            break;
        case SkinType::bette:
            PetSkin = nullptr;
            SetupRemove(Pet);
            break;
        case SkinType::skin:
            MaterialSkin = nullptr;
            defaultMaterial();
            break;
        case SkinType::glasse:
            GlassesSkin = nullptr;
            SetupRemove(GlasesObject);
            break;
        case SkinType::wap:
            WeopenSkin = nullptr;
            SharedFlags::weopenType = WeopenType::none;
            SetupRemove(Weopen);
            break;
        case SkinType::special:
            // A package fills the hat, body and weapon slots as well, so all of them are emptied
            // with it.
            SpecialSkin = nullptr;
            WeopenSkin = nullptr;
            SharedFlags::weopenType = WeopenType::none;
            SetupRemove(Weopen);
            MaterialSkin = nullptr;
            defaultMaterial();
            HatSkin = nullptr;
            SetupRemove(HatObject);
            break;
    }
}

// Drops slots whose record has gone back to buyIt, meaning owned but no longer worn. Package parts
// carry useIt or none from unpack, so these tests pass them by; the dress call that follows in
// onEnable clears their slots.
void SkinSelected::InitRemove() {
    // Slots not applied yet (the first enable) count as not bought.
    if (isBought(GlassesSkin)) {
        GlassesSkin = nullptr;
        SetupRemove(GlasesObject);
    }
    if (isBought(HatSkin)) {
        HatSkin = nullptr;
        SetupRemove(HatObject);
    }
    if (!PetSkin) {
        destroyPet();
    } else if (isBought(PetSkin)) {
        PetSkin = nullptr;
        destroyPet();
    }
    if (isBought(WeopenSkin)) {
        WeopenSkin = nullptr;
        SetupRemove(Weopen);
    }
    // An empty slot also gets the default, so the meshes do not keep an earlier material.
    if (!MaterialSkin) {
        defaultMaterial();
    } else if (isBought(MaterialSkin)) {
        MaterialSkin = nullptr;
        defaultMaterial();
    }
    if (isBought(SpecialSkin))
        SpecialSkin = nullptr;
}

void SkinSelected::initStart(bool /*b*/) {
    if (!StartSkin)
        return;
    // Switches on the objects with the given name and switches off the rest of the list, so the
    // level's item replaces the catalogue's on the model while the slots and record states stay as
    // they were.
    auto only = [](const std::vector<Ref<Object>>& list, const std::string& name) {
        for (const Ref<Object>& o : list) {
            if (Object* obj = o.get())
                obj->setActive(obj->name() == name);
        }
    };
    switch (StartSkin->type) {
        case SkinType::hat:
            only(HatObject, StartSkin->name);
            break;
        case SkinType::glasse:
            only(GlasesObject, StartSkin->name);
            break;
        case SkinType::wap:
            only(Weopen, StartSkin->name);
            Wepon(*StartSkin);
            break;
        case SkinType::special:
            showPackage(*StartSkin);
            break;
        // Pets and body skins are not shown as single level items; a body material can still come
        // with a package.
        case SkinType::bette:
        case SkinType::skin:
            break;
    }
}

void SkinSelected::showPackage(const Skin& package) {
    // Passing false gives the parts the state none, since the package is only worn for this level
    // and is not in use in the catalogue.
    const auto parts = skinrules::unpack(package, false);
    if (!parts)
        return;
    HatSkin = keep(parts->hat);
    MaterialSkin = keep(parts->material);
    // Reads MaterialSkin, so the slot has to be set first.
    SetupMaterial();
    WeopenSkin = keep(parts->weapon);
    for (const Ref<Object>& o : Weopen) {
        if (Object* obj = o.get())
            obj->setActive(obj->name() == WeopenSkin->name);
    }
    // Wepon may repoint WeopenSkin while it runs; its argument still refers to the part stored by
    // keep.
    Wepon(*WeopenSkin);
    for (const Ref<Object>& o : HatObject) {
        if (Object* obj = o.get())
            obj->setActive(obj->name() == HatSkin->name);
    }
}

// A null s ends the level item without changing the model, because initStart returns at once.
void SkinSelected::SetupSkinStart(Skin* s) {
    StartSkin = s;
    initStart(false);
}

void SkinSelected::GetSpecialSkin(Skin* s) {
    if (isLive())
        startRoutine(ActivateMagic(s));
}

// Runs over several frames: the effect goes on at 0.2 s, the package at 0.5 s, and the effect goes
// off at 5.5 s. The record behind s has to outlive the first waits, as only its pointer is held.
Routine SkinSelected::ActivateMagic(Skin* s) {
    co_await WaitSeconds{0.2f};
    if (Object* magic = Magic.get())
        magic->setActive(true);
    StartSkin = s;
    co_await WaitSeconds{0.3f};
    // Reads StartSkin again instead of s, so an item picked up during the wait takes the place of
    // the trial.
    if (StartSkin)
        showPackage(*StartSkin);
    co_await WaitSeconds{5};
    // Looked up again, because the object may have gone during the wait.
    if (Object* magic = Magic.get())
        magic->setActive(false);
}

void SkinSelected::SetupSkin(const std::vector<Ref<Object>>& list, const Skin* s) {
    for (const Ref<Object>& o : list) {
        // A null s matches nothing and switches the whole list off, which is how SetupRemove
        // works.
        if (Object* obj = o.get())
            obj->setActive(s && obj->name() == s->name);
    }
}

void SkinSelected::SetupSkinPrefab(const Skin& s) {
    // Dressing again replaces the follower rather than adding a second one.
    destroyPet();
    for (const Ref<Object>& o : PetPrefabs) {
        Object* prefab = o.get();
        if (!prefab)
            continue;
        if (prefab->name() != s.name) {
            // Templates placed in the world are hidden when they are not the chosen pet; those
            // outside it are left as they are.
            if (prefab->inWorld())
                prefab->setActive(false);
            continue;
        }
        Transform* at = PetPos.get();
        // Without a PetPos the follower starts at the character's own position.
        Object& copy = world().instantiate(*prefab, at ? at->position() : transform().position(),
                                           Quat::identity());
        copy.setActive(true);
        if (Follower* follow = copy.getComponent<Follower>())
            follow->followTarget(&transform());
        PetFollow = &copy;
    }
}

void SkinSelected::SetupRemove(const std::vector<Ref<Object>>& list) {
    SetupSkin(list, nullptr);
}

void SkinSelected::SetupMaterial() {
    if (!MaterialSkin) {
        defaultMaterial();
        return;
    }
    for (const AssetRef<Material>& m : UsefulMaterial) {
        // The first loaded material with the right name is given to all body meshes. If none
        // matches, the meshes keep the material they have.
        if (m.asset && materialName(m) == MaterialSkin->name) {
            for (const Ref<Renderer>& r : SkinsObjetcs) {
                if (Renderer* renderer = r.get())
                    renderer->setSharedMaterial(m.asset);
            }
            return;
        }
    }
}

void SkinSelected::defaultMaterial() {
    if (!DefaultSkin.asset)
        return;
    for (const Ref<Renderer>& r : SkinsObjetcs) {
        if (Renderer* renderer = r.get())
            renderer->setSharedMaterial(DefaultSkin.asset);
    }
}

// Sets the shared weapon kind from the name, then repairs the Knife1 record where needed. It can
// run inside dress's walk over the same catalogue: it changes record fields but never adds or
// removes records, so that walk can go on.
void SkinSelected::Wepon(const Skin& s) {
    // An unknown name leaves the kind set before.
    if (const auto kind = skinrules::weopenKind(s.name))
        SharedFlags::weopenType = *kind;
    // No weapon name stands for the default knife of the catalogue; the knife
    // itself may come from a save that needs mending (below).
    if (!s.name.empty() && s.name != "Knife1")
        return;
    Singleton* profile = Singleton::_instance.get();
    // The profile's catalogue comes first, as that is the one saved below; the component's own is
    // used only without a profile.
    Skins* catalogue = profile ? profile->skins.get() : skins.get();
    if (!catalogue)
        return;
    for (Skin& r : catalogue->allSkins) {
        if (r.name != "Knife1")
            continue;
        bool changed = false;
        if (s.name.empty()) {
            // A weapon without a name puts Knife1 on in the catalogue, which also releases other
            // weapons and packages in use.
            changed = skinrules::putOn(*catalogue, r);
            WeopenSkin = &r;
            SetupSkin(Weopen, &r);
        }
        // Worn, the default knife is owned: saves from before the catalogue
        // said so still offer it for a video.
        if (r.state == SkinState::useIt && r.toWatch) {
            r.toWatch = false;
            changed = true;
        }
        // One save covers both changes above; without a profile they stay in memory only.
        if (changed && profile)
            profile->save();
    }
}

void SkinSelected::onTriggerEnter(Collider& other) {
    if (!other.object().compareTag("pickup"))
        return;
    Pickup* pickup = other.object().getComponentInParent<Pickup>();
    if (!pickup)
        return;
    // Stores a copy, so the level's item does not depend on the pickup, which is switched off
    // below.
    StartSkin = keep(pickup->thisskin);
    initStart(false);
    // The pickup's own hierarchy goes, never the level it stands in.
    Object* root = &pickup->object();
    while (root->parent() && root->parent()->compareTag("pickup"))
        root = root->parent();
    root->setActive(false);
}

void SkinSelected::destroyPet() {
    if (Object* pet = PetFollow.get())
        world().destroy(*pet);
    // Cleared after the destroy, so petFollow gives null and a second call does nothing.
    PetFollow.reset();
}

Skin* SkinSelected::keep(Skin s) {
    // Parts stay valid as long as the component: slots and the item worn for
    // the level may still point at earlier ones (a few per dressing).
    made_.push_back(std::move(s));
    // push_back on a deque leaves references to existing elements valid. A vector could move them
    // and leave the slots and StartSkin dangling.
    return &made_.back();
}

}  // namespace sl::game
