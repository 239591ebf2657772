/*
 * Keeps tables of handlers for commands, command updates and window messages, and carries messages
 * between objects as Qt events. ExecuteCommand first asks UpdateCommand whether the command is
 * enabled; both go through OnCmdMsg, which looks in the object's own tables. Posted messages wait
 * in the event queue, while sent ones run at once and hand back a result.
 */
#include "platform/framework/cmdtarget.h"

#include <QCoreApplication>
#include <QThread>
#include <QWidget>
#include <mutex>
#include <string>

// Registering an id again replaces its handler. Ranges are appended instead, the earliest match
// wins, and an exact id goes before any range.
void CCmdTarget::OnCommand(UINT id, std::function<void()> handler) {
    m_commands[id] = std::move(handler);
}

void CCmdTarget::OnCommandRange(UINT first, UINT last, std::function<void(UINT)> handler) {
    m_commandRanges.push_back({first, last, std::move(handler)});
}

void CCmdTarget::OnUpdateCommand(UINT id, std::function<void(CCmdUI&)> handler) {
    m_updates[id] = std::move(handler);
}

void CCmdTarget::OnUpdateCommandRange(UINT first, UINT last, std::function<void(CCmdUI&)> handler) {
    m_updateRanges.push_back({first, last, std::move(handler)});
}

void CCmdTarget::OnMessage(UINT message, std::function<LRESULT(WPARAM, LPARAM)> handler) {
    m_messages[message] = std::move(handler);
}

// True means that a handler exists, not that it did anything: an update without a `ui` finds its
// handler but does not call it.
bool CCmdTarget::DispatchOwnCommand(UINT id, CmdCode code, CCmdUI* ui) {
    switch (code) {
    case CmdCode::Update: {
        auto it = m_updates.find(id);
        if (it != m_updates.end()) {
            if (ui) it->second(*ui);
            return true;
        }
        for (auto& r : m_updateRanges)
            if (id >= r.first && id <= r.last) {
                if (ui) r.handler(*ui);
                return true;
            }
        return false;
    }
    // Probe shares the lookup with Command but runs nothing, so the two agree on whether an id is
    // handled.
    case CmdCode::Probe:
    case CmdCode::Command: {
        auto it = m_commands.find(id);
        if (it != m_commands.end()) {
            if (code == CmdCode::Command) {
                auto handler = it->second; // the handler may change the map
                handler();
            }
            return true;
        }
        for (auto& r : m_commandRanges)
            if (id >= r.first && id <= r.last) {
                if (code == CmdCode::Command) {
                    // Copied because the handler may register another range, and a growing vector
                    // would move the function while it runs.
                    auto handler = r.handler;
                    handler(id);
                }
                return true;
            }
        return false;
    }
    }
    return false;
}

bool CCmdTarget::OnCmdMsg(UINT id, CmdCode code, CCmdUI* ui) {
    return DispatchOwnCommand(id, code, ui);
}

CCmdUI CCmdTarget::UpdateCommand(UINT id) {
    CCmdUI ui(id);
    // If no update handler decides about enabling, the command is enabled exactly when something
    // handles it. A check mark set by the handler is kept.
    if (!OnCmdMsg(id, CmdCode::Update, &ui) || !ui.enableChanged)
        ui.Enable(OnCmdMsg(id, CmdCode::Probe, nullptr));
    return ui;
}

bool CCmdTarget::ExecuteCommand(UINT id) {
    // Asks again at the moment of running, so a button or menu that shows an outdated state cannot
    // start a disabled command.
    if (!UpdateCommand(id).enabled) return false;
    return OnCmdMsg(id, CmdCode::Command, nullptr);
}

bool CCmdTarget::DispatchWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    auto it = m_messages.find(message);
    // `result` is left untouched when there is no handler.
    if (it == m_messages.end()) return false;
    auto handler = it->second;
    result = handler(wParam, lParam);
    return true;
}

// ---- The application's route ------------------------------------------------------------------------------

namespace {
CommandRoute& ApplicationRoute() {
    // Created on first use, so static initializers in other files can set the route whatever their
    // order.
    static CommandRoute route;
    return route;
}
} // namespace

void SetApplicationRoute(CommandRoute route) {
    ApplicationRoute() = std::move(route);
}

bool RouteToApplication(UINT id, CmdCode code, CCmdUI* ui) {
    const CommandRoute& route = ApplicationRoute();
    return route && route(id, code, ui);
}

// ---- Window messages --------------------------------------------------------------------------------------

UINT RegisterWindowMessage(std::string_view name) {
    static std::mutex lock;
    static std::map<std::string, UINT, std::less<>> table;
    std::lock_guard<std::mutex> guard(lock);
    auto it = table.find(name);
    if (it != table.end()) return it->second;
    // Entries are never removed, so the table's size is the next free offset: the first name gets
    // 0xC000, the second 0xC001, and a repeated name its earlier number.
    UINT id = 0xC000 + UINT(table.size());
    table.emplace(std::string(name), id);
    return id;
}

QEvent::Type CMessageEvent::EventType() {
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

bool PostMessage(QObject* target, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!target) return false;
    // The queue takes ownership of the event, which must therefore be on the heap. True means
    // queued, not handled.
    QCoreApplication::postEvent(target, new CMessageEvent(message, wParam, lParam));
    return true;
}

LRESULT SendMessage(QObject* target, UINT message, WPARAM wParam, LPARAM lParam) {
    // sendEvent calls the receiver directly, which Qt allows only in the receiver's own thread. A
    // refusal returns 0, the same as a handler that answers 0.
    if (!target || target->thread() != QThread::currentThread()) return 0;
    CMessageEvent e(message, wParam, lParam);
    QCoreApplication::sendEvent(target, &e);
    return e.result;
}

// ---- Control ids
// ---------------------------------------------------------------------------------------------

namespace {
constexpr const char* kCtrlId = "tramvikCtrlId";
}

void SetDlgCtrlID(QWidget* widget, int id) {
    if (widget) widget->setProperty(kCtrlId, id);
}

int GetDlgCtrlID(const QWidget* widget) {
    // A widget without the property reads as 0, so 0 cannot be told apart from no id.
    return widget ? widget->property(kCtrlId).toInt() : 0;
}

QWidget* GetDlgItem(const QWidget* parent, int id) {
    if (!parent) return nullptr;
    // The search covers all descendants, not just direct children, and takes the first match.
    for (QWidget* w : parent->findChildren<QWidget*>())
        if (GetDlgCtrlID(w) == id) return w;
    return nullptr;
}
