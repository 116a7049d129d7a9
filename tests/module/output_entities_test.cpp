// Output entities: the four properties they take from their source, and source layers recreated in the target.
#include "conversion/output_entities.h"
#include "conversion/target_layers.h"
#include "module_test_support.h"

using namespace ozkpro;

namespace {

class OutputEntitiesTest : public ModuleTest {
protected:
    AcDbLine sourceLine(const std::string& layer)
    {
        AcDbLine line({0, 0, 0}, {1, 1, 1});
        line.setLayer(layer);
        return line;
    }
};

}  // namespace

TEST_F(OutputEntitiesTest, OutputTakesColourLayerLineweightAndLinetypeScaleButNotTheLinetype)
{
    addLayer(source, "Walls", 3);
    AcDbLine line = sourceLine("Walls");
    line.setColorIndex(5);
    line.setLineWeight(AcDb::kLnWt050);
    line.setLinetypeScale(2.5);
    line.setLinetype("DASHED");
    const AcDbObjectId id = addProjectedLine(target, &line, {1, 2, 0}, {3, 4, 0});
    EXPECT_FALSE(id.isNull());

    const auto copies = output();
    ASSERT_EQ(copies.size(), 1u);
    const AcDbLine* out = AcDbLine::cast(copies[0].get());
    ASSERT_TRUE(out);
    EXPECT_EQ(out->startPoint(), AcGePoint3d(1, 2, 0));
    EXPECT_EQ(out->endPoint(), AcGePoint3d(3, 4, 0));
    EXPECT_EQ(out->colorIndex(), 5);
    EXPECT_EQ(out->layer(), "Walls");
    EXPECT_EQ(out->lineWeight(), AcDb::kLnWt050);
    EXPECT_EQ(out->linetypeScale(), 2.5);
    EXPECT_EQ(out->linetype(), "ByLayer");
}

TEST_F(OutputEntitiesTest, ByLayerAndByBlockColoursTravelAsTheirIndex)
{
    for (std::uint16_t color : {0, 256}) {
        AcDbLine line = sourceLine("0");
        line.setColorIndex(color);
        addProjectedLine(target, &line, {0, 0, 0}, {1, 0, 0});
    }
    const auto copies = output();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0]->colorIndex(), 0);
    EXPECT_EQ(copies[1]->colorIndex(), 256);
}

TEST_F(OutputEntitiesTest, SourceLayerIsCreatedOnceWithItsPropertiesAndAlwaysUnlocked)
{
    addLayer(source, "Hidden", 7, /*frozen*/ true, /*off*/ true, /*locked*/ true);
    {
        AcDbLayerTable* layers = nullptr;
        ASSERT_EQ(source.getSymbolTable(layers, AcDb::kForRead), Acad::eOk);
        AcDbLayerTableRecord* record = nullptr;
        ASSERT_EQ(layers->getAt("Hidden", record, AcDb::kForWrite), Acad::eOk);
        record->setIsPlottable(false);
        record->setLineWeight(AcDb::kLnWt035);
        record->setVPDFLT(true);
        record->close();
        layers->close();
    }
    const AcDbLine line = sourceLine("Hidden");
    addProjectedLine(target, &line, {0, 0, 0}, {1, 0, 0});
    addProjectedLine(target, &line, {0, 0, 0}, {2, 0, 0});

    const auto copy = layerCopy(target, "Hidden");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->color().colorIndex(), 7);
    EXPECT_TRUE(copy->isFrozen());
    EXPECT_TRUE(copy->isOff());
    EXPECT_FALSE(copy->isLocked());
    EXPECT_FALSE(copy->isPlottable());
    EXPECT_EQ(copy->lineWeight(), AcDb::kLnWt035);
    EXPECT_TRUE(copy->VPDFLT());

    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(target.getSymbolTable(layers, AcDb::kForRead), Acad::eOk);
    const std::size_t layerCount = layers->recordIds().size();
    layers->close();
    EXPECT_EQ(layerCount, 2u);  // "0" and "Hidden", once
    const auto copies = output();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[1]->layer(), "Hidden");
}

