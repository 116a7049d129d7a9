// The drawing view: its cached picture, zoom and pan, and the mouse answers to the host's prompts.
#include "drawing_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <chrono>
#include <cmath>

#include "db/database.h"
#include "ed/editor_session.h"
#include "gui_input.h"
#include "render/qt/drawing_picture.h"
#include "render/qt/qt_painter.h"
#include "render/scene_builder.h"
#include "render/scene_cache.h"
#include "view_settings.h"

using ozk::render::Affine2;
using ozk::render::Point2;

namespace {

// One wheel notch zooms by this factor.
constexpr double kWheelStep = 1.25;
// A press and release closer than this are a click, not a box.
constexpr double kClickSlopPx = 4.0;
// How many earlier views ZOOM Previous can go back to.
constexpr std::size_t kPreviousViews = 25;

Affine2 planPart(const AcGeMatrix3d& m)
{
    return {m.entry[0][0], m.entry[0][1], m.entry[0][3], m.entry[1][0], m.entry[1][1], m.entry[1][3]};
}

bool asksForPoints(OzkInputRequest::Kind kind)
{
    switch (kind) {
    case OzkInputRequest::Kind::kText: return false;
    case OzkInputRequest::Kind::kPoint:
    case OzkInputRequest::Kind::kCorner:
    case OzkInputRequest::Kind::kSelection:
    case OzkInputRequest::Kind::kDrag: return true;
    }
    return false;
}

}  // namespace

