// Host class names of the entity kinds the database keeps without a model.
#include <gtest/gtest.h>

#include <memory>

#include "db/entities.h"

namespace {

TEST(RawEntity, HostClassNames)
{
    struct Case {
        const char* type;
        const char* marker;
        const char* expected;
    };
    const Case cases[] = {
        {"HATCH", "AcDbHatch", "AcDbHatch"},
        {"MTEXT", "", "AcDbMText"},
        {"TOLERANCE", "AcDbFcf", "AcDbFcf"},
        {"MLEADER", "AcDbMLeader", "AcDbMLeader"},
        {"PDFUNDERLAY", "AcDbUnderlayReference", "AcDbPdfReference"},  // the table wins over a base marker
        {"LARGE_RADIAL_DIMENSION", "AcDbRadialDimensionLarge", "AcDbRadialDimensionLarge"},
        {"EXTRUDEDSURFACE", "AcDbExtrudedSurface", "AcDbExtrudedSurface"},
        {"DIMENSION", "AcDb3PointAngularDimension", "AcDb3PointAngularDimension"},
        {"DIMENSION", "AcDbRotatedDimension", "AcDbRotatedDimension"},
        {"DIMENSION", "", "AcDbDimension"},
        {"SOME_CUSTOM_THING", "AcDbSomethingCustom", "AcDbSomethingCustom"},
        {"SOME_CUSTOM_THING", "AcDbEntity", "AcDbSomeCustomThing"},
        {"ZZCUSTOM", "ThirdPartyMarker", "AcDbZzcustom"},
        {"viewport", "", "AcDbViewport"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OzkRawEntity::hostClassName(c.type, c.marker), c.expected) << c.type << " / " << c.marker;
}

TEST(RawEntity, ClassesAreInternedAndDeriveFromEntity)
{
    const AcRxClass* a = OzkRawEntity::classFor("HATCH", "AcDbHatch");
    EXPECT_EQ(a, OzkRawEntity::classFor("HATCH", ""));
    OzkRawEntity hatch(a, "HATCH");
    EXPECT_STREQ(hatch.isA()->name(), "AcDbHatch");
    EXPECT_TRUE(hatch.isKindOf(AcDbEntity::desc()));
    EXPECT_FALSE(hatch.isKindOf(AcDbCurve::desc()));
    std::unique_ptr<AcDbObject> copy(hatch.clone());
    EXPECT_EQ(copy->isA(), a);
}

}  // namespace
