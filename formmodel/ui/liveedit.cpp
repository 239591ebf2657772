/*
 * Backs the live windows of control objects with two Qt widgets, a filtered line edit and a push
 * button drawn by its owner. Both first offer their events to the owner's WindowMessageHook, and a
 * TRUE answer ends the handling there. In the edit, Tab is taken next, and other key presses reach
 * the character filter in keyPressEvent. The button keeps paint events from the hook: paintEvent
 * sets up a device context through the owner's view and has the owner draw the face.
 */
#include "formmodel/ui/liveedit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <string_view>

#include "formmodel/formviewinterface.h"
#include "formmodel/ui/formviewwindow.h"
#include "platform/framework/cmdtarget.h"
#include "platform/framework/painterdc.h"

namespace {
constexpr UINT kFilterWordMask = 0xFFFF; // the low word of a control's filter value
constexpr int kKindMask = 0x0F;
constexpr int kLimitShift = 4;
constexpr int kLimitMask = 0xFF;
constexpr int kEditMaximum = 32767;
constexpr char32_t kBackspace = 8;
constexpr char32_t kEnter = 13;
constexpr char32_t kFirstPrintable = 32;

bool IsAsciiLetter(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The ASCII test must come before the narrowing to char: U+0130 would otherwise shrink to 0x30 and
// pass as the digit 0.
bool InList(std::string_view list, char32_t c) {
    return c < 0x80 && list.find(char(c)) != std::string_view::npos;
}
} // namespace

CFilterEdit::CFilterEdit(UINT filterWord, QWidget* parent) : CFilterEdit(nullptr, filterWord, parent) {}

CFilterEdit::CFilterEdit(CHyperCtrl* owner, UINT filterWord, QWidget* parent)
    : QLineEdit(parent), m_owner(owner) {
    SetFilter(filterWord & kFilterWordMask);
}

// Word 0x52 gives kind 2 and limit 5: digits only, at most five of them. Qt cuts text already in
// the edit when it is longer than the new limit.
void CFilterEdit::SetFilter(UINT filterWord) {
    m_kind = int(filterWord & kKindMask);
    m_limit = int((filterWord >> kLimitShift) & kLimitMask);
    setMaxLength(m_limit ? m_limit : kEditMaximum);
}

// Judges one character without its place in the text, so kind 3 also lets "1-2..3" be typed; the
// form of a number is not checked here.
bool CFilterEdit::Accepts(int kind, char32_t c) {
    switch (kind) {
    case FilterSignedInteger:
        return InList("-0123456789", c);
    case FilterInteger:
        return InList("0123456789", c);
    case FilterSignedDecimal:
        return InList("-.0123456789", c);
    case FilterDecimal:
        return InList(".0123456789", c);
    case FilterLetters:
        return IsAsciiLetter(c);
    case FilterPath:
        return IsAsciiLetter(c) || InList(":\\~$.0123456789", c);
    case FilterPrintable:
        return c >= kFirstPrintable;
    case FilterBinary:
        return InList("01", c);
    default:
        return false;
    }
}

void CFilterEdit::Beep() {
    QApplication::beep();
}

// Qt reports Shift+Tab as Key_Backtab, so both codes are tested and the direction comes from the
// modifier. The key counts as handled even without a parent to tell.
bool CFilterEdit::HandleTab(QKeyEvent* key) {
    if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) return false;
    if (key->modifiers() & Qt::ControlModifier) return true;
    if (QWidget* parent = parentWidget())
        SendMessage(parent, kMoveFocusMessage, (key->modifiers() & Qt::ShiftModifier) ? 1 : 0, 0);
    return true;
}

bool CFilterEdit::event(QEvent* event) {
    if (m_owner && m_owner->WindowMessageHook(this, event)) return true;
    // Tab reaches the key handling here, before the widget's focus chain takes it.
    if (event->type() == QEvent::KeyPress && HandleTab(static_cast<QKeyEvent*>(event))) return true;
    return QLineEdit::event(event);
}

void CFilterEdit::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    if (text.isEmpty()) {
        QLineEdit::keyPressEvent(event); // no character: movement and editing keys
        return;
    }
    // Decoding to UCS-4 joins a surrogate pair, so a character beyond U+FFFF is tested as one code
    // point.
    const char32_t c = text.toUcs4().value(0);
    if (Accepts(m_kind, c) || c == kBackspace || c == kEnter) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    Beep();
}

CLiveButton::CLiveButton(CHyperCtrl* owner, BOOL editModeBypass, QWidget* parent)
    : QPushButton(parent), m_owner(owner), m_editModeBypass(editModeBypass) {
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
}

bool CLiveButton::event(QEvent* event) {
    // Paint skips the hook so that an owner absorbing events cannot stop its own drawing. The
    // bypass needs a view in edit mode; without a view the owner is still asked.
    if (m_owner && event->type() != QEvent::Paint) {
        IFormView* view = m_owner->GetView();
        const bool bypass = m_editModeBypass && view && view->IsEditMode();
        if (!bypass && m_owner->WindowMessageHook(this, event)) return true;
    }
    return QPushButton::event(event);
}

void CLiveButton::paintEvent(QPaintEvent* event) {
    IFormView* view = m_owner ? m_owner->GetView() : nullptr;
    if (!view) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    CPainterDC dc(painter);
    view->OnPrepareDC(dc);
    // The view's mapping is of its viewport; the button stands at its own place in it.
    const CPoint origin = dc.GetViewportOrg();
    // At plain scrolling without zoom, a button at (30, 20) in a view scrolled down by 10 turns
    // origin (0, -10) into (-30, -30), so logical point (30, 30) lands on the button's own (0, 0).
    dc.SetViewportOrg(origin.x - x(), origin.y - y());
    // DrawObject gets only the device context, so the identifier and state travel in the owner's
    // fields and must be set before the call. The state keeps its last value afterwards.
    m_owner->DrawnControlId = m_controlId;
    m_owner->DrawnItemState = (isDown() ? UINT(ODS_SELECTED) : 0u) | (isEnabled() ? 0u : UINT(ODS_DISABLED)) |
                              (hasFocus() ? UINT(ODS_FOCUS) : 0u);
    m_owner->DrawObject(dc);
    m_owner->DrawnControlId = -1;
}
