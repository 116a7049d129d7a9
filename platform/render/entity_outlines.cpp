// Plan-view outlines of the simple entity kinds.
#include "render/entity_outlines.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <optional>
#include <string_view>
#include <vector>

#include "db/block_table.h"
#include "db/entities.h"
#include "db/text_advance.h"
#include "ge/line_seg3d.h"
#include "ge/matrix3d.h"
#include "ge/nurb_curve3d.h"
#include "render/color.h"
#include "render/mtext_runs.h"
#include "render/text_codes.h"

namespace ozk::render {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

void outlineCircle(const AcDbCircle& c, Rgb color, SceneWriter& out)
{
    const AcGeVector3d n = c.normal().normal();
    const AcGeVector3d x = arbitraryXAxis(n);
    const AcGeVector3d y = n.crossProduct(x);
    out.conic(c.center(), x * c.radius(), y * c.radius(), 0.0, kTwoPi, color);
}

void outlineArc(const AcDbArc& a, Rgb color, SceneWriter& out)
{
    const AcGeVector3d n = a.normal().normal();
    const AcGeVector3d x = arbitraryXAxis(n);
    const AcGeVector3d y = n.crossProduct(x);
    double end = a.endAngle();
    while (end <= a.startAngle())
        end += kTwoPi;
    out.conic(a.center(), x * a.radius(), y * a.radius(), a.startAngle(), end, color);
}

void outlineEllipse(const AcDbEllipse& e, Rgb color, SceneWriter& out)
{
    double start = e.startParam(), end = e.endParam();
    if (e.isClosed()) {
        end = start + kTwoPi;
    } else {
        while (end <= start)
            end += kTwoPi;
    }
    out.conic(e.center(), e.majorAxis(), e.minorAxis(), start, end, color);
}

void outlineSpline(const AcDbSpline& s, Rgb color, SceneWriter& out)
{
    const AcGeNurbCurve3d& curve = s.nurbs();
    const AcGeDoubleArray& knots = curve.knots();
    const double t0 = curve.startParam(), t1 = curve.endParam();
    std::vector<double> breaks{t0};
    for (double k : knots)
        if (k > breaks.back() && k < t1)
            breaks.push_back(k);
    breaks.push_back(t1);
    std::vector<AcGePoint3d> points;
    points.reserve((breaks.size() - 1) * kSplineSegmentsPerSpan + 1);
    points.push_back(curve.evalPoint(t0));
    for (std::size_t i = 0; i + 1 < breaks.size(); ++i)
        for (int j = 1; j <= kSplineSegmentsPerSpan; ++j)
            points.push_back(curve.evalPoint(breaks[i] + (breaks[i + 1] - breaks[i]) * j / kSplineSegmentsPerSpan));
    out.polyline(points, false, color);
}

// The start and end widths of each segment of a polyline (none when every width is zero), and
// whether its linetype runs on over its vertices.
struct ChainLook {
    std::vector<std::pair<double, double>> widths;
    bool continuousPattern = false;
};

ChainLook chainLookOf(const OzkChainCurve& curve)
{
    ChainLook look;
    bool wide = false;
    if (const auto* lw = AcDbPolyline::cast(&curve)) {
        look.continuousPattern = lw->plinegen();
        const double constant = lw->constantWidth();
        for (const AcDbPolyline::Vertex& v : lw->vertices()) {
            const auto w = constant > 0.0 ? std::make_pair(constant, constant) : std::make_pair(v.startWidth, v.endWidth);
            wide = wide || w.first > 0.0 || w.second > 0.0;
            look.widths.push_back(w);
        }
    } else if (const auto* p2 = AcDb2dPolyline::cast(&curve)) {
        constexpr int kLinetypeRunsOn = 128;
        look.continuousPattern = (p2->polylineFlags() & kLinetypeRunsOn) != 0;
        // The widths of fitted polylines belong to their frame, not to the drawn curve.
        if (p2->polyType() == AcDb::k2dSimplePoly && p2->curveType() == 0) {
            const OzkSubObjectList& vertices = p2->subObjects();
            for (std::size_t i = 0; i < vertices.size(); ++i)
                if (const auto* v = AcDb2dVertex::cast(vertices.at(i)); v && !v->isErased()) {
                    wide = wide || v->startWidth() > 0.0 || v->endWidth() > 0.0;
                    look.widths.emplace_back(v->startWidth(), v->endWidth());
                }
        }
    } else {
        look.continuousPattern = true;  // 3D polylines: one pattern along the whole path
    }
    if (!wide)
        look.widths.clear();
    return look;
}

// The points of one segment, its arc sampled finely enough for the screen, the start left out.
void appendSegment(const ozk::db::PolylineChain::Segment& seg, std::vector<AcGePoint3d>& points)
{
    if (seg.arc) {
        const AcGeCircArc3d& arc = *seg.arc;
        const double sweep = arc.endAng() - arc.startAng();
        const int n = std::max(2, static_cast<int>(std::ceil(std::abs(sweep) / kPolylineArcStep)));
        for (int i = 1; i < n; ++i)
            points.push_back(arc.evalPoint(arc.startAng() + sweep * i / n));
    }
    points.push_back(seg.end);
}

// The ends of a wide segment's band: the left and right corners at its start and at its end.
struct BandEnds {
    AcGePoint3d startLeft, startRight, endLeft, endRight;
};

// A segment with widths: the band between its two edges, its width running linearly from start
// to end, filled; a band of zero width at both ends draws nothing.
std::optional<BandEnds> wideSegmentBand(const ozk::db::PolylineChain::Segment& seg, double w0, double w1,
                                        std::vector<std::vector<Point2>>& rings)
{
    if (!(w0 > 0.0) && !(w1 > 0.0))
        return std::nullopt;
    std::vector<AcGePoint3d> path{seg.start};
    appendSegment(seg, path);
    if (path.size() < 2 || path.front() == path.back())
        return std::nullopt;
    // Offsets across the path in plan, from the direction at each point.
    std::vector<double> along{0.0};
    for (std::size_t i = 1; i < path.size(); ++i)
        along.push_back(along.back() + path[i].distanceTo(path[i - 1]));
    std::vector<AcGePoint3d> left, right;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const AcGePoint3d& a = path[i == 0 ? 0 : i - 1];
        const AcGePoint3d& b = path[i == 0 ? 1 : i];
        AcGeVector3d dir(b.x - a.x, b.y - a.y, 0.0);
        if (i > 0 && i + 1 < path.size())
            dir = AcGeVector3d(path[i + 1].x - path[i - 1].x, path[i + 1].y - path[i - 1].y, 0.0);
        const double len = dir.length();
        if (!(len > 0.0))
            continue;
        const double t = along.back() > 0.0 ? along[i] / along.back() : 0.0;
        const double half = (w0 + (w1 - w0) * t) / 2.0;
        const AcGeVector3d across(-dir.y / len * half, dir.x / len * half, 0.0);
        left.push_back(path[i] + across);
        right.push_back(path[i] - across);
    }
    if (left.size() < 2)
        return std::nullopt;
    std::vector<Point2>& ring = rings.emplace_back();
    for (const AcGePoint3d& p : left)
        ring.push_back(plan(p));
    for (auto it = right.rbegin(); it != right.rend(); ++it)
        ring.push_back(plan(*it));
    return BandEnds{left.front(), right.front(), left.back(), right.back()};
}

