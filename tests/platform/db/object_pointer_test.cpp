// The holder of an opened object: it closes what it holds on every way out of its scope.
#include <gtest/gtest.h>

#include <stdexcept>

#include "db/database.h"
#include "db/entities.h"
#include "db/object_pointer.h"
#include "db_test_support.h"

namespace {

AcDbObjectId addLine(AcDbDatabase& db)
{
    return ozk::db::test::addToModelSpace(db, new AcDbLine({0, 0, 0}, {1, 0, 0}));
}

TEST(ObjectPointer, ClosesWhatItHoldsOnReturnAndOnException)
{
    AcDbDatabase db;
    const AcDbObjectId id = addLine(db);
    EXPECT_THROW(
        {
            AcDbObjectPointer<AcDbLine> line(id, AcDb::kForWrite);
            ASSERT_EQ(line.openStatus(), Acad::eOk);
            line->setStartPoint({2, 0, 0});
            throw std::runtime_error("a failure while the line is open");
        },
        std::runtime_error);
    EXPECT_TRUE(db.openObjects().empty());

    // A table opened by its database, then a record from it: both are closed, the record first.
    {
        AcDbBlockTable* opened = nullptr;
        ASSERT_EQ(db.getSymbolTable(opened, AcDb::kForRead), Acad::eOk);
        AcDbObjectPointer<AcDbBlockTable> table;
        EXPECT_EQ(table.acquire(opened), Acad::eOk);
        EXPECT_EQ(opened, nullptr);
        AcDbObjectPointer<AcDbBlockTableRecord> modelSpace(db.modelSpaceId(), AcDb::kForRead);
        EXPECT_TRUE(modelSpace && table);
        EXPECT_EQ(db.openObjects().size(), 2u);
    }
    EXPECT_TRUE(db.openObjects().empty());
}

TEST(ObjectPointer, ReportsWhyItHoldsNothingAndHandsItsObjectOn)
{
    AcDbDatabase db;
    const AcDbObjectId id = addLine(db);
    EXPECT_EQ(AcDbObjectPointer<AcDbCircle>(id, AcDb::kForRead).openStatus(), Acad::eNotThatKindOfClass);
    EXPECT_EQ(AcDbObjectPointer<AcDbLine>(AcDbObjectId::kNull, AcDb::kForRead).openStatus(), Acad::eNullObjectId);
    AcDbObjectPointer<AcDbLine> writer(id, AcDb::kForWrite);
    EXPECT_EQ(AcDbObjectPointer<AcDbLine>(id, AcDb::kForRead).openStatus(), Acad::eWasOpenForWrite);

    AcDbObjectPointer<AcDbLine> moved(std::move(writer));
    EXPECT_FALSE(writer);
    AcDbLine* released = moved.release();
    EXPECT_FALSE(moved);
    EXPECT_TRUE(released->isWriteEnabled()) << "release hands the object on still open";
    EXPECT_EQ(released->close(), Acad::eOk);
    EXPECT_TRUE(db.openObjects().empty());
}

}  // namespace
