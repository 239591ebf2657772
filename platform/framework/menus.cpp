/*
 * Turns textual menu descriptions and accelerator tables into Qt menus and shortcuts that share
 * one QAction per command id. A description is parsed into a tree of nodes, and the tree is then
 * walked to fill a QMenuBar or QMenu with actions obtained from a CCommandActions. A triggered
 * action sends its id to the router, and UpdateAll brings state back the other way, from the
 * router to the actions. New actions start disabled, so an update pass must run before a command
 * can be chosen. The context menu is its own router: it offers commands to its target first, then
 * to the application.
 */
#include "platform/framework/menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <algorithm>
#include <cctype>

#include "platform/core/asciicase.h"
#include "platform/core/resstrings.h"

// ---- CCommandActions
// -----------------------------------------------------------------------------------------

CCommandActions::CCommandActions(CCmdTarget* router, QWidget* owner) : m_router(router), m_owner(owner) {}

CCommandActions::~CCommandActions() = default; // actions are children of this object

QString CommandTextFromString(const std::string& entry) {
    std::string_view v(entry);
    return QString::fromUtf8(v.substr(0, v.find('\n')));
}

// An entry without a newline has no prompt. Only the first newline separates, so "Open\nOpens a
// file" gives "Opens a file" and later newlines stay in the prompt.
QString CommandPromptFromString(const std::string& entry) {
    auto nl = entry.find('\n');
    return nl == std::string::npos ? QString() : QString::fromUtf8(entry.substr(nl + 1));
}

void SetCommandText(QAction* action, const QString& text) {
    action->setText(text);
    QString plain = text.section(QLatin1Char('\t'), 0, 0);
    // An escaped "&&" is parked as \x01 while the single mnemonic marks are removed, then comes
    // back as one "&". "&Save && Close\tCtrl+S" thus becomes "Save & Close"; removing every '&'
    // directly would lose the literal one.
    plain.replace(QLatin1String("&&"), QLatin1String("\x01"));
    plain.remove(QLatin1Char('&'));
    plain.replace(QLatin1String("\x01"), QLatin1String("&"));
    action->setIconText(plain);
}

// Repeated calls return the same action, so menus and shortcuts naming one command share its text,
// enabling and check state. An id without a string gets an action with no text, which the caller
// may set.
QAction* CCommandActions::Get(UINT id) {
    if (QAction* a = Find(id)) return a;
    auto* a = new QAction(this);
    if (HasResString(id)) {
        std::string s = LoadResString(id);
        SetCommandText(a, CommandTextFromString(s));
        a->setStatusTip(CommandPromptFromString(s));
    }
    // Stays disabled until UpdateAll has asked the router; without a router, UpdateAll returns
    // early and the action remains so.
    a->setEnabled(false);
    connect(a, &QAction::triggered, this, [this, id] {
        if (m_router) m_router->ExecuteCommand(id);
    });
    // Qt activates an action's shortcut through the widgets it has been added to, so without an
    // owner a command that is in no menu has no working shortcut.
    if (m_owner) m_owner->addAction(a);
    m_actions[id] = a;
    return a;
}

