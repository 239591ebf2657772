#pragma once
// A tool bar of the class library: buttons with images from one image strip (image n for button n, not
// counting separators) and command ids, separators with widths, per-button style and state, item
// rectangles and a hit test, docked or floating. Its commands are run and updated through the frame's
// command actions, so the buttons follow the same update handlers as the menus.
//
// Client coordinates start inside the bar's non-client margins (OnNcCalcSize); item rectangles and hit
// tests use them. Painting and the mouse go through virtual operations so that a derived bar can paint
// its own way (the flat tool bar of the form model).
#include <QImage>
#include <QWidget>
#include <vector>

#include "platform/docking/imagestrip.h"
#include "platform/framework/cmdtarget.h"
#include "platform/framework/geometry.h"

class CCommandActions;
class QMargins;

constexpr BYTE TBSTYLE_BUTTON = 0x00;
constexpr BYTE TBSTYLE_SEP = 0x01;
constexpr BYTE TBSTYLE_CHECK = 0x02;

constexpr BYTE TBSTATE_CHECKED = 0x01;
constexpr BYTE TBSTATE_PRESSED = 0x02;
constexpr BYTE TBSTATE_ENABLED = 0x04;
constexpr BYTE TBSTATE_HIDDEN = 0x08;
constexpr BYTE TBSTATE_WRAP = 0x20;

// The command id of a separator in a button list.
constexpr UINT ID_SEPARATOR = 0;

// One button; for a separator iBitmap is its width in pixels.
struct TBBUTTON {
    int iBitmap = 0;
    UINT idCommand = 0;
    BYTE fsState = TBSTATE_ENABLED;
    BYTE fsStyle = TBSTYLE_BUTTON;
};

class CToolBar : public CWndT<QWidget> {
    Q_OBJECT
public:
    static constexpr int kDefaultSeparatorWidth = 6;
    static constexpr int kTopBorder = 2;
    static constexpr int kBottomBorder = 2;

    explicit CToolBar(QWidget* parent = nullptr);

    // ---- Buttons ----
    // Buttons for the ids (ID_SEPARATOR: a separator of the default width); images numbered from 0.
    void SetButtons(const std::vector<UINT>& ids);
    int GetCount() const { return int(m_buttons.size()); }
    TBBUTTON GetButton(int index) const;
    UINT GetItemID(int index) const;
    int CommandToIndex(UINT id) const;
    // Changes a button: for a separator `image` is its width. False for an index out of range.
    bool SetButtonInfo(int index, UINT id, BYTE style, int image);
    BYTE GetButtonState(int index) const;
    bool SetButtonState(int index, BYTE state);
    bool IsButtonEnabled(int index) const;

    // ---- Sizes and images ----
    // False (nothing changed) when a size is not positive.
    virtual bool SetSizes(CSize button, CSize image);
    CSize GetButtonSize() const { return m_buttonSize; }
    CSize GetBitmapSize() const { return m_imageSize; }
    // The image list from a strip of images of the bitmap width; false for a strip without images.
    bool SetBitmap(const QImage& strip, COLORREF mask);
    const CImageStrip& GetImageList() const { return m_images; }

    // ---- Geometry ----
    // In client coordinates; empty for a hidden button or an index out of range.
    CRect GetItemRect(int index) const;
    // The visible item under a client point, or -1.
    int HitTest(CPoint client) const;
    CPoint ClientOrigin() const;
    bool IsHorizontal() const { return m_horizontal; }
    void SetHorizontal(bool horizontal);
    bool IsFloating() const { return m_floating; }
    // A floating bar is a tool window of its own; a docked one is a child of its parent again.
    void SetFloating(bool floating);
    QSize sizeHint() const override;

    // ---- Commands ----
    void SetCommandActions(CCommandActions* actions) { m_actions = actions; }
    CCommandActions* GetCommandActions() const { return m_actions; }
    // Enables and checks every button by the update handlers of its command.
    virtual void OnUpdateCmdUI(CCommandActions& actions);
    void UpdateCommands();

protected:
    // The non-client margins around the client area; the base bar has none.
    virtual void OnNcCalcSize(QMargins& margins);
    // Paints the non-client margins (window coordinates) and the buttons (client coordinates).
    virtual void OnNcPaint(QPainter& painter);
    virtual void OnPaintButtons(QPainter& painter, const QRegion& update);
    virtual void OnBarMouseMove(CPoint client);
    void RecalcLayout();
    // The button rectangle in window coordinates, for repainting.
    void InvalidateItem(int index);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Execute(UINT id);
    CPoint ToClient(const QPointF& widgetPoint) const;

    std::vector<TBBUTTON> m_buttons;
    std::vector<CRect> m_rects;
    CSize m_buttonSize{23, 22};
    CSize m_imageSize{16, 15};
    CSize m_extent;
    CImageStrip m_images;
    bool m_horizontal = true;
    bool m_floating = false;
    int m_pressedButton = -1;
    CCommandActions* m_actions = nullptr;
};
