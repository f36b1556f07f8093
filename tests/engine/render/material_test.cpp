// Shared materials, per-renderer copies, property blocks, the asset loaders
// and authored renderer fields.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/field_codec.h"
#include "engine/core/log.h"
#include "tests/engine/render/render_fixture.h"

namespace sl::test {
namespace {

// Follows the colour a renderer draws from asset files through its material slots to property
// blocks. The fixture gives each test its own folder with a red material in it and points the
// world's assets there. Renderers naming the same asset share one object until one asks for its
// own copy, which then takes over that slot. Later tests load good and bad files directly, then
// fill component fields from JSON that names assets.
class MaterialTest : public RenderFixture {
protected:
    // The base constructor has already registered the asset loaders, so only the folder remains to
    // be set up. The test's name is part of the path, which keeps tests running at the same time
    // in separate processes out of each other's files.
    MaterialTest() {
        root = std::filesystem::path(::testing::TempDir()) /
               ("sl_materials_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that ended before the destructor leaves its folder behind, and stale files would
        // then be loaded as if this test had written them.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "materials");
        // The root is the parent of "materials": the name "Red" is found at
        // root/materials/Red.json.
        world.assets().setRoot(root);
        write("Red", R"({"color": [1, 0, 0, 1]})");
    }
    ~MaterialTest() override { std::filesystem::remove_all(root); }

    void write(const std::string& name, const std::string& text) {
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before a test asks for the asset.
        std::ofstream(root / "materials" / (name + ".json")) << text;
    }

    std::filesystem::path root;
};

TEST_F(MaterialTest, OwnCopyChangesOneRendererOnly) {
    MeshRenderer& a = cubeAt({}, "Red");
    MeshRenderer& b = cubeAt({}, "Red");
    auto shared = world.assets().get<Material>("Red");
    ASSERT_EQ(a.sharedMaterial(), shared.get());

    // From here slot 0 of `a` holds the copy, so the comparison with the shared asset has to come
    // before this call.
    Material* own = a.material();
    ASSERT_NE(own, shared.get());
    own->setColor(Color::blue());
    EXPECT_EQ(a.material(), own) << "copied once";
    EXPECT_EQ(a.sharedMaterial(), own) << "the slot now holds the copy";
    EXPECT_EQ(a.drawColor(), Color::blue());
    EXPECT_EQ(b.drawColor(), Color::red());
    EXPECT_EQ(shared->color(), Color::red());
    EXPECT_EQ(own->name, "Red");

    // Changing the shared material reaches every renderer still using it.
    b.sharedMaterial()->setColor(Color::green());
    EXPECT_EQ(shared->color(), Color::green());
    EXPECT_EQ(a.drawColor(), Color::blue());

    // A new shared material in the slot: the next access copies that one.
    a.setSharedMaterial(world.assets().get<Material>("Default"));
    // No Default.json was written to the folder, yet "Default" resolves, to a white material.
    Material* second = a.material();
    EXPECT_NE(second, own);
    EXPECT_EQ(second->color(), Color::white());
    // The slot has been overwritten twice since `own` was taken, so the renderer has to keep
    // earlier copies alive somewhere other than in the slot.
    EXPECT_EQ(own->color(), Color::blue()) << "the old copy is still valid";
}

TEST_F(MaterialTest, CopiesOfARendererMakeTheirOwnCopy) {
    MeshRenderer& a = cubeAt({}, "Red");
    a.material()->setColor(Color::blue());
    // Cloned after `a` has its blue copy, so the clone starts blue rather than with the red of the
    // asset.
    Object& copyObj = world.instantiate(a.object());
    auto* copy = copyObj.getComponent<MeshRenderer>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->drawColor(), Color::blue()) << "starts with what the original showed";
    // The clone must copy once more here. If it took the inherited material for its own, this
    // write would turn `a` green too.
    copy->material()->setColor(Color::green());
    EXPECT_EQ(a.drawColor(), Color::blue());
    EXPECT_EQ(copy->drawColor(), Color::green());
}

TEST_F(MaterialTest, SecondSlotAndMissingSlots) {
    MeshRenderer& r = cubeAt({}, "Red");
    // Slot 1 equals the current slot count, so the list grows by one. Slot 4 further down would
    // leave a gap after two slots and is refused with a log line.
    r.setSharedMaterial(world.assets().get<Material>("Default"), 1);
    ASSERT_EQ(r.materials.size(), 2u);
    r.material(1)->setColor(Color::green());
    EXPECT_EQ(r.drawColor(0), Color::red());
    EXPECT_EQ(r.drawColor(1), Color::green());
    EXPECT_EQ(world.assets().get<Material>("Default")->color(), Color::white());

    // Asking for a slot that does not exist gives null and does not grow the list.
    EXPECT_EQ(r.material(5), nullptr);
    EXPECT_EQ(r.sharedMaterial(5), nullptr);
    LogCapture capture;
    r.setSharedMaterial(world.assets().get<Material>("Red"), 4);
    EXPECT_EQ(r.materials.size(), 2u);
    EXPECT_TRUE(capture.contains("slot 4"));
}

TEST_F(MaterialTest, PropertyBlockOverridesColoursWithoutTouchingMaterials) {
    MeshRenderer& hand = cubeAt({}, "Red");
    MeshRenderer& other = cubeAt({}, "Red");
    hand.setSharedMaterial(world.assets().get<Material>("Red"), 1);
    auto shared = world.assets().get<Material>("Red");
    shared->setFloat("_Smoothness", 0.25f);

    MaterialPropertyBlock block;
    block.setColor(kBaseColor, Color::green());
    hand.setPropertyBlock(block);
    block.setColor(kBaseColor, Color::blue());  // the renderer kept a copy
    EXPECT_TRUE(hand.hasPropertyBlock());
    EXPECT_EQ(hand.drawColor(0), Color::green());
    EXPECT_EQ(hand.drawColor(1), Color::green()) << "a block applies to every slot";
    // Red.json sets only the base colour, so this name is in neither the block nor the material,
    // and white is the fallback.
    EXPECT_EQ(hand.drawColor(0, "_EmissionColor"), Color::white()) << "not in the block";
    EXPECT_EQ(other.drawColor(), Color::red());
    EXPECT_EQ(shared->color(), Color::red());
    EXPECT_EQ(hand.sharedMaterial(), shared.get()) << "no copy was made";

    MaterialPropertyBlock read;
    hand.getPropertyBlock(read);
    // Green, not the blue set on the caller's block afterwards: what is read back is the
    // renderer's stored copy.
    EXPECT_EQ(read.getColor(kBaseColor), Color::green());

    // An empty block is the way to remove one; the colour then comes from the material again.
    hand.setPropertyBlock(MaterialPropertyBlock{});
    EXPECT_FALSE(hand.hasPropertyBlock());
    EXPECT_EQ(hand.drawColor(), Color::red());
}

TEST_F(MaterialTest, LoadsMaterialFiles) {
    write("Glow", R"({"color": "#00ff0080", "shader": "Unlit", "texture": "glow",
                      "colors": {"_EmissionColor": [0.5, 0.5, 0.5]},
                      "floats": {"_Smoothness": 0.75}})");
    std::string error;
    auto m = world.assets().get<Material>("Glow", &error);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->name, "Glow");
    // The last hex pair is alpha: 0x80 is 128, so 128/255, about 0.502.
    EXPECT_EQ(m->color(), (Color{0, 1, 0, 128.0f / 255.0f}));
    EXPECT_EQ(m->shader, "Unlit");
    EXPECT_EQ(m->texture, "glow");
    // The file gives three components; a missing alpha becomes 1.
    EXPECT_EQ(m->getColor("_EmissionColor"), (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_FLOAT_EQ(m->getFloat("_Smoothness"), 0.75f);
    EXPECT_EQ(world.assets().get<Material>("Glow"), m) << "loaded once";

    // Every key is optional, so an empty object is a valid material.
    write("Plain", "{}");
    auto plain = world.assets().get<Material>("Plain");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->color(), Color::white());
    EXPECT_EQ(world.assets().get<Material>("Default")->color(), Color::white());
}

TEST_F(MaterialTest, BadMaterialFilesAndNamesAreRefusedWithTheReason) {
    write("Broken", R"({"color": [1, 0)");
    write("BadColor", R"({"color": "red"})");
    // A misspelt key is an error; if it were ignored, the material would quietly load as white.
    write("Extra", R"({"colour": [1, 0, 0]})");
    write("BadFloat", R"({"floats": {"_Metallic": "high"}})");
    struct Case {
        const char* name;
        const char* expected;
    };
    // Each expected text is only a part of the message. The last four names are refused as names:
    // they climb out of the folder, are absolute, contain a "." step or are empty.
    const Case cases[] = {
        {"Missing", "Missing.json: not found"},
        {"Broken", "Broken.json: invalid JSON"},
        {"BadColor", "BadColor.json: /color: expected a colour"},
        {"Extra", "unknown key 'colour'"},
        {"BadFloat", "/floats/_Metallic: expected a number"},
        {"../Red", "bad material name"},
        {"/etc/passwd", "bad material name"},
        {"a/./b", "bad material name"},
        {"", "bad material name"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(world.assets().get<Material>(c.name, &error), nullptr) << c.name;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
    }
}

TEST_F(MaterialTest, BuiltInMeshesLoadByName) {
    auto cube = world.assets().get<Mesh>("cube");
    ASSERT_TRUE(cube);
    // Six faces with four corners each: corners are not shared between faces, so each face can
    // have its own flat normal.
    EXPECT_EQ(cube->vertexCount(), 24u);
    EXPECT_EQ(world.assets().get<Mesh>("cube"), cube);
    std::string error;
    EXPECT_EQ(world.assets().get<Mesh>("torus", &error), nullptr);
    EXPECT_NE(error.find("built-in meshes: cube, sphere"), std::string::npos) << error;
}

/// Resolves no objects; enough for fields that name assets.
class AssetOnlyContext : public ReadContext {
public:
    Object* resolveObject(std::string_view) override { return nullptr; }
};

TEST_F(MaterialTest, AuthoredFieldsNameAssets) {
    Object& o = world.createObject("Authored");
    const ComponentType* filterType = registry.find("MeshFilter");
    const ComponentType* rendererType = registry.find("MeshRenderer");
    const ComponentType* cameraType = registry.find("Camera");
    ASSERT_TRUE(filterType && rendererType && cameraType);
    ASSERT_TRUE(registry.find("SkinnedMeshRenderer"));

    AssetOnlyContext ctx;
    // Asset names in the fields are looked up in this world, so it is set before the first
    // readFields.
    ctx.world = &world;
    // The cast is unchecked; it holds because the type was looked up under the matching name.
    auto& filter = static_cast<MeshFilter&>(o.addComponent(filterType->create()));
    filterType->readFields(&filter, Json::parse(R"({"mesh": "sphere"})"), ctx);
    auto& r = static_cast<MeshRenderer&>(o.addComponent(rendererType->create()));
    rendererType->readFields(&r, Json::parse(R"({"materials": ["Red", "Default"]})"), ctx);
    auto& cam = static_cast<Camera&>(o.addComponent(cameraType->create()));
    cameraType->readFields(&cam, Json::parse(R"({"fieldOfView": 40, "aspect": 1.5})"), ctx);

    EXPECT_EQ(filter.sharedMesh(), world.assets().get<Mesh>("sphere").get());
    // The renderer has no mesh field set here; it draws the mesh of the filter on the same object.
    EXPECT_EQ(r.drawnMesh(), filter.sharedMesh());
    ASSERT_EQ(r.materials.size(), 2u);
    EXPECT_EQ(r.drawColor(0), Color::red());
    EXPECT_EQ(r.materials[1].name, "Default");
    EXPECT_FLOAT_EQ(cam.fieldOfView, 40);
    EXPECT_FLOAT_EQ(cam.aspect(), 1.5f);

    // An unknown asset in authored data throws, whereas a direct get returns null and fills in the
    // error text.
    EXPECT_THROW(rendererType->readFields(&r, Json::parse(R"({"materials": ["Nope"]})"), ctx),
                 ContentError);
}

}  // namespace
}  // namespace sl::test
