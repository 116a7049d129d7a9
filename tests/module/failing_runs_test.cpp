// Runs over drawings that cannot be drawn whole: blocks that nest without end, host calls that fail,
// pictures that overflow. Each entity fails alone, and a run that cannot go on leaves nothing behind.
#include <new>
#include <stdexcept>
#include <string>

#include "editor_test_support.h"
#include "ed/editor.h"
#include "ed/selection.h"
#include "module_test_support.h"
#include "conversion/entity_dispatcher.h"
#include "conversion/explode_conversion.h"
#include "projection/project_point.h"
#include "runs/entity_loops.h"
#include "runs/lisp_entry.h"
#include "runs/new_drawing_run.h"
#include "ap/document_manager.h"

using namespace ozkpro;

namespace {

constexpr AxonometryType kIso = AxonometryType::kIsometric;
constexpr const char* kOnePartly = "\nне обработан или обработан не полностью 1 элемент\n";

// A circle whose distance evaluation throws, as a host call does that gives up inside its own code.
template <class Failure>
class ThrowingCircle : public AcDbCircle {
public:
    ThrowingCircle() : AcDbCircle({0, 0, 0}, AcGeVector3d::kZAxis, 1.0) {}
    Acad::ErrorStatus getPointAtDist(double, AcGePoint3d&) const override { throw Failure(); }
    AcDbObject* clone() const override { return new ThrowingCircle(*this); }
};

struct HostFailure : std::runtime_error {
    HostFailure() : std::runtime_error("banded system: coefficient outside the band") {}
};

AcDbObjectId blockId(const AcDbDatabase& db, const std::string& name)
{
    AcDbBlockTable* blocks = nullptr;
    EXPECT_EQ(db.getSymbolTable(blocks, AcDb::kForRead), Acad::eOk);
    AcDbObjectId id;
    EXPECT_EQ(blocks->getAt(name, id), Acad::eOk) << name;
    blocks->close();
    return id;
}

// Adds a reference to the block named inserted to the block named into.
void insertInto(AcDbDatabase& db, const std::string& into, const std::string& inserted,
                const AcGePoint3d& at = {2, 0, 0})
{
    AcDbBlockTableRecord* record = nullptr;
    ASSERT_EQ(acdbOpenObject(record, blockId(db, into), AcDb::kForWrite), Acad::eOk);
    auto* reference = new AcDbBlockReference(at, blockId(db, inserted));
    EXPECT_EQ(record->appendAcDbEntity(reference), Acad::eOk);
    reference->close();
    record->close();
}

class FailingRunsTest : public ModuleTest {
protected:
    // The live entities of the target's model space (erased ones are not part of the picture).
    std::size_t drawn() { return output().size(); }

    std::string runModelSpace()
    {
        EditorScope editor;
        convertModelSpace(source, target, kIso);
        return editor.text();
    }
};

}  // namespace

