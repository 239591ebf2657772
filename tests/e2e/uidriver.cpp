/*
 * Drives a Qt user interface from code by answering modal windows and sending menu, mouse and
 * keyboard input. A self-renewing timer looks at the active modal window and hands it to the
 * answer at the front of a queue, or records it as unexpected and dismisses it. Answers must
 * therefore be queued before the action that opens their window, since that action may block until
 * the window closes. Polling runs only while an event loop is processing timers, including the
 * nested loop of a modal dialog.
 */
#include "tests/e2e/uidriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace {
constexpr int kPollMilliseconds = 15;
constexpr int kIdleMilliseconds = 20;
} // namespace

CUiDriver::CUiDriver() {
    QTimer::singleShot(kPollMilliseconds, this, [this] { Poll(); });
}

CUiDriver::~CUiDriver() {
    m_stopped = true;
}

void CUiDriver::Expect(const char* className, std::function<void(QWidget&)> answer) {
    m_expected.push_back({className, std::move(answer)});
}

// Goes ahead of answers already queued, so an answer can prepare for a window that it opens
// itself. Several calls in a row are served last one first.
void CUiDriver::ExpectFirst(const char* className, std::function<void(QWidget&)> answer) {
    m_expected.push_front({className, std::move(answer)});
}

void CUiDriver::ExpectMessageBox(int button) {
    Expect("QMessageBox", [this, button](QWidget& window) {
        auto& box = static_cast<QMessageBox&>(window);
        m_messages.push_back(box.text().toStdString());
        // A box without the requested button is rejected, so it does not stay open and block its
        // caller.
        if (QAbstractButton* b = box.button(QMessageBox::StandardButton(button)))
            Click(b);
        else
            box.reject();
    });
}

// The list of answered windows is kept, so a window still open is not handled a second time.
void CUiDriver::Reset() {
    m_expected.clear();
    m_unexpected.clear();
    m_messages.clear();
}

void CUiDriver::Poll() {
    if (m_stopped) return;
    // The next look is planned first: an answer may open a window of its own and wait for it.
    QTimer::singleShot(kPollMilliseconds, this, [this] { Poll(); });
    QWidget* window = QApplication::activeModalWidget();
    // A QPointer turns null when its widget is destroyed, so dead entries go before the comparison
    // below.
    std::erase_if(m_answered, [](const QPointer<QWidget>& w) { return w.isNull(); });
    if (!window || !window->isVisible()) return;
    for (const QPointer<QWidget>& w : m_answered)
        if (w == window) return;
    // Marked before the answer runs, because an answer that spins an event loop re-enters Poll
    // while this window may still be active.
    m_answered.emplace_back(window);
    // Only the front entry is compared, and subclasses of the named class match too. A mismatch
    // leaves the queue as it was.
    if (!m_expected.empty() && window->inherits(m_expected.front().className.c_str())) {
        // Taken off the queue before the call, since the answer may add entries or let a nested
        // Poll use the next one.
        CExpected next = std::move(m_expected.front());
        m_expected.pop_front();
        next.answer(*window);
        return;
    }
    std::string what =
        std::string(window->metaObject()->className()) + ": " + window->windowTitle().toStdString();
    if (auto* box = qobject_cast<QMessageBox*>(window)) what += " " + box->text().toStdString();
    m_unexpected.push_back(what);
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->reject();
    else
        window->close();
}

void CUiDriver::Idle() {
    QEventLoop loop;
    QTimer::singleShot(kIdleMilliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Reduces a label to its visible words: "&Save && Close...\tCtrl+S" becomes "Save & Close".
// Doubled ampersands are parked as character 1 while the single mnemonic marks are removed.
QString CUiDriver::Plain(const QString& text) {
    QString plain = text.section('\t', 0, 0);
    plain.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove('&').replace(QChar(1), '&');
    if (plain.endsWith("...")) plain.chop(3);
    return plain.trimmed();
}

// Each path element must equal the Plain form of a label, and the last match wins among
// duplicates. An empty path returns false.
bool CUiDriver::ChooseMenu(QMainWindow& frame, const std::vector<QString>& path) {
    Idle();
    QList<QAction*> actions = frame.menuBar()->actions();
    for (std::size_t i = 0; i < path.size(); ++i) {
        QAction* found = nullptr;
        for (QAction* a : actions)
            if (!a->isSeparator() && Plain(a->text()) == path[i]) found = a;
        if (!found || !found->isEnabled()) {
            QStringList shown;
            for (QAction* a : actions)
                shown << Plain(a->text()) + (a->isEnabled() ? "" : " (disabled)");
            qWarning("menu item \"%s\" missing or disabled among: %s", qPrintable(path[i]),
                     qPrintable(shown.join(", ")));
            return false;
        }
        if (i + 1 == path.size()) {
            found->trigger();
            QApplication::processEvents();
            return true;
        }
        QMenu* menu = found->menu();
        if (!menu) return false;
        emit menu->aboutToShow(); // the popup's commands update as when it opens
        actions = menu->actions();
    }
    return false;
}

void CUiDriver::Click(QWidget* widget) {
    if (!widget) return;
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    QApplication::processEvents();
}

void CUiDriver::TypeInto(QWidget* edit, const QString& text) {
    if (!edit) return;
    edit->setFocus();
    // Selecting everything first makes the new text replace the old; Type alone leaves existing
    // content in place.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    Type(edit, text);
}

void CUiDriver::Type(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        // For example, "a" (0x61) is sent as a key click, while "é" (0xE9) takes the event route
        // below.
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, char(c.unicode()));
            continue;
        }
        // A character without a key of its own arrives as the text of a key event, as from an input method.
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(widget, &event);
        }
    }
    QApplication::processEvents();
}

QAbstractButton* CUiDriver::Button(QWidget& window, const QString& text) {
    // Hidden buttons are passed over, and the text is compared without mnemonics or a trailing
    // ellipsis.
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>())
        if (b->isVisible() && Plain(b->text()) == text) return b;
    return nullptr;
}