OzkDrawingView::OzkDrawingView(OzkGuiInput& input, QWidget* parent) : QWidget(parent), m_input(input)
{
    setObjectName(QStringLiteral("drawingView"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 150);
    m_view.resize(width(), height());
    m_lightBackground = ozkLightBackground();
    // The main window shows the current drawing and refreshes the view before every prompt (the
    // drawing shown may have been closed meanwhile, so the view does not refresh on its own first).
}

const OzkInputRequest* OzkDrawingView::waitingRequest() const
{
    return m_input.isWaiting() && !m_input.isWorkRunning() ? &ozkEditor().inputRequest() : nullptr;
}

void OzkDrawingView::showDrawing(AcDbDatabase* db)
{
    const std::uint64_t serial = db ? db->serial() : 0;
    if (db == m_db && serial == m_dbSerial)
        return;
    if (m_db)
        m_kept[m_dbSerial] = Kept{m_view, m_previous};
    m_db = db;
    m_dbSerial = serial;
    m_scene.reset();
    m_highlightCount = ~std::uint64_t{0};
    auto kept = m_kept.find(serial);
    if (kept != m_kept.end()) {
        m_view = kept->second.view;
        m_view.resize(width(), height());
        m_previous = kept->second.previous;
        m_fitPending = false;
        takeScene(true);
    } else {
        m_previous.clear();
        takeScene(true);
        m_view.resize(width(), height());
        if (m_scene)
            m_view.fit(m_scene->extents);
        m_fitPending = true;
    }
    invalidate();
    // The cursor stands over another drawing now, seen at its own place and scale.
    if (m_cursorInside)
        reportCursor();
}

void OzkDrawingView::takeScene(bool fresh)
{
    if (!m_db) {
        m_scene.reset();
        return;
    }
    // While a command writes into the drawing (and the window only repaints to show progress), the
    // scene drawn last stands: building it anew at every repaint would slow the command down.
    std::shared_ptr<const ozk::render::Scene> scene = fresh ? ozk::render::sceneOf(*m_db) : ozk::render::lastSceneOf(*m_db);
    if (!scene)
        scene = ozk::render::sceneOf(*m_db);
    if (scene == m_scene)
        return;
    m_scene = std::move(scene);
    m_highlightCount = ~std::uint64_t{0};
    m_dragging = false;
    m_baseValid = false;
}

void OzkDrawingView::updateMarks()
{
    if (!m_scene)
        return;
    const OzkEditor& ed = ozkEditor();
    if (ed.highlightCount() != m_highlightCount) {
        m_highlighted = ozk::render::markEntities(*m_scene, ed.highlighted());
        m_highlightCount = ed.highlightCount();
        m_baseValid = false;
    }
    const OzkInputRequest* request = waitingRequest();
    const bool drag = request && request->kind == OzkInputRequest::Kind::kDrag;
    if (drag && !m_dragging) {
        m_dragged = ozk::render::markEntities(*m_scene, request->dragged);
        m_dragging = true;
        m_dragTransform = Affine2{};
        m_baseValid = false;
        if (m_cursorInside)
            followDrag(m_cursor);
    } else if (!drag && m_dragging) {
        m_dragging = false;
        m_dragged.clear();
        m_baseValid = false;
    }
}

void OzkDrawingView::refresh()
{
    takeScene(true);
    updateMarks();
    updateCursor();
    if (m_input.isWaiting())
        update();
    else
        repaint();  // asked for by a command that is still running: show it now
}

void OzkDrawingView::invalidate()
{
    m_baseValid = false;
    update();
}

void OzkDrawingView::rememberView()
{
    m_previous.push_back(m_view);
    if (m_previous.size() > kPreviousViews)
        m_previous.erase(m_previous.begin());
}

void OzkDrawingView::zoomExtents()
{
    takeScene(true);
    rememberView();
    if (m_scene)
        m_view.fit(m_scene->extents);
    m_fitPending = true;  // until the user zooms, a window still being laid out shows it all
    invalidate();
}

void OzkDrawingView::zoomWindow(Point2 a, Point2 b)
{
    rememberView();
    ozk::render::Box2 box;
    box.add(a);
    box.add(b);
    m_view.fit(box, 0.0, 0.0);
    m_fitPending = false;
    invalidate();
}

void OzkDrawingView::zoomFactor(double factor)
{
    rememberView();
    m_view.zoomAt({m_view.width() / 2.0, m_view.height() / 2.0}, factor);
    m_fitPending = false;
    invalidate();
}

bool OzkDrawingView::zoomPrevious()
{
    if (m_previous.empty())
        return false;
    m_view = m_previous.back();
    m_view.resize(width(), height());
    m_previous.pop_back();
    m_fitPending = false;
    invalidate();
    return true;
}

double OzkDrawingView::pickAperture() const
{
    return kOzkPickBoxPixels * m_view.unitsPerPixel();
}

bool OzkDrawingView::writePicture(const std::string& path, std::optional<bool> lightBackground, std::string& error)
{
    takeScene(true);
    if (!m_scene) {
        error = "no drawing is shown";
        return false;
    }
    return ozk::render::writeScenePicture(*m_scene, m_view, path, error, renderState(lightBackground));
}

void OzkDrawingView::setLightBackground(bool light)
{
    if (light == m_lightBackground)
        return;
    m_lightBackground = light;
    invalidate();
}

ozk::render::RenderState OzkDrawingView::renderState(std::optional<bool> lightBackground) const
{
    ozk::render::PictureLook look;
    look.lightBackground = lightBackground.value_or(m_lightBackground);
    look.lineweights = m_db && m_db->look().lineWeightDisplay;
    if (!m_scene) {
        ozk::render::RenderState state;
        state.background = look.lightBackground ? ozk::render::kLightBackground : ozk::render::kBackground;
        return state;
    }
    return ozk::render::screenRenderState(*m_scene, m_view, look);
}

Point2 OzkDrawingView::worldAt(QPointF p) const
{
    return m_view.toWorld({p.x(), p.y()});
}

QPointF OzkDrawingView::widgetAt(Point2 world) const
{
    const Point2 s = m_view.toScreen(world);
    return {s.x, s.y};
}

void OzkDrawingView::renderBase()
{
    m_base = QImage(size(), QImage::Format_RGB32);
    QPainter painter(&m_base);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    ozk::render::QtPainter backend(painter, QRectF(m_base.rect()));
    const auto start = std::chrono::steady_clock::now();
    if (m_scene) {
        ozk::render::RenderState state = renderState();
        state.highlighted = &m_highlighted;
        state.dragged = m_dragging ? &m_dragged : nullptr;
        state.part = m_dragging ? ozk::render::RenderState::Part::kBase : ozk::render::RenderState::Part::kAll;
        m_lastStats = m_renderer.render(*m_scene, m_view, backend, state);
    } else {
        backend.fillBackground(renderState().background);
        m_lastStats = {};
    }
    painter.end();
    m_lastRedrawSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    m_baseValid = true;
}

void OzkDrawingView::paintEvent(QPaintEvent*)
{
    takeScene(m_input.isWaiting() && !m_input.isWorkRunning());
    updateMarks();
    if (!m_baseValid || m_base.size() != size())
        renderBase();
    QPainter painter(this);
    painter.drawImage(0, 0, m_base);
    if (m_dragging && m_scene) {
        ozk::render::QtPainter backend(painter, QRectF(rect()));
        ozk::render::RenderState state = renderState();
        state.dragged = &m_dragged;
        state.dragTransform = m_dragTransform;
        state.part = ozk::render::RenderState::Part::kDragged;
        m_renderer.render(*m_scene, m_view, backend, state);
    }
    const OzkInputRequest* request = waitingRequest();
    if (!request || !m_cursorInside)
        return;
    // A box from its first corner to the cursor: blue and solid to the right (a window), green and
    // dashed to the left (a crossing).
    std::optional<QPointF> from;
    if (request->kind == OzkInputRequest::Kind::kCorner)
        from = widgetAt({request->base.x, request->base.y});
    else if (request->kind == OzkInputRequest::Kind::kSelection && m_leftPress &&
             std::hypot(m_cursor.x() - m_leftPress->x(), m_cursor.y() - m_leftPress->y()) > kClickSlopPx)
        from = *m_leftPress;
    if (from) {
        const bool window = m_cursor.x() >= from->x();
        QPen pen(window ? QColor(90, 150, 255) : QColor(90, 220, 120));
        pen.setStyle(window ? Qt::SolidLine : Qt::DashLine);
        painter.setPen(pen);
        painter.setBrush(window ? QColor(90, 150, 255, 40) : QColor(90, 220, 120, 40));
        painter.drawRect(QRectF(*from, m_cursor).normalized());
    }
    if (request->kind == OzkInputRequest::Kind::kSelection) {
        painter.setPen(m_lightBackground ? QColor(0, 0, 0) : QColor(255, 255, 255));
        painter.setBrush(Qt::NoBrush);
        const double s = kOzkPickBoxPixels + 1.0;
        painter.drawRect(QRectF(m_cursor.x() - s, m_cursor.y() - s, 2 * s, 2 * s));
    }
}

void OzkDrawingView::resizeEvent(QResizeEvent*)
{
    m_view.resize(width(), height());
    if (m_fitPending && m_scene)
        m_view.fit(m_scene->extents);
    m_baseValid = false;
}

void OzkDrawingView::updateCursor()
{
    const OzkInputRequest* request = waitingRequest();
    setCursor(request && asksForPoints(request->kind) ? Qt::CrossCursor : Qt::ArrowCursor);
}

void OzkDrawingView::answerPoint(Point2 world)
{
    const AcGePoint3d ucs = ozkEditor().currentUcs().fromWorld().apply(AcGePoint3d(world.x, world.y, 0.0));
    m_input.submit(ozkPointAnswer(ucs.x, ucs.y, ucs.z));
}

void OzkDrawingView::followDrag(QPointF at)
{
    const OzkInputRequest* request = waitingRequest();
    if (!request || request->kind != OzkInputRequest::Kind::kDrag || !request->dragTransform)
        return;
    const Point2 world = worldAt(at);
    const AcGePoint3d ucs = ozkEditor().currentUcs().fromWorld().apply(AcGePoint3d(world.x, world.y, 0.0));
    AcGeMatrix3d m;
    if (request->dragTransform(ucs, m))
        m_dragTransform = planPart(m);
}

void OzkDrawingView::mousePressEvent(QMouseEvent* event)
{
    switch (event->button()) {
    case Qt::MiddleButton:
        m_panFrom = event->position();
        break;
    case Qt::LeftButton:
        m_leftPress = event->position();
        break;
    case Qt::RightButton:
        // Enter, as on the command line: ends a selection, takes a prompt's default.
        if (m_input.isWaiting())
            m_input.submit("");
        break;
    default:
        break;
    }
}

void OzkDrawingView::reportCursor()
{
    const Point2 world = worldAt(m_cursor);
    const AcGePoint3d ucs = ozkEditor().currentUcs().fromWorld().apply(AcGePoint3d(world.x, world.y, 0.0));
    Q_EMIT cursorMoved(ucs.x, ucs.y, ucs.z);
}

void OzkDrawingView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    m_cursor = at;
    m_cursorInside = true;
    reportCursor();
    if (m_panFrom) {
        m_view.panPixels(at.x() - m_panFrom->x(), at.y() - m_panFrom->y());
        m_panFrom = at;
        m_fitPending = false;
        invalidate();
        return;
    }
    if (m_dragging)
        followDrag(at);
    if (waitingRequest())
        update();
}

