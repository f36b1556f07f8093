// Fill shapes: bars are sub-rectangles; sectors walk the rectangle's outline
// from the start ray to the end ray, taking the corners swept on the way.
#include "engine/backend/ui_fill.h"

#include <algorithm>
#include <cmath>

#include "engine/math/scalar.h"

namespace sl {

namespace {

/// Where the ray from `p` (inside or on the edge of `r`) along angle `a`
/// leaves the rectangle.
Vec2 rayExit(Rect2 r, Vec2 p, float a) {
    Vec2 d{std::cos(a), std::sin(a)};
    float t = 1e30f;
    if (d.x > 1e-6f)
        t = std::min(t, (r.x + r.width - p.x) / d.x);
    if (d.x < -1e-6f)
        t = std::min(t, (r.x - p.x) / d.x);
    if (d.y > 1e-6f)
        t = std::min(t, (r.y + r.height - p.y) / d.y);
    if (d.y < -1e-6f)
        t = std::min(t, (r.y - p.y) / d.y);
    t = std::max(t, 0.0f);
    return {p.x + d.x * t, p.y + d.y * t};
}

float wrapDegrees(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360 : a;
}

}  // namespace

std::vector<Vec2> fillPolygon(Rect2 r, FillMethod method, int origin, bool clockwise,
                              float amount) {
    amount = std::isfinite(amount) ? clamp01(amount) : 0.0f;
    if (r.empty() || amount <= 0)
        return {};
    origin = ((origin % 4) + 4) % 4;
    Vec2 lo = r.min(), hi = r.max();
    if (method == FillMethod::Horizontal) {
        float w = r.width * amount;
        float x0 = (origin % 2 == 0) ? lo.x : hi.x - w;
        return {{x0, lo.y}, {x0 + w, lo.y}, {x0 + w, hi.y}, {x0, hi.y}};
    }
    if (method == FillMethod::Vertical) {
        float h = r.height * amount;
        float y0 = (origin % 2 == 0) ? lo.y : hi.y - h;
        return {{lo.x, y0}, {hi.x, y0}, {hi.x, y0 + h}, {lo.x, y0 + h}};
    }

    // Sectors: the pivot, the direction pointing into the rectangle from it,
    // and the sweep (clockwise turns towards smaller angles, y up).
    Vec2 pivot = r.center();
    float inward = 0, range = 360;
    if (method == FillMethod::Radial90) {
        const Vec2 corners[4] = {lo, {lo.x, hi.y}, hi, {hi.x, lo.y}};
        const float inwards[4] = {45, -45, -135, 135};
        pivot = corners[origin];
        inward = inwards[origin];
        range = 90;
    } else if (method == FillMethod::Radial180) {
        const Vec2 sides[4] = {{pivot.x, lo.y}, {lo.x, pivot.y}, {pivot.x, hi.y}, {hi.x, pivot.y}};
        const float inwards[4] = {90, 0, -90, 180};
        pivot = sides[origin];
        inward = inwards[origin];
        range = 180;
    } else {
        // Radial360 starts pointing at its side.
        const float towards[4] = {-90, 180, 90, 0};
        inward = towards[origin];
    }
    float start =
        method == FillMethod::Radial360 ? inward : inward + (clockwise ? range / 2 : -range / 2);
    float dir = clockwise ? -1.0f : 1.0f;
    float sweep = range * amount;

    std::vector<Vec2> poly{pivot};
    poly.push_back(rayExit(r, pivot, start * kDeg2Rad));
    // Corners in the order the sweep meets them.
    struct Hit {
        float at;
        Vec2 p;
    };
    std::vector<Hit> hits;
    for (Vec2 c : {lo, Vec2{hi.x, lo.y}, hi, Vec2{lo.x, hi.y}}) {
        Vec2 d = c - pivot;
        if (d.sqrLength() < 1e-8f)
            continue;
        float a = std::atan2(d.y, d.x) * kRad2Deg;
        float t = wrapDegrees((a - start) * dir);
        if (t > 1e-3f && t < sweep - 1e-3f)
            hits.push_back({t, c});
    }
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.at < b.at; });
    for (const Hit& h : hits)
        poly.push_back(h.p);
    poly.push_back(rayExit(r, pivot, (start + dir * sweep) * kDeg2Rad));
    return poly;
}

}  // namespace sl
