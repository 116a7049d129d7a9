// A parametric 3D curve: a point and a derivative for every parameter of its interval.
#pragma once

#include <vector>

#include "ge/matrix3d.h"
#include "ge/point3d.h"
#include "ge/tolerance.h"

using AcGePoint3dArray = std::vector<AcGePoint3d>;
using AcGeVector3dArray = std::vector<AcGeVector3d>;
using AcGeDoubleArray = std::vector<double>;

class AcGeCurve3d {
public:
    virtual ~AcGeCurve3d() = default;

    virtual double startParam() const = 0;
    virtual double endParam() const = 0;
    void getInterval(double& start, double& end) const { start = startParam(); end = endParam(); }

    virtual AcGePoint3d evalPoint(double param) const = 0;
    virtual AcGeVector3d firstDeriv(double param) const = 0;
    virtual AcGeVector3d secondDeriv(double param) const = 0;

    // Parameter of the curve point nearest to point (the point is expected on or near the curve).
    virtual double paramOf(const AcGePoint3d& point, const AcGeTol& tol = AcGeContext::gTol) const = 0;
    virtual bool isClosed(const AcGeTol& tol = AcGeContext::gTol) const;
    virtual AcGeCurve3d& transformBy(const AcGeMatrix3d& m) = 0;

    // Arc length between two parameters, whichever is larger (numerical where no closed form exists).
    virtual double length(double fromParam, double toParam, double relTol = ozk::tol::kArcLengthRelative) const;
    // Parameter at arc length dist from fromParam (backwards when dist is negative), found by inverting
    // length(). fromParam is clamped into the interval; a distance beyond the curve's end (or start)
    // gives that end's parameter, so callers that must tell compare with length() first.
    virtual double paramAtLength(double fromParam, double dist, double relTol = ozk::tol::kArcLengthRelative) const;

    AcGePoint3d startPoint() const { return evalPoint(startParam()); }
    AcGePoint3d endPoint() const { return evalPoint(endParam()); }

protected:
    AcGeCurve3d() = default;
    AcGeCurve3d(const AcGeCurve3d&) = default;
    AcGeCurve3d& operator=(const AcGeCurve3d&) = default;
};

// Adaptive Gauss-Kronrod (7-15) integration of |curve'(t)| over [a, b]; the common arc-length routine.
// Negative when b < a.
double integrateSpeed(const AcGeCurve3d& curve, double a, double b, double relTol);
// The same over consecutive pieces [breaks[i], breaks[i+1]] (increasing), with one relative accuracy
// for the whole sum; breaks go where the speed is not smooth (knots) or changes fast.
double integrateSpeed(const AcGeCurve3d& curve, const AcGeDoubleArray& breaks, double relTol);
