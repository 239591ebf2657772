#pragma once
// The "Grid Settings" dialog of the layout view: grid shown, snap to grid and snap to centre (view flags
// 0x02, 0x04, 0x08), the grid spacing (x step in the low 16 bits, y step in the high 16 bits) and the
// four guideline distances. It edits the view's values in place, and only on OK. A value out of range or
// an odd spacing is told through the prompts, the focus goes to the field and the dialog stays open.
#include "platform/framework/dialog.h"
#include "platform/framework/geometry.h"

class QCheckBox;
class QLineEdit;

class CGridSetupDlg : public CDialog {
    Q_OBJECT
public:
    static constexpr UINT kTemplateId = 27907;
    static constexpr UINT kFlagGridShown = 0x02;
    static constexpr UINT kFlagSnapToGrid = 0x04;
    static constexpr UINT kFlagSnapToCentre = 0x08;
    enum ControlId : int {
        kSnapToGridBox = 27658,
        kWidthEdit = 27659,
        kHeightEdit = 27660,
        kShowGridBox = 27661,
        kLeftEdit = 27662,
        kTopEdit = 27663,
        kRightEdit = 27664,
        kBottomEdit = 27665,
        kSnapToCentreBox = 27666,
    };

    CGridSetupDlg(DWORD* flags, DWORD* gridSize, CRect* guides, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    void OnOK() override;

    QCheckBox* CheckBox(int id) const;
    QLineEdit* Edit(int id) const;

private:
    static CDlgTemplate MakeTemplate();
    void OnSnapToGrid();
    bool ReadValue(int id, int low, int high, int& value);
    void FocusField(int id);

    DWORD* m_pFlags;
    DWORD* m_pGridSize;
    CRect* m_pGuides;
    BOOL m_bShowGrid = TRUE;
    BOOL m_bSnapToGrid = TRUE;
    BOOL m_bSnapToCentre = FALSE;
    int m_nStepX = 10;
    int m_nStepY = 10;
    int m_nLeft = 20;
    int m_nRight = 20;
    int m_nTop = 20;
    int m_nBottom = 20;
};
