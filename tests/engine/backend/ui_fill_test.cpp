// The shape a filled image shows: bars cut from their origin side, sectors
// swept from their origin, covering the share of the picture they should.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/backend/ui_fill.h"

namespace sl::test {
namespace {

/// Area of a fan polygon (shoelace formula).
float area(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        Vec2 u = p[i], v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return std::fabs(a) / 2;
}

bool inside(const Rect2& r, Vec2 p) {
    return p.x >= r.x - 1e-3f && p.y >= r.y - 1e-3f && p.x <= r.x + r.width + 1e-3f &&
           p.y <= r.y + r.height + 1e-3f;
}

Vec2 centroid(const std::vector<Vec2>& p) {
    Vec2 c;
    for (Vec2 q : p)
        c += q;
    return c / static_cast<float>(p.size());
}

/// Even-odd test of a point against the polygon.
bool covers(const std::vector<Vec2>& p, Vec2 q) {
    bool in = false;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        if ((p[i].y > q.y) != (p[j].y > q.y) &&
            q.x < (p[j].x - p[i].x) * (q.y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
            in = !in;
    }
    return in;
}

TEST(UiFill, BarsStartAtTheirOrigin) {
    const Rect2 r{10, 20, 100, 40};
    auto left = fillPolygon(r, FillMethod::Horizontal, 0, true, 0.25f);
    EXPECT_NEAR(area(left), 1000, 1e-2f);
    EXPECT_NEAR(centroid(left).x, 22.5f, 1e-3f) << "grows from the left";
    auto right = fillPolygon(r, FillMethod::Horizontal, 1, true, 0.25f);
    EXPECT_NEAR(centroid(right).x, 97.5f, 1e-3f) << "grows from the right";
    auto bottom = fillPolygon(r, FillMethod::Vertical, 0, true, 0.5f);
    EXPECT_NEAR(centroid(bottom).y, 30, 1e-3f);
    auto top = fillPolygon(r, FillMethod::Vertical, 1, true, 0.5f);
    EXPECT_NEAR(centroid(top).y, 50, 1e-3f);
}

TEST(UiFill, SectorsCoverTheirShareOfTheRectangle) {
    // Sweeps in whole octants (or halves) of a square cover exact shares.
    const Rect2 sq{0, 0, 100, 100};
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        float share;
        Vec2 in, out;  // a point the fill covers, and one it leaves
    };
    const Case cases[] = {
        // From the bottom, clockwise: the bottom-left quarter; the other way round, the right.
        {FillMethod::Radial360, 0, true, 0.25f, 0.25f, {20, 20}, {80, 20}},
        {FillMethod::Radial360, 0, false, 0.25f, 0.25f, {80, 20}, {20, 20}},
        {FillMethod::Radial360, 2, true, 0.5f, 0.5f, {80, 50}, {20, 50}},
        {FillMethod::Radial360, 1, true, 0.125f, 0.125f, {10, 60}, {10, 40}},
        {FillMethod::Radial360, 3, true, 1, 1, {1, 1}, {101, 50}},
        // Pivot in the middle of the bottom edge, from the left over the top.
        {FillMethod::Radial180, 0, true, 0.5f, 0.5f, {20, 50}, {80, 50}},
        {FillMethod::Radial180, 2, true, 0.5f, 0.5f, {80, 50}, {20, 50}},
        // Pivot in a corner: bottom left from the top, top right from the left.
        {FillMethod::Radial90, 0, true, 0.5f, 0.5f, {20, 80}, {80, 20}},
        {FillMethod::Radial90, 2, false, 0.5f, 0.5f, {20, 80}, {80, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "method " << static_cast<int>(c.method) << " origin "
                                          << c.origin << " amount " << c.amount);
        auto p = fillPolygon(sq, c.method, c.origin, c.clockwise, c.amount);
        ASSERT_GE(p.size(), 3u);
        EXPECT_NEAR(area(p), c.share * 10000, 1.0f);
        for (Vec2 q : p)
            EXPECT_TRUE(inside(sq, q)) << q.x << ", " << q.y;
        EXPECT_TRUE(covers(p, c.in));
        EXPECT_FALSE(covers(p, c.out));
    }
}

TEST(UiFill, NothingForNoAmountOrNoArea) {
    const Rect2 r{0, 0, 50, 50};
    EXPECT_TRUE(fillPolygon(r, FillMethod::Radial360, 0, true, 0).empty());
    EXPECT_TRUE(fillPolygon(r, FillMethod::Horizontal, 0, true, -3).empty()) << "clamped to 0";
    EXPECT_TRUE(fillPolygon(r, FillMethod::Radial90, 0, true, std::nanf("")).empty());
    EXPECT_TRUE(fillPolygon({0, 0, 0, 50}, FillMethod::Vertical, 0, true, 1).empty());
    EXPECT_NEAR(area(fillPolygon(r, FillMethod::Radial360, 7, true, 5)), 2500, 1e-2f)
        << "amount clamped to 1, origin wrapped";
}

}  // namespace
}  // namespace sl::test
