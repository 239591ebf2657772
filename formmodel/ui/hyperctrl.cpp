/*
 * Ties a form object to a child widget on the view's viewport and keeps the widget's place,
 * visibility and enabled state in step with the object. The widget is made on demand, when the
 * object is updated or drawn in edit mode: CreateControl calls CreateCtrlWindow, and
 * MakeLiveWindow adopts the widget. After that PlaceLiveWindow pushes the geometry and ApplyStyle
 * the style bits. Events come back through the filter to WindowMessageHook. When printing, or
 * without a widget that paints itself, DrawControlImage draws a picture instead.
 */
#include "formmodel/ui/hyperctrl.h"

#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "formmodel/fontvalue.h"
#include "formmodel/formclasses.h"
#include "formmodel/ui/formviewwindow.h"
#include "platform/core/resstrings.h"
#include "platform/framework/classicstyle.h"
#include "platform/framework/gdi/syscolor.h"
#include "platform/framework/painterdc.h"
#include "resources/stringids.h"

IMPLEMENT_SERIAL(CHyperCtrl, RUNTIME_CLASS(CHyperOb), CHyperCtrl::kSchema)

DWORD ModifyStyleBits(DWORD style, DWORD remove, DWORD add) {
    // A bit in both masks ends up set, because add is applied last. Example: 0x50010000 with
    // remove 0x00010000 and add 0x00020000 gives 0x50020000.
    return (style & ~remove) | add;
}

void RegisterFormControlClasses() {
    RegisterFormModelClasses();
    CRuntimeClass::Register(RUNTIME_CLASS(CHyperCtrl));
}

// Covers the whole subtree, since findChildren searches recursively. Watching a widget again does
// not double its events: Qt moves a filter that is already installed instead of adding it twice.
void CLiveWindowFilter::Watch(QWidget* widget) {
    widget->installEventFilter(this);
    for (QWidget* child : widget->findChildren<QWidget*>())
        child->installEventFilter(this);
}

bool CLiveWindowFilter::eventFilter(QObject* watched, QEvent* event) {
    // Children added later must be watched too, or their clicks and keys would bypass the
    // edit-mode handling. The event itself still goes on to the owner.
    if (event->type() == QEvent::ChildAdded) {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType()) Watch(static_cast<QWidget*>(child));
    }
    return m_owner.WindowMessageHook(watched, event);
}

CHyperCtrl::CHyperCtrl() {
    IsControl = TRUE;
}

CHyperCtrl::~CHyperCtrl() {
    // A virtual call in a destructor stops at this class, so an override of DestroyLiveWindow does
    // not run from here.
    DestroyLiveWindow();
}

void CHyperCtrl::Serialize(CArchive& archive) {
    CHyperOb::Serialize(archive);
    // Group is stored before TabStop; both branches must keep the same order.
    if (archive.IsStoring())
        archive << Group << TabStop;
    else
        archive >> Group >> TabStop;
}

void CHyperCtrl::CopyFrom(const CHyperBaseOb& other) {
    CHyperOb::CopyFrom(other);
    // A source that is not a control supplies only the base part and leaves both style words as
    // they were. The live window and its identifier are not copied here.
    if (const auto* control = dynamic_cast<const CHyperCtrl*>(&other)) {
        Group = control->Group;
        TabStop = control->TabStop;
    }
}

CHyperOb* CHyperCtrl::Clone() const {
    // Creating through the run-time class gives the copy the type registered for this object, and
    // the virtual CopyFrom then fills in the derived part as well.
    auto* copy = static_cast<CHyperCtrl*>(GetRuntimeClass()->CreateObject());
    copy->CopyFrom(*this);
    return copy;
}

DWORD CHyperCtrl::GetStyle() const {
    return TabStop | Group | WS_CHILD | WS_VISIBLE;
}

IFormViewWindow* CHyperCtrl::GetViewWindow() const {
    return dynamic_cast<IFormViewWindow*>(GetView());
}

