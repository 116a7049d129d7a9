// The axonometry dialog: the projection kind, the segment count, the mirror and selection switches,
// the button that starts a run into a new drawing, and the progress bar the model-space loop uses.
#pragma once

#include <cstdint>

#include "ui/controls.h"
#include "ui/data_exchange.h"
#include "ui/dialog.h"

namespace ozkpro {

// Control ids of template 200 (dialog/axonometry_dialog.rc).
enum AxonometryDialogId : int {
    IDD_AXONOMETRY = 200,
    IDC_ISOMETRIC = 200,  // the radio group of the five kinds, 200..204 in the order of their codes
    IDC_ABOUT = 205,
    IDC_SEGMENTS = 206,
    IDC_SEGMENTS_SPIN = 207,
    IDC_PROGRESS = 208,
    IDC_SELECT_ENTITIES = 209,
    IDC_MIRROR = 210,
};

class Dlg : public CDialog {
public:
    enum { IDD = IDD_AXONOMETRY };
    explicit Dlg(CWnd* parent = nullptr);

    std::int32_t m_type;       // index of the checked kind, the AxonometryType code
    std::int32_t m_segments;   // fills the field at initialisation, checks it at "Создать"
    CEdit m_segmentEdit;
    CProgressCtrl m_progress;
    BOOL m_selectEntities;
    BOOL m_mirror;

    // The choices the controls show into dialogChoices, to be kept between sessions: a field that
    // holds no sound value keeps what was kept before.
    void keepChoices();

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    LRESULT OnKeepFocus(WPARAM wParam, LPARAM lParam);
    void OnBnClickedOk();
    void OnBnClickedAbout();
    void OnDeltaposSegments(NMHDR* pNMHDR, LRESULT* pResult);
    void OnEnChangeSegments();
    void OnCancel() override;

    DECLARE_MESSAGE_MAP()

private:
    void convertPickedSelection();
    // The field's text read as a signed integer: its leading number, 0 when it starts with none.
    std::int64_t readSegmentField() const;
};

}  // namespace ozkpro
