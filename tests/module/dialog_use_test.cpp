// The dialog as people use it: the keyboard, custom angles, the preview, the option controls, the
// caption, the question before converting a picture, and the summary and bar of a run.
#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "dialog/option_controls.h"
#include "dialog_test_support.h"
#include "editor_test_support.h"
#include "projection/module_options.h"
#include "projection/project_point.h"
#include "runs/made_pictures.h"
#include "runs/run_summary.h"
#include "ui/gdi.h"
#include "ui/user_input.h"

using namespace ozkpro;

namespace {

class DialogUseTest : public AxonometryDialogTest {
protected:
    void SetUp() override
    {
        AxonometryDialogTest::SetUp();
        startNotingPictures();
        lastRunSummary = RunSummary{};
    }
    void TearDown() override
    {
        stopNotingPictures();
        AxonometryDialogTest::TearDown();
    }
    // A current drawing with one line from the origin to (1, 2, 3), a circle, and the entity given.
    AcDbDatabase* openSource(const std::string& name = "plan.dxf", AcDbEntity* more = nullptr)
    {
        auto drawing = std::make_unique<AcDbDatabase>(true);
        addToModelSpace(*drawing, new AcDbLine({0, 0, 0}, {1, 2, 3}));
        addToModelSpace(*drawing, new AcDbCircle({0, 0, 0}, {0, 0, 1}, 5));
        if (more)
            addToModelSpace(*drawing, more);
        AcDbDatabase* db = drawing.get();
        acDocManager->setCurDocument(acDocManager->addDocument(std::move(drawing), name));
        return db;
    }
    // The end of the picture's one line in the current drawing.
    AcGePoint3d lineEnd() const
    {
        for (const auto& entity : modelSpaceCopies(*acDocManager->curDocument()->database()))
            if (const auto* line = dynamic_cast<const AcDbLine*>(entity.get()))
                return line->endPoint();
        ADD_FAILURE() << "no line in the picture";
        return {};
    }
    int focused() const { return GetDlgCtrlID(GetFocus()); }
    void key(OzkDialogKey k) { ASSERT_EQ(ozkUserKey(axonometryDialog->m_hWnd, k), ""); }
};

// The ends of the unit axes the preview says it shows.
std::vector<double> previewEnds(HWND preview)
{
    std::string text = ozkWindowText(preview);
    std::replace_if(text.begin(), text.end(), [](char c) { return c == ',' || c == ';'; }, ' ');
    std::istringstream in(text);
    std::vector<double> numbers;
    std::string word;
    while (in >> word)
        if (word != "X" && word != "Y" && word != "Z")
            numbers.push_back(std::stod(word));
    return numbers;
}

}  // namespace

