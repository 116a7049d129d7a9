// Affine matrices: the column-vector convention, inversion, rotation, and the arbitrary axis algorithm.
#include <cmath>
#include <numbers>

#include "ge_expect.h"

namespace {

constexpr double kPi = std::numbers::pi;

AcGeMatrix3d randomAffine(TestRandom& random)
{
    AcGeMatrix3d m;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            m(r, c) = random.uniform(-3, 3) * (c == 3 ? 1e6 : 1.0);
    return m;
}

TEST(GeMatrix, TranslationSitsInColumnThreeAndMovesPointsOnly)
{
    const AcGeMatrix3d m = AcGeMatrix3d::translation({1, 2, 3});
    EXPECT_EQ(m(0, 3), 1.0);
    EXPECT_EQ(m(2, 3), 3.0);
    EXPECT_EQ(m.apply(AcGePoint3d(1, 1, 1)), AcGePoint3d(2, 3, 4));
    EXPECT_EQ(m.apply(AcGeVector3d(1, 1, 1)), AcGeVector3d(1, 1, 1));
    AcGePoint3d p(0, 0, 0);
    EXPECT_EQ(p.transformBy(m), AcGePoint3d(1, 2, 3));
}

TEST(GeMatrix, ProductAppliesTheRightFactorFirst)
{
    const AcGeMatrix3d rotate = AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis);
    const AcGeMatrix3d move = AcGeMatrix3d::translation({10, 0, 0});
    // Translate, then rotate: (1,0,0) -> (11,0,0) -> (0,11,0).
    EXPECT_TRUE(near((rotate * move).apply(AcGePoint3d(1, 0, 0)), AcGePoint3d(0, 11, 0), 1e-14));
    AcGeMatrix3d m = move;
    m.preMultiplyBy(rotate);
    EXPECT_TRUE(m.isEqualTo(rotate * move));
}

TEST(GeMatrix, InverseTimesMatrixIsIdentityOnRandomAffineMatrices)
{
    TestRandom random(17);
    for (int i = 0; i < 200; ++i) {
        const AcGeMatrix3d m = randomAffine(random);
        const AcGeMatrix3d inv = m.inverse();
        const AcGeMatrix3d left = inv * m;
        const AcGeMatrix3d right = m * inv;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) {
                // The translation column carries the 1e6 offsets, so it gets a tolerance of their size.
                const double tol = c == 3 ? 1e-6 : 1e-10;
                EXPECT_NEAR(left(r, c), r == c ? 1.0 : 0.0, tol) << "matrix " << i;
                EXPECT_NEAR(right(r, c), r == c ? 1.0 : 0.0, tol) << "matrix " << i;
            }
        const AcGePoint3d p = random.point(-100, 100);
        // m moves p by up to 1e6, where doubles resolve 1e-10; the matrix's condition multiplies that.
        EXPECT_TRUE(near(inv.apply(m.apply(p)), p, 1e-7));
        EXPECT_NEAR(m.det() * inv.det(), 1.0, 1e-9);
    }
}

TEST(GeMatrix, SingularMatrixInvertsToIdentity)
{
    const AcGeMatrix3d flat = AcGeMatrix3d::scaling(1, 1, 0);
    EXPECT_TRUE(flat.isSingular());
    EXPECT_EQ(flat.inverse(), AcGeMatrix3d::kIdentity);
    // A small but regular matrix is not singular: the test is relative to the matrix's own size.
    const AcGeMatrix3d tiny = AcGeMatrix3d::scaling(1e-6) * AcGeMatrix3d::translation({1e7, 0, 0});
    EXPECT_FALSE(tiny.isSingular());
    EXPECT_TRUE(near(tiny.inverse().apply(tiny.apply(AcGePoint3d(1, 2, 3))), AcGePoint3d(1, 2, 3), 1e-8));
}

TEST(GeMatrix, ProjectiveMatrixInvertsInGeneral)
{
    AcGeMatrix3d m = AcGeMatrix3d::rotation(0.3, {1, 2, 3}, {4, 5, 6});
    m(3, 0) = 0.01;
    m(3, 2) = -0.02;
    m(3, 3) = 2.0;
    const AcGeMatrix3d product = m * m.inverse();
    EXPECT_TRUE(product.isEqualTo(AcGeMatrix3d::kIdentity, [] {
        AcGeTol tol;
        tol.setEqualVector(1e-13);
        tol.setEqualPoint(1e-13);
        return tol;
    }()));
}

