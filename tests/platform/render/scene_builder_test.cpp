// The scene of a drawing: which entities show, in which colours, and how block references unfold.
#include <gtest/gtest.h>

#include <numbers>

#include <algorithm>

#include "render/scene_builder.h"
#include "render/scene_cache.h"
#include "render_drawing.h"

using namespace ozk::render;

namespace {

// The colours of the primitives an entity shows, in drawing order.
std::vector<Rgb> colorsOf(const Scene& s, AcDbObjectId id)
{
    std::vector<Rgb> out;
    for (const Primitive& p : s.primitives)
        if (s.entities[p.entity] == id)
            out.push_back(p.color);
    return out;
}

bool shows(const Scene& s, AcDbObjectId id)
{
    return std::find(s.entities.begin(), s.entities.end(), id) != s.entities.end();
}

TEST(SceneBuilder, LayerRulesAndColours)
{
    RenderDrawing d;
    d.addLayer("RED", 1);
    d.addLayer("FROZEN", 2, true, false);
    d.addLayer("OFF", 3, false, true);
    const AcDbObjectId byLayer = d.line(0, 0, 1, 0, "RED");
    const AcDbObjectId own = d.line(0, 1, 1, 1, "RED", 5);
    const AcDbObjectId topByBlock = d.line(0, 2, 1, 2, "RED", 0);
    const AcDbObjectId frozen = d.line(0, 3, 1, 3, "FROZEN");
    const AcDbObjectId off = d.line(0, 4, 1, 4, "OFF");
    auto* hidden = new AcDbLine({0, 5, 0}, {1, 5, 0});
    hidden->setVisibility(false);
    const AcDbObjectId invisible = d.add(hidden, "RED");
    const AcDbObjectId hatch = d.add(new OzkRawEntity(OzkRawEntity::classFor("HATCH", "AcDbHatch"), "HATCH"), "RED");

    const Scene s = buildScene(d.db);
    EXPECT_EQ(colorsOf(s, byLayer), std::vector<Rgb>{aciColor(1)});
    EXPECT_EQ(colorsOf(s, own), std::vector<Rgb>{aciColor(5)});
    EXPECT_EQ(colorsOf(s, topByBlock), std::vector<Rgb>{aciColor(7)}) << "ByBlock outside a block shows white";
    for (AcDbObjectId id : {frozen, off, invisible, hatch})
        EXPECT_FALSE(shows(s, id)) << id.handle().toHex();
    EXPECT_EQ(s.entities.size(), 3u);
}

TEST(SceneBuilder, BlockPiecesInheritLayerAndColourOfTheirReference)
{
    RenderDrawing d;
    d.addLayer("REF", 4);
    d.addLayer("OWN", 6);
    d.addLayer("OFFREF", 2, false, true);
    d.addLayer("FROZENREF", 2, true, false);
    auto* constant = new AcDbAttributeDefinition();
    constant->setHeight(1);
    constant->setTag("C");
    constant->setTextString("constant");
    constant->setAttributeFlags(2);
    auto* variable = new AcDbAttributeDefinition();
    variable->setHeight(1);
    variable->setTag("V");
    const AcDbObjectId block = d.addBlock("B", {
        withProps(new AcDbLine({0, 0, 0}, {1, 0, 0}), "0", 256),  // takes the reference's layer colour
        withProps(new AcDbLine({0, 1, 0}, {1, 1, 0}), "0", 0),    // takes the reference's colour
        withProps(new AcDbLine({0, 2, 0}, {1, 2, 0}), "OWN", 256),
        constant, variable,
    });

    auto* ref = new AcDbBlockReference({10, 0, 0}, block);
    auto* value = new AcDbAttribute();
    value->setHeight(1);
    value->setTextString("value");
    value->setColorIndex(0);
    ASSERT_EQ(ref->appendAttribute(value), Acad::eOk);
    const AcDbObjectId onRef = d.add(ref, "REF", 3);
    const AcDbObjectId onOff = d.add(new AcDbBlockReference({20, 0, 0}, block), "OFFREF", 1);
    const AcDbObjectId onFrozen = d.add(new AcDbBlockReference({30, 0, 0}, block), "FROZENREF", 1);

    const Scene s = buildScene(d.db);
    // Lines by layer 0 (the reference's layer colour 4), ByBlock (the reference's 3), own layer (6),
    // then the constant attribute definition's value (layer 0 ByLayer: 4), then the attribute (ByBlock: 3).
    EXPECT_EQ(colorsOf(s, onRef), (std::vector<Rgb>{aciColor(4), aciColor(3), aciColor(6), aciColor(4), aciColor(3)}));
    std::vector<std::string> texts;
    for (const TextItem& t : s.texts)
        texts.push_back(t.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"constant", "value"}));
    // On a layer that is off only the piece with a layer of its own shows; on a frozen one nothing.
    EXPECT_EQ(colorsOf(s, onOff), std::vector<Rgb>{aciColor(6)});
    EXPECT_FALSE(shows(s, onFrozen));
}

