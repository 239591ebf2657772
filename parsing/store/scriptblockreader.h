#pragma once
// CScriptBlockReader: hands out the tokens of a script statement the grammar reads only in outline
// (an ACCELERATORS table, a VarFileInfo block), reading further lines of the script as it goes. A
// block opens with BEGIN or '{' and closes with END or '}'; entries count wherever they stand, also on
// the line of BEGIN. A quoted text (a doubled quote stands for a quote) is one token, quotes included;
// commas and braces are tokens of their own; comments, preprocessor lines and the lines of conditional
// branches not taken are skipped.
#include <deque>
#include <functional>
#include <string>

#include "parsing/script/rctokenlist.h" // CRCToken

class CRCFile;

class CScriptBlockReader {
public:
    // Starts with `firstLine`, the text of line `firstLineNumber`; further lines come from `file`.
    // `inactiveLine`, when given, tells which lines lie in a conditional branch not taken.
    CScriptBlockReader(CRCFile& file, const std::string& firstLine, int firstLineNumber,
                       std::function<bool(int)> inactiveLine = {});

    // The next token; null at the end of the file.
    const CRCToken* Next();
    // Gives the last token back, so that Next returns it again.
    void Back();

    static bool IsBegin(const CRCToken& token);
    static bool IsEnd(const CRCToken& token);

private:
    void SplitLine(const std::string& text, int line);

    CRCFile& m_file;
    std::function<bool(int)> m_inactiveLine;
    std::deque<CRCToken> m_tokens; // a deque: tokens handed out stay where they are as more are read
    std::size_t m_cursor = 0;
    int m_line;
    bool m_inComment = false;
};
