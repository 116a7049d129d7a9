// Reading the approximating spline of a spline surface out of its subtype block.
#include "brep/detail/spline_surface_data.h"

#include <stdexcept>

#include "brep/acis_error.h"
#include "brep/detail/intcurve_spline.h"
#include "ge/nurb_curve3d.h"

namespace ozk::brep {

namespace {

constexpr int kMaxDegree = AcGeNurbCurve3d::kMaxDegree;
// A grid of more control points than a spline curve may have is no surface a modeller writes; it
// would only make the reading and every evaluation slow.
constexpr auto kMaxControlPoints = static_cast<long long>(AcGeNurbCurve3d::kMaxControlPoints);

std::optional<AcGeNurbSurface> readBs3Surface(RecordCursor& c)
{
    const std::string form = c.word();
    if (form != "nubs" && form != "nurbs")
        return std::nullopt;  // "nullbs": no spline
    const bool rational = form == "nurbs";
    const int degreeU = c.integer(), degreeV = c.integer();
    if (degreeU < 1 || degreeU > kMaxDegree || degreeV < 1 || degreeV > kMaxDegree)
        return std::nullopt;
    for (int i = 0; i < 4; ++i)
        c.word();  // closure and singularity in u and v: the knots and points tell the shape either way
    const int knotCountU = c.integer(), knotCountV = c.integer();
    if (knotCountU < 2 || knotCountV < 2)
        return std::nullopt;
    AcisKnots u, v;
    if (!readAcisKnots(c, knotCountU, degreeU, u) || !readAcisKnots(c, knotCountV, degreeV, v))
        return std::nullopt;
    if (u.poleCount > kMaxControlPoints || v.poleCount > kMaxControlPoints || u.poleCount * v.poleCount > kMaxControlPoints)
        return std::nullopt;
    AcGePoint3dArray points;
    AcGeDoubleArray weights;
    for (long long i = 0; i < u.poleCount * v.poleCount; ++i) {
        points.push_back(c.point());
        if (rational)
            weights.push_back(c.number());
    }
    AcGeDoubleArray knotsU = fullAcisKnots(degreeU, u);
    AcGeDoubleArray knotsV = fullAcisKnots(degreeV, v);
    const int numU = static_cast<int>(u.poleCount), numV = static_cast<int>(v.poleCount);
    if (AcGeNurbSurface::definitionError(degreeU, degreeV, knotsU, knotsV, numU, numV, points.size(), weights))
        return std::nullopt;
    return AcGeNurbSurface(degreeU, degreeV, std::move(knotsU), std::move(knotsV), numU, numV, std::move(points),
                           std::move(weights));
}

}  // namespace

SplineSurface readSplineSurface(RecordCursor& c, SplineSurfaceTable& table)
{
    return readSplineSubtype(c, table.defined, "spline surface",
                             [](RecordCursor& r) { return readFullSpline(r, readBs3Surface); });
}

}  // namespace ozk::brep
