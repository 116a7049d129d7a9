// 3D solids drawn from their boundary: every edge once, the true contour lines of their curved faces,
// smooth edges by choice, and what cannot be drawn said aloud. Expected answers come from the
// surfaces themselves (a line of sight that touches a sphere, a generator whose normal is across the
// view), not from the conversion's steps.
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "brep/model_assembly.h"
#include "brep/primitives.h"
#include "conversion/entity_dispatcher.h"
#include "ge/nurb_curve3d.h"
#include "ge/nurb_surface.h"
#include "module_test_support.h"
#include "projection/module_options.h"
#include "projection/project_point.h"
#include "bench/solid_shapes.h"

using namespace ozkpro;
using namespace solid_shapes;

namespace {

constexpr AxonometryType kIso = AxonometryType::kIsometric;
const AcGeVector3d kZ(0, 0, 1);

AcGePoint3d iso(const AcGePoint3d& p) { return projectByType(p, kIso); }

std::unique_ptr<AcDb3dSolid> solidOf(SolidModel model, const AcGeMatrix3d& placement = AcGeMatrix3d())
{
    auto solid = std::make_unique<AcDb3dSolid>();
    EXPECT_EQ(solid->setFacesOf(std::make_shared<const SolidModel>(std::move(model)), {}, AcGeMatrix3d()), Acad::eOk);
    EXPECT_EQ(solid->transformBy(placement), Acad::eOk);
    solid->setColorIndex(5);
    solid->setLayer("Parts");
    solid->setLineWeight(AcDb::kLnWt035);
    solid->setLinetypeScale(3.0);
    return solid;
}

// The picture as a linear map: the images of the three axes, and the line of sight through a
// picture point (a source point that maps onto it, and the direction that maps to nothing).
struct Picture2 {
    AcGeVector3d x = iso({1, 0, 0}) - iso({0, 0, 0}), y = iso({0, 1, 0}) - iso({0, 0, 0}), z = iso({0, 0, 1}) - iso({0, 0, 0});
    AcGeVector3d sight() const
    {
        return AcGeVector3d(x.x, y.x, z.x).crossProduct(AcGeVector3d(x.y, y.y, z.y)).normal();
    }
    // A source point in the plane through the origin across the line of sight that maps onto p.
    AcGePoint3d preimage(const AcGePoint3d& p) const
    {
        const AcGeVector3d d = sight(), e1 = arbitraryXAxis(d), e2 = d.crossProduct(e1);
        const AcGeVector3d a = iso(AcGePoint3d::kOrigin + e1) - iso(AcGePoint3d::kOrigin);
        const AcGeVector3d b = iso(AcGePoint3d::kOrigin + e2) - iso(AcGePoint3d::kOrigin);
        const AcGeVector3d q = p - iso(AcGePoint3d::kOrigin);
        const double det = a.x * b.y - a.y * b.x;
        const double s = (q.x * b.y - q.y * b.x) / det, t = (a.x * q.y - a.y * q.x) / det;
        return AcGePoint3d::kOrigin + e1 * s + e2 * t;
    }
};

// The distance from the centre of a sphere to the line of sight through a picture point: the radius
// exactly for a point of the sphere's outline.
double sightDistance(const AcGePoint3d& picturePoint, const AcGePoint3d& center)
{
    const Picture2 map;
    const AcGeVector3d w = center - map.preimage(picturePoint);
    return (w - map.sight() * w.dotProduct(map.sight())).length();
}

// The least of the torus's implicit function along the line of sight through a picture point: zero
// for a point of its outline.
double torusSightGap(const AcGePoint3d& picturePoint, double big, double small)
{
    const Picture2 map;
    const AcGePoint3d o = map.preimage(picturePoint);
    const AcGeVector3d d = map.sight();
    const auto f = [&](double t) {
        const AcGePoint3d p = o + d * t;
        return std::hypot(std::hypot(p.x, p.y) - big, p.z) - small;
    };
    double best = 1e300, at = 0;
    for (int k = -4000; k <= 4000; ++k)
        if (const double v = f(k * 1e-3 * (big + small) * 2); v < best) {
            best = v;
            at = k * 1e-3 * (big + small) * 2;
        }
    double lo = at - 2e-3 * (big + small), hi = at + 2e-3 * (big + small);
    for (int k = 0; k < 200; ++k) {
        const double a = lo + (hi - lo) / 3, b = hi - (hi - lo) / 3;
        (f(a) < f(b) ? hi : lo) = f(a) < f(b) ? b : a;
    }
    return f(0.5 * (lo + hi));
}

AcGeVector3d pictureOf(const AcGeVector3d& v) { return iso(AcGePoint3d::kOrigin + v) - iso(AcGePoint3d::kOrigin); }

// How far a line misses being tangent to the picture of a circle at one of its ends: the end's
// distance from the circle's picture, plus the radius times the sine of the angle between the line and
// the picture of the circle's tangent at the nearest point.
double tangencyGap(const AcDbLine& line, const AcGePoint3d& center, const AcGeVector3d& normal, double radius,
                   bool atStart)
{
    const AcGePoint3d end = atStart ? line.startPoint() : line.endPoint();
    const AcGeVector3d x = arbitraryXAxis(normal) * radius, y = normal.crossProduct(arbitraryXAxis(normal)) * radius;
    const auto at = [&](double t) { return iso(center + x * std::cos(t) + y * std::sin(t)); };
    double t = 0.0, best = 1e300;
    for (int k = 0; k < 20000; ++k)
        if (const double d = at(2 * std::numbers::pi * k / 20000).distanceTo(end); d < best) {
            best = d;
            t = 2 * std::numbers::pi * k / 20000;
        }
    double lo = t - 1e-3, hi = t + 1e-3;
    for (int k = 0; k < 200; ++k) {
        const double a = lo + (hi - lo) / 3, b = hi - (hi - lo) / 3;
        if (at(a).distanceTo(end) < at(b).distanceTo(end))
            hi = b;
        else
            lo = a;
    }
    t = 0.5 * (lo + hi);
    const AcGeVector3d tangent = pictureOf(y * std::cos(t) - x * std::sin(t)).normal();
    const AcGeVector3d along = (line.endPoint() - line.startPoint()).normal();
    return at(t).distanceTo(end) + radius * std::abs(along.x * tangent.y - along.y * tangent.x);
}

class SolidConversionTest : public ModuleTest {
protected:
    void TearDown() override
    {
        resetOptions();
        ModuleTest::TearDown();
    }
    int convert(const AcDbEntity& entity, AxonometryType type = kIso) { return convertEntity(target, ids, entity, type); }
};

TEST_F(SolidConversionTest, HandWrittenSolidsGiveEveryEdgeOnceAndTheirTrueContourLines)
{
    const AcGeMatrix3d lift = AcGeMatrix3d::translation({3, -1, 2});
    const auto boxWithMixedLoops = [] {
        SolidModel box = ozk::brep::boxModel(4, 2, 1);
        for (std::size_t f = 1; f < box.faces.size(); f += 2)
            for (ozk::brep::Loop& loop : box.faces[f].loops) {
                std::reverse(loop.coedges.begin(), loop.coedges.end());
                for (ozk::brep::Coedge& c : loop.coedges)
                    c.reversed = !c.reversed;
            }
        return box;
    };
    const double quarter = std::numbers::pi / 2;
    const struct {
        const char* what;
        std::function<SolidModel()> model;
        std::size_t lines, curves;
    } cases[] = {
        {"a box", [] { return ozk::brep::boxModel(4, 2, 1); }, 12, 0},
        {"a box whose faces run their loops either way", boxWithMixedLoops, 12, 0},
        // Used to lose 4 of its 12 edges: top and bottom agreed in whole hundredths.
        {"a 4 mm plate modelled in metres", [] { return ozk::brep::boxModel(0.1, 0.05, 0.004); }, 12, 0},
        {"a prism of 2000 sides", [] { return ozk::brep::prismModel(2000, 50, 10); }, 6000, 0},
        {"a cylinder", [] { return ozk::brep::frustumModel(6, 2, 2, 2); }, 2, 2},
        {"an elliptic cylinder", [] { return ozk::brep::frustumModel(6, 2, 1, 2); }, 2, 2},
        {"a tall cone", [] { return ozk::brep::frustumModel(6, 2, 2, 0); }, 2, 1},
        // Used to get two lines from the apex into the base ellipse, and an X inside the small end.
        {"a shallow cone, r 50 h 15: its apex falls inside its base", [] { return ozk::brep::frustumModel(15, 50, 50, 0); }, 0, 1},
        {"a hopper, r 50 to 20 h 20: one end's outline holds the other", [] { return ozk::brep::frustumModel(20, 50, 50, 20); }, 0, 2},
        // Used to be drawn as a cone: two radii from the centre to the equator.
        {"a hemisphere: the base circle and half the outline", [] { return hemisphere(3); }, 0, 2},
        {"a half cylinder whose contour lies in its half", [] { return halfCylinder(2, 6); }, 5, 2},
        // Used to be drawn as a cone from an end centre (a triangle).
        {"a cylinder with its top cut into two arcs",
         [] { return cylinderWithSplitTop(2, 6, {0.3, 0.3 + std::numbers::pi}); }, 2, 3},
        // Elliptical arcs used to count as circular edges while circular arcs did not.
        {"a cylinder with its top cut into four elliptical arcs",
         [&] { return cylinderWithSplitTop(2, 6, {0.1, 0.1 + quarter, 0.1 + 2 * quarter, 0.1 + 3 * quarter}, true); }, 2, 5},
        // Used to draw nothing and count as converted.
        {"a sphere: its outline", [] { return ozk::brep::sphereModel(3); }, 0, 1},
        {"a torus: its outer and inner outlines", [] { return ozk::brep::torusModel(5, 1); }, 0, 2},
        {"a capsule: the smooth rim left out", [] { return capsule(2, 6); }, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AcDbDatabase drawing(true);
        CreatedIdList made;
        const auto solid = solidOf(c.model(), lift);
        EXPECT_EQ(convertEntity(drawing, made, *solid, kIso), 1) << "converted whole";
        const auto all = modelSpaceCopies(drawing);
        EXPECT_EQ(ofClass<AcDbLine>(all).size(), c.lines);
        EXPECT_EQ(ofClass<AcDbSpline>(all).size(), c.curves);
        EXPECT_EQ(all.size(), c.lines + c.curves);
        EXPECT_EQ(made.size(), all.size());
        for (const auto& e : all) {
            EXPECT_EQ(e->colorIndex(), 5);
            EXPECT_EQ(e->layer(), "Parts");
            EXPECT_EQ(e->lineWeight(), AcDb::kLnWt035);
            EXPECT_EQ(e->linetypeScale(), 3.0);
        }
        EXPECT_TRUE(unprocessedCounts.empty());
    }
}

TEST_F(SolidConversionTest, ContourLinesTouchTheirEndOutlinesExactly)
{
    // Each line ends on the picture of an end circle (or at the apex) and runs along the picture of
    // that circle's tangent there, to 1e-9 of the solid's size.
    const struct {
        const char* what;
        double height, radius, top;
        AcGeMatrix3d placement;
    } cases[] = {
        {"an upright cylinder", 6, 2, 2, AcGeMatrix3d()},
        {"a tilted frustum", 6, 3, 1, AcGeMatrix3d::rotation(0.7, AcGeVector3d(1, -2, 0.5).normal())},
        {"a lying cone", 6, 2, 0, AcGeMatrix3d::rotation(std::numbers::pi / 2, {1, 0, 0})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AcDbDatabase drawing(true);
        CreatedIdList made;
        const auto solid = solidOf(ozk::brep::frustumModel(c.height, c.radius, c.radius, c.top), c.placement);
        ASSERT_EQ(convertEntity(drawing, made, *solid, kIso), 1);
        const auto all = modelSpaceCopies(drawing);
        const auto lines = ofClass<AcDbLine>(all);
        ASSERT_EQ(lines.size(), 2u);
        const AcGePoint3d base = c.placement.apply(AcGePoint3d(0, 0, -c.height / 2));
        const AcGePoint3d top = c.placement.apply(AcGePoint3d(0, 0, c.height / 2));
        const AcGeVector3d axis = c.placement.apply(kZ);
        const double size = std::hypot(c.height, 2 * c.radius);
        for (const AcDbLine* line : lines) {
            const bool baseAtStart = iso(base).distanceTo(line->startPoint()) < iso(base).distanceTo(line->endPoint());
            EXPECT_LT(tangencyGap(*line, base, axis, c.radius, baseAtStart), 1e-9 * size);
            if (c.top > 0)
                EXPECT_LT(tangencyGap(*line, top, axis, c.top, !baseAtStart), 1e-9 * size);
            else
                EXPECT_TRUE(near(baseAtStart ? line->endPoint() : line->startPoint(), iso(top), 1e-9 * size));
        }
    }
}

TEST_F(SolidConversionTest, SphereAndTorusOutlinesAreWhereTheLineOfSightTouchesThem)
{
    {
        const auto sphere = solidOf(ozk::brep::sphereModel(3));
        ASSERT_EQ(convert(*sphere), 1);
        const auto all = output();
        const auto outlines = ofClass<AcDbSpline>(all);
        ASSERT_EQ(outlines.size(), 1u);
        const auto& fit = outlines[0]->fitPoints();
        ASSERT_EQ(fit.size(), 21u);
        for (const AcGePoint3d& p : fit)
            EXPECT_NEAR(sightDistance(p, AcGePoint3d::kOrigin), 3.0, 1e-9);
    }
    AcDbDatabase drawing(true);
    CreatedIdList made;
    const auto torus = solidOf(ozk::brep::torusModel(5, 1));
    ASSERT_EQ(convertEntity(drawing, made, *torus, kIso), 1);
    const auto copies = modelSpaceCopies(drawing);
    const auto outlines = ofClass<AcDbSpline>(copies);
    ASSERT_EQ(outlines.size(), 2u);
    for (const AcDbSpline* outline : outlines)
        for (const AcGePoint3d& p : outline->fitPoints())
            EXPECT_NEAR(torusSightGap(p, 5, 1), 0.0, 1e-7);
}

TEST_F(SolidConversionTest, AHemisphereGetsHalfItsOutlineEndingOnItsRim)
{
    const auto dome = solidOf(hemisphere(3));
    ASSERT_EQ(convert(*dome), 1);
    const auto all = output();
    const auto curves = ofClass<AcDbSpline>(all);
    ASSERT_EQ(curves.size(), 2u);
    // The outline is the open one; its ends lie on the rim's picture, a half turn apart.
    const auto isOpen = [](const AcDbSpline* c) { return c->fitPoints().front().distanceTo(c->fitPoints().back()) > 1e-6; };
    ASSERT_NE(isOpen(curves[0]), isOpen(curves[1]));
    const AcDbSpline* outline = isOpen(curves[0]) ? curves[0] : curves[1];
    const AcGePoint3d a = outline->fitPoints().front(), b = outline->fitPoints().back();
    EXPECT_NEAR(sightDistance(a, AcGePoint3d::kOrigin), 3.0, 1e-9);
    EXPECT_NEAR(a.distanceTo(b), 2 * 3 * iso({1, -1, 0}).distanceTo(iso({0, 0, 0})) / std::sqrt(2.0), 1e-9)
        << "the ends are the picture of a diameter of the rim across the view";
    for (const AcGePoint3d& p : outline->fitPoints()) {
        EXPECT_NEAR(sightDistance(p, AcGePoint3d::kOrigin), 3.0, 1e-9);
        EXPECT_GE(p.y, iso({0, 0, 0}).y - 1e-9) << "the upper half: the dome's side";
    }
}

TEST_F(SolidConversionTest, SplineEdgesAreTheirProjectedControlPoints)
{
    // A slab whose front is bounded by a spline edge along its top.
    ModelAssembly a;
    Lines line(a);
    const AcGeNurbCurve3d curve(3, {0, 0, 0, 0, 1, 1, 1, 1}, {{0, 0, 2}, {1, 0, 3}, {3, 0, 1}, {4, 0, 2}});
    const int p0 = a.vertex({0, 0, 0}), p1 = a.vertex({4, 0, 0}), p2 = a.vertex({4, 0, 2}), p3 = a.vertex({0, 0, 2});
    const int top = a.spline(p3, p2, curve);
    a.face(ozk::brep::PlaneSurface{{0, 0, 0}, {0, -1, 0}}, {ModelAssembly::loop({line(p0, p1), line(p1, p2),
                                                                                 ModelAssembly::use(top, true), line(p3, p0)})});
    const auto solid = solidOf(a.take());
    // Used to be dropped with "не обработано AcDbSpline".
    ASSERT_EQ(convert(*solid), 1);
    const auto all = output();
    const auto splines = ofClass<AcDbSpline>(all);
    ASSERT_EQ(splines.size(), 1u);
    ASSERT_EQ(splines[0]->nurbs().controlPoints().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(near(splines[0]->nurbs().controlPoints()[i], iso(curve.controlPoints()[i]), 1e-12));
    EXPECT_EQ(ofClass<AcDbLine>(all).size(), 3u);
    EXPECT_TRUE(unprocessedCounts.empty());
}

TEST_F(SolidConversionTest, ASplineSurfacesOutlineIsWhereTheLineOfSightTouchesIt)
{
    // A bicubic bump 8 high over a 10 x 10 square, one face over its whole parameter square. Seen
    // from (1, 1, 1) its outline is where the line of sight touches the surface: some surface point
    // lies on the line (within a millionth of the size) where the normal is across it.
    AcGePoint3dArray points;
    const double heights[4][4] = {{0, 0, 0, 0}, {0, 8, 8, 0}, {0, 8, 8, 0}, {0, 0, 0, 0}};
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            points.push_back({10.0 * i / 3, 10.0 * j / 3, heights[i][j]});
    const AcGeDoubleArray knots{0, 0, 0, 0, 1, 1, 1, 1};
    const AcGeNurbSurface bump(3, 3, knots, knots, 4, 4, points);
    ModelAssembly a;
    a.face(ozk::brep::SplineSurface{"exactsur", bump, false}, {});
    const auto solid = solidOf(a.take());
    ASSERT_EQ(convert(*solid), 1);
    const auto all = output();
    const auto outlines = ofClass<AcDbSpline>(all);
    ASSERT_FALSE(outlines.empty());
    const Picture2 map;
    const AcGeVector3d d = map.sight();
    const double size = std::hypot(10, 10, 8);
    for (const AcDbSpline* outline : outlines)
        for (const AcGePoint3d& picturePoint : outline->fitPoints()) {
            const AcGePoint3d o = map.preimage(picturePoint);
            const auto gap = [&](double u, double v) {
                AcGeVector3d du, dv;
                const AcGeVector3d w = bump.evalPoint({u, v}, du, dv) - o;
                const double off = (w - d * w.dotProduct(d)).length();
                const double across = du.crossProduct(dv).normal().dotProduct(d) * size;
                return std::hypot(off, across);
            };
            double bu = 0, bv = 0, best = 1e300;
            for (int i = 0; i <= 200; ++i)
                for (int j = 0; j <= 200; ++j)
                    if (const double g = gap(i / 200.0, j / 200.0); g < best) {
                        best = g;
                        bu = i / 200.0;
                        bv = j / 200.0;
                    }
            for (double h = 1.0 / 200; h > 1e-12; h *= 0.5)
                for (bool moved = true; moved;) {
                    moved = false;
                    for (const auto& [du, dv] : {std::pair{h, 0.0}, std::pair{-h, 0.0}, std::pair{0.0, h}, std::pair{0.0, -h}})
                        if (const double g = gap(bu + du, bv + dv); g < best) {
                            best = g;
                            bu += du;
                            bv += dv;
                            moved = true;
                        }
                }
            EXPECT_LT(best, 1e-6 * size) << picturePoint;
        }
}

TEST_F(SolidConversionTest, SmoothEdgesShowOnlyWhenAskedFor)
{
    const auto solid = solidOf(capsule(2, 6));
    ASSERT_TRUE(setOptionValue(OptionId::kSmooth, "show"));
    ASSERT_EQ(convert(*solid), 1);
    EXPECT_EQ(ofClass<AcDbSpline>(output()).size(), 3u) << "the bottom, the rim and the cap's outline";
}

TEST_F(SolidConversionTest, ASolidThatGivesNothingSaysWhyAndCountsInPart)
{
    auto* broken = new AcDb3dSolid;
    ASSERT_EQ(broken->setSatLines({"700 0 1 0", "@1 x @1 y @1 z", "1 1e-06 1e-10", "body $-1 -1 $-1 $9 $-1 $-1 #"}),
              Acad::eOk);
    AcDb3dSolid empty;
    AcDbBody body;
    ASSERT_EQ(body.setModel(ozk::brep::sphereModel(1)), Acad::eOk);
    const AcDbObjectId brokenId = addToModelSpace(source, broken);
    AcDbEntity* stored = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(stored, brokenId, AcDb::kForRead), Acad::eOk);
    testing::internal::CaptureStdout();
    EXPECT_EQ(convert(*stored), 0);
    EXPECT_EQ(convert(empty), 0);
    const std::string said = testing::internal::GetCapturedStdout();
    stored->close();
    EXPECT_NE(said.find("3D-тело " + brokenId.handle().toHex() + " не изображено: данные не читаются"), std::string::npos) << said;
    EXPECT_NE(said.find("не изображено: нет данных формы"), std::string::npos) << said;
    EXPECT_TRUE(output().empty());
    // A body is drawn like a solid.
    EXPECT_EQ(convert(body), 1);
    EXPECT_EQ(ofClass<AcDbSpline>(output()).size(), 1u);
}

TEST_F(SolidConversionTest, SolidsAndBodiesInBlockReferencesAreDrawnWherePlaced)
{
    auto* cylinder = solidOf(ozk::brep::frustumModel(6, 2, 2, 2)).release();
    auto* body = new AcDbBody;
    ASSERT_EQ(body->setModel(ozk::brep::sphereModel(1)), Acad::eOk);
    const AcDbObjectId block =
        addBlock(source, "S", {new AcDbLine({0, 0, 0}, {1, 0, 0}), new AcDbCircle({0, 0, 0}, {0, 0, 1}, 1), cylinder, body});
    const AcDbObjectId placed = addToModelSpace(source, new AcDbBlockReference({20, 0, 0}, block));
    AcDbEntity* reference = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(reference, placed, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(convert(*reference), 1);
    reference->close();
    const auto all = output();
    EXPECT_EQ(ofClass<AcDbLine>(all).size(), 3u) << "the line and the cylinder's two contour lines";
    EXPECT_EQ(ofClass<AcDbSpline>(all).size(), 4u) << "the circle, the cylinder's end circles, the sphere's outline";
    for (const AcDbLine* line : ofClass<AcDbLine>(all))
        EXPECT_LT(line->startPoint().distanceTo(iso({20, 0, 0})), 8.0) << "where the reference placed the block";
}

TEST_F(SolidConversionTest, AnAxisSeenEndOnGivesNoContourLines)
{
    const AcGeVector3d view = AcGeVector3d(1, 1, 1).normal();
    const AcGeMatrix3d alongView = AcGeMatrix3d::rotation(kZ.angleTo(view), kZ.crossProduct(view));
    for (const auto& [what, model] : {std::pair{"cylinder", ozk::brep::frustumModel(6, 2, 2, 2)},
                                      std::pair{"cone", ozk::brep::frustumModel(6, 2, 2, 0)}}) {
        SCOPED_TRACE(what);
        AcDbDatabase drawing(true);
        CreatedIdList made;
        const auto solid = solidOf(model, alongView);
        EXPECT_EQ(convertEntity(drawing, made, *solid, kIso), 1);
        const auto all = modelSpaceCopies(drawing);
        EXPECT_TRUE(ofClass<AcDbLine>(all).empty());
        EXPECT_FALSE(ofClass<AcDbSpline>(all).empty());
    }
}

}  // namespace
