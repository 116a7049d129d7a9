// Where a face lies on its surface: its loops traced in the surface's parameters, and whether a point
// of the surface belongs to the face.
#pragma once

#include <vector>

#include "projection/solid_shape.h"

namespace ozkpro {

class FaceDomain {
public:
    // The face's loops on surface, which may be another parametrisation of the face's own surface
    // (the same points, the same outward side of du x dv).
    FaceDomain(const SolidShape& shape, const ShapeFace& face, const AcGeSurface& surface);

    // Whether the surface point with these parameters lies on the face. Points on the boundary may
    // go either way.
    bool contains(const AcGePoint2d& param) const;
    bool containsPoint(const AcGePoint3d& point) const { return contains(m_surface.paramOf(point)); }

    // The range of v over the face's boundary (the whole real line when it has none).
    double vMin() const { return m_vMin; }
    double vMax() const { return m_vMax; }

private:
    struct Segment {
        AcGePoint2d a, b;  // b unwrapped next to a on a periodic surface
    };

    void addLoop(const SolidShape& shape, const std::vector<EdgeUse>& loop);
    // The nearest crossing of the boundary with the line through param along v (or along u), as the
    // signed side of param from it; 0 when the line meets no boundary.
    int sideAlong(const AcGePoint2d& param, bool alongV) const;

    const AcGeSurface& m_surface;
    double m_uPeriod, m_vPeriod;
    bool m_flip;
    std::vector<Segment> m_segments;
    double m_vMin, m_vMax;
    bool m_insideWithoutCrossing = true;
};

}  // namespace ozkpro
