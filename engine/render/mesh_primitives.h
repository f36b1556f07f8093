// Procedural built-in meshes, named as content refers to them: "cube",
// "sphere", "capsule", "cylinder", "plane", "quad" and "tiled_cube". Sizes
// follow the usual editor primitives: a unit cube, sphere diameter 1, capsule
// and cylinder 2 high with radius 0.5, a 10 x 10 plane facing up, a 1 x 1 quad
// facing -z; "tiled_cube" is the unit cube with its top laid in tiles.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "engine/render/mesh.h"

namespace sl {

/// Names of the built-in meshes.
std::span<const std::string_view> builtinMeshNames();
/// A new copy of the built-in mesh `name`, or null when there is none.
std::shared_ptr<Mesh> makeBuiltinMesh(std::string_view name);

std::shared_ptr<Mesh> makeCubeMesh();
std::shared_ptr<Mesh> makeSphereMesh(int segments = 24, int rings = 16);
std::shared_ptr<Mesh> makeCapsuleMesh(int segments = 24, int capRings = 8);
std::shared_ptr<Mesh> makeCylinderMesh(int segments = 24);
std::shared_ptr<Mesh> makePlaneMesh(int cells = 10);
std::shared_ptr<Mesh> makeQuadMesh();
/// A unit cube whose top is `tiles` x `tiles` tiles in two soft shades, set
/// apart by joints `grout` wide (vertex colours: white and light greys, so a
/// material's colour tints it); sides and bottom in the joints' grey.
std::shared_ptr<Mesh> makeTiledCubeMesh(int tiles = 2, float grout = 0.02f);

}  // namespace sl
