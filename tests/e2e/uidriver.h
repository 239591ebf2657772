#pragma once
// Answers the modal windows the program shows, the way a person does: each expected window (a dialog
// of a class, or a message box) gets the next scripted answer, which works its own controls. A window
// nobody expected is recorded and closed, so that a wrong turn fails the test instead of hanging it.
#include <QObject>
#include <QPointer>
#include <QString>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class QAbstractButton;
class QMenu;
class QMainWindow;
class QWidget;

class CUiDriver : public QObject {
public:
    CUiDriver();
    ~CUiDriver() override;

    // The next modal window that inherits `className` gets `answer`.
    void Expect(const char* className, std::function<void(QWidget& window)> answer);
    // The same, before every window expected so far (for a window the answer of another one opens).
    void ExpectFirst(const char* className, std::function<void(QWidget& window)> answer);
    // The next modal window is a message box: its text is recorded and the button of `button`
    // (a QMessageBox::StandardButton) is clicked.
    void ExpectMessageBox(int button);
    // Whether every expected window was answered.
    bool AllAnswered() const { return m_expected.empty(); }
    // The windows nobody expected (class name and title or text), and the texts of the answered boxes.
    const std::vector<std::string>& Unexpected() const { return m_unexpected; }
    const std::vector<std::string>& MessageTexts() const { return m_messages; }
    // Forgets what was recorded and drops the expectations left.
    void Reset();

    // ---- what a person does ----
    // Opens the menu path of the main window ("File", "New"; the ampersands and key names are ignored)
    // as a click would: the popups are shown (their commands update) and the item is triggered.
    // False when an item is missing or disabled.
    static bool ChooseMenu(QMainWindow& frame, const std::vector<QString>& path);
    // Lets the program wait for events for a moment, as between a person's clicks: its commands update
    // when it goes idle.
    static void Idle();
    // A left click in the middle of a widget, or at a point of it.
    static void Click(QWidget* widget);
    // Clears a line edit (or any text widget) with the keyboard and types the text.
    static void TypeInto(QWidget* edit, const QString& text);
    // Types the text into the widget key by key; characters outside ASCII come as key events' texts.
    static void Type(QWidget* widget, const QString& text);
    // The push button of a dialog with the text (ampersands ignored), or null.
    static QAbstractButton* Button(QWidget& window, const QString& text);
    // A menu's text without ampersands and without its key name after a tab.
    static QString Plain(const QString& text);

private:
    struct CExpected {
        std::string className;
        std::function<void(QWidget&)> answer;
    };
    void Poll();

    std::deque<CExpected> m_expected;
    // The windows answered that are still there (a window is answered once, however often it is looked at).
    std::vector<QPointer<QWidget>> m_answered;
    std::vector<std::string> m_unexpected;
    std::vector<std::string> m_messages;
    bool m_stopped = false;
};
