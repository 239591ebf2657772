/*
 * Blanks a C or C++ source text down to its preprocessor lines in one pass, byte by byte and in
 * place. The filter carries its state from byte to byte: whether the line is a directive, and
 * whether it is inside a block comment or a quoted text. Bytes are overwritten but not removed,
 * which keeps positions unchanged.
 */
#include "parsing/script/directivelines.h"

#include <algorithm>

#include "platform/core/asciicase.h"

bool IsCSourceFile(const std::string& path) {
    // Separators are searched along with the dot, so "v1.2/readme" stops at the slash and has no
    // extension.
    const std::size_t dot = path.find_last_of("./\\");
    if (dot == std::string::npos || path[dot] != '.') return false;
    const std::string extension = AsciiLower(path.substr(dot + 1));
    return extension == "h" || extension == "hpp" || extension == "c" || extension == "cpp";
}

namespace {

bool IsLineEnd(char c) {
    return c == '\n' || c == '\r';
}

// Walks the text once, keeping the bytes of preprocessor lines outside comments.
class CDirectiveFilter {
public:
    explicit CDirectiveFilter(std::string text) : m_text(std::move(text)) {}

    std::string Run() {
        const std::size_t n = m_text.size();
        bool lineStart = true, directive = false, blockComment = false;
        char quote = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const char c = m_text[i];
            if (IsLineEnd(c)) {
                // A backslash just before the line end continues a directive.
                const bool continued = directive && i > 0 && m_text[i - 1] == '\\';
                if (c == '\r' && i + 1 < n && m_text[i + 1] == '\n') ++i;
                directive = continued;
                lineStart = !continued;
                // A quote left open, as the apostrophe in "#error don't", ends with its line.
                quote = 0;
                continue;
            }
            if (blockComment) {
                if (c == '*' && i + 1 < n && m_text[i + 1] == '/') {
                    Blank(i++);
                    blockComment = false;
                }
                Blank(i);
                continue;
            }
            if (quote) {
                // An escaped character is passed over so that \" does not close the text; a
                // backslash before a line end is left for the continuation test.
                if (c == '\\' && i + 1 < n && !IsLineEnd(m_text[i + 1]))
                    KeepOrBlank(i++, directive);
                else if (c == quote)
                    quote = 0;
                KeepOrBlank(i, directive);
                continue;
            }
            if (c == '/' && i + 1 < n && m_text[i + 1] == '*') {
                blockComment = true;
                Blank(i++);
                Blank(i);
                continue;
            }
            if (c == '/' && i + 1 < n && m_text[i + 1] == '/') {
                while (i < n && !IsLineEnd(m_text[i]))
                    Blank(i++);
                // Steps back so that the loop goes on at the line end itself.
                --i;
                continue;
            }
            if (lineStart && c != ' ' && c != '\t') {
                lineStart = false;
                directive = c == '#';
            }
            if (c == '"' || c == '\'') quote = c;
            KeepOrBlank(i, directive);
        }
        // Moves the text out, so Run works once per filter.
        return std::move(m_text);
    }

private:
    void Blank(std::size_t at) {
        if (at < m_text.size() && !IsLineEnd(m_text[at])) m_text[at] = ' ';
    }
    void KeepOrBlank(std::size_t at, bool keep) {
        if (!keep) Blank(at);
    }

    std::string m_text;
};

} // namespace

std::string KeepDirectiveLines(const std::string& text) {
    return CDirectiveFilter(text).Run();
}
