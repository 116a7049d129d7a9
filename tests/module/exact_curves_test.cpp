// Curves exact: circles, ellipses and their arcs, and the arcs of polylines, come out as the exact
// ellipses that are their pictures. Checked against the sampled pictures and GOST 2.317's own axes.
#include <cmath>

#include "conversion/entity_dispatcher.h"
#include "conversion/output_entities.h"
#include "module_test_support.h"
#include "projection/module_options.h"
#include "projection/project_point.h"

using namespace ozkpro;

namespace {

class ExactCurvesTest : public ModuleTest {
protected:
    std::vector<std::unique_ptr<AcDbEntity>> pictures(const AcDbEntity& e, const char* curves,
                                                      AxonometryType type = AxonometryType::kIsometric)
    {
        EXPECT_TRUE(setOptionValue(OptionId::kCurves, curves));
        eraseOutputEntities(ids);
        EXPECT_EQ(convertEntity(target, ids, e, type), 1);
        return output();
    }
};

// How far p is off the ellipse, in units of its size: |(x/a)^2 + (y/b)^2 - 1| in its axes.
double offEllipse(const AcDbEllipse& e, const AcGePoint3d& p)
{
    const AcGeVector3d d = p - e.center();
    const AcGeVector3d a = e.majorAxis(), b = e.minorAxis();
    const double x = d.dotProduct(a) / a.lengthSqrd(), y = d.dotProduct(b) / b.lengthSqrd();
    return std::abs(x * x + y * y - 1.0);
}

// Every fit point of the sampled picture lies on the exact one, to 1e-9 of its size.
TEST_F(ExactCurvesTest, TheSampledPicturesFitPointsLieOnTheExactEllipse)
{
    const AcDbCircle circle({1, 2, 3}, AcGeVector3d(1, 1, 1).normal(), 5);
    const AcDbEllipse ellipse({0, 0, 0}, AcGeVector3d(0, -1, 0), {4, 0, 0}, 0.5, 0.3, 2.5);
    const AcDbArc arc({0, 0, 2}, AcGeVector3d::kXAxis, 3, 0.25, 2.0);
    for (const AcDbEntity* e : std::initializer_list<const AcDbEntity*>{&circle, &ellipse, &arc}) {
        for (AxonometryType type : {AxonometryType::kIsometric, AxonometryType::kDimetric, AxonometryType::kFrontalDimetric}) {
            SCOPED_TRACE(std::string(e->isA()->name()) + " kind " + std::to_string(static_cast<int>(type)));
            const auto sampled = pictures(*e, "splines", type);
            ASSERT_EQ(sampled.size(), 1u);
            const auto* spline = AcDbSpline::cast(sampled[0].get());
            ASSERT_TRUE(spline);
            const auto exact = pictures(*e, "exact", type);
            ASSERT_EQ(exact.size(), 1u);
            const auto* picture = AcDbEllipse::cast(exact[0].get());
            ASSERT_TRUE(picture) << exact[0]->isA()->name();
            EXPECT_TRUE(near(picture->normal(), AcGeVector3d::kZAxis)) << "in the picture plane, facing the viewer";
            ASSERT_GE(spline->fitPoints().size(), 20u);
            for (const AcGePoint3d& p : spline->fitPoints())
                EXPECT_LT(offEllipse(*picture, p), 1e-9);
            // An arc runs between the pictures of its ends.
            if (AcDbCurve::cast(e)->isClosed())
                continue;
            AcGePoint3d start, end, pictureStart, pictureEnd;
            AcDbCurve::cast(e)->getStartPoint(start);
            AcDbCurve::cast(e)->getEndPoint(end);
            picture->getStartPoint(pictureStart);
            picture->getEndPoint(pictureEnd);
            const AcGePoint3d a = projectByType(start, type), b = projectByType(end, type);
            EXPECT_TRUE((near(pictureStart, a, 1e-9) && near(pictureEnd, b, 1e-9)) ||
                        (near(pictureStart, b, 1e-9) && near(pictureEnd, a, 1e-9)));
        }
    }
}

// GOST 2.317's ellipses of a circle of diameter d in the coordinate planes: in isometry with reduced
// coefficients the major axis is 1.22 d and the minor 0.71 d; in dimetry (coefficients 0.94 and 0.47)
// 1.06 d and 0.95 d in the frontal plane XOZ, 1.06 d and 0.35 d in the others, times 0.94. The
// standard rounds its table to two places (isometry) and to about 1.5 per cent (dimetry, whose axis
// angles and coefficients are themselves rounded).
TEST_F(ExactCurvesTest, GostEllipsesOfCirclesInTheCoordinatePlanes)
{
    const double d = 10.0;
    struct Case {
        AxonometryType type;
        AcGeVector3d normal;
        double major, minor;  // in diameters
        double tolerance;
    };
    const Case cases[] = {
        {AxonometryType::kIsometric, AcGeVector3d::kZAxis, 1.22, 0.71, 0.005},
        {AxonometryType::kIsometric, AcGeVector3d::kXAxis, 1.22, 0.71, 0.005},
        {AxonometryType::kIsometric, AcGeVector3d::kYAxis, 1.22, 0.71, 0.005},
        {AxonometryType::kDimetric, AcGeVector3d::kYAxis, 1.06 * 0.94, 0.95 * 0.94, 0.015},
        {AxonometryType::kDimetric, AcGeVector3d::kZAxis, 1.06 * 0.94, 0.35 * 0.94, 0.015},
        {AxonometryType::kDimetric, AcGeVector3d::kXAxis, 1.06 * 0.94, 0.35 * 0.94, 0.015},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + " normal " + std::to_string(c.normal.x) +
                     std::to_string(c.normal.y));
        const AcDbCircle circle({0, 0, 0}, c.normal, d / 2);
        const auto out = pictures(circle, "exact", c.type);
        ASSERT_EQ(out.size(), 1u);
        const auto* e = AcDbEllipse::cast(out[0].get());
        ASSERT_TRUE(e);
        EXPECT_NEAR(2 * e->majorAxis().length() / d, c.major, c.tolerance);
        EXPECT_NEAR(2 * e->minorAxis().length() / d, c.minor, c.tolerance);
    }
    // Exactly, in isometry: sqrt(3/2) and sqrt(1/2).
    const AcDbCircle circle({0, 0, 0}, AcGeVector3d::kZAxis, d / 2);
    const auto out = pictures(circle, "exact");
    const auto* e = AcDbEllipse::cast(out[0].get());
    ASSERT_TRUE(e);
    EXPECT_NEAR(2 * e->majorAxis().length(), std::sqrt(1.5) * d, 1e-12 * d);
    EXPECT_NEAR(2 * e->minorAxis().length(), std::sqrt(0.5) * d, 1e-12 * d);
}

