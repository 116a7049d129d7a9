// The table of HATCH: its plane, boundary paths, pattern lines, seed points and gradient. The paths,
// lines and gradient are runs of groups whose meaning hangs on their order, read and written here.
#include <cmath>

#include "db/entities/hatch.h"
#include "dxf/detail/entity_type.h"
#include "dxf/detail/group_run.h"
#include "dxf/detail/ocs.h"

namespace ozk::dxf::detail {

namespace {

// A hatch is carried as plain values plus four runs of raw groups, because codes such as 10 and 72
// change meaning with their place. The table splits the groups into these members; buildHatch then
// parses the runs with a cursor, and extractHatch composes them again from the model. Each writer
// has to emit groups in the order its reader takes them. A fault in an edge travels as text
// through readLoop and readBoundary up to buildHatch, which refuses the whole hatch; seeds and
// gradient have no such path.
struct HatchFields {
    AcGePoint3d elevation;  // only Z counts
    AcGeVector3d normal = AcGeVector3d::kZAxis;
    std::string pattern;
    int solid = 0, associative = 0;
    GroupRun boundary;
    int style = 0, patternType = 1;
    double patternAngle = 0.0, patternScale = 1.0;
    int patternDouble = 0;
    GroupRun patternLines;
    // Empty and 0.0 mean the same: buildHatch turns an absent group into 0.0, and extractHatch
    // leaves this empty for 0.0.
    std::optional<double> pixelSize;
    GroupRun seeds, gradient;
};

// Condition of groups 52, 41 and 77. A solid hatch normally goes without them, but one with a
// scale of 2.0, say, still has them, so that the value survives saving.
bool hasPattern(const HatchFields& f)
{
    return f.solid == 0 || f.patternAngle != 0.0 || f.patternScale != 1.0 || f.patternDouble != 0;
}

// A run begins with its own count or switch group and goes on to one of the codes in its until
// list. The boundary can end at 75 because no path or edge uses that code. The pattern lines name
// three end codes since the groups 47 and 98 may both be absent. The gradient stands last and
// needs none.
const Table<HatchFields> kHatchTable{"HATCH", {{"AcDbHatch", {
    {.code = 10, .member = &HatchFields::elevation},
    {.code = 210, .member = &HatchFields::normal},
    {.code = 2, .member = &HatchFields::pattern},
    {.code = 70, .member = &HatchFields::solid},
    {.code = 71, .member = &HatchFields::associative},
    {.code = 91, .member = &HatchFields::boundary, .until = {75}},
    {.code = 75, .member = &HatchFields::style},
    {.code = 76, .member = &HatchFields::patternType},
    {.code = 52, .member = &HatchFields::patternAngle, .when = hasPattern},
    {.code = 41, .member = &HatchFields::patternScale, .when = hasPattern},
    {.code = 77, .member = &HatchFields::patternDouble, .when = hasPattern},
    {.code = 78, .member = &HatchFields::patternLines, .omitDefault = true, .until = {47, 98, 450}},
    {.code = 47, .member = &HatchFields::pixelSize},
    {.code = 98, .member = &HatchFields::seeds, .until = {450}},
    {.code = 450, .member = &HatchFields::gradient, .omitDefault = true, .since = AcDb::DwgVersion::kR2004},
}}}};

// ---- Reading the runs. Each returns why the groups describe nothing it can read, or an empty text.

std::string readEdge(RunCursor& c, OzkHatchEdge& out, bool lastEdge)
{
    // Reads the groups of one edge from the cursor, which is left at the first group after it. The
    // result is assigned only once the edge is complete, so on a fault out is unchanged.
    const std::optional<std::int64_t> type = c.integer(72);
    if (!type)
        return "an edge has no type";
    // A missing angle counts as 0 and is no fault; only the points that define an edge are
    // required.
    const auto angle = [&](int code) { return degreesToRadians(c.real(code).value_or(0.0)); };
    switch (*type) {
    case 1: {
        // Declarators are initialised from left to right, so 10 is taken before 11 as the file has
        // them. The paired declarations of angles and counts below depend on the same rule.
        const auto a = c.point2d(10), b = c.point2d(11);
        if (!a || !b)
            return "a line edge lacks an end";
        out = OzkHatchLineEdge{*a, *b};
        return {};
    }
    case 2: {
        OzkHatchArcEdge arc;
        const auto center = c.point2d(10);
        if (!center)
            return "an arc edge lacks its centre";
        arc.center = *center;
        arc.radius = c.real(40).value_or(0.0);
        // The angles come before the direction in the file, so they are held back until group 73
        // tells whether their sign has to change.
        const double s = angle(50), e = angle(51);
        arc.ccw = c.integer(73).value_or(1) != 0;
        // Drawings keep a clockwise arc's angles measured the other way round.
        arc.startAngle = arc.ccw ? s : -s;
        // With 73 at 0 and angles of 30 and 90 degrees the model gets -30 and -90 degrees in
        // radians. writeEdge negates them again, so 30 and 90 return to the file.
        arc.endAngle = arc.ccw ? e : -e;
        out = arc;
        return {};
    }
    case 3: {
        OzkHatchEllipseEdge el;
        const auto center = c.point2d(10), major = c.point2d(11);
        if (!center || !major)
            return "an elliptic edge lacks its centre or axis";
        el.center = *center;
        el.majorAxis = {major->x, major->y};
        // A missing ratio of 1.0 makes both axes equal, that is, a circle.
        el.ratio = c.real(40).value_or(1.0);
        const double s = angle(50), e = angle(51);
        el.ccw = c.integer(73).value_or(1) != 0;
        // The same change of sign as for arcs, applied to the parameters.
        el.startParam = el.ccw ? s : -s;
        el.endParam = el.ccw ? e : -e;
        out = el;
        return {};
    }
    case 4: {
        OzkHatchSplineEdge sp;
        sp.degree = static_cast<int>(c.integer(94).value_or(3));
        sp.rational = c.integer(73).value_or(0) != 0;
        sp.periodic = c.integer(74).value_or(0) != 0;
        // Both counts stand before the first knot, so they are read together. A count larger than
        // the data ends in a fault at the first missing group; a negative one reads nothing.
        const std::int64_t knots = c.integer(95).value_or(0), controls = c.integer(96).value_or(0);
        for (std::int64_t i = 0; i < knots; ++i) {
            const std::optional<double> k = c.real(40);
            if (!k)
                return "a spline edge has fewer knots than it says";
            sp.knots.push_back(*k);
        }
        for (std::int64_t i = 0; i < controls; ++i) {
            const std::optional<AcGePoint2d> p = c.point2d(10);
            if (!p)
                return "a spline edge has fewer control points than it says";
            sp.controlPoints.push_back(*p);
            // A weight is taken where one follows its point, whatever the rational flag says,
            // since an unread 42 would block the next point.
            if (const std::optional<double> w = c.real(42))
                sp.weights.push_back(*w);
        }
        // A fit count (R2010 on) or the path's count of source objects: fit points follow a fit
        // count, and after a fit count of 0 comes another count or a tangent, or another edge.
        if (c.at(97)) {
            // Examples: 97 followed by 11 counts fit points. In 97, 97, 330 the first is a fit
            // count of 0 and the second counts source objects. On the last edge, 97 followed by
            // 330 or by the 92 of the next path is the path's own count and stays unread for
            // readLoop. A following 72 means another edge, and the path's count never comes
            // between edges.
            const bool fitCount = c.peek(1) == 11 || c.peek(1) == 12 || c.peek(1) == 13 || c.peek(1) == 97 ||
                                  (!lastEdge && c.peek(1) == 72);
            if (fitCount) {
                const std::int64_t fits = c.integer(97).value_or(0);
                for (std::int64_t i = 0; i < fits; ++i) {
                    const std::optional<AcGePoint2d> p = c.point2d(11);
                    if (!p)
                        return "a spline edge has fewer fit points than it says";
                    sp.fitPoints.push_back(*p);
                }
                // The tangents are optional and independent of each other, so a missing one is
                // simply left unset.
                if (const auto t = c.point2d(12))
                    sp.startTangent = AcGeVector2d(t->x, t->y);
                if (const auto t = c.point2d(13))
                    sp.endTangent = AcGeVector2d(t->x, t->y);
            }
        }
        out = std::move(sp);
        return {};
    }
    default:
        // The groups of an unknown type cannot be skipped, as nothing tells where the edge ends,
        // so the path is given up.
        return "an edge is of type " + std::to_string(*type);
    }
}

// Reads one path: its flags, then vertices or edges as the flags decide, then its source objects.
// The flags must be stored before isPolyline is asked.
std::string readLoop(RunCursor& c, OzkHatchLoop& loop)
{
    const std::optional<std::int64_t> flags = c.integer(92);
    if (!flags)
        return "a path has no type";
    loop.flags = static_cast<int>(*flags);
    if (loop.isPolyline()) {
        loop.hasBulges = c.integer(72).value_or(0) != 0;
        // A polyline without group 73 counts as closed.
        loop.closed = c.integer(73).value_or(1) != 0;
        const std::int64_t n = c.integer(93).value_or(0);
        for (std::int64_t i = 0; i < n; ++i) {
            const std::optional<AcGePoint2d> p = c.point2d(10);
            if (!p)
                return "a polyline path has fewer vertices than it says";
            // The bulge is taken wherever it is present, even if group 72 announced none; without
            // one the segment is straight.
            loop.vertices.push_back({*p, c.real(42).value_or(0.0)});
        }
    } else {
        const std::int64_t n = c.integer(93).value_or(0);
        for (std::int64_t i = 0; i < n; ++i) {
            OzkHatchEdge edge;
            // The third argument tells readEdge whether a 97 could already belong to the path:
            // with three edges it is true for i = 2 only.
            if (std::string why = readEdge(c, edge, i + 1 == n); !why.empty())
                return why;
            loop.edges.push_back(std::move(edge));
        }
    }
    const std::int64_t sources = c.integer(97).value_or(0);
    // Too few handles are accepted, unlike too few vertices or edges: a count of 3 with two 330
    // groups gives two sources. Testing at(330) first also makes it sound to dereference the text.
    for (std::int64_t i = 0; i < sources && c.at(330); ++i)
        loop.sources.push_back(AcDbHandle::fromHex(*c.text(330)));
    return {};
}

// The message numbers paths from 1. On a fault loops still holds the paths read before it, so the
// caller has to discard them.
std::string readBoundary(const GroupRun& run, std::vector<OzkHatchLoop>& loops)
{
    RunCursor c(run.groups);
    const std::int64_t n = c.integer(91).value_or(0);
    for (std::int64_t i = 0; i < n; ++i) {
        OzkHatchLoop loop;
        if (std::string why = readLoop(c, loop); !why.empty())
            return "boundary path " + std::to_string(i + 1) + ": " + why;
        loops.push_back(std::move(loop));
    }
    // Groups left over mean that the count or some edge was misread, and the paths already
    // collected cannot be relied on.
    if (!c.done())
        return "the boundary holds more than its " + std::to_string(n) + " paths";
    return {};
}

// Only the angle is required of a line; base, offset and dashes fall back to 0 or none. An absent
// run has a count of 0 and gives no lines.
std::string readPatternLines(const GroupRun& run, std::vector<OzkHatchPatternLine>& lines)
{
    RunCursor c(run.groups);
    const std::int64_t n = c.integer(78).value_or(0);
    for (std::int64_t i = 0; i < n; ++i) {
        OzkHatchPatternLine line;
        const std::optional<double> angle = c.real(53);
        if (!angle)
            return "pattern line " + std::to_string(i + 1) + " has no angle";
        line.angle = degreesToRadians(*angle);
        // Initialisers inside braces are evaluated from left to right, so 43 is taken before 44.
        // Written as arguments of a function call, the two reads would have no fixed order.
        line.base = {c.real(43).value_or(0.0), c.real(44).value_or(0.0)};
        line.offset = {c.real(45).value_or(0.0), c.real(46).value_or(0.0)};
        const std::int64_t dashes = c.integer(79).value_or(0);
        // Stops at the first group that is no dash, so a count that is too high shortens the list
        // instead of failing.
        for (std::int64_t k = 0; k < dashes && c.at(49); ++k)
            line.dashes.push_back(*c.real(49));
        lines.push_back(std::move(line));
    }
    return {};
}

std::vector<AcGePoint2d> readSeeds(const GroupRun& run)
{
    RunCursor c(run.groups);
    std::vector<AcGePoint2d> seeds;
    // Read only to move past it: the points actually present decide how many seeds there are.
    c.integer(98);
    while (const std::optional<AcGePoint2d> p = c.point2d(10))
        seeds.push_back(*p);
    return seeds;
}

// Goes by code rather than by position, apart from the colours, and passes over codes it does not
// know. An empty run means that the hatch has no gradient at all, which differs from one that is
// present but disabled.
std::optional<OzkHatchGradient> readGradient(const GroupRun& run)
{
    if (run.groups.empty())
        return std::nullopt;
    OzkHatchGradient g;
    bool started = false;  // a colour is being described
    for (const OzkDataGroup& group : run.groups) {
        switch (group.code) {
        case 450: g.enabled = group.integer() != 0; break;
        case 452: g.oneColor = group.integer() != 0; break;
        // Kept as the file has it, with no conversion from degrees, and gradientRun writes it back
        // the same way.
        case 460: g.angle = group.real(); break;
        case 461: g.shift = group.real(); break;
        case 462: g.tint = group.real(); break;
        case 470: g.name = group.text(); break;
        // Opens a new colour; the group's own value is not kept.
        case 463:
            g.colors.emplace_back();
            started = true;
            break;
        case 63:
        case 421:
            // Colours may also come without a 463. In 63, 421, 63, 421 the first 63 opens a colour
            // and its 421 closes it, so the second 63 opens another and two colours result. It
            // also guarantees that back() has an element to refer to.
            if (!started) {
                g.colors.emplace_back();
                started = true;
            }
            // Clamped before it is narrowed to 16 bits: 300 becomes 257, whereas an unclamped
            // 65537 would wrap round to 1.
            if (group.code == 63)
                g.colors.back().setColorIndex(static_cast<std::uint16_t>(std::clamp<std::int64_t>(group.integer(), 0, 257)));
            else
                g.colors.back().setTrueColor(static_cast<std::uint32_t>(group.integer()));
            if (group.code == 421)
                started = false;
            break;
        default: break;
        }
    }
    return g;
}

// ---- Writing them from the model.

void writeEdge(const OzkHatchEdge& edge, RunBuilder& b, const SaveContext& ctx)
{
    // Emits the groups in exactly the order in which readEdge takes them. The last branch assumes
    // a spline, so a further edge type in the variant needs a branch before it, or std::get
    // throws.
    if (const auto* line = std::get_if<OzkHatchLineEdge>(&edge)) {
        b.integer(72, 1);
        b.point2d(10, line->start);
        b.point2d(11, line->end);
    } else if (const auto* arc = std::get_if<OzkHatchArcEdge>(&edge)) {
        b.integer(72, 2);
        b.point2d(10, arc->center);
        b.real(40, arc->radius);
        // Undoes the change of sign that readEdge makes for clockwise arcs; the two must be
        // changed together.
        b.real(50, radiansToDegrees(arc->ccw ? arc->startAngle : -arc->startAngle));
        b.real(51, radiansToDegrees(arc->ccw ? arc->endAngle : -arc->endAngle));
        b.integer(73, arc->ccw ? 1 : 0);
    } else if (const auto* el = std::get_if<OzkHatchEllipseEdge>(&edge)) {
        b.integer(72, 3);
        b.point2d(10, el->center);
        b.vector2d(11, el->majorAxis);
        b.real(40, el->ratio);
        b.real(50, radiansToDegrees(el->ccw ? el->startParam : -el->startParam));
        b.real(51, radiansToDegrees(el->ccw ? el->endParam : -el->endParam));
        b.integer(73, el->ccw ? 1 : 0);
    } else {
        const auto& sp = std::get<OzkHatchSplineEdge>(edge);
        b.integer(72, 4);
        b.integer(94, sp.degree);
        b.integer(73, sp.rational ? 1 : 0);
        b.integer(74, sp.periodic ? 1 : 0);
        b.integer(95, static_cast<std::int64_t>(sp.knots.size()));
        b.integer(96, static_cast<std::int64_t>(sp.controlPoints.size()));
        for (double k : sp.knots)
            b.real(40, k);
        for (std::size_t i = 0; i < sp.controlPoints.size(); ++i) {
            b.point2d(10, sp.controlPoints[i]);
            // The list of weights may be shorter than that of the points; points beyond its end go
            // without a 42, which readEdge accepts.
            if (sp.rational && i < sp.weights.size())
                b.real(42, sp.weights[i]);
        }
        // Fit data came with R2010.
        if (ctx.version >= AcDb::DwgVersion::kR2010) {
            // Written even when it is 0. readEdge still recognises it, because the next group is
            // then either the 72 of another edge or the 97 of the path.
            b.integer(97, static_cast<std::int64_t>(sp.fitPoints.size()));
            for (const AcGePoint2d& p : sp.fitPoints)
                b.point2d(11, p);
            // Both tangents go with fit points, a missing one as a default vector; without fit
            // points neither is written.
            if (!sp.fitPoints.empty()) {
                b.vector2d(12, sp.startTangent.value_or(AcGeVector2d()));
                b.vector2d(13, sp.endTangent.value_or(AcGeVector2d()));
            }
        }
    }
}

// Mirrors readBoundary and readLoop. The leading count has to equal the number of paths that
// follow, or reading the run back fails.
GroupRun boundaryRun(const AcDbHatch& h, const SaveContext& ctx)
{
    RunBuilder b;
    b.integer(91, h.numLoops());
    for (const OzkHatchLoop& loop : h.loops()) {
        b.integer(92, loop.flags);
        if (loop.isPolyline()) {
            // The stored flag alone is not enough: with bulges 0, 0.5 and 0 and the flag false, 72
            // still becomes 1 and all three vertices get a 42, so the curved segment is not lost.
            bool bulges = loop.hasBulges;
            for (const OzkHatchVertex& v : loop.vertices)
                bulges = bulges || v.bulge != 0.0;
            b.integer(72, bulges ? 1 : 0);
            b.integer(73, loop.closed ? 1 : 0);
            b.integer(93, static_cast<std::int64_t>(loop.vertices.size()));
            for (const OzkHatchVertex& v : loop.vertices) {
                b.point2d(10, v.point);
                if (bulges)
                    b.real(42, v.bulge);
            }
        } else {
            b.integer(93, static_cast<std::int64_t>(loop.edges.size()));
            for (const OzkHatchEdge& edge : loop.edges)
                writeEdge(edge, b, ctx);
        }
        // When handles are not being saved the list is emptied first, so the count becomes 0 and
        // agrees with the absent 330 groups.
        const std::vector<AcDbHandle> sources = ctx.handles ? loop.sources : std::vector<AcDbHandle>();
        b.integer(97, static_cast<std::int64_t>(sources.size()));
        for (AcDbHandle source : sources)
            b.handle(330, source);
    }
    return {std::move(b.groups)};
}

// A solid hatch without lines gives an empty run, which the table omits. A hatch that is not solid
// always gets its 78, even with a count of 0.
GroupRun patternRun(const AcDbHatch& h)
{
    RunBuilder b;
    if (h.isSolidFill() && h.patternDefinitions().empty())
        return {};
    b.integer(78, static_cast<std::int64_t>(h.patternDefinitions().size()));
    for (const OzkHatchPatternLine& line : h.patternDefinitions()) {
        b.real(53, radiansToDegrees(line.angle));
        b.real(43, line.base.x);
        b.real(44, line.base.y);
        b.real(45, line.offset.x);
        b.real(46, line.offset.y);
        b.integer(79, static_cast<std::int64_t>(line.dashes.size()));
        for (double dash : line.dashes)
            b.real(49, dash);
    }
    return {std::move(b.groups)};
}

// No gradient gives an empty run, which readGradient turns back into none. Groups 451 and 453 are
// written but not used on reading.
GroupRun gradientRun(const AcDbHatch& h)
{
    if (!h.gradient())
        return {};
    const OzkHatchGradient& g = *h.gradient();
    RunBuilder b;
    b.integer(450, g.enabled ? 1 : 0);
    b.integer(451, 0);
    b.integer(452, g.oneColor ? 1 : 0);
    b.integer(453, static_cast<std::int64_t>(g.colors.size()));
    b.real(460, g.angle);
    b.real(461, g.shift);
    b.real(462, g.tint);
    for (std::size_t i = 0; i < g.colors.size(); ++i) {
        // The value is the colour's index, so two colours get 0.0 and 1.0.
        b.real(463, static_cast<double>(i));
        // The index must precede the true colour: a 421 closes the colour in readGradient, so a 63
        // after it would open one too many.
        b.integer(63, g.colors[i].colorIndex());
        if (g.colors[i].hasTrueColor())
            b.integer(421, g.colors[i].trueColor());
    }
    b.text(470, g.name);
    return {std::move(b.groups)};
}

// Parses the two runs that can fail before any hatch is created. On a fault it returns null, with
// the reason in in.refusal.
std::unique_ptr<AcDbEntity> buildHatch(const HatchFields& f, BuildInput& in)
{
    std::vector<OzkHatchLoop> loops;
    std::vector<OzkHatchPatternLine> lines;
    if (std::string why = readBoundary(f.boundary, loops); !why.empty()) {
        in.refusal = why;
        return nullptr;
    }
    if (std::string why = readPatternLines(f.patternLines, lines); !why.empty()) {
        in.refusal = why;
        return nullptr;
    }
    auto hatch = std::make_unique<AcDbHatch>();
    hatch->setNormal(fileNormal(f.normal));
    hatch->setElevation(f.elevation.z);
    // Checked before the cast so that the enumeration never holds a value from outside: a type of
    // 7 becomes kPreDefined, and the hatch style below falls back to kNormal in the same manner.
    const int type = f.patternType >= 0 && f.patternType <= 2 ? f.patternType : AcDbHatch::kPreDefined;
    hatch->setPattern(static_cast<AcDbHatch::HatchPatternType>(type), f.pattern);
    hatch->setSolidFill(f.solid != 0);
    hatch->setAssociative(f.associative != 0);
    hatch->setHatchStyle(f.style >= 0 && f.style <= 2 ? static_cast<AcDbHatch::HatchStyle>(f.style) : AcDbHatch::kNormal);
    hatch->setPatternAngle(degreesToRadians(f.patternAngle));
    hatch->setPatternScale(f.patternScale);
    hatch->setPatternDouble(f.patternDouble != 0);
    hatch->setPatternDefinitions(std::move(lines));
    hatch->setPixelSize(f.pixelSize.value_or(0.0));
    hatch->setLoops(std::move(loops));
    hatch->setSeedPoints(readSeeds(f.seeds));
    hatch->setGradient(readGradient(f.gradient));
    return hatch;
}

// Fills plain values and composes the four runs. The context matters to the boundary alone, where
// version and handles change what is written.
void extractHatch(const AcDbEntity& e, HatchFields& f, const SaveContext& ctx)
{
    const auto& h = static_cast<const AcDbHatch&>(e);
    f.elevation = {0.0, 0.0, h.elevation()};
    f.normal = h.normal();
    f.pattern = h.patternName();
    f.solid = h.isSolidFill() ? 1 : 0;
    f.associative = h.associative() ? 1 : 0;
    f.boundary = boundaryRun(h, ctx);
    f.style = h.hatchStyle();
    f.patternType = h.patternType();
    f.patternAngle = radiansToDegrees(h.patternAngle());
    f.patternScale = h.patternScale();
    f.patternDouble = h.patternDouble() ? 1 : 0;
    f.patternLines = patternRun(h);
    if (h.pixelSize() != 0.0)
        f.pixelSize = h.pixelSize();
    RunBuilder seeds;
    // The count is always there, even for no seeds, so this run is never empty.
    seeds.integer(98, static_cast<std::int64_t>(h.seedPoints().size()));
    for (const AcGePoint2d& p : h.seedPoints())
        seeds.point2d(10, p);
    f.seeds = {std::move(seeds.groups)};
    f.gradient = gradientRun(h);
}

}  // namespace

// Built on the first call and kept until the program ends; the pointer is the function's to keep
// and not the caller's to delete.
std::vector<const EntityType*> hatchEntityTypes()
{
    static const TableEntityType<HatchFields> hatch(kHatchTable, {AcDbHatch::desc()}, buildHatch, extractHatch);
    return {&hatch};
}

}  // namespace ozk::dxf::detail
