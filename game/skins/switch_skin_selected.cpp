// The shop's preview character.
#include "game/skins/switch_skin_selected.h"

#include "engine/core/component_registry.h"
#include "game/common/event_controller.h"
#include "game/skins/skin_rules.h"

namespace sl::game {

// Dresses a preview model from the records sent by `switchKin`. `ChangeSkin` stores the record in
// the slot of its kind, then shows the matching object or material, so a new hat leaves the
// glasses and pet as they were. Objects are matched by name within their slot's list, and
// materials are shared across all the listed renderers. Disabling the component empties the slots
// and brings back the default material, so the next visit starts plain.
void SwitchSkinSelected::describe(TypeBuilder<SwitchSkinSelected>& t) {
    t.field("GlasesObject", &SwitchSkinSelected::GlasesObject)
        .field("HatObject", &SwitchSkinSelected::HatObject)
        .field("SkinsObjetcs", &SwitchSkinSelected::SkinsObjetcs)
        .field("UsefulMaterial", &SwitchSkinSelected::UsefulMaterial)
        .field("DefaultSkin", &SwitchSkinSelected::DefaultSkin)
        .field("skins", &SwitchSkinSelected::skins)
        .field("Weopen", &SwitchSkinSelected::Weopen)
        .field("Pet", &SwitchSkinSelected::Pet)
        .field("specialPackages", &SwitchSkinSelected::specialPackages);
}

void SwitchSkinSelected::onEnable() {
    EventController::switchKin.join(*this, &SwitchSkinSelected::ChangeSkin);
}

void SwitchSkinSelected::onDisable() {
    EventController::switchKin.leave(*this, &SwitchSkinSelected::ChangeSkin);
    CloseALL();
}

void SwitchSkinSelected::ChangeSkin(Skin* s) {
    if (!s)
        return;
    switch (s->type) {
        case SkinType::hat:
            HatSkin = s;
            // Passed by address because `SetupSkin` takes null to mean an empty slot.
            SetupSkin(HatObject, &s->name);
            break;
        case SkinType::bette:
            PetSkin = s;
            SetupSkin(Pet, &s->name);
            break;
        case SkinType::skin:
            MaterialSkin = s;
            SetupMaterial();
            break;
        case SkinType::glasse:
            GlassesSkin = s;
            SetupSkin(GlasesObject, &s->name);
            break;
        case SkinType::wap:
            WeopenSkin = s;
            SetupSkin(Weopen, &s->name);
            break;
        case SkinType::special: {
            SpecielSkin = s;
            // If the package cannot be unpacked, only `SpecielSkin` changes and the model keeps
            // its look.
            const auto parts = skinrules::unpack(*s, false);
            if (!parts)
                break;
            SetupSkin(HatObject, &parts->hat.name);
            // Copied into a member because `parts` ends with this block, while `MaterialSkin`
            // keeps pointing at the record afterwards.
            packageMaterial_ = parts->material;
            MaterialSkin = &packageMaterial_;
            SetupMaterial();
            SetupSkin(Weopen, &parts->weapon.name);
            break;
        }
    }
}

void SwitchSkinSelected::CloseALL() {
    // These are plain pointers to records owned elsewhere, so none is kept while the preview is
    // hidden.
    GlassesSkin = HatSkin = MaterialSkin = SpecielSkin = WeopenSkin = PetSkin = nullptr;
    SetupSkin(HatObject, nullptr);
    SetupSkin(Pet, nullptr);
    SetupSkin(GlasesObject, nullptr);
    SetupSkin(Weopen, nullptr);
    setAll(DefaultSkin);
}

void SwitchSkinSelected::SetupSkin(const std::vector<Ref<Object>>& list, const std::string* name) {
    for (const Ref<Object>& o : list) {
        // Showing one object hides the others in the list, which keeps one item per slot. A name
        // that matches nothing leaves the slot empty.
        if (Object* obj = o.get())
            obj->setActive(name && obj->name() == *name);
    }
}

void SwitchSkinSelected::SetupMaterial() {
    if (!MaterialSkin) {
        setAll(DefaultSkin);
        return;
    }
    for (const AssetRef<Material>& m : UsefulMaterial) {
        // Either the asset's own name or the name held by the reference may match, and the first
        // hit wins. With no match the model keeps the material it has.
        if (m.asset && (m.asset->name == MaterialSkin->name || m.name == MaterialSkin->name)) {
            setAll(m);
            return;
        }
    }
}

void SwitchSkinSelected::setAll(const AssetRef<Material>& m) {
    // An unset material leaves the renderers alone rather than stripping them.
    if (!m.asset)
        return;
    for (const Ref<Renderer>& r : SkinsObjetcs) {
        if (Renderer* renderer = r.get())
            renderer->setSharedMaterial(m.asset);
    }
}

}  // namespace sl::game