BOOL CHyperCtrl::CreateCtrlWindow(DWORD, DWORD) {
    return FALSE;
}

// Owns widget from the call on: without a view window or viewport it is deleted here, so a caller
// must not use it after FALSE. The earlier live window is gone in that case too.
BOOL CHyperCtrl::MakeLiveWindow(QWidget* widget, DWORD style, BOOL routesItself) {
    DestroyLiveWindow();
    IFormViewWindow* window = GetViewWindow();
    if (!widget || !window || !window->GetViewport()) {
        delete widget;
        return FALSE;
    }
    widget->setParent(window->GetViewport());
    m_window = widget;
    m_controlId = int(window->AllocateControlId());
    CRect rect;
    GetRect(rect, nullptr);
    widget->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    m_windowStyle = 0;
    ApplyStyle(style);
    if (!routesItself) m_filter.Watch(widget);
    return TRUE;
}

BOOL CHyperCtrl::CreateControl() {
    if (SuppressesLiveWindow()) return FALSE;
    const DWORD removed = IsInteractive() ? DWORD(0) : DWORD(WS_VISIBLE);
    const BOOL created = CreateCtrlWindow(removed, 0);
    // A control that was asked for without WS_VISIBLE is placed first and shown second, so it does
    // not appear at an unmapped position.
    if (created && m_window && !IsInteractiveControl() && removed == WS_VISIBLE) {
        CRect rect;
        SetObjectRect(GetRect(rect, nullptr));
        ApplyStyle(m_windowStyle | WS_VISIBLE);
    }
    return created;
}

void CHyperCtrl::DestroyLiveWindow() {
    delete m_window.data();
    m_window.clear();
}

void CHyperCtrl::ApplyStyle(DWORD style) {
    m_windowStyle = style;
    if (!m_window) return;
    m_window->setEnabled(!(style & WS_DISABLED));
    m_window->setVisible((style & WS_VISIBLE) != 0);
}

DWORD CHyperCtrl::GetLiveWindowStyle() const {
    if (!m_window) return 0;
    // These two bits are read from the widget because the stored word can lag behind it:
    // UpdateObject calls setEnabled directly. isHidden concerns the widget's own state, so a
    // control on a viewport that is not on screen yet still counts as visible.
    DWORD style = m_windowStyle & ~(WS_VISIBLE | WS_DISABLED);
    if (!m_window->isHidden()) style |= WS_VISIBLE;
    if (!m_window->isEnabled()) style |= WS_DISABLED;
    return style;
}

void CHyperCtrl::OnUpdateStyle() {
    if (!m_window) return;
    // Only the difference is applied, and an unchanged style costs no repaint. Example: with
    // current 0x50010000 and TabStop just set to 0, wanted is 0x50000000, so remove is 0x00010000
    // and add is 0.
    const DWORD wanted = GetStyle() | WS_CHILD;
    const DWORD current = GetLiveWindowStyle();
    const DWORD remove = current & ~wanted;
    const DWORD add = wanted & ~current;
    if (!remove && !add) return;
    ApplyStyle(ModifyStyleBits(current, remove, add));
    m_window->update();
}

void CHyperCtrl::PlaceLiveWindow() {
    if (!m_window || !View) return;
    CRect rect;
    GetControlRect(rect, nullptr);
    if (View->IsMapping()) View->LPtoDPRect(rect, nullptr);
    // Mapping can swap the edges when an axis runs the other way; without this the width or height
    // could be negative.
    rect.NormalizeRect();
    m_window->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    m_window->update();
}

void CHyperCtrl::SetObjectRect(const CRect& rect) {
    CHyperOb::SetObjectRect(rect);
    if (View && View->GetViewObject()) PlaceLiveWindow();
}

