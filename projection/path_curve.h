// A curve given by a function of its parameter: the contour lines of surfaces that have no closed
// form of their own (tori, spline surfaces), evaluated exactly wherever they are asked for.
#pragma once

#include <functional>

#include "ge/curve3d.h"

namespace ozkpro {

class PathCurve : public AcGeCurve3d {
public:
    using Path = std::function<AcGePoint3d(double)>;
    PathCurve(Path path, double start, double end) : m_path(std::move(path)), m_start(start), m_end(end) {}

    double startParam() const override { return m_start; }
    double endParam() const override { return m_end; }
    AcGePoint3d evalPoint(double param) const override { return m_map.apply(m_path(param)); }
    // By central differences over a millionth of the interval.
    AcGeVector3d firstDeriv(double param) const override;
    AcGeVector3d secondDeriv(double param) const override;
    double paramOf(const AcGePoint3d& point, const AcGeTol& tol = AcGeContext::gTol) const override;
    AcGeCurve3d& transformBy(const AcGeMatrix3d& m) override;
    // The same path over a part of the interval.
    PathCurve part(double start, double end) const;

private:
    double step() const { return (m_end - m_start) * 1e-6; }

    Path m_path;
    double m_start, m_end;
    AcGeMatrix3d m_map;
};

}  // namespace ozkpro
