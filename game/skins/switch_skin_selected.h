// The shop's preview character: shows the item of a tapped card, one slot per
// kind, without changing the catalogue or the weapon kind.
#pragma once

#include <vector>

#include "engine/core/asset_store.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "game/catalogue/skin.h"
#include "game/catalogue/skins.h"
#include "game/skins/special_package.h"

namespace sl::game {

class SwitchSkinSelected : public Component {
public:
    const Skin* GlassesSkin = nullptr;
    const Skin* HatSkin = nullptr;
    const Skin* MaterialSkin = nullptr;
    const Skin* SpecielSkin = nullptr;
    std::vector<Ref<Object>> GlasesObject;
    std::vector<Ref<Object>> HatObject;
    std::vector<Ref<Renderer>> SkinsObjetcs;
    std::vector<AssetRef<Material>> UsefulMaterial;
    AssetRef<Material> DefaultSkin;
    AssetRef<Skins> skins;
    std::vector<Ref<Object>> Weopen;
    const Skin* WeopenSkin = nullptr;
    std::vector<Ref<Object>> Pet;
    const Skin* PetSkin = nullptr;
    std::vector<SpecialPackage> specialPackages;

    void ChangeSkin(Skin* s);
    void CloseALL();

    static void describe(TypeBuilder<SwitchSkinSelected>& t);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    static void SetupSkin(const std::vector<Ref<Object>>& list, const std::string* name);
    void SetupMaterial();
    void setAll(const AssetRef<Material>& m);

    /// The material part of the package previewed last.
    Skin packageMaterial_;
};

}  // namespace sl::game
