// Plain value types of the engine: points, sizes, rectangles, 2D affine transforms and colours.
// Header only. Logical space has its origin at the bottom left with y going up; rotations are in
// degrees, clockwise.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace stove {

constexpr float kPi = 3.14159265358979323846f;

inline float degreesToRadians(float d) {
    return d * kPi / 180.0f;
}
inline float radiansToDegrees(float r) {
    return r * 180.0f / kPi;
}

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Compares the floats exactly, with no tolerance, so results of different calculations may
    // differ in the last bit.
    constexpr bool operator==(const Vec2& o) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    // Saves the square root where lengths are only compared; compare it with a squared limit.
    float lengthSquared() const { return x * x + y * y; }
    float distance(Vec2 o) const { return (*this - o).length(); }
    float dot(Vec2 o) const { return x * o.x + y * o.y; }
    Vec2 normalized() const {
        float l = length();
        // A zero vector has no direction and gives zero back, which avoids dividing by zero.
        return l > 0.0f ? Vec2{x / l, y / l} : Vec2{};
    }
    // Linear interpolation towards o (t = 0 gives this, t = 1 gives o).
    Vec2 lerp(Vec2 o, float t) const { return {x + (o.x - x) * t, y + (o.y - y) * t}; }
};

inline constexpr Vec2 operator*(float s, Vec2 v) {
    return {v.x * s, v.y * s};
}

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr bool operator==(const Size& o) const = default;
    // Both sides must be zero: a size of 0 by 5 is not zero here although it covers no area.
    constexpr bool isZero() const { return width == 0.0f && height == 0.0f; }
};

// The two edges of a parallelogram from its first corner, as a quad is drawn: the far end of the
// first edge is the second corner, of the second the fourth.
struct QuadEdges {
    Vec2 x;
    Vec2 y;
};
// The edges of a content of `size` under the scale and turn a, b, c, d of a transform.
inline QuadEdges edgesOf(float a, float b, float c, float d, Size size) {
    return {Vec2(a * size.width, b * size.width), Vec2(c * size.height, d * size.height)};
}

