#pragma once
// The resource-script lexer: a longest-match scanner with a stack of numbered modes (the start
// conditions of grammar/rcscanner.l) over CRCInput scripts. CRCTokenSource (rctokensource.h) drives it
// for the parser and switches to an included file and back.
#include <algorithm>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "parsing/script/rcinput.h"
#include "parsing/script/rcscannerapi.h"
#include "parsing/script/rctokens.h"

// Numbers of the lexer modes. The scanner's start conditions are declared in this order, so a mode's
// number is its start condition.
enum RCLexMode : int {
    lmStatement = 0,        // statement start (initial)
    lmResourceType = 1,     // resource type after an identifier
    lmUserHeader = 2,       // user-resource header
    lmSkippedBlock = 3,     // skipped block (tool-bar body, VarFileInfo block)
    lmSkippedCondition = 4, // skipped conditional block (never entered)
    lmIncludeArg = 5,       // #include argument
    lmFileName = 6,         // file name in quotes or angle brackets
    lmRcIncludeArg = 7,     // RCINCLUDE argument
    lmUserBody = 8,         // user-resource body
    lmStringTable = 9,
    lmMenuHeader = 10,
    lmMenuBody = 11,
    lmDialogHeader = 12,
    lmDialogHeaderCond = 13, // dialog header inside a conditional
    lmDialogBody = 14,
    lmVersionHeader = 15,
    lmVersionBody = 16,
    lmVarFileInfo = 17,
    lmToolBarHeader = 18,
    lmLanguage = 19,        // LANGUAGE statement
    lmBlockComment = 20,
    lmLineComment = 21,
    lmQuoted = 22,
    lmQuotedStringTable = 23,
    lmDirectiveLine = 24,   // rest of an #error, #line or #pragma line
    lmDefineName = 25,
    lmDefineValue = 26,
    lmIfdefName = 27,
    lmIfdefNameDialog = 28,
    lmIfdefCommentDialog = 29,
    lmIfExpression = 30,
    lmIfExpressionDialog = 31,
    lmUndefName = 32,
    lmDlgInitHeader = 33,
    lmDlgInitData = 34,
    lmBlankToken = 35,      // never entered
    lmModeCount = 36
};

// Which bytes begin a double-byte character in quoted texts and line comments: none, or those of
// Japanese (0x81-0x9F, 0xE0-0xFC), Chinese (0xA1-0xFE) or Korean (0x81-0xFE) text.
enum RCLeadBytes : int { lbNone = 0, lbJapanese = 1, lbChinese = 2, lbKorean = 3 };

// One token as the parser sees it: its number, its text as it stands in the script (line ends as line
// feeds) and the position of its first character; end is the position just past its last character.
// Lines and characters count from 1; every byte is one character, a tab included.
struct CRCLexeme {
    int token = RCT_EOF;
    std::string text;
    int line = 0, column = 0;
    int endLine = 0, endColumn = 0;
};
using CRCLexemePtr = std::shared_ptr<CRCLexeme>;

// The include bookkeeping of the lexer: the token after an #include or RCINCLUDE directive is lexed in
// the including file's mode; whatever mode change it made is undone before the included file is read
// and redone when the including file resumes.
struct CRCLexerIncludeState {
    bool includePending = false;    // a directive has been lexed and its file name is still coming
    bool modeSwitchPending = false; // the token after the directive changed the mode: pendingModes
    bool includeFollows = false;    // that token is itself an include directive
    std::vector<int> pendingModes;  // the mode stack to return to
};

class CRCLexer {
public:
    // How many unexpected characters one parse tolerates.
    static constexpr int kMaxUnexpectedCharacters = 20;

    CRCLexer();
    virtual ~CRCLexer();
    CRCLexer(const CRCLexer&) = delete;
    CRCLexer& operator=(const CRCLexer&) = delete;

    // Lexes from `input` from where it stopped; the mode stack is kept. Null stops lexing.
    void SetInput(CRCInput* input);
    CRCInput* GetInput() const { return input_; }

    // The next token of the current input, null at its end. Unexpected characters are reported and
    // skipped; the 21st of one parse raises CParseKitException ("SSLex0105e: ...").
    CRCLexemePtr NextLexeme();
    // NextLexeme without a lexeme: the next token's number, 0 at the end of the current input. The
    // token's text and span are read with the GetToken... functions until the next scan.
    int ScanToken() {
        if (!input_ || input_->atEnd_) [[unlikely]]
            return 0;
        // The stack the token began in matters only to a token after an include directive: it is
        // saved by the first mode change while such a token is scanned.
        saveModes_ = include_.includePending;
        const int token = rcscan::ScanAfterBlanks(scanner_);
        if (token <= 0 || NeedsOnToken(token)) [[unlikely]]
            return FinishToken(token);
        saveModes_ = false;
        return token;
    }
    // The text of the token scanned last, as it stands in the input (no zero byte after it).
    const char* GetTokenText() const { return tokenText_; }
    size_t GetTokenLength() const { return tokenLength_; }
    int GetTokenLine() const { return tokenLine_; }
    int GetTokenColumn() const { return tokenColumn_; }
    // Just past the token's last character.
    int GetTokenEndLine() const { return input_->line_; }
    int GetTokenEndColumn() const { return input_->column_; }

    // Mode stack. Popping the last mode leaves the statement mode.
    void PushMode(int mode) {
        SaveModes();
        modes_.push_back(mode);
        SyncStartCondition();
    }
    void PopMode() {
        SaveModes();
        if (modes_.size() > 1)
            modes_.pop_back();
        else
            modes_.back() = lmStatement;
        SyncStartCondition();
    }
    void ReplaceMode(int mode) {
        SaveModes();
        modes_.back() = mode;
        SyncStartCondition();
    }
    int GetMode() const { return modes_.back(); }
    const std::vector<int>& GetModes() const { return modes_; }

