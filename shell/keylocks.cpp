/*
 * Shows the Caps, Num and Scroll Lock states in a status bar. A replaceable reader gives the
 * starting state where it can; after that an application-wide event filter follows the key events,
 * and each one that counts refreshes the panes.
 */
#include "shell/keylocks.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QtGui/qguiapplication_platform.h>
#if QT_CONFIG(xcb) && defined(TRAMVIK_HAVE_X11)
#define TRAMVIK_X11_LOCKS 1
#include "shell/x11indicators.h"
#endif

#include "platform/docking/docking.h"

namespace {

// The lock bits of the X11 modifier state that key events carry on that window system.
constexpr quint32 kX11LockMask = 0x02;
constexpr quint32 kX11NumLockMask = 0x10;

bool ReportsX11State() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

CKeyLockIndicators::StateReader g_stateReader = &CKeyLockIndicators::ReadWindowSystemState;

} // namespace

CKeyLockIndicators::CKeyLockIndicators(CStatusBar* statusBar, QObject* parent)
    : QObject(parent), m_statusBar(statusBar) {
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
    // With no state read, the members keep their initial values until key events change them.
    if (const std::optional<LockState> state = g_stateReader ? g_stateReader() : std::nullopt) {
        m_caps = state->caps;
        m_num = state->num;
        m_scroll = state->scroll;
    }
    Show();
}

// Null brings the default reader back, and the old reader is returned so that a caller can restore
// it. The reader is asked in the constructor, so indicators that already exist are not affected.
CKeyLockIndicators::StateReader CKeyLockIndicators::SetStateReader(StateReader reader) {
    StateReader previous = g_stateReader;
    g_stateReader = reader ? reader : &ReadWindowSystemState;
    return previous;
}

std::optional<CKeyLockIndicators::LockState> CKeyLockIndicators::ReadWindowSystemState() {
#ifdef TRAMVIK_X11_LOCKS
    auto* app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = app ? app->display() : nullptr;
    if (!display) return std::nullopt;
    return LockState{IsX11IndicatorOn(display, "Caps Lock"), IsX11IndicatorOn(display, "Num Lock"),
                     IsX11IndicatorOn(display, "Scroll Lock")};
#else
    return std::nullopt;
#endif
}

CKeyLockIndicators::~CKeyLockIndicators() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool CKeyLockIndicators::eventFilter(QObject* watched, QEvent* event) {
    // A key event reaches the filter once per widget it propagates to; only the first delivery, to
    // the focus window, counts (spontaneous events come from the window system).
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && watched->isWindowType())
        OnKeyEvent(*static_cast<QKeyEvent*>(event));
    return QObject::eventFilter(watched, event);
}

void CKeyLockIndicators::OnKeyEvent(const QKeyEvent& event) {
    // A held key repeats its press events; counting them would flip a lock again and again.
    const bool press = event.type() == QEvent::KeyPress && !event.isAutoRepeat();
    // The bits carried by the event also put right a lock changed while another program had the
    // focus. With 0x10 on a press of Caps Lock, Num is on and Caps is read as off, then turned on.
    if (ReportsX11State() && event.nativeModifiers() != 0) {
        // The state before this event; a lock key's own press turns its lock over.
        m_caps = (event.nativeModifiers() & kX11LockMask) != 0;
        m_num = (event.nativeModifiers() & kX11NumLockMask) != 0;
        if (press && event.key() == Qt::Key_CapsLock) m_caps = !m_caps;
        if (press && event.key() == Qt::Key_NumLock) m_num = !m_num;
    } else if (press) {
        if (event.key() == Qt::Key_CapsLock)
            m_caps = !m_caps;
        else if (event.key() == Qt::Key_NumLock)
            m_num = !m_num;
    }
    // Scroll Lock has no bit read above, so it is followed by its presses in both cases.
    if (press && event.key() == Qt::Key_ScrollLock) m_scroll = !m_scroll;
    Show();
}

void CKeyLockIndicators::Show() {
    // Without a status bar the states are still followed, just not shown.
    if (!m_statusBar) return;
    m_statusBar->SetIndicator(CapsPane, m_caps);
    m_statusBar->SetIndicator(NumPane, m_num);
    m_statusBar->SetIndicator(ScrollPane, m_scroll);
}
