// Extents of kept records, kind by kind, from the groups the DXF reference gives each kind, and the
// lines a multiline text shows.
#include "dxf/detail/raw_extents.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "db/text_advance.h"
#include "dxf/detail/mtext_format.h"
#include "dxf/detail/ocs.h"
#include "dxf/detail/tag_values.h"

namespace ozk::dxf::detail {

namespace {

// The kinds whose box is the box of some of their points, each point group in world coordinates
// unless the kind is planar (object coordinates of its group 210).
struct PointKind {
    std::string_view type;
    std::vector<int> codes;  // X codes of the points
    bool planar;
};

const std::vector<PointKind>& pointKinds()
{
    static const std::vector<PointKind> kinds{
        {"POINT", {10}, false},   {"TRACE", {10, 11, 12, 13}, true}, {"LEADER", {10}, false},
        {"MLINE", {10, 11}, false}, {"OLE2FRAME", {10, 11}, false}, {"LIGHT", {10}, false},
        {"TOLERANCE", {10}, false}, {"HELIX", {10}, false},         {"MESH", {10}, false},
    };
    return kinds;
}

// Reads a record's tags as numbers and points.
class Groups {
public:
    Groups(const Record& rec, const std::string& fileName) : m_rec(rec), m_file(fileName) {}

    double number(int code, double fallback) const
    {
        const RawTag* t = m_rec.find(code);
        return t ? parseDouble(*t, m_file) : fallback;
    }
    int integer(int code, int fallback) const
    {
        const RawTag* t = m_rec.find(code);
        return t ? parseInt(*t, m_file) : fallback;
    }
    // The point whose X is the tag at index i (Y and Z follow at code + 10 and + 20, Z may be missing).
    AcGePoint3d pointAt(std::size_t i) const
    {
        AcGePoint3d p;
        const int x = m_rec.tags[i].code;
        p.x = parseDouble(m_rec.tags[i], m_file);
        for (std::size_t j = i + 1; j < m_rec.tags.size() && j <= i + 2; ++j) {
            if (m_rec.tags[j].code == x + 10)
                p.y = parseDouble(m_rec.tags[j], m_file);
            else if (m_rec.tags[j].code == x + 20)
                p.z = parseDouble(m_rec.tags[j], m_file);
        }
        return p;
    }
    std::optional<AcGePoint3d> point(int code) const
    {
        for (std::size_t i = 0; i < m_rec.tags.size(); ++i)
            if (m_rec.tags[i].code == code)
                return pointAt(i);
        return std::nullopt;
    }
    AcGeVector3d normal() const
    {
        const std::optional<AcGePoint3d> n = point(210);
        return fileNormal(n ? AcGeVector3d(n->x, n->y, n->z) : AcGeVector3d::kZAxis);
    }
    const std::vector<RawTag>& tags() const { return m_rec.tags; }
    double numberAt(std::size_t i) const { return parseDouble(m_rec.tags[i], m_file); }
    int integerAt(std::size_t i) const { return parseInt(m_rec.tags[i], m_file); }

private:
    const Record& m_rec;
    const std::string& m_file;
};

std::optional<AcDbExtents> ofPoints(const Groups& g, const PointKind& kind)
{
    AcDbExtents box;
    const AcGeVector3d n = kind.planar ? g.normal() : AcGeVector3d::kZAxis;
    bool extended = false;
    for (std::size_t i = 0; i < g.tags().size(); ++i) {
        const int code = g.tags()[i].code;
        if (code >= 1000)
            break;
        extended = extended || code == 102;
        if (std::find(kind.codes.begin(), kind.codes.end(), code) != kind.codes.end()) {
            const AcGePoint3d p = g.pointAt(i);
            box.addPoint(kind.planar ? ocsToWorld(n, p) : p);
        }
    }
    return box.isEmpty() ? std::nullopt : std::optional<AcDbExtents>(box);
}

// The frame of a multiline text: its insertion point (10), the direction of its lines (11, else the
// angle 50 in the plane of 210), the direction up its glyphs, and the column and row of the corner
// or edge middle that its attachment (71) puts at the insertion point.
struct MTextFrame {
    AcGePoint3d insertion;
    AcGeVector3d xdir, ydir;
    int column = 0, row = 0;
};

std::optional<MTextFrame> mtextFrame(const Groups& g)
{
    const std::optional<AcGePoint3d> insertion = g.point(10);
    if (!insertion)
        return std::nullopt;
    MTextFrame f;
    f.insertion = *insertion;
    const int attachment = std::clamp(g.integer(71, 1), 1, 9);
    f.column = (attachment - 1) % 3;
    f.row = (attachment - 1) / 3;
    const AcGeVector3d n = g.normal();
    if (const std::optional<AcGePoint3d> d = g.point(11); d && AcGeVector3d(d->x, d->y, d->z).length() > 0.0) {
        f.xdir = AcGeVector3d(d->x, d->y, d->z).normal();
    } else {
        const double angle = g.number(50, 0.0);
        const AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(n);
        f.xdir = toWorld.apply(AcGeVector3d(std::cos(angle), std::sin(angle), 0.0));
    }
    f.ydir = n.crossProduct(f.xdir).normal();
    return f;
}

// Appends a paragraph's lines, wrapped between words where a line would run past width (in text
// heights; none when it is not positive), measured as the view draws them. Widths add up character
// by character, so each word is measured once.
void wrapParagraph(const std::string& paragraph, double width, std::vector<std::string>& lines)
{
    if (!(width > 0.0)) {
        lines.push_back(paragraph);
        return;
    }
    const double space = ozk::db::textAdvanceInHeights(" ");
    std::string line;
    double run = 0.0;
    std::size_t start = 0;
    while (start <= paragraph.size() && lines.size() < kMaxShownLines) {
        std::size_t end = paragraph.find(' ', start);
        if (end == std::string::npos)
            end = paragraph.size();
        const std::string_view word(paragraph.data() + start, end - start);
        const double wordRun = ozk::db::textAdvanceInHeights(word);
        if (!line.empty() && run + space + wordRun > width) {
            lines.push_back(std::move(line));
            line.assign(word);
            run = wordRun;
        } else {
            if (!line.empty()) {
                line += ' ';
                run += space;
            }
            line += word;
            run += wordRun;
        }
        start = end + 1;
    }
    lines.push_back(std::move(line));
}

// Multiline text: the box its attachment point (71) puts around the insertion point, as wide and high
// as the text measures (42, 43) or, where a file leaves that out, its reference width (41) and its
// lines at the nominal height.
std::optional<AcDbExtents> ofMText(const Groups& g)
{
    const std::optional<MTextFrame> frame = mtextFrame(g);
    if (!frame)
        return std::nullopt;
    const double height = g.number(40, 0.0);
    const double reference = g.number(41, 0.0);
    // A character is about 0.7 heights wide; paragraphs (\P) wrap at the reference width.
    const double charWidth = 0.7 * height;
    std::vector<std::size_t> paragraphs{0};
    for (const RawTag& t : g.tags()) {
        if (t.code != 1 && t.code != 3)
            continue;
        for (std::size_t i = 0; i < t.value.size(); ++i) {
            const bool lineBreak = (t.value[i] == '\\' && i + 1 < t.value.size() && t.value[i + 1] == 'P') ||
                                   (t.value[i] == '^' && i + 1 < t.value.size() && t.value[i + 1] == 'J');
            if (lineBreak) {
                paragraphs.push_back(0);
                ++i;
            } else {
                ++paragraphs.back();
            }
        }
    }
    std::size_t lines = 0, longest = 0;
    for (std::size_t chars : paragraphs) {
        longest = std::max(longest, chars);
        const double run = charWidth * static_cast<double>(chars);
        lines += reference > 0.0 && run > reference ? static_cast<std::size_t>(std::ceil(run / reference)) : 1;
    }
    // Line spacing of multiline text is 5/3 of its height.
    double width = g.number(42, 0.0), tall = g.number(43, 0.0);
    if (!(width > 0.0))
        width = reference > 0.0 ? reference : charWidth * static_cast<double>(longest);
    if (!(tall > 0.0))
        tall = height * (1.0 + 5.0 / 3.0 * static_cast<double>(lines - 1));
    const double x0 = -0.5 * frame->column * width, y1 = 0.5 * frame->row * tall;
    AcDbExtents box;
    for (double x : {x0, x0 + width})
        for (double y : {y1 - tall, y1})
            box.addPoint(frame->insertion + frame->xdir * x + frame->ydir * y);
    return box;
}

// A raster image or wipeout: the parallelogram of its pixel vectors (11, 12) times its size (13).
std::optional<AcDbExtents> ofImage(const Groups& g)
{
    const std::optional<AcGePoint3d> p = g.point(10), u = g.point(11), v = g.point(12), size = g.point(13);
    if (!p || !u || !v || !size)
        return std::nullopt;
    const AcGeVector3d du = AcGeVector3d(u->x, u->y, u->z) * size->x, dv = AcGeVector3d(v->x, v->y, v->z) * size->y;
    AcDbExtents box;
    for (const AcGePoint3d& c : {*p, *p + du, *p + dv, *p + du + dv})
        box.addPoint(c);
    return box;
}

// The points that bound the arc of a bulge from p to q: its ends and the extremes along the axes it
// passes (the bulge is the tangent of a quarter of its signed sweep).
void addBulgeArc(const AcGePoint3d& p, const AcGePoint3d& q, double bulge, std::vector<AcGePoint3d>& points)
{
    const double dx = q.x - p.x, dy = q.y - p.y, chord = std::hypot(dx, dy);
    if (bulge == 0.0 || chord == 0.0)
        return;
    const double sweep = 4.0 * std::atan(bulge);
    const double radius = chord / (2.0 * std::sin(std::abs(sweep) / 2.0));
    // The centre lies off the chord's middle, to the left of p to q for a counter-clockwise arc below
    // a half circle.
    const double offset = radius * std::cos(sweep / 2.0) * (bulge > 0 ? 1.0 : -1.0);
    const AcGePoint3d center{(p.x + q.x) / 2 - dy / chord * offset, (p.y + q.y) / 2 + dx / chord * offset, 0.0};
    const double start = std::atan2(p.y - center.y, p.x - center.x);
    constexpr double kTurn = 6.283185307179586;
    for (int k = 0; k < 4; ++k) {
        const double axis = k * kTurn / 4;
        double along = sweep > 0 ? axis - start : start - axis;  // from the start the way the arc runs
        along = std::fmod(std::fmod(along, kTurn) + kTurn, kTurn);
        if (along <= std::abs(sweep))
            points.push_back({center.x + radius * std::cos(axis), center.y + radius * std::sin(axis), 0.0});
    }
}

// A hatch: the box of its boundary paths, in the plane of its normal at its elevation. Arcs count by
// their whole circle and elliptic arcs by the circle of their major axis, which is no smaller than
// the arc; spline edges by their control points, whose hull holds the curve.
std::optional<AcDbExtents> ofHatch(const Groups& g)
{
    const std::vector<RawTag>& tags = g.tags();
    double elevation = 0.0;
    std::size_t i = 0;
    for (; i < tags.size() && tags[i].code != 91; ++i)
        if (tags[i].code == 30)
            elevation = g.numberAt(i);
    std::vector<AcGePoint3d> points;  // object coordinates; z unused
    const auto addCircle = [&points](const AcGePoint3d& c, double r) {
        points.push_back({c.x - r, c.y - r, 0.0});
        points.push_back({c.x + r, c.y + r, 0.0});
    };
    bool polyline = false;
    int edge = 0;
    bool hasPrevious = false;
    AcGePoint3d previous;  // the last point group 10 of the path
    for (; i < tags.size() && tags[i].code != 75 && tags[i].code < 1000; ++i) {
        const int code = tags[i].code;
        if (code == 92) {
            polyline = (g.integerAt(i) & 2) != 0;
            hasPrevious = false;
        } else if (code == 72 && !polyline) {
            edge = g.integerAt(i);
        } else if (code == 10) {
            const AcGePoint3d p = g.pointAt(i);
            previous = p;
            hasPrevious = true;
            if (polyline || edge == 1 || edge == 4)
                points.push_back(p);
        } else if (code == 11 && edge == 1 && !polyline) {
            points.push_back(g.pointAt(i));
        } else if (code == 11 && edge == 3 && !polyline && hasPrevious) {
            const AcGePoint3d m = g.pointAt(i);
            addCircle(previous, std::hypot(m.x, m.y));
        } else if (code == 40 && edge == 2 && !polyline && hasPrevious) {
            addCircle(previous, std::abs(g.numberAt(i)));
        } else if (code == 42 && polyline && hasPrevious) {
            // A bulge: the arc from this vertex to the next.
            std::size_t next = i + 1;
            while (next < tags.size() && tags[next].code != 10 && tags[next].code != 92 && tags[next].code != 75)
                ++next;
            if (next < tags.size() && tags[next].code == 10)
                addBulgeArc(previous, g.pointAt(next), g.numberAt(i), points);
        }
    }
    if (points.empty())
        return std::nullopt;
    const AcGeVector3d n = g.normal();
    AcDbExtents box;
    for (const AcGePoint3d& p : points)
        box.addPoint(ocsToWorld(n, AcGePoint3d(p.x, p.y, elevation)));
    return box;
}

// A multileader: the points of its context data (its content's base point, its text's place, its
// leaders' vertices), not the groups of the same codes outside it (a block's scale).
std::optional<AcDbExtents> ofMLeader(const Groups& g)
{
    AcDbExtents box;
    bool inContext = false;
    for (std::size_t i = 0; i < g.tags().size(); ++i) {
        const RawTag& t = g.tags()[i];
        if (t.code == 300 && trimmedValue(t.value) == "CONTEXT_DATA{")
            inContext = true;
        else if (t.code == 301)
            inContext = false;
        else if (inContext && (t.code == 10 || t.code == 12))
            box.addPoint(g.pointAt(i));
    }
    return box.isEmpty() ? std::nullopt : std::optional<AcDbExtents>(box);
}

// A shape: its glyph lies within its size (40) around its insertion point, in its plane.
std::optional<AcDbExtents> ofShape(const Groups& g)
{
    const std::optional<AcGePoint3d> p = g.point(10);
    if (!p)
        return std::nullopt;
    const double size = std::abs(g.number(40, 0.0));
    const AcGeVector3d n = g.normal();
    AcDbExtents box;
    for (double dx : {-size, size})
        for (double dy : {-size, size})
            box.addPoint(ocsToWorld(n, AcGePoint3d(p->x + dx, p->y + dy, p->z)));
    return box;
}

bool isFinitePoint(const AcGePoint3d& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

bool isFinite(const AcDbExtents& box)
{
    const AcGePoint3d a = box.minPoint(), b = box.maxPoint();
    return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z) && std::isfinite(b.x) &&
           std::isfinite(b.y) && std::isfinite(b.z);
}

}  // namespace

std::vector<OzkShownTextLine> keptRecordText(const Record& rec, const LoadContext& ctx, const std::string& fileName)
{
    if (rec.type != "MTEXT")
        return {};
    const Groups g(rec, fileName);
    std::vector<OzkShownTextLine> shown;
    try {
        const std::optional<MTextFrame> frame = mtextFrame(g);
        const double height = g.number(40, 0.0);
        if (!frame || !(height > 0.0) || !std::isfinite(height) || !isFinitePoint(frame->insertion) ||
            !(frame->ydir.length() > 0.5))
            return {};
        // The contents: the chunks of group 3, then the last of group 1, in the file's order.
        std::string raw;
        for (const RawTag& t : g.tags())
            if (t.code == 1 || t.code == 3)
                raw += t.value;
        const double reference = g.number(41, 0.0);
        const double spacing = 5.0 / 3.0 * height * std::clamp(g.number(44, 1.0), 0.25, 4.0);
        std::vector<std::string> lines;
        for (const std::string& paragraph : mtextParagraphs(ctx.decode(raw))) {
            if (lines.size() >= kMaxShownLines)
                break;
            wrapParagraph(paragraph, std::isfinite(reference) ? reference / height : 0.0, lines);
        }
        if (lines.size() > kMaxShownLines)
            lines.resize(kMaxShownLines);
        const double tall = height + spacing * static_cast<double>(lines.size() - 1);
        const double top = 0.5 * frame->row * tall;
        const AcDb::TextHorzMode modes[] = {AcDb::kTextLeft, AcDb::kTextCenter, AcDb::kTextRight};
        for (std::size_t k = 0; k < lines.size(); ++k) {
            if (lines[k].empty())
                continue;
            OzkShownTextLine line;
            line.text = std::move(lines[k]);
            line.position = frame->insertion + frame->ydir * (top - height - spacing * static_cast<double>(k));
            line.direction = frame->xdir;
            line.up = frame->ydir;
            line.height = height;
            line.horizontal = modes[frame->column];
            shown.push_back(std::move(line));
        }
    } catch (const DxfError&) {
        return {};  // a value that is no number shows nothing; the record is kept as it is
    }
    return shown;
}

std::optional<AcDbExtents> keptRecordExtents(const Record& rec, const std::string& fileName)
{
    const Groups g(rec, fileName);
    std::optional<AcDbExtents> box;
    try {
        if (rec.type == "MTEXT")
            box = ofMText(g);
        else if (rec.type == "HATCH" || rec.type == "MPOLYGON")
            box = ofHatch(g);
        else if (rec.type == "IMAGE" || rec.type == "WIPEOUT")
            box = ofImage(g);
        else if (rec.type == "MULTILEADER" || rec.type == "MLEADER")
            box = ofMLeader(g);
        else if (rec.type == "SHAPE")
            box = ofShape(g);
        else
            for (const PointKind& kind : pointKinds())
                if (rec.type == kind.type)
                    box = ofPoints(g, kind);
    } catch (const DxfError&) {
        return std::nullopt;  // a value that is no number gives no box; the record is kept as it is
    }
    if (box && !isFinite(*box))
        return std::nullopt;
    return box;
}

std::optional<DrawingBlock> drawingBlockOf(const Record& rec, const LoadContext& ctx)
{
    const bool dimension = rec.type == "DIMENSION" || rec.type == "ARC_DIMENSION" || rec.type == "LARGE_RADIAL_DIMENSION";
    if (!dimension && rec.type != "ACAD_TABLE")
        return std::nullopt;
    const RawTag* name = rec.find(2);
    if (!name || trimmedValue(name->value).empty())
        return std::nullopt;
    DrawingBlock block{ctx.decode(trimmedValue(name->value)), AcGeMatrix3d()};
    if (dimension)
        return block;
    try {
        const Groups g(rec, ctx.fileName);
        const AcGeVector3d n = g.normal();
        const AcGePoint3d origin = g.point(10).value_or(AcGePoint3d::kOrigin);
        const std::optional<AcGePoint3d> d = g.point(11);
        AcGeVector3d x = d ? AcGeVector3d(d->x, d->y, d->z) : AcGeMatrix3d::planeToWorld(n).apply(AcGeVector3d::kXAxis);
        x = x.length() > 0.0 ? x.normal() : AcGeVector3d::kXAxis;
        block.placement.setCoordSystem(origin, x, n.crossProduct(x).normal(), n);
    } catch (const DxfError&) {
        return std::nullopt;
    }
    return block;
}

}  // namespace ozk::dxf::detail
