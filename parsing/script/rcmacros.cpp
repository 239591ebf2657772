/*
 * Keeps the #define macros whose values hold parts of resource statements and writes out the text
 * that a use of one stands for. Define sorts out plain values, splits a function-like macro's
 * parameter list from its body and notes where the body's quoted texts stand in the script.
 * FindUse then looks up the word at a position, reads its arguments and has Expand write the body
 * with the arguments put in. Along with the text, segments record which stretches stand unchanged
 * in a script, so that Find can lead from a place in the expansion back to its source.
 */
#include "parsing/script/rcmacros.h"

#include <algorithm>
#include <cstring>

#include "platform/core/asciicase.h"

namespace {

bool IsNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsNameChar(char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9');
}
// Line ends count as blanks here, while SkipBlanks stops at them.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The words that begin or make up statements, which no value a resource identifier or expression
// takes holds.
bool IsStatementWord(const std::string& word) {
    // The entries must be in upper case: the word is raised to upper case before it is compared,
    // so a lower-case entry would never match.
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
    const std::string upper = AsciiUpper(word);
    return std::any_of(std::begin(kWords), std::end(kWords), [&](const char* w) { return upper == w; });
}

// Past the quoted text or character constant opening at `p` (a backslash escapes the character after
// it, a doubled quote stands for one).
const char* SkipQuoted(const char* p, const char* end) {
    // `p` must stand on the opening quote, whose kind decides what closes the text. The result
    // lies just past the closing quote, or is `end` when the text is not closed.
    const char quote = *p++;
    while (p < end) {
        // A backslash that is the last byte has nothing to escape; it is passed as an ordinary
        // character, so that `p` does not run beyond `end`.
        if (*p == '\\' && p + 1 < end) {
            p += 2;
        } else if (*p == quote) {
            // Doubling works for double quotes only: "a""b" is one text, while 'a''b' is two
            // constants.
            if (quote == '"' && p + 1 < end && p[1] == '"') {
                p += 2;
                continue;
            }
            return p + 1;
        } else if (*p == '\n' && quote == '\'') {
            // An unclosed character constant, such as a lone apostrophe, stops in front of the
            // line end and so does not swallow the lines after it.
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

// The value with its escaped line ends removed, as the preprocessor joins the lines of a #define. With
// `places`, also where each character of the result stands, the value beginning at (`line`, `column`).
std::string JoinLines(const std::string& value, int line, int column,
                      std::vector<std::pair<int, int>>* places) {
    // Each character kept gets exactly one entry in `places`, so an index into the result is also
    // an index into `places`. For A, a backslash, a line feed and B, beginning at (5, 10), the
    // result is AB with the places (5, 10) and (6, 1).
    std::string out;
    out.reserve(value.size());
    if (places) places->reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == '\n') {
            ++i;
            ++line;
            column = 1;
            continue;
        }
        out += value[i];
        if (places) places->emplace_back(line, column);
        if (value[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return out;
}

} // namespace

const CRCExpansionSegment* CRCExpansion::Find(int line, int column, int endColumn) const {
    // The whole range must lie inside one segment on one line; endColumn is just past the last
    // character on both sides. The pointer leads into `segments` and holds only as long as that
    // vector is not changed.
    for (const CRCExpansionSegment& s : segments)
        if (s.line == line && s.column <= column && endColumn <= s.endColumn) return &s;
    return nullptr;
}

// True when a brace or a statement word stands outside quotes. PUSHBUTTON "OK", 1 is such a value;
// "CONTROL" in quotes and 0x10 | 2 are not.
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
            // A number is passed together with the letters that follow it, so that the END in 1END
            // is not taken for a word of its own.
            while (p < end && IsNameChar(*p))
                ++p;
        } else {
            ++p;
        }
    }
    return false;
}

void CRCMacroTable::Define(const std::string& name, const std::string& value, bool function,
                           const CRCMacroPlace& where) {
    // Most #define lines give a number or an expression: nothing to keep, and mostly nothing to forget.
    if (!function && !IsStatementValue(value)) {
        // The name may have stood for a statement part before; its new plain value must end that,
        // or later uses would still expand to the old body.
        if (!m_macros.empty()) m_macros.erase(name);
        return;
    }
    CMacro macro;
    macro.function = function;
    macro.fileKey = where.fileKey;
    std::vector<std::pair<int, int>> places;
    // Places are gathered only when the value's position is known (lines count from 1) and it
    // holds a double quote, since nothing but quoted texts is traced back to the script.
    const bool texts = where.line > 0 && value.find('"') != std::string::npos;
    std::string body = JoinLines(value, where.line, where.column, texts ? &places : nullptr);
    if (function) {
        // The value of a function-like macro begins with its parameter list, as in (t, i)
        // PUSHBUTTON t, i. Without a complete list the name is forgotten, an earlier definition
        // included.
        const std::size_t close = body.find(')');
        if (body.empty() || body[0] != '(' || close == std::string::npos) {
            m_macros.erase(name);
            return;
        }
        std::string list = body.substr(1, close - 1);
        body.erase(0, close + 1);
        // The places of the parameter list go with its characters; otherwise every index into
        // `places` would be off by close + 1.
        if (texts) places.erase(places.begin(), places.begin() + static_cast<std::ptrdiff_t>(close + 1));
        std::size_t from = 0;
        // The condition lets an empty list run once. For () the one empty parameter is not kept,
        // so the macro has no parameters.
        while (from <= list.size()) {
            std::size_t comma = list.find(',', from);
            if (comma == std::string::npos) comma = list.size();
            std::string parameter = list.substr(from, comma - from);
            const std::size_t first = parameter.find_first_not_of(" \t\n");
            parameter = first == std::string::npos
                            ? std::string()
                            : parameter.substr(first, parameter.find_last_not_of(" \t\n") - first + 1);
            // An empty parameter with a comma after it keeps its slot, because arguments are
            // matched to parameters by index.
            if (!parameter.empty() || comma < list.size()) macro.parameters.push_back(parameter);
            from = comma + 1;
        }
    }
    macro.body = std::move(body);
    // Must come after the body has been moved in: the offsets noted are offsets into macro.body.
    if (texts) FindBodyTexts(macro, places);
    m_macros[name] = std::move(macro);
}

// Notes the double-quoted texts of the body in ascending order of offset, which Expand relies on
// as it walks the list once. Character constants are passed over whole, so that a quote inside one
// opens no text.
void CRCMacroTable::FindBodyTexts(CMacro& macro, const std::vector<std::pair<int, int>>& places) {
    const char* const body = macro.body.data();
    const char* const end = body + macro.body.size();
    const char* p = body;
    while (p < end) {
        if (*p != '"' && *p != '\'') {
            ++p;
            continue;
        }
        const char* q = SkipQuoted(p, end);
        // A wide text's prefix belongs to its token.
        const char* start = p;
        // The L counts as a prefix only where it is a word by itself; in XL"a" it is the end of a
        // name and stays outside the text.
        if (start > body && (start[-1] == 'L' || start[-1] == 'l') &&
            (start - 1 == body || !IsNameChar(start[-2])))
            --start;
        const auto first = static_cast<std::size_t>(start - body),
                   last = static_cast<std::size_t>(q - body) - 1;
        // A text that runs over an escaped line end is left out, since a single line and column
        // could not place all of it. In the body LTEXT "Hi", 1 the text has first = 6 and last =
        // 9, which gives a length of 4.
        if (*p == '"' && q - p >= 2 && q[-1] == '"' && places[first].first == places[last].first) {
            CBodyText text;
            text.offset = first;
            text.length = last + 1 - first;
            text.line = places[first].first;
            text.column = places[first].second;
            macro.texts.push_back(text);
        }
        p = q;
    }
}

void CRCMacroTable::Undefine(const std::string& name) {
    if (!m_macros.empty()) m_macros.erase(name);
}

// Splits the argument list at the commas that stand outside quotes and inner parentheses: (f(a,
// b), c) gives f(a, b) and c. Returns the position past the closing parenthesis, with line and
// column moved along, or null when the list does not close.
const char* CRCMacroTable::ReadArguments(const char* p, const char* end, int& line, int& column,
                                         std::vector<CArgument>& arguments) {
    // `p` stands on the opening parenthesis.
    Count(p, p + 1, line, column);
    ++p;
    int depth = 0;
    const char* start = p;
    int startLine = line, startColumn = column;
    // Stores the argument without the blanks around it. Its position moves over the leading
    // blanks, line ends included, so that it names the first character kept.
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
            // A parenthesis closing an inner pair is part of the argument and is counted below
            // like any other character.
            if (c == ')' && depth > 0) {
                --depth;
            } else {
                // Also runs for (), which therefore yields one empty argument; FindUse allows for
                // that.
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

namespace {

// The text of an expansion as it is written, with where its next character goes.
class CExpansionWriter {
public:
    explicit CExpansionWriter(CRCExpansion& expansion) : m_expansion(expansion) {}

    void Append(const char* from, const char* to) {
        m_expansion.text.append(from, to);
        Count(from, to, m_line, m_column);
    }
    void Append(const std::string& text) { Append(text.data(), text.data() + text.size()); }
    // A text that stands as it is at (`sourceLine`, `sourceColumn`) of file `fileKey` (0: the use's).
    void AppendPlaced(const char* from, const char* to, int sourceLine, int sourceColumn, int fileKey,
                      bool body) {
        // The segment takes its start from the writer's position, so it must be filled before
        // Append moves that on. The stretch must hold no line feed, because endColumn is worked
        // out from its length alone: four bytes at column 13 end at column 17.
        CRCExpansionSegment segment;
        segment.line = m_line;
        segment.column = m_column;
        segment.endColumn = m_column + static_cast<int>(to - from);
        segment.sourceLine = sourceLine;
        segment.sourceColumn = sourceColumn;
        segment.fileKey = fileKey;
        segment.body = body;
        m_expansion.segments.push_back(segment);
        Append(from, to);
    }
    // An argument as written at the use, line by line, each a stretch that stands there as it is.
    void AppendArgument(const std::string& text, int sourceLine, int sourceColumn) {
        std::size_t from = 0;
        while (from <= text.size()) {
            std::size_t stop = text.find('\n', from);
            if (stop == std::string::npos) stop = text.size();
            // An empty line gets no segment, but its line feed is still written. For an argument
            // at (3, 20) with one line feed in it, the second line is placed at (4, 1).
            if (stop > from)
                AppendPlaced(&text[from], text.data() + stop, sourceLine, sourceColumn, 0, false);
            if (stop == text.size()) break;
            Append("\n");
            ++sourceLine;
            sourceColumn = 1;
            from = stop + 1;
        }
    }
    // The blanks before a ## go with it.
    void TrimBlanks() {
        std::string& text = m_expansion.text;
        // Line feeds are not trimmed, so the column can be stepped back without touching the line.
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
            text.pop_back();
            --m_column;
        }
    }

private:
    CRCExpansion& m_expansion;
    int m_line = 1, m_column = 1;
};

// The argument as the # operator makes it a quoted text: blanks between its tokens become one space,
// and the quotes and backslashes of its quoted texts are escaped.
std::string Stringize(const std::string& argument) {
    // The argument say "hi\n" becomes "say \"hi\\n\"", and an empty one becomes "".
    std::string out = "\"";
    bool blank = false;
    const char* p = argument.data();
    const char* end = p + argument.size();
    while (p < end) {
        if (IsBlank(*p)) {
            blank = true;
            ++p;
            continue;
        }
        // The space is written only once another token follows, and not after the opening quote,
        // so the result has no blank at either end.
        if (blank && out.size() > 1) out += ' ';
        blank = false;
        if (*p != '"' && *p != '\'') {
            out += *p++;
            continue;
        }
        for (const char* q = SkipQuoted(p, end); p < q; ++p) {
            if (*p == '"' || *p == '\\') out += '\\';
            out += *p;
        }
    }
    out += '"';
    return out;
}

const char* SkipBlanks(const char* p, const char* end) {
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    return p;
}

} // namespace

std::string CRCMacroTable::ExpandNames(const std::string& text, int depth) const {
    // The depth limit ends the recursion for names whose values lead back to themselves; at the
    // limit the text is returned as it is.
    if (!m_defines || depth >= kMaxNameDepth) return text;
    std::string out;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        if (*p == '"' || *p == '\'') {
            const char* q = SkipQuoted(p, end);
            out.append(p, q);
            p = q;
        } else if (IsNameStart(*p) || (*p >= '0' && *p <= '9')) {
            const char* start = p;
            while (p < end && IsNameChar(*p))
                ++p;
            const std::string word(start, p);
            // A word that begins with a digit is never looked up, and a name that is itself in
            // m_macros keeps its name instead of being replaced here.
            const auto found = IsNameStart(*start) ? m_defines->find(word) : m_defines->end();
            if (found != m_defines->end() && m_macros.count(word) == 0)
                out += ExpandNames(found->second, depth + 1);
            else
                out += word;
        } else {
            out += *p++;
        }
    }
    return out;
}

bool CRCMacroTable::IsFunctionUse(const char* name, const char* nameEnd, const char* end) const {
    const auto found = m_macros.find(std::string(name, nameEnd));
    if (found == m_macros.end() || !found->second.function) return false;
    const char* open = SkipBlanks(nameEnd, end);
    return open < end && *open == '(';
}

// Walks the body token by token, copying it and putting arguments in place of parameters. With the
// body PUSHBUTTON t, i after one leading space, and the arguments "OK" and 7, it writes PUSHBUTTON
// "OK", 7 after that space, and the segment of "OK" covers columns 13 to 17.
void CRCMacroTable::Expand(const CMacro& macro, const std::vector<CArgument>& arguments,
                           CRCExpansion& expansion) const {
    CExpansionWriter out(expansion);
    const char* const body = macro.body.data();
    const char* const end = body + macro.body.size();
    auto texts = macro.texts.begin();
    // The arguments of a macro used in the body are read there as they come out of their own
    // expansion, as the preprocessor expands an argument before it replaces the parameter.
    std::vector<int> nested; // for each open parenthesis: whether it opens the arguments of a macro use
    // The name that a following parenthesis may belong to. Blanks leave it standing; any other
    // token replaces or clears it.
    const char* lastName = nullptr;
    const char* lastNameEnd = nullptr;
    bool pasteNext = false; // a ## stands before the token
    const char* p = body;
    while (p < end) {
        const char c = *p;
        const bool afterPaste = pasteNext;
        pasteNext = false;
        if (c == '#' && p + 1 < end && p[1] == '#') {
            out.TrimBlanks();
            // The blanks behind the ## are dropped like those before it, so that a ## b comes out
            // as ab.
            p = SkipBlanks(p + 2, end);
            pasteNext = true;
            continue;
        }
        if (c == '#' && macro.function) {
            const char* name = SkipBlanks(p + 1, end);
            const char* nameEnd = name;
            while (nameEnd < end && IsNameChar(*nameEnd))
                ++nameEnd;
            const auto found =
                std::find(macro.parameters.begin(), macro.parameters.end(), std::string(name, nameEnd));
            // A # without a parameter after it falls through and is copied as a plain character.
            if (nameEnd > name && found != macro.parameters.end()) {
                const auto index = static_cast<std::size_t>(found - macro.parameters.begin());
                out.Append(Stringize(index < arguments.size() ? arguments[index].text : std::string()));
                p = nameEnd;
                continue;
            }
        }
        const bool wide =
            (c == 'L' || c == 'l') && p + 1 < end && p[1] == '"' && (p == body || !IsNameChar(p[-1]));
        if (c == '"' || c == '\'' || wide) {
            const char* q = SkipQuoted(wide ? p + 1 : p, end);
            // Texts and body are both walked forwards, so this cursor never has to go back.
            while (texts != macro.texts.end() && body + texts->offset < p)
                ++texts;
            if (texts != macro.texts.end() && body + texts->offset == p &&
                body + texts->offset + texts->length == q)
                out.AppendPlaced(p, q, texts->line, texts->column, macro.fileKey, true);
            else
                out.Append(p, q);
            p = q;
            continue;
        }
        if (c == '(' || c == ')') {
            // Every opening parenthesis gets an entry, plain ones too, so that each closing one
            // removes the entry of its own partner.
            if (c == '(') nested.push_back(lastName && IsFunctionUse(lastName, lastNameEnd, end) ? 1 : 0);
            if (c == ')' && !nested.empty()) nested.pop_back();
            lastName = nullptr;
            out.Append(p, p + 1);
            ++p;
            continue;
        }
        if (!IsNameChar(c)) {
            if (!IsBlank(c)) lastName = nullptr;
            out.Append(p, p + 1);
            ++p;
            continue;
        }
        const char* start = p;
        while (p < end && IsNameChar(*p))
            ++p;
        lastName = IsNameStart(c) ? start : nullptr;
        lastNameEnd = p;
        const auto found = IsNameStart(c) ? std::find(macro.parameters.begin(), macro.parameters.end(),
                                                      std::string(start, p))
                                          : macro.parameters.end();
        if (found == macro.parameters.end()) {
            out.Append(start, p);
            continue;
        }
        lastName = nullptr;
        const auto index = static_cast<std::size_t>(found - macro.parameters.begin());
        // A parameter without an argument adds nothing to the text.
        if (index >= arguments.size()) continue;
        const CArgument& argument = arguments[index];
        const char* next = SkipBlanks(p, end);
        // As in C, an argument next to a ## is put in as written, without its names being
        // expanded.
        const bool pasted = afterPaste || (next + 1 < end && next[0] == '#' && next[1] == '#');
        std::string expanded;
        // One open macro use at any depth is enough, so parentheses nested inside its arguments do
        // not end the expansion of names.
        if (!pasted && std::find(nested.begin(), nested.end(), 1) != nested.end())
            expanded = ExpandNames(argument.text, 0);
        // Replaced names no longer stand at the use as they are now written, so that text gets no
        // segment; an unchanged argument keeps its places.
        if (!expanded.empty() && expanded != argument.text)
            out.Append(expanded);
        else
            out.AppendArgument(argument.text, argument.line, argument.column);
    }
}

// Returns the position past the use, which is the end of the name or of its argument list, and
// null when the word at `text` is no use of a macro.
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
        // The argument list may open on a later line, since line ends are blanks here.
        while (open < end && IsBlank(*open))
            ++open;
        if (open >= end || *open != '(') return nullptr;
        Count(p, open, l, c);
        p = ReadArguments(open, end, l, c, arguments);
        if (!p) return nullptr;
        // A macro without parameters still expects one argument, the empty one that ReadArguments
        // gives for ().
        const std::size_t wanted = std::max<std::size_t>(macro.parameters.size(), 1);
        if (arguments.size() != wanted) return nullptr;
    }
    // Up to here a word that is no use leaves `expansion` untouched.
    expansion = CRCExpansion();
    expansion.name = found->first;
    expansion.fileKey = fileKey;
    expansion.useLine = line;
    expansion.useColumn = column;
    Expand(macro, arguments, expansion);
    // By now `expansion` has been overwritten, so callers must go by the returned pointer and not
    // by its contents.
    if (expansion.text.size() > kMaxExpansionLength) return nullptr;
    return p;
}
