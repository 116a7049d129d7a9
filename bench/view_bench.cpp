// Times what the window does with a drawing: reading it, building its scene, a full redraw at its
// extents, and a zoom step (zoom by one wheel notch and redraw), in an offscreen picture of the
// window's size. Usage: view_bench DRAWING.dxf [WIDTH HEIGHT]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <string>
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
#include "render/scene_writer.h"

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

// A hatch of a 10^4-edge boundary (a circle of radius 1000 with a square hole) and a dashed 45-degree
// pattern of about 1.5 million segments: the scene's build, the redraw at its extents (where the
// pattern runs together and shows as a fill) and zoomed until its lines are 2 pixels apart.
int hatchBench(int width, int height)
{
    using namespace ozk::render;
    std::vector<std::vector<Point2>> loops(2);
    constexpr int kEdges = 10000;
    for (int i = 0; i < kEdges; ++i) {
        const double a = 2.0 * 3.14159265358979323846 * i / kEdges;
        loops[0].push_back({1000.0 * std::cos(a), 1000.0 * std::sin(a)});
    }
    loops[1] = {{-200, -200}, {200, -200}, {200, 200}, {-200, 200}};
    PatternLine family;
    family.angle = 3.14159265358979323846 / 4.0;
    family.offset = {-std::sqrt(2.0), std::sqrt(2.0)};  // 2 units apart
    family.dashes = {0.5, -0.5};
    Scene scene;
    SceneWriter out(scene);
    auto start = Clock::now();
    out.beginEntity(AcDbObjectId());
    out.hatch(loops, false, std::vector{family}, Rgb{255, 0, 0});
    out.endEntity();
    const double buildSeconds = seconds(start);
    View2d view = viewOfExtents(scene, width, height);
    RenderStats stats;
    const double extents = redraw(scene, view, stats, false);
    view.setPixelsPerUnit(1.0);  // the lines 2 pixels apart
    const double lines = redraw(scene, view, stats, false);
    std::printf("hatch of %d edges, %u pattern segments: built %.3f s; redraw at extents %.1f ms, with its lines "
                "2 pixels apart %.1f ms\n",
                kEdges + 4, scene.hatches.front().endCount / 2, buildSeconds, extents * 1e3, lines * 1e3);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::string(argv[1]) == "--hatch") {
        ozk::render::OffscreenApplication app;
        return hatchBench(1200, 560);
    }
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
