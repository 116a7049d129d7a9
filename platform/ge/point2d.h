// A 2D point and vector, as lightweight polylines keep their vertices.
#pragma once

#include <cmath>

class AcGeVector2d {
public:
    double x = 0.0, y = 0.0;
    constexpr AcGeVector2d() = default;
    constexpr AcGeVector2d(double xx, double yy) : x(xx), y(yy) {}
    double length() const { return std::hypot(x, y); }
    bool operator==(const AcGeVector2d&) const = default;
};

class AcGePoint2d {
public:
    double x = 0.0, y = 0.0;
    constexpr AcGePoint2d() = default;
    constexpr AcGePoint2d(double xx, double yy) : x(xx), y(yy) {}
    AcGeVector2d operator-(const AcGePoint2d& p) const { return {x - p.x, y - p.y}; }
    double distanceTo(const AcGePoint2d& p) const { return (*this - p).length(); }
    bool operator==(const AcGePoint2d&) const = default;
};
