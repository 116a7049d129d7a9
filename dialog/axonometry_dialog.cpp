// The axonometry dialog's data exchange and handlers.
#include "dialog/axonometry_dialog.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>

#include "ap/document_manager.h"
#include "dialog/option_controls.h"
#include "ed/editor.h"
#include "ed/host_application_services.h"
#include "ed/selection.h"
#include "projection/projection_settings.h"
#include "runs/kept_settings.h"
#include "runs/made_pictures.h"
#include "runs/new_drawing_run.h"
#include "runs/run_summary.h"
#include "runs/selection_prompt.h"
#include "ui/message_box.h"

namespace ozkpro {

namespace {

constexpr const char* kVersion = OZK_MODULE_VERSION;
constexpr const char* kHomepage = OZK_HOMEPAGE_URL;
constexpr const char* kMessageCaption = "OzkPro";

// The kinds' radio buttons in the order of their codes.
constexpr std::array<int, 6> kKindButtons{IDC_ISOMETRIC,     IDC_ISOMETRIC + 1, IDC_ISOMETRIC + 2,
                                          IDC_ISOMETRIC + 3, IDC_ISOMETRIC + 4, IDC_CUSTOM_ANGLES};
constexpr std::array<const char*, 3> kAxisNames{"X", "Y", "Z"};

// Refuses a count the runs must never get; the field is selected for the user to correct.
void refuseUnsoundSegmentCount(CDataExchange* pDX, std::int32_t segments)
{
    if (!pDX->m_bSaveAndValidate || isSoundSegmentCount(segments))
        return;
    MessageBoxA(pDX->m_pDlgWnd->m_hWnd, kSegmentCountBoundsMessage, kMessageCaption, MB_OK | MB_ICONEXCLAMATION);
    pDX->Fail();
}

// The focus on a field, its text selected for the user to type over.
void focusField(HWND field)
{
    SetFocus(field);
    SendMessage(field, EM_SETSEL, 0, -1);
}

}  // namespace

BEGIN_MESSAGE_MAP(Dlg, CDialog)
    ON_MESSAGE(WM_ACAD_KEEPFOCUS, OnKeepFocus)
    ON_BN_CLICKED(IDOK, OnBnClickedOk)
    ON_BN_CLICKED(IDC_ABOUT, OnBnClickedAbout)
    ON_NOTIFY(UDN_DELTAPOS, IDC_SEGMENTS_SPIN, OnDeltaposSegments)
    ON_EN_CHANGE(IDC_SEGMENTS, OnEnChangeSegments)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_ISOMETRIC, IDC_ISOMETRIC + 4, OnKindClicked)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_CUSTOM_ANGLES, IDC_CUSTOM_ANGLES, OnKindClicked)
    ON_BN_CLICKED(IDC_MIRROR, OnMirrorClicked)
    ON_CONTROL_RANGE(EN_CHANGE, IDC_ANGLE_X, IDC_ANGLE_X + 2, OnEnChangeAngle)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_HIDDEN_SHOW, IDC_BLOCKS_AS_SYMBOLS, OnOptionClicked)
END_MESSAGE_MAP()

Dlg::Dlg(CWnd* parent)
    : CDialog(IDD, parent),
      m_type(static_cast<std::int32_t>(dialogChoices.kind)),
      m_segments(projectionSettings.segmentCount),
      m_selectEntities(dialogChoices.selectEntities ? TRUE : FALSE),
      m_mirror(dialogChoices.mirror ? TRUE : FALSE)
{
}

void Dlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_ISOMETRIC, m_type);
    DDX_Text(pDX, IDC_SEGMENTS, m_segments);
    refuseUnsoundSegmentCount(pDX, m_segments);
    DDX_Control(pDX, IDC_SEGMENTS, m_segmentEdit);
    DDX_Control(pDX, IDC_PROGRESS, m_progress);
    DDX_Check(pDX, IDC_SELECT_ENTITIES, m_selectEntities);
    DDX_Check(pDX, IDC_MIRROR, m_mirror);
}

BOOL Dlg::OnInitDialog()
{
    m_caption = GetWindowText();
    CDialog::OnInitDialog();
    for (std::size_t i = 0; i < 3; ++i)
        SetDlgItemText(IDC_ANGLE_X + static_cast<int>(i), angleText(dialogChoices.angles[i]).c_str());
    m_tips.Create(this);
    addTips();
    showKind();
    showOptions();
    showLastRun();
    showCurrentDrawing();
    // The dialog opens on its checked kind, so that the arrows choose another and Enter is "Создать".
    ::SetFocus(::GetDlgItem(m_hWnd, kKindButtons[static_cast<std::size_t>(std::clamp(m_type, 0, 5))]));
    return FALSE;
}