// A block that holds a reference to itself used to explode without end.
TEST(SceneBuilder, SelfReferencingBlockIsDrawnOnce)
{
    RenderDrawing d;
    const AcDbObjectId block = d.addBlock("LOOP", {new AcDbLine({0, 0, 0}, {1, 0, 0})});
    AcDbBlockTableRecord* rec = nullptr;
    ASSERT_EQ(acdbOpenObject(rec, block, AcDb::kForWrite), Acad::eOk);
    auto* self = new AcDbBlockReference({5, 0, 0}, block);
    ASSERT_EQ(rec->appendAcDbEntity(self), Acad::eOk);
    self->close();
    rec->close();
    const AcDbObjectId ref = d.add(new AcDbBlockReference({0, 0, 0}, block));
    const Scene s = buildScene(d.db);
    EXPECT_EQ(colorsOf(s, ref).size(), 1u);
}

TEST(SceneBuilder, PieceLimitLeavesTheRestOutWithAWarning)
{
    RenderDrawing d;
    std::vector<AcDbEntity*> lines;
    for (int i = 0; i < 10; ++i)
        lines.push_back(new AcDbLine({0, double(i), 0}, {1, double(i), 0}));
    const AcDbObjectId ref = d.add(new AcDbBlockReference({0, 0, 0}, d.addBlock("TEN", lines)));
    SceneLimits limits;
    limits.maxPiecesPerEntity = 4;
    const Scene s = buildScene(d.db, limits);
    EXPECT_EQ(colorsOf(s, ref).size(), 4u);
    ASSERT_EQ(s.warnings.size(), 1u);
    EXPECT_NE(s.warnings[0].find(ref.handle().toHex()), std::string::npos) << s.warnings[0];
}

TEST(SceneBuilder, GeometryOfCurvesFacesAndTexts)
{
    RenderDrawing d;
    d.add(new AcDbArc({0, 0, 0}, AcGeVector3d::kZAxis, 2.0, 0.0, 1.0));
    auto* face = new AcDbFace({0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0});
    face->makeEdgeInvisibleAt(1);
    d.add(face);
    auto* text = new AcDbText({1, 1, 0}, "Деталь", AcDbObjectId::kNull, 2.5, 0.5);
    d.add(text);
    const Scene s = buildScene(d.db);
    ASSERT_EQ(s.conics.size(), 1u);
    EXPECT_DOUBLE_EQ(s.conics[0].t0, 0.0);
    EXPECT_DOUBLE_EQ(s.conics[0].t1, 1.0);
    EXPECT_NEAR(s.conics[0].at(1.0).x, 2.0 * std::cos(1.0), 1e-12);
    // The face's invisible edge splits its outline into one open run of three edges.
    int runs = 0;
    for (const Primitive& p : s.primitives)
        if (p.kind == PrimitiveKind::kPolyline) {
            ++runs;
            EXPECT_EQ(p.count, 4u);
            EXPECT_EQ(s.points[p.first], (Point2{4, 4}));
        }
    EXPECT_EQ(runs, 1);
    ASSERT_EQ(s.texts.size(), 1u);
    EXPECT_EQ(s.texts[0].text, "Деталь");
    EXPECT_NEAR(s.texts[0].xAxis.x, std::cos(0.5), 1e-12);
    EXPECT_NEAR(s.texts[0].yAxis.x, -std::sin(0.5), 1e-12);
}

// A multiline text used to show nothing. Its lines are drawn where it lays them out; in a block,
// where the reference puts them.
TEST(SceneBuilder, MultilineTextLinesInModelSpaceAndInABlock)
{
    auto mtext = [] {
        // Attached at its top centre: its one line of height 2 stands 2 below it.
        auto* e = new AcDbMText();
        e->setLocation({1, 4, 0});
        e->setContents("Щит");
        e->setTextHeight(2.0);
        e->setAttachment(AcDbMText::kTopCenter);
        return e;
    };
    RenderDrawing d;
    d.add(mtext());
    auto* ref = new AcDbBlockReference({10, 0, 0}, d.addBlock("LABEL", {mtext()}));
    ref->setRotation(std::numbers::pi / 2);
    ref->setScaleFactors(AcGeVector3d(3, 3, 3));
    d.add(ref);
    const Scene s = buildScene(d.db);
    ASSERT_EQ(s.texts.size(), 2u);
    EXPECT_EQ(s.texts[0].text, "Щит");
    EXPECT_EQ(s.texts[0].position, (Point2{1, 2}));
    EXPECT_EQ(s.texts[0].horizontal, AcDb::kTextCenter);
    EXPECT_DOUBLE_EQ(s.texts[0].height, 2.0);
    // Turned a quarter and three times as large about (10, 0): (1, 2) goes to (10 - 6, 3).
    EXPECT_NEAR(s.texts[1].position.x, 4.0, 1e-12);
    EXPECT_NEAR(s.texts[1].position.y, 3.0, 1e-12);
    EXPECT_NEAR(s.texts[1].xAxis.y, 1.0, 1e-12);
    EXPECT_NEAR(s.texts[1].height, 6.0, 1e-12);
    EXPECT_NEAR(s.texts[1].widthFactor, 1.0, 1e-12);
}

TEST(SceneCache, RebuildsOnlyAfterAChange)
{
    RenderDrawing d;
    const AcDbObjectId id = d.line(0, 0, 1, 0);
    const auto first = sceneOf(d.db);
    EXPECT_EQ(sceneOf(d.db), first);
    AcDbLine* line = nullptr;
    ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForWrite), Acad::eOk);
    line->setEndPoint({5, 0, 0});
    line->close();
    const auto second = sceneOf(d.db);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->points[1], (Point2{5, 0}));
    forgetScene(d.db);
    EXPECT_EQ(lastSceneOf(d.db), nullptr);
}

}  // namespace
