// Low-poly shapes: surfaces of revolution from a profile (cylinders, cones,
// capsules, spheres, domes, the coin) and extrusions of flat outlines
// triangulated by ear clipping (stars, arrows, the wedge).
#include "engine/render/mesh_shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/math/scalar.h"

namespace sl {

namespace {

/// Vertex data of one shape; each triangle is oriented by an outward hint.
struct ShapeBuilder {
    // Parallel arrays: entry i of `v`, `n` and `uv` describes one vertex, so add() grows them
    // together. `tri` holds indices into them, three per triangle.
    std::vector<Vec3> v, n;
    std::vector<Vec2> uv;
    std::vector<int> tri;

    int add(Vec3 p, Vec3 normal, Vec2 t = {}) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(t);
        return static_cast<int>(v.size()) - 1;
    }

    /// Adds the triangle so that it faces along `outward`; slivers are skipped.
    void triangle(int a, int b, int c, Vec3 outward) {
        // The cross product gives the side the triangle faces in the engine's winding. If it
        // points against `outward`, exchanging two corners turns the face round, so callers may
        // list corners in either order.
        Vec3 normal = cross(v[b] - v[a], v[c] - v[a]);
        // This is a squared length: 1e-14 means a cross product of 1e-7, or an area of 5e-8. The
        // vertices of a skipped triangle stay in the arrays, unreferenced.
        if (normal.sqrLength() < 1e-14f)
            return;
        if (dot(normal, outward) < 0)
            std::swap(b, c);
        tri.insert(tri.end(), {a, b, c});
    }

    /// A flat triangle with vertices of its own.
    void flatTriangle(Vec3 a, Vec3 b, Vec3 c, Vec3 outward) {
        // Tested here as well, before anything is added, so a sliver leaves no stray vertices and
        // normalized() is not handed a near-zero vector.
        Vec3 normal = cross(b - a, c - a);
        if (normal.sqrLength() < 1e-14f)
            return;
        if (dot(normal, outward) < 0)
            normal = -normal;
        normal = normal.normalized();
        int i = add(a, normal), j = add(b, normal), k = add(c, normal);
        triangle(i, j, k, normal);
    }

    /// Turns every vertex and normal by a rotation given as its three columns,
    /// then moves the vertices by `offset`.
    void rotate(Vec3 cx, Vec3 cy, Vec3 cz, Vec3 offset = {}) {
        // The columns must form a true rotation. A mirroring set would leave the triangles facing
        // inward, since `tri` is not touched. Normals are directions, so they turn but take no
        // offset.
        auto apply = [&](Vec3 p) { return cx * p.x + cy * p.y + cz * p.z; };
        for (Vec3& p : v)
            p = apply(p) + offset;
        for (Vec3& q : n)
            q = apply(q);
    }

