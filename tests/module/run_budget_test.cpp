// The run's budget: the picture counted before it is drawn, through blocks and grids without taking
// them apart, the refusal of one too large, and the same bound held while drawing.
#include <stdexcept>
#include <string>

#include "conversion/entity_dispatcher.h"
#include "conversion/picture_estimate.h"
#include "db/object_pointer.h"
#include "editor_test_support.h"
#include "ed/selection.h"
#include "module_test_support.h"
#include "projection/module_options.h"
#include "runs/entity_loops.h"

using namespace ozkpro;

namespace {

constexpr AxonometryType kIso = AxonometryType::kIsometric;

// Blocks B1 ... B<depth> over the given one, each inserting the one below twice; the top one's id.
AcDbObjectId fanOfBlocksOver(AcDbDatabase& db, AcDbObjectId block, int depth)
{
    for (int level = 1; level <= depth; ++level)
        block = addBlock(db, "B" + std::to_string(level),
                         {new AcDbBlockReference({0, 0, 0}, block), new AcDbBlockReference({0, 1, 0}, block)});
    return block;
}

// The same over B0, which holds one line: 2^depth lines.
AcDbObjectId fanOfBlocks(AcDbDatabase& db, int depth)
{
    return fanOfBlocksOver(db, addBlock(db, "B0", {new AcDbLine({0, 0, 0}, {1, 0, 0})}), depth);
}

AcDbMInsertBlock* grid(AcDbObjectId block, int columns, int rows)
{
    auto* g = new AcDbMInsertBlock;
    g->setBlockTableRecord(block);
    g->setColumns(columns);
    g->setRows(rows);
    return g;
}

// The entity named by id, open for read as the loops open it.
PictureSize estimateOf(PictureEstimate& estimate, AcDbObjectId id)
{
    const AcDbObjectPointer<AcDbEntity> entity(id, AcDb::kForRead);
    return estimate.of(*entity);
}

class RunBudgetTest : public ModuleTest {
protected:
    // Adds a reference to the block inserted to the block into.
    void insertInto(AcDbObjectId into, AcDbObjectId inserted)
    {
        AcDbBlockTableRecord* record = nullptr;
        ASSERT_EQ(acdbOpenObject(record, into, AcDb::kForWrite), Acad::eOk);
        auto* reference = new AcDbBlockReference({1, 0, 0}, inserted);
        EXPECT_EQ(record->appendAcDbEntity(reference), Acad::eOk);
        reference->close();
        record->close();
    }

    std::string runModelSpace()
    {
        EditorScope editor;
        convertModelSpace(source, target, kIso);
        return editor.text();
    }
};

// A mesh of no grid, so estimated at nothing, that comes apart into the given number of lines.
class ManyLines : public AcDbPolygonMesh {
public:
    explicit ManyLines(int lines) : m_lines(lines) {}
    Acad::ErrorStatus explode(AcDbVoidPtrArray& pieces) const override
    {
        for (int i = 0; i < m_lines; ++i)
            pieces.push_back(new AcDbLine({0, 0, 0}, {1, double(i), 0}));
        return Acad::eOk;
    }
    AcDbObject* clone() const override { return new ManyLines(*this); }

private:
    int m_lines;
};

}  // namespace