// A polyline with arcs becomes its chain of lines and elliptical arcs.
TEST_F(ExactCurvesTest, PolylineArcsBecomeEllipticalArcs)
{
    AcDbPolyline polyline;
    polyline.addVertexAt(0, {0, 0}, 0.0);
    polyline.addVertexAt(1, {10, 0}, 1.0);  // a half circle to (10, 10)
    polyline.addVertexAt(2, {10, 10}, 0.0);
    const auto out = pictures(polyline, "exact");
    ASSERT_EQ(out.size(), 2u);
    ASSERT_TRUE(AcDbLine::cast(out[0].get()));
    const auto* arc = AcDbEllipse::cast(out[1].get());
    ASSERT_TRUE(arc);
    EXPECT_FALSE(arc->isClosed());
    AcGePoint3d start, end;
    arc->getStartPoint(start);
    arc->getEndPoint(end);
    const AcGePoint3d a = projectByType({10, 0, 0}, AxonometryType::kIsometric);
    const AcGePoint3d b = projectByType({10, 10, 0}, AxonometryType::kIsometric);
    EXPECT_TRUE((near(start, a) && near(end, b)) || (near(start, b) && near(end, a)));
    // Its middle is the picture of the half circle's middle, (15, 5).
    AcGePoint3d middle;
    double s = 0, e = 0;
    arc->getStartParam(s);
    arc->getEndParam(e);
    arc->getPointAtParam((s + e) / 2, middle);
    EXPECT_TRUE(near(middle, projectByType({15, 5, 0}, AxonometryType::kIsometric), 1e-9));
}

}  // namespace
