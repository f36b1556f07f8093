// Component registration and the material and mesh loaders.
#include "engine/render/render_registration.h"

#include "engine/core/asset_store.h"
#include "engine/core/component_registry.h"
#include "engine/core/field_codec.h"
#include "engine/core/json_text.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace sl {

namespace {

/// Reads plain values only; a material names no objects.
class ValueReadContext : public ReadContext {
public:
    Object* resolveObject(std::string_view) override { return nullptr; }
};

// Fills `m` key by key and reports bad input through ctx.fail(), which loadMaterial() receives as
// a ContentError. Keys that are absent leave the values `m` was constructed with, so an empty
// object {} is a valid material.
void readMaterial(Material& m, const Json& j, ReadContext& ctx) {
    if (!j.is_object())
        ctx.fail("expected an object");
    for (const auto& [key, value] : j.items()) {
        // The pushed key is what lets an error name its place in the file. A throw skips the
        // matching pop, which does no harm because the context serves a single load.
        ctx.push(key);
        if (key == "color") {
            Color c;
            FieldCodec<Color>::read(c, value, ctx);
            m.setColor(c);
        } else if (key == "shader") {
            FieldCodec<std::string>::read(m.shader, value, ctx);
        } else if (key == "texture") {
            // Only the name is stored; no texture is looked up here, so a misspelt texture name
            // does not make the material fail to load.
            FieldCodec<std::string>::read(m.texture, value, ctx);
        } else if (key == "colors" || key == "floats") {
            if (!value.is_object())
                ctx.fail("expected an object of property names");
            for (const auto& [prop, v] : value.items()) {
                // A second level under "colors" or "floats", so a bad value is reported with both
                // the group and the property name.
                ctx.push(prop);
                if (key == "colors") {
                    Color c;
                    FieldCodec<Color>::read(c, v, ctx);
                    m.setColor(prop, c);
                } else {
                    float f = 0;
                    FieldCodec<float>::read(f, v, ctx);
                    m.setFloat(prop, f);
                }
                ctx.pop();
            }
        } else {
            // Rejecting unknown keys turns a typo such as "colour" into a load error instead of a
            // silently ignored setting.
            ctx.fail("unknown key '" + key + "'");
        }
        ctx.pop();
    }
}

std::shared_ptr<Material> loadMaterial(AssetStore& store, std::string_view name,
                                       std::string& error) {
    // The name becomes part of a file path, so it is tested before the path is built; a refused
    // name never reaches the disk.
    if (!AssetStore::isSafeName(name)) {
        error = "bad material name '" + std::string(name) + "'";
        return nullptr;
    }
    auto path = store.root() / "materials" / (std::string(name) + ".json");
    Json j;
    std::string reason;
    if (!loadJsonFile(path, j, reason)) {
        error = "no material '" + std::string(name) + "' (" + path.string() + ": " + reason + ")";
        return nullptr;
    }
    auto m = std::make_shared<Material>(std::string(name));
    ValueReadContext ctx;
    try {
        readMaterial(*m, j, ctx);
    } catch (const ContentError& e) {
        error = path.string() + ": " + (e.path.empty() ? "" : e.path + ": ") + e.what();
        // The partly filled material is dropped here, so callers get a complete material or null
        // with `error` set.
        return nullptr;
    }
    return m;
}

// Tries the built-in meshes first, then the shapes, so a name present in both lists would give the
// built-in one. The list of known names is put together only when both lookups fail.
std::shared_ptr<Mesh> loadMesh(AssetStore&, std::string_view name, std::string& error) {
    if (auto m = makeBuiltinMesh(name))
        return m;
    if (auto m = makeShapeMesh(name))
        return m;
    std::string known;
    for (std::string_view n : builtinMeshNames())
        known += (known.empty() ? "" : ", ") + std::string(n);
    for (std::string_view n : shapeMeshNames())
        known += ", " + std::string(n);
    error = "no mesh '" + std::string(name) + "' (built-in meshes: " + known + ")";
    return nullptr;
}

}  // namespace

// Renderer itself is not registered: its drawnMesh() is pure virtual, so only the concrete
// renderers can be created.
void registerRenderComponents(ComponentRegistry& registry) {
    registry.add<MeshFilter>("MeshFilter");
    registry.add<MeshRenderer>("MeshRenderer");
    registry.add<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    registry.add<Camera>("Camera");
    registry.add<BlobShadow>("BlobShadow");
}

void registerRenderAssets(AssetStore& store) {
    store.setLoader<Material>(loadMaterial);
    store.setLoader<Mesh>(loadMesh);
    // Made in code rather than read by loadMaterial(), so it has no file and keeps the values a
    // new Material starts with.
    store.add("Default", std::make_shared<Material>("Default"));
}

}  // namespace sl
