#pragma once
// A ruler bar of the layout frame: a plain strip along the top (19 pixels high) or down the left (16
// pixels wide) of the frame's client area, holding one ruler control. A right click offers Inches and
// Centimeters; the choice is posted to the frame (message 0x8100, wParam 1 for inches, 0 for
// centimetres), which sets both rulers and stores the units.
#include <QPointer>
#include <QWidget>

#include "formviews/rulerctrl.h"
#include "platform/framework/cmdtarget.h"

class QMenu;

class CRulerBar : public CWndT<QWidget> {
    Q_OBJECT
public:
    static constexpr int kHorzId = 28552;
    static constexpr int kVertId = 28553;
    static constexpr UINT kUnitsMessage = 0x8100;
    static constexpr UINT kInchesCommand = 60603;
    static constexpr UINT kCentimetersCommand = 60604;

    explicit CRulerBar(QWidget* parent = nullptr);
    ~CRulerBar() override;

    virtual void CreateRulerCtrl();
    virtual CRulerCtrl* GetRulerCtrl() const { return m_pRuler; }
    // Makes the ruler control for `units` and the direction; `frame` receives the units message.
    BOOL Create(QObject* frame, unsigned units, BOOL horizontal);
    BOOL IsHorizontal() const { return m_bHorizontal; }

    // The layout view's logical scroll position on the bar's axis; repaints without the mark.
    void SetOrigin(int position);
    // The layout view's zoom (no repaint: the origin follows).
    void SetZoom(int percent);

    // The units menu as a right click shows it, its check mark on the ruler's units.
    QMenu* CreateUnitsMenu();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void PostUnits(WPARAM inches);
    // The control along the bar's bottom (horizontal) or right edge (vertical).
    void PlaceRuler();

    CRulerCtrl* m_pRuler = nullptr; // a child widget
    BOOL m_bHorizontal = TRUE;
    QPointer<QObject> m_frame;
};
