// Texts placed at their projected anchor points, keeping everything else of the source but its style.
#include "conversion/entity_dispatcher.h"
#include "conversion/text_conversion.h"
#include "module_test_support.h"
#include "projection/project_point.h"

using namespace ozkpro;

namespace {

class TextConversionTest : public ModuleTest {};

constexpr double kThirtyDegrees = 0.5235987755982988;

}  // namespace

TEST_F(TextConversionTest, TextStandsAtTheProjectedAnchorsWithTheSourcesShapeValues)
{
    struct Case {
        AxonometryType type;
        int mirror;
    };
    for (const Case c : {Case{AxonometryType::kIsometric, 1}, Case{AxonometryType::kFrontalDimetric, 1},
                         Case{AxonometryType::kDimetric, -1}}) {
        AcDbDatabase db(true);
        projectionSettings.mirrorSign = c.mirror;
        AcDbText text({10, 20, 30}, "План этажа", AcDbObjectId::kNull, 2.5, kThirtyDegrees);
        text.setHorizontalMode(AcDb::kTextCenter);
        text.setVerticalMode(AcDb::kTextTop);
        text.setAlignmentPoint({12, 20, 30});
        text.setWidthFactor(0.8);
        text.setOblique(0.26);
        text.setTextStyle(source.layerZero());  // any non-null id stands for a style of its own
        EXPECT_FALSE(convertText(db, text, text.textString(), c.type).isNull());

        const auto copies = modelSpaceCopies(db);
        ASSERT_EQ(copies.size(), 1u);
        const AcDbText* out = AcDbText::cast(copies[0].get());
        ASSERT_TRUE(out);
        EXPECT_EQ(out->position(), projectByType({10, 20, 30}, c.type));
        EXPECT_EQ(out->alignmentPoint(), projectByType({12, 20, 30}, c.type));
        EXPECT_EQ(out->textString(), "План этажа");
        EXPECT_EQ(out->height(), 2.5);
        EXPECT_EQ(out->rotation(), kThirtyDegrees);  // not turned, nor mirrored, with the picture
        EXPECT_EQ(out->widthFactor(), 0.8);
        EXPECT_EQ(out->horizontalMode(), AcDb::kTextCenter);
        EXPECT_EQ(out->verticalMode(), AcDb::kTextTop);
        EXPECT_TRUE(out->textStyle().isNull());
        EXPECT_EQ(out->oblique(), 0.0);
    }
}

TEST_F(TextConversionTest, EmptyStringStillGivesAText)
{
    const AcDbText text({1, 1, 0}, "");
    EXPECT_FALSE(convertText(target, text, "", AxonometryType::kIsometric).isNull());
    const auto copies = output();
    ASSERT_EQ(ofClass<AcDbText>(copies).size(), 1u);
    EXPECT_EQ(ofClass<AcDbText>(copies)[0]->textString(), "");
}

TEST_F(TextConversionTest, AttributeDefinitionIsConvertedAsPlainText)
{
    AcDbAttributeDefinition definition;
    definition.setPosition({3, 4, 5});
    definition.setTextString("NUMBER");
    definition.setTag("NO");
    definition.setHeight(3.0);
    EXPECT_EQ(convertEntity(target, ids, definition, AxonometryType::kIsometric), 1);
    const auto copies = output();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_STREQ(copies[0]->isA()->name(), "AcDbText");
    EXPECT_EQ(AcDbText::cast(copies[0].get())->textString(), "NUMBER");
    ASSERT_EQ(ids.size(), 1u);
}