void OzkDrawingView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton) {
        m_panFrom.reset();
        return;
    }
    if (event->button() != Qt::LeftButton || !m_leftPress)
        return;
    const QPointF press = *m_leftPress, release = event->position();
    m_leftPress.reset();
    const OzkInputRequest* request = waitingRequest();
    if (!request)
        return;
    switch (request->kind) {
    case OzkInputRequest::Kind::kText:
        return;
    case OzkInputRequest::Kind::kPoint:
    case OzkInputRequest::Kind::kCorner:
    case OzkInputRequest::Kind::kDrag:
        answerPoint(worldAt(release));
        return;
    case OzkInputRequest::Kind::kSelection: {
        if (std::hypot(release.x() - press.x(), release.y() - press.y()) <= kClickSlopPx) {
            answerPoint(worldAt(release));
            return;
        }
        const AcGeMatrix3d toUcs = ozkEditor().currentUcs().fromWorld();
        auto ucsText = [&](QPointF p) {
            const Point2 w = worldAt(p);
            const AcGePoint3d u = toUcs.apply(AcGePoint3d(w.x, w.y, 0.0));
            return ozkPointAnswer(u.x, u.y, u.z);
        };
        const bool window = release.x() >= press.x();
        m_input.submit(std::string(window ? "W " : "C ") + ucsText(press) + " " + ucsText(release));
        update();
        return;
    }
    }
}

void OzkDrawingView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton)
        zoomExtents();
    else
        mousePressEvent(event);
}

void OzkDrawingView::wheelEvent(QWheelEvent* event)
{
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0.0)
        return;
    rememberView();
    m_view.zoomAt({event->position().x(), event->position().y()}, std::pow(kWheelStep, notches));
    m_fitPending = false;
    invalidate();
}

void OzkDrawingView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        if (m_input.isWaiting())
            m_input.cancel();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_input.isWaiting())
            m_input.submit("");
        return;
    default:
        break;
    }
    if (!event->text().isEmpty() && event->text().at(0).isPrint())
        Q_EMIT textTyped(event->text());
    else
        QWidget::keyPressEvent(event);
}

void OzkDrawingView::leaveEvent(QEvent*)
{
    m_cursorInside = false;
    update();
}
