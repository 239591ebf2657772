#pragma once
// CRCTokenList: splits the lines of a script statement that the grammar does not cover into tokens
// with their positions, counted as the lexer counts (every byte of a line one character, a tab too).
// Tokens are the runs of characters other than blanks and the separator; each separator is a token
// of its own.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

class CRCFile;

class CRCToken {
public:
    std::string text;
    int startLine = 0;
    int startChar = 0;
    int endLine = 0; // always the start line
    int endChar = 0; // one past the last character
};

class CRCTokenList {
public:
    CRCTokenList() = default;
    ~CRCTokenList() = default;
    CRCTokenList(const CRCTokenList&) = delete;
    CRCTokenList& operator=(const CRCTokenList&) = delete;

    // Empties the list, splits `lineText` (line `line`, from character `character`) and, until a line
    // holding the stop word has been split, reads and splits the next lines of `file`. `line` and
    // `character` follow the lines read.
    void Split(CRCFile& file, std::string lineText, int& line, int& character, const std::string& stopWord,
               char separator, bool caseSensitive);
    // Splits one line; true when it holds the stop word. Tokens after the stop word are left out.
    bool SplitLine(std::string& lineText, int& character, int line, const std::string& stopWord,
                   char separator, bool caseSensitive);

    void Rewind() { m_cursor = 0; }
    // The token at the cursor, the cursor moving past it; null after the last.
    CRCToken* Next();
    // Moves the cursor back by one and returns the token there; null before the first.
    CRCToken* Previous();
    void RemoveAll();
    std::size_t GetCount() const { return m_tokens.size(); }

private:
    void AddToken(const std::string& text, int line, int& character);

    std::map<std::uint32_t, std::unique_ptr<CRCToken>> m_tokens;
    std::uint32_t m_cursor = 0; // next index while splitting, the read position while reading
};
