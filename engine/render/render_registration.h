// Start-up registration of the render module: its component types and the
// loaders of its asset kinds.
#pragma once

namespace sl {

class AssetStore;
class ComponentRegistry;

/// MeshFilter, MeshRenderer, SkinnedMeshRenderer, Camera and BlobShadow.
void registerRenderComponents(ComponentRegistry& registry);

/// Materials: the file materials/<name>.json under the store's root,
///   {"color": [r, g, b, a] or "#rrggbb[aa]", "shader": "Lit", "texture": "name",
///    "colors": {"_Property": colour, ...}, "floats": {"_Property": number, ...}}
/// with every key optional ("color" is "_BaseColor", white when absent), plus
/// the built-in white material "Default". Meshes: the built-in procedural
/// meshes by name (mesh_primitives.h, then the shapes of mesh_shapes.h). Bad
/// or missing files give an error naming the file and the reason; the asset
/// is then not loaded.
void registerRenderAssets(AssetStore& store);

}  // namespace sl
