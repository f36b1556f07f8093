// Dresses a character in the catalogue's items in use, follows the shop's use
// and remove events, sets the player's weapon kind from the weapon's name, and
// shows items worn for one level: an item trial, a package trial and pickups.
#pragma once

#include <deque>
#include <vector>

#include "engine/core/asset_store.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "game/catalogue/skin.h"
#include "game/catalogue/skins.h"

namespace sl::game {

/// On the player of a level (`Isplaying`) and on display characters. A model
/// carries every item as an object of its own, switched off; putting an item
/// on switches on the object whose name is the record's name, or gives the
/// body meshes the material of that name.
class SkinSelected : public Component {
public:
    // The items applied now: catalogue records, or parts made from a package.
    Skin* GlassesSkin = nullptr;
    Skin* HatSkin = nullptr;
    Skin* MaterialSkin = nullptr;
    Skin* SpecialSkin = nullptr;
    std::vector<Ref<Object>> GlasesObject;
    std::vector<Ref<Object>> HatObject;
    std::vector<Ref<Renderer>> SkinsObjetcs;
    std::vector<AssetRef<Material>> UsefulMaterial;
    AssetRef<Material> DefaultSkin;
    AssetRef<Skins> skins;
    std::vector<Ref<Object>> Weopen;
    Skin* WeopenSkin = nullptr;
    std::vector<Ref<Object>> Pet;
    Skin* PetSkin = nullptr;
    bool Isplaying = false;
    /// Pet templates the player's follower is made from while playing.
    std::vector<Ref<Object>> PetPrefabs;
    Ref<Transform> PetPos;
    /// Shows the package on trial at once, without the effect.
    bool isdeath = false;
    /// Effect shown while a package trial is put on.
    Ref<Object> Magic;

    void init();
    void SetSkin(Skin* s);
    void RemoveSKin(Skin* s);
    void InitRemove();
    void initStart(bool b);
    void SetupSkinStart(Skin* s);
    void GetSpecialSkin(Skin* s);
    void RemoveSpecialSkin() { SpecialSkin = nullptr; }
    /// The item worn for this level only, if any.
    Skin* startSkin() const { return StartSkin; }
    /// The follower pet made while playing, if any.
    Object* petFollow() const { return PetFollow.get(); }

    static void describe(TypeBuilder<SkinSelected>& t);

protected:
    void onEnable() override;
    void onDisable() override;
    void onTriggerEnter(Collider& other) override;

private:
    Routine ActivateMagic(Skin* s);
    /// The dressing walk of init (fromEvent false) and SetSkin (true).
    void dress(bool fromEvent);
    void SetupSkin(const std::vector<Ref<Object>>& list, const Skin* s);
    void SetupSkinPrefab(const Skin& s);
    void SetupRemove(const std::vector<Ref<Object>>& list);
    void SetupMaterial();
    void defaultMaterial();
    void Wepon(const Skin& s);
    /// Shows a package worn for this level (trial or effect).
    void showPackage(const Skin& package);
    void destroyPet();
    /// Keeps a record made from a package; the pointer stays valid.
    Skin* keep(Skin s);

    Ref<Object> PetFollow;
    Skin* StartSkin = nullptr;
    std::deque<Skin> made_;
};

}  // namespace sl::game