void CHyperCtrl::UpdateObject(int flag, BOOL modified) {
    CHyperOb::UpdateObject(flag, modified);
    if (!View) return;
    // Edit mode creates a missing widget here, so later steps must test m_window again: creation
    // may have failed.
    if (View->IsEditMode()) {
        if (!m_window)
            CreateControl();
        else if (!IsInteractive())
            OnUpdateStyle();
    } else if (m_window && !IsInteractiveControl()) {
        m_window->setEnabled(IsEnabled());
    }
    if (!m_window) return;
    // The negation applies to isHidden alone, so this returns when the widget's visibility already
    // agrees with the object's.
    if (!m_window->isHidden() == bool(IsShown())) return;
    ApplyStyle(IsShown() ? (m_windowStyle | WS_VISIBLE) : (m_windowStyle & ~WS_VISIBLE));
}

void CHyperCtrl::ResolveValues() {
    CHyperOb::ResolveValues();
    if (!m_window) return;
    if (!IsInteractive() && bool(IsEnabled()) != m_window->isEnabled())
        ApplyStyle(IsEnabled() ? (m_windowStyle & ~WS_DISABLED) : (m_windowStyle | WS_DISABLED));
    if (!m_window->isHidden() == bool(IsShown())) return;
    ApplyStyle(IsShown() ? (m_windowStyle | WS_VISIBLE) : (m_windowStyle & ~WS_VISIBLE));
}

void CHyperCtrl::ClearData(BOOL all) {
    CHyperOb::ClearData(all);
    if (!m_window) return;
    // Clearing everything drops the widget. A partial clear keeps it and registers its mnemonic
    // with the view again.
    if (all)
        DestroyLiveWindow();
    else if (GetMnemonic() > 0 && View)
        View->SetMnemonicObject(char(GetMnemonic()), this);
}

int CHyperCtrl::CollectMnemonics(std::vector<WORD>& characters) const {
    if (GetMnemonic() > 0) characters.push_back(WORD(GetMnemonic()));
    // Answers the size of the whole list, not the number added: a list that came in with two
    // characters and gains one gives 3.
    return int(characters.size());
}

void CHyperCtrl::DrawObject(CDC& dc) {
    if (!m_window && View && View->IsEditMode()) CreateControl();
    // On screen the child widget covers its own area, but a printer never sees it, so printing
    // goes on to draw the image.
    if (!dc.IsPrinting() && m_window && PaintsItself()) return;
    IFormViewWindow* window = GetViewWindow();
    // The previous lock value is put back afterwards instead of 0, so a lock already held by a
    // caller survives this drawing.
    const int lock = window ? window->SetRedrawLock(1) : 0;
    DrawControlImage(dc);
    if (window) window->SetRedrawLock(lock);
}

void CHyperCtrl::DrawControlImage(CDC& dc) {
    CRect rect;
    GetRect(rect, &dc);
    CRect logical;
    GetRect(logical, nullptr);
    dc.FillSolidRect(logical, GetSysColor(COLOR_WINDOW));
    dc.SaveDC();
    dc.SelectPen(DCPen{PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT)});
    dc.SelectBrush(DCBrush{BS_NULL});
    dc.Rectangle(logical);
    dc.RestoreDC(-1);
    auto* painterDC = dynamic_cast<CPainterDC*>(&dc);
    if (!painterDC) return;
    // The text is drawn on the QPainter directly, past the device context's mapping, so its
    // rectangle must be converted to device units first. The margin of 4 is therefore in device
    // units.
    CRect device = logical;
    dc.LPtoDP(&device);
    device.NormalizeRect();
    device.DeflateRect(4, 4);
    CFontValue font;
    font.LoadFromStringResource(IDS_FORM_DEFAULT_OBJECT_FONT);
    QPainter& painter = painterDC->GetPainter();
    painter.save();
    painter.setFont(FontFromLogFont(*font.GetLogFont()));
    painter.setPen(ToQColor(GetSysColor(COLOR_BTNTEXT)));
    const std::string text = LoadResString(IDS_FORM_EMBEDDED_CONTROL) + GetTypeName();
    painter.drawText(QRect(device.left, device.top, device.Width(), device.Height()),
                     Qt::AlignCenter | Qt::TextWordWrap, QString::fromStdString(text));
    painter.restore();
}