// The methods take origin as the lower corner and expect sizes that are not negative. With a
// negative width getMaxX lies below getMinX, and containsPoint is false for every point.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    constexpr bool operator==(const Rect& o) const = default;

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidY() const { return origin.y + size.height * 0.5f; }

    // Edges included.
    constexpr bool containsPoint(Vec2 p) const {
        // Two adjoining rectangles both contain a point on their shared edge: x = 10 lies in 0..10
        // and in 10..20.
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    constexpr bool intersectsRect(const Rect& o) const {
        // The rectangles miss each other only if one lies wholly to one side of the other. The
        // comparisons are strict, so touching edges count as an intersection.
        return !(getMaxX() < o.getMinX() || o.getMaxX() < getMinX() || getMaxY() < o.getMinY() ||
                 o.getMaxY() < getMinY());
    }
    // Smallest rectangle holding both.
    Rect unionWith(const Rect& o) const {
        // An empty rectangle still counts as a point. Joining (5, 5, 2, 2) with a default Rect
        // gives (0, 0, 7, 7), so start a running union from the first real rectangle.
        float x0 = std::min(getMinX(), o.getMinX()), y0 = std::min(getMinY(), o.getMinY());
        float x1 = std::max(getMaxX(), o.getMaxX()), y1 = std::max(getMaxY(), o.getMaxY());
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    // (a, b) is where the x axis goes and (c, d) where the y axis goes. The defaults form the
    // identity, which identity() and inverted() rely on when they return {}.
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float tx = 0.0f, ty = 0.0f;

    static constexpr AffineTransform identity() { return {}; }
    static constexpr AffineTransform translation(float x, float y) {
        return {1.0f, 0.0f, 0.0f, 1.0f, x, y};
    }
    static constexpr AffineTransform scaling(float sx, float sy) {
        return {sx, 0.0f, 0.0f, sy, 0.0f, 0.0f};
    }
    // Clockwise rotation by the given degrees (y up).
    static AffineTransform rotation(float degrees) {
        float r = degreesToRadians(degrees);
        float s = std::sin(r), co = std::cos(r);
        // The signs make the turn clockwise with y up. At 90 degrees s is 1 and co about 0, so (0,
        // 1) goes to (1, 0) and (1, 0) to (0, -1).
        return {co, -s, s, co, 0.0f, 0.0f};
    }

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Applies without the translation (for directions and sizes).
    constexpr Vec2 applyToVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // Axis-aligned bounds of a transformed rectangle.
    Rect apply(const Rect& r) const {
        // All four corners are needed, since after a rotation any of them can be the outermost.
        // Turning (0, 0, 2, 1) by 90 degrees gives (0, -2, 1, 2). At slanted angles the bounds are
        // larger than the turned shape itself.
        Vec2 p0 = apply(Vec2{r.getMinX(), r.getMinY()});
        Vec2 p1 = apply(Vec2{r.getMaxX(), r.getMinY()});
        Vec2 p2 = apply(Vec2{r.getMinX(), r.getMaxY()});
        Vec2 p3 = apply(Vec2{r.getMaxX(), r.getMaxY()});
        float x0 = std::min({p0.x, p1.x, p2.x, p3.x}), x1 = std::max({p0.x, p1.x, p2.x, p3.x});
        float y0 = std::min({p0.y, p1.y, p2.y, p3.y}), y1 = std::max({p0.y, p1.y, p2.y, p3.y});
        return {x0, y0, x1 - x0, y1 - y0};
    }

    // (this * o) applies o first, then this.
    constexpr AffineTransform operator*(const AffineTransform& o) const {
        // The translation of o passes through this transform's axes before tx and ty are added, so
        // order matters: scaling(2, 2) * translation(3, 0) moves by 6, the reverse order by 3.
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }

    AffineTransform inverted() const {
        float det = a * d - b * c;
        // A transform that flattens the plane, such as scaling(0, 1), cannot be undone. The
        // identity comes back instead, so the result alone does not tell the two cases apart.
        if (det == 0.0f) return {};
        float id = 1.0f / det;
        // The new translation is the old one run through the inverted axes and negated. For x' =
        // 2x + 6, with y scaled by 2 as well, id is 1/4, a becomes 0.5 and tx becomes -3.
        return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
    }
};

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;

    constexpr Color3B() = default;
    constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    constexpr bool operator==(const Color3B& o) const = default;
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    // Not explicit, so a Color3B can be passed where a Color4B is expected and becomes fully
    // opaque.
    constexpr Color4B(Color3B c, uint8_t a_ = 255) : r(c.r), g(c.g), b(c.b), a(a_) {}
    constexpr bool operator==(const Color4B& o) const = default;
    constexpr Color3B rgb() const { return {r, g, b}; }
};

// Floating colour, 0..1 a channel (particles interpolate in it).
struct Color4F {
    // Channels may leave 0..1 while being calculated with; only toBytes brings them back into
    // range.
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    constexpr bool operator==(const Color4F& o) const = default;
    Color4B toBytes() const {
        // Rounded half away from zero, as std::lround does, without a library call (a particle
        // system turns a colour into bytes for every particle it draws): the fraction is exact.
        auto q = [](float v) {
            const float x = std::clamp(v, 0.0f, 1.0f) * 255.0f;
            const auto whole = static_cast<int>(x);
            return static_cast<uint8_t>(whole + (x - static_cast<float>(whole) >= 0.5f));
        };
        return {q(r), q(g), q(b), q(a)};
    }
};

namespace colors {
constexpr Color3B kWhite{255, 255, 255};
constexpr Color3B kBlack{0, 0, 0};
constexpr Color3B kRed{255, 0, 0};
constexpr Color3B kGreen{0, 255, 0};
constexpr Color3B kBlue{0, 0, 255};
constexpr Color3B kYellow{255, 255, 0};
constexpr Color3B kOrange{255, 127, 0};
constexpr Color3B kMagenta{255, 0, 255};
constexpr Color3B kGray{166, 166, 166};
}  // namespace colors

}  // namespace stove
