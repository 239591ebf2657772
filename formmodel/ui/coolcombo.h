#pragma once
// The drop-down button control: a face on the left showing a picture (the selected item's image or a
// fixed face image) and an arrow button on the right that opens a popup grid of image cells
// (CCoolComboPopup), with an optional "Automatic" button and extra text rows. Every choice reaches the
// control as a WM_NOTIFY with an NMCOOLCOMBO record and is passed on to the control's owner (else its
// parent) the same way, with the control's id.
//
// The control holds its popup by QPointer; the popup deletes itself after reporting CCN_CLOSED, so a
// torn-off popup may outlive the control without touching it.
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "platform/docking/imagestrip.h"
#include "platform/docking/notify.h"
#include "platform/framework/cmdtarget.h"

class CCoolComboPopup;
struct CoolPopupArgs;

constexpr UINT CCN_HOTITEM = 1975;
constexpr UINT CCN_DROPPED = 1976;
constexpr UINT CCN_CLOSED = 1977;
constexpr UINT CCN_SELECT = 1978;
constexpr UINT CCN_CANCEL = 1979;
constexpr UINT CCN_AUTOMATIC = 1980;
constexpr UINT CCN_EXTRA = 1981;
constexpr UINT CCN_TORNOFF = 1982;
constexpr UINT CPN_CUSTOMCOLOURS = 1985;

// The sender id of every popup notification.
constexpr int kCoolPopupId = 1;

// Values of a selection or popup element besides the item indexes 0..count - 1.
namespace CoolElement {
constexpr int Indeterminate = -3;
constexpr int Automatic = -2;
constexpr int None = -1;
constexpr int FirstExtra = 1000; // extra text row k is FirstExtra + k
} // namespace CoolElement

struct NMCOOLCOMBO {
    NMHDR hdr;
    QObject* sender = nullptr;
    int value = 0;
};

class CCoolCombo : public CWndT<QWidget> {
    Q_OBJECT
public:
    explicit CCoolCombo(QWidget* parent = nullptr);
    ~CCoolCombo() override;

    // ---- Images ----
    // Image list from a strip of images `width` wide: the item count becomes the number of images. A
    // strip without images leaves everything unchanged (false).
    bool LoadImages(const QImage& strip, int width, COLORREF mask);
    void SetImageList(const CImageStrip& images);
    // Image `index` of the strip becomes the face image; false (the old face kept) when the strip has
    // no images or the index is out of range.
    BOOL SetFaceImage(const QImage& strip, int width, int index, COLORREF mask);

    // ---- Value and settings ----
    void SetCurSel(int value);
    int GetCurSel() const { return m_selection; }
    void SetDisplayStyle(bool flat);
    bool IsFlat() const { return m_flat; }
    void SetItemCount(int count) { m_itemCount = count; }
    int GetItemCount() const { return m_itemCount; }
    void SetColumns(int columns) { m_columns = columns; }
    void SetShowSelection(bool show) { m_showSelection = show; }
    void SetTitle(const QString& title) { m_title = title; }
    void SetAutomaticText(const QString& text) { m_automaticText = text; }
    void SetExtraTexts(const QStringList& texts) { m_extraTexts = texts; }
    void SetTearOff(bool tearOff) { m_tearOff = tearOff; }
    // The window notifications go to; the parent when none is set.
    void SetOwner(QObject* owner) { m_owner = owner; }

    CRect GetButtonRect() const { return m_buttonRect; }
    CRect GetFaceRect() const { return m_faceRect; }
    bool IsDropped() const { return m_dropped; }
    bool IsHot() const { return m_hot; }
    CCoolComboPopup* GetPopup() const;

    LRESULT NotifyOwner(UINT code, int value);
    LRESULT NotifySelf(UINT code, int value);

    // ---- Overridable behaviour ----
    virtual void ClosePopup();
    virtual void DropDown();
    virtual void DrawFace(QPainter& painter, const CRect& rect);
    virtual void OnFaceClick();
    virtual void DrawItem(QPainter& painter);
    virtual LRESULT OnPopupShown();
    virtual LRESULT OnPopupClosed();
    virtual LRESULT OnItemChosen(int index);
    virtual LRESULT OnAutomaticChosen();
    virtual LRESULT OnExtraChosen(int index);
    virtual LRESULT OnPopupCancelled();
    virtual LRESULT OnHotItem(int value);
    virtual LRESULT OnTornOff();
    // A WM_NOTIFY reaching the control; false when it is not one of the control's.
    virtual bool OnNotify(const NMHDR& header, LRESULT* result);

protected:
    void CalcRects();
    // What every popup of the control is made with: at the control's bottom-left corner on the screen,
    // this control as owner, the item count, columns, tear-off flag, texts and title.
    CoolPopupArgs PopupArgs();
    void RememberPopup(CCoolComboPopup* popup);
    CSize EdgeSize() const;
    const CImageStrip& GetItemImages() const { return m_images; }
    const CImageStrip& GetFaceImages() const { return m_face; }
    QObject* NotifyingSender() const { return m_notifySender; }

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

    int m_selection = CoolElement::Indeterminate;
    bool m_tearOff = true;
    QString m_automaticText;
    QStringList m_extraTexts;
    int m_itemCount = 20;
    int m_columns = 8;
    bool m_hot = false;
    bool m_facePressedInside = false;
    bool m_facePressed = false;
    bool m_dropped = false;
    CRect m_buttonRect;
    CRect m_faceRect;
    CImageStrip m_images;
    CImageStrip m_face;
    QString m_title;
    bool m_flat = true;
    bool m_closeOnRelease = false;
    QPointer<CCoolComboPopup> m_popup;
    bool m_showSelection = false;

private:
    LRESULT Send(QObject* target, UINT code, int value);
    void DrawFaceEdge(QPainter& painter, const CSize& edge);

    QPointer<QObject> m_owner;
    QObject* m_notifySender = nullptr;
};

// The dither of an indeterminate face: every pixel of `rect` whose x + y is odd in `colour`.
void DitherRect(QPainter& painter, const CRect& rect, COLORREF colour);
