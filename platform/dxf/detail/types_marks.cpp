// Tables of the entities that mark places: POINT, TRACE (corners in object coordinates), RAY and XLINE.
#include "db/entities/point.h"
#include "db/entities/ray.h"
#include "db/entities/trace.h"
#include "db/entities/xline.h"
#include "dxf/detail/entity_type.h"
#include "dxf/detail/ocs.h"

namespace ozk::dxf::detail {

namespace {

// ---- POINT: a world position; the angle of its display in degrees.
struct PointFields {
    AcGePoint3d position;
    double thickness = 0.0;
    AcGeVector3d normal = AcGeVector3d::kZAxis;
    double ecsRotation = 0.0;
};

const Table<PointFields> kPointTable{"POINT", {{"AcDbPoint", {
    {.code = 10, .member = &PointFields::position},
    {.code = 39, .member = &PointFields::thickness, .omitDefault = true},
    {.code = 210, .member = &PointFields::normal, .omitDefault = true},
    {.code = 50, .member = &PointFields::ecsRotation, .omitDefault = true},
}}}};

std::unique_ptr<AcDbEntity> buildPoint(const PointFields& f, BuildInput&)
{
    auto point = std::make_unique<AcDbPoint>(f.position);
    point->setNormal(fileNormal(f.normal));
    point->setThickness(f.thickness);
    point->setEcsRotation(degreesToRadians(f.ecsRotation));
    return point;
}

void extractPoint(const AcDbEntity& e, PointFields& f, const SaveContext&)
{
    const auto& point = static_cast<const AcDbPoint&>(e);
    f.position = point.position();
    f.thickness = point.thickness();
    f.normal = point.normal();
    f.ecsRotation = radiansToDegrees(point.ecsRotation());
}

// ---- TRACE: four corners in object coordinates, as a 2D solid's.
struct TraceFields {
    AcGePoint3d p0, p1, p2, p3;
    double thickness = 0.0;
    AcGeVector3d normal = AcGeVector3d::kZAxis;
};

const Table<TraceFields> kTraceTable{"TRACE", {{"AcDbTrace", {
    {.code = 10, .member = &TraceFields::p0},
    {.code = 11, .member = &TraceFields::p1},
    {.code = 12, .member = &TraceFields::p2},
    {.code = 13, .member = &TraceFields::p3},
    {.code = 39, .member = &TraceFields::thickness, .omitDefault = true},
    {.code = 210, .member = &TraceFields::normal, .omitDefault = true},
}}}};

std::unique_ptr<AcDbEntity> buildTrace(const TraceFields& f, BuildInput&)
{
    const AcGeVector3d n = fileNormal(f.normal);
    auto trace = std::make_unique<AcDbTrace>(ocsToWorld(n, f.p0), ocsToWorld(n, f.p1), ocsToWorld(n, f.p2),
                                             ocsToWorld(n, f.p3));
    trace->setNormal(n);
    trace->setThickness(f.thickness);
    return trace;
}

void extractTrace(const AcDbEntity& e, TraceFields& f, const SaveContext&)
{
    const auto& trace = static_cast<const AcDbTrace&>(e);
    f.normal = trace.normal();
    AcGePoint3d* corners[] = {&f.p0, &f.p1, &f.p2, &f.p3};
    for (int i = 0; i < 4; ++i) {
        trace.getPointAt(i, *corners[i]);
        *corners[i] = worldToOcs(f.normal, *corners[i]);
    }
    f.thickness = trace.thickness();
}

// ---- RAY and XLINE: a world base point and a unit direction.
struct InfiniteLineFields {
    AcGePoint3d base;
    AcGeVector3d direction = AcGeVector3d::kXAxis;
};

std::vector<Field<InfiniteLineFields>> infiniteLineFields()
{
    return {
        {.code = 10, .member = &InfiniteLineFields::base},
        {.code = 11, .member = &InfiniteLineFields::direction},
    };
}

const Table<InfiniteLineFields> kRayTable{"RAY", {{"AcDbRay", infiniteLineFields()}}};
const Table<InfiniteLineFields> kXlineTable{"XLINE", {{"AcDbXline", infiniteLineFields()}}};

template <class T>
std::unique_ptr<AcDbEntity> buildInfiniteLine(const InfiniteLineFields& f, BuildInput& in)
{
    if (f.direction.isZeroLength()) {
        in.refusal = "zero direction";
        return nullptr;
    }
    return std::make_unique<T>(f.base, f.direction);
}

void extractInfiniteLine(const AcDbEntity& e, InfiniteLineFields& f, const SaveContext&)
{
    const auto& line = static_cast<const OzkInfiniteLine&>(e);
    f.base = line.basePoint();
    f.direction = line.unitDir();
}

}  // namespace

std::vector<const EntityType*> markEntityTypes()
{
    static const TableEntityType<PointFields> point(kPointTable, {AcDbPoint::desc()}, buildPoint, extractPoint);
    static const TableEntityType<TraceFields> trace(kTraceTable, {AcDbTrace::desc()}, buildTrace, extractTrace);
    static const TableEntityType<InfiniteLineFields> ray(kRayTable, {AcDbRay::desc()}, buildInfiniteLine<AcDbRay>,
                                                         extractInfiniteLine);
    static const TableEntityType<InfiniteLineFields> xline(kXlineTable, {AcDbXline::desc()},
                                                           buildInfiniteLine<AcDbXline>, extractInfiniteLine);
    return {&point, &trace, &ray, &xline};
}

}  // namespace ozk::dxf::detail
