// The dialog framework without a window system: dialogs from templates, message maps, data exchange,
// the controls' own behaviour, the dialog keyboard, resource handles and the state scripts read.
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ed/editor_session.h"
#include "ui/controls.h"
#include "ui/data_exchange.h"
#include "ui/dialog.h"
#include "ui/headless_dialog.h"
#include "ui/main_window.h"
#include "ui/resources.h"
#include "ui/ui_backend.h"
#include "ui/user_input.h"

namespace {

const char* const kScript = R"(
1 DIALOGEX 0, 0, 100, 80
STYLE DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Проба"
FONT 8, "MS Shell Dlg"
BEGIN
    DEFPUSHBUTTON "OK", IDOK, 50, 60, 40, 12
    PUSHBUTTON    "&Другая", 20, 5, 60, 40, 12
    CONTROL       "A", 10, "Button", BS_AUTORADIOBUTTON | WS_GROUP, 5, 5, 40, 8
    CONTROL       "&B", 11, "Button", BS_AUTORADIOBUTTON, 5, 15, 40, 8
    GROUPBOX      "Group", -1, 0, 0, 50, 40
    CONTROL       "C", 12, "Button", BS_AUTORADIOBUTTON, 5, 25, 40, 8
    LTEXT         "&Count", -1, 5, 35, 30, 8
    EDITTEXT      30, 40, 35, 30, 12, ES_NUMBER
    CONTROL       "", 31, "msctls_updown32", UDS_ARROWKEYS, 72, 35, 10, 12
    AUTOCHECKBOX  "F&lag", 40, 5, 48, 40, 10
END
)";

OzkResourceScript script(const std::string& caption = "")
{
    std::string text = kScript;
    if (!caption.empty())
        text.replace(text.find("Проба"), std::string("Проба").size(), caption);
    std::string error;
    std::optional<OzkResourceScript> s = ozkReadResourceScript(text, error);
    EXPECT_TRUE(s) << error;
    return s.value_or(OzkResourceScript{});
}

class TestDialog : public CDialog {
public:
    TestDialog() : CDialog(1) {}
    int m_choice = 1;
    int m_count = 7;
    BOOL m_flag = TRUE;
    CEdit m_edit;
    std::vector<std::string> events;
    LRESULT deltaAnswer = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Radio(pDX, 10, m_choice);
        DDX_Text(pDX, 30, m_count);
        DDX_Control(pDX, 30, m_edit);
        DDX_Check(pDX, 40, m_flag);
    }
    void OnOK() override
    {
        events.push_back("ok");
        CDialog::OnOK();
    }
    void OnOther() { events.push_back("other"); }
    void OnChoice(UINT id) { events.push_back("choice " + std::to_string(id)); }
    void OnCountChanged() { events.push_back("change " + GetDlgItemText(30)); }
    void OnDelta(NMHDR* header, LRESULT* result)
    {
        events.push_back("delta " + std::to_string(reinterpret_cast<NMUPDOWN*>(header)->iDelta));
        *result = deltaAnswer;
    }
    LRESULT OnPing(WPARAM wParam, LPARAM lParam) { return static_cast<LRESULT>(wParam) + lParam; }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestDialog, CDialog)
    ON_BN_CLICKED(20, OnOther)
    ON_CONTROL_RANGE(BN_CLICKED, 10, 12, OnChoice)
    ON_EN_CHANGE(30, OnCountChanged)
    ON_NOTIFY(UDN_DELTAPOS, 31, OnDelta)
    ON_MESSAGE(WM_USER + 50, OnPing)
END_MESSAGE_MAP()

class DialogFrameworkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_out = std::make_shared<OzkStringTranscript>();
        ozkEditor().setTranscript(m_out);
        AfxSetResourceHandle(&instance);
    }
    void TearDown() override
    {
        AfxSetResourceHandle(nullptr);
        ozkEditor().setInputSource(nullptr);
        ozkEditor().setTranscript(std::make_shared<OzkStreamTranscript>(stdout));
    }
    // Answers for the message boxes to come.
    void answers(const std::string& lines)
    {
        m_in = std::make_unique<std::istringstream>(lines);
        ozkEditor().setInputSource(std::make_shared<OzkScriptInput>(*m_in));
    }
    HWND item(int id) const { return GetDlgItem(dialog.m_hWnd, id); }
    std::string transcript() const { return m_out->text(); }
    bool created()
    {
        if (!dialog.Create(1, CWnd::FromHandle(adsw_acadMainWnd())))
            return false;
        dialog.ShowWindow(SW_SHOW);
        dialog.events.clear();
        return true;
    }

    OzkModuleInstance instance{"test.arx", script()};
    TestDialog dialog;
    std::shared_ptr<OzkStringTranscript> m_out;
    std::unique_ptr<std::istringstream> m_in;
};

TEST_F(DialogFrameworkTest, MadeFromTheTemplateInPixelsOfTheDialogFontCentredOnTheMainWindow)
{
    ASSERT_TRUE(dialog.Create(1, CWnd::FromHandle(adsw_acadMainWnd())));
    // The headless dialog font measures 6 by 13 pixels: 100 x 80 units are 150 x 130 pixels.
    RECT r;
    dialog.GetWindowRect(&r);
    EXPECT_EQ(r, (RECT{565, 335, 715, 465}));  // centred in 1280 x 800
    ::GetWindowRect(item(IDOK), &r);
    EXPECT_EQ(r, (RECT{565 + 75, 335 + 98, 565 + 135, 335 + 118}));  // 19.5 pixels round up
    EXPECT_FALSE(dialog.IsWindowVisible());  // the template does not ask to be shown
    // Initialisation wrote the members into the controls and put the focus on the first tab stop.
    EXPECT_EQ(SendMessage(item(11), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessage(item(10), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(ozkWindowText(item(30)), "7");
    EXPECT_EQ(SendMessage(item(40), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(dialog.m_edit.m_hWnd, item(30));
    EXPECT_EQ(dialog.m_hWnd->focus, item(IDOK));
    // The initial fill is a change of the field like any other.
    EXPECT_EQ(dialog.events, std::vector<std::string>{"change 7"});
    EXPECT_FALSE(dialog.Create(1));  // once
}

TEST_F(DialogFrameworkTest, WithoutTheTemplateInTheResourcesNoWindowIsMade)
{
    TestDialog other;
    AfxSetResourceHandle(nullptr);
    EXPECT_FALSE(other.Create(1));
    AfxSetResourceHandle(&instance);
    EXPECT_FALSE(other.Create(99));
    EXPECT_EQ(other.m_hWnd, nullptr);
    EXPECT_EQ(ozkLatestDialog(), nullptr);
}

TEST_F(DialogFrameworkTest, TheCurrentResourceHandleComesBeforeTheChainOfExtensionLibraries)
{
    OzkModuleInstance library("library.arx", script("Из библиотеки"));
    AFX_EXTENSION_MODULE extension;
    ASSERT_TRUE(AfxInitExtensionModule(extension, &library));
    new CDynLinkLibrary(extension);
    AfxSetResourceHandle(nullptr);
    EXPECT_EQ(AfxFindResourceHandle(1, RT_DIALOG), &library);
    AfxSetResourceHandle(&instance);
    EXPECT_EQ(AfxFindResourceHandle(1, RT_DIALOG), &instance);
    AfxSetResourceHandle(nullptr);
    AfxTermExtensionModule(extension);
    EXPECT_EQ(AfxFindResourceHandle(1, RT_DIALOG), nullptr);

    // A library that never left the chain is taken off it when its module goes.
    AFX_EXTENSION_MODULE forgotten;
    ASSERT_TRUE(AfxInitExtensionModule(forgotten, &library));
    new CDynLinkLibrary(forgotten);
    AfxSetResourceHandle(&library);
    EXPECT_EQ(ozkForgetModuleResources(&library), 1);
    EXPECT_EQ(AfxGetResourceHandle(), nullptr);
    EXPECT_EQ(AfxFindResourceHandle(1, RT_DIALOG), nullptr);
}

TEST_F(DialogFrameworkTest, DataExchangeRunsBothWays)
{
    ASSERT_TRUE(created());
    ASSERT_EQ(ozkUserClick(item(12)), "");
    // Automatic radio buttons of one group check one at a time; the group box between them is no stop.
    EXPECT_EQ(SendMessage(item(11), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessage(item(12), BM_GETCHECK, 0, 0), BST_CHECKED);
    ASSERT_EQ(ozkUserReplaceText(item(30), " 42 "), "");
    ASSERT_EQ(ozkUserSetCheck(item(40), false), "");
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(dialog.m_choice, 2);
    EXPECT_EQ(dialog.m_count, 42);
    EXPECT_EQ(dialog.m_flag, FALSE);
    dialog.m_choice = 0;
    dialog.m_count = -3;
    ASSERT_TRUE(dialog.UpdateData(FALSE));
    EXPECT_EQ(SendMessage(item(10), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessage(item(12), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(ozkWindowText(item(30)), "-3");
}

TEST_F(DialogFrameworkTest, AFieldThatHoldsNoIntegerFailsWithTheFrameworksMessage)
{
    ASSERT_TRUE(created());
    for (const char* text : {"abc", "", "12x", "99999999999", "1 2"}) {
        SCOPED_TRACE(text);
        answers("OK\n");
        m_out->clear();
        ASSERT_EQ(ozkUserReplaceText(item(30), text), "");
        ozkUserFocus(item(IDOK));
        EXPECT_FALSE(dialog.UpdateData(TRUE));
        EXPECT_NE(transcript().find(kOzkParseIntMessage), std::string::npos) << transcript();
        EXPECT_EQ(dialog.m_count, 7);
        // The field gets the focus with its text selected, for the user to type over.
        EXPECT_EQ(GetFocus(), item(30));
        int start = 0, end = 0;
        dialog.m_edit.GetSel(start, end);
        EXPECT_EQ(start, 0);
        EXPECT_EQ(end, static_cast<int>(std::string(text).size()));
    }
}

TEST_F(DialogFrameworkTest, MessagesReachTheMostDerivedMapAndTheClassProcedureAfterIt)
{
    ASSERT_TRUE(created());
    EXPECT_EQ(dialog.SendMessage(WM_USER + 50, 40, 2), 42);
    EXPECT_EQ(dialog.SendMessage(WM_USER + 51, 40, 2), 0);  // nobody's
    ASSERT_EQ(ozkUserClick(item(20)), "");
    dialog.m_edit.SetWindowText("5");
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"other", "change 5"}));
    // OK in CDialog's own map, through the derived class's override.
    ASSERT_EQ(ozkUserClick(item(IDOK)), "");
    EXPECT_EQ(dialog.events.back(), "ok");
    EXPECT_FALSE(dialog.IsWindowVisible());  // a modeless dialog ends hidden
    EXPECT_TRUE(IsWindow(dialog.m_hWnd));
}

TEST_F(DialogFrameworkTest, AnUpDownProposesItsChangeAndItsParentMayRefuseIt)
{
    ASSERT_TRUE(created());
    HWND spin = item(31);
    CSpinButtonCtrl control;
    ASSERT_TRUE(control.SubclassWindow(spin));
    int lower = 0, upper = 0;
    control.GetRange32(lower, upper);
    EXPECT_EQ(lower, 100);  // the default range runs downwards
    EXPECT_EQ(upper, 0);
    control.SetPos32(50);
    ASSERT_EQ(ozkUserUpDownArrow(spin, true), "");
    ASSERT_EQ(ozkUserUpDownArrow(spin, false), "");
    ASSERT_EQ(ozkUserUpDownArrow(spin, false), "");
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"delta -1", "delta 1", "delta 1"}));
    EXPECT_EQ(control.GetPos32(), 51);
    dialog.deltaAnswer = 1;
    ASSERT_EQ(ozkUserUpDownDelta(spin, 7), "");
    EXPECT_EQ(control.GetPos32(), 51);
    dialog.deltaAnswer = 0;
    ASSERT_EQ(ozkUserUpDownDelta(spin, 700), "");
    EXPECT_EQ(control.GetPos32(), 100);  // held in the range
    // With the focus the arrow keys work it.
    dialog.events.clear();
    ASSERT_EQ(ozkUserKey(dialog.m_hWnd, OzkDialogKey::kUp), "");
    EXPECT_EQ(dialog.events, std::vector<std::string>{"delta -1"});
    control.UnsubclassWindow();
}

TEST_F(DialogFrameworkTest, TheDialogKeyboard)
{
    ASSERT_TRUE(created());
    // Enter clicks the focused push button, and the default button from anywhere else.
    ozkUserFocus(item(20));
    ozkUserKey(dialog.m_hWnd, OzkDialogKey::kEnter);
    ozkUserFocus(item(30));
    ozkUserKey(dialog.m_hWnd, OzkDialogKey::kEnter);
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"other", "ok"}));
    EXPECT_FALSE(dialog.IsWindowVisible());
    EXPECT_NE(ozkUserKey(dialog.m_hWnd, OzkDialogKey::kEnter), "");  // a hidden dialog takes no keys
    dialog.ShowWindow(SW_SHOW);
    ozkUserKey(dialog.m_hWnd, OzkDialogKey::kEscape);
    EXPECT_FALSE(dialog.IsWindowVisible());
    dialog.ShowWindow(SW_SHOW);
    ozkUserClose(dialog.m_hWnd);
    EXPECT_FALSE(dialog.IsWindowVisible());
    EXPECT_TRUE(IsWindow(dialog.m_hWnd));
    dialog.ShowWindow(SW_SHOW);

    // Tab goes round the tab stops, a radio group's being its checked button; the arrows go round a
    // group, checking the radio buttons.
    SendMessage(item(11), BM_SETCHECK, BST_CHECKED, 0);
    ozkUserFocus(item(IDOK));
    std::vector<int> stops;
    for (int i = 0; i < 5; ++i) {
        ozkUserKey(dialog.m_hWnd, OzkDialogKey::kTab);
        stops.push_back(GetDlgCtrlID(GetFocus()));
    }
    EXPECT_EQ(stops, (std::vector<int>{20, 11, 30, 40, IDOK}));
    ozkUserFocus(item(10));
    ozkUserKey(dialog.m_hWnd, OzkDialogKey::kDown);
    ozkUserKey(dialog.m_hWnd, OzkDialogKey::kDown);
    EXPECT_EQ(GetFocus(), item(12));
    EXPECT_EQ(SendMessage(item(12), BM_GETCHECK, 0, 0), BST_CHECKED);
    ozkUserKey(dialog.m_hWnd, OzkDialogKey::kDown);  // round to the first
    EXPECT_EQ(GetFocus(), item(10));
    EXPECT_EQ(SendMessage(item(10), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessage(item(12), BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

// Tab and Shift+Tab from a control that is no tab stop itself (a radio button the arrows or a click
// reached, the up-down control) jumped to the dialog's first or last tab stop; they move to its
// neighbours, as the window system does.
TEST_F(DialogFrameworkTest, RegressionTabMovesToTheNeighboursOfTheFocusedControl)
{
    ASSERT_TRUE(created());
    const struct {
        int checked;  // the radio button checked, the group's tab stop
        int focused;
        OzkDialogKey key;
        int next;
    } cases[] = {
        {10, 10, OzkDialogKey::kTab, 30},      {10, 10, OzkDialogKey::kShiftTab, 20},
        {10, 12, OzkDialogKey::kTab, 30},      {10, 11, OzkDialogKey::kShiftTab, 10},
        {12, 31, OzkDialogKey::kTab, 40},      {12, 31, OzkDialogKey::kShiftTab, 30},
        {12, IDOK, OzkDialogKey::kShiftTab, 40}, {12, 40, OzkDialogKey::kTab, IDOK},
        {12, IDOK, OzkDialogKey::kTab, 20},    {12, 20, OzkDialogKey::kTab, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.focused) + (c.key == OzkDialogKey::kTab ? " Tab" : " Shift+Tab"));
        SendMessage(item(c.checked), BM_CLICK, 0, 0);
        ozkUserFocus(item(c.focused));
        ASSERT_EQ(ozkUserKey(dialog.m_hWnd, c.key), "");
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), c.next);
    }
    // Only the checked radio button of a group is a tab stop.
    for (int id : {10, 11, 12})
        EXPECT_EQ((ozkWindowStyle(item(id)) & WS_TABSTOP) != 0, id == 12) << id;
}

TEST_F(DialogFrameworkTest, UserInputIsRefusedWhereAControlWouldNotReact)
{
    ASSERT_TRUE(created());
    EnableWindow(item(20), FALSE);
    EXPECT_EQ(ozkUserClick(item(20)), "control 20 is disabled");
    ShowWindow(item(40), SW_HIDE);
    EXPECT_EQ(ozkUserSetCheck(item(40), false), "control 40 is not shown");
    EXPECT_EQ(ozkUserSetCheck(item(10), true), "control 10 is not a check box");
    EXPECT_EQ(ozkUserReplaceText(item(10), "x"), "control 10 is not an edit field");
    EXPECT_EQ(ozkUserUpDownDelta(item(30), 1), "control 30 is not an up-down control");
    EXPECT_EQ(ozkUserClick(item(30)), "control 30 is not a button");
    EXPECT_TRUE(dialog.events.empty());

    // Input runs in the host's context.
    int contexts = 0;
    ozkSetUiInputContext([&contexts](const std::function<void()>& input) {
        ++contexts;
        input();
    });
    ozkUserClick(item(IDOK));
    ozkSetUiInputContext(nullptr);
    EXPECT_EQ(contexts, 1);
    EXPECT_EQ(dialog.events, std::vector<std::string>{"ok"});
}

TEST_F(DialogFrameworkTest, ScriptsReadTheStateOfEveryControl)
{
    ASSERT_TRUE(created());
    const std::string state = ozkDialogStateText(ozkShownDialog());
    EXPECT_EQ(state.substr(0, state.find('\n')), "dialog template=1 caption=\"Проба\" visible=1 rect=565,335,150,130");
    for (const char* line :
         {"control id=1 kind=defpushbutton text=\"OK\" checked=- enabled=1 visible=1 focus=1 range=- pos=- tip=\"\"\n",
          "control id=11 kind=radio text=\"&B\" checked=1 enabled=1 visible=1 focus=0 range=- pos=- tip=\"\"\n",
          "control id=-1 kind=groupbox text=\"Group\" checked=- enabled=1 visible=1 focus=0 range=- pos=- tip=\"\"\n",
          "control id=30 kind=edit text=\"7\" checked=- enabled=1 visible=1 focus=0 range=- pos=- tip=\"\"\n",
          "control id=31 kind=updown text=\"\" checked=- enabled=1 visible=1 focus=0 range=100..0 pos=0 tip=\"\"\n",
          "control id=40 kind=checkbox text=\"F&lag\" checked=1 enabled=1 visible=1 focus=0 range=- pos=- tip=\"\"\n"})
        EXPECT_NE(state.find(line), std::string::npos) << line << state;
    dialog.ShowWindow(SW_HIDE);
    EXPECT_EQ(ozkShownDialog(), nullptr);
    EXPECT_EQ(ozkLatestDialog(), dialog.m_hWnd);
}

TEST_F(DialogFrameworkTest, AWindowAndItsObjectsPartEitherWay)
{
    ASSERT_TRUE(created());
    HWND window = dialog.m_hWnd;
    HWND edit = item(30);
    EXPECT_TRUE(dialog.DestroyWindow());
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_EQ(dialog.m_edit.m_hWnd, nullptr);
    {
        TestDialog scoped;
        ASSERT_TRUE(scoped.Create(1));
        window = scoped.m_hWnd;
    }
    EXPECT_FALSE(IsWindow(window));  // an object takes its window with it
    // The main window stands for itself without being taken over.
    CWnd* frame = CWnd::FromHandle(adsw_acadMainWnd());
    ASSERT_TRUE(frame);
    EXPECT_EQ(CWnd::FromHandle(adsw_acadMainWnd()), frame);
    EXPECT_EQ(CWnd::FromHandlePermanent(adsw_acadMainWnd()), nullptr);
}

}  // namespace

