// A bounded straight segment, parameter 0 at the start and 1 at the end.
#pragma once

#include "ge/curve3d.h"

class AcGeLineSeg3d : public AcGeCurve3d {
public:
    AcGeLineSeg3d() = default;
    AcGeLineSeg3d(const AcGePoint3d& start, const AcGePoint3d& end) : m_start(start), m_end(end) {}
    void set(const AcGePoint3d& start, const AcGePoint3d& end) { m_start = start; m_end = end; }

    AcGePoint3d startPoint() const { return m_start; }
    AcGePoint3d endPoint() const { return m_end; }
    AcGeVector3d direction() const { return m_end - m_start; }

    double startParam() const override { return 0.0; }
    double endParam() const override { return 1.0; }
    AcGePoint3d evalPoint(double param) const override;
    AcGeVector3d firstDeriv(double param) const override;
    AcGeVector3d secondDeriv(double param) const override;
    // Clamped to [0, 1]: the nearest point of the segment, not of its infinite line.
    double paramOf(const AcGePoint3d& point, const AcGeTol& tol = AcGeContext::gTol) const override;
    AcGeCurve3d& transformBy(const AcGeMatrix3d& m) override;
    double length(double fromParam, double toParam, double relTol = ozk::tol::kArcLengthRelative) const override;
    double paramAtLength(double fromParam, double dist, double relTol = ozk::tol::kArcLengthRelative) const override;

private:
    AcGePoint3d m_start, m_end;
};
