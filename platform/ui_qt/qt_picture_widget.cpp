// Painting a recorded picture: lines with their pens, texts in the widget's font.
#include "qt_picture_widget.h"

#include <QPainter>
#include <QPen>

#include "ui/gdi.h"

namespace {

QColor qtColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

Qt::PenStyle qtPenStyle(int style)
{
    switch (style) {
    case PS_DASH: return Qt::DashLine;
    case PS_DOT: return Qt::DotLine;
    default: return Qt::SolidLine;
    }
}

}  // namespace

OzkQtPictureWidget::OzkQtPictureWidget(HWND window, QWidget* parent) : QWidget(parent), m_window(window) {}

void OzkQtPictureWidget::paintEvent(QPaintEvent* event)
{
    (void)event;
    if (!IsWindow(m_window))
        return;
    QPainter painter(this);
    if (m_window->style & WS_BORDER) {
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    if (!m_window->picture)
        return;
    const OzkMetafile& picture = *m_window->picture;
    const RECT& frame = picture.frame;
    if (frame.width() <= 0 || frame.height() <= 0)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    // Stretched into the widget, as the window system shows a metafile in a picture static.
    const double sx = static_cast<double>(width()) / frame.width();
    const double sy = static_cast<double>(height()) / frame.height();
    const auto place = [&](const POINT& p) { return QPointF((p.x - frame.left) * sx, (p.y - frame.top) * sy); };
    for (const OzkMetafileRecord& record : picture.records) {
        if (record.kind == OzkMetafileRecord::Kind::kLine) {
            QPen pen(qtColor(record.pen.color), std::max(1.0, record.pen.width * std::min(sx, sy)));
            pen.setStyle(qtPenStyle(record.pen.style));
            painter.setPen(pen);
            painter.drawLine(place(record.from), place(record.to));
            continue;
        }
        painter.setPen(qtColor(record.textColor));
        const QPointF at = place(record.from);
        painter.drawText(QPointF(at.x(), at.y() + painter.fontMetrics().ascent()), QString::fromStdString(record.text));
    }
}