// The drawn path of any polyline: its lines, and its arcs sampled finely enough for the screen.
// A dashed polyline that starts its pattern anew at each vertex is drawn a segment at a time; a
// polyline with widths is filled segment by segment instead of stroked.
void outlineChain(const OzkChainCurve& curve, Rgb color, SceneWriter& out)
{
    const ozk::db::PolylineChain chain = curve.vertexChain();
    if (chain.segments().empty())
        return;
    const ChainLook look = chainLookOf(curve);
    const auto& segments = chain.segments();
    if (!look.widths.empty()) {
        // The bands of the wide segments and the wedges between them, filled as one.
        std::vector<std::vector<Point2>> rings;
        std::optional<BandEnds> previous;
        for (std::size_t i = 0; i < segments.size(); ++i) {
            const auto [w0, w1] = i < look.widths.size() ? look.widths[i] : std::make_pair(0.0, 0.0);
            if (w0 > 0.0 || w1 > 0.0) {
                const std::optional<BandEnds> band = wideSegmentBand(segments[i], w0, w1, rings);
                // Where two bands meet at an angle, the wedges between their ends are filled too.
                if (band && previous && w0 > 0.0) {
                    const Point2 at = plan(segments[i].start);
                    rings.push_back({at, plan(previous->endLeft), plan(band->startLeft)});
                    rings.push_back({at, plan(previous->endRight), plan(band->startRight)});
                }
                previous = band;
            } else {
                previous.reset();
                std::vector<AcGePoint3d> points{segments[i].start};
                appendSegment(segments[i], points);
                out.polyline(points, false, color);
            }
        }
        out.filledUnion(rings, color);
        return;
    }
    if (out.dashed() && !look.continuousPattern) {
        for (const ozk::db::PolylineChain::Segment& seg : segments) {
            std::vector<AcGePoint3d> points{seg.start};
            appendSegment(seg, points);
            out.polyline(points, false, color);
        }
        return;
    }
    std::vector<AcGePoint3d> points;
    points.push_back(segments.front().start);
    for (const ozk::db::PolylineChain::Segment& seg : segments)
        appendSegment(seg, points);
    // A closed chain's last segment comes back to the start, which the closed primitive draws itself.
    const bool closed = curve.isClosed() && points.size() > 2 && points.back() == points.front();
    if (closed)
        points.pop_back();
    out.polyline(points, closed, color);
}

