// The Qt backend of the renderer: paints on a QPainter, whatever its device (a widget, an image,
// an SVG generator). Texts are laid out with a sans-serif font that has Cyrillic letters.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRectF>

#include "render/painter.h"

namespace ozk::render {

class QtPainter : public Painter {
public:
    // area: the part of the device the view covers, in device pixels.
    QtPainter(QPainter& painter, QRectF area);

    void fillBackground(Rgb color) override;
    void drawSegments(Rgb color, Stroke stroke, double widthPx, std::span<const ScreenSegment> segments) override;
    void drawPolyline(Rgb color, Stroke stroke, double widthPx, std::span<const Point2> points, bool closed) override;
    void fillPolygon(Rgb color, std::span<const Point2> points) override;
    void fillRings(Rgb color, std::span<const Point2> points, std::span<const std::uint32_t> ringSizes,
                   bool unite = false) override;
    void drawPoints(Rgb color, double widthPx, std::span<const Point2> points) override;
    void drawText(Rgb color, Stroke stroke, const TextItem& text, const Affine2& worldToScreen) override;

    // The text's layout: the map from the font's glyph coordinates (pixels of the reference font,
    // y down, origin on the baseline at the start) to the screen, and the advance of the string in
    // those glyph pixels.
    struct TextLayout {
        QTransform glyphsToScreen;
        double advance = 0.0;
    };
    TextLayout layoutText(const TextItem& text, const Affine2& worldToScreen) const;

    // The font texts without a style's face are drawn in, at its reference size.
    static const QFont& textFont();
    // The font of a text: its style's face, found through fontconfig.
    static const QFont& fontOf(const TextItem& text);
    // The font of a run of a formatted line: its own face, else its line's.
    static const QFont& fontOf(const TextItem& text, const TextRun* run);
    // The advance of a formatted line, in glyph pixels of the reference size.
    static double runsAdvance(const TextItem& text);

private:
    QPen pen(Rgb color, Stroke stroke, double widthPx) const;
    void smoothWide(double widthPx);

    QPainter& m_painter;
    QRectF m_area;
};

inline QColor toQColor(Rgb c) { return QColor(c.r, c.g, c.b); }

}  // namespace ozk::render
