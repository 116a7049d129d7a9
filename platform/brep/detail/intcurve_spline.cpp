// Reading the approximating spline of an intcurve out of its subtype block.
#include "brep/detail/intcurve_spline.h"

#include <stdexcept>

#include "brep/acis_error.h"

namespace ozk::brep {

namespace {

constexpr int kMaxDegree = AcGeNurbCurve3d::kMaxDegree;

// The singularity word before the spline: "full" means the spline is written out in full. The
// binary form writes the same choice as an enumeration, 0 for full.
bool isFullSpline(const std::string& singularity) { return singularity == "full" || singularity == "0"; }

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

// Reads the spline part of a block whose name has been read; false when it is not laid out as known.
std::optional<AcGeNurbCurve3d> readSplinePart(RecordCursor& c)
{
    c.skipIntegers();  // binary and later text forms put a number after the subtype's name
    if (c.nextIs(FieldKind::kSubtypeStart) || c.nextIs(FieldKind::kSubtypeEnd))
        return std::nullopt;
    if (!isFullSpline(c.word()))
        return std::nullopt;
    return readBs3Curve(c);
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
    IntCurve curve;
    curve.reversed = c.flag("forward", "reversed");
    if (!c.nextIs(FieldKind::kSubtypeStart))
        c.fail("the intcurve has no subtype block");
    c.skip();
    curve.subtype = c.word();
    if (curve.subtype == "ref") {
        const int n = c.integer();
        if (n < 0 || static_cast<std::size_t>(n) >= table.defined.size())
            c.fail("the intcurve refers to subtype " + std::to_string(n) + ", which no record before it defines");
        const bool reversed = curve.reversed;
        curve = table.defined[static_cast<std::size_t>(n)];
        curve.reversed = reversed;
        skipToBlockEnd(c);
        return curve;
    }
    const std::uint32_t start = c.mark();
    try {
        curve.spline = readSplinePart(c);
    } catch (const AcisError&) {
        curve.spline.reset();  // a layout not known here; the block is skipped whole below
    }
    c.reset(start);
    skipToBlockEnd(c);
    table.defined.push_back(curve);
    return curve;
}

}  // namespace ozk::brep
