// A parametric surface: a point and its two partial derivatives for every parameter pair (u, v).
#pragma once

#include <memory>

#include "ge/matrix3d.h"
#include "ge/point2d.h"
#include "ge/point3d.h"

class AcGeSurface {
public:
    virtual ~AcGeSurface() = default;

    virtual AcGePoint3d evalPoint(const AcGePoint2d& param) const = 0;
    // The point with its partial derivatives along u and v.
    virtual AcGePoint3d evalPoint(const AcGePoint2d& param, AcGeVector3d& du, AcGeVector3d& dv) const = 0;
    // The unit normal du x dv of the parametrisation; the zero vector where it is singular (a pole).
    AcGeVector3d normal(const AcGePoint2d& param) const;
    // The parameters of the surface point nearest to point (expected on or near the surface).
    virtual AcGePoint2d paramOf(const AcGePoint3d& point) const = 0;
    // The period of u (or v) for a surface closed in that direction, 0 for one that is not.
    virtual double uPeriod() const { return 0.0; }
    virtual double vPeriod() const { return 0.0; }

    // Rotations, mirrors, translations and uniform scaling keep every surface exact.
    virtual AcGeSurface& transformBy(const AcGeMatrix3d& m) = 0;
    virtual std::unique_ptr<AcGeSurface> copy() const = 0;

protected:
    AcGeSurface() = default;
    AcGeSurface(const AcGeSurface&) = default;
    AcGeSurface& operator=(const AcGeSurface&) = default;
};
