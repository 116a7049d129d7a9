// Reading the approximating spline of a spline surface out of its subtype block.
#include "brep/detail/spline_surface_data.h"

#include <stdexcept>

#include "brep/acis_error.h"
#include "brep/detail/intcurve_spline.h"

namespace ozk::brep {

namespace {

constexpr int kMaxDegree = 25;
// A grid beyond this many control points is no surface a modeller writes; it would only make the
// reading and every evaluation slow.
constexpr long long kMaxControlPoints = 1'000'000;

struct KnotList {
    std::vector<double> values;
    std::vector<int> multiplicities;
    long long poleCount = 0;
};

bool readKnots(RecordCursor& c, int count, int degree, KnotList& out)
{
    out.poleCount = 1 - degree;
    for (int i = 0; i < count; ++i) {
        out.values.push_back(c.number());
        const int mult = c.integer();
        if (mult < 1 || mult > degree + 1)
            return false;
        out.multiplicities.push_back(mult);
        out.poleCount += mult;
    }
    return out.poleCount >= degree + 1;
}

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
    KnotList u, v;
    if (!readKnots(c, knotCountU, degreeU, u) || !readKnots(c, knotCountV, degreeV, v))
        return std::nullopt;
    if (u.poleCount * v.poleCount > kMaxControlPoints)
        return std::nullopt;
    AcGePoint3dArray points;
    AcGeDoubleArray weights;
    for (long long i = 0; i < u.poleCount * v.poleCount; ++i) {
        points.push_back(c.point());
        if (rational)
            weights.push_back(c.number());
    }
    AcGeDoubleArray knotsU = fullAcisKnots(degreeU, u.values, u.multiplicities);
    AcGeDoubleArray knotsV = fullAcisKnots(degreeV, v.values, v.multiplicities);
    const int numU = static_cast<int>(u.poleCount), numV = static_cast<int>(v.poleCount);
    if (AcGeNurbSurface::definitionError(degreeU, degreeV, knotsU, knotsV, numU, numV, points.size(), weights))
        return std::nullopt;
    return AcGeNurbSurface(degreeU, degreeV, std::move(knotsU), std::move(knotsV), numU, numV, std::move(points),
                           std::move(weights));
}

std::optional<AcGeNurbSurface> readSplinePart(RecordCursor& c)
{
    c.skipIntegers();  // binary and later text forms put a number after the subtype's name
    if (c.nextIs(FieldKind::kSubtypeStart) || c.nextIs(FieldKind::kSubtypeEnd))
        return std::nullopt;
    const std::string singularity = c.word();
    if (singularity != "full" && singularity != "0")
        return std::nullopt;
    return readBs3Surface(c);
}

}  // namespace

SplineSurface readSplineSurface(RecordCursor& c, SplineSurfaceTable& table)
{
    SplineSurface surface;
    surface.reversed = c.flag("forward", "reversed");
    if (!c.nextIs(FieldKind::kSubtypeStart))
        c.fail("the spline surface has no subtype block");
    c.skip();
    surface.subtype = c.word();
    if (surface.subtype == "ref") {
        const int n = c.integer();
        if (n < 0)
            c.fail("the spline surface refers to subtype " + std::to_string(n));
        const bool reversed = surface.reversed;
        if (static_cast<std::size_t>(n) < table.defined.size())
            surface = table.defined[static_cast<std::size_t>(n)];
        surface.reversed = reversed;
        skipToBlockEnd(c);
        return surface;
    }
    const std::uint32_t start = c.mark();
    try {
        surface.spline = readSplinePart(c);
    } catch (const AcisError&) {
        surface.spline.reset();  // a layout not known here; the block is skipped whole below
    }
    c.reset(start);
    skipToBlockEnd(c);
    table.defined.push_back(surface);
    return surface;
}

}  // namespace ozk::brep