void outlineSolid(const AcDbSolid& s, Rgb color, SceneWriter& out)
{
    AcGePoint3d p[4];
    for (int i = 0; i < 4; ++i)
        s.getPointAt(i, p[i]);
    // The outline runs 0-1-3-2; a triangle repeats its third corner.
    std::vector<AcGePoint3d> ring{p[0], p[1], p[3], p[2]};
    if (p[3] == p[2])
        ring.pop_back();
    out.filledPolygon(ring, color);
}

// The visible edges of a face, joined where they meet.
void outlineFace(const AcDbFace& f, Rgb color, SceneWriter& out)
{
    AcGePoint3d p[4];
    bool visible[4];
    for (int i = 0; i < 4; ++i) {
        f.getVertexAt(i, p[i]);
        f.isEdgeVisibleAt(i, visible[i]);
    }
    if (visible[0] && visible[1] && visible[2] && visible[3]) {
        std::vector<AcGePoint3d> ring{p[0], p[1], p[2]};
        if (p[3] != p[2] && p[3] != p[0])
            ring.push_back(p[3]);
        out.polyline(ring, true, color);
        return;
    }
    // Start after an invisible edge so each visible run is one polyline.
    int start = 0;
    while (visible[start])
        ++start;
    std::vector<AcGePoint3d> run;
    for (int k = 1; k <= 4; ++k) {
        const int i = (start + k) % 4;
        if (visible[i]) {
            if (run.empty())
                run.push_back(p[i]);
            run.push_back(p[(i + 1) % 4]);
        } else if (!run.empty()) {
            out.polyline(run, false, color);
            run.clear();
        }
    }
    if (!run.empty())
        out.polyline(run, false, color);
}

