// Bounding boxes of curves.
#include "db/detail/curve_extents.h"

#include <cmath>
#include <numbers>

#include "db/detail/db_tolerance.h"

namespace ozk::db {

void addEllipticalArcExtents(AcDbExtents& extents, const AcGePoint3d& c, const AcGeVector3d& u, const AcGeVector3d& v,
                             double start, double end)
{
    constexpr double kTurn = 2.0 * std::numbers::pi;
    const auto at = [&](double t) { return c + u * std::cos(t) + v * std::sin(t); };
    extents.addPoint(at(start));
    extents.addPoint(at(end));
    for (int k = 0; k < 3; ++k) {
        if (u[k] == 0.0 && v[k] == 0.0)  // exact: the arc does not move in this coordinate
            continue;
        const double base = std::atan2(v[k], u[k]);
        for (double t : {base, base + std::numbers::pi}) {
            double shifted = std::fmod(t - start, kTurn);
            if (shifted < 0.0)
                shifted += kTurn;
            if (start + shifted <= end)
                extents.addPoint(at(start + shifted));
        }
    }
}

void addCurveExtents(AcDbExtents& extents, const AcGeCurve3d& curve, const AcGeDoubleArray& breaks)
{
    const int n = tol::kExtentsSamplesPerPiece;
    for (std::size_t piece = 0; piece + 1 < breaks.size(); ++piece) {
        const double a = breaks[piece], b = breaks[piece + 1];
        if (!(b > a))
            continue;
        double prevT = a;
        AcGeVector3d prevD = curve.firstDeriv(a);
        extents.addPoint(curve.evalPoint(a));
        for (int i = 1; i <= n; ++i) {
            const double t = i == n ? b : a + (b - a) * i / n;
            const AcGeVector3d d = curve.firstDeriv(t);
            extents.addPoint(curve.evalPoint(t));
            for (int k = 0; k < 3; ++k) {
                if (!((prevD[k] < 0.0 && d[k] > 0.0) || (prevD[k] > 0.0 && d[k] < 0.0)))
                    continue;
                double lo = prevT, hi = t;
                const bool rising = prevD[k] < 0.0;
                for (int step = 0; step < tol::kExtremeBisectionSteps && hi > lo; ++step) {
                    const double mid = 0.5 * (lo + hi);
                    if ((curve.firstDeriv(mid)[k] < 0.0) == rising)
                        lo = mid;
                    else
                        hi = mid;
                }
                extents.addPoint(curve.evalPoint(0.5 * (lo + hi)));
            }
            prevT = t;
            prevD = d;
        }
    }
}

}  // namespace ozk::db
