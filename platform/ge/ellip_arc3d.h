// An elliptical arc: point(t) = center + cos t * majorAxis + sin t * minorAxis, t from start to end.
#pragma once

#include "ge/curve3d.h"

class AcGeEllipArc3d : public AcGeCurve3d {
public:
    AcGeEllipArc3d() = default;
    // majorAxis and minorAxis carry their radii as their lengths. Axes that are not perpendicular are
    // taken as conjugate semi-diameters and replaced by the perpendicular pair of the same ellipse
    // (the longer one as major), with the parameters shifted so the same arc results. An endParam
    // below startParam is taken whole turns later.
    AcGeEllipArc3d(const AcGePoint3d& center, const AcGeVector3d& majorAxis, const AcGeVector3d& minorAxis,
                   double startParam, double endParam);

    AcGePoint3d center() const { return m_center; }
    AcGeVector3d majorAxis() const { return m_major; }
    AcGeVector3d minorAxis() const { return m_minor; }
    AcGeVector3d normal() const;

    double startParam() const override { return m_start; }
    double endParam() const override { return m_end; }
    AcGePoint3d evalPoint(double param) const override;
    AcGeVector3d firstDeriv(double param) const override;
    AcGeVector3d secondDeriv(double param) const override;
    // The parameter of the nearest point of the whole ellipse, in [startParam, startParam + 2 pi),
    // where points of the arc (its end points within tol) get a parameter in [startParam, endParam].
    double paramOf(const AcGePoint3d& point, const AcGeTol& tol = AcGeContext::gTol) const override;
    bool isClosed(const AcGeTol& tol = AcGeContext::gTol) const override;
    // Any affine map keeps an ellipse an ellipse; the axes are re-derived so they stay perpendicular,
    // the longer one as major, and the parameters are shifted (start into [0, 2 pi)) so that every
    // point of the new arc is the image of the old one's point at the corresponding parameter, in the
    // same direction of travel, mirrors included.
    AcGeCurve3d& transformBy(const AcGeMatrix3d& m) override;
    // Integrated per quarter turn between the axes, where the speed changes fastest.
    double length(double fromParam, double toParam, double relTol = ozk::tol::kArcLengthRelative) const override;

private:
    AcGePoint3d m_center;
    AcGeVector3d m_major = AcGeVector3d::kXAxis;
    AcGeVector3d m_minor = AcGeVector3d::kYAxis;
    double m_start = 0.0;
    double m_end = 6.283185307179586;
};
