#include "parsing/script/rcmacros.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

bool IsNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsNameChar(char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9');
}
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The words that begin or make up statements, which no value a resource identifier or expression
// takes holds.
bool IsStatementWord(const std::string& word) {
    static const char* const kWords[] = {
        "ACCELERATORS", "AUTO3STATE",    "AUTOCHECKBOX",  "AUTORADIOBUTTON", "BEGIN",       "BITMAP",
        "BLOCK",        "CAPTION",       "CHECKBOX",      "CLASS",           "COMBOBOX",    "CONTROL",
        "CTEXT",        "DEFPUSHBUTTON", "DIALOG",        "DIALOGEX",        "EDITTEXT",    "END",
        "EXSTYLE",      "FILEFLAGS",     "FILEFLAGSMASK", "FILEOS",          "FILESUBTYPE", "FILETYPE",
        "FILEVERSION",  "FONT",          "GROUPBOX",      "LISTBOX",         "LTEXT",       "MENU",
        "MENUEX",       "MENUITEM",      "POPUP",         "PRODUCTVERSION",  "PUSHBOX",     "PUSHBUTTON",
        "RADIOBUTTON",  "RTEXT",         "SCROLLBAR",     "STATE3",          "STRINGTABLE", "STYLE",
        "VALUE",        "VERSIONINFO",
    };
    std::string upper = word;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return std::any_of(std::begin(kWords), std::end(kWords), [&](const char* w) { return upper == w; });
}

// Past the quoted text or character constant opening at `p` (a backslash escapes the character after
// it, a doubled quote stands for one).
const char* SkipQuoted(const char* p, const char* end) {
    const char quote = *p++;
    while (p < end) {
        if (*p == '\\' && p + 1 < end) {
            p += 2;
        } else if (*p == quote) {
            if (quote == '"' && p + 1 < end && p[1] == '"') {
                p += 2;
                continue;
            }
            return p + 1;
        } else if (*p == '\n' && quote == '\'') {
            return p;
        } else {
            ++p;
        }
    }
    return p;
}

// Moves (line, column) over the bytes from `from` to `to`.
void Count(const char* from, const char* to, int& line, int& column) {
    for (const char* p = from; p < to; ++p) {
        if (*p == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
}

// The value with its escaped line ends removed, as the preprocessor joins the lines of a #define.
std::string JoinLines(const std::string& value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == '\n') {
            ++i;
            continue;
        }
        out += value[i];
    }
    return out;
}

} // namespace

bool CRCExpansion::Map(int line, int column, int endColumn, int& sourceLine, int& sourceColumn) const {
    for (const CRCExpansionSegment& s : segments) {
        if (s.line == line && s.column <= column && endColumn <= s.endColumn) {
            sourceLine = s.sourceLine;
            sourceColumn = s.sourceColumn + (column - s.column);
            return true;
        }
    }
    return false;
}

bool CRCMacroTable::IsStatementValue(const std::string& value) {
    const char* p = value.data();
    const char* end = p + value.size();
    while (p < end) {
        if (*p == '"' || *p == '\'') {
            p = SkipQuoted(p, end);
        } else if (*p == '{' || *p == '}') {
            return true;
        } else if (IsNameStart(*p)) {
            const char* start = p;
            while (p < end && IsNameChar(*p))
                ++p;
            if (IsStatementWord(std::string(start, p))) return true;
        } else if (*p >= '0' && *p <= '9') {
            while (p < end && IsNameChar(*p))
                ++p;
        } else {
            ++p;
        }
    }
    return false;
}

void CRCMacroTable::Define(const std::string& name, const std::string& value, bool function) {
    // Most #define lines give a number or an expression: nothing to keep, and mostly nothing to forget.
    if (!function && !IsStatementValue(value)) {
        if (!m_macros.empty()) m_macros.erase(name);
        return;
    }
    CMacro macro;
    macro.function = function;
    std::string body = JoinLines(value);
    if (function) {
        const std::size_t close = body.find(')');
        if (body.empty() || body[0] != '(' || close == std::string::npos) {
            m_macros.erase(name);
            return;
        }
        std::string list = body.substr(1, close - 1);
        body.erase(0, close + 1);
        std::size_t from = 0;
        while (from <= list.size()) {
            std::size_t comma = list.find(',', from);
            if (comma == std::string::npos) comma = list.size();
            std::string parameter = list.substr(from, comma - from);
            const std::size_t first = parameter.find_first_not_of(" \t\n");
            parameter = first == std::string::npos
                            ? std::string()
                            : parameter.substr(first, parameter.find_last_not_of(" \t\n") - first + 1);
            if (!parameter.empty() || comma < list.size()) macro.parameters.push_back(parameter);
            from = comma + 1;
        }
    }
    macro.body = std::move(body);
    m_macros[name] = std::move(macro);
}

void CRCMacroTable::Undefine(const std::string& name) {
    if (!m_macros.empty()) m_macros.erase(name);
}

