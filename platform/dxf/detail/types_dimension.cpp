// Tables of the dimensions: DIMENSION (its kind in its flags and subclass), ARC_DIMENSION and
// LARGE_RADIAL_DIMENSION. The definition point and the defining points are world coordinates, the
// text position and the clones' point object coordinates; angles are degrees.
#include "db/block_table.h"
#include "db/entities/aligned_dimension.h"
#include "db/entities/arc_dimension.h"
#include "db/entities/diametric_dimension.h"
#include "db/entities/ordinate_dimension.h"
#include "db/entities/radial_dimension.h"
#include "db/entities/radial_dimension_large.h"
#include "db/entities/rotated_dimension.h"
#include "db/entities/three_point_angular_dimension.h"
#include "db/entities/two_line_angular_dimension.h"
#include "db/symbol_table.h"
#include "dxf/detail/entity_type.h"
#include "dxf/detail/ocs.h"

namespace ozk::dxf::detail {

namespace {

// Dimensions pass between DXF groups and entities through one flat set of values that all three
// tables share. On reading, a table fills the values, one of the three small build functions marks
// which type it was, and buildDimension creates the matching class and sets everything on it. On
// writing, extractDimension fills the same values from any dimension, and the table's conditions
// decide which groups belong to the kind. The points given in object coordinates are converted
// with the dimension's normal, so the normal has to be known before them in both directions.
struct DimensionFields {
    int version = 0;
    std::string block;
    AcGePoint3d definitionPoint, textPosition;  // the text position in object coordinates
    std::optional<AcGePoint3d> clonePoint;      // object coordinates
    int flags = 0, attachment = 5;
    // Empty means that the group was absent. buildDimension then uses style 1 and factor 1.0,
    // while the measurement is handed on empty.
    std::optional<int> spacingStyle;
    std::optional<double> spacingFactor, measurement;
    std::optional<int> flip1, flip2;
    std::string text;
    double textRotation = 0.0, horizontalRotation = 0.0;
    AcGeVector3d normal = AcGeVector3d::kZAxis;
    std::string style;
    // Named after their group codes. The arrays in buildDimension and extractDimension map p13 to
    // defining point 0, p14 to 1 and so on up to p17 as 4.
    std::optional<AcGePoint3d> p13, p14, p15, p16, p17;
    double angle = 0.0, oblique = 0.0;
    std::optional<double> leaderLength;
    // These three cross between file and entity unchanged in both directions, whereas the angles
    // of the other members are converted between degrees and radians.
    double arcStart = 0.0, arcEnd = 0.0, jogAngle = 0.0;
    int partialArc = 0, hasLeader = 0;
    // Set by buildArcDimension and buildLargeRadialDimension alone. extractDimension leaves both
    // false, since on writing the table already stands for the type.
    bool arc = false, large = false;  // which of the three types wrote the values
};

// The kind shares one integer with other flags, so it has to be masked out before any comparison.
int kindOf(const DimensionFields& f)
{
    return f.flags & AcDbDimension::kKindBits;
}
bool isLinear(const DimensionFields& f) { return kindOf(f) == AcDbDimension::kRotated || kindOf(f) == AcDbDimension::kAligned; }
bool isRotated(const DimensionFields& f) { return kindOf(f) == AcDbDimension::kRotated; }
// Condition of group 50: a rotated dimension has it even at angle 0, an aligned one only when its
// angle is not 0, and the other kinds not at all.
bool hasRotation(const DimensionFields& f) { return isRotated(f) || (isLinear(f) && f.angle != 0.0); }
// Condition of group 40 in DIMENSION, the leader length, which belongs to radial and diametric
// dimensions only.
bool isRadius(const DimensionFields& f)
{
    return kindOf(f) == AcDbDimension::kRadial || kindOf(f) == AcDbDimension::kDiametric;
}

// Rotated and aligned dimensions share a marker because a rotated one is told apart by a further
// subclass, see rotatedMarker. The default covers the ordinate kind and also any value outside the
// list; on reading, dimensionOfKind turns such a value down.
const char* kindMarker(const DimensionFields& f)
{
    switch (kindOf(f)) {
    case AcDbDimension::kRotated:
    case AcDbDimension::kAligned: return "AcDbAlignedDimension";
    case AcDbDimension::kTwoLineAngular: return "AcDb2LineAngularDimension";
    case AcDbDimension::kDiametric: return "AcDbDiametricDimension";
    case AcDbDimension::kRadial: return "AcDbRadialDimension";
    case AcDbDimension::kThreePointAngular: return "AcDb3PointAngularDimension";
    default: return "AcDbOrdinateDimension";
    }
}

// Null stands for no further subclass, which is the case for every kind but the rotated one.
const char* rotatedMarker(const DimensionFields& f)
{
    return isRotated(f) ? "AcDbRotatedDimension" : nullptr;
}

// The same rows open all three tables, so a change here reaches DIMENSION, ARC_DIMENSION and
// LARGE_RADIAL_DIMENSION alike. Rows limited by a version concern groups that older drawings do
// not have.
std::vector<Field<DimensionFields>> commonFields()
{
    return {
        {.code = 280, .member = &DimensionFields::version, .since = AcDb::DwgVersion::kR2010},
        {.code = 2, .member = &DimensionFields::block},
        {.code = 10, .member = &DimensionFields::definitionPoint},
        {.code = 11, .member = &DimensionFields::textPosition},
        {.code = 12, .member = &DimensionFields::clonePoint},
        {.code = 70, .member = &DimensionFields::flags},
        {.code = 71, .member = &DimensionFields::attachment, .since = AcDb::DwgVersion::kR2000},
        {.code = 72, .member = &DimensionFields::spacingStyle, .since = AcDb::DwgVersion::kR2000},
        {.code = 41, .member = &DimensionFields::spacingFactor, .since = AcDb::DwgVersion::kR2000},
        {.code = 42, .member = &DimensionFields::measurement, .since = AcDb::DwgVersion::kR2000},
        {.code = 74, .member = &DimensionFields::flip1, .since = AcDb::DwgVersion::kR2000},
        {.code = 75, .member = &DimensionFields::flip2, .since = AcDb::DwgVersion::kR2000},
        {.code = 1, .member = &DimensionFields::text, .omitDefault = true},
        {.code = 53, .member = &DimensionFields::textRotation, .omitDefault = true},
        {.code = 51, .member = &DimensionFields::horizontalRotation, .omitDefault = true},
        {.code = 210, .member = &DimensionFields::normal, .omitDefault = true},
        {.code = 3, .member = &DimensionFields::style, .omitDefault = true},
    };
}

// The second and third subclasses have no fixed name; their markers are computed from the values.
// The list that closes the second one holds each name kindMarker can return, so a new kind needs
// an entry in both places.
const Table<DimensionFields> kDimensionTable{"DIMENSION", {
    {"AcDbDimension", commonFields()},
    {nullptr, {
        {.code = 13, .member = &DimensionFields::p13},
        {.code = 14, .member = &DimensionFields::p14},
        {.code = 15, .member = &DimensionFields::p15},
        {.code = 16, .member = &DimensionFields::p16},
        {.code = 40, .member = &DimensionFields::leaderLength, .when = isRadius},
        {.code = 50, .member = &DimensionFields::angle, .when = hasRotation},
        {.code = 52, .member = &DimensionFields::oblique, .omitDefault = true},
    }, kindMarker, AcDb::DwgVersion::kR12, {"AcDbAlignedDimension", "AcDb2LineAngularDimension", "AcDbDiametricDimension",
                                            "AcDbRadialDimension", "AcDb3PointAngularDimension", "AcDbOrdinateDimension"}},
    {nullptr, {}, rotatedMarker},
}};

// Codes are only unique within a subclass. Here 70 is the partial arc switch, 71 the leader switch
// and 41 the end angle, while in the common rows the same codes are the flags, the text attachment
// and the line spacing factor.
const Table<DimensionFields> kArcDimensionTable{"ARC_DIMENSION", {
    {"AcDbDimension", commonFields()},
    {"AcDbArcDimension", {
        {.code = 13, .member = &DimensionFields::p13},
        {.code = 14, .member = &DimensionFields::p14},
        {.code = 15, .member = &DimensionFields::p15},
        {.code = 70, .member = &DimensionFields::partialArc},
        {.code = 40, .member = &DimensionFields::arcStart},
        {.code = 41, .member = &DimensionFields::arcEnd},
        {.code = 71, .member = &DimensionFields::hasLeader},
        {.code = 16, .member = &DimensionFields::p16},
        {.code = 17, .member = &DimensionFields::p17},
    }},
}};

// Group 40 is the jog angle here, not the leader length of DIMENSION or the start angle of
// ARC_DIMENSION, which is why each has a member of its own.
const Table<DimensionFields> kLargeRadialTable{"LARGE_RADIAL_DIMENSION", {
    {"AcDbDimension", commonFields()},
    {"AcDbRadialDimensionLarge", {
        {.code = 13, .member = &DimensionFields::p13},
        {.code = 14, .member = &DimensionFields::p14},
        {.code = 15, .member = &DimensionFields::p15},
        {.code = 40, .member = &DimensionFields::jogAngle},
    }},
}};

// The two type switches are tested before the kind, so the kind bits of an arc or large radial
// dimension have no say in its class. A kind that matches no case gives null, which buildDimension
// reports as a refusal.
std::unique_ptr<AcDbDimension> dimensionOfKind(const DimensionFields& f)
{
    if (f.arc)
        return std::make_unique<AcDbArcDimension>();
    if (f.large)
        return std::make_unique<AcDbRadialDimensionLarge>();
    switch (kindOf(f)) {
    case AcDbDimension::kRotated: return std::make_unique<AcDbRotatedDimension>();
    case AcDbDimension::kAligned: return std::make_unique<AcDbAlignedDimension>();
    case AcDbDimension::kTwoLineAngular: return std::make_unique<AcDb2LineAngularDimension>();
    case AcDbDimension::kDiametric: return std::make_unique<AcDbDiametricDimension>();
    case AcDbDimension::kRadial: return std::make_unique<AcDbRadialDimension>();
    case AcDbDimension::kThreePointAngular: return std::make_unique<AcDb3PointAngularDimension>();
    case AcDbDimension::kOrdinate: return std::make_unique<AcDbOrdinateDimension>();
    default: return nullptr;
    }
}

// Sets every value whatever the class, so that reading needs no branch per kind; members without a
// group in the file carry their defaults. Returns null with a reason in in.refusal when the kind
// is unknown.
std::unique_ptr<AcDbEntity> buildDimension(DimensionFields f, BuildInput& in)
{
    std::unique_ptr<AcDbDimension> d = dimensionOfKind(f);
    if (!d) {
        in.refusal = "dimension of kind " + std::to_string(kindOf(f)) + ", which is none of 0..6";
        return nullptr;
    }
    // The entity and both conversions below have to use this same vector, or the text position and
    // clone point would land in a different plane from the one the entity reports.
    const AcGeVector3d n = fileNormal(f.normal);
    d->setNormal(n);
    d->setFlags(f.flags);
    d->setDefinitionPoint(f.definitionPoint);
    d->setTextPosition(ocsToWorld(n, f.textPosition));
    if (f.clonePoint)
        d->setClonePoint(ocsToWorld(n, *f.clonePoint));
    // kDefiningPoints may not exceed the five entries of this array. An absent point is passed on
    // as empty and so stays distinct from one at the origin.
    const std::optional<AcGePoint3d>* points[] = {&f.p13, &f.p14, &f.p15, &f.p16, &f.p17};
    for (int i = 0; i < AcDbDimension::kDefiningPoints; ++i)
        d->setDefiningPoint(i, *points[i]);
    d->setTextAttachment(f.attachment);
    d->setTextLineSpacing(f.spacingStyle.value_or(1), f.spacingFactor.value_or(1.0));
    d->setMeasurement(f.measurement);
    d->setArrowFlipped(0, f.flip1.value_or(0) != 0);
    d->setArrowFlipped(1, f.flip2.value_or(0) != 0);
    // Empty text is not set, so the entity keeps having none; extractDimension turns that back
    // into an empty text, which the table omits.
    if (!f.text.empty())
        d->setDimensionText(f.text);
    d->setTextRotation(degreesToRadians(f.textRotation));
    d->setHorizontalRotation(degreesToRadians(f.horizontalRotation));
    d->setLineAngle(degreesToRadians(f.angle));
    d->setObliqueAngle(degreesToRadians(f.oblique));
    d->setLeaderLength(f.leaderLength.value_or(0.0));
    d->setArcParameters(f.arcStart, f.arcEnd);
    d->setArcSwitches(f.partialArc != 0, f.hasLeader != 0);
    d->setJogAngle(f.jogAngle);
    // The name is kept even when no name lookup is at hand, because nameOf falls back on it when
    // the style's record cannot be reached.
    if (!f.style.empty()) {
        d->setDimensionStyleName(f.style);
        if (in.ctx.names)
            d->setDimensionStyle(in.ctx.names->record("DIMSTYLE", f.style));
    }
    d->setDimBlockName(f.block);
    // Without a lookup, with an empty name or with no record found, the id is null and the name is
    // left in in.blockName instead of a link being set.
    const AcDbObjectId block = in.ctx.names && !f.block.empty() ? in.ctx.names->record("BLOCK_RECORD", f.block) : AcDbObjectId();
    if (block.isNull())
        in.blockName = f.block;
    else
        d->setDimBlockId(block);
    return d;
}

// Leaves both type switches false, so the kind bits alone choose the class.
std::unique_ptr<AcDbEntity> buildPlainDimension(const DimensionFields& f, BuildInput& in)
{
    return buildDimension(f, in);
}

// The values arrive as const, so the switch is set on a copy, which is then moved on to avoid a
// second one.
std::unique_ptr<AcDbEntity> buildArcDimension(const DimensionFields& f, BuildInput& in)
{
    DimensionFields arc = f;
    arc.arc = true;
    return buildDimension(std::move(arc), in);
}

// Works as buildArcDimension does, with the other switch.
std::unique_ptr<AcDbEntity> buildLargeRadialDimension(const DimensionFields& f, BuildInput& in)
{
    DimensionFields large = f;
    large.large = true;
    return buildDimension(std::move(large), in);
}

// Prefers the record's present name over the stored one: if a style was read as A and its record
// is now called B, the result is B. The stub's object is tested before the cast because an id can
// be valid while its object is not in memory.
std::string nameOf(AcDbObjectId id, const std::string& fallback)
{
    const auto* record = id.isValid() && id.stub()->object ? AcDbSymbolTableRecord::cast(id.stub()->object) : nullptr;
    return record ? record->name() : fallback;
}

// The cast is unchecked, so this may only be registered for classes derived from AcDbDimension.
void extractDimension(const AcDbEntity& e, DimensionFields& f, const SaveContext&)
{
    const auto& d = static_cast<const AcDbDimension&>(e);
    f.block = nameOf(d.dimBlockId(), d.dimBlockName());
    f.normal = d.normal();
    f.definitionPoint = d.definitionPoint();
    // Relies on f.normal having been set above; with the default Z axis a tilted dimension would
    // get wrong object coordinates.
    f.textPosition = worldToOcs(f.normal, d.textPosition());
    if (d.clonePoint())
        f.clonePoint = worldToOcs(f.normal, *d.clonePoint());
    f.flags = d.flags();
    f.attachment = d.textAttachment();
    f.spacingStyle = d.textLineSpacingStyle();
    f.spacingFactor = d.textLineSpacingFactor();
    f.measurement = d.measurement();
    f.flip1 = d.arrowFlipped(0) ? 1 : 0;
    f.flip2 = d.arrowFlipped(1) ? 1 : 0;
    f.text = d.dimensionText().value_or(std::string());
    f.textRotation = radiansToDegrees(d.textRotation());
    f.horizontalRotation = radiansToDegrees(d.horizontalRotation());
    f.style = nameOf(d.dimensionStyle(), d.dimensionStyleName());
    std::optional<AcGePoint3d>* points[] = {&f.p13, &f.p14, &f.p15, &f.p16, &f.p17};
    for (int i = 0; i < AcDbDimension::kDefiningPoints; ++i)
        *points[i] = d.definingPoint(i);
    // Taken whatever the kind. It is hasRotation and isRadius in the table that tie groups 50 and
    // 40 to the kinds that have them.
    f.angle = radiansToDegrees(d.lineAngle());
    f.oblique = radiansToDegrees(d.obliqueAngle());
    f.leaderLength = d.leaderLength();
    f.arcStart = d.arcStart();
    f.arcEnd = d.arcEnd();
    f.partialArc = d.isPartialArc() ? 1 : 0;
    f.hasLeader = d.hasLeader() ? 1 : 0;
    f.jogAngle = d.jogAngle();
}

}  // namespace

// The types are built on the first call and live until the program ends, so the pointers stay
// valid and the caller must not delete them. Seven classes share the DIMENSION type; the other two
// types serve one class each.
std::vector<const EntityType*> dimensionEntityTypes()
{
    static const TableEntityType<DimensionFields> dimension(
        kDimensionTable,
        {AcDbRotatedDimension::desc(), AcDbAlignedDimension::desc(), AcDb2LineAngularDimension::desc(),
         AcDbDiametricDimension::desc(), AcDbRadialDimension::desc(), AcDb3PointAngularDimension::desc(),
         AcDbOrdinateDimension::desc()},
        buildPlainDimension, extractDimension);
    static const TableEntityType<DimensionFields> arc(kArcDimensionTable, {AcDbArcDimension::desc()},
                                                      buildArcDimension, extractDimension);
    static const TableEntityType<DimensionFields> large(kLargeRadialTable, {AcDbRadialDimensionLarge::desc()},
                                                        buildLargeRadialDimension, extractDimension);
    return {&dimension, &arc, &large};
}

}  // namespace ozk::dxf::detail
