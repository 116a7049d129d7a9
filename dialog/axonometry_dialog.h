// The axonometry dialog: the projection kind (the five GOST kinds and custom axis angles), the segment
// count, the mirror and selection switches, the module's options, a preview of the kind, the button that
// starts a run into a new drawing, the summary of the last run and the progress bar the loops use.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "dialog/axis_preview.h"
#include "ui/controls.h"
#include "ui/data_exchange.h"
#include "ui/dialog.h"

class AcApDocument;

namespace ozkpro {

// Control ids of template 200 (dialog/axonometry_dialog.rc).
enum AxonometryDialogId : int {
    IDD_AXONOMETRY = 200,
    IDC_ISOMETRIC = 200,  // the radio group of the kinds: 200..204 in the order of their codes, then 211
    IDC_ABOUT = 205,
    IDC_SEGMENTS = 206,
    IDC_SEGMENTS_SPIN = 207,
    IDC_PROGRESS = 208,
    IDC_SELECT_ENTITIES = 209,
    IDC_MIRROR = 210,
    IDC_CUSTOM_ANGLES = 211,
    IDC_ANGLE_X = 212,  // the fields of the X, Y and Z angles, 212..214
    IDC_HIDDEN_SHOW = 215,
    IDC_HIDDEN_DASHED = 216,
    IDC_HIDDEN_HIDE = 217,
    IDC_SMOOTH = 218,
    IDC_ALL_KINDS = 219,
    IDC_EXACT_CURVES = 220,
    IDC_TEXTS_IN_PLANE = 221,
    IDC_BLOCKS_AS_SYMBOLS = 222,
    IDC_PREVIEW = 223,
    IDC_SUMMARY = 224,
};

// The question "Создать" asks before it converts a picture a run of this session made.
inline constexpr const char* kPictureSourceQuestion =
    "Текущий чертёж — аксонометрия. Построить аксонометрию этого чертежа?";

class Dlg : public CDialog {
public:
    enum { IDD = IDD_AXONOMETRY };
    explicit Dlg(CWnd* parent = nullptr);

    std::int32_t m_type;       // index of the checked kind, the AxonometryType code (5: custom angles)
    std::int32_t m_segments;   // fills the field at initialisation, checks it at "Создать"
    CEdit m_segmentEdit;
    CProgressCtrl m_progress;
    BOOL m_selectEntities;
    BOOL m_mirror;
    CToolTipCtrl m_tips;

    // The choices the controls show into dialogChoices, to be kept between sessions: a field that
    // holds no sound value keeps what was kept before.
    void keepChoices();
    // The caption names the current drawing: "Аксонометрические проекции — plan.dxf"; with none (the
    // last one closing) it is the template's.
    void showCurrentDrawing();
    void showDrawing(const AcApDocument* document);
    // The option controls show the option table, enabled while the module draws by their option.
    void showOptions();
    // The summary line shows the last run.
    void showLastRun();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCancel() override;

    LRESULT OnKeepFocus(WPARAM wParam, LPARAM lParam);
    void OnBnClickedOk();
    void OnBnClickedAbout();
    void OnDeltaposSegments(NMHDR* pNMHDR, LRESULT* pResult);
    void OnEnChangeSegments();
    void OnKindClicked(UINT id);
    void OnMirrorClicked();
    void OnEnChangeAngle(UINT id);
    void OnOptionClicked(UINT id);

    DECLARE_MESSAGE_MAP()

private:
    void convertPickedSelection();
    // The field's text read as a signed integer: its leading number, 0 when it starts with none.
    std::int64_t readSegmentField() const;
    // The three angle fields, when each holds a finite number.
    std::optional<std::array<double, 3>> readAngleFields() const;
    // At "Создать" with custom angles: each field holds a finite number, else the user is told which
    // does not and it gets the focus.
    bool anglesAccepted();
    // At "Создать": a picture of this session as the source only when the user says so.
    bool sourceConfirmed();
    // The checked kind as the controls show it (the radio group), the angles and the mirror.
    PreviewChoice shownChoice() const;
    // After a change of the kind, the angles or the mirror: the angle fields enabled for custom angles
    // only, the preview and the custom kind's tip redrawn.
    void showKind();
    void addTips();

    std::string m_caption;  // the template's
};

}  // namespace ozkpro