// Texts keep the host's estimate of their extents as their box (made from the widths of the view's
// font; the renderer still widens it for culling); the painter lays the glyphs out.
void outlineText(const AcDbText& t, const std::string& shown, Rgb color, SceneWriter& out)
{
    if (shown.empty() || !(t.height() > 0.0))
        return;
    const AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(t.normal());
    const AcGeVector3d base = toWorld.apply(AcGeVector3d(std::cos(t.rotation()), std::sin(t.rotation()), 0.0));
    const AcGeVector3d up = t.normal().normal().crossProduct(base);
    ShownText decoded = decodeTextCodes(shown);
    if (decoded.text.empty())
        return;
    TextItem item;
    item.text = std::move(decoded.text);
    item.decorations = std::move(decoded.decorations);
    const TextFace& face = out.faceOf(t.textStyle());
    item.typeface = face.typeface;
    item.fontFile = face.fontFile;
    item.bold = face.bold;
    item.italic = face.italic;
    item.position = plan(t.position());
    item.alignment = plan(t.isDefaultAlignment() ? t.position() : t.alignmentPoint());
    item.xAxis = plan(t.isMirroredInX() ? -base : base);
    item.yAxis = plan(t.isMirroredInY() ? -up : up);
    item.height = t.height();
    item.widthFactor = t.widthFactor() > 0.0 ? t.widthFactor() : 1.0;
    item.oblique = t.oblique();
    item.horizontal = t.horizontalMode();
    item.vertical = t.verticalMode();

    AcDbExtents ext;
    Box2 box;
    if (t.getGeomExtents(ext) == Acad::eOk && !ext.isEmpty()) {
        box.add(plan(ext.minPoint()));
        box.add(plan(ext.maxPoint()));
    } else {
        box.add(item.position);
    }
    out.text(std::move(item), box, color);
}

// Each line a single-line text on its baseline, boxed by the host's estimate of its run. A placement
// that scales unevenly gives the line the width factor of its direction against its height.
// A formatted line takes its runs (runs[k] for line k; null, or none, for a plain line); every line
// takes the face of its text's style.
void outlineShownText(const std::vector<OzkShownTextLine>& lines, const AcGeMatrix3d& placement, Rgb color,
                      SceneWriter& out, const TextFace* face = nullptr,
                      const std::vector<const std::vector<TextRun>*>& runs = {})
{
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const OzkShownTextLine& line = lines[k];
        const AcGeVector3d along = placement.apply(line.direction), up = placement.apply(line.up);
        const double height = line.height * up.length();
        if (!(height > 0.0) || !(along.length() > 0.0) || !std::isfinite(height))
            continue;
        const AcGePoint3d at = placement.apply(line.position);
        TextItem item;
        item.text = line.text;
        item.position = plan(at);
        item.alignment = item.position;
        item.xAxis = plan(along.normal());
        item.yAxis = plan(up.normal());
        item.height = height;
        item.widthFactor = along.length() / up.length();
        item.horizontal = line.horizontal;
        item.vertical = AcDb::kTextBase;
        if (face) {
            item.typeface = face->typeface;
            item.fontFile = face->fontFile;
            item.bold = face->bold;
            item.italic = face->italic;
        }
        if (k < runs.size() && runs[k])
            item.runs = *runs[k];
        Box2 box;
        double tallest = 1.0;
        for (const TextRun& r : item.runs)
            tallest = std::max(tallest, r.heightFactor);
        const double run = ozk::db::textAdvanceInHeights(line.text) * line.height * tallest;
        const double shift = line.horizontal == AcDb::kTextCenter ? -0.5 : line.horizontal == AcDb::kTextRight ? -1.0 : 0.0;
        for (double x : {shift * run, (shift + 1.0) * run})
            for (double y : {0.0, line.height * tallest})
                box.add(plan(placement.apply(line.position + line.direction * x + line.up * y)));
        out.text(std::move(item), box, color);
    }
}

