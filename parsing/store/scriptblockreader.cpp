/*
 * Cuts script lines into tokens on demand. The constructor splits the first line; after that Next
 * reads a further line only when the cursor has reached the end of the queued tokens. SplitLine
 * appends to m_tokens and nothing is removed from it, so Back is just a step of the cursor. The
 * comment state in m_inComment outlasts a line, so lines have to be split in script order.
 */
#include "parsing/store/scriptblockreader.h"

#include "parsing/script/rcfile.h"
#include "platform/core/asciicase.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}
bool EndsWord(char c) {
    return IsBlank(c) || c == ',' || c == '{' || c == '}' || c == '"';
}

} // namespace

CScriptBlockReader::CScriptBlockReader(CRCFile& file, const std::string& firstLine, int firstLineNumber,
                                       std::function<bool(int)> inactiveLine)
    : m_file(file), m_inactiveLine(std::move(inactiveLine)), m_line(firstLineNumber) {
    SplitLine(firstLine, firstLineNumber);
}

bool CScriptBlockReader::IsBegin(const CRCToken& token) {
    return token.text == "{" || EqualsNoCaseAscii(token.text, "BEGIN");
}

bool CScriptBlockReader::IsEnd(const CRCToken& token) {
    return token.text == "}" || EqualsNoCaseAscii(token.text, "END");
}

const CRCToken* CScriptBlockReader::Next() {
    std::string text;
    // A loop, because a line may yield no token (blank, comment, '#' line, inactive branch). Such
    // lines still raise m_line, which keeps later positions right.
    while (m_cursor >= m_tokens.size()) {
        if (!m_file.ReadLine(text)) return nullptr;
        SplitLine(text, ++m_line);
    }
    return &m_tokens[m_cursor++];
}

void CScriptBlockReader::Back() {
    if (m_cursor > 0) --m_cursor;
}

void CScriptBlockReader::SplitLine(const std::string& text, int line) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    auto add = [&](std::size_t start, std::size_t end) {
        CRCToken token;
        token.text = text.substr(start, end - start);
        token.startLine = token.endLine = line;
        // Positions count from 1 and the end is one past the last character: END at the start of a
        // line gives startChar 1 and endChar 4.
        token.startChar = int(start) + 1;
        token.endChar = int(end) + 1;
        m_tokens.push_back(std::move(token));
    };
    if (m_inactiveLine && m_inactiveLine(line)) return;
    // Within a comment carried over from an earlier line, a leading '#' is comment text, and the
    // line must still be searched for the closing mark.
    if (!m_inComment) {
        std::size_t first = 0;
        while (first < n && IsBlank(text[first]))
            ++first;
        if (first < n && text[first] == '#') return; // a preprocessor line
    }
    while (i < n) {
        if (m_inComment) {
            const std::size_t close = text.find("*/", i);
            if (close == std::string::npos) return;
            m_inComment = false;
            i = close + 2;
            continue;
        }
        const char c = text[i];
        if (IsBlank(c)) {
            ++i;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            return;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            m_inComment = true;
            i += 2;
        } else if (c == ',' || c == '{' || c == '}') {
            add(i, i + 1);
            ++i;
        } else if (c == 'L' && i + 1 < n && text[i + 1] == '"') {
            ++i; // a wide text is read as the text it holds
        } else if (c == '"') {
            std::size_t end = i + 1;
            while (end < n) {
                // The pair is tested before the single quote, or "a""b" would end after the a.
                // Here it is one token of 6 characters. A text left open runs to the end of its
                // line.
                if (text[end] == '"' && end + 1 < n && text[end + 1] == '"')
                    end += 2;
                else if (text[end] == '"')
                    break;
                else
                    ++end;
            }
            end = end < n ? end + 1 : n;
            add(i, end);
            i = end;
        } else {
            std::size_t end = i + 1;
            while (end < n && !EndsWord(text[end]))
                ++end;
            add(i, end);
            i = end;
        }
    }
}