// Tab reached no kind (no radio button was a tab stop), the arrows only moved after a click, and Tab
// from a radio button the arrows had reached jumped to "Создать".
TEST_F(DialogUseTest, RegressionTheKeyboardReachesEveryKindAndTabFollowsTheLayout)
{
    EditorScope editor;
    ASSERT_TRUE(shown());
    EXPECT_EQ(focused(), IDC_ISOMETRIC);  // the dialog opens on its kind
    // The arrows go through the six kinds, checking each; the angle fields open with the last.
    const std::vector<int> kinds{IDC_ISOMETRIC + 1, IDC_ISOMETRIC + 2, IDC_ISOMETRIC + 3, IDC_ISOMETRIC + 4,
                                 IDC_CUSTOM_ANGLES};
    for (int id : kinds) {
        key(OzkDialogKey::kDown);
        EXPECT_EQ(focused(), id);
        EXPECT_TRUE(checked(id)) << id;
    }
    EXPECT_TRUE(IsWindowEnabled(item(IDC_ANGLE_X)));
    // Tab goes on from there through the layout, column by column, and round again; only the option
    // controls the module draws by are enabled, so only they are stops.
    std::vector<int> expected{IDC_ANGLE_X, IDC_ANGLE_X + 1, IDC_ANGLE_X + 2, IDC_SEGMENTS, IDC_MIRROR};
    for (const OptionControl& control : optionControls())
        if (describe(control.option).available &&
            (!control.radio || optionValueIndex(control.option) == controlValueIndex(control)))
            expected.push_back(control.id);  // a radio group is one stop, at its checked button
    for (int id : {static_cast<int>(IDC_SELECT_ENTITIES), static_cast<int>(IDOK), static_cast<int>(IDC_ABOUT),
                   static_cast<int>(IDC_CUSTOM_ANGLES)})
        expected.push_back(id);
    std::vector<int> reached;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        key(OzkDialogKey::kTab);
        reached.push_back(focused());
    }
    EXPECT_EQ(reached, expected);
    // Shift+Tab goes back the same way, from a kind the arrows reached too.
    key(OzkDialogKey::kUp);
    EXPECT_EQ(focused(), IDC_ISOMETRIC + 4);
    key(OzkDialogKey::kShiftTab);
    EXPECT_EQ(focused(), IDC_ABOUT);
    key(OzkDialogKey::kTab);
    EXPECT_EQ(focused(), IDC_ISOMETRIC + 4);
    // Every control that does something has a shortcut letter of its own; a field has its label's.
    std::vector<std::string> letters;
    const std::vector<HWND>& controls = axonometryDialog->m_hWnd->children;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        HWND control = controls[i];
        const std::string letter = ozkMnemonicOf(control->text);
        if (!letter.empty())
            letters.push_back(letter);
        if (control->className == "Button" && control->id > 0) {
            EXPECT_FALSE(letter.empty()) << control->id << " " << control->text;
        }
        if (control->className == "Edit") {
            EXPECT_FALSE(ozkMnemonicOf(controls[i - 1]->text).empty()) << control->id;
        }
    }
    std::sort(letters.begin(), letters.end());
    EXPECT_EQ(std::adjacent_find(letters.begin(), letters.end()), letters.end()) << "a letter used twice";
    ASSERT_EQ(ozkUserMnemonic(axonometryDialog->m_hWnd, "Г"), "");
    EXPECT_TRUE(checked(IDC_ISOMETRIC + 3));
    ASSERT_EQ(ozkUserMnemonic(axonometryDialog->m_hWnd, "к"), "");
    EXPECT_EQ(focused(), IDC_SEGMENTS);
}

TEST_F(DialogUseTest, CustomAnglesDrawWhatTheLispFormDrawsAndRefuseWhatIsNoNumber)
{
    openSource();
    EditorScope editor("OK\nOK\nOK\nOK\n");
    ASSERT_TRUE(shown());
    ozkUserSetCheck(item(IDC_SELECT_ENTITIES), false);
    EXPECT_FALSE(IsWindowEnabled(item(IDC_ANGLE_X)));
    ASSERT_EQ(ozkUserClick(item(IDC_CUSTOM_ANGLES)), "");
    const int documents = acDocManager->documentCount();
    const struct {
        int field;
        const char* text;
    } refused[] = {{IDC_ANGLE_X, "abc"}, {IDC_ANGLE_X + 1, "inf"}, {IDC_ANGLE_X + 2, ""}, {IDC_ANGLE_X + 1, "1e999"}};
    for (const auto& r : refused) {
        SCOPED_TRACE(r.text);
        for (int id = IDC_ANGLE_X; id < IDC_ANGLE_X + 3; ++id)
            ozkUserReplaceText(item(id), id == r.field ? r.text : "30");
        editor.clear();
        ASSERT_EQ(ozkUserClick(item(IDOK)), "");
        const std::string axis(1, "XYZ"[r.field - IDC_ANGLE_X]);
        EXPECT_NE(editor.text().find("Угол оси " + axis + " — не число градусов: «" + r.text + "»"), std::string::npos)
            << editor.text();
        EXPECT_EQ(focused(), r.field);
        EXPECT_EQ(acDocManager->documentCount(), documents);
    }
    ozkUserReplaceText(item(IDC_ANGLE_X), "30");
    ozkUserReplaceText(item(IDC_ANGLE_X + 1), "45,5");  // a decimal comma, as typed in Russian
    ozkUserReplaceText(item(IDC_ANGLE_X + 2), " 90 ");
    ASSERT_EQ(ozkUserClick(item(IDOK)), "");
    ASSERT_EQ(acDocManager->documentCount(), documents + 1);
    EXPECT_EQ(projectionSettings.axisAngles, (std::array<double, 3>{30, 45.5, 90}));
    EXPECT_TRUE(near(lineEnd(), projectPoint({1, 2, 3}, 30, 45.5, 90)));
    EXPECT_EQ(dialogChoices.kind, AxonometryType::kCustomAngles);
    EXPECT_EQ(dialogChoices.angles, (std::array<double, 3>{30, 45.5, 90}));
}

