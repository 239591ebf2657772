#include "shell/keylocks.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>

#include "platform/docking/docking.h"

namespace {

// The lock bits of the X11 modifier state that key events carry on that window system.
constexpr quint32 kX11LockMask = 0x02;
constexpr quint32 kX11NumLockMask = 0x10;

bool ReportsX11State() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

} // namespace

CKeyLockIndicators::CKeyLockIndicators(CStatusBar* statusBar, QObject* parent)
    : QObject(parent), m_statusBar(statusBar) {
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
    Show();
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
    const bool press = event.type() == QEvent::KeyPress && !event.isAutoRepeat();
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
    if (press && event.key() == Qt::Key_ScrollLock) m_scroll = !m_scroll;
    Show();
}

void CKeyLockIndicators::Show() {
    if (!m_statusBar) return;
    m_statusBar->SetIndicator(CapsPane, m_caps);
    m_statusBar->SetIndicator(NumPane, m_num);
    m_statusBar->SetIndicator(ScrollPane, m_scroll);
}