// A multiline text: its lines in its style's face, each paragraph that shows whole on one line with
// the faces, heights, colours and decorations its formatting gives its runs (a paragraph wrapped
// over several lines shows plain).
void outlineMText(const AcDbMText& m, Rgb color, SceneWriter& out)
{
    std::vector<OzkShownTextLine> lines = m.shownLines();
    const TextFace& face = out.faceOf(m.textStyle());
    const std::vector<std::vector<TextRun>> paragraphs = mtextRunParagraphs(m.contents());
    std::vector<const std::vector<TextRun>*> runs;
    if (hasFormatting(paragraphs)) {
        // Each paragraph's plain text, to be matched with the lines (empty paragraphs show none).
        std::vector<std::string> plain;
        for (const std::vector<TextRun>& paragraph : paragraphs) {
            std::string& all = plain.emplace_back();
            for (const TextRun& r : paragraph)
                all += r.text;
        }
        std::size_t p = 0;
        for (const OzkShownTextLine& line : lines) {
            while (p < plain.size() && plain[p].empty())
                ++p;
            if (p >= plain.size() || plain[p] != line.text)
                break;
            runs.push_back(&paragraphs[p++]);
        }
        // A line with taller runs stands lower by what they add, and so do the lines below it.
        constexpr double kLineSpacing = 5.0 / 3.0;
        double drop = 0.0;
        for (std::size_t k = 0; k < runs.size(); ++k) {
            double tallest = 1.0;
            for (const TextRun& r : *runs[k])
                tallest = std::max(tallest, r.heightFactor);
            drop += (tallest - 1.0) * lines[k].height * (k == 0 ? 1.0 : kLineSpacing);
            lines[k].position = lines[k].position - lines[k].up * drop;
        }
        for (std::size_t k = runs.size(); k < lines.size(); ++k)
            lines[k].position = lines[k].position - lines[k].up * drop;
    }
    outlineShownText(lines, AcGeMatrix3d(), color, out, &face, runs);
}

// A curve of a hatch's boundary as points: lines by their ends, arcs and ellipses finely enough for
// the screen, splines by their knot spans.
void appendCurvePoints(const AcGeCurve3d& curve, std::vector<Point2>& points)
{
    const double t0 = curve.startParam(), t1 = curve.endParam();
    int n = 1;
    if (dynamic_cast<const AcGeLineSeg3d*>(&curve)) {
        n = 1;
    } else if (const auto* nurbs = dynamic_cast<const AcGeNurbCurve3d*>(&curve)) {
        n = std::max(1, static_cast<int>(nurbs->knots().size())) * kSplineSegmentsPerSpan;
    } else {
        n = std::max(4, static_cast<int>(std::ceil(std::abs(t1 - t0) / kPolylineArcStep)));
    }
    n = std::min(n, 1 << 16);
    for (int i = 0; i <= n; ++i) {
        const AcGePoint3d p = curve.evalPoint(t0 + (t1 - t0) * i / n);
        const Point2 q = plan(p);
        if (points.empty() || !(points.back() == q))
            points.push_back(q);
    }
}

Rgb colorOfGradient(const OzkHatchGradient& g, Rgb fallback)
{
    if (g.colors.empty())
        return fallback;
    const AcCmColor& c = g.colors.front();
    if (c.hasTrueColor()) {
        const std::uint32_t rgb = c.trueColor();
        return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb)};
    }
    const int index = c.colorIndex();
    return index >= 1 && index <= 255 ? aciColor(index) : fallback;
}

