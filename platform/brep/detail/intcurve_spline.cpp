// Reading the approximating spline of an intcurve out of its subtype block.
#include "brep/detail/intcurve_spline.h"

#include <stdexcept>

#include "brep/acis_error.h"

namespace ozk::brep {

namespace {

constexpr int kMaxDegree = AcGeNurbCurve3d::kMaxDegree;

std::optional<AcGeNurbCurve3d> readBs3Curve(RecordCursor& c)
{
    const std::string form = c.word();
    if (form != "nubs" && form != "nurbs")
        return std::nullopt;  // "nullbs": no spline
    const bool rational = form == "nurbs";
    const int degree = c.integer();
    if (degree < 1 || degree > kMaxDegree)
        return std::nullopt;
    c.word();  // open, closed or periodic: the knots tell the curve either way
    const int knotCount = c.integer();
    if (knotCount < 2)
        return std::nullopt;
    std::vector<double> knots;
    std::vector<int> multiplicities;
    long long poleCount = 1 - degree;
    for (int i = 0; i < knotCount; ++i) {
        knots.push_back(c.number());
        const int mult = c.integer();
        if (mult < 1 || mult > degree + 1)
            return std::nullopt;
        multiplicities.push_back(mult);
        poleCount += mult;
    }
    if (poleCount < degree + 1)
        return std::nullopt;
    AcGePoint3dArray points;
    AcGeDoubleArray weights;
    for (long long i = 0; i < poleCount; ++i) {
        points.push_back(c.point());
        if (rational)
            weights.push_back(c.number());
    }
    return splineFromAcisKnots(degree, knots, multiplicities, points, weights);
}

}  // namespace

void skipToBlockEnd(RecordCursor& c)
{
    int depth = 1;
    while (depth > 0) {
        const FieldKind k = c.peek();
        if (k == FieldKind::kSubtypeStart)
            ++depth;
        else if (k == FieldKind::kSubtypeEnd)
            --depth;
        c.skip();
    }
}

AcGeDoubleArray fullAcisKnots(int degree, const std::vector<double>& knots, const std::vector<int>& multiplicities)
{
    AcGeDoubleArray full;
    for (std::size_t i = 0; i < knots.size(); ++i)
        for (int k = 0; k < multiplicities[i]; ++k)
            full.push_back(knots[i]);
    if (multiplicities.front() == degree)
        full.insert(full.begin(), knots.front());
    if (multiplicities.back() == degree)
        full.push_back(knots.back());
    return full;
}

std::optional<AcGeNurbCurve3d> splineFromAcisKnots(int degree, const std::vector<double>& knots,
                                                   const std::vector<int>& multiplicities,
                                                   const AcGePoint3dArray& points, const AcGeDoubleArray& weights)
{
    AcGeDoubleArray full = fullAcisKnots(degree, knots, multiplicities);
    for (double w : weights)
        if (!(w > 0.0))
            return std::nullopt;
    if (AcGeNurbCurve3d::definitionError(degree, full, points.size(), weights))
        return std::nullopt;
    return AcGeNurbCurve3d(degree, std::move(full), points, weights);
}

IntCurve readIntCurve(RecordCursor& c, IntcurveSplineTable& table)
{
    return readSplineSubtype(c, table.defined, "intcurve", [](RecordCursor& r) { return readFullSpline(r, readBs3Curve); });
}

}  // namespace ozk::brep
