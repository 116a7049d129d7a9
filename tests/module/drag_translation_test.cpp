// The drag callback: the picture's world-extents centre follows the cursor given in user coordinates.
#include "ap/document_manager.h"
#include "editor_test_support.h"
#include "ed/ucs.h"
#include "module_test_support.h"
#include "runs/in_place_run.h"

using namespace ozkpro;

namespace {

class DragTranslationTest : public ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        acdbHostApplicationServices()->setWorkingDatabase(&source);
    }
    void TearDown() override
    {
        ozkEditor().ucs().forget(&source);
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
        ModuleTest::TearDown();
    }
    AcGeVector3d dragTo(const AcGePoint3d& cursor)
    {
        ads_point point = {cursor.x, cursor.y, cursor.z};
        ads_matrix matrix;
        EXPECT_EQ(dragTranslation(point, matrix), RTNORM);
        AcGeMatrix3d filled;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                filled.entry[r][c] = matrix[r][c];
        EXPECT_EQ(filled, projectionSettings.dragTransform);
        return projectionSettings.dragTransform.translationPart();
    }
};

}  // namespace

TEST_F(DragTranslationTest, InTheWorldSystemThePictureMovesByCursorMinusCentre)
{
    projectionSettings.dragBasePoint = {5, 5, 0};
    EXPECT_TRUE(near(dragTo({12, -3, 0}), {7, -8, 0}, 1e-12));
    EXPECT_TRUE(near(dragTo({12, -3, 0}), {7, -8, 0}, 1e-12));  // the same cursor, the same move
    EXPECT_EQ(projectionSettings.dragBasePoint, AcGePoint3d(5, 5, 0));
}

// The base point, already in world coordinates, was converted from the user system as well, so in
// any UCS but World the picture landed away from the picked point.
TEST_F(DragTranslationTest, RegressionPictureLandsOnThePickedPointInAnyUcs)
{
    OzkUcs rotated;
    rotated.origin = {100, 50, 0};
    rotated.xAxis = {0, 1, 0};
    rotated.yAxis = {-1, 0, 0};
    ozkEditor().ucs().set(&source, rotated);
    projectionSettings.dragBasePoint = {5, 5, 0};
    // UCS (2, 3, 0) is world (100 - 3, 50 + 2, 0).
    const AcGeVector3d move = dragTo({2, 3, 0});
    EXPECT_TRUE(near(projectionSettings.dragBasePoint + move, {97, 52, 0}, 1e-12));
}
