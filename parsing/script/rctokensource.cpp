/*
 * Gives the parser one stream of lexemes from a script and its nested includes. PushInclude sets
 * the current input aside with its look-ahead and lexer state, and Next goes back through
 * PopInclude when an input runs out, handing out the saved look-ahead before reading further. The
 * lexer holds only a plain pointer to the current input, which therefore has to be switched
 * whenever the owner changes.
 */
#include "parsing/script/rctokensource.h"

CRCTokenSource::CRCTokenSource(CRCLexer& lexer, std::unique_ptr<CRCInput> mainInput)
    : m_lexer(lexer), m_current(std::move(mainInput)) {
    m_lexer.SetInput(m_current.get());
}

CRCTokenSource::~CRCTokenSource() {
    m_lexer.SetInput(nullptr);
}

CRCLexemePtr CRCTokenSource::Next() {
    for (;;) {
        if (CRCLexemePtr lexeme = m_lexer.NextLexeme()) return lexeme;
        if (!m_stack.empty()) {
            CRCLexemePtr restored = PopInclude();
            if (restored && restored->token != RCT_EOF) return restored;
            continue; // the including file had ended too
        }
        // Clearing the pending flag makes this a single blank: the next call finds nothing pending
        // and returns null.
        if (m_lexer.IsIncludePending()) {
            // Lets a directive at the very end of the script be completed.
            auto blank = std::make_shared<CRCLexeme>();
            blank->token = RCT_BLANK;
            blank->text.assign(1, ' ');
            blank->line = blank->endLine = m_current->GetLine();
            blank->column = m_current->GetColumn();
            blank->endColumn = blank->column + 1;
            m_lexer.ClearIncludePending();
            return blank;
        }
        return nullptr;
    }
}

CRCLexemePtr CRCTokenSource::PushInclude(std::unique_ptr<CRCInput> input, CRCLexemePtr lookahead) {
    SavedState saved;
    saved.input = std::move(m_current);
    saved.lookahead = std::move(lookahead);
    // Taken before ClearIncludeState, which gives the included file a fresh state.
    saved.lexerState = m_lexer.GetIncludeState();
    m_stack.push_back(std::move(saved));
    m_current = std::move(input);
    m_lexer.ClearIncludeState();
    m_lexer.SetInput(m_current.get());
    // An included file without a single token is left at once for the saved look-ahead.
    return Next();
}

CRCLexemePtr CRCTokenSource::PopInclude() {
    // Read while the lexer still has the finished file's state, before SetIncludeState puts back
    // the saved one.
    bool pendingAtEnd = m_lexer.IsIncludePending();
    SavedState saved = std::move(m_stack.back());
    m_stack.pop_back();
    // Detaches the lexer first, as the assignment below frees the input it points to.
    m_lexer.SetInput(nullptr);
    m_current = std::move(saved.input); // the finished input is deleted here
    m_lexer.SetInput(m_current.get());
    m_lexer.SetIncludeState(saved.lexerState);
    if (!pendingAtEnd) m_lexer.ResumeMode();
    OnPopInclude(*m_current);
    if (!saved.lookahead) {
        // An end lexeme stands for a missing look-ahead; Next takes it as a sign to go on reading
        // the including file.
        auto eof = std::make_shared<CRCLexeme>();
        eof->token = RCT_EOF;
        return eof;
    }
    return saved.lookahead;
}

void CRCTokenSource::SkipInclude(const CRCLexemePtr& lookahead) {
    SkipInclude(lookahead ? lookahead->token : RCT_EOF);
}

void CRCTokenSource::SkipInclude(int lookaheadToken) {
    // With a real token as look-ahead the lexer's mode is resumed; at a blank or the end only the
    // pending mark is dropped.
    if (lookaheadToken != RCT_EOF && lookaheadToken != RCT_BLANK)
        m_lexer.ResumeMode();
    else
        m_lexer.ClearIncludePending();
}
