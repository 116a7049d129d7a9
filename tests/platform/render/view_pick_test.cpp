// The plan view's maps and zoom, and picking by distance to what is drawn.
#include <gtest/gtest.h>

#include "render/pick.h"
#include "render/scene_builder.h"
#include "render/scene_renderer.h"
#include "render/view2d.h"
#include "render_drawing.h"

using namespace ozk::render;

namespace {

TEST(View2d, ZoomKeepsThePointUnderTheCursorAndFitShowsTheBox)
{
    View2d v(400, 300);
    v.setCenter({10, 20});
    v.setPixelsPerUnit(4.0);
    const Point2 cursor{100, 250};
    const Point2 before = v.toWorld(cursor);
    v.zoomAt(cursor, 1.25);
    EXPECT_NEAR(v.pixelsPerUnit(), 5.0, 1e-12);
    EXPECT_NEAR(v.toWorld(cursor).x, before.x, 1e-9);
    EXPECT_NEAR(v.toWorld(cursor).y, before.y, 1e-9);
    const Point2 back = v.toScreen(v.toWorld({33, 44}));
    EXPECT_NEAR(back.x, 33, 1e-9);
    EXPECT_NEAR(back.y, 44, 1e-9);

    v.fit(Box2{0, 0, 100, 10}, 0.0, 0.0);
    EXPECT_NEAR(v.pixelsPerUnit(), 4.0, 1e-12);  // the width decides
    const Box2 shown = v.visibleWorld();
    EXPECT_NEAR(shown.minX, 0.0, 1e-9);
    EXPECT_NEAR(shown.maxX, 100.0, 1e-9);
    v.fit(Box2{}, 0.0);  // nothing to show: unchanged
    EXPECT_NEAR(v.pixelsPerUnit(), 4.0, 1e-12);
    // The extents keep a few pixels free at every edge, for what their box leaves out.
    v.fit(Box2{0, 0, 100, 10});
    EXPECT_GE(v.toScreen({0, 0}).x, kFitMarginPx);
    EXPECT_LE(v.toScreen({100, 0}).x, 400 - kFitMarginPx);
}

TEST(Pick, NearestDrawnGeometryWithinTheAperture)
{
    RenderDrawing d;
    const AcDbObjectId line = d.line(0, 0, 10, 0);
    const AcDbObjectId circle = d.add(new AcDbCircle({20, 0, 0}, AcGeVector3d::kZAxis, 5));
    const AcDbObjectId solid = d.add(new AcDbSolid({40, 0, 0}, {50, 0, 0}, {40, 10, 0}, {50, 10, 0}));
    const AcDbObjectId text = d.add(new AcDbText({60, 0, 0}, "ABC", AcDbObjectId::kNull, 2.0, 0.0));
    const Scene s = buildScene(d.db);
    auto pick = [&](double x, double y) -> AcDbObjectId {
        std::optional<std::uint32_t> i = pickEntity(s, {x, y}, 0.5);
        return i ? s.entities[*i] : AcDbObjectId();
    };
    EXPECT_EQ(pick(5, 0.3), line);
    EXPECT_EQ(pick(20, 5.4), circle) << "on the circle's top";
    EXPECT_EQ(pick(20, 0), AcDbObjectId()) << "a circle's inside is empty";
    EXPECT_EQ(pick(45, 5), solid) << "a 2D solid is picked from inside";
    EXPECT_EQ(pick(61, 1), text);
    EXPECT_EQ(pick(5, 0.7), AcDbObjectId()) << "beyond the aperture";
    EXPECT_EQ(pick(14.8, 0.1), circle) << "nearer than the line's end";
}

TEST(Pick, OfTwoAtTheSameDistanceTheOneDrawnLaterWins)
{
    RenderDrawing d;
    d.line(0, 0, 10, 0);
    const AcDbObjectId later = d.line(0, 0, 10, 0);
    const Scene s = buildScene(d.db);
    std::optional<std::uint32_t> i = pickEntity(s, {5, 0.1}, 0.5);
    ASSERT_TRUE(i);
    EXPECT_EQ(s.entities[*i], later);
}

TEST(SceneRenderer, ConicSegmentsKeepChordsWithinAQuarterPixel)
{
    for (double r : {2.0, 50.0, 1000.0, 1e5}) {
        const int n = SceneRenderer::conicSegments(r, 2 * 3.141592653589793);
        const double sagitta = r * (1 - std::cos(3.141592653589793 / n));
        EXPECT_LE(sagitta, 0.25 + 1e-9) << r;
    }
    EXPECT_EQ(SceneRenderer::conicSegments(1e9, 6.3), 4096) << "bounded for huge arcs";
}

}  // namespace