    // Include bookkeeping.
    const CRCLexerIncludeState& GetIncludeState() const { return include_; }
    void SetIncludeState(const CRCLexerIncludeState& state) { include_ = state; }
    void ClearIncludeState() { include_ = CRCLexerIncludeState(); }
    bool IsIncludePending() const { return include_.includePending; }
    void ClearIncludePending() { include_.includePending = false; }
    // Returns to the mode the token after an include directive asked for.
    void ResumeMode();

    // Completes a token that touches the include bookkeeping, after the scanner's own mode change
    // (`before` is the mode stack as it was when the token began). Every other token leaves that
    // bookkeeping as it is and is not passed here: see NeedsOnToken.
    virtual void OnToken(int token, const std::vector<int>& before);
    // A character that starts no token: reported as "Unexpected character: %s". Returns true when the
    // parse must end.
    virtual bool OnError(const CRCLexeme& rejected);

    int GetErrorCount() const { return errorCount_; }
    // The language of the script's texts (a LANGID); a Chinese, Japanese or Korean one makes a lead
    // byte and the byte after it one character, so that a second byte 0x5C is no backslash. A
    // "#pragma code_page" overrides it, and a script with a UTF-8 byte-order mark has no lead bytes.
    void SetLanguage(int language);
    int GetLeadBytes() const {
        if (input_ && input_->HadByteOrderMark())
            return lbNone;
        return pragmaLeadBytes_ >= 0 ? pragmaLeadBytes_ : languageLeadBytes_;
    }

    // Every mode that has been made current since construction.
    const std::bitset<lmModeCount>& GetModesEntered() const { return modesEntered_; }
    // Code page named by the last "#pragma code_page(n)" (0 when none was met).
    int GetPragmaCodePage() const { return pragmaCodePage_; }

    // Display name of a token number; "SSLexTokenNotFound" for numbers the grammar does not have.
    static const char* GetTokenName(int token);

    // Whether unexpected characters are written to the Parse Errors pane (they are counted either way).
    bool reportFlag = true;

    // Used by the generated scanner.
    void ScanAdvance(const char* text, size_t length) {
        tokenLine_ = input_->line_;
        tokenColumn_ = input_->column_;
        tokenText_ = text;
        tokenLength_ = length;
        input_->Advance(text, length);
    }
    void ScanPragmaCodePage(const char* text);
    // Blanks passed over before a token, from `from` to `to`: `lines` line ends, the last of them
    // just before `lineStart`.
    void ScanSkipped(const char* from, const char* to, int lines, const char* lineStart) {
        if (lines == 0) {
            input_->column_ += static_cast<int>(to - from);
        } else {
            input_->line_ += lines;
            input_->column_ = 1 + static_cast<int>(to - lineStart);
        }
    }
    // The rest of a quoted text whose first character (or escape or doubled quote) the scanner has
    // matched at `from`: up to a quote that is not doubled, the end of the input, or, outside string
    // tables, a line end (a backslash before it belongs to the text). Moves the position over it and
    // returns its end.
    char* ScanQuotedRest(char* from, bool stringTable);

private:
    friend class CRCInput;
    void Detach(CRCInput* input);
    // ScanToken for the end of the input, an abort, and a token that touches the include bookkeeping.
    int FinishToken(int token);
    // Makes the mode on top of the stack the scanner's start condition.
    void SyncStartCondition() {
        const int mode = modes_.back();
        if (mode >= 0 && mode < lmModeCount)
            modesEntered_.set(static_cast<size_t>(mode));
        const int condition =
            mode == lmQuoted || mode == lmQuotedStringTable || mode == lmLineComment ? DoubleByteCondition(mode) : mode;
        *startState_ = 1 + 2 * condition; // as the scanner's BEGIN does
    }
    // The start condition of a quoted-text or line-comment mode, by the lead bytes of the text.
    int DoubleByteCondition(int mode) const;

    void* scanner_ = nullptr; // the scanner's state
    int* startState_ = nullptr; // the scanner's start state, 1 + 2 * its start condition
    CRCInput* input_ = nullptr;
    std::vector<std::pair<CRCInput*, void*>> buffers_; // scan buffer of each input met
    std::vector<int> modes_{lmStatement};
    CRCLexerIncludeState include_;
    int errorCount_ = 0;
    int pragmaCodePage_ = 0;
    std::bitset<lmModeCount> modesEntered_;
    int languageLeadBytes_ = lbNone;
    int pragmaLeadBytes_ = -1; // -1 until a #pragma code_page
    int tokenLine_ = 0, tokenColumn_ = 0;
    const char* tokenText_ = nullptr; // the last match: the token's text when the scanner returns
    size_t tokenLength_ = 0;
    // The mode stack as the token being scanned began, saved by the first mode change while it is
    // scanned (most tokens change no mode, and then the stack as it stands is that one).
    std::vector<int> before_;
    bool saveModes_ = false;
    void SaveModes() {
        if (saveModes_) [[unlikely]] {
            before_.assign(modes_.begin(), modes_.end());
            saveModes_ = false;
        }
    }
    // Outside an include directive only the directive's own keywords change the include bookkeeping.
    bool NeedsOnToken(int token) const {
        return include_.includePending || include_.modeSwitchPending || include_.includeFollows ||
               token == RCT_INCLUDE || token == RCT_RCINCLUDE;
    }
};
