// Generated primitive meshes: cubes with flat faces, surfaces of revolution
// for the round shapes, and flat grids.
#include "engine/render/mesh_primitives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace sl {

namespace {

/// Collects vertex data and turns it into a mesh.
struct MeshBuilder {
    // Parallel arrays: entry i of v, n and uv describes the same vertex. They grow together in
    // add(), which is what lets build() ignore the setters' results.
    std::vector<Vec3> v, n;
    std::vector<Vec2> uv;
    // Three indices into v per triangle; build() puts them all in sub-mesh 0.
    std::vector<int> tri;

    // Returns the new vertex's index. Equal positions are not merged, so faces that meet at a hard
    // edge can keep their own normals.
    int add(Vec3 p, Vec3 normal, Vec2 t) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(t);
        return static_cast<int>(v.size()) - 1;
    }

    /// Adds the triangle facing away from `inside`; slivers of no area are skipped.
    void triangle(int a, int b, int c, Vec3 inside) {
        // The cross product's length is twice the triangle's area, so the test below drops areas
        // under about 5e-8.
        Vec3 normal = cross(v[b] - v[a], v[c] - v[a]);
        if (normal.sqrLength() < 1e-14f)
            return;
        Vec3 centroid = (v[a] + v[b] + v[c]) / 3.0f;
        // A normal pointing towards `inside` means the winding is reversed; swapping two corners
        // turns it round. Callers can therefore pass corners in either order, but `inside` must
        // lie behind the face.
        if (dot(normal, centroid - inside) < 0)
            std::swap(b, c);
        tri.insert(tri.end(), {a, b, c});
    }

    // Moves the arrays out, so a builder makes one mesh. The positions go in first because the
    // mesh checks normals, texture coordinates and indices against its vertex count.
    std::shared_ptr<Mesh> build(const char* name) {
        auto m = std::make_shared<Mesh>(name);
        m->setVertices(std::move(v));
        // Counts match by construction, so none of these can be refused.
        (void)m->setNormals(std::move(n));
        (void)m->setUVs(std::move(uv));
        (void)m->setTriangles(std::move(tri));
        return m;
    }
};

/// One row of a surface of revolution: height, radius, and the normal's
/// vertical and outward parts.
struct ProfilePoint {
    // The normal parts need not have unit length, as revolve() normalises them.
    float y, r, ny, nr;
};

/// Sweeps the profile around the y axis; rows are joined in order.
void revolve(MeshBuilder& b, const std::vector<ProfilePoint>& profile, int segments) {
    int first = static_cast<int>(b.v.size());
    int cols = segments + 1;  // the seam repeats its column for the texture coordinates
    for (size_t i = 0; i < profile.size(); ++i) {
        const ProfilePoint& p = profile[i];
        // Runs from 1 at the first row to 0 at the last: three rows get 1, 0.5 and 0. A single row
        // would divide by zero, hence the test.
        float vt = profile.size() > 1 ? 1.0f - static_cast<float>(i) / (profile.size() - 1) : 0;
        for (int j = 0; j <= segments; ++j) {
            float phi = 2 * kPi * static_cast<float>(j) / segments;
            float c = std::cos(phi), s = std::sin(phi);
            b.add({p.r * c, p.y, p.r * s}, Vec3{p.nr * c, p.ny, p.nr * s}.normalized(),
                  {static_cast<float>(j) / segments, vt});
        }
    }
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        for (int j = 0; j < segments; ++j) {
            int a = first + static_cast<int>(i) * cols + j;
            // The vertex below `a` in the same column, one profile row on.
            int c = a + cols;
            // The axis point at this row's height is inside every convex shape here.
            Vec3 inside{0, (profile[i].y + profile[i + 1].y) * 0.5f, 0};
            // Where a row has shrunk to a pole, two corners of one of these triangles coincide and
            // triangle() drops it, leaving a fan around the pole.
            b.triangle(a, a + 1, c + 1, inside);
            b.triangle(a, c + 1, c, inside);
        }
    }
}