TEST_F(RunBudgetTest, TheEstimateFollowsEachKindAndMultipliesThroughBlocksAndGrids)
{
    const int spans = projectionSettings.segmentCount;
    const std::uint64_t curve = static_cast<std::uint64_t>(spans) + 1;
    auto* polyline = new AcDbPolyline;
    polyline->addVertexAt(0, {0, 0}, 1.0);  // an arc segment, then a straight one
    polyline->addVertexAt(1, {1, 0}, 0.0);
    polyline->addVertexAt(2, {2, 1}, 0.0);
    auto* mesh = new AcDbPolygonMesh;
    mesh->setMSize(32767);
    mesh->setNSize(32767);
    for (int i = 0; i < 4; ++i)
        mesh->appendVertex(new AcDbPolygonMeshVertex({double(i % 2), double(i / 2), 0}));
    const AcDbObjectId pair = addBlock(source, "Pair", {new AcDbLine({0, 0, 0}, {1, 0, 0}),
                                                       new AcDbCircle({0, 0, 0}, AcGeVector3d::kZAxis, 1)});
    const AcDbObjectId self = addBlock(source, "Self", {new AcDbLine({0, 0, 0}, {1, 0, 0})});
    insertInto(self, self);
    const AcDbObjectId row = addBlock(source, "Row", {grid(pair, 1000, 1000)});

    struct Case {
        const char* what;
        AcDbEntity* entity;
        PictureSize expected;
    };
    const Case cases[] = {
        {"a line", new AcDbLine({0, 0, 0}, {1, 1, 1}), {1, 0}},
        {"a circle, a spline through every span's end", new AcDbCircle({0, 0, 0}, AcGeVector3d::kZAxis, 2), {1, curve}},
        {"a polyline's arc and line", polyline, {3, curve}},
        {"a mesh by its vertices, not its header: a quad each at most", mesh, {16, 0}},
        {"a 3 x 2 grid of a line and a circle", grid(pair, 3, 2), {12, 6 * curve}},
        {"a grid of no rows", grid(pair, 3, 0), {0, 0}},
        {"a block that inserts itself, entered once", new AcDbBlockReference({0, 0, 0}, self), {1, 0}},
        {"a grid of grids", grid(row, 1000, 1000), {2'000'000'000'000, 1'000'000'000'000 * curve}},
        {"blocks that fan out 30 levels", new AcDbBlockReference({0, 0, 0}, fanOfBlocks(source, 30)), {1u << 30, 0}},
    };
    PictureEstimate estimate(spans);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PictureSize size = estimateOf(estimate, addToModelSpace(source, c.entity));
        EXPECT_EQ(size.entities, c.expected.entities);
        EXPECT_EQ(size.points, c.expected.points);
    }
}

// Blocks B0 ... B29 each inserting the next twice, with one line at the bottom: 2^30 lines from 30 KB.
// Depth 20 took 441 MB and depth 30 was killed by the system with every open drawing.
// Drawn as symbols, a grid of a flat block gives one reference a cell, and the block once.
TEST_F(RunBudgetTest, BlocksDrawnAsSymbolsCountTheirReferencesAndTheirDefinitionOnce)
{
    const AcDbObjectId flat = addBlock(source, "Flat", {new AcDbLine({0, 0, 0}, {1, 0, 0}),
                                                       new AcDbLine({0, 0, 0}, {0, 1, 0})});
    const AcDbObjectId first = addToModelSpace(source, grid(flat, 300, 200));
    const AcDbObjectId second = addToModelSpace(source, new AcDbBlockReference({0, 0, 0}, flat));
    const struct Defaults {
        ~Defaults() { resetOptions(); }
    } defaults;
    ASSERT_TRUE(setOptionValue(OptionId::kBlocks, "symbol"));
    PictureEstimate estimate(projectionSettings.segmentCount);
    EXPECT_EQ(estimateOf(estimate, first).entities, 60000u + 2u);
    EXPECT_EQ(estimateOf(estimate, second).entities, 1u);
    resetOptions();
    PictureEstimate exploded(projectionSettings.segmentCount);
    EXPECT_EQ(estimateOf(exploded, first).entities, 120000u);
}

TEST_F(RunBudgetTest, APictureTooLargeIsRefusedInOneLineAndNothingIsDrawn)
{
    const AcDbObjectId deep = addToModelSpace(source, new AcDbBlockReference({0, 0, 0}, fanOfBlocks(source, 30)));
    addToModelSpace(source, new AcDbLine({0, 0, 0}, {1, 0, 0}));
    EXPECT_EQ(runModelSpace(), "\nАксонометрия не построена: изображение слишком велико (1073741825 элементов, ссылка " +
                                   deep.handle().toHex() + ")\n");
    EXPECT_TRUE(output().empty());
    EXPECT_FALSE(ozkEditor().progress().isActive());

    // The selection loop refuses it the same way, counting only what is selected.
    EditorScope editor;
    const ads_name set = ozkEditor().selections().newSet({deep});
    convertSelection(target, ids, set, 1, kIso);
    acedSSFree(set);
    EXPECT_NE(editor.text().find("изображение слишком велико (1073741824 элемента, ссылка"), std::string::npos);
    EXPECT_TRUE(ids.empty());
}

