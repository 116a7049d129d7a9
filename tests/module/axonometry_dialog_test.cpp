// The axonometry dialog without a window system: its first state, the segment field and its arrows, the
// refusals at "Создать", the about text, the commands, creation and unloading.
#include <memory>
#include <string>

#include "ap/document_manager.h"
#include "dialog/axonometry_dialog.h"
#include "dialog/module_resources.h"
#include "dialog/show_dialog.h"
#include "ed/editor.h"
#include "ed/input_source.h"
#include "dialog_test_support.h"
#include "editor_test_support.h"
#include "host/form_app.h"
#include "module_test_support.h"
#include "runs/dialog_progress.h"
#include "runs/new_drawing_run.h"
#include "rx/command_stack.h"
#include "ui/headless_dialog.h"
#include "ui/user_input.h"

using namespace ozkpro;

namespace {

TEST_F(AxonometryDialogTest, FirstStateIsoFromTheSettingsSelectionCheckedMirrorNot)
{
    projectionSettings.segmentCount = 20;
    EditorScope editor;
    HWND dialog = shown();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_EQ(ozkWindowText(dialog), "Аксонометрические проекции");
    EXPECT_TRUE(checked(IDC_ISOMETRIC));
    for (int id = IDC_ISOMETRIC + 1; id <= IDC_ISOMETRIC + 4; ++id)
        EXPECT_FALSE(checked(id)) << id;
    EXPECT_EQ(field(), "20");
    EXPECT_TRUE(checked(IDC_SELECT_ENTITIES));
    EXPECT_FALSE(checked(IDC_MIRROR));
    int lower = -1, upper = -1;
    axonometryDialog->m_progress.GetRange(lower, upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 100);
    EXPECT_EQ(axonometryDialog->m_progress.GetPos(), 0);  // an empty bar
    EXPECT_EQ(axonometryDialogProgress, &axonometryDialog->m_progress);  // lent to the model-space loop
    // The dialog keeps the focus whenever the host asks.
    EXPECT_EQ(SendMessage(dialog, WM_ACAD_KEEPFOCUS, 0, 0), TRUE);
    EXPECT_EQ(editor.text(), "");
}

TEST_F(AxonometryDialogTest, ArrowsStepTheCountWithinItsBoundsAndTypingSetsASoundCountAtOnce)
{
    EditorScope editor;
    ASSERT_TRUE(shown());
    const struct {
        const char* typed;
        bool up;
        const char* field;
    } cases[] = {
        {"20", true, "21"}, {"5", false, "4"},   {"4", false, "4"},      {"2", true, "4"},       {"2", false, "4"},
        {"", true, "4"},    {"", false, "4"},    {"999", true, "1000"},  {"1000", true, "1000"}, {"5000", false, "1000"},
        {"-5", true, "4"},  {"99999999999", true, "1000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.up ? " up" : " down"));
        const int before = projectionSettings.segmentCount;
        ASSERT_EQ(ozkUserReplaceText(item(IDC_SEGMENTS), c.typed), "");
        // A sound count is in the settings at once; any other leaves the last sound one.
        const long long typed = std::atoll(c.typed);
        EXPECT_EQ(projectionSettings.segmentCount, typed >= 4 && typed <= 1000 ? typed : before);
        ASSERT_EQ(ozkUserUpDownArrow(item(IDC_SEGMENTS_SPIN), c.up), "");
        EXPECT_EQ(field(), c.field);
        EXPECT_EQ(projectionSettings.segmentCount, std::atoi(c.field));
    }
}

// Counts of 0 or 1 typed in the field dropped every circle, 10 000 took gigabytes, and 10^9 hung the
// host. Counts outside 4..1000 now never reach the settings, and "Создать" refuses them with a message.
TEST_F(AxonometryDialogTest, RegressionSegmentCountsOutsideTheBoundsAreRefused)
{
    for (const char* typed : {"3", "0", "-5", "1001", "1000000000"}) {
        SCOPED_TRACE(typed);
        EditorScope editor("OK\n");
        ASSERT_TRUE(shown());
        ozkUserSetCheck(item(IDC_SELECT_ENTITIES), false);
        const int documents = acDocManager->documentCount();
        ozkUserReplaceText(item(IDC_SEGMENTS), "20");
        ozkUserReplaceText(item(IDC_SEGMENTS), typed);
        EXPECT_EQ(projectionSettings.segmentCount, 20);
        ASSERT_EQ(ozkUserClick(item(IDOK)), "");
        EXPECT_NE(editor.text().find("Количество сегментов — от 4 до 1000"), std::string::npos) << editor.text();
        EXPECT_EQ(acDocManager->documentCount(), documents);
        EXPECT_TRUE(IsWindowVisible(axonometryDialog->m_hWnd));
        EXPECT_EQ(GetFocus(), item(IDC_SEGMENTS));  // for the user to correct
    }
}

// "Создать" with a field that held no integer reported it, and then started the run all the same, with
// the check boxes of the previous exchange: a run the user had not asked for.
TEST_F(AxonometryDialogTest, RegressionCreateWithANonIntegerFieldStartsNoRun)
{
    EditorScope editor("OK\n");
    ASSERT_TRUE(shown());
    ozkUserSetCheck(item(IDC_SELECT_ENTITIES), false);
    ozkUserSetCheck(item(IDC_MIRROR), true);
    projectionSettings.inPlaceRun = true;
    const int documents = acDocManager->documentCount();
    ozkUserReplaceText(item(IDC_SEGMENTS), "");
    ASSERT_EQ(ozkUserClick(item(IDOK)), "");
    EXPECT_NE(editor.text().find("Please enter an integer."), std::string::npos) << editor.text();
    EXPECT_EQ(acDocManager->documentCount(), documents);
    EXPECT_EQ(projectionSettings.mirrorSign, 1);
    EXPECT_TRUE(projectionSettings.inPlaceRun);
    EXPECT_TRUE(IsWindowVisible(axonometryDialog->m_hWnd));
}

// Answers ^C to every prompt, noting whether the dialog was shown when it was asked.
class CancellingInput : public OzkInputSource {
public:
    bool nextInput(const std::string& prompt, std::string& answer) override
    {
        prompts.push_back(prompt);
        shownAtPrompt.push_back(axonometryDialog && IsWindowVisible(axonometryDialog->m_hWnd));
        answer = kOzkCancelAnswer;
        return true;
    }
    std::vector<std::string> prompts;
    std::vector<bool> shownAtPrompt;
};

TEST_F(AxonometryDialogTest, EscapeAtTheSelectionPromptConvertsNothingAndLeavesTheDialogHidden)
{
    EditorScope editor;
    auto input = std::make_shared<CancellingInput>();
    ozkEditor().setInputSource(input);
    ASSERT_TRUE(shown());
    const int documents = acDocManager->documentCount();
    ASSERT_EQ(ozkUserClick(item(IDOK)), "");
    ASSERT_EQ(input->prompts, std::vector<std::string>{"Select objects: "});
    EXPECT_EQ(input->shownAtPrompt, std::vector<bool>{false});  // hidden before the prompt
    EXPECT_NE(editor.text().find("\nкоманда отменена\n"), std::string::npos) << editor.text();
    EXPECT_EQ(acDocManager->documentCount(), documents);
    EXPECT_FALSE(IsWindowVisible(axonometryDialog->m_hWnd));
    EXPECT_FALSE(projectionSettings.inPlaceRun);
}

// The about text named a maker, a year and an e-mail address of nobody in this project; it names the
// project, the build's version and the project's address now.
TEST_F(AxonometryDialogTest, RegressionTheAboutTextNamesTheProjectItsVersionAndAddressAndNoPerson)
{
    EditorScope editor;
    ASSERT_TRUE(shown());
    const std::string before = ozkDialogStateText(axonometryDialog->m_hWnd);
    ozkEditor().takeCommandPromptDue();
    ASSERT_EQ(ozkUserClick(item(IDC_ABOUT)), "");
    EXPECT_EQ(editor.text(), "\n" + std::string(74, '/') +
                                 "\nПрограмма для построения аксонометрий по ГОСТ 2.317-69 (Переиздание 1990г.)\n"
                                 "Версия - " OZK_TEST_MODULE_VERSION " , разработчик - проект OzkPro\n"
                                 OZK_TEST_HOMEPAGE_URL "\n");
    EXPECT_TRUE(ozkEditor().commandPromptDue());
    const std::string after = ozkDialogStateText(axonometryDialog->m_hWnd);
    // Only the focus moved, to the button clicked.
    EXPECT_EQ(after.substr(0, after.find("control")), before.substr(0, before.find("control")));
    EXPECT_TRUE(IsWindowVisible(axonometryDialog->m_hWnd));
}

TEST_F(AxonometryDialogTest, ASecondShowIsTheSameWindowWithTheChoicesLeft)
{
    EditorScope editor;
    HWND first = shown();
    ozkUserClick(item(IDC_ISOMETRIC + 2));
    ozkUserReplaceText(item(IDC_SEGMENTS), "7");
    ozkUserSetCheck(item(IDC_SELECT_ENTITIES), false);
    ozkUserSetCheck(item(IDC_MIRROR), true);
    ozkUserKey(first, OzkDialogKey::kEscape);
    EXPECT_FALSE(IsWindowVisible(first));
    EXPECT_EQ(shown(), first);
    EXPECT_TRUE(IsWindowVisible(first));
    EXPECT_TRUE(checked(IDC_ISOMETRIC + 2));
    EXPECT_FALSE(checked(IDC_ISOMETRIC));
    EXPECT_EQ(field(), "7");
    EXPECT_FALSE(checked(IDC_SELECT_ENTITIES));
    EXPECT_TRUE(checked(IDC_MIRROR));
}

// A window that could not be made left its object behind, and every later OZKPRO only tried to show a
// window that did not exist. The object is given up now, and the next command tries again.
TEST_F(AxonometryDialogTest, RegressionAFailedWindowCreationIsTriedAgain)
{
    EditorScope editor;
    detachModuleResources();  // the template cannot be found
    EXPECT_EQ(shown(), nullptr);
    EXPECT_EQ(editor.text(), "\nошибка при создании окна\n");
    EXPECT_EQ(axonometryDialogProgress, nullptr);
    EXPECT_EQ(AfxGetResourceHandle(), nullptr);  // the resources of before, on this way out too
    ASSERT_TRUE(attachModuleResources(instance.get()));
    EXPECT_TRUE(shown());
}

// Unloading destroyed the window but kept the object, so a dialog's memory outlived the module whose
// code it belongs to. Both go now, with the commands.
TEST_F(AxonometryDialogTest, RegressionUnloadFreesTheWindowAndTheObjectAndRemovesBothCommands)
{
    EditorScope editor;
    CFormApp app;
    const OzkModuleScope running(&app);
    ASSERT_EQ(app.dispatch(AcRx::kInitAppMsg, &app), AcRx::kRetOK);
    for (const char* typed : {"OZKPRO", "O029", "_OZKPRO", "_OZKVERS", "'OZKPRO", "'O029"}) {
        const AcEdCommandStack::Command* command = acedRegCmds()->lookupCmd(typed);
        ASSERT_TRUE(command) << typed;
        EXPECT_EQ(command->function, &showAxonometryDialog) << typed;
        EXPECT_EQ(command->group, "OZK");
    }
    acedRegCmds()->lookupCmd("OZKPRO")->function();
    ASSERT_TRUE(axonometryDialog);
    ASSERT_EQ(app.dispatch(AcRx::kUnloadAppMsg, &app), AcRx::kRetOK);
    EXPECT_EQ(axonometryDialog, nullptr);
    EXPECT_EQ(axonometryDialogProgress, nullptr);
    EXPECT_EQ(ozkLatestDialog(), nullptr);
    EXPECT_EQ(acedRegCmds()->lookupCmd("OZKPRO"), nullptr);
    EXPECT_EQ(acedRegCmds()->lookupCmd("O029"), nullptr);
}

// The new drawing stayed write-locked when the run gave up before its loop.
TEST_F(AxonometryDialogTest, RegressionTheNewDrawingIsUnlockedOnEveryWayOut)
{
    EditorScope editor;
    acDocManager->closeAll();  // no working database: nothing to convert
    acDocManager->executeInApplicationContext([](void*) { convertModelSpaceToNewDrawing(AxonometryType::kIsometric); },
                                              nullptr);
    ASSERT_EQ(acDocManager->documentCount(), 1);
    EXPECT_EQ(acDocManager->curDocument()->lockMode(), AcAp::kNone);
}

// With SDI switched to 1 while the dialog was open, the host made no new drawing and "Создать" drew the
// picture into the current drawing, the source itself.
TEST_F(AxonometryDialogTest, RegressionCreateDrawsNothingWhenTheHostMakesNoNewDrawing)
{
    EditorScope editor("ALL\n\n");
    auto drawing = std::make_unique<AcDbDatabase>(true);
    addToModelSpace(*drawing, new AcDbLine({0, 0, 0}, {1, 2, 3}));
    AcDbDatabase* drawn = drawing.get();
    acDocManager->setCurDocument(acDocManager->addDocument(std::move(drawing), "source.dxf"));
    ASSERT_TRUE(shown());
    resbuf sdi;
    sdi.restype = RTSHORT;
    sdi.resval.rint = 1;
    ASSERT_EQ(acedSetVar("SDI", &sdi), RTNORM);
    ozkUserClick(item(IDOK));
    sdi.resval.rint = 0;
    acedSetVar("SDI", &sdi);
    EXPECT_EQ(acDocManager->documentCount(), 1);
    EXPECT_EQ(modelSpaceIds(*drawn).size(), 1u);
    EXPECT_NE(editor.text().find("SDI"), std::string::npos) << editor.text();  // the host's reason
}

}  // namespace
