#pragma once
// The ruler control: a sunken white strip with tick marks and numbered inches or centimetres that follows
// the layout view's scroll origin and zoom, and shows where the pointer is over the view as a thin
// inverted mark painted over the strip. A full repaint (scrolling, a units change, the view losing the
// focus) leaves no mark until the pointer moves over the view again.
#include <QFont>
#include <QWidget>

#include "formviews/rulerdraw.h"
#include "platform/core/win32types.h"

class CRulerCtrl : public QWidget {
    Q_OBJECT
public:
    static constexpr int kControlId = 27959;

    explicit CRulerCtrl(QWidget* parent = nullptr);

    // Units (100 inches, 254 centimetres; anything else is read as inches) and orientation; makes the
    // ruler font (string 26646), turned for a vertical ruler.
    virtual BOOL Init(unsigned units, BOOL horizontal);
    // The pointer mark at the view's client x (horizontal) or y (vertical), `width` pixels wide; a
    // position outside the strip removes the mark.
    virtual void SetPointerMark(int position, int width);
    virtual void ClearPointerMark();
    // Paints the strip (ticks and labels) into `area` (the rectangle with its sunken edge).
    virtual void DrawRuler(QPainter& painter, const CRect& area);

    // A full repaint: the pointer mark goes.
    void Invalidate();
    void SetOrigin(unsigned origin);
    void SetZoom(unsigned zoom) { m_nZoom = zoom; }
    void SetUnits(unsigned units);

    BOOL IsHorizontal() const { return m_bHorizontal; }
    unsigned GetOrigin() const { return m_nOrigin; }
    unsigned GetZoom() const { return m_nZoom; }
    unsigned GetUnits() const { return m_nUnits; }
    BOOL IsMarkShown() const { return m_bMarkShown; }
    CRect GetMarkRect() const { return m_rcMark; }
    const QFont& GetRulerFont() const { return m_font; }
    // The ticks and labels the strip of this size shows now.
    ruler::Picture LayoutPicture(const CRect& area) const;
    // The drawing area of the strip in client coordinates (inside the sunken edge).
    CRect GetStripRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CRect GetEdgeRect() const;

    BOOL m_bHorizontal = TRUE;
    unsigned m_nOrigin = 0;
    unsigned m_nZoom = 100;
    unsigned m_nUnits = ruler::kInches;
    BOOL m_bMarkShown = FALSE;
    CRect m_rcMark;
    QFont m_font;
};