/// A flat disc at height y facing `ny` (+1 up, -1 down).
void disc(MeshBuilder& b, float y, float radius, float ny, int segments) {
    // The disc has vertices of its own even where its rim meets a wall, so the cap is shaded flat
    // and the edge stays sharp.
    int center = b.add({0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
    int first = static_cast<int>(b.v.size());
    for (int j = 0; j <= segments; ++j) {
        float phi = 2 * kPi * static_cast<float>(j) / segments;
        float c = std::cos(phi), s = std::sin(phi);
        b.add({radius * c, y, radius * s}, {0, ny, 0}, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
    }
    // The inside point lies one unit behind the face: for the cylinder's caps at y = 1 and y = -1
    // that is the origin both times.
    for (int j = 0; j < segments; ++j)
        b.triangle(center, first + j, first + j + 1, {0, y - ny, 0});
}

// Appends rows + 1 points of a circular arc, both ends included, with angles measured from the +y
// axis: 0 degrees gives the top pole, 90 the widest row, 180 the bottom pole. `rows` must be at
// least 1, since it is a divisor; the callers clamp it.
void hemisphereRows(std::vector<ProfilePoint>& out, float centerY, float radius, float fromDeg,
                    float toDeg, int rows) {
    for (int k = 0; k <= rows; ++k) {
        float theta = (fromDeg + (toDeg - fromDeg) * static_cast<float>(k) / rows) * kDeg2Rad;
        float c = std::cos(theta), s = std::sin(theta);
        out.push_back({centerY + radius * c, radius * s, c, s});
    }
}

}  // namespace

// The span views a static array, so it stays valid after the call. A name added here also needs a
// branch in makeBuiltinMesh().
std::span<const std::string_view> builtinMeshNames() {
    static constexpr std::array<std::string_view, 7> kNames = {
        "cube", "sphere", "capsule", "cylinder", "plane", "quad", "tiled_cube"};
    return kNames;
}

// Builds a new mesh on each call; sharing is up to the caller. Names match exactly, and an unknown
// one gives null.
std::shared_ptr<Mesh> makeBuiltinMesh(std::string_view name) {
    if (name == "cube")
        return makeCubeMesh();
    if (name == "sphere")
        return makeSphereMesh();
    if (name == "capsule")
        return makeCapsuleMesh();
    if (name == "cylinder")
        return makeCylinderMesh();
    if (name == "plane")
        return makePlaneMesh();
    if (name == "quad")
        return makeQuadMesh();
    if (name == "tiled_cube")
        return makeTiledCubeMesh();
    return nullptr;
}

// A unit cube around the origin with 24 vertices, four per face, because a corner shared by three
// faces needs three normals.
std::shared_ptr<Mesh> makeCubeMesh() {
    MeshBuilder b;
    // Each face: its normal and two half-edges whose cross product is the normal.
    const Vec3 faces[6][3] = {
        {Vec3::right(), Vec3::up(), Vec3::forward()},
        {Vec3::left(), Vec3::forward(), Vec3::up()},
        {Vec3::up(), Vec3::forward(), Vec3::right()},
        {Vec3::down(), Vec3::right(), Vec3::forward()},
        {Vec3::forward(), Vec3::right(), Vec3::up()},
        {Vec3::back(), Vec3::up(), Vec3::right()},
    };
    for (const auto& f : faces) {
        // Face centre and half-edges. For the right face c is (0.5, 0, 0), so the corners run from
        // (0.5, -0.5, -0.5) to (0.5, 0.5, 0.5).
        Vec3 c = f[0] * 0.5f, a = f[1] * 0.5f, e = f[2] * 0.5f;
        int i0 = b.add(c - a - e, f[0], {0, 0});
        int i1 = b.add(c + a - e, f[0], {1, 0});
        int i2 = b.add(c + a + e, f[0], {1, 1});
        int i3 = b.add(c - a + e, f[0], {0, 1});
        b.triangle(i0, i1, i2, {});
        b.triangle(i0, i2, i3, {});
    }
    return b.build("cube");
}

std::shared_ptr<Mesh> makeTiledCubeMesh(int tiles, float grout) {
    tiles = std::max(tiles, 1);
    // Joints take at most half of a tile's pitch: with 4 tiles the pitch is 0.25 and grout stops
    // at 0.125, so tiles never vanish.
    grout = std::clamp(grout, 0.0f, 0.5f / static_cast<float>(tiles));
    MeshBuilder b;
    std::vector<Color> colors;
    const Vec3 inside{0, 0, 0};
    // Texture coordinates are projected from above, so on the upright sides they do not change
    // with height.
    auto quad = [&](Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec3 normal, Color c) {
        const int i0 = b.add(p0, normal, {p0.x + 0.5f, p0.z + 0.5f});
        const int i1 = b.add(p1, normal, {p1.x + 0.5f, p1.z + 0.5f});
        const int i2 = b.add(p2, normal, {p2.x + 0.5f, p2.z + 0.5f});
        const int i3 = b.add(p3, normal, {p3.x + 0.5f, p3.z + 0.5f});
        // One colour per vertex just added; setColors() at the end refuses a list of any other
        // length.
        colors.insert(colors.end(), 4, c);
        b.triangle(i0, i1, i2, inside);
        b.triangle(i0, i2, i3, inside);
    };
    // Along each axis of the top: half a joint, then tile, joint, ..., tile,
    // half a joint; every rectangle of the two cuts is a tile or a joint.
    std::vector<float> cuts{-0.5f};
    std::vector<bool> isTile;
    // With 4 tiles and grout 0.05 a tile is 0.2 wide, and the cuts start -0.5, -0.475, -0.275,
    // -0.25.
    const float tile = 1.0f / static_cast<float>(tiles) - grout;
    for (int i = 0; i < tiles; ++i) {
        cuts.push_back(cuts.back() + grout * 0.5f);
        isTile.push_back(false);
        cuts.push_back(cuts.back() + tile);
        isTile.push_back(true);
        cuts.push_back(cuts.back() + grout * 0.5f);
        isTile.push_back(false);
    }
    // Repeated addition can miss 0.5 by a rounding error; pinning the last cut makes the top meet
    // the sides exactly.
    cuts.back() = 0.5f;
    const Color joint{0.84f, 0.84f, 0.84f, 1};
    const Color light = Color::white(), shade{0.95f, 0.95f, 0.95f, 1};
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        for (size_t k = 0; k + 1 < cuts.size(); ++k) {
            const bool both = isTile[i] && isTile[k];
            // Three strips belong to each tile, so i / 3 is the tile's index. Strips (1, 1) give 0
            // + 0, light; strips (4, 1) give 1 + 0, shade.
            const Color c = !both ? joint : ((i / 3 + k / 3) % 2 ? shade : light);
            const float x0 = cuts[i], x1 = cuts[i + 1], z0 = cuts[k], z1 = cuts[k + 1];
            quad({x0, 0.5f, z0}, {x1, 0.5f, z0}, {x1, 0.5f, z1}, {x0, 0.5f, z1}, Vec3::up(), c);
        }
    }
    // The four sides and the bottom, plain.
    const Vec3 sides[5][3] = {
        {Vec3::right(), Vec3::up(), Vec3::forward()},
        {Vec3::left(), Vec3::forward(), Vec3::up()},
        {Vec3::down(), Vec3::right(), Vec3::forward()},
        {Vec3::forward(), Vec3::right(), Vec3::up()},
        {Vec3::back(), Vec3::up(), Vec3::right()},
    };
    for (const auto& f : sides) {
        const Vec3 c = f[0] * 0.5f, a = f[1] * 0.5f, e = f[2] * 0.5f;
        quad(c - a - e, c + a - e, c + a + e, c - a + e, f[0], joint);
    }
    auto m = b.build("tiled_cube");
    (void)m->setColors(std::move(colors));
    return m;
}

std::shared_ptr<Mesh> makeSphereMesh(int segments, int rings) {
    segments = std::max(segments, 3);
    // One ring would leave just the two poles and no surface between them.
    rings = std::max(rings, 2);
    MeshBuilder b;
    std::vector<ProfilePoint> profile;
    hemisphereRows(profile, 0, 0.5f, 0, 180, rings);
    revolve(b, profile, segments);
    return b.build("sphere");
}

std::shared_ptr<Mesh> makeCapsuleMesh(int segments, int capRings) {
    segments = std::max(segments, 3);
    capRings = std::max(capRings, 1);
    MeshBuilder b;
    std::vector<ProfilePoint> profile;
    // The caps are centred at y = 0.5 and -0.5, and both include their widest row. revolve() joins
    // those two rows into the straight wall, giving a height of 2.
    hemisphereRows(profile, 0.5f, 0.5f, 0, 90, capRings);
    hemisphereRows(profile, -0.5f, 0.5f, 90, 180, capRings);
    revolve(b, profile, segments);
    return b.build("capsule");
}

std::shared_ptr<Mesh> makeCylinderMesh(int segments) {
    segments = std::max(segments, 3);
    MeshBuilder b;
    // Two rows with level normals make the wall, from y = 1 down to -1.
    revolve(b, {{1, 0.5f, 0, 1}, {-1, 0.5f, 0, 1}}, segments);
    disc(b, 1, 0.5f, 1, segments);
    disc(b, -1, 0.5f, -1, segments);
    return b.build("cylinder");
}

// A 10 by 10 unit grid facing up, centred on the origin; `cells` changes the density, not the
// size. 10 cells give 121 vertices and 200 triangles.
std::shared_ptr<Mesh> makePlaneMesh(int cells) {
    cells = std::max(cells, 1);
    MeshBuilder b;
    const float size = 10;
    for (int z = 0; z <= cells; ++z) {
        for (int x = 0; x <= cells; ++x) {
            float u = static_cast<float>(x) / cells, w = static_cast<float>(z) / cells;
            b.add({(u - 0.5f) * size, 0, (w - 0.5f) * size}, Vec3::up(), {u, w});
        }
    }
    for (int z = 0; z < cells; ++z) {
        for (int x = 0; x < cells; ++x) {
            int a = z * (cells + 1) + x;
            // The neighbour of `a` one row further along z.
            int c = a + cells + 1;
            b.triangle(a, c, c + 1, {0, -1, 0});
            b.triangle(a, c + 1, a + 1, {0, -1, 0});
        }
    }
    return b.build("plane");
}

// A one-sided unit square facing -z: the inside point at z = 1 turns both triangles that way.
std::shared_ptr<Mesh> makeQuadMesh() {
    MeshBuilder b;
    int i0 = b.add({-0.5f, -0.5f, 0}, Vec3::back(), {0, 0});
    int i1 = b.add({0.5f, -0.5f, 0}, Vec3::back(), {1, 0});
    int i2 = b.add({0.5f, 0.5f, 0}, Vec3::back(), {1, 1});
    int i3 = b.add({-0.5f, 0.5f, 0}, Vec3::back(), {0, 1});
    b.triangle(i0, i1, i2, {0, 0, 1});
    b.triangle(i0, i2, i3, {0, 0, 1});
    return b.build("quad");
}

}  // namespace sl
