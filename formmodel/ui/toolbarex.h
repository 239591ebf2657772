#pragma once
// The flat tool bar: buttons show a border only while the mouse is over them or while they are checked
// or pressed; a docked bar draws a two-bar gripper at its leading edge; separators wider than 8 pixels
// are left empty for controls placed over the bar. Every painting stage is offered to the parent window
// as WM_NOTIFY NM_CUSTOMDRAW with a ToolBarCustomDraw record, whose answers decide what the bar draws.
#include <QPointer>
#include <QTimer>

#include "platform/docking/notify.h"
#include "platform/docking/toolbar.h"

struct ToolBarCustomDraw {
    NMCUSTOMDRAW nmcd;
    QObject* target = nullptr;
    LRESULT prePaintAnswer = CDRF_DODEFAULT;
    LRESULT itemAnswer = CDRF_DODEFAULT;
};

class CToolBarEx : public CToolBar {
    Q_OBJECT
public:
    static constexpr int kHoverMilliseconds = 250;
    static constexpr int kWidestEtchedSeparator = 8;

    explicit CToolBarEx(QWidget* parent = nullptr);

    void SetFlat(bool flat);
    bool IsFlat() const { return m_flat; }
    int GetHotButton() const { return m_hotButton; }
    bool IsHoverTimerRunning() const { return m_hoverTimer.isActive(); }
    bool SetSizes(CSize button, CSize image) override;
    // Reads the four colours again (the light colour is the highlight when it equals the face).
    void OnSysColorChange();

protected:
    void OnNcCalcSize(QMargins& margins) override;
    void OnNcPaint(QPainter& painter) override;
    void OnPaintButtons(QPainter& painter, const QRegion& update) override;
    void OnBarMouseMove(CPoint client) override;

private:
    void DrawSeparator(QPainter& painter, const CRect& rect);
    void DrawGripper(QPainter& painter);
    void DrawButton(QPainter& painter, int index, ToolBarCustomDraw& draw);
    LRESULT SendCustomDraw(ToolBarCustomDraw& draw, DWORD stage);
    void OnHoverTimer();
    // The pointer in client coordinates; (-1, -1) when it is off the bar.
    CPoint CursorClient() const;
    void ComputeOffsets();

    bool m_flat = true;
    int m_imageX = 0;
    int m_imageY = 0;
    COLORREF m_face = 0, m_highlight = 0, m_shadow = 0, m_light = 0;
    int m_hotButton = -1;
    QTimer m_hoverTimer;
    QPointer<QObject> m_parentWindow;
    CPoint m_cursor{-1, -1}; // the pointer in client coordinates when last looked at
};
