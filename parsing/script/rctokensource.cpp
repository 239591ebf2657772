#include "parsing/script/rctokensource.h"

CRCTokenSource::CRCTokenSource(CRCLexer& lexer, std::unique_ptr<CRCInput> mainInput)
    : lexer_(lexer), current_(std::move(mainInput)) {
    lexer_.SetInput(current_.get());
}

CRCTokenSource::~CRCTokenSource() {
    lexer_.SetInput(nullptr);
}

CRCLexemePtr CRCTokenSource::Next() {
    for (;;) {
        if (CRCLexemePtr lexeme = lexer_.NextLexeme())
            return lexeme;
        if (!stack_.empty()) {
            CRCLexemePtr restored = PopInclude();
            if (restored && restored->token != RCT_EOF)
                return restored;
            continue; // the including file had ended too
        }
        if (lexer_.IsIncludePending()) {
            // Lets a directive at the very end of the script be completed.
            auto blank = std::make_shared<CRCLexeme>();
            blank->token = RCT_BLANK;
            blank->text.assign(1, ' ');
            blank->line = blank->endLine = current_->GetLine();
            blank->column = current_->GetColumn();
            blank->endColumn = blank->column + 1;
            lexer_.ClearIncludePending();
            return blank;
        }
        return nullptr;
    }
}

CRCLexemePtr CRCTokenSource::PushInclude(std::unique_ptr<CRCInput> input, CRCLexemePtr lookahead) {
    SavedState saved;
    saved.input = std::move(current_);
    saved.lookahead = std::move(lookahead);
    saved.lexerState = lexer_.GetIncludeState();
    stack_.push_back(std::move(saved));
    current_ = std::move(input);
    lexer_.ClearIncludeState();
    lexer_.SetInput(current_.get());
    // An included file without a single token is left at once for the saved look-ahead.
    return Next();
}

CRCLexemePtr CRCTokenSource::PopInclude() {
    bool pendingAtEnd = lexer_.IsIncludePending();
    SavedState saved = std::move(stack_.back());
    stack_.pop_back();
    lexer_.SetInput(nullptr);
    current_ = std::move(saved.input); // the finished input is deleted here
    lexer_.SetInput(current_.get());
    lexer_.SetIncludeState(saved.lexerState);
    if (!pendingAtEnd)
        lexer_.ResumeMode();
    OnPopInclude(*current_);
    if (!saved.lookahead) {
        auto eof = std::make_shared<CRCLexeme>();
        eof->token = RCT_EOF;
        return eof;
    }
    return saved.lookahead;
}

void CRCTokenSource::SkipInclude(const CRCLexemePtr& lookahead) { SkipInclude(lookahead ? lookahead->token : RCT_EOF); }

void CRCTokenSource::SkipInclude(int lookaheadToken) {
    if (lookaheadToken != RCT_EOF && lookaheadToken != RCT_BLANK)
        lexer_.ResumeMode();
    else
        lexer_.ClearIncludePending();
}
