#pragma once
// CRCTokenSource: the token stream of a script and its included files, as the script parser reads it.
#include <memory>
#include <vector>

#include "parsing/script/rcinput.h"
#include "parsing/script/rclexer.h"

// The token stream of a script and the files it includes: reads the current input, and at the end of
// an included file returns to the including one with the look-ahead that was pending when the include
// was entered.
//
// How a parser drives it: take tokens from Next(). When an include directive has been reduced (the
// look-ahead after its file name has been read), either call PushInclude with the found file and that
// look-ahead, and use what it returns as the new look-ahead, or call SkipInclude with the look-ahead.
// The lexer keeps the look-ahead's mode change aside meanwhile, so that the included file starts in
// the including file's mode before that token, and the including file goes on in the mode the
// look-ahead asked for.
class CRCTokenSource {
public:
    CRCTokenSource(CRCLexer& lexer, std::unique_ptr<CRCInput> mainInput);
    virtual ~CRCTokenSource();

    // The next token for the parser. At the end of an included file its input is closed and the saved
    // look-ahead is returned (null when that was the end of input); at the end of the main script, a
    // blank token (247) while an include directive is still pending, else null.
    CRCLexemePtr Next();

    // Enters an included file: saves the current input, `lookahead` and the lexer's include state, makes
    // `input` current and returns its first token, which replaces the look-ahead. For a file without
    // any token that is what Next() gives after it: the saved look-ahead, or null at the very end.
    CRCLexemePtr PushInclude(std::unique_ptr<CRCInput> input, CRCLexemePtr lookahead);
    // A directive that is not followed: resumes the mode for a real look-ahead.
    void SkipInclude(const CRCLexemePtr& lookahead);
    // The same by the look-ahead's token number (RCT_EOF when there is none).
    void SkipInclude(int lookaheadToken);

    CRCInput& GetCurrentInput() { return *m_current; }
    size_t GetIncludeDepth() const { return m_stack.size(); }
    // Called when an included file ends, after its state was restored (the parser re-enters the
    // including file's folder there).
    virtual void OnPopInclude(CRCInput& /*restored*/) {}

private:
    struct SavedState {
        std::unique_ptr<CRCInput> input;
        CRCLexemePtr lookahead;
        CRCLexerIncludeState lexerState;
    };
    CRCLexemePtr PopInclude();

    CRCLexer& m_lexer;
    std::unique_ptr<CRCInput> m_current;
    std::vector<SavedState> m_stack; // newest last
};