// A hatch: its loops in plan; filled, or its pattern's lines mapped from its plane into the plan
// (the image of a family of parallel lines is one again) and cut by the loops; a gradient shows as
// its first colour.
void outlineHatch(const AcDbHatch& h, Rgb color, SceneWriter& out)
{
    std::vector<std::vector<Point2>> loops;
    for (int i = 0; i < h.numLoops(); ++i) {
        // Ignoring islands, only the outermost loops bound the hatch.
        if (h.hatchStyle() == AcDbHatch::kIgnore && i > 0 &&
            !(h.loops()[static_cast<std::size_t>(i)].flags & OzkHatchLoop::kOutermost))
            continue;
        std::vector<std::unique_ptr<AcGeCurve3d>> curves;
        if (h.getLoopCurves(i, curves) != Acad::eOk)
            continue;
        std::vector<Point2> loop;
        for (const std::unique_ptr<AcGeCurve3d>& c : curves)
            if (c)
                appendCurvePoints(*c, loop);
        if (loop.size() > 1 && loop.front() == loop.back())
            loop.pop_back();
        if (loop.size() >= 3)
            loops.push_back(std::move(loop));
    }
    if (loops.empty())
        return;
    if (h.isGradient()) {
        out.hatch(loops, true, {}, colorOfGradient(*h.gradient(), color));
        return;
    }
    std::vector<PatternLine> families;
    if (!h.isSolidFill()) {
        const AcGeMatrix3d toWorld = h.planeToWorld();
        for (const OzkHatchPatternLine& line : h.patternDefinitions()) {
            const AcGeVector3d along = toWorld.apply(AcGeVector3d(std::cos(line.angle), std::sin(line.angle), 0.0));
            const Point2 dir = plan(along);
            const double stretch = length(dir);
            if (!(stretch > 0.0))
                continue;  // seen edge on
            PatternLine family;
            family.angle = std::atan2(dir.y, dir.x);
            family.base = plan(toWorld.apply(AcGePoint3d(line.base.x, line.base.y, 0.0)));
            family.offset = plan(toWorld.apply(AcGeVector3d(line.offset.x, line.offset.y, 0.0)));
            for (double d : line.dashes)
                family.dashes.push_back(d * stretch);
            families.push_back(std::move(family));
        }
    }
    out.hatch(loops, h.isSolidFill() || families.empty(), families, color);
}

// Whether a dimension has a block of entities to be drawn by.
bool hasDimensionBlock(const AcDbDimension& d)
{
    const AcDbObjectId id = d.dimBlockId();
    const auto* block = id.isValid() && !id.isErased() ? AcDbBlockTableRecord::cast(id.stub()->object) : nullptr;
    return block && !block->entityIds().empty();
}

// The text of a dimension: the user's, its "<>" the measurement, or the measurement alone.
std::string dimensionString(const AcDbDimension& d, double measured)
{
    char number[64];
    std::snprintf(number, sizeof number, "%.4f", measured);
    std::string value = number;
    while (value.find('.') != std::string::npos && (value.back() == '0' || value.back() == '.'))
        value.pop_back();
    if (!d.dimensionText() || d.dimensionText()->empty())
        return value;
    std::string text = *d.dimensionText();
    if (const std::size_t at = text.find("<>"); at != std::string::npos)
        text.replace(at, 2, value);
    return text;
}

// A dimension without its block, drawn from its definition points as the host would make its block:
// extension lines and the dimension line of a linear one, the radius or diameter line of a radial
// one, and its text at its place, at the default text height of 2.5.
void outlineDimensionFromPoints(const AcDbDimension& d, Rgb color, SceneWriter& out)
{
    constexpr double kTextHeight = 2.5;
    const AcGePoint3d on = d.definitionPoint();
    std::optional<double> measured = d.measurement();
    switch (d.kind()) {
    case AcDbDimension::kRotated:
    case AcDbDimension::kAligned: {
        const auto p1 = d.definingPoint(0), p2 = d.definingPoint(1);
        if (!p1 || !p2)
            break;
        // The dimension line runs through the definition point, along the rotation (rotated) or the
        // measured points (aligned); the extension lines meet it square.
        AcGeVector3d along = d.kind() == AcDbDimension::kAligned ? (*p2 - *p1)
                                                                  : AcGeVector3d(std::cos(d.lineAngle()), std::sin(d.lineAngle()), 0.0);
        if (!(along.length() > 0.0))
            break;
        along = along.normal();
        const auto foot = [&](const AcGePoint3d& p) { return on + along * (p - on).dotProduct(along); };
        const AcGePoint3d f1 = foot(*p1), f2 = foot(*p2);
        const AcGePoint3d ext1[2] = {*p1, f1}, ext2[2] = {*p2, f2}, line[2] = {f1, f2};
        out.polyline(ext1, false, color);
        out.polyline(ext2, false, color);
        out.polyline(line, false, color);
        if (!measured)
            measured = f1.distanceTo(f2);
        break;
    }
    case AcDbDimension::kRadial:
    case AcDbDimension::kDiametric: {
        const auto chord = d.definingPoint(2);
        if (!chord)
            break;
        const AcGePoint3d line[2] = {on, *chord};
        out.polyline(line, false, color);
        if (!measured)
            measured = on.distanceTo(*chord);
        break;
    }
    default:
        break;
    }
    if (!measured)
        return;
    AcDbText text(d.textPosition(), dimensionString(d, *measured), AcDbObjectId::kNull, kTextHeight, d.textRotation());
    text.setHorizontalMode(AcDb::kTextCenter);
    text.setVerticalMode(AcDb::kTextVertMid);
    text.setAlignmentPoint(d.textPosition());
    outlineText(text, text.textString(), color, out);
}

}  // namespace

