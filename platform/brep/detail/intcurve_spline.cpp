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
    AcisKnots knots;
    if (!readAcisKnots(c, knotCount, degree, knots))
        return std::nullopt;
    AcGePoint3dArray points;
    AcGeDoubleArray weights;
    for (long long i = 0; i < knots.poleCount; ++i) {
        points.push_back(c.point());
        if (rational)
            weights.push_back(c.number());
    }
    AcGeDoubleArray full = fullAcisKnots(degree, knots);
    if (AcGeNurbCurve3d::definitionError(degree, full, points.size(), weights))
        return std::nullopt;
    return AcGeNurbCurve3d(degree, std::move(full), std::move(points), std::move(weights));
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

bool readAcisKnots(RecordCursor& c, int count, int degree, AcisKnots& knots)
{
    knots.poleCount = 1 - degree;
    for (int i = 0; i < count; ++i) {
        knots.values.push_back(c.number());
        const int mult = c.integer();
        if (mult < 1 || mult > degree + 1)
            return false;
        knots.multiplicities.push_back(mult);
        knots.poleCount += mult;
    }
    return knots.poleCount >= degree + 1;
}

AcGeDoubleArray fullAcisKnots(int degree, const AcisKnots& knots)
{
    AcGeDoubleArray full;
    for (std::size_t i = 0; i < knots.values.size(); ++i)
        for (int k = 0; k < knots.multiplicities[i]; ++k)
            full.push_back(knots.values[i]);
    if (knots.multiplicities.front() == degree)
        full.insert(full.begin(), knots.values.front());
    if (knots.multiplicities.back() == degree)
        full.push_back(knots.values.back());
    return full;
}

IntCurve readIntCurve(RecordCursor& c, IntcurveSplineTable& table)
{
    return readSplineSubtype(c, table.defined, "intcurve", [](RecordCursor& r) { return readFullSpline(r, readBs3Curve); });
}

}  // namespace ozk::brep
