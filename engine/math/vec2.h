// Two-component float vector (interface positions, joystick axes).
#pragma once

#include <cmath>

namespace sl {

// Value type for 2D arithmetic: the operators work per component and return new vectors, and the
// compound forms assign the result of the plain ones.
struct Vec2 {
    float x = 0, y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    Vec2& operator-=(Vec2 o) { return *this = *this - o; }

    float length() const { return std::sqrt(x * x + y * y); }
    constexpr float sqrLength() const { return x * x + y * y; }
    // Lengths of 1e-5 or less, and NaN lengths, give the zero vector instead of a division by
    // almost nothing; (3, 4) has length 5 and becomes (0.6, 0.8).
    Vec2 normalized() const {
        float l = length();
        return l > 1e-5f ? *this / l : Vec2{};
    }
    /// Equal when the squared difference is below 1e-10.
    bool operator==(Vec2 o) const { return (*this - o).sqrLength() < 1e-10f; }
};

constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}
constexpr float dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

}  // namespace sl