void Dlg::addTips()
{
    for (std::size_t code = 0; code < kKindButtons.size(); ++code)
        m_tips.AddTool(GetDlgItem(kKindButtons[code]),
                       kindTip(static_cast<AxonometryType>(code), dialogChoices.angles).c_str());
    for (std::size_t i = 0; i < 3; ++i)
        m_tips.AddTool(GetDlgItem(IDC_ANGLE_X + static_cast<int>(i)),
                       ("угол оси " + std::string(kAxisNames[i]) +
                        " в градусах, от оси X рисунка против часовой стрелки")
                           .c_str());
    m_tips.AddTool(GetDlgItem(IDC_SEGMENTS), "на сколько участков делится каждая кривая: от 4 до 1000");
    m_tips.AddTool(GetDlgItem(IDC_MIRROR), "рисунок зеркально отражается по горизонтали");
    m_tips.AddTool(GetDlgItem(IDC_SELECT_ENTITIES), "выбрать элементы чертежа; без отметки — всё пространство модели");
    for (const OptionControl& control : optionControls())
        m_tips.AddTool(GetDlgItem(control.id), optionControlTip(control).c_str());
}

void Dlg::keepChoices()
{
    if (!m_hWnd)
        return;
    const PreviewChoice shown = shownChoice();
    dialogChoices.kind = shown.kind;
    dialogChoices.angles = shown.angles;
    dialogChoices.mirror = shown.mirror;
    dialogChoices.selectEntities = IsDlgButtonChecked(IDC_SELECT_ENTITIES) == BST_CHECKED;
}

PreviewChoice Dlg::shownChoice() const
{
    PreviewChoice choice{dialogChoices.kind, dialogChoices.angles, IsDlgButtonChecked(IDC_MIRROR) == BST_CHECKED};
    for (std::size_t code = 0; code < kKindButtons.size(); ++code)
        if (IsDlgButtonChecked(kKindButtons[code]) == BST_CHECKED)
            choice.kind = static_cast<AxonometryType>(code);
    if (const std::optional<std::array<double, 3>> typed = readAngleFields())
        choice.angles = *typed;
    return choice;
}

std::optional<std::array<double, 3>> Dlg::readAngleFields() const
{
    std::array<double, 3> angles{};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::optional<double> angle = parseAngle(GetDlgItemText(IDC_ANGLE_X + static_cast<int>(i)));
        if (!angle)
            return std::nullopt;
        angles[i] = *angle;
    }
    return angles;
}

void Dlg::showKind()
{
    const PreviewChoice choice = shownChoice();
    const bool custom = choice.kind == AxonometryType::kCustomAngles;
    for (int i = 0; i < 3; ++i)
        GetDlgItem(IDC_ANGLE_X + i)->EnableWindow(custom ? TRUE : FALSE);
    m_tips.UpdateTipText(kindTip(AxonometryType::kCustomAngles, choice.angles).c_str(), GetDlgItem(IDC_CUSTOM_ANGLES));
    CWnd* preview = GetDlgItem(IDC_PREVIEW);
    RECT area;
    preview->GetWindowRect(&area);
    HENHMETAFILE picture = makeAxisPreview(choice, area.width(), area.height());
    preview->SendMessage(STM_SETIMAGE, IMAGE_ENHMETAFILE, reinterpret_cast<LPARAM>(picture));
    DeleteEnhMetaFile(picture);
    // The picture's description: the ends of its axes, which scripts read with DLG STATE.
    preview->SetWindowText(axisEndsText(choice).c_str());
}

void Dlg::showOptions()
{
    if (!m_hWnd)
        return;
    for (const OptionControl& control : optionControls()) {
        const int value = controlValueIndex(control);
        CWnd* button = GetDlgItem(control.id);
        button->EnableWindow(describe(control.option).available && value >= 0 ? TRUE : FALSE);
        CheckDlgButton(control.id, optionValueIndex(control.option) == value ? BST_CHECKED : BST_UNCHECKED);
    }
}

void Dlg::showLastRun()
{
    SetDlgItemText(IDC_SUMMARY, runSummaryText(lastRunSummary).c_str());
}

void Dlg::showCurrentDrawing()
{
    showDrawing(acDocManager->curDocument());
}

void Dlg::showDrawing(const AcApDocument* current)
{
    if (!m_hWnd)
        return;
    const std::string name = current ? std::filesystem::path(current->fileName()).filename().string() : std::string();
    SetWindowText((name.empty() ? m_caption : m_caption + " — " + name).c_str());
}

LRESULT Dlg::OnKeepFocus(WPARAM wParam, LPARAM lParam)
{
    (void)wParam;
    (void)lParam;
    return TRUE;
}

