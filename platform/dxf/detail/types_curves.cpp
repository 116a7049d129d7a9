// Tables of the curve entities: LINE, CIRCLE, ARC, ELLIPSE, LWPOLYLINE, SPLINE.
#include <cmath>
#include <numbers>

#include "db/entities/arc.h"
#include "db/entities/circle.h"
#include "db/entities/ellipse.h"
#include "db/entities/line.h"
#include "db/entities/lw_polyline.h"
#include "db/entities/spline.h"
#include "dxf/detail/entity_type.h"
#include "dxf/detail/ocs.h"
#include "dxf/detail/write_state.h"
#include "dxf/dxf_io.h"

namespace ozk::dxf::detail {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// ---- LINE: world points.
struct LineFields {
    double thickness = 0.0;
    AcGePoint3d start, end;
    AcGeVector3d normal = AcGeVector3d::kZAxis;
};

const Table<LineFields> kLineTable{"LINE", {{"AcDbLine", {
    {.code = 39, .member = &LineFields::thickness, .omitDefault = true},
    {.code = 10, .member = &LineFields::start},
    {.code = 11, .member = &LineFields::end},
    {.code = 210, .member = &LineFields::normal, .omitDefault = true},
}}}};

std::unique_ptr<AcDbEntity> buildLine(const LineFields& f, BuildInput&)
{
    auto line = std::make_unique<AcDbLine>(f.start, f.end);
    line->setThickness(f.thickness);
    line->setNormal(fileNormal(f.normal));
    return line;
}

void extractLine(const AcDbEntity& e, LineFields& f, const SaveContext&)
{
    const auto& line = static_cast<const AcDbLine&>(e);
    f.start = line.startPoint();
    f.end = line.endPoint();
    f.thickness = line.thickness();
    f.normal = line.normal();
}

// ---- CIRCLE and ARC: the centre in object coordinates, angles in degrees.
struct CircleFields {
    double thickness = 0.0;
    AcGePoint3d center;
    double radius = 0.0;
    AcGeVector3d normal = AcGeVector3d::kZAxis;
    double startAngle = 0.0, endAngle = 360.0;
};

std::vector<Field<CircleFields>> circleFields()
{
    return {
        {.code = 39, .member = &CircleFields::thickness, .omitDefault = true},
        {.code = 10, .member = &CircleFields::center},
        {.code = 40, .member = &CircleFields::radius},
        {.code = 210, .member = &CircleFields::normal, .omitDefault = true},
    };
}

const Table<CircleFields> kCircleTable{"CIRCLE", {{"AcDbCircle", circleFields()}}};
const Table<CircleFields> kArcTable{"ARC", {{"AcDbCircle", circleFields()}, {"AcDbArc", {
    {.code = 50, .member = &CircleFields::startAngle},
    {.code = 51, .member = &CircleFields::endAngle},
}}}};

bool checkRadius(double r, BuildInput& in)
{
    if (r < 0.0) {
        in.refusal = "negative radius";
        return false;
    }
    return true;
}

std::unique_ptr<AcDbEntity> buildCircle(const CircleFields& f, BuildInput& in)
{
    if (!checkRadius(f.radius, in))
        return nullptr;
    const AcGeVector3d n = fileNormal(f.normal);
    auto circle = std::make_unique<AcDbCircle>(ocsToWorld(n, f.center), n, f.radius);
    circle->setThickness(f.thickness);
    return circle;
}

std::unique_ptr<AcDbEntity> buildArc(const CircleFields& f, BuildInput& in)
{
    if (!checkRadius(f.radius, in))
        return nullptr;
    const AcGeVector3d n = fileNormal(f.normal);
    auto arc = std::make_unique<AcDbArc>(ocsToWorld(n, f.center), n, f.radius, degreesToRadians(f.startAngle),
                                         degreesToRadians(f.endAngle));
    arc->setThickness(f.thickness);
    return arc;
}

void extractCircle(const AcDbEntity& e, CircleFields& f, const SaveContext&)
{
    const auto& c = static_cast<const AcDbCircle&>(e);
    f.normal = c.normal();
    f.center = worldToOcs(f.normal, c.center());
    f.radius = c.radius();
    f.thickness = c.thickness();
}

void extractArc(const AcDbEntity& e, CircleFields& f, const SaveContext&)
{
    const auto& a = static_cast<const AcDbArc&>(e);
    f.normal = a.normal();
    f.center = worldToOcs(f.normal, a.center());
    f.radius = a.radius();
    f.thickness = a.thickness();
    f.startAngle = radiansToDegrees(a.startAngle());
    f.endAngle = radiansToDegrees(a.endAngle());
}

// ---- ELLIPSE: world centre and major axis, parameters in radians.
struct EllipseFields {
    AcGePoint3d center;
    AcGePoint3d majorAxis{1.0, 0.0, 0.0};
    AcGeVector3d normal = AcGeVector3d::kZAxis;
    double ratio = 1.0;
    double startParam = 0.0, endParam = kTwoPi;
};

const Table<EllipseFields> kEllipseTable{"ELLIPSE", {{"AcDbEllipse", {
    {.code = 10, .member = &EllipseFields::center},
    {.code = 11, .member = &EllipseFields::majorAxis},
    {.code = 210, .member = &EllipseFields::normal},
    {.code = 40, .member = &EllipseFields::ratio},
    {.code = 41, .member = &EllipseFields::startParam},
    {.code = 42, .member = &EllipseFields::endParam},
}}}};

std::unique_ptr<AcDbEntity> buildEllipse(const EllipseFields& f, BuildInput& in)
{
    const AcGeVector3d major = f.majorAxis.asVector();
    if (!(major.length() > 0.0)) {
        in.refusal = "zero major axis";
        return nullptr;
    }
    if (!(f.ratio > 0.0 && f.ratio <= 1.0)) {
        in.refusal = "axis ratio outside (0, 1]";
        return nullptr;
    }
    return std::make_unique<AcDbEllipse>(f.center, fileNormal(f.normal), major, f.ratio, f.startParam, f.endParam);
}

void extractEllipse(const AcDbEntity& e, EllipseFields& f, const SaveContext&)
{
    const auto& el = static_cast<const AcDbEllipse&>(e);
    f.center = el.center();
    const AcGeVector3d m = el.majorAxis();
    f.majorAxis = {m.x, m.y, m.z};
    f.normal = el.normal();
    f.ratio = el.radiusRatio();
    f.startParam = el.startParam();
    f.endParam = el.endParam();
}

// ---- LWPOLYLINE: vertices in object coordinates at the elevation.
struct LwPolylineFields {
    int vertexCount = -1;  // -1: the record gives no count
    int flags = 0;
    std::optional<double> constantWidth;
    double elevation = 0.0;
    double thickness = 0.0;
    std::vector<LwVertex> vertices;
    AcGeVector3d normal = AcGeVector3d::kZAxis;
};

const Table<LwPolylineFields> kLwPolylineTable{"LWPOLYLINE", {{"AcDbPolyline", {
    {.code = 90, .member = &LwPolylineFields::vertexCount},
    {.code = 70, .member = &LwPolylineFields::flags},
    {.code = 43, .member = &LwPolylineFields::constantWidth},
    {.code = 38, .member = &LwPolylineFields::elevation, .omitDefault = true},
    {.code = 39, .member = &LwPolylineFields::thickness, .omitDefault = true},
    {.code = 10, .member = &LwPolylineFields::vertices},
    {.code = 210, .member = &LwPolylineFields::normal, .omitDefault = true},
}}}};

std::unique_ptr<AcDbEntity> buildLwPolyline(const LwPolylineFields& f, BuildInput& in)
{
    // The count is only compared, never used to size anything: a count that disagrees with the
    // vertices means the record is damaged, and reading on would misplace what follows.
    if (f.vertexCount != -1 && static_cast<std::size_t>(f.vertexCount) != f.vertices.size())
        throw DxfError(in.ctx.fileName, in.line,
                       "LWPOLYLINE declares " + std::to_string(f.vertexCount) + " vertices but holds " +
                           std::to_string(f.vertices.size()));
    auto pl = std::make_unique<AcDbPolyline>();
    bool ownWidths = false;
    for (const LwVertex& v : f.vertices)
        ownWidths = ownWidths || v.startWidth != 0.0 || v.endWidth != 0.0;
    // Widths of the vertices win over a constant width that a writer put beside them.
    const double constant = ownWidths ? -1.0 : f.constantWidth.value_or(0.0);
    unsigned int i = 0;
    for (const LwVertex& v : f.vertices) {
        const double sw = ownWidths ? v.startWidth : constant, ew = ownWidths ? v.endWidth : constant;
        pl->addVertexAt(i++, {v.x, v.y}, v.bulge, sw, ew);
    }
    pl->setClosed(f.flags & 1);
    pl->setPlinegen(f.flags & 128);
    pl->setElevation(f.elevation);
    pl->setThickness(f.thickness);
    pl->setNormal(fileNormal(f.normal));
    pl->setConstantWidth(constant);
    return pl;
}

void extractLwPolyline(const AcDbEntity& e, LwPolylineFields& f, const SaveContext&)
{
    const auto& pl = static_cast<const AcDbPolyline&>(e);
    f.vertexCount = static_cast<int>(pl.numVerts());
    f.flags = (pl.isClosed() ? 1 : 0) | (pl.plinegen() ? 128 : 0);
    const bool constant = pl.constantWidth() >= 0.0;
    if (constant)
        f.constantWidth = pl.constantWidth();
    for (const AcDbPolyline::Vertex& v : pl.vertices())
        f.vertices.push_back({v.point.x, v.point.y, constant ? 0.0 : v.startWidth, constant ? 0.0 : v.endWidth, v.bulge});
    f.elevation = pl.elevation();
    f.thickness = pl.thickness();
    f.normal = pl.normal();
}

// ---- SPLINE: control data and, for a spline made by fitting, its fit data; all in world coordinates.
struct SplineFields {
    std::optional<AcGeVector3d> normal;
    int flags = 0;
    int degree = 3;
    double knotTolerance = 1e-10, controlPointTolerance = 1e-10, fitTolerance = 1e-10;
    std::optional<AcGeVector3d> startTangent, endTangent;
    std::vector<double> knots, weights;
    std::vector<AcGePoint3d> controlPoints, fitPoints;
};

bool hasFitPoints(const SplineFields& f) { return !f.fitPoints.empty(); }

const Table<SplineFields> kSplineTable{"SPLINE", {{"AcDbSpline", {
    {.code = 210, .member = &SplineFields::normal},
    {.code = 70, .member = &SplineFields::flags},
    {.code = 71, .member = &SplineFields::degree},
    {.code = 72, .member = +[](const SplineFields& f) { return f.knots.size(); }},
    {.code = 73, .member = +[](const SplineFields& f) { return f.controlPoints.size(); }},
    {.code = 74, .member = +[](const SplineFields& f) { return f.fitPoints.size(); }},
    {.code = 42, .member = &SplineFields::knotTolerance},
    {.code = 43, .member = &SplineFields::controlPointTolerance},
    {.code = 44, .member = &SplineFields::fitTolerance, .when = hasFitPoints},
    {.code = 12, .member = &SplineFields::startTangent},
    {.code = 13, .member = &SplineFields::endTangent},
    {.code = 40, .member = &SplineFields::knots},
    {.code = 41, .member = &SplineFields::weights},
    {.code = 10, .member = &SplineFields::controlPoints},
    {.code = 11, .member = &SplineFields::fitPoints},
}}}};

// A zero tangent in a file means none was given.
std::optional<AcGeVector3d> givenTangent(const std::optional<AcGeVector3d>& t)
{
    return t && t->length() > 0.0 ? t : std::nullopt;
}

std::unique_ptr<AcDbEntity> buildSpline(const SplineFields& f, BuildInput& in)
{
    const bool closed = f.flags & 1, periodic = f.flags & 2, rationalFlag = f.flags & 4;
    std::unique_ptr<AcDbSpline> spline;
    try {
        if (!f.controlPoints.empty()) {
            AcGeDoubleArray weights;
            if (!f.weights.empty() && (rationalFlag || f.weights.size() == f.controlPoints.size()))
                weights.assign(f.weights.begin(), f.weights.end());
            if (const char* why = AcGeNurbCurve3d::definitionError(f.degree, f.knots, f.controlPoints.size(), weights)) {
                in.refusal = why;
                return nullptr;
            }
            spline = std::make_unique<AcDbSpline>(f.degree, !weights.empty(), closed, periodic, f.controlPoints, f.knots,
                                                  weights, f.controlPointTolerance, f.knotTolerance);
            if (!f.fitPoints.empty())
                spline->setFitData(f.fitPoints, givenTangent(f.startTangent), givenTangent(f.endTangent), f.fitTolerance);
        } else if (f.fitPoints.size() > AcGeNurbCurve3d::kMaxControlPoints) {
            in.refusal = "more than 1000000 fit points, the most a spline may have";
            return nullptr;
        } else if (!f.fitPoints.empty()) {
            spline = std::make_unique<AcDbSpline>(f.fitPoints, givenTangent(f.startTangent).value_or(AcGeVector3d()),
                                                  givenTangent(f.endTangent).value_or(AcGeVector3d()), 4, f.fitTolerance);
        } else {
            in.refusal = "neither control points nor fit points";
            return nullptr;
        }
    } catch (const std::exception& e) {
        in.refusal = e.what();
        return nullptr;
    }
    if (f.normal)
        spline->setNormal(fileNormal(*f.normal));
    return spline;
}

// The flag bits a spline's file gives beyond those of its shape (closed, periodic, rational, planar,
// linear), which later releases use for how the spline was made: kept as the file had them.
int keptSplineFlagBits(const AcDbEntity& e, const SaveContext& ctx)
{
    constexpr int kShapeBits = 1 | 2 | 4 | 8 | 16;
    Record rec;
    if (!parseKeptRecord(e.rawRecord(), rec, ctx.fileName))
        return 0;
    const RawTag* flags = rec.find(70);
    return flags ? parseInt(*flags, ctx.fileName) & ~kShapeBits : 0;
}

void extractSpline(const AcDbEntity& e, SplineFields& f, const SaveContext& ctx)
{
    const auto& sp = static_cast<const AcDbSpline&>(e);
    const AcGeNurbCurve3d& nurbs = sp.nurbs();
    const bool planar = sp.isPlanar();
    f.flags = (sp.isClosed() ? 1 : 0) | (sp.isPeriodic() ? 2 : 0) | (sp.isRational() ? 4 : 0) | (planar ? 8 : 0) |
              keptSplineFlagBits(e, ctx);
    if (planar)
        f.normal = sp.normal();
    f.degree = nurbs.degree();
    f.knots.assign(nurbs.knots().begin(), nurbs.knots().end());
    f.controlPoints.assign(nurbs.controlPoints().begin(), nurbs.controlPoints().end());
    if (sp.isRational())
        f.weights.assign(nurbs.weights().begin(), nurbs.weights().end());
    f.knotTolerance = sp.knotTolerance();
    f.controlPointTolerance = sp.controlPointTolerance();
    if (sp.hasFitData()) {
        f.fitPoints.assign(sp.fitPoints().begin(), sp.fitPoints().end());
        f.fitTolerance = sp.fitTolerance();
        f.startTangent = sp.startFitTangent();
        f.endTangent = sp.endFitTangent();
    }
}

}  // namespace

std::vector<const EntityType*> curveEntityTypes()
{
    static const TableEntityType<LineFields> line(kLineTable, {AcDbLine::desc()}, buildLine, extractLine);
    static const TableEntityType<CircleFields> circle(kCircleTable, {AcDbCircle::desc()}, buildCircle, extractCircle);
    static const TableEntityType<CircleFields> arc(kArcTable, {AcDbArc::desc()}, buildArc, extractArc);
    static const TableEntityType<EllipseFields> ellipse(kEllipseTable, {AcDbEllipse::desc()}, buildEllipse, extractEllipse);
    static const TableEntityType<LwPolylineFields> lw(kLwPolylineTable, {AcDbPolyline::desc()}, buildLwPolyline,
                                                      extractLwPolyline);
    static const TableEntityType<SplineFields> spline(kSplineTable, {AcDbSpline::desc()}, buildSpline, extractSpline);
    return {&line, &circle, &arc, &ellipse, &lw, &spline};
}

}  // namespace ozk::dxf::detail