Outline outlineEntity(const AcDbEntity& e, Rgb color, SceneWriter& out)
{
    if (const auto* line = AcDbLine::cast(&e)) {
        const AcGePoint3d ends[2] = {line->startPoint(), line->endPoint()};
        out.polyline(ends, false, color);
    } else if (const auto* arc = AcDbArc::cast(&e)) {
        outlineArc(*arc, color, out);
    } else if (const auto* circle = AcDbCircle::cast(&e)) {
        outlineCircle(*circle, color, out);
    } else if (const auto* ellipse = AcDbEllipse::cast(&e)) {
        outlineEllipse(*ellipse, color, out);
    } else if (const auto* spline = AcDbSpline::cast(&e)) {
        outlineSpline(*spline, color, out);
    } else if (const auto* chain = dynamic_cast<const OzkChainCurve*>(&e)) {
        outlineChain(*chain, color, out);
    } else if (const auto* attdef = AcDbAttributeDefinition::cast(&e)) {
        // Outside a block an attribute definition shows its tag.
        if (!(attdef->attributeFlags() & 1))
            outlineText(*attdef, attdef->tag(), color, out);
    } else if (const auto* attribute = AcDbAttribute::cast(&e)) {
        if (!(attribute->attributeFlags() & 1))
            outlineText(*attribute, attribute->textString(), color, out);
    } else if (const auto* text = AcDbText::cast(&e)) {
        outlineText(*text, text->textString(), color, out);
    } else if (const auto* solid = AcDbSolid::cast(&e)) {
        outlineSolid(*solid, color, out);
    } else if (const auto* face = AcDbFace::cast(&e)) {
        outlineFace(*face, color, out);
    } else if (const auto* mtext = AcDbMText::cast(&e)) {
        outlineMText(*mtext, color, out);
    } else if (const auto* point = AcDbPoint::cast(&e)) {
        out.point(point->position(), color);
    } else if (const auto* trace = AcDbTrace::cast(&e)) {
        AcGePoint3d c[4];
        for (int i = 0; i < 4; ++i)
            trace->getPointAt(i, c[i]);
        outlineSolid(AcDbSolid(c[0], c[1], c[2], c[3]), color, out);
    } else if (const auto* hatch = AcDbHatch::cast(&e)) {
        outlineHatch(*hatch, color, out);
    } else if (const auto* dimension = AcDbDimension::cast(&e); dimension && !hasDimensionBlock(*dimension)) {
        outlineDimensionFromPoints(*dimension, color, out);
    } else if (const auto* infinite = OzkInfiniteLine::cast(&e)) {
        out.infiniteLine(infinite->basePoint(), infinite->unitDir(), AcDbXline::cast(&e) != nullptr, color);
    } else if (dynamic_cast<const OzkRawEntity*>(&e)) {
        return Outline::kUnknown;
    } else if (AcDbSequenceEnd::cast(&e)) {
        return Outline::kNothing;
    } else {
        return Outline::kComposite;
    }
    return Outline::kDrawn;
}

}  // namespace ozk::render
