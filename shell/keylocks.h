#pragma once
// The CAP, NUM and SCRL panes of the main frame's status bar: they follow the Caps Lock, Num Lock and
// Scroll Lock state of the keyboard, showing their text while the lock is on and nothing while it is
// off. The state is read from the keyboard at start-up where the window system tells it (the X
// keyboard extension's indicators), then from every key event the program receives (the modifier state
// the window system reports with it where it reports one) and toggled by presses of the lock keys.
#include <QObject>
#include <optional>

class CStatusBar;
class QKeyEvent;

class CKeyLockIndicators : public QObject {
    Q_OBJECT
public:
    // The panes of the indicators, after the message pane.
    enum Pane { CapsPane = 1, NumPane = 2, ScrollPane = 3 };

    struct LockState {
        bool caps = false;
        bool num = false;
        bool scroll = false;
    };
    // Reads the keyboard's lock state; none where the window system does not tell it.
    using StateReader = std::optional<LockState> (*)();

    // Watches the key events of the whole application while it lives; the three start as the
    // keyboard's state reader gives them, else off.
    CKeyLockIndicators(CStatusBar* statusBar, QObject* parent = nullptr);
    ~CKeyLockIndicators() override;

    bool IsCapsOn() const { return m_caps; }
    bool IsNumOn() const { return m_num; }
    bool IsScrollOn() const { return m_scroll; }

    // Replaces the keyboard's state reader (null: the window system's again); returns the previous one.
    static StateReader SetStateReader(StateReader reader);
    // The lock state through the X keyboard extension; none on other window systems.
    static std::optional<LockState> ReadWindowSystemState();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnKeyEvent(const QKeyEvent& event);
    void Show();

    CStatusBar* m_statusBar;
    bool m_caps = false;
    bool m_num = false;
    bool m_scroll = false;
};
