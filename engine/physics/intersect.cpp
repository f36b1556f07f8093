// Exact single-shape tests: slab test for boxes, quadratics for spheres and the
// capsule's side, closest-point routines for overlaps.
#include "engine/physics/intersect.h"

#include <cmath>
#include <limits>

#include "engine/physics/mesh_shape.h"

namespace sl {

// Finds where a ray first enters a sphere or capsule, which point of a segment, box or triangle is
// nearest to a given point, and a placed shape's distance and bounds. Ray directions must have
// unit length, since the quadratics leave out the squared length of d. The capsule ray test reuses
// the sphere test for its ends, and a ray that starts inside either solid reports no hit. The
// outputs t and normal are written only on a hit.
bool raycastSphere(Vec3 center, float radius, Vec3 o, Vec3 d, float maxT, float& t, Vec3& normal) {
    Vec3 m = o - center;
    float c = m.sqrLength() - radius * radius;
    if (c < 0.0f)
        return false;  // starts inside
    float b = dot(m, d);
    if (b > 0.0f)
        return false;  // outside and pointing away
    float disc = b * b - c;
    if (disc < 0.0f)
        return false;
    float tt = -b - std::sqrt(disc);
    if (tt < 0.0f)
        tt = 0.0f;
    if (tt > maxT)
        return false;
    t = tt;
    normal = (m + d * tt).normalized();
    return true;
}

bool raycastCapsule(Vec3 a, Vec3 b, float radius, Vec3 o, Vec3 d, float maxT, float& t,
                    Vec3& normal) {
    float r2 = radius * radius;
    if (sqrDistanceToSegment(a, b, o) < r2)
        return false;  // starts inside
    // The capsule is the union of a finite cylinder and two end spheres; from
    // outside, the first entry into the union is the earliest entry into a part,
    // and the cylinder's flat ends lie inside the spheres, so only its side counts.
    float best = std::numeric_limits<float>::infinity();
    Vec3 ba = b - a;
    Vec3 oa = o - a;
    float baba = dot(ba, ba);
    if (baba > 1e-12f) {
        float bard = dot(ba, d);
        float baoa = dot(ba, oa);
        // A is the axis's squared length times the squared sine of the angle between ray and axis.
        // Near zero the ray runs parallel to the side, so only the end spheres can give the entry,
        // and the division by A is skipped.
        float A = baba - bard * bard;
        if (A > 1e-9f * baba) {
            float B = baba * dot(d, oa) - baoa * bard;
            float C = baba * oa.sqrLength() - baoa * baoa - r2 * baba;
            float h = B * B - A * C;
            if (h >= 0.0f) {
                // With a = (0,0,0), b = (0,2,0), radius 0.5, o = (-2,1,0) and d = (1,0,0): A = 4,
                // B = -8, C = 15, h = 4, so tt = 1.5. Then y = 2 lies between 0 and baba = 4,
                // which puts the hit on the side.
                float tt = (-B - std::sqrt(h)) / A;
                float y = baoa + tt * bard;
                if (tt >= 0.0f && y > 0.0f && y < baba)
                    best = tt;
            }
        }
    }
    float ts;
    Vec3 ns;
    // ts is set only when the sphere is hit, so the comparison must come second.
    if (raycastSphere(a, radius, o, d, maxT, ts, ns) && ts < best)
        best = ts;
    if (raycastSphere(b, radius, o, d, maxT, ts, ns) && ts < best)
        best = ts;
    if (!(best <= maxT))
        return false;
    t = best;
    Vec3 p = o + d * best;
    // One formula serves side and ends: beyond the segment the closest point is the end itself,
    // the centre of that sphere.
    normal = (p - closestPointOnSegment(a, b, p)).normalized();
    return true;
}

Vec3 closestPointOnSegment(Vec3 a, Vec3 b, Vec3 p) {
    Vec3 ab = b - a;
    float l2 = ab.sqrLength();
    // A segment of zero length would divide by zero below.
    if (l2 <= 0.0f)
        return a;
    float s = std::clamp(dot(p - a, ab) / l2, 0.0f, 1.0f);
    return a + ab * s;
}

Vec3 closestPointOnBox(const OrientedBox& box, Vec3 p) {
    Vec3 r = p - box.center;
    Vec3 q = box.center;
    for (int i = 0; i < 3; ++i) {
        float e = std::clamp(dot(box.axis[i], r), -box.half[i], box.half[i]);
        q += box.axis[i] * e;
    }
    return q;
}

Vec3 closestPointOnTriangle(Vec3 a, Vec3 b, Vec3 c, Vec3 p) {
    // Voronoi regions of the vertices, then the edges, then the face.
    Vec3 ab = b - a, ac = c - a, ap = p - a;
    // Each pair of dot products measures p along both edges leaving a, taken from a, b and c in
    // turn; their signs choose the region.
    float d1 = dot(ab, ap), d2 = dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f)
        return a;
    Vec3 bp = p - b;
    float d3 = dot(ab, bp), d4 = dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3)
        return b;
    float vc = d1 * d4 - d3 * d2;
    // d1 - d3 is the squared length of ab, so the quotient is the fraction along the edge. For a =
    // (0,0,0), b = (4,0,0), c = (0,4,0) and p = (1,-1,0), d1 = 4 and d3 = -12 give 4 / 16, the
    // point (1,0,0).
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f)
        return a + ab * (d1 / (d1 - d3));
    Vec3 cp = p - c;
    float d5 = dot(ab, cp), d6 = dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6)
        return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f)
        return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) {
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    }
    float denom = va + vb + vc;
    if (std::fabs(denom) < 1e-30f)
        return a;  // degenerate triangle
    float inv = 1.0f / denom;
    return a + ab * (vb * inv) + ac * (vc * inv);
}

float distanceToShape(const WorldShape& shape, Vec3 p) {
    switch (shape.type) {
        case ShapeType::Box:
            return std::sqrt(sqrDistanceToBox(OrientedBox::from(shape.box), p));
        case ShapeType::Sphere:
            return std::max(0.0f, distance(p, shape.sphere.center) - shape.sphere.radius);
        case ShapeType::Capsule:
            return std::max(0.0f,
                            std::sqrt(sqrDistanceToSegment(shape.capsule.a, shape.capsule.b, p)) -
                                shape.capsule.radius);
        case ShapeType::Mesh:
            // Without a mesh the result is the largest float, not 0, which would mean touching.
            return shape.mesh ? shape.mesh->distanceTo(p) : std::numeric_limits<float>::max();
    }
    return std::numeric_limits<float>::max();
}

Aabb WorldShape::bounds() const {
    switch (type) {
        case ShapeType::Box:
            return OrientedBox::from(box).bounds();
        case ShapeType::Sphere: {
            // The magnitude keeps min below max even for a negative radius.
            float r = std::fabs(sphere.radius);
            return Aabb::around(sphere.center, {r, r, r});
        }
        case ShapeType::Capsule: {
            float r = std::fabs(capsule.radius);
            Aabb bb = Aabb::fromPoints(capsule.a, capsule.b);
            bb.min -= Vec3{r, r, r};
            bb.max += Vec3{r, r, r};
            return bb;
        }
        case ShapeType::Mesh:
            return mesh ? mesh->bounds() : Aabb{};
    }
    return {};
}

}  // namespace sl
