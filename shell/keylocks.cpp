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
    : QObject(parent), statusBar_(statusBar) {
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
        caps_ = (event.nativeModifiers() & kX11LockMask) != 0;
        num_ = (event.nativeModifiers() & kX11NumLockMask) != 0;
        if (press && event.key() == Qt::Key_CapsLock) caps_ = !caps_;
        if (press && event.key() == Qt::Key_NumLock) num_ = !num_;
    } else if (press) {
        if (event.key() == Qt::Key_CapsLock)
            caps_ = !caps_;
        else if (event.key() == Qt::Key_NumLock)
            num_ = !num_;
    }
    if (press && event.key() == Qt::Key_ScrollLock) scroll_ = !scroll_;
    Show();
}

void CKeyLockIndicators::Show() {
    if (!statusBar_) return;
    statusBar_->SetIndicator(CapsPane, caps_);
    statusBar_->SetIndicator(NumPane, num_);
    statusBar_->SetIndicator(ScrollPane, scroll_);
}
