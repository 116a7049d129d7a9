// The axonometry dialog's data exchange and handlers.
#include "dialog/axonometry_dialog.h"

#include <algorithm>
#include <limits>
#include <string>

#include "ed/editor.h"
#include "ed/selection.h"
#include "projection/projection_settings.h"
#include "runs/kept_settings.h"
#include "runs/new_drawing_run.h"
#include "runs/selection_prompt.h"
#include "ui/message_box.h"

namespace ozkpro {

namespace {

constexpr const char* kVersion = OZK_MODULE_VERSION;
constexpr const char* kHomepage = OZK_HOMEPAGE_URL;

// Refuses a count the runs must never get; the field is selected for the user to correct.
void refuseUnsoundSegmentCount(CDataExchange* pDX, std::int32_t segments)
{
    if (!pDX->m_bSaveAndValidate || isSoundSegmentCount(segments))
        return;
    MessageBoxA(pDX->m_pDlgWnd->m_hWnd, kSegmentCountBoundsMessage, "OzkPro", MB_OK | MB_ICONEXCLAMATION);
    pDX->Fail();
}

}  // namespace

BEGIN_MESSAGE_MAP(Dlg, CDialog)
    ON_MESSAGE(WM_ACAD_KEEPFOCUS, OnKeepFocus)
    ON_BN_CLICKED(IDOK, OnBnClickedOk)
    ON_BN_CLICKED(IDC_ABOUT, OnBnClickedAbout)
    ON_NOTIFY(UDN_DELTAPOS, IDC_SEGMENTS_SPIN, OnDeltaposSegments)
    ON_EN_CHANGE(IDC_SEGMENTS, OnEnChangeSegments)
END_MESSAGE_MAP()

Dlg::Dlg(CWnd* parent)
    : CDialog(IDD, parent),
      m_type(dialogChoices.kind == AxonometryType::kCustomAngles ? 0 : static_cast<std::int32_t>(dialogChoices.kind)),
      m_segments(projectionSettings.segmentCount),
      m_selectEntities(dialogChoices.selectEntities ? TRUE : FALSE),
      m_mirror(dialogChoices.mirror ? TRUE : FALSE)
{
}

void Dlg::keepChoices()
{
    if (!m_hWnd)
        return;
    for (int i = 0; i < 5; ++i)
        if (IsDlgButtonChecked(IDC_ISOMETRIC + i) == BST_CHECKED)
            dialogChoices.kind = static_cast<AxonometryType>(i);
    dialogChoices.mirror = IsDlgButtonChecked(IDC_MIRROR) == BST_CHECKED;
    dialogChoices.selectEntities = IsDlgButtonChecked(IDC_SELECT_ENTITIES) == BST_CHECKED;
}

void Dlg::OnCancel()
{
    keepChoices();
    saveKeptSettings();
    CDialog::OnCancel();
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

LRESULT Dlg::OnKeepFocus(WPARAM wParam, LPARAM lParam)
{
    (void)wParam;
    (void)lParam;
    return TRUE;
}

void Dlg::OnBnClickedOk()
{
    // A field that failed its check has been reported; nothing starts with what it would have held.
    if (!UpdateData(TRUE))
        return;
    keepChoices();
    saveKeptSettings();
    projectionSettings.inPlaceRun = false;
    projectionSettings.mirrorSign = m_mirror ? -1 : +1;
    if (m_selectEntities) {
        convertPickedSelection();
        return;
    }
    convertModelSpaceToNewDrawing(static_cast<AxonometryType>(m_type));
    ShowWindow(SW_HIDE);
}

void Dlg::convertPickedSelection()
{
    ShowWindow(SW_HIDE);
    ads_name selection;
    if (!promptForSelection(selection))
        return;
    acedPostCommandPrompt();
    std::int32_t length = 0;
    if (acedSSLength(selection, &length) == RTNORM && length != 0)
        convertSelectionToNewDrawing(selection, length, static_cast<AxonometryType>(m_type));
    acedSSFree(selection);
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
