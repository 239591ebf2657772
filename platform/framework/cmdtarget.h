#pragma once
// Command targets, command routing and window messages.
//
// A command is a number (menu item, tool bar button, accelerator, button of a dialog). Every command
// target keeps a map of command handlers and update handlers, filled in its constructor:
//     OnCommand(ID_FILE_NEW, [this] { OnFileNew(); });
//     OnUpdateCommand(ID_FILE_CLOSE, [this](CCmdUI& ui) { ui.Enable(HasProject()); });
// A command travels along a route of targets: the active view, its document, the document's template,
// the MDI child frame, the main frame and the application (OnCmdMsg of each class adds its part of the
// route). Executing runs the first handler found. Updating (done at idle time for every menu item and
// tool bar button) runs the first update handler found on the route; when the route has none, the
// command is enabled exactly when some target on the route has a handler for it.
//
// Window messages: RegisterWindowMessage gives a process-wide number for a name; PostMessage and
// SendMessage deliver (message, wParam, lParam) to a QObject as a CMessageEvent, which the window
// classes of the framework (CWndT) hand to their message map (OnMessage).
#include <QEvent>
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/win32types.h"

// State of one command as the update handlers decide it.
class CCmdUI {
public:
    explicit CCmdUI(UINT id) : m_nID(id) {}
    void Enable(bool on = true) {
        enabled = on;
        enableChanged = true;
    }
    // 0 unchecked, 1 checked.
    void SetCheck(int check = 1) { checked = check != 0; }
    void SetText(const QString& t) { text = t; }

    UINT m_nID;
    bool enabled = false;
    bool enableChanged = false;
    std::optional<bool> checked;
    std::optional<QString> text;
};

enum class CmdCode {
    Command, // run the handler
    Update,  // run the update handler
    Probe,   // only answer whether a command handler exists
};

class CCmdTarget {
public:
    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    virtual ~CCmdTarget() = default;

    // ---- Map entries ----
    void OnCommand(UINT id, std::function<void()> handler);
    void OnCommandRange(UINT first, UINT last, std::function<void(UINT)> handler);
    void OnUpdateCommand(UINT id, std::function<void(CCmdUI&)> handler);
    void OnUpdateCommandRange(UINT first, UINT last, std::function<void(CCmdUI&)> handler);
    void OnMessage(UINT message, std::function<LRESULT(WPARAM, LPARAM)> handler);

    // ---- Routing ----
    // This target's part of the route: by default only its own map. Returns true when a handler (of
    // the kind the code asks for) was found. For Update, `ui` is the state to fill.
    virtual bool OnCmdMsg(UINT id, CmdCode code, CCmdUI* ui);
    // The own map only.
    bool DispatchOwnCommand(UINT id, CmdCode code, CCmdUI* ui);
    // Runs the update of command `id` along this target's route (first update handler; else enabled
    // when a command handler exists) and returns the state.
    CCmdUI UpdateCommand(UINT id);
    // Runs command `id` along the route when its update says it is enabled; returns whether it ran.
    bool ExecuteCommand(UINT id);

    // The own message map; false when there is no handler for the message.
    bool DispatchWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

private:
    struct Range {
        UINT first, last;
        std::function<void(UINT)> handler;
    };
    struct UpdateRange {
        UINT first, last;
        std::function<void(CCmdUI&)> handler;
    };
    std::map<UINT, std::function<void()>> m_commands;
    std::vector<Range> m_commandRanges;
    std::map<UINT, std::function<void(CCmdUI&)>> m_updates;
    std::vector<UpdateRange> m_updateRanges;
    std::map<UINT, std::function<LRESULT(WPARAM, LPARAM)>> m_messages;
};

// ---- The application's route ------------------------------------------------------------------------

// Where a command ends that starts outside every frame (a context menu's): the main frame's route, which
// ends at the application, or the application alone while there is no main frame. The application
// object installs it for its lifetime; without one such a command finds no handler.
using CommandRoute = std::function<bool(UINT id, CmdCode code, CCmdUI* ui)>;
void SetApplicationRoute(CommandRoute route);
bool RouteToApplication(UINT id, CmdCode code, CCmdUI* ui);

// ---- Window messages ----------------------------------------------------------------------------------

// A process-wide message number for `name` in 0xC000..0xFFFF; the same name always gives the same number.
UINT RegisterWindowMessage(std::string_view name);

class CMessageEvent : public QEvent {
public:
    CMessageEvent(UINT msg, WPARAM w, LPARAM l) : QEvent(EventType()), message(msg), wParam(w), lParam(l) {}
    static QEvent::Type EventType();
    static CMessageEvent* From(QEvent* e) {
        return e->type() == EventType() ? static_cast<CMessageEvent*>(e) : nullptr;
    }
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result = 0;
    bool handled = false;
};

// Queues the message for `target` (from any thread); false when there is no target.
bool PostMessage(QObject* target, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// Delivers the message at once (the target must live on the calling thread) and returns the result,
// 0 when nobody handled it.
LRESULT SendMessage(QObject* target, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

// A Qt widget class with a command target and a message map: CMessageEvents reach OnMessage handlers.
template <class Base> class CWndT : public Base, public CCmdTarget {
public:
    using Base::Base;

protected:
    bool event(QEvent* e) override {
        if (CMessageEvent* m = CMessageEvent::From(e)) {
            LRESULT r = 0;
            if (DispatchWindowMessage(m->message, m->wParam, m->lParam, r)) {
                m->result = r;
                m->handled = true;
                return true;
            }
        }
        return Base::event(e);
    }
};

// ---- Control ids ----------------------------------------------------------------------------------------

class QWidget;
// The control id of a child window (as a dialog template gives it); 0 when none.
void SetDlgCtrlID(QWidget* widget, int id);
int GetDlgCtrlID(const QWidget* widget);
// The descendant of `parent` with the control id, or null.
QWidget* GetDlgItem(const QWidget* parent, int id);