TEST_F(DialogFrameworkTest, ShortcutLettersActOnTheirControls)
{
    EXPECT_EQ(ozkMnemonicOf("a&&b&Ёж"), "ё");  // "&&" is an ampersand, and letters compare in lower case
    EXPECT_EQ(ozkMnemonicOf("no letter&"), "");
    ASSERT_TRUE(created());
    const struct {
        const char* letter;
        int focus;              // the control that has the focus afterwards
        const char* event;      // what the dialog heard, if anything
    } cases[] = {
        {"Д", 20, "other"},     // a push button clicks
        {"b", 11, "choice 11"}, // a radio button is checked
        {"C", 30, nullptr},     // a label gives the focus to the field after it
        {"L", 40, nullptr},     // a check box toggles
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.letter);
        dialog.events.clear();
        ASSERT_EQ(ozkUserMnemonic(dialog.m_hWnd, c.letter), "");
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), c.focus);
        EXPECT_EQ(dialog.events, c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{});
    }
    EXPECT_EQ(SendMessage(item(11), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessage(item(40), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    int start = -1, end = -1;
    dialog.m_edit.GetSel(start, end);
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(0, 1));  // the field's text selected to type over
    // A letter no control has, one of a disabled control, or more than one letter are refused.
    EnableWindow(item(20), FALSE);
    EXPECT_NE(ozkUserMnemonic(dialog.m_hWnd, "д"), "");
    EXPECT_NE(ozkUserMnemonic(dialog.m_hWnd, "q"), "");
    EXPECT_NE(ozkUserMnemonic(dialog.m_hWnd, "bl"), "");
}

TEST_F(DialogFrameworkTest, AToolTipControlGivesItsToolsTheirTipsUntilItGoes)
{
    ASSERT_TRUE(created());
    CToolTipCtrl tips;
    ASSERT_TRUE(tips.Create(&dialog));
    EXPECT_FALSE(tips.Create(&dialog));  // one window per object
    EXPECT_TRUE(tips.AddTool(dialog.GetDlgItem(20), "Другое действие"));
    EXPECT_TRUE(tips.AddTool(dialog.GetDlgItem(40), "Флаг"));
    tips.UpdateTipText("Переключатель", dialog.GetDlgItem(40));
    tips.UpdateTipText("ignored: not a tool", dialog.GetDlgItem(30));
    EXPECT_EQ(item(20)->toolTip, "Другое действие");
    EXPECT_EQ(item(40)->toolTip, "Переключатель");
    EXPECT_EQ(item(30)->toolTip, "");
    const std::string state = ozkDialogStateText(dialog.m_hWnd);
    EXPECT_NE(state.find("text=\"F&lag\" checked=1 enabled=1 visible=1 focus=0 range=- pos=- tip=\"Переключатель\"\n"),
              std::string::npos)
        << state;
    tips.DelTool(dialog.GetDlgItem(20));
    EXPECT_EQ(item(20)->toolTip, "");
    // It is a window the dialog owns, not one of its controls, and it goes with the dialog.
    HWND tipWindow = tips.m_hWnd;
    EXPECT_EQ(std::count(dialog.m_hWnd->children.begin(), dialog.m_hWnd->children.end(), tipWindow), 0);
    tips.DestroyWindow();
    EXPECT_FALSE(IsWindow(tipWindow));
    EXPECT_EQ(item(40)->toolTip, "");
}
