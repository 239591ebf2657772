/*
 * Writes the lexer's tokens as readable lines, each with position, number, name, escaped text and
 * the mode stack, so that tests can compare them as text. Included files are stepped over, so a
 * dump covers the given bytes alone.
 */
#include "tests/parsing/lexdump.h"

#include <cstdio>
#include <filesystem>

#include "tests/support/fakes.h"

std::string EscapeDumpText(const std::string& text) {
    std::string out;
    // The unsigned type keeps bytes above 0x7F positive; as a negative char, 0xE4 would print as
    // FFFFFFE4 and be cut off by the buffer.
    for (unsigned char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\\')
            out += "\\\\";
        else if (c < 0x20 || c > 0x7E) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else
            out.push_back(static_cast<char>(c));
    }
    return out;
}

bool EndsIncludeName(int token) {
    return token == RCT_END_QUOTE || token == RCT_GREATER || token == RCT_FILE_SPEC ||
           token == RCT_DEFINED_FILENAME;
}

void SkippingIncludes(CRCLexer& lexer, CRCTokenSource& source,
                      const std::function<void(const CRCLexeme&)>& take) {
    // The skip waits for the lexeme after the include name, because SkipInclude is handed that
    // lexeme; an include name at the very end of the input needs no skip.
    bool directiveDone = false;
    while (CRCLexemePtr lexeme = source.Next()) {
        if (directiveDone) {
            source.SkipInclude(lexeme);
            directiveDone = false;
        }
        take(*lexeme);
        if (lexer.IsIncludePending() && EndsIncludeName(lexeme->token)) directiveDone = true;
    }
}

std::string DumpTokens(const std::string& bytes, const std::string& name, std::bitset<lmModeCount>* modes) {
    CAppRun run;
    CRCLexer lexer(run);
    CRCTokenSource source(lexer, CRCInput::FromText(bytes, name));
    std::string out;
    SkippingIncludes(lexer, source, [&](const CRCLexeme& lexeme) {
        char head[64];
        std::snprintf(head, sizeof head, "%d:%d-%d:%d %d ", lexeme.line, lexeme.column, lexeme.endLine,
                      lexeme.endColumn, lexeme.token);
        out += head;
        out += CRCLexer::GetTokenName(lexeme.token);
        out += " |" + EscapeDumpText(lexeme.text) + "| [";
        for (size_t i = 0; i < lexer.GetModes().size(); ++i)
            out += (i ? " " : "") + std::to_string(lexer.GetModes()[i]);
        out += "]\n";
    });
    // The modes are added to the caller's set, so one set can gather them over several dumps.
    if (modes) *modes |= lexer.GetModesEntered();
    return out;
}

std::string CorpusFolder() {
#ifdef TRAMVIK_CORPUS_DIR
    std::error_code ec;
    if (std::filesystem::is_directory(TRAMVIK_CORPUS_DIR, ec)) return TRAMVIK_CORPUS_DIR;
#endif
    return std::string();
}
