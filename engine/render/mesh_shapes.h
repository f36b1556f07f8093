// Low-poly shapes for models built from parts: boxes, cylinders, cones,
// capsules, spheres, and extrusions of a flat outline (stars, arrows, coins).
// Faces are flat-shaded unless a shape asks for smooth sides, which gives the
// faceted look of the game's models. Every shape is centred on the origin
// (cones and domes stand on it) and follows the engine's winding: front faces
// wind clockwise seen from the front, normals point out.
//
// Content names them like the built-in meshes ("cone", "coin", ...); see
// shapeMeshNames().
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "engine/math/vec2.h"
#include "engine/math/vec3.h"
#include "engine/render/mesh.h"

namespace sl {

/// A box of the given size.
std::shared_ptr<Mesh> makeBoxShape(Vec3 size);
/// An upright cylinder (along y) with `sides` flat or smooth sides and flat caps.
std::shared_ptr<Mesh> makeCylinderShape(float radius, float height, int sides, bool smooth);
/// An upright cone standing on the origin, apex at `height`.
std::shared_ptr<Mesh> makeConeShape(float radius, float height, int sides, bool smooth);
/// An upright capsule `height` tall in all (at least 2 * radius).
std::shared_ptr<Mesh> makeCapsuleShape(float radius, float height, int sides, int capRings);
/// A sphere of `rings` bands of latitude and `sides` of longitude.
std::shared_ptr<Mesh> makeSphereShape(float radius, int sides, int rings, bool smooth);
/// The upper half of a sphere, standing on the origin, with a flat base.
std::shared_ptr<Mesh> makeDomeShape(float radius, int sides, int rings, bool smooth);
/// The outline (in the x/y plane, any winding, simple polygon, may be
/// concave) extruded along z from -depth/2 to +depth/2. Side edges whose
/// turn is below `smoothAngleDeg` share normals (round outlines look round).
/// Null when the outline has fewer than 3 points or cannot be triangulated.
std::shared_ptr<Mesh> makeExtrusionShape(std::span<const Vec2> outline, float depth,
                                         float smoothAngleDeg = 0);

/// A flat sector lying on y = 0 and facing up, its apex at the origin,
/// opening `angleDeg` around +z (a vision cone's floor shape).
std::shared_ptr<Mesh> makeFanShape(float radius, float angleDeg, int segments);

/// A regular star outline with `points` points.
std::vector<Vec2> starOutline(int points, float outerRadius, float innerRadius);

/// Names of the shapes content can ask for by name.
std::span<const std::string_view> shapeMeshNames();
/// A new copy of the named shape, or null when there is none:
///   "cone"       radius 0.5, 1 high, 12 sides, standing on the origin
///   "dome"       radius 0.5, half a sphere standing on the origin
///   "lowsphere"  diameter 1, 10 x 6 faceted
///   "lowcylinder" diameter 1, 2 high, 8 flat sides (like "cylinder")
///   "ball"       diameter 1, smooth, 16 x 10 (a light "sphere")
///   "pill"       like "capsule" (diameter 1, 2 high), smooth, 12 sides
///   "coin"       a disc of diameter 1, 0.12 thick, facing -z/+z, with a rim
///   "star"       a five-point star 1 across, 0.2 thick, facing -z/+z
///   "arrow"      a flat arrow 1 long pointing +z, 0.1 thick, lying on y = 0
///   "wedge"      a ramp 1 x 1 x 1 rising towards +z
///   "fan"        a flat 90-degree sector of radius 1 on y = 0, opening along +z
std::shared_ptr<Mesh> makeShapeMesh(std::string_view name);

}  // namespace sl
