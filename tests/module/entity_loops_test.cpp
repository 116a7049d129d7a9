// The loops over a selection and over model space: layer skips, progress, counts and their report lines.
#include <string>
#include <vector>

#include "ed/selection.h"
#include "ed/user_break.h"
#include "editor_test_support.h"
#include "module_test_support.h"
#include "runs/dialog_progress.h"
#include "runs/entity_loops.h"
#include "runs/user_break.h"
#include "ui/controls.h"

using namespace ozkpro;

namespace {

constexpr AxonometryType kIso = AxonometryType::kIsometric;

// A progress bar window that records every message the loop sends it.
class RecordingProgress : public CProgressCtrl {
public:
    RecordingProgress() { EXPECT_TRUE(Create(0, RECT{0, 0, 100, 10}, nullptr, 208)); }
    struct Message {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Message> messages;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        messages.push_back({message, wParam, lParam});
        return CProgressCtrl::WindowProc(message, wParam, lParam);
    }
};

class EntityLoopsTest : public ModuleTest {
protected:
    void TearDown() override
    {
        axonometryDialogProgress = nullptr;
        ModuleTest::TearDown();
    }
    // A block whose body has no shape to draw: a reference that is converted only in part.
    AcDbObjectId bodyBlock()
    {
        if (!m_bodyBlock.isNull())
            return m_bodyBlock;
        AcDbBlockTable* blocks = nullptr;
        EXPECT_EQ(source.getSymbolTable(blocks, AcDb::kForWrite), Acad::eOk);
        auto* record = new AcDbBlockTableRecord;
        record->setName("WithBody");
        EXPECT_EQ(blocks->add(m_bodyBlock, record), Acad::eOk);
        blocks->close();
        auto* body = new AcDbBody;
        EXPECT_EQ(record->appendAcDbEntity(body), Acad::eOk);
        body->close();
        record->close();
        return m_bodyBlock;
    }
    void addPartlyConverted(int n)
    {
        for (int i = 0; i < n; ++i)
            addToModelSpace(source, new AcDbBlockReference({0, 0, 0}, bodyBlock()));
    }
    AcDbObjectId m_bodyBlock;
};

}  // namespace

TEST_F(EntityLoopsTest, UnconvertedCountTakesThePluralOfItsLastDigit)
{
    struct Case {
        int count;
        const char* line;
    };
    const Case cases[] = {
        {1, "\nне обработан или обработан не полностью 1 элемент\n"},
        {4, "\nне обработано или обработано не полностью 4 элемента\n"},
        {5, "\nне обработаны или обработаны не полностью 5 элементов\n"},
        {11, "\nне обработан или обработан не полностью 11 элемент\n"},
        {12, "\nне обработано или обработано не полностью 12 элемента\n"},
        {21, "\nне обработан или обработан не полностью 21 элемент\n"},
        {25, "\nне обработаны или обработаны не полностью 25 элементов\n"},
        {10, "\nне обработаны или обработаны не полностью 10 элементов\n"},
    };
    for (const Case& c : cases) {
        EditorScope editor;
        reportUnconverted(c.count);
        EXPECT_EQ(editor.text(), c.line);
    }
}

TEST_F(EntityLoopsTest, UnhandledClassesGetOneLineEachInTheOrderFirstMetAndNoFailureLine)
{
    for (const auto& [cls, dxf, n] : std::vector<std::tuple<const char*, const char*, int>>{
             {"AcDbHatch", "HATCH", 2}, {"AcDbRasterImage", "IMAGE", 2}, {"AcDbHatch", "HATCH", 1},
             {"AcDbMText", "MTEXT", 1}, {"AcDbPoint", "POINT", 1}, {"AcDbTrace", "TRACE", 1},
             {"AcDbAlignedDimension", "DIMENSION", 4}})
        for (int i = 0; i < n; ++i)
            addToModelSpace(source, unmodelled(cls, dxf));
    EditorScope editor;
    convertModelSpace(source, target, kIso);
    EXPECT_EQ(editor.text(),
              "\nне обработано AcDbHatch - 3 штук\n"
              "\nне обработано AcDbRasterImage - 2 штук\n"
              "\nне обработано AcDbMText - 1 штук\n"
              "\nне обработано AcDbPoint - 1 штук\n"
              "\nне обработано AcDbTrace - 1 штук\n"
              "\nне обработано AcDbAlignedDimension - 4 штук\n");
    EXPECT_TRUE(unprocessedCounts.empty());
    EXPECT_TRUE(output().empty());
}

