// The QPainter backend: pens by stroke, batched lines and the layout of texts.
#include "render/qt/qt_painter.h"

#include "render/qt/text_fonts.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPainterPath>
#include <QPolygonF>
#include <QVarLengthArray>

#include <cmath>
#include <vector>

namespace ozk::render {
namespace {

// Glyphs are laid out at this pixel size and scaled to the text's height.
constexpr int kReferencePixelSize = 100;

QPointF toQ(Point2 p) { return {p.x, p.y}; }

// Points far off the screen (a deep zoom into a long line) overflow the raster engine's fixed-point
// coordinates; clipping against a generous box keeps them in range with the same visible result.
constexpr double kCoordinateLimit = 1e7;
constexpr Box2 kCoordinateBox{-kCoordinateLimit, -kCoordinateLimit, kCoordinateLimit, kCoordinateLimit};

bool inRange(Point2 p)
{
    return std::abs(p.x) < kCoordinateLimit && std::abs(p.y) < kCoordinateLimit;
}

// A ring clipped to the coordinate box (Sutherland-Hodgman: the box is convex, so what a fill shows
// inside it stays as it was).
QPolygonF clippedRing(std::span<const Point2> ring)
{
    std::vector<Point2> in(ring.begin(), ring.end()), out;
    for (int side = 0; side < 4; ++side) {
        out.clear();
        const auto inside = [side](Point2 p) {
            switch (side) {
            case 0: return p.x >= -kCoordinateLimit;
            case 1: return p.x <= kCoordinateLimit;
            case 2: return p.y >= -kCoordinateLimit;
            default: return p.y <= kCoordinateLimit;
            }
        };
        const auto cut = [side](Point2 a, Point2 b) {
            const double edge = side % 2 == 0 ? -kCoordinateLimit : kCoordinateLimit;
            const double t = side < 2 ? (edge - a.x) / (b.x - a.x) : (edge - a.y) / (b.y - a.y);
            return a + (b - a) * t;
        };
        for (std::size_t i = 0; i < in.size(); ++i) {
            const Point2 a = in[i], b = in[(i + 1) % in.size()];
            if (inside(a)) {
                out.push_back(a);
                if (!inside(b))
                    out.push_back(cut(a, b));
            } else if (inside(b)) {
                out.push_back(cut(a, b));
            }
        }
        in.swap(out);
        if (in.empty())
            break;
    }
    QPolygonF poly;
    for (const Point2& p : in)
        poly.append(QPointF(p.x, p.y));
    return poly;
}

// A line under or over a text in the font: its pen, and its height in glyph pixels (under the
// baseline at the font's underline, over the capitals by as much).
QPen decorationPen(const QFontMetricsF& metrics, const QColor& color)
{
    QPen line(color);
    line.setWidthF(std::max(metrics.lineWidth(), 1.0));
    return line;
}

double decorationY(const QFontMetricsF& metrics, bool over)
{
    return over ? -metrics.capHeight() - metrics.underlinePos() : metrics.underlinePos();
}

}  // namespace

QtPainter::QtPainter(QPainter& painter, QRectF area) : m_painter(painter), m_area(area) {}

const QFont& QtPainter::textFont()
{
    static const QFont font = [] {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setStyleHint(QFont::SansSerif);
        f.setPixelSize(kReferencePixelSize);
        f.setKerning(true);
        return f;
    }();
    return font;
}

QPen QtPainter::pen(Rgb color, Stroke stroke, double widthPx) const
{
    QPen p(toQColor(color));
    p.setCosmetic(true);
    switch (stroke) {
    case Stroke::kNormal:
        // Wide lines end and meet square, as plotted lines do.
        p.setWidthF(widthPx);
        if (widthPx > 1.0) {
            p.setCapStyle(Qt::SquareCap);
            p.setJoinStyle(Qt::MiterJoin);
        }
        break;
    case Stroke::kHighlight:
        p.setWidthF(2.0);
        p.setStyle(Qt::DashLine);
        break;
    case Stroke::kPreview:
        p.setWidthF(1.0);
        p.setColor(toQColor(color).lighter(130));
        break;
    }
    return p;
}

void QtPainter::smoothWide(double widthPx)
{
    // Thin lines and fills stay crisp pixels in their full colour, as a CAD view draws them; wide
    // lines are smoothed.
    m_painter.setRenderHint(QPainter::Antialiasing, widthPx > 1.0);
}

void QtPainter::fillBackground(Rgb color)
{
    m_painter.fillRect(m_area, toQColor(color));
}

void QtPainter::drawSegments(Rgb color, Stroke stroke, double widthPx, std::span<const ScreenSegment> segments)
{
    smoothWide(widthPx);
    m_painter.setPen(pen(color, stroke, widthPx));
    std::vector<QLineF> lines;
    lines.reserve(segments.size());
    for (const ScreenSegment& s : segments) {
        Point2 a = s.a, b = s.b;
        if ((inRange(a) && inRange(b)) || clipSegmentToBox(a, b, kCoordinateBox))
            lines.emplace_back(toQ(a), toQ(b));
    }
    m_painter.drawLines(lines.data(), static_cast<int>(lines.size()));
}

void QtPainter::drawPolyline(Rgb color, Stroke stroke, double widthPx, std::span<const Point2> points, bool closed)
{
    if (points.empty())
        return;
    bool allInRange = true;
    for (const Point2& p : points)
        allInRange = allInRange && inRange(p);
    if (!allInRange) {
        // Rare: fall back to clipped segments, which lose the dash pattern's continuity only.
        std::vector<ScreenSegment> segs;
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
            segs.push_back({points[i], points[i + 1]});
        if (closed && points.size() > 2)
            segs.push_back({points.back(), points.front()});
        drawSegments(color, stroke, widthPx, segs);
        return;
    }
    QPolygonF poly;
    poly.reserve(static_cast<qsizetype>(points.size()));
    for (const Point2& p : points)
        poly.append(toQ(p));
    smoothWide(widthPx);
    m_painter.setPen(pen(color, stroke, widthPx));
    m_painter.setBrush(Qt::NoBrush);
    if (closed)
        m_painter.drawPolygon(poly);
    else
        m_painter.drawPolyline(poly);
}

void QtPainter::fillPolygon(Rgb color, std::span<const Point2> points)
{
    QPolygonF poly;
    poly.reserve(static_cast<qsizetype>(points.size()));
    for (const Point2& p : points) {
        if (!inRange(p))
            return;
        poly.append(toQ(p));
    }
    smoothWide(1.0);
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(toQColor(color));
    m_painter.drawPolygon(poly);
    m_painter.setBrush(Qt::NoBrush);
}

void QtPainter::fillRings(Rgb color, std::span<const Point2> points, std::span<const std::uint32_t> ringSizes, bool unite)
{
    QPainterPath path;
    path.setFillRule(unite ? Qt::WindingFill : Qt::OddEvenFill);
    std::size_t at = 0;
    for (std::uint32_t size : ringSizes) {
        if (at + size > points.size())
            return;
        path.addPolygon(clippedRing(points.subspan(at, size)));
        path.closeSubpath();
        at += size;
    }
    smoothWide(1.0);
    m_painter.fillPath(path, toQColor(color));
}

void QtPainter::drawPoints(Rgb color, double widthPx, std::span<const Point2> points)
{
    QPen p(toQColor(color));
    p.setCosmetic(true);
    p.setWidthF(widthPx);
    m_painter.setPen(p);
    std::vector<QPointF> qpoints;
    qpoints.reserve(points.size());
    for (const Point2& pt : points)
        qpoints.push_back(toQ(pt));
    m_painter.drawPoints(qpoints.data(), static_cast<int>(qpoints.size()));
}

const QFont& QtPainter::fontOf(const TextItem& t, const TextRun* run)
{
    if (run && (!run->typeface.empty() || !run->fontFile.empty() || run->bold || run->italic))
        return fontForStyle(run->typeface, run->fontFile, run->bold, run->italic);
    return fontOf(t);
}

double QtPainter::runsAdvance(const TextItem& t)
{
    double advance = 0.0;
    for (const TextRun& r : t.runs)
        advance += QFontMetricsF(fontOf(t, &r)).horizontalAdvance(QString::fromStdString(r.text)) * r.heightFactor;
    return advance;
}

const QFont& QtPainter::fontOf(const TextItem& t)
{
    if (t.typeface.empty() && t.fontFile.empty() && !t.bold && !t.italic)
        return textFont();
    return fontForStyle(t.typeface, t.fontFile, t.bold, t.italic);
}

QtPainter::TextLayout QtPainter::layoutText(const TextItem& t, const Affine2& worldToScreen) const
{
    const QFontMetricsF metrics(fontOf(t));
    const QString text = QString::fromUtf8(t.text.data(), static_cast<qsizetype>(t.text.size()));
    const double advance = t.runs.empty() ? metrics.horizontalAdvance(text) : runsAdvance(t);
    const double capHeight = metrics.capHeight() > 0.0 ? metrics.capHeight() : metrics.ascent() * 0.7;

    // World units per glyph pixel along the height, and along the baseline.
    double unitsY = t.height / capHeight;
    double unitsX = unitsY * t.widthFactor;
    const double planX = std::max(length(t.xAxis), 1e-12);
    Point2 origin = t.position;
    const bool twoPoint = t.horizontal == AcDb::kTextAlign || t.horizontal == AcDb::kTextFit;
    if (twoPoint) {
        // The text fills its baseline from the position to the alignment point: aligned text keeps
        // its proportions, fitted text keeps its height.
        const double baseline = length(t.alignment - t.position) / planX;
        if (advance > 0.0 && baseline > 0.0) {
            const double stretch = baseline / (advance * unitsX);
            unitsX *= stretch;
            if (t.horizontal == AcDb::kTextAlign)
                unitsY *= stretch;
        }
    } else {
        const bool byPosition = t.horizontal == AcDb::kTextLeft && t.vertical == AcDb::kTextBase;
        origin = byPosition ? t.position : t.alignment;
        const double width = advance * unitsX;
        double shiftX = 0.0, shiftY = 0.0;
        switch (t.horizontal) {
        case AcDb::kTextLeft: break;
        case AcDb::kTextCenter: shiftX = -width / 2.0; break;
        case AcDb::kTextRight: shiftX = -width; break;
        case AcDb::kTextMid: shiftX = -width / 2.0; break;
        case AcDb::kTextAlign:
        case AcDb::kTextFit: break;
        }
        const double height = capHeight * unitsY;
        if (t.horizontal == AcDb::kTextMid) {
            shiftY = -height / 2.0;
        } else {
            switch (t.vertical) {
            case AcDb::kTextBase: break;
            case AcDb::kTextBottom: shiftY = metrics.descent() * unitsY; break;
            case AcDb::kTextVertMid: shiftY = -height / 2.0; break;
            case AcDb::kTextTop: shiftY = -height; break;
            }
        }
        origin = origin + t.xAxis * shiftX + t.yAxis * shiftY;
    }
    const double slant = std::tan(t.oblique);
    // Glyph pixels (gx right, gy down) -> text units (lx along the baseline, ly up) -> plan -> screen.
    const Point2 gx = t.xAxis * unitsX;
    const Point2 gy = (t.yAxis * -unitsY) + (t.xAxis * (-unitsY * slant));
    const Point2 sx = worldToScreen.applyLinear(gx), sy = worldToScreen.applyLinear(gy);
    const Point2 so = worldToScreen.apply(origin);
    return {QTransform(sx.x, sx.y, sy.x, sy.y, so.x, so.y), advance};
}

void QtPainter::drawText(Rgb color, Stroke stroke, const TextItem& t, const Affine2& worldToScreen)
{
    const TextLayout layout = layoutText(t, worldToScreen);
    const Point2 o{layout.glyphsToScreen.dx(), layout.glyphsToScreen.dy()};
    if (!inRange(o))
        return;
    const QString text = QString::fromUtf8(t.text.data(), static_cast<qsizetype>(t.text.size()));
    const QTransform saved = m_painter.transform();
    m_painter.setTransform(layout.glyphsToScreen, true);
    const QFont& font = fontOf(t);
    m_painter.setFont(font);
    m_painter.setPen(toQColor(stroke == Stroke::kNormal ? color : Rgb{255, 255, 255}));
    if (t.runs.empty()) {
        m_painter.drawText(QPointF(0.0, 0.0), text);
    } else {
        // Run after run along the baseline, each in its face, at its height, in its colour.
        double x = 0.0;
        for (const TextRun& r : t.runs) {
            const QFont& runFont = fontOf(t, &r);
            const QString runText = QString::fromStdString(r.text);
            const double runAdvance = QFontMetricsF(runFont).horizontalAdvance(runText);
            const QTransform before = m_painter.transform();
            m_painter.translate(x, 0.0);
            m_painter.scale(r.heightFactor, r.heightFactor);
            m_painter.setFont(runFont);
            const Rgb ink = stroke == Stroke::kNormal ? r.color.value_or(color) : Rgb{255, 255, 255};
            m_painter.setPen(toQColor(ink));
            m_painter.drawText(QPointF(0.0, 0.0), runText);
            if (r.underline || r.overline) {
                const QFontMetricsF m(runFont);
                m_painter.setPen(decorationPen(m, toQColor(ink)));
                const double y = decorationY(m, !r.underline);
                m_painter.drawLine(QPointF(0.0, y), QPointF(runAdvance, y));
            }
            m_painter.setTransform(before);
            x += runAdvance * r.heightFactor;
        }
        m_painter.setFont(font);
    }
    const QFontMetricsF metrics(font);
    if (!t.decorations.empty()) {
        QPen line = decorationPen(metrics, toQColor(color));
        line.setCapStyle(Qt::FlatCap);
        m_painter.setPen(line);
        for (const TextDecoration& d : t.decorations) {
            const auto prefix = [&](std::uint32_t bytes) {
                return metrics.horizontalAdvance(QString::fromUtf8(t.text.data(), static_cast<qsizetype>(std::min<std::size_t>(bytes, t.text.size()))));
            };
            const double y = decorationY(metrics, d.over);
            m_painter.drawLine(QPointF(prefix(d.first), y), QPointF(prefix(d.last), y));
        }
    }
    if (stroke == Stroke::kHighlight) {
        QPen box(toQColor(color));
        box.setCosmetic(true);
        box.setStyle(Qt::DashLine);
        m_painter.setPen(box);
        m_painter.drawRect(QRectF(0.0, -metrics.capHeight(), layout.advance, metrics.capHeight()));
    }
    m_painter.setTransform(saved);
}

}  // namespace ozk::render
