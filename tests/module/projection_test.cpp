// The projection table and formula, the mirror sign, custom angles, and whole-step equality.
#include <cmath>
#include <limits>

#include "module_test_support.h"
#include "projection/equal_at_step.h"
#include "projection/project_point.h"

using namespace ozkpro;

namespace {

constexpr double kDeg = 0.017453292519943295;

AcGePoint3d expected(const AcGePoint3d& p, double ax, double ay, double az, double kx, double ky, double kz,
                     double mirror = 1.0)
{
    return {mirror * (kx * p.x * std::cos(ax * kDeg) + ky * p.y * std::cos(ay * kDeg) + kz * p.z * std::cos(az * kDeg)),
            kx * p.x * std::sin(ax * kDeg) + ky * p.y * std::sin(ay * kDeg) + kz * p.z * std::sin(az * kDeg), 0.0};
}

struct KindRow {
    AxonometryType type;
    double ax, ay, az, kx, ky, kz;
};

const KindRow kKinds[] = {
    {AxonometryType::kIsometric, 210, 330, 90, 1, 1, 1},
    {AxonometryType::kDimetric, 187.17, 318.58, 90, 0.94, 0.47, 0.94},
    {AxonometryType::kFrontalIsometric, 180, 315, 90, 1, 1, 1},
    {AxonometryType::kHorizontalIsometric, 240, 330, 90, 1, 1, 1},
    {AxonometryType::kFrontalDimetric, 180, 315, 90, 1, 0.5, 1},
    {AxonometryType::kCustomAngles, 30, 45.5, 100, 1, 1, 1},
};

class ProjectionTest : public ModuleTest {};

}  // namespace

TEST_F(ProjectionTest, EveryKindMapsByTheFormulaWithEitherMirrorSign)
{
    projectionSettings.axisAngles = {30, 45.5, 100};
    const AcGePoint3d points[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 2, 3}, {-7.25, 1e6, -0.003}};
    for (int mirror : {+1, -1}) {
        projectionSettings.mirrorSign = mirror;
        for (const KindRow& row : kKinds)
            for (const AcGePoint3d& p : points) {
                const AcGePoint3d got = projectByType(p, row.type);
                const AcGePoint3d want = expected(p, row.ax, row.ay, row.az, row.kx, row.ky, row.kz, mirror);
                EXPECT_NEAR(got.x, want.x, 1e-12 * std::max(1.0, std::abs(want.x))) << static_cast<int>(row.type);
                EXPECT_NEAR(got.y, want.y, 1e-12 * std::max(1.0, std::abs(want.y))) << static_cast<int>(row.type);
                EXPECT_EQ(got.z, 0.0);
            }
    }
}

TEST_F(ProjectionTest, IsometricUnitAxesAndTheUncorrectedCosineOfNinetyDegrees)
{
    EXPECT_TRUE(near(projectByType({1, 0, 0}, AxonometryType::kIsometric), {-std::sqrt(3.0) / 2, -0.5, 0}, 1e-15));
    EXPECT_TRUE(near(projectByType({0, 1, 0}, AxonometryType::kIsometric), {std::sqrt(3.0) / 2, -0.5, 0}, 1e-15));
    const AcGePoint3d up = projectByType({0, 0, 1}, AxonometryType::kIsometric);
    EXPECT_EQ(up.x, std::cos(90 * kDeg));  // tiny but not zero, and not snapped
    EXPECT_NE(up.x, 0.0);
    EXPECT_EQ(up.y, 1.0);
    EXPECT_TRUE(near(projectByType({1, 1, 1}, AxonometryType::kIsometric), {0, 0, 0}, 1e-15));
}

TEST_F(ProjectionTest, KindsThatShareAnglesDifferOnlyInTheYCoefficient)
{
    const AcGePoint3d frontalIso = projectByType({0, 1, 0}, AxonometryType::kFrontalIsometric);
    const AcGePoint3d frontalDim = projectByType({0, 1, 0}, AxonometryType::kFrontalDimetric);
    EXPECT_TRUE(near(frontalDim, {frontalIso.x * 0.5, frontalIso.y * 0.5, 0}, 1e-15));
    EXPECT_TRUE(near(projectByType({0, 0, 1}, AxonometryType::kDimetric), {0, 0.94, 0}, 1e-15));
}

TEST_F(ProjectionTest, MirrorSignChangesOnlyThePictureX)
{
    const AcGePoint3d plain = projectByType({1, 2, 3}, AxonometryType::kIsometric);
    projectionSettings.mirrorSign = -1;
    const AcGePoint3d mirrored = projectByType({1, 2, 3}, AxonometryType::kIsometric);
    EXPECT_TRUE(near(plain, {std::sqrt(3.0) / 2, 1.5, 0}, 1e-14));
    EXPECT_EQ(mirrored.x, -plain.x);
    EXPECT_EQ(mirrored.y, plain.y);
}

TEST_F(ProjectionTest, CustomAnglesAreReadAtEachCall)
{
    projectionSettings.axisAngles = {180, 315, 90};
    const AcGePoint3d p{3, -4, 5};
    EXPECT_EQ(projectByType(p, AxonometryType::kCustomAngles), projectByType(p, AxonometryType::kFrontalIsometric));
    projectionSettings.axisAngles = {210, 330, 90};
    EXPECT_EQ(projectByType(p, AxonometryType::kCustomAngles), projectByType(p, AxonometryType::kIsometric));
}

TEST_F(ProjectionTest, CodeOutsideTheKindsLeavesTheOutputAsTheCallerSetIt)
{
    for (int code : {-1, 6, 1000}) {
        AcGePoint3d out{7, 8, 9};
        projectByType({1, 2, 3}, static_cast<AxonometryType>(code), out);
        EXPECT_EQ(out, AcGePoint3d(7, 8, 9)) << code;
    }
}

TEST(EqualAtStep, TruncatesBothValuesToWholeHundredths)
{
    struct Case {
        double a, b;
        bool equal;
    };
    const Case cases[] = {
        {1.234, 1.239, true},                             // same hundredth, different thousandths
        {1.2399999, 1.2400001, false},                    // either side of a multiple of 0.01
        {-0.004, 0.004, true},                            // both truncate toward zero, to 0
        {2.0, std::nextafter(2.0, 0.0), false},           // 2.0 * 100 is 200, the value below gives 199
        {0.29, 0.285, true},                              // 0.29 * 100 falls just below 29 and truncates to 28
        {0.29, std::nextafter(0.29, 0.0), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(equalAtStep(c.a, c.b, 0.01), c.equal) << c.a << " vs " << c.b;
}

// Coordinates beyond about 2e7 overflowed the 32-bit truncation (undefined behaviour, in practice
// every such pair compared equal or at random).
TEST(EqualAtStep, RegressionLargeCoordinatesNoLongerOverflowTheTruncation)
{
    EXPECT_TRUE(equalAtStep(3.0e7 + 0.001, 3.0e7 + 0.004, 0.01));
    EXPECT_FALSE(equalAtStep(3.0e7, 3.0e7 + 0.02, 0.01));
    EXPECT_FALSE(equalAtStep(5.0e10, -5.0e10, 0.01));
    EXPECT_FALSE(equalAtStep(1e300, 2e300, 0.01));
    EXPECT_TRUE(equalAtStep(1e300, 1e300, 0.01));
    EXPECT_FALSE(equalAtStep(std::numeric_limits<double>::quiet_NaN(), 0.0, 0.01));
}
