// Every kind beyond the basic set, each the exact affine image of what the source shows (option
// kinds all); with kinds basic they are counted as before. Hatch patterns map onto patterns, block
// pieces show the properties they show on screen, texts keep their styles.
#include <cmath>
#include <functional>
#include <numbers>

#include "conversion/entity_dispatcher.h"
#include "conversion/kind_conversions.h"
#include "conversion/output_entities.h"
#include "db/object_pointer.h"
#include "db/text_style_table.h"
#include "module_test_support.h"
#include "projection/module_options.h"
#include "projection/project_point.h"

using namespace ozkpro;

namespace {

// Converts entities one at a time from a source drawing and compares what appears in the target
// with their isometric image. A test builds an entity, convertResident() stores it in the source
// and passes it to convertEntity(), and output() returns clones of the target's model space. The
// id list collects what was created, so that eraseOutputEntities() can empty the target between
// conversions within one test. Kinds that are not drawn show up in the global unprocessedCounts
// instead.
constexpr double kPi = std::numbers::pi;
constexpr AxonometryType kIso = AxonometryType::kIsometric;

// Expected points come from the module's own projection, so these tests show that a conversion
// applies it to the right points, not that its formula is right.
AcGePoint3d iso(const AcGePoint3d& p)
{
    return projectByType(p, kIso);
}

// The image of a unit vector need not have unit length, so callers normalise the result before
// comparing it with a unit direction.
AcGeVector3d isoDirection(const AcGeVector3d& v)
{
    return projectDirection(v, kIso);
}

class KindsTest : public ModuleTest {
protected:
    // Converts an entity of the source drawing's model space opened as the loops open it.
    int convertResident(AcDbEntity* entity, AxonometryType type = kIso)
    {
        // The drawing takes the entity over and it is closed here, so the caller must finish
        // setting it up beforehand and must not use or delete its pointer afterwards.
        const AcDbObjectId id = addToModelSpace(source, entity);
        AcDbEntity* opened = nullptr;
        EXPECT_EQ(acdbOpenAcDbEntity(opened, id, AcDb::kForRead), Acad::eOk);
        // The tests expect 1 for an entity that is fully converted, and also for one that is only
        // counted under kinds basic; a dimension drawn from its points alone gives 0.
        const int result = convertEntity(target, ids, *opened, type);
        // Closed before returning, because TearDown fails a test that leaves an object of either
        // drawing open.
        opened->close();
        return result;
    }
    template <class T> std::vector<std::unique_ptr<AcDbEntity>> only()
    {
        std::vector<std::unique_ptr<AcDbEntity>> out;
        for (auto& e : output())
            if (T::cast(e.get()))
                out.push_back(std::move(e));
        return out;
    }
};

// The raw groups of a multileader. Their order carries the meaning: code 10 occurs three times, in
// the context, in the leader and in the leader line, and only the enclosing section tells them
// apart. Each opening text (300, 302, 304) needs its closing brace (301, 303, 305), innermost
// first. The 12, 22, 32 triple gives the text position (6, 6, 0) that the case expects.
OzkDataGroups noteGroups()
{
    using G = OzkDataGroup;
    return {G(300, std::string("CONTEXT_DATA{")), G(10, 5.0), G(20, 5.0), G(30, 0.0), G(41, 2.5), G(140, 1.0),
            G(290, std::int64_t{1}), G(304, std::string("Note")), G(12, 6.0), G(22, 6.0), G(32, 0.0),
            G(302, std::string("LEADER{")), G(290, std::int64_t{1}), G(291, std::int64_t{1}), G(10, 4.0),
            G(20, 5.0), G(30, 0.0), G(11, 1.0), G(21, 0.0), G(31, 0.0), G(40, 1.0),
            G(304, std::string("LEADER_LINE{")), G(10, 0.0), G(20, 0.0), G(30, 0.0), G(305, std::string("}")),
            G(303, std::string("}")), G(301, std::string("}")), G(170, std::int64_t{1}), G(172, std::int64_t{2})};
}

// One case per kind: the source entity (made in the test's source drawing), and what its picture must be.
struct KindCase {
    const char* name;
    // Returns an entity that no drawing owns yet; convertResident() hands it to the source
    // drawing.
    std::function<AcDbEntity*(AcDbDatabase&)> make;
    // Receives clones that live only for the call, so pointers cast from them must not be kept.
    std::function<void(const std::vector<std::unique_ptr<AcDbEntity>>&)> check;
};

TEST_F(KindsTest, EachKindComesOutAsTheImageOfWhatItShows)
{
    const KindCase cases[] = {
        {"spline: projected control points, the same knots, weights and degree",
         [](AcDbDatabase&) {
             // Degree 2 with three control points needs 3 + 2 + 1 = 6 knots. The middle weight of
             // 0.5 makes the curve rational, so weights lost on the way would be noticed.
             return new AcDbSpline(2, true, false, false, AcGePoint3dArray{{0, 0, 0}, {1, 2, 3}, {4, 0, 1}},
                                   AcGeDoubleArray{0, 0, 0, 1, 1, 1}, AcGeDoubleArray{1, 0.5, 1});
         },
         [](const auto& out) {
             // A failed ASSERT leaves only this lambda: it guards the indexing below, and the loop
             // still goes on to the next kind.
             ASSERT_EQ(out.size(), 1u);
             const auto* s = AcDbSpline::cast(out[0].get());
             ASSERT_TRUE(s);
             EXPECT_EQ(s->nurbs().degree(), 2);
             EXPECT_EQ(s->nurbs().knots(), (AcGeDoubleArray{0, 0, 0, 1, 1, 1}));
             EXPECT_EQ(s->nurbs().weights(), (AcGeDoubleArray{1, 0.5, 1}));
             EXPECT_TRUE(near(s->nurbs().controlPoints()[1], iso({1, 2, 3})));
         }},
        {"multiline text: at the projected point, its size, frame and direction kept",
         [](AcDbDatabase&) {
             auto* t = new AcDbMText();
             // The source text stands upright, facing -Y, while the picture's text must face +Z
             // with the same rotation of 0.5: it is laid flat in the picture, not skewed with the
             // projection.
             t->setNormal({0, -1, 0});
             t->setLocation({1, 2, 3});
             t->setRotation(0.5);
             t->setContents("Щит {\\fArial;ЩР-1}\\Pсеть");
             t->setTextHeight(2.5);
             t->setWidth(40);
             t->setAttachment(AcDbMText::kMiddleCenter);
             t->setLineSpacingFactor(1.5);
             return t;
         },
         [](const auto& out) {
             ASSERT_EQ(out.size(), 1u);
             const auto* t = AcDbMText::cast(out[0].get());
             ASSERT_TRUE(t);
             EXPECT_TRUE(near(t->location(), iso({1, 2, 3})));
             EXPECT_EQ(t->contents(), "Щит {\\fArial;ЩР-1}\\Pсеть");
             EXPECT_DOUBLE_EQ(t->textHeight(), 2.5);
             EXPECT_DOUBLE_EQ(t->width(), 40.0);
             EXPECT_EQ(t->attachment(), AcDbMText::kMiddleCenter);
             EXPECT_DOUBLE_EQ(t->lineSpacingFactor(), 1.5);
             EXPECT_TRUE(near(t->normal(), AcGeVector3d::kZAxis));
             EXPECT_NEAR(t->rotation(), 0.5, 1e-12);
         }},
        {"point", [](AcDbDatabase&) { return new AcDbPoint({1, 2, 3}); },
         [](const auto& out) {
             ASSERT_EQ(out.size(), 1u);
             EXPECT_TRUE(near(AcDbPoint::cast(out[0].get())->position(), iso({1, 2, 3})));
         }},
        {"trace: as a 2D solid, its outline",
         [](AcDbDatabase&) { return new AcDbTrace({0, 0, 0}, {4, 0, 0}, {0, 1, 0}, {4, 1, 0}); },
         [](const auto& out) {
             ASSERT_EQ(out.size(), 4u);
             // The corners are stored in zigzag order, so the outline visits the first, second,
             // fourth and third. Its second line therefore ends at the fourth corner, (4, 1, 0),
             // and not at (0, 1, 0).
             EXPECT_TRUE(near(AcDbLine::cast(out[1].get())->endPoint(), iso({4, 1, 0})));
         }},
        {"ray: through the projected base point along the projected direction",
         [](AcDbDatabase&) { return new AcDbRay({1, 0, 0}, {0, 0, 1}); },
         [](const auto& out) {
             ASSERT_EQ(out.size(), 1u);
             const auto* r = AcDbRay::cast(out[0].get());
             ASSERT_TRUE(r);
             EXPECT_TRUE(near(r->basePoint(), iso({1, 0, 0})));
             EXPECT_TRUE(near(r->unitDir(), isoDirection({0, 0, 1}).normal()));
         }},
        {"construction line", [](AcDbDatabase&) { return new AcDbXline({0, 0, 0}, {1, 1, 0}); },
         [](const auto& out) {
             ASSERT_EQ(out.size(), 1u);
             EXPECT_TRUE(near(AcDbXline::cast(out[0].get())->unitDir(), isoDirection({1, 1, 0}).normal()));
         }},
        {"subdivision mesh: the edges of its base level, each once",
         [](AcDbDatabase&) {
             auto* mesh = new AcDbSubDMesh();
             mesh->setVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
             // Each face is a count followed by that many vertex indices: two triangles, 0-1-2 and
             // 0-2-3. They have six sides, but share the edge 0-2, which leaves the five lines
             // expected.
             mesh->setFaceList({3, 0, 1, 2, 3, 0, 2, 3});
             return mesh;
         },
         [](const auto& out) { EXPECT_EQ(out.size(), 5u); }},
        {"multiline: its element lines",
         [](AcDbDatabase&) {
             auto* m = new AcDbMline();
             const std::vector<OzkMlineElementParams> elements{{{0.5}, {}}, {{-0.5}, {}}};
             m->setVertices({{{0, 0, 0}, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, elements},
                             {{10, 0, 0}, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, elements}});
             return m;
         },
         [](const auto& out) {
             ASSERT_EQ(out.size(), 2u);
             // The second element has offset -0.5 along the Y axis given at each vertex, so its
             // line ends at (10, -0.5, 0), beside the last vertex.
             EXPECT_TRUE(near(AcDbLine::cast(out[1].get())->endPoint(), iso({10, -0.5, 0})));
         }},
        {"leader: its line and its arrowhead as a 2D solid's outline",
         [](AcDbDatabase&) {
             auto* l = new AcDbLeader();
             l->setVertices({{0, 0, 0}, {10, 0, 0}, {12, 2, 0}});
             l->setArrowheadSize(1.0);
             return l;
         },
         [](const auto& out) {
             // Three vertices give two lines, and the arrowhead's outline adds four. The outline
             // follows the leader's own lines, so index 2 is its first side, which starts at the
             // arrow tip on the first vertex.
             ASSERT_EQ(out.size(), 6u);
             EXPECT_TRUE(near(AcDbLine::cast(out[1].get())->endPoint(), iso({12, 2, 0})));
             EXPECT_TRUE(near(AcDbLine::cast(out[2].get())->startPoint(), iso({0, 0, 0})));
         }},
        {"multileader: its leader line, landing, arrowhead and text",
         [](AcDbDatabase&) {
             auto* m = new AcDbMLeader();
             m->setGroups(noteGroups());
             return m;
         },
         [](const auto& out) {
             // Counted by class, so this case does not depend on the order in which the pieces are
             // written.
             int lines = 0, texts = 0;
             for (const auto& e : out) {
                 lines += AcDbLine::cast(e.get()) != nullptr;
                 if (const auto* t = AcDbMText::cast(e.get())) {
                     ++texts;
                     EXPECT_TRUE(near(t->location(), iso({6, 6, 0})));
                 }
             }
             EXPECT_EQ(lines, 2 + 4);  // the leader line, the landing, the arrow's outline
             EXPECT_EQ(texts, 1);
         }},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(convertResident(c.make(source)), 1);
        c.check(output());
        EXPECT_TRUE(unprocessedCounts.empty());
        // Without this the next case would also find this one's entities and its size would be
        // wrong. The source keeps its earlier entities, which does no harm, as only the newly
        // added one is converted.
        eraseOutputEntities(ids);
    }
}

TEST_F(KindsTest, WithKindsBasicTheyAreCountedAsBefore)
{
    ASSERT_TRUE(setOptionValue(OptionId::kKinds, "basic"));
    EXPECT_EQ(convertResident(new AcDbPoint({1, 2, 3})), 1);
    EXPECT_EQ(convertResident(new AcDbHatch()), 1);
    EXPECT_EQ(convertResident(new AcDbPoint({0, 0, 0})), 1);
    EXPECT_TRUE(output().empty());
    // Three entities give two entries, in the order in which the classes were first met; the
    // second point raises the first entry to 2.
    ASSERT_EQ(unprocessedCounts.size(), 2u);
    EXPECT_EQ(unprocessedCounts[0].className, "AcDbPoint");
    EXPECT_EQ(unprocessedCounts[0].count, 2);
    EXPECT_EQ(unprocessedCounts[1].className, "AcDbHatch");
}

// A dimension draws the pieces of its block, as a block reference's pieces would be drawn (on its
// layer where they are on layer "0"); without its block, the lines between its definition points,
// converted in part.
TEST_F(KindsTest, DimensionsDrawTheirBlocksOrTheirPoints)
{
    addLayer(source, "DIMS", 3);
    auto* text = new AcDbMText();
    text->setLocation({5, 1, 0});
    text->setContents("100");
    text->setTextHeight(2.5);
    // The text is set up before this call because addBlock() hands the entities to the block and
    // closes them.
    const AcDbObjectId block = addBlock(source, "*D1", {new AcDbLine({0, 0, 0}, {10, 0, 0}), text});
    auto* drawn = new AcDbRotatedDimension();
    drawn->setDimBlockId(block);
    drawn->setLayer("DIMS");
    EXPECT_EQ(convertResident(drawn), 1);
    const auto copies = output();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_TRUE(near(AcDbLine::cast(copies[0].get())->endPoint(), iso({10, 0, 0})));
    EXPECT_TRUE(near(AcDbMText::cast(copies[1].get())->location(), iso({5, 1, 0})));
    EXPECT_EQ(copies[0]->layer(), "DIMS");

    // Clears the first dimension's pieces so that the two lines counted below belong to the second
    // alone; the copies already taken are clones and stay valid.
    eraseOutputEntities(ids);
    auto* bare = new AcDbAlignedDimension();
    bare->setDefinitionPoint({0, 5, 0});
    bare->setDefiningPoint(0, AcGePoint3d(0, 0, 0));
    bare->setDefiningPoint(1, AcGePoint3d(10, 0, 0));
    // 0 marks the partial result: three points give two lines, and the dimension's text is not
    // among them.
    EXPECT_EQ(convertResident(bare), 0);
    const auto out = output();  // the lines point into it
    const auto lines = ofClass<AcDbLine>(out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(near(lines[1]->endPoint(), iso({10, 0, 0})));
}

// A table draws the pieces of its block.
TEST_F(KindsTest, TablesDrawTheirBlocks)
{
    const AcDbObjectId block = addBlock(source, "*T1", {new AcDbLine({0, 0, 0}, {30, 0, 0})});
    auto* table = new AcDbTable();
    table->setBlockTableRecord(block);
    table->setPosition({1, 1, 0});
    EXPECT_EQ(convertResident(table), 1);
    const auto out = output();  // the lines point into it
    const auto lines = ofClass<AcDbLine>(out);
    ASSERT_EQ(lines.size(), 1u);
    // The table's position moves the block before it is projected: (30, 0, 0) + (1, 1, 0) = (31,
    // 1, 0).
    EXPECT_TRUE(near(lines[0]->endPoint(), iso({31, 1, 0})));
}

// Used to go wrong: the red instrument bubbles of a plan (blocks inserted on a red layer, their pieces
// on layer 0 and ByBlock) came out white, on layer 0. A piece shows its reference's layer and colour,
// level by level; a piece on a layer of its own keeps its own.
TEST_F(KindsTest, RegressionBlockPiecesOnLayerZeroAndByBlockShowTheirReferences)
{
    addLayer(source, "КИП", 1);
    addLayer(source, "Свой", 5);
    auto* circle = new AcDbCircle({0, 0, 0}, AcGeVector3d::kZAxis, 2);
    circle->setColorIndex(0);  // ByBlock
    circle->setLineWeight(AcDb::kLnWtByBlock);
    // On a layer of its own but with colour ByBlock, so layer and colour have to be resolved
    // separately: the first stays, the second comes from the reference.
    auto* own = new AcDbLine({0, 0, 0}, {1, 0, 0});
    own->setLayer("Свой");
    own->setColorIndex(0);
    const AcDbObjectId bubble = addBlock(source, "BUBBLE", {circle, own});
    // The bubble inside another block, itself on layer 0 with colour ByBlock: it takes the outer
    // reference's.
    auto* inner = new AcDbBlockReference({0, 0, 0}, bubble);
    inner->setColorIndex(0);
    inner->setLineWeight(AcDb::kLnWtByBlock);
    const AcDbObjectId outer = addBlock(source, "TAG", {inner});
    // Only this outermost reference has values of its own. The circle's colour goes from 0 to the
    // inner reference's 0 and then to 256 here, and its line weight takes the same way to 0.50 mm.
    auto* reference = new AcDbBlockReference({10, 0, 0}, outer);
    reference->setLayer("КИП");
    reference->setColorIndex(256);
    reference->setLineWeight(AcDb::kLnWt050);
    EXPECT_EQ(convertResident(reference), 1);
    const auto copies = output();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0]->layer(), "КИП");
    EXPECT_EQ(copies[0]->colorIndex(), 256) << "by layer: red, as the layer is";
    EXPECT_EQ(copies[0]->lineWeight(), AcDb::kLnWt050);
    EXPECT_EQ(copies[1]->layer(), "Свой");
    EXPECT_EQ(copies[1]->colorIndex(), 256) << "ByBlock, from the reference";
    // Colour 256 only points at the layer, so the circle is red in the target only if the layer
    // was copied there with its colour 1.
    const auto layer = layerCopy(target, "КИП");
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->color().colorIndex(), 1);
}