const char* CRCMacroTable::ReadArguments(const char* p, const char* end, int& line, int& column,
                                         std::vector<CArgument>& arguments) {
    // `p` stands on the opening parenthesis.
    Count(p, p + 1, line, column);
    ++p;
    int depth = 0;
    const char* start = p;
    int startLine = line, startColumn = column;
    auto take = [&](const char* to) {
        CArgument argument;
        const char* a = start;
        int l = startLine, c = startColumn;
        while (a < to && IsBlank(*a)) {
            Count(a, a + 1, l, c);
            ++a;
        }
        const char* b = to;
        while (b > a && IsBlank(b[-1]))
            --b;
        argument.text.assign(a, b);
        argument.line = l;
        argument.column = c;
        arguments.push_back(std::move(argument));
    };
    while (p < end) {
        const char c = *p;
        if (c == '"' || c == '\'') {
            const char* q = SkipQuoted(p, end);
            Count(p, q, line, column);
            p = q;
            continue;
        }
        if (c == '\0') return nullptr;
        if (c == '(') {
            ++depth;
        } else if (c == ')' || (c == ',' && depth == 0)) {
            if (c == ')' && depth > 0) {
                --depth;
            } else {
                take(p);
                Count(p, p + 1, line, column);
                ++p;
                if (c == ')') return p;
                start = p;
                startLine = line;
                startColumn = column;
                continue;
            }
        }
        Count(p, p + 1, line, column);
        ++p;
    }
    return nullptr;
}

void CRCMacroTable::Expand(const CMacro& macro, const std::vector<CArgument>& arguments,
                           CRCExpansion& expansion) {
    int line = 1, column = 1; // where the next character of the expansion goes
    auto appendBody = [&](const char* from, const char* to) {
        expansion.text.append(from, to);
        Count(from, to, line, column);
    };
    auto appendArgument = [&](const CArgument& argument) {
        // Line by line, each a stretch that stands at the use as it is.
        int sourceLine = argument.line, sourceColumn = argument.column;
        const std::string& text = argument.text;
        std::size_t from = 0;
        while (from <= text.size()) {
            std::size_t stop = text.find('\n', from);
            if (stop == std::string::npos) stop = text.size();
            if (stop > from) {
                CRCExpansionSegment segment;
                segment.line = line;
                segment.column = column;
                segment.endColumn = column + static_cast<int>(stop - from);
                segment.sourceLine = sourceLine;
                segment.sourceColumn = sourceColumn;
                expansion.segments.push_back(segment);
            }
            expansion.text.append(text, from, stop - from);
            column += static_cast<int>(stop - from);
            if (stop == text.size()) break;
            expansion.text += '\n';
            ++line;
            column = 1;
            ++sourceLine;
            sourceColumn = 1;
            from = stop + 1;
        }
    };
    const char* p = macro.body.data();
    const char* end = p + macro.body.size();
    const char* plain = p;
    while (p < end) {
        if (*p == '"' || *p == '\'') {
            p = SkipQuoted(p, end);
            continue;
        }
        if (!IsNameStart(*p)) {
            ++p;
            continue;
        }
        const char* start = p;
        while (p < end && IsNameChar(*p))
            ++p;
        const std::string word(start, p);
        const auto found = std::find(macro.parameters.begin(), macro.parameters.end(), word);
        if (found == macro.parameters.end()) continue;
        appendBody(plain, start);
        const std::size_t index = static_cast<std::size_t>(found - macro.parameters.begin());
        if (index < arguments.size()) appendArgument(arguments[index]);
        plain = p;
    }
    appendBody(plain, end);
}

const char* CRCMacroTable::FindUse(const char* text, const char* end, int line, int column, int fileKey,
                                   CRCExpansion& expansion) const {
    const char* p = text;
    while (p < end && IsNameChar(*p))
        ++p;
    const auto found = m_macros.find(std::string(text, p));
    if (found == m_macros.end()) return nullptr;
    const CMacro& macro = found->second;
    std::vector<CArgument> arguments;
    int l = line, c = column;
    Count(text, p, l, c);
    if (macro.function) {
        // As in C, a function-like macro's name without an argument list is no use of it.
        const char* open = p;
        while (open < end && IsBlank(*open))
            ++open;
        if (open >= end || *open != '(') return nullptr;
        Count(p, open, l, c);
        p = ReadArguments(open, end, l, c, arguments);
        if (!p) return nullptr;
        const std::size_t wanted = std::max<std::size_t>(macro.parameters.size(), 1);
        if (arguments.size() != wanted) return nullptr;
    }
    expansion = CRCExpansion();
    expansion.name = found->first;
    expansion.fileKey = fileKey;
    expansion.useLine = line;
    expansion.useColumn = column;
    Expand(macro, arguments, expansion);
    if (expansion.text.size() > kMaxExpansionLength) return nullptr;
    return p;
}