TEST_F(OutputEntitiesTest, ExistingTargetLayerKeepsItsOwnProperties)
{
    {
        AcDbLayerTable* layers = nullptr;
        ASSERT_EQ(source.getSymbolTable(layers, AcDb::kForRead), Acad::eOk);
        AcDbLayerTableRecord* zero = nullptr;
        ASSERT_EQ(layers->getAt("0", zero, AcDb::kForWrite), Acad::eOk);
        AcCmColor red;
        red.setColorIndex(1);
        zero->setColor(red);
        zero->setIsOff(true);
        zero->close();
        layers->close();
    }
    const auto before = layerCopy(target, "0");
    const AcDbLine line = sourceLine("0");
    addProjectedLine(target, &line, {0, 0, 0}, {1, 0, 0});
    const auto after = layerCopy(target, "0");
    EXPECT_EQ(after->color().colorIndex(), before->color().colorIndex());
    EXPECT_EQ(after->isOff(), before->isOff());
}

TEST_F(OutputEntitiesTest, LayerMissingFromTheSourceIsCreatedWithTheFallbackValues)
{
    const AcDbLine line = sourceLine("Nowhere");
    addProjectedLine(target, &line, {0, 0, 0}, {1, 0, 0});
    const auto copy = layerCopy(target, "Nowhere");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->color().colorIndex(), 0);
    EXPECT_FALSE(copy->isFrozen());
    EXPECT_FALSE(copy->isOff());
    EXPECT_TRUE(copy->isPlottable());
    EXPECT_EQ(copy->lineWeight(), AcDb::kLnWtByLayer);
    EXPECT_TRUE(copy->VPDFLT());
    EXPECT_EQ(output().at(0)->layer(), "Nowhere");
}

TEST_F(OutputEntitiesTest, InPlaceRunWritesIntoTheSourceAndTouchesNoLayer)
{
    addLayer(source, "Walls", 3);
    projectionSettings.inPlaceRun = true;
    const AcDbLine line = sourceLine("Walls");
    const auto layerCount = [&] {
        AcDbLayerTable* layers = nullptr;
        EXPECT_EQ(source.getSymbolTable(layers, AcDb::kForRead), Acad::eOk);
        const std::size_t n = layers->recordIds().size();
        layers->close();
        return n;
    };
    const std::size_t before = layerCount();
    EXPECT_FALSE(addProjectedLine(source, &line, {0, 0, 0}, {1, 0, 0}).isNull());
    EXPECT_EQ(layerCount(), before);
    EXPECT_EQ(layerCopy(source, "Walls")->color().colorIndex(), 3);
    const auto copies = modelSpaceCopies(source);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0]->layer(), "Walls");
}

TEST_F(OutputEntitiesTest, WithoutASourceEntityTheHostDefaultsStayAndNoLayerIsTouched)
{
    const AcDbObjectId id = addProjectedLine(target, nullptr, {0, 0, 0}, {1, 0, 0});
    EXPECT_FALSE(id.isNull());
    const auto copies = output();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0]->layer(), "0");
    EXPECT_EQ(copies[0]->colorIndex(), 256);
    EXPECT_EQ(copies[0]->linetypeScale(), 1.0);
}

TEST_F(OutputEntitiesTest, WithoutASourceDatabaseNoLayerIsCopiedButTheNameIsKept)
{
    addLayer(source, "Walls", 3);
    projectionSettings.sourceDatabase = nullptr;
    const AcDbLine line = sourceLine("Walls");
    addProjectedLine(target, &line, {0, 0, 0}, {1, 0, 0});
    EXPECT_EQ(output().at(0)->layer(), "Walls");
    // Whatever layer the host makes for the name, it is not the source's.
    const auto made = layerCopy(target, "Walls");
    EXPECT_TRUE(!made || made->color().colorIndex() != 3);
}

TEST_F(OutputEntitiesTest, AppendRefusedGivesTheNullId)
{
    // Model space held open for write by someone else: the output cannot enter it.
    AcDbBlockTable* blocks = nullptr;
    ASSERT_EQ(target.getSymbolTable(blocks, AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecord* modelSpace = nullptr;
    ASSERT_EQ(blocks->getAt(ACDB_MODEL_SPACE, modelSpace, AcDb::kForWrite), Acad::eOk);
    blocks->close();
    EXPECT_TRUE(addProjectedLine(target, nullptr, {0, 0, 0}, {1, 0, 0}).isNull());
    modelSpace->close();
    EXPECT_TRUE(output().empty());
}

TEST_F(OutputEntitiesTest, CreateLayerNeverChangesAnExistingLayer)
{
    createLayer(target, "New", 4, false, false, true, AcDb::kLnWt013, false);
    createLayer(target, "NEW", 9, true, true, false, AcDb::kLnWt100, true);
    const auto copy = layerCopy(target, "New");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->color().colorIndex(), 4);
    EXPECT_FALSE(copy->isFrozen());
    EXPECT_EQ(copy->lineWeight(), AcDb::kLnWt013);
}