    // Moves the arrays into the mesh, which uses the builder up: add and rotate first, then build
    // once.
    std::shared_ptr<Mesh> build(std::string_view name) {
        auto m = std::make_shared<Mesh>(std::string(name));
        m->setVertices(std::move(v));
        // Counts match by construction, so none of these can be refused.
        (void)m->setNormals(std::move(n));
        (void)m->setUVs(std::move(uv));
        (void)m->setTriangles(std::move(tri));
        return m;
    }
};

/// A profile point for revolving: radius and height.
struct RY {
    float r, y;
};

/// Outward normal of a profile segment going from a to b, in (r, y). Profiles
/// run from the top down, so the outside lies to the left of the direction.
Vec2 segmentNormal(RY a, RY b) {
    // For a cylinder's top cap, (0, h) to (r, h) gives (0, 1), straight up; for its wall, (r, h)
    // to (r, -h) gives (1, 0), away from the axis. A profile listed bottom to top would turn the
    // surface inside out.
    return Vec2{-(b.y - a.y), b.r - a.r}.normalized();
}

/// Sweeps the profile (top to bottom) around the y axis. Smooth shapes share
/// normals between neighbouring segments that turn by less than 50 degrees;
/// flat ones give every face its own normal.
void revolve(ShapeBuilder& b, const std::vector<RY>& profile, int sides, bool smooth) {
    // Normals are unit length, so their dot product is the cosine of the turn, and a value above
    // cos 50 (about 0.64) means a gentler turn. A cylinder's cap and wall give 0 and stay apart.
    const float crease = std::cos(50 * kDeg2Rad);
    const size_t count = profile.size();
    for (size_t i = 0; i + 1 < count; ++i) {
        RY a = profile[i], c = profile[i + 1];
        Vec2 sn = segmentNormal(a, c);
        // Two equal profile points span no surface. A capsule without a straight part has such a
        // pair at its equator.
        if (sn.sqrLength() == 0)
            continue;
        // Smooth normals at both ends: averaged with the neighbour when the turn is gentle.
        auto endNormal = [&](size_t at, bool start) {
            Vec2 own = sn;
            if (start && at > 0) {
                Vec2 prev = segmentNormal(profile[at - 1], profile[at]);
                // A zero-length neighbour has no direction to average with, so the segment then
                // keeps its own normal, as it does at the first and last profile points.
                if (prev.sqrLength() > 0 && dot(prev, own) > crease)
                    own = (prev + own).normalized();
            } else if (!start && at + 1 < count) {
                Vec2 next = segmentNormal(profile[at], profile[at + 1]);
                if (next.sqrLength() > 0 && dot(next, own) > crease)
                    own = (next + own).normalized();
            }
            return own;
        };
        Vec2 na = endNormal(i, true), nc = endNormal(i + 1, false);
        // Quads share no vertices, even on smooth shapes; those look smooth because neighbouring
        // quads compute equal normals at a common corner. It also lets the last quad end at u = 1
        // where the first starts at u = 0.
        for (int j = 0; j < sides; ++j) {
            float p0 = 2 * kPi * j / sides, p1 = 2 * kPi * (j + 1) / sides;
            float c0 = std::cos(p0), s0 = std::sin(p0), c1 = std::cos(p1), s1 = std::sin(p1);
            Vec3 a0{a.r * c0, a.y, a.r * s0}, a1{a.r * c1, a.y, a.r * s1};
            Vec3 q0{c.r * c0, c.y, c.r * s0}, q1{c.r * c1, c.y, c.r * s1};
            // The hint is taken at the middle angle of the quad, where the face really points; it
            // only has to pick the right side.
            float pm = (p0 + p1) / 2;
            Vec3 out{sn.x * std::cos(pm), sn.y, sn.x * std::sin(pm)};
            if (!smooth) {
                // The four corners lie in one plane, so both halves get the same normal. Where the
                // profile touches the axis, two corners coincide and one half is dropped as a
                // sliver, leaving a single triangle.
                b.flatTriangle(a0, a1, q1, out);
                b.flatTriangle(a0, q1, q0, out);
                continue;
            }
            auto normal = [](Vec2 nn, float cs, float sn2) {
                return Vec3{nn.x * cs, nn.y, nn.x * sn2}.normalized();
            };
            float u0 = float(j) / sides, u1 = float(j + 1) / sides;
            // v falls from 1 at the top to 0 at the bottom by point index, not by distance: five
            // points give steps of 0.25 however far apart they are.
            float va = 1 - float(i) / (count - 1), vc = 1 - float(i + 1) / (count - 1);
            int i0 = b.add(a0, normal(na, c0, s0), {u0, va});
            int i1 = b.add(a1, normal(na, c1, s1), {u1, va});
            int i2 = b.add(q1, normal(nc, c1, s1), {u1, vc});
            int i3 = b.add(q0, normal(nc, c0, s0), {u0, vc});
            b.triangle(i0, i1, i2, out);
            b.triangle(i0, i2, i3, out);
        }
    }
}

// Points on an arc, with angles measured from the top pole: 0 to 180 in 4 rings gives 0, 45, 90,
// 135 and 180 degrees. It returns rings + 1 points and divides by `rings`, so callers clamp that
// to at least 1.
std::vector<RY> sphereProfile(float radius, int rings, float fromDeg, float toDeg,
                              float centreY = 0) {
    std::vector<RY> out;
    for (int k = 0; k <= rings; ++k) {
        float t = (fromDeg + (toDeg - fromDeg) * k / rings) * kDeg2Rad;
        out.push_back({radius * std::sin(t), centreY + radius * std::cos(t)});
    }
    return out;
}

// Shoelace formula: positive for a counter-clockwise outline, negative for a clockwise one. The
// wedge's triangle sums to 0.5 + 0.5 + 0, halved to 0.5.
float signedArea(std::span<const Vec2> poly) {
    float a = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        Vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a / 2;
}

float cross2(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Needs a, b, c counter-clockwise. Points exactly on an edge count as inside, so an ear touching
// another corner is not clipped.
bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return cross2(b - a, p - a) >= 0 && cross2(c - b, p - b) >= 0 && cross2(a - c, p - c) >= 0;
}

/// Ear clipping of a counter-clockwise simple polygon; empty when it fails.
std::vector<int> triangulate(std::span<const Vec2> poly) {
    // The corners still to be cut, as indices into `poly`. Each clip emits one triangle and
    // removes one corner, so n corners end as n - 2 triangles; the ten of the star give eight.
    std::vector<int> idx(poly.size());
    for (size_t i = 0; i < idx.size(); ++i)
        idx[i] = static_cast<int>(i);
    std::vector<int> out;
    size_t guard = 0;
    // A pass either clips a corner or returns, so the loop ends by itself; the guard is a second
    // bound on the passes.
    while (idx.size() > 3 && guard++ < poly.size() * poly.size()) {
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            int ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i],
                ic = idx[(i + 1) % idx.size()];
            Vec2 a = poly[ia], b = poly[ib], c = poly[ic];
            if (cross2(b - a, c - b) <= 1e-9f)
                continue;  // reflex or straight: not an ear
            bool empty = true;
            for (int k : idx) {
                if (k == ia || k == ib || k == ic)
                    continue;
                if (insideTriangle(poly[k], a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty)
                continue;
            out.insert(out.end(), {ia, ib, ic});
            // Only the tip `ib` goes; its neighbours now share an edge. The scan then restarts,
            // because removing it changes which corners are ears.
            idx.erase(idx.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped)
            return {};
    }
    if (idx.size() == 3)
        out.insert(out.end(), {idx[0], idx[1], idx[2]});
    return out;
}

}  // namespace

std::shared_ptr<Mesh> makeBoxShape(Vec3 size) {
    ShapeBuilder b;
    Vec3 h = size * 0.5f;
    const Vec3 axes[3] = {Vec3::right(), Vec3::up(), Vec3::forward()};
    // The other two axes follow cyclically: for the x faces, u is y and w is z. Each face has four
    // vertices of its own, 24 in all, which keeps the edges hard.
    for (int a = 0; a < 3; ++a) {
        Vec3 nrm = axes[a], u = axes[(a + 1) % 3], w = axes[(a + 2) % 3];
        for (float s : {1.0f, -1.0f}) {
            Vec3 centre = nrm * (s * h[a]);
            Vec3 du = u * h[(a + 1) % 3], dw = w * h[(a + 2) % 3];
            Vec3 out = nrm * s;
            int i0 = b.add(centre - du - dw, out, {0, 0});
            int i1 = b.add(centre + du - dw, out, {1, 0});
            int i2 = b.add(centre + du + dw, out, {1, 1});
            int i3 = b.add(centre - du + dw, out, {0, 1});
            b.triangle(i0, i1, i2, out);
            b.triangle(i0, i2, i3, out);
        }
    }
    return b.build("box");
}

std::shared_ptr<Mesh> makeCylinderShape(float radius, float height, int sides, bool smooth) {
    sides = std::max(sides, 3);
    ShapeBuilder b;
    float h = height / 2;
    // The caps are their own segments, so the rim stays a hard edge.
    revolve(b, {{0, h}, {radius, h}, {radius, -h}, {0, -h}}, sides, smooth);
    return b.build("cylinder");
}

std::shared_ptr<Mesh> makeConeShape(float radius, float height, int sides, bool smooth) {
    sides = std::max(sides, 3);
    ShapeBuilder b;
    revolve(b, {{0, height}, {radius, 0}, {0, 0}}, sides, smooth);
    return b.build("cone");
}

std::shared_ptr<Mesh> makeCapsuleShape(float radius, float height, int sides, int capRings) {
    sides = std::max(sides, 3);
    capRings = std::max(capRings, 1);
    // Half the straight part between the cap centres. For "pill", 2 / 2 - 0.5 = 0.5, so the caps
    // reach up to 1 and down to -1. A height under twice the radius gives 0, a plain sphere.
    float half = std::max(height / 2 - radius, 0.0f);
    std::vector<RY> profile = sphereProfile(radius, capRings, 0, 90, half);
    std::vector<RY> lower = sphereProfile(radius, capRings, 90, 180, -half);
    // The upper arc ends and the lower one starts at the equator, so the segment joining them is
    // the straight wall.
    profile.insert(profile.end(), lower.begin(), lower.end());
    ShapeBuilder b;
    revolve(b, profile, sides, true);
    return b.build("capsule");
}

std::shared_ptr<Mesh> makeSphereShape(float radius, int sides, int rings, bool smooth) {
    ShapeBuilder b;
    // One ring would run straight from pole to pole along the axis and enclose nothing, hence at
    // least two.
    revolve(b, sphereProfile(radius, std::max(rings, 2), 0, 180), std::max(sides, 3), smooth);
    return b.build("sphere");
}

std::shared_ptr<Mesh> makeDomeShape(float radius, int sides, int rings, bool smooth) {
    std::vector<RY> profile = sphereProfile(radius, std::max(rings, 1), 0, 90);
    // Closes the base: the segment from the rim to the centre faces down.
    profile.push_back({0, 0});
    ShapeBuilder b;
    revolve(b, profile, std::max(sides, 3), smooth);
    return b.build("dome");
}

std::shared_ptr<Mesh> makeExtrusionShape(std::span<const Vec2> outline, float depth,
                                         float smoothAngleDeg) {
    if (outline.size() < 3)
        return nullptr;
    std::vector<Vec2> poly(outline.begin(), outline.end());
    if (std::abs(signedArea(poly)) < 1e-9f)
        return nullptr;  // nothing to fill
    // Both the ear test and the edge normals below assume counter-clockwise order. The arrow's
    // outline, for one, is listed clockwise and gets reversed here.
    if (signedArea(poly) < 0)
        std::reverse(poly.begin(), poly.end());
    std::vector<int> caps = triangulate(poly);
    if (caps.empty())
        return nullptr;
    ShapeBuilder b;
    float h = depth / 2;
    for (float s : {1.0f, -1.0f}) {
        Vec3 out{0, 0, s};
        // The caps reuse one triangulation with shifted indices: for the star, the first cap
        // starts at 0 and the second at 10. triangle() flips the winding for the one facing -z.
        int first = static_cast<int>(b.v.size());
        for (Vec2 p : poly)
            b.add({p.x, p.y, s * h}, out, p);
        for (size_t t = 0; t + 2 < caps.size(); t += 3)
            b.triangle(first + caps[t], first + caps[t + 1], first + caps[t + 2], out);
    }
    // Sides: the outline runs counter-clockwise, so the outside is to the right.
    const size_t n = poly.size();
    std::vector<Vec2> edgeNormal(n);
    for (size_t i = 0; i < n; ++i) {
        Vec2 e = poly[(i + 1) % n] - poly[i];
        // A bottom edge running along (1, 0) gives (0, -1), pointing down and out.
        edgeNormal[i] = Vec2{e.y, -e.x}.normalized();
    }
    const float crease = std::cos(std::clamp(smoothAngleDeg, 0.0f, 180.0f) * kDeg2Rad);
    auto cornerNormal = [&](size_t edge, size_t other) {
        Vec2 own = edgeNormal[edge];
        // The angle is tested for 0 separately so that flat sides keep their exact edge normals,
        // whatever rounding does to the dot product of parallel edges.
        if (smoothAngleDeg > 0 && dot(own, edgeNormal[other]) > crease)
            own = (own + edgeNormal[other]).normalized();
        return Vec3{own.x, own.y, 0};
    };
    for (size_t i = 0; i < n; ++i) {
        Vec2 p = poly[i], q = poly[(i + 1) % n];
        if ((q - p).sqrLength() < 1e-12f)
            continue;
        // Adding n before subtracting 1 keeps the unsigned index from wrapping at i = 0, where the
        // previous edge is the last one.
        Vec3 np = cornerNormal(i, (i + n - 1) % n), nq = cornerNormal(i, (i + 1) % n);
        Vec3 out{edgeNormal[i].x, edgeNormal[i].y, 0};
        int i0 = b.add({p.x, p.y, h}, np), i1 = b.add({q.x, q.y, h}, nq);
        int i2 = b.add({q.x, q.y, -h}, nq), i3 = b.add({p.x, p.y, -h}, np);
        b.triangle(i0, i1, i2, out);
        b.triangle(i0, i2, i3, out);
    }
    return b.build("extrusion");
}

std::shared_ptr<Mesh> makeFanShape(float radius, float angleDeg, int segments) {
    segments = std::max(segments, 1);
    ShapeBuilder b;
    int apex = b.add({0, 0, 0}, Vec3::up(), {0.5f, 0});
    // At 360 degrees the last rim vertex lands on the first and closes the disc; at 0 the
    // triangles are all slivers and the mesh has none.
    float half = std::clamp(angleDeg, 0.0f, 360.0f) * kDeg2Rad / 2;
    for (int i = 0; i <= segments; ++i) {
        // Headings from -half to +half around +z (heading 0 = +z, 90 = +x).
        float h = -half + 2 * half * i / segments;
        b.add({radius * std::sin(h), 0, radius * std::cos(h)}, Vec3::up(),
              {0.5f + 0.5f * std::sin(h), 1});
    }
    for (int i = 0; i < segments; ++i)
        b.triangle(apex, apex + 1 + i, apex + 2 + i, Vec3::up());
    return b.build("fan");
}

std::vector<Vec2> starOutline(int points, float outerRadius, float innerRadius) {
    points = std::max(points, 2);
    std::vector<Vec2> out;
    // Outer and inner corners alternate counter-clockwise, 180 / points degrees apart: 36 for a
    // five-point star, giving ten corners.
    for (int i = 0; i < points * 2; ++i) {
        float r = i % 2 == 0 ? outerRadius : innerRadius;
        float a = kPi / 2 + kPi * i / points;  // first point straight up
        out.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return out;
}

std::span<const std::string_view> shapeMeshNames() {
    // Static, so the returned span stays valid after the call. Keep the list in step with the
    // branches of makeShapeMesh: loadMesh prints these names when a lookup fails.
    static constexpr std::array<std::string_view, 11> kNames = {
        "cone", "dome", "lowsphere", "lowcylinder", "ball", "pill",
        "coin", "star", "arrow",     "wedge",       "fan"};
    return kNames;
}

std::shared_ptr<Mesh> makeShapeMesh(std::string_view name) {
    std::shared_ptr<Mesh> m;
    if (name == "cone") {
        m = makeConeShape(0.5f, 1, 12, false);
    } else if (name == "dome") {
        m = makeDomeShape(0.5f, 12, 4, true);
    } else if (name == "lowsphere") {
        m = makeSphereShape(0.5f, 10, 6, false);
    } else if (name == "lowcylinder") {
        m = makeCylinderShape(0.5f, 2, 8, false);
    } else if (name == "ball") {
        m = makeSphereShape(0.5f, 16, 10, true);
    } else if (name == "pill") {
        m = makeCapsuleShape(0.5f, 2, 12, 3);
    } else if (name == "coin") {
        // A raised rim around a sunken face, turned to face -z/+z.
        ShapeBuilder b;
        revolve(b,
                {{0, 0.04f},
                 {0.34f, 0.04f},
                 {0.39f, 0.06f},
                 {0.46f, 0.06f},
                 {0.5f, 0.025f},
                 {0.5f, -0.025f},
                 {0.46f, -0.06f},
                 {0.39f, -0.06f},
                 {0.34f, -0.04f},
                 {0, -0.04f}},
                24, false);
        // Maps y to z and z to -y, so the coin's axis points along z.
        b.rotate({1, 0, 0}, {0, 0, 1}, {0, -1, 0});
        m = b.build("coin");
    } else if (name == "star") {
        std::vector<Vec2> outline = starOutline(5, 0.5f, 0.22f);
        m = makeExtrusionShape(outline, 0.2f);
    } else if (name == "arrow") {
        const Vec2 outline[] = {{0, 0.5f},       {0.4f, 0.05f},   {0.15f, 0.05f}, {0.15f, -0.5f},
                                {-0.15f, -0.5f}, {-0.15f, 0.05f}, {-0.4f, 0.05f}};
        m = makeExtrusionShape(outline, 0.1f);
        if (m) {
            // Lie it down: the outline's +y points along +z, thickness along y.
            ShapeBuilder b;
            b.v = m->vertices();
            b.n = m->normals();
            b.uv = m->uvs();
            b.tri = m->triangles();
            // The turn leaves the thickness between y = -0.05 and 0.05; the offset lifts it to 0
            // to 0.1, so the arrow rests on the ground.
            b.rotate({1, 0, 0}, {0, 0, 1}, {0, -1, 0}, {0, 0.05f, 0});
            m = b.build("arrow");
        }
    } else if (name == "fan") {
        m = makeFanShape(1, 90, 16);
    } else if (name == "wedge") {
        const Vec2 outline[] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}};
        m = makeExtrusionShape(outline, 1);
        if (m) {
            // The outline's x runs along +z, the extrusion along x.
            ShapeBuilder b;
            b.v = m->vertices();
            b.n = m->normals();
            b.uv = m->uvs();
            b.tri = m->triangles();
            // A point (x, y, z) goes to (-z, y, x), so the outline's high corner (0.5, 0.5)
            // becomes the top edge at z = 0.5.
            b.rotate({0, 0, 1}, {0, 1, 0}, {-1, 0, 0});
            m = b.build("wedge");
        }
    }
    // The builders set general names such as "extrusion" for the star; this replaces them with the
    // requested one. An unknown name arrives here as null.
    if (m)
        m->name = std::string(name);
    return m;
}

}  // namespace sl
