// Transformations: every curve's copy passes through the images of its points; kinds that cannot
// be kept are refused or replaced; text placement under mirrors and non-uniform scale.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

#include "db/entities.h"

namespace {

constexpr double kPi = std::numbers::pi;

AcDbCurve* lwWithArc()
{
    auto* pl = new AcDbPolyline();
    pl->addVertexAt(0, {0, 0}, 0.4);
    pl->addVertexAt(1, {3, 1}, -1.0);
    pl->addVertexAt(2, {5, 0});
    pl->setNormal(AcGeVector3d(0, 0.6, 0.8));
    pl->setElevation(2);
    return pl;
}

AcDbCurve* heavyWithArc()
{
    auto* pl = new AcDb2dPolyline();
    pl->appendVertex(new AcDb2dVertex({0, 0, 0}, 0.7));
    pl->appendVertex(new AcDb2dVertex({2, 2, 0}));
    pl->appendVertex(new AcDb2dVertex({4, 0, 0}));
    pl->setNormal({1, 0, 1});
    pl->setClosed(true);
    return pl;
}

AcDbCurve* polyline3d()
{
    auto* pl = new AcDb3dPolyline();
    pl->appendVertex(new AcDb3dPolylineVertex({0, 0, 0}));
    pl->appendVertex(new AcDb3dPolylineVertex({1, 2, 3}));
    pl->appendVertex(new AcDb3dPolylineVertex({-1, 0, 5}));
    return pl;
}

struct Maker {
    const char* name;
    std::function<AcDbCurve*()> make;
    bool hasArcs;  // whose kind cannot survive a non-uniform scale
};

const Maker kCurves[] = {
    {"line", [] { return new AcDbLine({1, 2, 3}, {-2, 0, 1}); }, false},
    {"circle", [] { return new AcDbCircle({1, 0, 0}, AcGeVector3d(1, 2, 2), 3); }, false},
    {"arc", [] { return new AcDbArc({0, 1, 0}, AcGeVector3d(0, 1, 1), 2, 5.5, 1.0); }, false},
    {"ellipse", [] { return new AcDbEllipse({0, 0, 1}, AcGeVector3d::kZAxis, {2, 2, 0}, 0.4, 0.5, 4.0); }, false},
    {"spline", [] { return new AcDbSpline(AcGePoint3dArray{{0, 0, 0}, {2, 1, 0}, {3, 3, 1}, {5, 2, 2}}); }, false},
    {"lwpolyline", lwWithArc, true},
    {"2dpolyline", heavyWithArc, true},
    {"3dpolyline", polyline3d, false},
};

struct Matrix {
    const char* name;
    AcGeMatrix3d m;
    bool uniform;
};

const Matrix kMatrices[] = {
    {"rotation and move", AcGeMatrix3d::translation({5, -2, 1}) * AcGeMatrix3d::rotation(0.7, {1, 2, 3}), true},
    {"mirror and scale", AcGeMatrix3d::scaling(2.5) * AcGeMatrix3d::scaling(1, -1, 1), true},
    {"non-uniform", AcGeMatrix3d::rotation(0.3, {0, 0, 1}) * AcGeMatrix3d::scaling(2, 0.5, 1.5), false},
};

TEST(TransformedCopy, PassesThroughTheImagesOfThePoints)
{
    for (const Maker& maker : kCurves)
        for (const Matrix& matrix : kMatrices) {
            SCOPED_TRACE(std::string(maker.name) + " under " + matrix.name);
            std::unique_ptr<AcDbCurve> curve(maker.make());
            std::unique_ptr<AcDbEntity> copy(curve->transformedCopy(matrix.m));
            if (!matrix.uniform && maker.hasArcs) {
                EXPECT_FALSE(copy) << "arcs cannot stay arcs";
                EXPECT_EQ(curve->transformBy(matrix.m), Acad::eNotApplicable);
                continue;
            }
            auto* image = AcDbCurve::cast(copy.get());
            ASSERT_TRUE(image);
            double start = 0, end = 0;
            curve->getStartParam(start);
            curve->getEndParam(end);
            for (int i = 0; i <= 16; ++i) {
                AcGePoint3d p;
                ASSERT_EQ(curve->getPointAtParam(start + (end - start) * i / 16, p), Acad::eOk);
                double t;
                EXPECT_EQ(image->getParamAtPoint(matrix.m.apply(p), t), Acad::eOk) << "sample " << i;
            }
            if (matrix.uniform) {
                double before = 0, after = 0, imageEnd = 0;
                curve->getDistAtParam(end, before);
                image->getEndParam(imageEnd);
                image->getDistAtParam(imageEnd, after);
                EXPECT_NEAR(after, before * matrix.m.scale(), 1e-9 * after);
            }
        }
}

TEST(TransformBy, CircleRefusesNonUniformScaleAndItsCopyIsAnEllipse)
{
    AcDbCircle circle({0, 0, 0}, AcGeVector3d::kZAxis, 1);
    const AcGeMatrix3d stretch = AcGeMatrix3d::scaling(1, 3, 1);
    EXPECT_EQ(circle.transformBy(stretch), Acad::eNotApplicable);
    EXPECT_EQ(circle.radius(), 1.0) << "unchanged";
    std::unique_ptr<AcDbEntity> copy(circle.transformedCopy(stretch));
    auto* ellipse = AcDbEllipse::cast(copy.get());
    ASSERT_TRUE(ellipse);
    EXPECT_NEAR(ellipse->majorAxis().length(), 3, 1e-12);
    EXPECT_NEAR(std::abs(ellipse->majorAxis().y), 3, 1e-12);
    EXPECT_NEAR(ellipse->radiusRatio(), 1.0 / 3, 1e-12);
}

TEST(TransformBy, MirroredArcKeepsItsNormalAndSwapsItsEnds)
{
    AcDbArc arc({0, 0, 0}, AcGeVector3d::kZAxis, 1, 0, kPi / 2);
    ASSERT_EQ(arc.transformBy(AcGeMatrix3d::scaling(-1, 1, 1)), Acad::eOk);  // x -> -x
    EXPECT_TRUE(arc.normal().isEqualTo(AcGeVector3d::kZAxis));
    EXPECT_NEAR(arc.startAngle(), kPi / 2, 1e-12);
    EXPECT_NEAR(arc.endAngle(), kPi, 1e-12);
}

TEST(TransformBy, TextPlacementUnderMirrorAndScale)
{
    struct Case {
        const char* name;
        AcGeMatrix3d m;
        double rotation, height, widthFactor;
        int generation;
        AcGePoint3d position;
    };
    const Case cases[] = {
        {"mirror about the Y axis: backward", AcGeMatrix3d::scaling(-1, 1, 1), 0, 1, 1, 2, {-2, 1, 0}},
        {"mirror about the X axis: upside down", AcGeMatrix3d::scaling(1, -1, 1), 0, 1, 1, 4, {2, -1, 0}},
        {"taller", AcGeMatrix3d::scaling(1, 2, 1), 0, 2, 0.5, 0, {2, 2, 0}},
        {"turned and enlarged", AcGeMatrix3d::scaling(3) * AcGeMatrix3d::rotation(kPi / 6, {0, 0, 1}), kPi / 6, 3, 1,
         0, {3 * (2 * std::cos(kPi / 6) - std::sin(kPi / 6)), 3 * (2 * std::sin(kPi / 6) + std::cos(kPi / 6)), 0}},
    };
    for (const Case& c : cases) {
        AcDbText text({2, 1, 0}, "ABC", AcDbObjectId::kNull, 1.0);
        ASSERT_EQ(text.transformBy(c.m), Acad::eOk) << c.name;
        EXPECT_NEAR(text.rotation(), c.rotation, 1e-12) << c.name;
        EXPECT_NEAR(text.height(), c.height, 1e-12) << c.name;
        EXPECT_NEAR(text.widthFactor(), c.widthFactor, 1e-12) << c.name;
        EXPECT_EQ(text.generationFlags(), c.generation) << c.name;
        EXPECT_TRUE(text.position().isEqualTo(c.position, AcGeTol())) << c.name;
    }
}

}  // namespace