TEST_F(EntityLoopsTest, EmptyModelSpaceSaysSoAndTouchesNoProgressDisplay)
{
    RecordingProgress bar;
    axonometryDialogProgress = &bar;
    EditorScope editor;
    convertModelSpace(source, target, kIso);
    EXPECT_EQ(editor.text(), "\nНе найдено ни одного элемента!\n");
    EXPECT_TRUE(bar.messages.empty());
    EXPECT_FALSE(ozkEditor().progress().isActive());
}

TEST_F(EntityLoopsTest, EntitiesOnFrozenOrOffLayersAreSkippedLockedOnesConverted)
{
    addLayer(source, "Frozen", 1, /*frozen*/ true);
    addLayer(source, "Off", 2, false, /*off*/ true);
    addLayer(source, "Locked", 3, false, false, /*locked*/ true);
    for (const char* layer : {"Frozen", "Off", "Locked", "0"}) {
        auto* line = new AcDbLine({0, 0, 0}, {1, 0, 0});
        line->setLayer(layer);
        addToModelSpace(source, line);
    }
    EditorScope editor;
    convertModelSpace(source, target, kIso);
    const auto copies = output();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0]->layer(), "Locked");
    EXPECT_EQ(copies[1]->layer(), "0");
    EXPECT_EQ(editor.text(), "");
}

TEST_F(EntityLoopsTest, LayerThatCannotBeFoundCountsAsVisible)
{
    AcDbLine line;
    line.setLayer("NotInTheTable");
    EXPECT_FALSE(isLayerOffOrFrozen(&line));
    EXPECT_FALSE(isLayerOffOrFrozen(nullptr));
    projectionSettings.sourceDatabase = nullptr;
    EXPECT_FALSE(isLayerOffOrFrozen(&line));
}

TEST_F(EntityLoopsTest, PartlyConvertedEntitiesAreReportedAfterTheClassLines)
{
    addPartlyConverted(2);
    addToModelSpace(source, unmodelled("AcDbHatch", "HATCH"));
    addToModelSpace(source, new AcDbLine({0, 0, 0}, {1, 0, 0}));
    EditorScope editor;
    convertModelSpace(source, target, kIso);
    EXPECT_EQ(editor.text(),
              "\nТело в блоке не изображено: нет данных формы\n"
              "\nТело в блоке не изображено: нет данных формы\n"
              "\nне обработано AcDbHatch - 1 штук\n"
              "\nне обработано или обработано не полностью 2 элемента\n");
    EXPECT_EQ(output().size(), 1u);
}

TEST_F(EntityLoopsTest, SelectionLoopConvertsItsSetAndEachRunReportsOnlyItsOwnClasses)
{
    const AcDbObjectId hatch = addToModelSpace(source, unmodelled("AcDbHatch", "HATCH"));
    const AcDbObjectId line = addToModelSpace(source, new AcDbLine({0, 0, 0}, {1, 0, 0}));
    addToModelSpace(source, unmodelled("AcDbMText", "MTEXT"));
    EditorScope editor;
    const ads_name set = ozkEditor().selections().newSet({hatch, line});
    convertSelection(target, ids, set, 2, kIso);
    acedSSFree(set);
    EXPECT_EQ(editor.text(), "\nне обработано AcDbHatch - 1 штук\n");
    EXPECT_EQ(ids.size(), 1u);
    EXPECT_FALSE(ozkEditor().progress().isActive());

    editor.clear();
    convertModelSpace(source, target, kIso);
    EXPECT_EQ(editor.text(), "\nне обработано AcDbHatch - 1 штук\n\nне обработано AcDbMText - 1 штук\n");
}

TEST_F(EntityLoopsTest, SelectionLoopPassesOverNamesItCannotOpen)
{
    const AcDbObjectId line = addToModelSpace(source, new AcDbLine({0, 0, 0}, {1, 0, 0}));
    const AcDbObjectId erased = addToModelSpace(source, new AcDbLine({0, 0, 0}, {2, 0, 0}));
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(entity, erased, AcDb::kForWrite), Acad::eOk);
    entity->erase();
    entity->close();
    EditorScope editor;
    const ads_name set = ozkEditor().selections().newSet({erased, line});
    convertSelection(target, ids, set, 3, kIso);  // one index more than the set holds
    acedSSFree(set);
    EXPECT_EQ(ids.size(), 1u);
    EXPECT_EQ(editor.text(), "");
}