void Dlg::OnBnClickedOk()
{
    // A field that failed its check has been reported; nothing starts with what it would have held.
    if (!UpdateData(TRUE) || !anglesAccepted() || !sourceConfirmed())
        return;
    keepChoices();
    saveKeptSettings();
    projectionSettings.inPlaceRun = false;
    projectionSettings.mirrorSign = m_mirror ? -1 : +1;
    if (m_type == static_cast<std::int32_t>(AxonometryType::kCustomAngles))
        projectionSettings.axisAngles = dialogChoices.angles;
    if (m_selectEntities) {
        convertPickedSelection();
    } else {
        convertModelSpaceToNewDrawing(static_cast<AxonometryType>(m_type));
        ShowWindow(SW_HIDE);
    }
    showLastRun();
}

bool Dlg::anglesAccepted()
{
    if (m_type != static_cast<std::int32_t>(AxonometryType::kCustomAngles))
        return true;
    for (int i = 0; i < 3; ++i) {
        const std::string text = GetDlgItemText(IDC_ANGLE_X + i);
        if (parseAngle(text))
            continue;
        const std::string line = "Угол оси " + std::string(kAxisNames[static_cast<std::size_t>(i)]) +
                                 " — не число градусов: «" + text + "»";
        MessageBoxA(m_hWnd, line.c_str(), kMessageCaption, MB_OK | MB_ICONEXCLAMATION);
        focusField(::GetDlgItem(m_hWnd, IDC_ANGLE_X + i));
        return false;
    }
    return true;
}

bool Dlg::sourceConfirmed()
{
    if (!isPictureOfThisSession(acdbHostApplicationServices()->workingDatabase()))
        return true;
    return MessageBoxA(m_hWnd, kPictureSourceQuestion, kMessageCaption, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

void Dlg::convertPickedSelection()
{
    ShowWindow(SW_HIDE);
    ads_name selection;
    if (!promptForSelection(selection))
        return;
    acedPostCommandPrompt();
    std::int32_t length = 0;
    if (acedSSLength(selection, &length) == RTNORM && length != 0) {
        // Shown while the picked entities are converted, so that its bar is seen to move.
        ShowWindow(SW_SHOW);
        convertSelectionToNewDrawing(selection, length, static_cast<AxonometryType>(m_type));
        ShowWindow(SW_HIDE);
    }
    acedSSFree(selection);
}

void Dlg::OnCancel()
{
    keepChoices();
    saveKeptSettings();
    CDialog::OnCancel();
}

void Dlg::OnBnClickedAbout()
{
    acutPrintf("\n%s\n", std::string(74, '/').c_str());
    acutPrintf("Программа для построения аксонометрий по ГОСТ 2.317-69 (Переиздание 1990г.)\n");
    acutPrintf("Версия - %s , разработчик - проект OzkPro\n", kVersion);
    acutPrintf("%s\n", kHomepage);
    acedPostCommandPrompt();
}

void Dlg::OnDeltaposSegments(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* change = reinterpret_cast<const NMUPDOWN*>(pNMHDR);
    // The default range runs downwards: the up arrow proposes -1 and adds a segment.
    const std::int64_t count =
        std::clamp<std::int64_t>(readSegmentField() + (change->iDelta == -1 ? 1 : -1), kMinSegmentCount, kMaxSegmentCount);
    SetDlgItemText(IDC_SEGMENTS, std::to_string(count).c_str());
    *pResult = 0;
}

void Dlg::OnEnChangeSegments()
{
    const std::int64_t count = readSegmentField();
    // Outside the bounds the runs keep the last sound count; "Создать" says what is wrong.
    if (!isSoundSegmentCount(count))
        return;
    projectionSettings.segmentCount = static_cast<std::int32_t>(count);
}

void Dlg::OnKindClicked(UINT id)
{
    (void)id;
    showKind();
}

void Dlg::OnMirrorClicked()
{
    showKind();
}

void Dlg::OnEnChangeAngle(UINT id)
{
    (void)id;
    // The fields are filled while the dialog is made, before its preview exists.
    if (m_tips.m_hWnd)
        showKind();
}

void Dlg::OnOptionClicked(UINT id)
{
    const OptionControl* control = findOptionControl(static_cast<int>(id));
    if (!control)
        return;
    const std::optional<int> value = valueIndexFor(*control, IsDlgButtonChecked(control->id) == BST_CHECKED);
    // A value the table refuses leaves the controls showing what the table holds.
    if (!value || !setOptionValueIndex(control->option, *value))
        showOptions();
}

std::int64_t Dlg::readSegmentField() const
{
    const std::string text = GetDlgItemText(IDC_SEGMENTS);
    std::size_t i = text.find_first_not_of(" \t");
    if (i == std::string::npos)
        return 0;
    const bool negative = text[i] == '-';
    if (text[i] == '-' || text[i] == '+')
        ++i;
    // Saturated at the 32-bit bounds, so the arrows' step cannot overflow.
    constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max();
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(value * 10 + (text[i] - '0'), kLimit + 1);
    return negative ? -value : std::min(value, kLimit);
}

}  // namespace ozkpro
