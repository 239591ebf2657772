/*
 * Provides the widgets that stand for controls on a form and ties them to their objects.
 * PrepareLiveWidget makes a finished widget inert and connects it to the view's scroll bars, so
 * that each change of position places the object again. The widget classes set up a classic look
 * or paint themselves, and they hold their object by reference, so the object must outlive them.
 */
#include "dialogeditor/ui/livewindows.h"

#include <QHeaderView>
#include <QPainter>

#include "formmodel/extdib.h"
#include "formmodel/ui/dibimage.h"
#include "formmodel/ui/formviewwindow.h"
#include "formmodel/ui/hyperctrl.h"
#include "formmodel/ui/hyperrunview.h"
#include "formmodel/ui/scrollview.h"
#include "platform/framework/classicstyle.h"
#include "platform/framework/gdi/syscolor.h"
#include "platform/framework/painterdc.h"

namespace {
void MakeInert(QWidget& widget) {
    widget.setFocusPolicy(Qt::NoFocus);
    widget.setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Sets the object's own rectangle again, unchanged, so that its window is placed for the new
// scroll position.
void PlaceAgain(CHyperCtrl& object) {
    CRect rect;
    object.GetRect(rect, nullptr);
    object.SetObjectRect(rect);
}
} // namespace

void PrepareLiveWidget(QWidget& widget, CHyperCtrl& object) {
    MakeInert(widget);
    // The search covers nested children but only those that exist now, so call this after the
    // widget is fully built.
    for (QWidget* child : widget.findChildren<QWidget*>())
        MakeInert(*child);
    auto* window = dynamic_cast<IFormViewWindow*>(object.GetView());
    // An object without a view, or in a view that does not scroll, has nothing to follow; its
    // widget is still made inert.
    auto* scrolled = window ? dynamic_cast<CScrollView*>(window->GetViewWidget()) : nullptr;
    if (!scrolled) return;
    for (QScrollBar* bar : {scrolled->GetHorizontalBar(), scrolled->GetVerticalBar()})
        QObject::connect(bar, &QScrollBar::valueChanged, &widget, [&object] { PlaceAgain(object); });
}

CCustomCtrlWnd::CCustomCtrlWnd(CHyperCtrl& object, std::string className, std::string label,
                               unsigned pictureId, bool border)
    : m_object(object), m_className(std::move(className)), m_label(std::move(label)), m_border(border) {
    setProperty(CHyperRunView::kSelectedCursorProperty, CHyperRunView::kLiveMoveCursor);
    // Without a picture m_picture stays null, and paintEvent decides by the label instead.
    if (pictureId == 0) return;
    CDib picture;
    picture.SetBlock(FindProgramBitmap(std::to_string(pictureId)));
    m_picture = CreateDeviceBitmap(picture, nullptr);
}

QString CCustomCtrlWnd::GetShownText() const {
    return m_className.empty() ? QStringLiteral("Custom") : QString::fromStdString(m_className);
}

void CCustomCtrlWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A picture takes precedence over the label. "Static" counts anywhere in the label, and the
    // border below is drawn in each case.
    if (!m_picture.isNull()) {
        painter.fillRect(rect(), QBrush(m_picture));
    } else if (m_label.find("Static") == std::string::npos) {
        painter.fillRect(rect(), ToQColor(GetSysColor(COLOR_WINDOW)));
        painter.setPen(ToQColor(GetSysColor(COLOR_WINDOWTEXT)));
        const int ascent = painter.fontMetrics().ascent();
        // Qt takes the baseline here, so the ascent is added: with an ascent of 11 the baseline is
        // 12 and the text starts one pixel below the top.
        painter.drawText(QPoint(0, 1 + ascent), GetShownText());
    }
    if (!m_border) return;
    painter.setPen(ToQColor(GetSysColor(COLOR_WINDOWFRAME)));
    // An outline drawn with a one-pixel pen covers one pixel more than its rectangle each way, so
    // a widget of 50 by 20 passes 49 by 19 to keep the right and bottom edges visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

CLiveListCtrl::CLiveListCtrl(CHyperCtrl& object) : m_object(object) {
    setStyle(ClassicStyle());
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setPalette(ClassicPalette());
}

CLiveTreeCtrl::CLiveTreeCtrl(CHyperCtrl& object) : m_object(object) {
    setStyle(ClassicStyle());
    setHeaderHidden(true);
    setPalette(ClassicPalette());
}

CLiveTabCtrl::CLiveTabCtrl(CHyperCtrl& object) : m_object(object) {
    setStyle(ClassicStyle());
    setPalette(ClassicPalette());
    setDrawBase(false);
    // Keeps the two tabs at their own width instead of stretching them over the strip.
    setExpanding(false);
    addTab(QStringLiteral("Tab"));
    addTab(QStringLiteral("Tab"));
}

CLiveProgressCtrl::CLiveProgressCtrl(CHyperCtrl& object) : m_object(object) {
    setProperty(CHyperRunView::kSelectedCursorProperty, CHyperRunView::kLiveMoveCursor);
    setStyle(ClassicStyle());
    setPalette(ClassicPalette());
    setTextVisible(false);
}

CLiveScrollBar::CLiveScrollBar(CHyperCtrl& object, Qt::Orientation orientation)
    : QScrollBar(orientation), m_object(object) {
    setStyle(ClassicStyle());
    setPalette(ClassicPalette());
}

CLiveSpinButtonCtrl::CLiveSpinButtonCtrl(CHyperCtrl& object) : m_object(object) {}

void CLiveSpinButtonCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // With an odd height the lower arrow gets the extra pixel: 21 splits into 10 and 11.
    const int half = height() / 2;
    CRect up(0, 0, width(), half);
    CRect down(0, half, width(), height());
    DrawFrameControl(painter, &up, DFC_SCROLL, DFCS_SCROLLUP);
    DrawFrameControl(painter, &down, DFC_SCROLL, DFCS_SCROLLDOWN);
}