QAction* CCommandActions::Find(UINT id) const {
    auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

std::vector<UINT> CCommandActions::Ids() const {
    std::vector<UINT> out;
    for (auto& [id, a] : m_actions)
        out.push_back(id);
    return out;
}

// Enabling is set on each pass, whereas check state and text change only when the router's answer
// carries them; otherwise the action keeps what it had.
void CCommandActions::UpdateAll() {
    if (!m_router) return;
    for (auto& [id, a] : m_actions) {
        CCmdUI ui = m_router->UpdateCommand(id);
        a->setEnabled(ui.enabled);
        if (ui.checked) {
            a->setCheckable(true);
            a->setChecked(*ui.checked);
        }
        if (ui.text) SetCommandText(a, *ui.text);
    }
}

// ---- Menu descriptions
// ------------------------------------------------------------------------------------------

namespace {

// One entry of a description. A popup uses text and children, a separator uses neither, and a
// plain item uses text and id.
struct MenuNode {
    bool popup = false;
    bool separator = false;
    QString text;
    UINT id = 0;
    std::vector<MenuNode> children;
};

// A recursive-descent parser that reads tokens straight from the text. Next consumes a token, Peek
// looks at one and puts the position back, and Items calls itself for each nested popup. An empty
// token means end of input; even an empty literal is distinct from it, because its leading quote
// is kept.
class MenuParser {
public:
    explicit MenuParser(std::string_view s) : m_s(s) {}

    // On failure `out` may already hold the nodes read before the error, so it is to be used only
    // when the answer is true.
    bool Parse(std::vector<MenuNode>& out, std::string* error) {
        bool ok = Items(out, false);
        if (ok && !Peek().empty()) ok = Fail("unexpected \"" + Peek() + "\"");
        if (!ok && error) *error = m_error;
        return ok;
    }

private:
    std::string Peek() {
        size_t save = m_pos;
        std::string t = Next();
        m_pos = save;
        return t;
    }
    // Comments are recognised only between tokens: a ";" or "//" inside a literal or in the middle
    // of a word belongs to that token.
    void SkipSpace() {
        while (m_pos < m_s.size()) {
            char c = m_s[m_pos];
            if (std::isspace(static_cast<unsigned char>(c))) {
                if (c == '\n') ++m_line;
                ++m_pos;
            } else if (c == ';' || (c == '/' && m_pos + 1 < m_s.size() && m_s[m_pos + 1] == '/') ||
                       (c == '#' && AtLineStart())) {
                // Stops in front of the newline so that the whitespace branch consumes and counts
                // it.
                while (m_pos < m_s.size() && m_s[m_pos] != '\n')
                    ++m_pos;
            } else {
                break;
            }
        }
    }
    // Lets '#' start a comment only when nothing but blanks precedes it on its line; the start of
    // the text counts as a line start.
    bool AtLineStart() const {
        for (size_t p = m_pos; p > 0; --p) {
            char c = m_s[p - 1];
            if (c == '\n') return true;
            if (!std::isspace(static_cast<unsigned char>(c))) return false;
        }
        return true;
    }
    // Tokens: a quoted string (returned with its leading quote), a word or number, or one of , { }.
    std::string Next() {
        SkipSpace();
        if (m_pos >= m_s.size()) return {};
        char c = m_s[m_pos];
        if (c == ',' || c == '{' || c == '}') {
            ++m_pos;
            return std::string(1, c);
        }
        if (c == '"') {
            // The kept quote tells a literal from a word, so a text "END" is not taken for the
            // keyword, nor "57600" for a string id.
            std::string t = "\"";
            ++m_pos;
            while (m_pos < m_s.size()) {
                char d = m_s[m_pos++];
                if (d == '"') {
                    // A doubled quote stands for one quote inside the literal: "a""b" reads as
                    // a"b.
                    if (m_pos < m_s.size() && m_s[m_pos] == '"') {
                        t += '"';
                        ++m_pos;
                        continue;
                    }
                    return t;
                }
                if (d == '\\' && m_pos < m_s.size()) {
                    char e = m_s[m_pos++];
                    t += e == 't' ? '\t' : e == 'n' ? '\n' : e;
                    continue;
                }
                if (d == '\n') ++m_line;
                t += d;
            }
            // The token returned here looks like a complete literal, so the flag is what lets Text
            // reject it.
            m_unterminated = true;
            return t;
        }
        size_t start = m_pos;
        while (m_pos < m_s.size() && !std::isspace(static_cast<unsigned char>(m_s[m_pos])) &&
               m_s[m_pos] != ',' && m_s[m_pos] != '{' && m_s[m_pos] != '}' && m_s[m_pos] != '"')
            ++m_pos;
        return std::string(m_s.substr(start, m_pos - start));
    }
    // Decimal digits only; a sign or a hexadecimal prefix makes the token an ordinary word.
    static bool IsNumber(const std::string& t) {
        return !t.empty() && std::all_of(t.begin(), t.end(),
                                         [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    }
    static bool Is(const std::string& t, const char* word) { return EqualsNoCaseAscii(t, word); }
    bool Fail(const std::string& what) {
        m_error = "line " + std::to_string(m_line) + ": " + what;
        return false;
    }
    // A text: a literal or a string id. `id` receives the number when the text was a number.
    bool Text(QString& text, UINT* id) {
        std::string t = Next();
        if (m_unterminated) return Fail("unterminated string");
        if (!t.empty() && t[0] == '"') {
            text = QString::fromUtf8(t.substr(1));
            return true;
        }
        if (IsNumber(t)) {
            UINT n = UINT(std::stoul(t));
            if (id) *id = n;
            text = CommandTextFromString(LoadResString(n));
            return true;
        }
        return Fail("a text or a string id expected, found \"" + t + "\"");
    }
    // Options may come in any order with commas between them. They are accepted but leave no trace
    // in the node; the first other token is left for the caller.
    void SkipOptions() {
        for (;;) {
            std::string t = Peek();
            if (t == ",") {
                Next();
                continue;
            }
            if (Is(t, "GRAYED") || Is(t, "INACTIVE") || Is(t, "CHECKED") || Is(t, "MENUBARBREAK") ||
                Is(t, "MENUBREAK") || Is(t, "HELP")) {
                Next();
                continue;
            }
            return;
        }
    }
    // Reads entries until the block ends. Inside a block the closing END or "}" is required and
    // consumed here; at the top level the end of the text finishes the list and a closing token is
    // an error.
    bool Items(std::vector<MenuNode>& out, bool inBlock) {
        for (;;) {
            std::string t = Peek();
            if (t.empty()) return inBlock ? Fail("END missing") : true;
            if (Is(t, "END") || t == "}") {
                if (!inBlock) return Fail("END without BEGIN");
                Next();
                return true;
            }
            Next();
            MenuNode node;
            if (Is(t, "POPUP")) {
                node.popup = true;
                if (!Text(node.text, nullptr)) return false;
                SkipOptions();
                std::string b = Next();
                if (!Is(b, "BEGIN") && b != "{") return Fail("BEGIN expected after POPUP");
                if (!Items(node.children, true)) return false;
            } else if (Is(t, "MENUITEM")) {
                if (Is(Peek(), "SEPARATOR")) {
                    Next();
                    node.separator = true;
                } else {
                    UINT textId = 0;
                    if (!Text(node.text, &textId)) return false;
                    // A number after the comma is the command. Without a comma the string id
                    // serves as both: "MENUITEM 57600" runs 57600 with string 57600 as its text,
                    // while a lone literal, or string id 0, is refused.
                    if (Peek() == ",") {
                        Next();
                        std::string n = Next();
                        if (!IsNumber(n)) return Fail("command id expected, found \"" + n + "\"");
                        node.id = UINT(std::stoul(n));
                    } else if (textId) {
                        node.id = textId;
                    } else {
                        return Fail("command id missing");
                    }
                    SkipOptions();
                }
            } else if (Is(t, "MENU") || Is(t, "BEGIN") || t == "{") {
                continue; // an optional "MENU BEGIN ... END" wrapper
            } else {
                return Fail("POPUP or MENUITEM expected, found \"" + t + "\"");
            }
            out.push_back(std::move(node));
        }
    }

    std::string_view m_s;
    size_t m_pos = 0;
    int m_line = 1;
    bool m_unterminated = false;
    std::string m_error;
};

void Fill(QMenu* menu, const std::vector<MenuNode>& nodes, CCommandActions& actions) {
    for (const MenuNode& n : nodes) {
        if (n.separator) {
            menu->addSeparator();
        } else if (n.popup) {
            QMenu* sub = menu->addMenu(n.text);
            Fill(sub, n.children, actions);
        } else {
            QAction* a = actions.Get(n.id);
            // The action is shared, so this text replaces the one from the string table wherever
            // the command appears; the last description to set it wins.
            if (!n.text.isEmpty()) SetCommandText(a, n.text);
            menu->addAction(a);
        }
    }
}

bool ParseMenu(std::string_view description, std::vector<MenuNode>& nodes, std::string* error) {
    MenuParser parser(description);
    return parser.Parse(nodes, error);
}

} // namespace

bool BuildMenuBar(QMenuBar* bar, std::string_view description, CCommandActions& actions, std::string* error) {
    std::vector<MenuNode> nodes;
    // The whole description is parsed before the bar is touched, so a syntax error adds nothing to
    // it.
    if (!ParseMenu(description, nodes, error)) return false;
    for (const MenuNode& n : nodes) {
        if (n.popup) {
            QMenu* m = bar->addMenu(n.text);
            Fill(m, n.children, actions);
        } else if (!n.separator) {
            QAction* a = actions.Get(n.id);
            if (!n.text.isEmpty()) SetCommandText(a, n.text);
            bar->addAction(a);
        }
    }
    return true;
}

std::unique_ptr<QMenu> BuildPopupMenu(std::string_view description, int index, CCommandActions& actions,
                                      std::string* error) {
    std::vector<MenuNode> nodes;
    if (!ParseMenu(description, nodes, error)) return nullptr;
    int i = 0;
    for (const MenuNode& n : nodes) {
        if (!n.popup) continue;
        // Only top-level popups are counted: with an item, popup A and popup B, index 1 gives B. A
        // negative index matches none.
        if (i++ == index) {
            auto menu = std::make_unique<QMenu>(n.text);
            Fill(menu.get(), n.children, actions);
            return menu;
        }
    }
    if (error) *error = "no popup " + std::to_string(index);
    return nullptr;
}

// ---- Context menus
// ----------------------------------------------------------------------------------------------

CContextMenu::CContextMenu(std::string_view description, int index, CCmdTarget* target)
    : m_target(target), m_actions(std::make_unique<CCommandActions>(this, nullptr)) {
    m_menu = BuildPopupMenu(description, index, *m_actions);
    // A description that fails to parse or lacks the popup yields an empty menu, so Track and
    // GetMenu still have one to work with.
    if (!m_menu) m_menu = std::make_unique<QMenu>();
    for (UINT id : m_actions->Ids()) {
        QAction* a = m_actions->Find(id);
        // Connected after the handler made in Get, and Qt calls slots in connection order, so the
        // command has already run when the choice is recorded.
        QObject::connect(a, &QAction::triggered, a, [this, id] { m_chosen = id; });
    }
    m_actions->UpdateAll();
}

CContextMenu::~CContextMenu() {
    // The menu refers to actions it does not own, so it goes before them.
    m_menu.reset();
    m_actions.reset();
}

UINT CContextMenu::Track(const QPoint& globalPos) {
    // Cleared for each showing, otherwise dismissing the menu would report the previous choice.
    // exec blocks until the menu closes.
    m_chosen = 0;
    m_menu->exec(globalPos);
    return m_chosen;
}

bool CContextMenu::OnCmdMsg(UINT id, CmdCode code, CCmdUI* ui) {
    if (m_target && m_target->OnCmdMsg(id, code, ui)) return true;
    return RouteToApplication(id, code, ui);
}

// ---- Accelerators
// ---------------------------------------------------------------------------------------------------

std::vector<CAccelerator> ParseAcceleratorTable(std::string_view text, std::vector<std::string>* bad) {
    std::vector<CAccelerator> out;
    size_t pos = 0;
    // A missing final newline sets pos past the size, which ends the loop; a text ending in a
    // newline gives one last empty line, which is skipped.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string line(text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos));
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#' || line[first] == ';') continue;
        auto last = line.find_last_not_of(" \t\r");
        line = line.substr(first, last - first + 1);
        // The last blank separates key from id: "Ctrl+N  57600" splits into "57600" and, with the
        // blanks before it trimmed, "Ctrl+N".
        auto sep = line.find_last_of(" \t");
        bool ok = sep != std::string::npos;
        UINT id = 0;
        QKeySequence key;
        if (ok) {
            std::string idText = line.substr(sep + 1);
            ok = !idText.empty() && idText.find_first_not_of("0123456789") == std::string::npos;
            if (ok) id = UINT(std::stoul(idText));
            std::string keyText = line.substr(0, line.find_last_not_of(" \t", sep) + 1);
            key = QKeySequence::fromString(QString::fromStdString(keyText), QKeySequence::PortableText);
            ok = ok && !key.isEmpty() && key[0] != QKeyCombination(Qt::Key_unknown);
        }
        if (ok)
            out.push_back({key, id});
        else if (bad)
            bad->push_back(line);
    }
    return out;
}

void ApplyAccelerators(CCommandActions& actions, const std::vector<CAccelerator>& table) {
    // Keys are gathered per command first because setShortcuts replaces the action's whole list;
    // setting them one by one would keep only the last. Table order is kept, and Qt treats the
    // first key as the primary shortcut.
    std::map<UINT, QList<QKeySequence>> keys;
    for (const CAccelerator& a : table)
        keys[a.command].append(a.key);
    for (auto& [id, list] : keys) {
        QAction* a = actions.Get(id);
        a->setShortcuts(list);
        a->setShortcutContext(Qt::WindowShortcut);
    }
}