TEST_F(DialogUseTest, EachKindShowsItsAxesInThePreviewAndSaysThemInItsTip)
{
    EditorScope editor;
    ASSERT_TRUE(shown());
    ASSERT_EQ(ozkUserClick(item(IDC_CUSTOM_ANGLES)), "");
    ASSERT_EQ(ozkUserReplaceText(item(IDC_ANGLE_X), "10"), "");
    ASSERT_EQ(ozkUserReplaceText(item(IDC_ANGLE_X + 1), "100"), "");
    ASSERT_EQ(ozkUserReplaceText(item(IDC_ANGLE_X + 2), "-80"), "");
    projectionSettings.axisAngles = {10, 100, -80};
    const int buttons[] = {IDC_ISOMETRIC, IDC_ISOMETRIC + 1, IDC_ISOMETRIC + 2, IDC_ISOMETRIC + 3, IDC_ISOMETRIC + 4,
                           IDC_CUSTOM_ANGLES};
    for (bool mirror : {false, true}) {
        ozkUserSetCheck(item(IDC_MIRROR), mirror);
        projectionSettings.mirrorSign = mirror ? -1 : 1;
        for (int code = 0; code < 6; ++code) {
            SCOPED_TRACE(std::to_string(code) + (mirror ? " mirrored" : ""));
            ASSERT_EQ(ozkUserClick(item(buttons[code])), "");
            const std::vector<double> ends = previewEnds(item(IDC_PREVIEW));
            ASSERT_EQ(ends.size(), 6u) << ozkWindowText(item(IDC_PREVIEW));
            const auto type = static_cast<AxonometryType>(code);
            for (int axis = 0; axis < 3; ++axis) {
                AcGePoint3d unit(axis == 0, axis == 1, axis == 2);
                const AcGePoint3d picture = projectByType(unit, type);
                EXPECT_NEAR(ends[2 * axis], picture.x, 1e-9) << axis;
                EXPECT_NEAR(ends[2 * axis + 1], picture.y, 1e-9) << axis;
            }
            // Drawn: the cube's twelve edges and the three axes with their letters.
            const OzkMetafile* picture = item(IDC_PREVIEW)->picture.get();
            ASSERT_TRUE(picture);
            EXPECT_EQ(std::count_if(picture->records.begin(), picture->records.end(),
                                    [](const OzkMetafileRecord& r) { return r.kind == OzkMetafileRecord::Kind::kLine; }),
                      15);
        }
    }
    // The isometric cube is seen from above, right and front: the three edges at its origin are hidden.
    ozkUserSetCheck(item(IDC_MIRROR), false);
    ozkUserClick(item(IDC_ISOMETRIC));
    const auto& records = item(IDC_PREVIEW)->picture->records;
    EXPECT_EQ(std::count_if(records.begin(), records.end(), [](const OzkMetafileRecord& r) { return r.pen.style == PS_DASH; }), 3);
    EXPECT_EQ(item(IDC_ISOMETRIC)->toolTip, "X 210°, Y 330°, Z 90°; коэффициенты 1, 1, 1");
    EXPECT_EQ(item(IDC_ISOMETRIC + 1)->toolTip, "X 187.17°, Y 318.58°, Z 90°; коэффициенты 0.94, 0.47, 0.94");
    EXPECT_EQ(item(IDC_CUSTOM_ANGLES)->toolTip, "X 10°, Y 100°, Z -80°; коэффициенты 1, 1, 1");
}

TEST_F(DialogUseTest, TheOptionControlsShowAndSetTheOptionTable)
{
    EditorScope editor;
    ASSERT_TRUE(shown());
    for (const OptionControl& control : optionControls()) {
        SCOPED_TRACE(control.id);
        const OptionDescription& option = describe(control.option);
        EXPECT_EQ(IsWindowEnabled(item(control.id)) == TRUE, option.available);
        EXPECT_EQ(checked(control.id), optionValueIndex(control.option) == controlValueIndex(control));
        EXPECT_NE(item(control.id)->toolTip.find(std::string(option.name) + " " + control.value), std::string::npos);
        EXPECT_EQ(item(control.id)->toolTip.find("не действует") != std::string::npos, !option.available);
        if (!option.available) {
            EXPECT_NE(ozkUserClick(item(control.id)), "");  // disabled
            continue;
        }
        // A click sets the table, and a change of the table while the dialog is shown shows.
        ASSERT_EQ(ozkUserClick(item(control.id)), "");
        EXPECT_EQ(optionValueIndex(control.option) == controlValueIndex(control), checked(control.id));
        ASSERT_TRUE(setOptionValueIndex(control.option, 0));
        EXPECT_EQ(checked(control.id), controlValueIndex(control) == 0);
        ASSERT_TRUE(setOptionValue(control.option, control.value));
        EXPECT_TRUE(checked(control.id));
        resetOptions();
    }
}

