#pragma once
// The popup a drop-down control opens below itself: an optional tear-off bar, an optional "Automatic"
// button, a grid of image cells and optional extra text rows. The mouse and the keyboard move a hot
// element; a choice or a cancel is reported to the owner control (WM_NOTIFY, NMCOOLCOMBO, sender id 1)
// and an attached popup then closes. Dragging the tear-off bar re-creates the popup as a floating tool
// window that stays open and keeps reporting choices until the user closes it.
//
// The popup holds its owner by QPointer and deletes itself (deleteLater) after reporting CCN_CLOSED.
// Make one with new, then InitDefaults and Create.
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "formmodel/ui/coolcombo.h"

struct CoolPopupArgs {
    QPoint screenPos;
    CCoolCombo* owner = nullptr;
    int id = kCoolPopupId;
    int count = 0;
    int selection = CoolElement::None;
    int columns = 8;
    bool tearOff = false;
    QString automaticText;
    QStringList extraTexts;
    const CImageStrip* images = nullptr;
    QStringList cellNames;
    QString title;
};

class CCoolComboPopup : public CWndT<QWidget> {
    Q_OBJECT
public:
    CCoolComboPopup();

    virtual void InitDefaults();
    virtual bool Create(const CoolPopupArgs& args);

    // ---- Elements ----
    int GetHot() const { return m_hot; }
    int GetSelected() const { return m_selected; }
    void SetSelected(int element);
    void SetHot(int element);
    int CellIndex(int row, int column) const;
    int RowOf(int element) const;
    int ColumnOf(int element) const;
    CRect GetElementRect(int element) const;
    // The element under a client point, -1 when none.
    int ElementAt(CPoint client) const;
    bool IsTornOff() const { return m_tornOff; }
    // The owner control is going: the popup reports to nobody from now on.
    void ForgetOwner() { m_owner = nullptr; }

    // ---- Layout (client coordinates) ----
    CRect GetTearOffRect() const { return m_barRect; }
    CRect GetAutomaticRect() const { return m_automaticRect; }
    CRect GetGridRect() const { return m_gridRect; }
    CRect GetSeparatorRect() const { return m_separatorRect; }
    CRect GetExtraRect() const { return m_extraRect; }
    // The window on the screen.
    CRect GetWindowRect() const { return m_windowRect; }

    // Ends the popup with CCN_SELECT (the hot element) or CCN_CANCEL.
    void EndPopup(UINT code);
    void TearOff();
    // Reports CCN_CLOSED (unless re-creating), hides the window and deletes the object later.
    void DestroyWindow();

    LRESULT Notify(UINT code, int value);

    virtual LRESULT OnShown();
    virtual LRESULT OnClosed();
    virtual LRESULT OnAutomatic();
    virtual LRESULT OnExtra(int index);
    virtual LRESULT OnChoose(int cell);
    virtual LRESULT OnCancel();
    virtual LRESULT OnHot(int cell);
    virtual CSize GetCellSize() const;
    virtual void DrawCell(QPainter& painter, int cell, const CRect& rect);
    virtual bool IsItemEnabled(int cell) const;

protected:
    void CalcLayout();
    void DrawElement(QPainter& painter, int element);
    // Set while a dialog of the popup runs: losing the focus to it does not end the popup.
    void SetDialogOpen(bool open) { m_dialogOpen = open; }
    bool IsDialogOpen() const { return m_dialogOpen; }
    CCoolCombo* GetOwnerControl() const { return m_owner; }
    int GetCellCount() const { return m_cellCount; }
    bool HasExtraTexts() const { return !m_extraTexts.isEmpty(); }
    void SetCellCount(int count) { m_cellCount = count; }
    void StoreArgs(const CoolPopupArgs& args);
    bool Open(const CoolPopupArgs& args);

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // From an extra row: the next one; past the last, the Automatic button, else the first cell.
    int NextExtra(int hot) const;
    int NextDown(int hot) const;
    int NextUp(int hot) const;
    int NextRight(int hot) const;
    int NextLeft(int hot) const;
    int LastExtra() const { return CoolElement::FirstExtra + int(m_extraTexts.size()) - 1; }
    QString TipAt(CPoint client) const;
    void LoseFocus();

    int m_cellCount = 0;
    int m_columns = 0;
    int m_rows = 0;
    CSize m_cellSize;
    CSize m_edge;
    int m_hot = CoolElement::None;
    int m_selected = CoolElement::None;
    bool m_tearOff = false;
    bool m_tearOffPressed = false;
    QString m_automaticText;
    QStringList m_extraTexts;
    QStringList m_cellNames;
    CRect m_barRect, m_automaticRect, m_gridRect, m_separatorRect, m_extraRect, m_windowRect;
    QFont m_font;
    QPointer<CCoolCombo> m_owner;
    CImageStrip m_images;
    int m_id = kCoolPopupId;
    bool m_recreating = false;
    bool m_ending = false;
    bool m_tornOff = false;
    bool m_destroyed = false;
    bool m_dialogOpen = false;
    bool m_pressSeen = false;
    QString m_title;
    QString m_tearOffTip;
};
