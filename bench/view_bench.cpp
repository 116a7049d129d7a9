// Times what the window does with a drawing: reading it, building its scene, a full redraw at its
// extents, and a zoom step (zoom by one wheel notch and redraw), in an offscreen picture of the
// window's size. Usage: view_bench DRAWING.dxf [WIDTH HEIGHT]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <QImage>
#include <QPainter>

#include "dxf/dxf_io.h"
#include "peak_memory.h"
#include "render/qt/drawing_picture.h"
#include "render/qt/offscreen_application.h"
#include "render/qt/qt_painter.h"
#include "render/scene_builder.h"
#include "render/scene_renderer.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// The median of five redraws of the view, as the window draws its picture.
double redraw(const ozk::render::Scene& scene, const ozk::render::View2d& view, ozk::render::RenderStats& stats,
              bool lineweights)
{
    const ozk::render::RenderState state = ozk::render::screenRenderState(scene, view, {false, lineweights});
    QImage image(view.width(), view.height(), QImage::Format_RGB32);
    ozk::render::SceneRenderer renderer;
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        const auto start = Clock::now();
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        ozk::render::QtPainter backend(painter, QRectF(image.rect()));
        stats = renderer.render(scene, view, backend, state);
        painter.end();
        times.push_back(seconds(start));
    }
    std::sort(times.begin(), times.end());
    return times[2];
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: view_bench DRAWING.dxf [WIDTH HEIGHT]\n");
        return 2;
    }
    const int width = argc == 4 ? std::atoi(argv[2]) : 1200;
    const int height = argc == 4 ? std::atoi(argv[3]) : 560;
    ozk::render::OffscreenApplication app;

    auto start = Clock::now();
    std::unique_ptr<AcDbDatabase> db = ozk::dxf::readDxfFile(argv[1]);
    const double readSeconds = seconds(start);
    start = Clock::now();
    const ozk::render::Scene scene = ozk::render::buildScene(*db);
    const double buildSeconds = seconds(start);

    // As the window draws it: lineweights when the drawing shows them.
    const bool weights = db->look().lineWeightDisplay;
    ozk::render::View2d view = ozk::render::viewOfExtents(scene, width, height);
    ozk::render::RenderStats full, zoomed, close;
    const double fullSeconds = redraw(scene, view, full, weights);
    view.zoomAt({width / 2.0, height / 2.0}, 1.25);
    const double zoomSeconds = redraw(scene, view, zoomed, weights);
    view.zoomAt({width / 2.0, height / 2.0}, 40.0);
    const double closeSeconds = redraw(scene, view, close, weights);

    std::printf("%zu entities, %zu primitives: read %.3f s, scene %.3f s (%.0f MB); "
                "redraw at extents %.1f ms (%zu drawn, %zu dots), zoom step %.1f ms, zoomed in 50x %.1f ms "
                "(%zu drawn); peak %.0f MB\n",
                scene.entities.size(), scene.primitives.size(), readSeconds, buildSeconds,
                static_cast<double>(scene.memoryBytes()) / 1e6, fullSeconds * 1e3, full.drawn, full.dots,
                zoomSeconds * 1e3, closeSeconds * 1e3, close.drawn, peakResidentMegabytes());
    return 0;
}