TEST_F(DialogUseTest, TheCaptionNamesTheCurrentDrawingAndFollowsIt)
{
    openSource("/work/plans/first.dxf");
    AcApDocument* first = acDocManager->curDocument();
    openSource("second.dxf");
    EditorScope editor;
    ASSERT_TRUE(shown());
    EXPECT_EQ(ozkWindowText(axonometryDialog->m_hWnd), "Аксонометрические проекции — second.dxf");
    acDocManager->setCurDocument(first);
    EXPECT_EQ(ozkWindowText(axonometryDialog->m_hWnd), "Аксонометрические проекции — first.dxf");
    acDocManager->closeAll();
    EXPECT_EQ(ozkWindowText(axonometryDialog->m_hWnd), "Аксонометрические проекции");
}

// After "Создать" the picture is the current drawing, and the next "Создать" converted the picture.
TEST_F(DialogUseTest, RegressionCreateAsksBeforeItConvertsAPictureOfThisSession)
{
    openSource();
    EditorScope editor("CANCEL\nOK\n");
    ASSERT_TRUE(shown());
    ozkUserSetCheck(item(IDC_SELECT_ENTITIES), false);
    ASSERT_EQ(ozkUserClick(item(IDOK)), "");
    ASSERT_EQ(acDocManager->documentCount(), 2);
    EXPECT_EQ(editor.text().find(kPictureSourceQuestion), std::string::npos);  // the source was no picture
    ASSERT_TRUE(shown());
    ASSERT_EQ(ozkUserClick(item(IDOK)), "");
    EXPECT_NE(editor.text().find(kPictureSourceQuestion), std::string::npos) << editor.text();
    EXPECT_EQ(acDocManager->documentCount(), 2);  // CANCEL: nothing
    EXPECT_TRUE(IsWindowVisible(axonometryDialog->m_hWnd));
    ASSERT_EQ(ozkUserClick(item(IDOK)), "");
    EXPECT_EQ(acDocManager->documentCount(), 3);  // OK: the picture of the picture
    // A closed picture is forgotten, and a drawing that takes its place is no picture.
    AcApDocument* pictureOfPicture = acDocManager->curDocument();
    const AcDbDatabase* gone = pictureOfPicture->database();
    acDocManager->closeDocument(pictureOfPicture);
    EXPECT_FALSE(isPictureOfThisSession(gone));
}

TEST_F(DialogUseTest, TheBarMovesInSelectionRunsAndTheSummaryLineSaysWhatTheRunDid)
{
    openSource("plan.dxf", unmodelled("AcDbRasterImage", "IMAGE"));
    EditorScope editor("ALL\n\n");
    ASSERT_TRUE(shown());
    EXPECT_EQ(ozkWindowText(item(IDC_SUMMARY)), "");
    // The bar is lent to the selection loop as to the model-space one: its range is the selection's.
    ASSERT_EQ(ozkUserClick(item(IDOK)), "");
    ASSERT_EQ(acDocManager->documentCount(), 2);
    int lower = 0, upper = 0;
    axonometryDialog->m_progress.GetRange(lower, upper);
    EXPECT_EQ(std::pair(lower, upper), std::pair(1, 3));
    EXPECT_EQ(axonometryDialog->m_progress.GetPos(), 1);
    EXPECT_EQ(ozkWindowText(item(IDC_SUMMARY)), "Нарисовано элементов: 2; не обработано: AcDbRasterImage 1");
    // A run the dialog did not start shows at the next OZKPRO.
    lastRunSummary = RunSummary{true, 0, {}, 0, "не хватает памяти"};
    ASSERT_TRUE(shown());
    EXPECT_EQ(ozkWindowText(item(IDC_SUMMARY)), "Аксонометрия не построена: не хватает памяти");
    lastRunSummary = RunSummary{true, 7, {}, 2, {}};
    EXPECT_EQ(runSummaryText(lastRunSummary), "Нарисовано элементов: 7; обработано не полностью: 2");
}