// A block that inserted itself was exploded without end, and the run died of a stack overflow.
TEST_F(FailingRunsTest, RegressionBlocksThatContainThemselvesAreDrawnOnceAndReportedInPart)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> inserts;  // (into, inserted)
        std::size_t lines;
    };
    const Case cases[] = {
        {"a block inserting itself", {{"A", "A"}}, 1},
        {"two blocks inserting each other", {{"A", "B"}, {"B", "A"}}, 2},
        {"a block inserting itself one level down", {{"A", "B"}, {"B", "B"}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AcDbDatabase db(true), out(true);
        projectionSettings.sourceDatabase = &db;
        addBlock(db, "A", {new AcDbLine({0, 0, 0}, {1, 0, 0})});
        addBlock(db, "B", {new AcDbLine({0, 0, 0}, {0, 1, 0})});
        for (const auto& [into, inserted] : c.inserts)
            insertInto(db, into, inserted);
        addToModelSpace(db, new AcDbBlockReference({0, 0, 0}, blockId(db, "A")));
        addToModelSpace(db, new AcDbLine({5, 5, 5}, {6, 6, 6}));  // the run goes on after the reference

        EditorScope editor;
        convertModelSpace(db, out, kIso);
        EXPECT_EQ(editor.text(), kOnePartly);
        EXPECT_EQ(ofClass<AcDbLine>(modelSpaceCopies(out)).size(), c.lines + 1);
        EXPECT_TRUE(db.openObjects().empty());
        EXPECT_TRUE(out.openObjects().empty());
    }
}

TEST_F(FailingRunsTest, NestingDeeperThanTheLimitIsCutThereAndABlockUsedTwiceSideBySideIsNoCycle)
{
    // A chain of blocks, each holding a line and a reference to the next.
    const std::size_t depth = kMaxBlockNesting + 6;
    for (std::size_t i = 0; i < depth; ++i)
        addBlock(source, "L" + std::to_string(i), {new AcDbLine({0, 0, 0}, {1, 0, 0})});
    for (std::size_t i = 0; i + 1 < depth; ++i)
        insertInto(source, "L" + std::to_string(i), "L" + std::to_string(i + 1));
    addToModelSpace(source, new AcDbBlockReference({0, 0, 0}, blockId(source, "L0")));
    EXPECT_EQ(runModelSpace(), kOnePartly);
    EXPECT_EQ(drawn(), kMaxBlockNesting);

    AcDbDatabase out(true);
    CreatedIdList twiceIds;
    addBlock(source, "Pair", {});
    insertInto(source, "Pair", "L" + std::to_string(depth - 1), {0, 0, 0});
    insertInto(source, "Pair", "L" + std::to_string(depth - 1), {0, 5, 0});
    AcDbBlockReference pair({0, 0, 0}, blockId(source, "Pair"));
    EXPECT_EQ(convertEntity(out, twiceIds, pair, kIso), 1);
    EXPECT_EQ(twiceIds.size(), 2u);
}

// A host exception in the middle of an entity left objects open, the status bar up, what the entity
// had drawn so far in the picture, and the rest of the drawing unconverted.
TEST_F(FailingRunsTest, RegressionAnEntityWhoseConversionThrowsIsTakenBackAndTheRunGoesOn)
{
    addToModelSpace(source, new AcDbLine({0, 0, 0}, {1, 0, 0}));
    addToModelSpace(source, new ThrowingCircle<HostFailure>);
    // Its first segment is drawn before its last vertex overflows the picture.
    auto* overflowing = new AcDb3dPolyline;
    for (const AcGePoint3d& p : {AcGePoint3d{0, 0, 0}, AcGePoint3d{1, 0, 0}, AcGePoint3d{1.5e308, -1.5e308, 1.5e308}})
        overflowing->appendVertex(new AcDb3dPolylineVertex(p));
    addToModelSpace(source, overflowing);
    const AcDbObjectId block = addBlock(source, "Mixed", {new AcDbLine({0, 0, 0}, {0, 1, 0}), new ThrowingCircle<HostFailure>});
    addToModelSpace(source, new AcDbBlockReference({0, 0, 0}, block));
    addToModelSpace(source, new AcDbLine({0, 0, 0}, {0, 0, 1}));

    EXPECT_EQ(runModelSpace(), "\nне обработано или обработано не полностью 3 элемента\n");
    const auto copies = output();
    const auto lines = ofClass<AcDbLine>(copies);
    ASSERT_EQ(copies.size(), 3u) << "the two lines and the block's line, nothing of the failed entities";
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(near(lines[0]->endPoint(), projectByType({1, 0, 0}, kIso)));
    EXPECT_TRUE(near(lines[1]->endPoint(), projectByType({0, 1, 0}, kIso)));
    EXPECT_TRUE(near(lines[2]->endPoint(), projectByType({0, 0, 1}, kIso)));
    EXPECT_FALSE(ozkEditor().progress().isActive());
}

// A line to the limits of a double projected to -inf, and -inf went into the saved drawing.
TEST_F(FailingRunsTest, RegressionAnEntityWhosePictureIsNotFiniteIsNotDrawnAndCountsInPart)
{
    addToModelSpace(source, new AcDbLine({0, 0, 0}, {1.5e308, -1.5e308, 1.5e308}));
    addToModelSpace(source, new AcDbText({1.7e308, -1.7e308, 0}, "far"));
    addToModelSpace(source, new AcDbCircle({1e308, 0, 0}, AcGeVector3d::kZAxis, 1e308));
    EXPECT_EQ(runModelSpace(), "\nне обработано или обработано не полностью 3 элемента\n");
    EXPECT_EQ(drawn(), 0u);
}

// An exception that ended a run kept its tally, so the next run, on another drawing, reported classes
// it never met.
TEST_F(FailingRunsTest, RegressionEveryRunReportsOnlyTheClassesItMet)
{
    recordUnprocessed("AcDbHatch");  // left over from a run that never reached its report
    addToModelSpace(source, new AcDbLine({0, 0, 0}, {1, 0, 0}));
    EXPECT_EQ(runModelSpace(), "");
}

// When the run itself cannot go on (no memory left), what it made is erased, the status bar comes
// back, and one line says why; the next run starts clean.
TEST_F(FailingRunsTest, ARunThatCannotGoOnErasesWhatItMadeAndSaysWhy)
{
    addToModelSpace(source, unmodelled("AcDbHatch", "HATCH"));
    addToModelSpace(source, new AcDbLine({0, 0, 0}, {1, 0, 0}));
    addToModelSpace(source, new ThrowingCircle<std::bad_alloc>);
    addToModelSpace(source, new AcDbLine({0, 0, 0}, {2, 0, 0}));
    EXPECT_EQ(runModelSpace(), "\nАксонометрия не построена: не хватает памяти. Созданные элементы удалены\n");
    EXPECT_EQ(drawn(), 0u);
    EXPECT_FALSE(ozkEditor().progress().isActive());

    // The selection loop empties the run's list too, so an in-place run has nothing to drag.
    AcDbDatabase other(true);
    projectionSettings.sourceDatabase = &other;
    const AcDbObjectId line = addToModelSpace(other, new AcDbLine({0, 0, 0}, {1, 0, 0}));
    const AcDbObjectId failing = addToModelSpace(other, new ThrowingCircle<std::bad_alloc>);
    EditorScope editor;
    const ads_name set = ozkEditor().selections().newSet({line, failing});
    convertSelection(other, ids, set, 2, kIso);
    acedSSFree(set);
    EXPECT_TRUE(ids.empty());
    EXPECT_EQ(modelSpaceCopies(other).size(), 2u) << "only the source entities are left";
    EXPECT_EQ(editor.text(), "\nАксонометрия не построена: не хватает памяти. Созданные элементы удалены\n");
    EXPECT_TRUE(other.openObjects().empty());
}

// When the host refused the new drawing of a LISP run (SDI back at 1 by the time the run began), the
// selection run went on in the current drawing and drew the picture into its own source.
TEST_F(FailingRunsTest, RegressionALispRunWhoseNewDrawingIsRefusedDrawsNothing)
{
    auto drawing = std::make_unique<AcDbDatabase>(true);
    addToModelSpace(*drawing, new AcDbLine({0, 0, 0}, {1, 2, 3}));
    AcDbDatabase* sourceDrawing = drawing.get();
    acDocManager->setCurDocument(acDocManager->addDocument(std::move(drawing), "source.dxf"));
    resbuf sdi;
    sdi.restype = RTSHORT;
    sdi.resval.rint = 1;
    ASSERT_EQ(acedSetVar("SDI", &sdi), RTNORM);
    {
        EditorScope editor("ALL\n\n");
        projectionSettings.selectEntities = true;
        acDocManager->executeInApplicationContext(newDrawingRun, const_cast<char*>(kTemplateDrawing));
        EXPECT_NE(editor.text().find("SDI"), std::string::npos) << editor.text();  // the host's reason
    }
    sdi.resval.rint = 0;
    acedSetVar("SDI", &sdi);
    projectionSettings.selectEntities = false;
    EXPECT_EQ(acDocManager->documentCount(), 1);
    EXPECT_EQ(modelSpaceIds(*sourceDrawing).size(), 1u);
    acDocManager->closeAll();
}

// A segment count of 0 or 1 dropped every circle while the run reported success, and 10 000 took
// gigabytes. Whatever way a count outside 4..1000 reaches the settings, every run refuses it with one
// line naming the bounds and draws nothing.
TEST_F(FailingRunsTest, RegressionEveryRunRefusesASegmentCountOutsideItsBounds)
{
    auto drawing = std::make_unique<AcDbDatabase>(true);
    addToModelSpace(*drawing, new AcDbCircle({0, 0, 0}, {0, 0, 1}, 5));
    acDocManager->setCurDocument(acDocManager->addDocument(std::move(drawing), "source.dxf"));
    resbuf kind;
    kind.restype = RTSHORT;
    kind.resval.rint = 0;
    kind.rbnext = nullptr;
    for (int count : {-5, 0, 1, 3, 1001, 10000}) {
        SCOPED_TRACE(count);
        projectionSettings.segmentCount = count;
        EditorScope editor("ALL\n\n");
        EXPECT_EQ(runConversion(&kind, true), RTERROR);
        EXPECT_EQ(runConversion(&kind, false), RTERROR);
        convertModelSpaceToNewDrawing(kIso);
        const std::string line = "\nКоличество сегментов — от 4 до 1000\n";
        EXPECT_EQ(editor.text(), line + line + line);
        EXPECT_EQ(acDocManager->documentCount(), 1);
    }
    projectionSettings.segmentCount = kLoadTimeSegmentCount;
    acDocManager->closeAll();
}
