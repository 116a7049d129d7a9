// The drawing view: a plan view of the current document's model space. Pan with the middle button,
// zoom at the cursor with the wheel, zoom to the extents with a double middle click. At the host's
// prompts a click answers a point, picks at "Select objects:", a box from left to right selects by
// window and from right to left by crossing, and a drag shows its entities following the cursor.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <QImage>
#include <QWidget>

#include "ed/display.h"
#include "ed/input_request.h"
#include "render/scene.h"
#include "render/scene_renderer.h"
#include "render/view2d.h"

class AcDbDatabase;
class OzkGuiInput;

class OzkDrawingView : public QWidget {
    Q_OBJECT
public:
    OzkDrawingView(OzkGuiInput& input, QWidget* parent = nullptr);

    // Shows the drawing (the current document's database; null for none). Each drawing keeps its own
    // view; a drawing seen for the first time is shown whole.
    void showDrawing(AcDbDatabase* db);
    AcDbDatabase* drawing() const { return m_db; }
    // Redraws with the drawing as it is now.
    void refresh();

    // The view's zoom, for the ZOOM command.
    void zoomExtents();
    void zoomWindow(ozk::render::Point2 a, ozk::render::Point2 b);
    void zoomFactor(double factor);
    bool zoomPrevious();
    double pickAperture() const;
    bool writePicture(const std::string& path, std::optional<bool> lightBackground, std::string& error);
    // The background the view draws on (kept between sessions by the window); colour 7 follows it.
    bool lightBackground() const { return m_lightBackground; }
    void setLightBackground(bool light);

    const ozk::render::View2d& view() const { return m_view; }
    ozk::render::Point2 worldAt(QPointF widgetPos) const;
    QPointF widgetAt(ozk::render::Point2 world) const;
    // The scene on show (null before anything was drawn).
    const ozk::render::Scene* scene() const { return m_scene.get(); }
    // What the last full redraw drew, and how long it took.
    const ozk::render::RenderStats& lastStats() const { return m_lastStats; }
    double lastRedrawSeconds() const { return m_lastRedrawSeconds; }

Q_SIGNALS:
    // The cursor's place in the current UCS, for the status bar.
    void cursorMoved(double x, double y, double z);
    // Printable keys typed over the view belong to the command line.
    void textTyped(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct Kept {
        ozk::render::View2d view;
        std::vector<ozk::render::View2d> previous;
    };
    // The request of the prompt now waiting, or null when none waits.
    const OzkInputRequest* waitingRequest() const;
    void takeScene(bool fresh);
    void updateMarks();
    void rememberView();
    void invalidate();
    void renderBase();
    void updateCursor();
    // Tells where the cursor is (cursorMoved), in the current UCS.
    void reportCursor();
    void answerPoint(ozk::render::Point2 world);
    void followDrag(QPointF at);
    ozk::render::RenderState renderState(std::optional<bool> lightBackground = std::nullopt) const;

    OzkGuiInput& m_input;
    AcDbDatabase* m_db = nullptr;
    std::uint64_t m_dbSerial = 0;
    std::map<std::uint64_t, Kept> m_kept;  // by database serial
    ozk::render::View2d m_view;
    std::vector<ozk::render::View2d> m_previous;
    bool m_fitPending = false;  // the drawing is shown whole until the user zooms or pans
    bool m_lightBackground = false;

    std::shared_ptr<const ozk::render::Scene> m_scene;
    std::vector<bool> m_highlighted, m_dragged;
    std::uint64_t m_highlightCount = ~std::uint64_t{0};
    ozk::render::SceneRenderer m_renderer;
    QImage m_base;
    bool m_baseValid = false;
    ozk::render::RenderStats m_lastStats;
    double m_lastRedrawSeconds = 0.0;

    // The drag in progress: the transform the dragged entities show.
    bool m_dragging = false;
    ozk::render::Affine2 m_dragTransform;
    // Mouse state.
    std::optional<QPointF> m_leftPress;
    std::optional<QPointF> m_panFrom;
    QPointF m_cursor;
    bool m_cursorInside = false;
};

// The editor's display, shown by a drawing view.
class OzkViewDisplay : public OzkDisplay {
public:
    explicit OzkViewDisplay(OzkDrawingView& view) : m_view(view) {}
    void update() override { m_view.refresh(); }
    double pickAperture() const override { return m_view.pickAperture(); }
    void zoomExtents() override { m_view.zoomExtents(); }
    void zoomWindow(const AcGePoint3d& a, const AcGePoint3d& b) override { m_view.zoomWindow({a.x, a.y}, {b.x, b.y}); }
    void zoomFactor(double factor) override { m_view.zoomFactor(factor); }
    bool zoomPrevious() override { return m_view.zoomPrevious(); }
    bool writePicture(const std::string& path, std::optional<bool> light, std::string& error) override
    {
        return m_view.writePicture(path, light, error);
    }

private:
    OzkDrawingView& m_view;
};