BOOL CHyperCtrl::WindowMessageHook(QObject*, QEvent* event) {
    // Outside edit mode nothing is intercepted and the control works as usual.
    if (!View || !View->IsEditMode()) return FALSE;
    IFormViewWindow* window = GetViewWindow();
    QWidget* view = window ? window->GetViewWidget() : nullptr;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        return TRUE;
    case QEvent::MouseButtonDblClick: {
        if (!view) return TRUE;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The event may come from a nested child, whose local position means nothing to the view;
        // going through global coordinates works for any depth. postEvent takes ownership, so a
        // new heap event is needed rather than the one being delivered.
        const QPointF at = view->mapFromGlobal(mouse->globalPosition());
        QCoreApplication::postEvent(view,
                                    new QMouseEvent(QEvent::MouseButtonDblClick, at, mouse->globalPosition(),
                                                    mouse->button(), mouse->buttons(), mouse->modifiers()));
        return TRUE;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride: {
        if (!view) return TRUE;
        // Letting this pass does not send the key to the control: the KeyPress that follows is
        // caught and posted to the view below.
        if (event->type() == QEvent::ShortcutOverride) return FALSE;
        const auto* key = static_cast<QKeyEvent*>(event);
        QCoreApplication::postEvent(view, new QKeyEvent(key->type(), key->key(), key->modifiers(),
                                                        key->nativeScanCode(), key->nativeVirtualKey(),
                                                        key->nativeModifiers(), key->text(),
                                                        key->isAutoRepeat(), key->count()));
        return TRUE;
    }
    default:
        return FALSE;
    }
}

namespace {
enum ControlDispatchId : LONG {
    kOnUpdateStyle = 1313,
    kSetFocus = 1314,
    kGetDlgCtrlId = 1315,
    kTabStop = -516,
    kGroup = 1316,
};
} // namespace

void CHyperCtrl::GetDispatchEntries(std::vector<DispatchEntry>& entries) const {
    CHyperOb::GetDispatchEntries(entries);
    entries.insert(entries.end(), {{"OnUpdateStyle", kOnUpdateStyle, kDispatchMethod, VT_EMPTY, false},
                                   {"SetFocus", kSetFocus, kDispatchMethod, VT_EMPTY, false},
                                   {"GetDlgCtrlID", kGetDlgCtrlId, kDispatchMethod, VT_I4, false},
                                   {"TabStop", kTabStop, kDispatchProperty, VT_I4, false},
                                   {"Group", kGroup, kDispatchProperty, VT_I4, false}});
}

BOOL CHyperCtrl::GetDispatchProperty(LONG id, CVariant& value) {
    if (id == kTabStop || id == kGroup) {
        value = CVariant::FromLong(LONG(id == kTabStop ? TabStop : Group));
        return TRUE;
    }
    return CHyperOb::GetDispatchProperty(id, value);
}

BOOL CHyperCtrl::SetDispatchProperty(LONG id, const CVariant& value) {
    if (id != kTabStop && id != kGroup) return CHyperOb::SetDispatchProperty(id, value);
    DWORD& word = id == kTabStop ? TabStop : Group;
    // The value is taken as raw style bits, not as a yes or no: 65536 (0x00010000) is WS_TABSTOP,
    // while 1 would put bit 0 into the style.
    const DWORD wanted = DWORD(value.ToLong());
    if (wanted != word) {
        word = wanted;
        OnUpdateStyle();
    }
    return TRUE;
}

BOOL CHyperCtrl::InvokeDispatchMethod(LONG id, const std::vector<CVariant>& arguments, CVariant& result) {
    switch (id) {
    case kOnUpdateStyle:
        OnUpdateStyle();
        return TRUE;
    case kSetFocus:
        if (m_window) m_window->setFocus();
        return TRUE;
    case kGetDlgCtrlId:
        result = CVariant::FromLong(GetDlgCtrlID());
        return TRUE;
    default:
        return CHyperOb::InvokeDispatchMethod(id, arguments, result);
    }
}