TEST(GeMatrix, RotationAboutAnAxisThroughACentre)
{
    const AcGePoint3d centre(1, 2, 3);
    const AcGeVector3d axis(0, 0, 2);  // not unit on purpose
    const AcGeMatrix3d m = AcGeMatrix3d::rotation(kPi / 2, axis, centre);
    EXPECT_TRUE(near(m.apply(centre), centre, 1e-15));
    EXPECT_TRUE(near(m.apply(AcGePoint3d(2, 2, 7)), AcGePoint3d(1, 3, 7), 1e-14));
    EXPECT_NEAR(m.det(), 1.0, 1e-15);
    EXPECT_TRUE(m.isUniScaledOrtho());
    // A third of a turn about the diagonal cycles the axes.
    const AcGeMatrix3d cycle = AcGeMatrix3d::rotation(2 * kPi / 3, {1, 1, 1});
    EXPECT_TRUE(near(cycle.apply(AcGeVector3d::kXAxis), AcGeVector3d::kYAxis, 1e-15));
    EXPECT_TRUE(near(cycle.apply(AcGeVector3d::kYAxis), AcGeVector3d::kZAxis, 1e-15));
}

TEST(GeMatrix, UniformScaleAndOrthogonality)
{
    struct Case {
        AcGeMatrix3d m;
        bool uniScaledOrtho;
        double scale;
    };
    const Case cases[] = {
        {AcGeMatrix3d::kIdentity, true, 1.0},
        {AcGeMatrix3d::scaling(2.5, {1, 1, 1}) * AcGeMatrix3d::rotation(1.0, {1, -2, 0.5}), true, 2.5},
        {AcGeMatrix3d::scaling(-1, 1, 1), true, 1.0},  // a mirror
        {AcGeMatrix3d::scaling(2, 1, 1), false, 2.0},
        {AcGeMatrix3d().setCoordSystem({0, 0, 0}, {1, 0, 0}, {0.1, 1, 0}, {0, 0, 1}), false, 1.0},  // shear
        {AcGeMatrix3d::scaling(0, 0, 0), false, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.m.isUniScaledOrtho(), c.uniScaledOrtho);
        EXPECT_NEAR(c.m.scale(), c.scale, 1e-15);
    }
    const AcGeMatrix3d scaled = AcGeMatrix3d::scaling(3.0, {1, 2, 3});
    EXPECT_TRUE(near(scaled.apply(AcGePoint3d(1, 2, 3)), AcGePoint3d(1, 2, 3), 1e-15));
    EXPECT_TRUE(near(scaled.apply(AcGePoint3d(2, 2, 3)), AcGePoint3d(4, 2, 3), 1e-15));
}

TEST(GeMatrix, CoordSystemRoundTrip)
{
    const AcGePoint3d origin(5, 6, 7);
    const AcGeVector3d x(0, 1, 0), y(-1, 0, 0), z(0, 0, 1);
    const AcGeMatrix3d m = AcGeMatrix3d().setCoordSystem(origin, x, y, z);
    EXPECT_EQ(m.apply(AcGePoint3d(1, 2, 3)), origin + x * 1.0 + y * 2.0 + z * 3.0);
    AcGePoint3d o;
    AcGeVector3d a, b, c;
    m.getCoordSystem(o, a, b, c);
    EXPECT_EQ(o, origin);
    EXPECT_EQ(a, x);
    EXPECT_EQ(b, y);
    EXPECT_EQ(c, z);
}

TEST(GeMatrix, ArbitraryAxisAlgorithm)
{
    struct Case {
        AcGeVector3d normal, xAxis;
    };
    const double s = 1.0 / std::sqrt(2.0);
    const Case cases[] = {
        {{0, 0, 1}, {1, 0, 0}},
        {{0, 0, -1}, {-1, 0, 0}},
        {{1, 0, 0}, {0, 1, 0}},
        {{0, 1, 0}, {-1, 0, 0}},
        {{0, s, s}, {-1, 0, 0}},
        // Just inside the 1/64 limit the world Y axis is used, just outside the world Z axis.
        {AcGeVector3d(0.015, 0, 1).normal(), AcGeVector3d::kYAxis.crossProduct(AcGeVector3d(0.015, 0, 1).normal()).normal()},
        {AcGeVector3d(0.016, 0, 1).normal(), AcGeVector3d::kZAxis.crossProduct(AcGeVector3d(0.016, 0, 1).normal()).normal()},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(near(arbitraryXAxis(c.normal), c.xAxis, 1e-15)) << "normal " << c.normal;
        const AcGeMatrix3d m = AcGeMatrix3d::planeToWorld(c.normal * 3.0);
        AcGePoint3d o;
        AcGeVector3d ax, ay, az;
        m.getCoordSystem(o, ax, ay, az);
        EXPECT_TRUE(near(ax, c.xAxis, 1e-15));
        EXPECT_TRUE(near(ay, c.normal.crossProduct(c.xAxis), 1e-15));
        EXPECT_TRUE(near(az, c.normal, 1e-15));
        EXPECT_TRUE((AcGeMatrix3d::worldToPlane(c.normal) * m).isEqualTo(AcGeMatrix3d::kIdentity));
    }
}

}  // namespace