// A text of the picture is in a copy of its source's style (name, font, width factor, oblique angle),
// made once; with kinds basic it has no style.
TEST_F(KindsTest, TextsKeepTheirStyles)
{
    AcDbTextStyleTable* table = nullptr;
    ASSERT_EQ(source.getTextStyleTable(table, AcDb::kForWrite), Acad::eOk);
    auto* style = new AcDbTextStyleTableRecord();
    style->setName("ГОСТ");
    style->setFileName("gost.shx");
    style->setXScale(0.8);
    // The angle is in radians: 15 degrees is about 0.262.
    style->setObliquingAngle(15 * kPi / 180);
    AcDbObjectId styleId;
    ASSERT_EQ(table->add(styleId, style), Acad::eOk);
    style->close();
    table->close();
    // Two texts share the style, so a conversion that made a new copy each time would give them
    // different ids below.
    for (int i = 0; i < 2; ++i) {
        auto* text = new AcDbText({0, 0, 0}, "Т1", styleId, 2.5);
        EXPECT_EQ(convertResident(text), 1);
    }
    auto* note = new AcDbMText();
    note->setContents("Т2");
    note->setTextHeight(2.5);
    note->setTextStyle(styleId);
    EXPECT_EQ(convertResident(note), 1);
    const auto copies = output();
    ASSERT_EQ(copies.size(), 3u);
    const AcDbObjectId copied = AcDbText::cast(copies[0].get())->textStyle();
    EXPECT_EQ(AcDbText::cast(copies[1].get())->textStyle(), copied);
    // Multiline text goes through a different entity class but must find the same copied record.
    EXPECT_EQ(AcDbMText::cast(copies[2].get())->textStyle(), copied);
    AcDbObjectPointer<AcDbTextStyleTableRecord> record(copied, AcDb::kForRead);
    ASSERT_TRUE(record);
    // The style must belong to the target: an id that still led into the source drawing would have
    // the right name and font too.
    EXPECT_EQ(record->database(), &target);
    EXPECT_EQ(record->name(), "ГОСТ");
    EXPECT_EQ(record->fileName(), "gost.shx");
    EXPECT_DOUBLE_EQ(record->xScale(), 0.8);
    EXPECT_DOUBLE_EQ(record->obliquingAngle(), 15 * kPi / 180);
    // Closed by hand, as the pointer would otherwise hold the record open through the erasing and
    // the conversion that follow.
    record.close();

    eraseOutputEntities(ids);
    ASSERT_TRUE(setOptionValue(OptionId::kKinds, "basic"));
    EXPECT_EQ(convertResident(new AcDbText({0, 0, 0}, "Т3", styleId, 2.5)), 1);
    // The temporary vector lives until the end of this statement, so the cast pointer is still
    // valid when its style is read.
    EXPECT_TRUE(AcDbText::cast(output()[0].get())->textStyle().isNull());
}

}  // namespace
