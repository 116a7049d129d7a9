// Plan-view geometry of the renderer: points, boxes and affine maps in the XY plane.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace ozk::render {

struct Point2 {
    double x = 0.0, y = 0.0;
    bool operator==(const Point2&) const = default;
};

inline Point2 operator+(Point2 a, Point2 b) { return {a.x + b.x, a.y + b.y}; }
inline Point2 operator-(Point2 a, Point2 b) { return {a.x - b.x, a.y - b.y}; }
inline Point2 operator*(Point2 a, double s) { return {a.x * s, a.y * s}; }
inline double dot(Point2 a, Point2 b) { return a.x * b.x + a.y * b.y; }
inline double length(Point2 a) { return std::hypot(a.x, a.y); }

// An axis-aligned box; starts empty.
struct Box2 {
    double minX = std::numeric_limits<double>::infinity();
    double minY = std::numeric_limits<double>::infinity();
    double maxX = -std::numeric_limits<double>::infinity();
    double maxY = -std::numeric_limits<double>::infinity();

    bool isEmpty() const { return minX > maxX || minY > maxY; }
    void add(Point2 p)
    {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    void add(const Box2& b)
    {
        if (b.isEmpty())
            return;
        add(Point2{b.minX, b.minY});
        add(Point2{b.maxX, b.maxY});
    }
    bool intersects(const Box2& b) const
    {
        return !(b.minX > maxX || b.maxX < minX || b.minY > maxY || b.maxY < minY);
    }
    bool contains(Point2 p) const { return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY; }
    Box2 expanded(double d) const { return {minX - d, minY - d, maxX + d, maxY + d}; }
    double width() const { return maxX - minX; }
    double height() const { return maxY - minY; }
    Point2 center() const { return {(minX + maxX) / 2.0, (minY + maxY) / 2.0}; }
};

// Clips the segment from a to b to the box (Liang-Barsky): false when it misses the box, else a and b
// are moved onto the part inside.
inline bool clipSegmentToBox(Point2& a, Point2& b, const Box2& box)
{
    double t0 = 0.0, t1 = 1.0;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - box.minX, box.maxX - a.x, a.y - box.minY, box.maxY - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {  // parallel to this edge: inside or outside it as a whole
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const Point2 start = a;
    a = {start.x + t0 * dx, start.y + t0 * dy};
    b = {start.x + t1 * dx, start.y + t1 * dy};
    return true;
}

// Clips the line p + t d, t in [t0, t1] (either may be infinite), to the box: false when it misses
// the box, else t0 and t1 are narrowed to the part inside.
inline bool clipLineToBox(Point2 p, Point2 d, double& t0, double& t1, const Box2& box)
{
    const double dir[4] = {-d.x, d.x, -d.y, d.y};
    const double room[4] = {p.x - box.minX, box.maxX - p.x, p.y - box.minY, box.maxY - p.y};
    for (int i = 0; i < 4; ++i) {
        if (dir[i] == 0.0) {
            if (room[i] < 0.0)
                return false;
            continue;
        }
        const double t = room[i] / dir[i];
        if (dir[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return std::isfinite(t0) && std::isfinite(t1);
}

// x' = a x + b y + c, y' = d x + e y + f.
struct Affine2 {
    double a = 1, b = 0, c = 0, d = 0, e = 1, f = 0;
    Point2 apply(Point2 p) const { return {a * p.x + b * p.y + c, d * p.x + e * p.y + f}; }
    Point2 applyLinear(Point2 v) const { return {a * v.x + b * v.y, d * v.x + e * v.y}; }
    bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 0 && e == 1 && f == 0; }
    // This map after other: (this * other)(p) = this(other(p)).
    Affine2 operator*(const Affine2& o) const
    {
        return {a * o.a + b * o.d, a * o.b + b * o.e, a * o.c + b * o.f + c,
                d * o.a + e * o.d, d * o.b + e * o.e, d * o.c + e * o.f + f};
    }
};

}  // namespace ozk::render
