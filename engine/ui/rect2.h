// An axis-aligned rectangle in interface space (canvas units or screen pixels,
// y up, origin at the bottom left), and its content form [x, y, width, height].
#pragma once

#include "engine/core/field_codec.h"
#include "engine/math/vec2.h"

namespace sl {

struct Rect2 {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect2() = default;
    constexpr Rect2(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    static constexpr Rect2 fromMinSize(Vec2 min, Vec2 size) {
        return {min.x, min.y, size.x, size.y};
    }

    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + width, y + height}; }
    constexpr Vec2 size() const { return {width, height}; }
    constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// True for a point inside; the left and bottom edges belong to the
    /// rectangle, the right and top ones do not. Empty or inverted rectangles
    /// contain nothing.
    constexpr bool contains(Vec2 p) const {
        return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
    }
    constexpr bool empty() const { return !(width > 0 && height > 0); }
    /// The overlap of two rectangles; empty (zero size) when they do not meet.
    constexpr Rect2 intersection(const Rect2& o) const {
        const float x0 = x > o.x ? x : o.x, y0 = y > o.y ? y : o.y;
        const float x1 = x + width < o.x + o.width ? x + width : o.x + o.width;
        const float y1 = y + height < o.y + o.height ? y + height : o.y + o.height;
        return {x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0};
    }
    constexpr bool operator==(const Rect2&) const = default;
};

template <>
struct FieldCodec<Rect2> {
    static void read(Rect2& v, const Json& j, ReadContext& ctx) { readFloats(j, ctx, &v.x, 4, 4); }
    static Json write(const Rect2& v) { return Json::array({v.x, v.y, v.width, v.height}); }
    static void copy(Rect2& d, const Rect2& s, const RemapTable&) { d = s; }
};

}  // namespace sl