TEST_F(EntityLoopsTest, DialogBarFollowsTheModelSpaceLoopAndReturnsToItsStart)
{
    for (int i = 0; i < 3; ++i)
        addToModelSpace(source, new AcDbLine({0, 0, 0}, {1.0 + i, 0, 0}));
    RecordingProgress bar;
    axonometryDialogProgress = &bar;
    EditorScope editor;
    convertModelSpace(source, target, kIso);
    ASSERT_EQ(bar.messages.size(), 5u);
    EXPECT_EQ(bar.messages[0].message, PBM_SETRANGE32);
    EXPECT_EQ(bar.messages[0].wParam, 1u);
    EXPECT_EQ(bar.messages[0].lParam, 3);
    for (int j = 1; j <= 3; ++j) {
        EXPECT_EQ(bar.messages[j].message, PBM_SETPOS);
        EXPECT_EQ(bar.messages[j].wParam, static_cast<WPARAM>(j));
    }
    EXPECT_EQ(bar.messages[4].message, PBM_SETPOS);
    EXPECT_EQ(bar.messages[4].wParam, 1u);
    EXPECT_EQ(bar.GetPos(), 1);
}

// The bar's range was packed into 16 bits, so a drawing of more than 65 535 entities showed a wrong
// range (70 000 wrapped to 4 464) and the bar ran off its end.
TEST_F(EntityLoopsTest, RegressionDialogBarRangeHoldsMoreThanSixteenBitsOfEntities)
{
    addLayer(source, "Frozen", 1, /*frozen*/ true);  // counted for the range, never converted
    constexpr int kCount = 70000;
    for (int i = 0; i < kCount; ++i) {
        auto* line = new AcDbLine({0, 0, 0}, {1, 0, 0});
        line->setLayer("Frozen");
        addToModelSpace(source, line);
    }
    RecordingProgress bar;
    axonometryDialogProgress = &bar;
    EditorScope editor;
    convertModelSpace(source, target, kIso);
    ASSERT_FALSE(bar.messages.empty());
    EXPECT_EQ(bar.messages.front().message, PBM_SETRANGE32);
    int lower = 0, upper = 0;
    bar.GetRange(lower, upper);
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(upper, kCount);
    EXPECT_EQ(bar.messages[kCount].wParam, static_cast<WPARAM>(kCount));  // the last entity's position
    EXPECT_TRUE(output().empty());
}

// Esc (a user break) stops both loops within 1,000 entities: what they drew is erased, the displays
// are restored and one line says the run was stopped. The host is asked often enough to catch it.
TEST_F(EntityLoopsTest, AUserBreakStopsTheRunAndErasesWhatItDrew)
{
    constexpr int kCount = 3500;
    std::vector<AcDbObjectId> lines;
    for (int i = 0; i < kCount; ++i)
        lines.push_back(addToModelSpace(source, new AcDbLine({0, 0, 0}, {1.0 + i, 0, 0})));
    int asked = 0;
    ozkSetUserInputPoll([&asked] { ++asked; });
    {
        EditorScope editor;
        convertModelSpace(source, target, kIso);
        EXPECT_GE(asked, kCount / UserBreakCheck::kEntities) << "asked at least every 1,000 entities";
        EXPECT_EQ(output().size(), std::size_t{kCount}) << "no break asked for: the whole run";
    }
    for (bool selection : {false, true}) {
        SCOPED_TRACE(selection ? "selection loop" : "model space loop");
        AcDbDatabase picture{true};
        asked = 0;
        // The user presses Esc as the first check comes.
        ozkSetUserInputPoll([&asked] {
            if (asked++ == 0)
                ozkRequestUserBreak();
        });
        EditorScope editor;
        if (selection) {
            const ads_name all = ozkEditor().selections().newSet(lines);
            CreatedIdList created;
            convertSelection(picture, created, all, kCount, kIso);
            acedSSFree(all);
        } else {
            convertModelSpace(source, picture, kIso);
        }
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(modelSpaceCopies(picture).empty());
        EXPECT_EQ(editor.text(), "\nАксонометрия прервана пользователем. Созданные элементы удалены\n");
        EXPECT_FALSE(ozkEditor().progress().isActive());
    }
    ozkSetUserInputPoll(nullptr);
}
