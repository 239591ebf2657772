/*
 * Cuts statement text into tokens that carry their line and character positions, reading on
 * through a file until a stop word turns up. Split empties the list and passes each line to
 * SplitLine, which stores the pieces under consecutive indexes through AddToken. One cursor serves
 * both writing and reading, so after a split it stands past the last token and Rewind must come
 * before a forward pass with Next.
 */
#include "parsing/script/rctokenlist.h"

#include <cctype>

#include "parsing/script/rcfile.h"
#include "platform/core/asciicase.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}
bool IsNameChar(char c) {
    // The cast matters for bytes above 0x7F: isalnum is undefined for a negative char other than
    // EOF.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Where the stop word stands in the line as a word of its own: an END inside ID_FILE_SEND or a
// BEGIN inside BEGINNER does not count.
size_t FindStopWord(const std::string& line, const std::string& word) {
    if (word.empty()) return std::string::npos;
    for (size_t at = line.find(word); at != std::string::npos; at = line.find(word, at + 1)) {
        // A boundary is required only where the stop word's own edge is a name character, so "}"
        // is found inside "a}b" while END is not found inside "ENDING".
        bool startOk = at == 0 || !IsNameChar(line[at - 1]) || !IsNameChar(word.front());
        size_t after = at + word.size();
        bool endOk = after >= line.size() || !IsNameChar(line[after]) || !IsNameChar(word.back());
        if (startOk && endOk) return at;
    }
    return std::string::npos;
}

} // namespace

void CRCTokenList::AddToken(const std::string& text, int line, int& character) {
    auto token = std::make_unique<CRCToken>();
    token->text = text;
    token->startLine = token->endLine = line;
    token->startChar = character;
    token->endChar = character + static_cast<int>(text.size());
    character = token->endChar;
    // Stores at the cursor, so tokens are appended only while the cursor stands at the end; after
    // a Rewind they would replace the first ones.
    m_tokens[m_cursor++] = std::move(token);
}

bool CRCTokenList::SplitLine(std::string& lineText, int& character, int line, const std::string& stopWord,
                             char separator, bool caseSensitive) {
    std::string searchLine = caseSensitive ? lineText : AsciiUpper(lineText);
    std::string searchWord = caseSensitive ? stopWord : AsciiUpper(stopWord);
    int limit = character + static_cast<int>(lineText.size());
    bool found = false;
    size_t at = FindStopWord(searchLine, searchWord);
    if (at != std::string::npos) {
        // The limit is a character position just past the stop word: for "a END b" from character
        // 1 the word is at offset 2, the limit is 6, and the loop stops before b.
        limit = character + static_cast<int>(at + searchWord.size());
        found = true;
    }
    while (character < limit) {
        size_t blanks = 0;
        while (blanks < lineText.size() && IsBlank(lineText[blanks]))
            ++blanks;
        lineText.erase(0, blanks);
        character += static_cast<int>(blanks);
        if (lineText.empty()) break;
        size_t wordEnd = 0;
        while (wordEnd < lineText.size() && !IsBlank(lineText[wordEnd]))
            ++wordEnd;
        std::string word = lineText.substr(0, wordEnd);
        lineText.erase(0, wordEnd);
        // "a,,b" with a comma separator gives a, two commas and b: the empty part between
        // separators makes no token, but each separator still advances the position.
        for (size_t sep = word.find(separator); sep != std::string::npos; sep = word.find(separator)) {
            std::string part = word.substr(0, sep);
            word.erase(0, sep + 1);
            if (!part.empty()) AddToken(part, line, character);
            AddToken(std::string(1, separator), line, character);
        }
        if (!word.empty()) AddToken(word, line, character);
    }
    return found;
}

void CRCTokenList::Split(CRCFile& file, std::string lineText, int& line, int& character,
                         const std::string& stopWord, char separator, bool caseSensitive) {
    RemoveAll();
    bool found = SplitLine(lineText, character, line, stopWord, separator, caseSensitive);
    // Without a stop word, or with an empty one, reading goes on to the end of the file.
    // Characters count from 1 on each further line.
    std::string next;
    while (!found && file.ReadLine(next)) {
        ++line;
        character = 1;
        found = SplitLine(next, character, line, stopWord, separator, caseSensitive);
    }
}

CRCToken* CRCTokenList::Next() {
    auto it = m_tokens.find(m_cursor);
    if (it == m_tokens.end()) return nullptr;
    ++m_cursor;
    return it->second.get();
}

// Steps back before looking, so a call right after Next returns the same token again.
CRCToken* CRCTokenList::Previous() {
    if (m_cursor == 0) return nullptr;
    --m_cursor;
    auto it = m_tokens.find(m_cursor);
    return it == m_tokens.end() ? nullptr : it->second.get();
}

void CRCTokenList::RemoveAll() {
    m_tokens.clear();
    m_cursor = 0;
}