// Blocks fanning out 30 levels into a block that inserts the top one again drew nothing and would have
// taken apart two billion references, half an hour of them.
TEST_F(RunBudgetTest, ARunThatWouldTakeApartTooManyPiecesIsRefusedToo)
{
    const AcDbObjectId bottom = addBlock(source, "Bottom", {});
    const AcDbObjectId top = fanOfBlocksOver(source, bottom, 30);
    insertInto(bottom, top);
    const AcDbObjectId cyclic = addToModelSpace(source, new AcDbBlockReference({0, 0, 0}, top));
    // Each level takes apart its two references and what they hold: 2 (1 + the level below).
    std::uint64_t pieces = 1;
    for (int level = 1; level <= 30; ++level)
        pieces = 2 * (1 + pieces);
    EXPECT_EQ(runModelSpace(), "\nАксонометрия не построена: изображение слишком велико (" + std::to_string(pieces) +
                                   " элементов, ссылка " + cyclic.handle().toHex() + ")\n");
    EXPECT_TRUE(output().empty());
}

TEST_F(RunBudgetTest, APictureOf16384LinesThrough14LevelsIsDrawn)
{
    addToModelSpace(source, new AcDbBlockReference({0, 0, 0}, fanOfBlocks(source, 14)));
    EXPECT_EQ(runModelSpace(), "");
    EXPECT_EQ(output().size(), 16384u);
}

// A picture larger than its estimate stops at the bound while it is drawn: what it drew is erased and
// the run's line names the entity it was drawing.
TEST_F(RunBudgetTest, ThePictureIsHeldToTheBoundWhileItIsDrawn)
{
    addToModelSpace(source, new AcDbLine({0, 0, 0}, {1, 0, 0}));
    const AcDbObjectId many = addToModelSpace(source, new ManyLines(10));
    pictureBudget.armed = true;
    pictureBudget.maxEntities = 5;
    pictureBudget.maxBytes = PictureSize::kCeiling;
    {
        const AcDbObjectPointer<AcDbEntity> entity(many, AcDb::kForRead);
        pictureBudget.startEntity(*entity);
        try {
            convertEntity(target, ids, *entity, kIso);
            ADD_FAILURE() << "the picture went past its bound";
        } catch (const PictureTooLarge& e) {
            EXPECT_EQ(e.entities(), 6u);
            EXPECT_EQ(e.source(), many.handle());
            EXPECT_FALSE(e.sourceIsReference());
        }
    }
    EXPECT_EQ(output().size(), 5u) << "the entity past the bound was never appended";
    pictureBudget = PictureBudget{};
}

// The loop's handling of a picture past its bound while drawing: the same as for a run that cannot go
// on, with the reason in words, and no entity's own failure swallows it.
TEST_F(RunBudgetTest, ARunPastItsBoundWhileDrawingErasesWhatItDrew)
{
    struct Overrun : AcDbCircle {
        Overrun() : AcDbCircle({0, 0, 0}, AcGeVector3d::kZAxis, 1.0) {}
        Acad::ErrorStatus getPointAtDist(double, AcGePoint3d&) const override
        {
            throw PictureTooLarge(10'000'001, AcDbHandle(0x2A), true);
        }
        AcDbObject* clone() const override { return new Overrun(*this); }
    };
    addToModelSpace(source, new AcDbLine({0, 0, 0}, {1, 0, 0}));
    addToModelSpace(source, new AcDbBlockReference({0, 0, 0}, addBlock(source, "O", {new Overrun})));
    EXPECT_EQ(runModelSpace(), "\nАксонометрия не построена: изображение слишком велико (10000001 элемент, ссылка 2A). "
                               "Созданные элементы удалены\n");
    EXPECT_TRUE(output().empty());
    EXPECT_FALSE(pictureBudget.armed) << "the budget ends with its run";
}
