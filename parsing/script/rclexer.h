#pragma once
// The resource-script lexer: a longest-match scanner with a stack of numbered modes (the start
// conditions of grammar/rcscanner.l) over CRCInput scripts. CRCTokenSource (rctokensource.h) drives it
// for the parser and switches to an included file and back.
#include <algorithm>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/engines.h" // CDefineMap
#include "parsing/script/rcinput.h"
#include "parsing/script/rcmacros.h"
#include "parsing/script/rcscannerapi.h"
#include "parsing/script/rctokens.h"
#include "platform/core/win32types.h"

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
    lmLanguage = 19, // LANGUAGE statement
    lmBlockComment = 20,
    lmLineComment = 21,
    lmQuoted = 22,
    lmQuotedStringTable = 23,
    lmDirectiveLine = 24, // rest of an #error, #line or #pragma line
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
    lmBlankToken = 35, // never entered
    lmModeCount = 36
};

// Which bytes begin a double-byte character in quoted texts and line comments: none, or those of
// Japanese (0x81-0x9F, 0xE0-0xFC), Chinese (0xA1-0xFE) or Korean (0x81-0xFE) text.
enum RCLeadBytes : int { lbNone = 0, lbJapanese = 1, lbChinese = 2, lbKorean = 3 };

// One token as the parser sees it: its number, its text as it stands in the script (line ends as line
// feeds) and the position of its first character; end is the position just past its last character.
// Lines and characters count from 1; every byte is one character, a tab included.
// A #define name standing between two pieces of one quoted text ("&About " APP_NAME "..."): where
// the name lies in the token's text, and the text its value quotes.
struct CRCMacroJoin {
    size_t at = 0;
    size_t length = 0;
    std::string value;
};

struct CRCLexeme {
    int token = RCT_EOF;
    std::string text;
    int line = 0, column = 0;
    int endLine = 0, endColumn = 0;
    std::vector<CRCMacroJoin> macroJoins;
};
using CRCLexemePtr = std::shared_ptr<CRCLexeme>;

// Where a MENUITEM SEPARATOR statement stands. The grammar has no production for it: the scanner
// passes over it and notes it here, and the parser's actions put it into the menu in its place.
struct CRCSeparatorMark {
    int fileKey = 0;
    int line = 0, column = 0;
    int endLine = 0, endColumn = 0;
};

// The include bookkeeping of the lexer: the token after an #include or RCINCLUDE directive is lexed in
// the including file's mode; whatever mode change it made is undone before the included file is read
// and redone when the including file resumes.
struct CRCLexerIncludeState {
    bool includePending = false;    // a directive has been lexed and its file name is still coming
    bool modeSwitchPending = false; // the token after the directive changed the mode: pendingModes
    bool includeFollows = false;    // that token is itself an include directive
    std::vector<int> pendingModes;  // the mode stack to return to
};

class CCodePageMap;
class CRunContext;
class CTextPiece;

class CRCLexer {
public:
    // How many unexpected characters one parse tolerates.
    static constexpr int kMaxUnexpectedCharacters = 20;
    // The longest text #define names may join into (the most characters a string resource holds): a
    // name whose value would make the text longer is not joined. Names whose values join other names
    // otherwise grow a text beyond any memory in a few lines.
    static constexpr size_t kMaxJoinedTextLength = 65535;
    // How many bytes of #define values one parse may join into its texts beyond the scripts' own size.
    static constexpr size_t kJoinedValueAllowance = size_t{1} << 20;

    // Reports its problems to the Parse Errors pane of `run`.
    explicit CRCLexer(const CRunContext& run);
    virtual ~CRCLexer();
    CRCLexer(const CRCLexer&) = delete;
    CRCLexer& operator=(const CRCLexer&) = delete;

    // Lexes from `input` from where it stopped; the mode stack is kept. Null stops lexing.
    void SetInput(CRCInput* input);
    CRCInput* GetInput() const { return m_input; }

    // The next token of the current input, null at its end. Unexpected characters are reported and
    // skipped; the 21st of one parse raises CParseKitException ("SSLex0105e: ...").
    CRCLexemePtr NextLexeme();
    // NextLexeme without a lexeme: the next token's number, 0 at the end of the current input. The
    // token's text and span are read with the GetToken... functions until the next scan.
    // The tokens of an expansion and a macro use are not given here: they come through NextLexeme.
    int ScanToken(unsigned char stops = CRCInput::kAtEnd | CRCInput::kExpansion) {
        if (!m_input || (m_input->m_stops & stops)) [[unlikely]]
            return 0;
        if (!m_pendingPragmas.empty()) [[unlikely]]
            SettlePragmas();
        // The stack the token began in matters only to a token after an include directive: it is
        // saved by the first mode change while such a token is scanned.
        m_saveModes = m_include.includePending;
        const int token = rcscan::ScanAfterBlanks(m_scanner);
        if (token <= 0 || NeedsOnToken(token)) [[unlikely]]
            return FinishToken(token);
        m_saveModes = false;
        return token;
    }
    // The text of the token scanned last, as it stands in the input (no zero byte after it).
    const char* GetTokenText() const { return m_tokenText; }
    size_t GetTokenLength() const { return m_tokenLength; }
    int GetTokenLine() const { return m_tokenLine; }
    int GetTokenColumn() const { return m_tokenColumn; }
    // Just past the token's last character.
    int GetTokenEndLine() const { return m_input->m_line; }
    int GetTokenEndColumn() const { return m_input->m_column; }

    // Mode stack. Popping the last mode leaves the statement mode.
    void PushMode(int mode) {
        SaveModes();
        m_modes.push_back(mode);
        SyncStartCondition();
    }
    void PopMode() {
        SaveModes();
        if (m_modes.size() > 1)
            m_modes.pop_back();
        else
            m_modes.back() = lmStatement;
        SyncStartCondition();
    }
    void ReplaceMode(int mode) {
        SaveModes();
        m_modes.back() = mode;
        SyncStartCondition();
    }
    // A quoted text ends at a line end: its mode is left, and so is the rest of the #define line that
    // a quoted value stands in (the line end has been read).
    void PopQuotedAtLineEnd() {
        PopMode();
        if (m_modes.back() == lmDirectiveLine) PopMode();
    }
    int GetMode() const { return m_modes.back(); }
    const std::vector<int>& GetModes() const { return m_modes; }

    // Include bookkeeping.
    const CRCLexerIncludeState& GetIncludeState() const { return m_include; }
    void SetIncludeState(const CRCLexerIncludeState& state) { m_include = state; }
    void ClearIncludeState() { m_include = CRCLexerIncludeState(); }
    bool IsIncludePending() const { return m_include.includePending; }
    void ClearIncludePending() { m_include.includePending = false; }
    // Returns to the mode the token after an include directive asked for.
    void ResumeMode();

    // Completes a token that touches the include bookkeeping, after the scanner's own mode change
    // (`before` is the mode stack as it was when the token began). Every other token leaves that
    // bookkeeping as it is and is not passed here: see NeedsOnToken.
    virtual void OnToken(int token, const std::vector<int>& before);
    // A character that starts no token: reported as "Unexpected character: %s". Returns true when the
    // parse must end.
    virtual bool OnError(const CRCLexeme& rejected);

    int GetErrorCount() const { return m_errorCount; }
    // The language of the script's texts (a LANGID); a Chinese, Japanese or Korean one makes a lead
    // byte and the byte after it one character, so that a second byte 0x5C is no backslash. A
    // "#pragma code_page" overrides it, and a script with a UTF-8 byte-order mark has no lead bytes.
    void SetLanguage(LCID language);
    int GetLeadBytes() const {
        if (m_input && m_input->HadByteOrderMark()) return lbNone;
        return m_pragmaLeadBytes >= 0 ? m_pragmaLeadBytes : m_languageLeadBytes;
    }

    // Every mode that has been made current since construction.
    const std::bitset<lmModeCount>& GetModesEntered() const { return m_modesEntered; }
    // Code page named by the last "#pragma code_page(n)" (0 when none was met, or after
    // "code_page(DEFAULT)"). It stays in force across includes, as the resource compiler applies it.
    int GetPragmaCodePage() const { return m_pragmaCodePage; }
    // Whether the place being read is in a branch of the conditionals taken (none: every place is). A
    // "#pragma code_page" line is applied only there, as the resource compiler's preprocessor drops
    // the lines of a branch not taken. The reader of the conditionals settles a #if only after the
    // lexer has read past the lines that follow it, so a pragma waits: it is applied or dropped before
    // the next token is scanned (also when that is in another input), or by SettlePragmasBefore. A
    // pragma after an #include line, read before the included file, waits until that file is read.
    void SetBranchTest(std::function<bool()> inBranchTaken) { m_inBranchTaken = std::move(inBranchTaken); }
    // Settles the waiting pragmas that stand before (line, column) of the file `fileKey`, or in another
    // file: called before a conditional directive there changes the branch taken.
    void SettlePragmasBefore(DWORD fileKey, int line, int column);
    // Settles the waiting pragmas (but those after an #include line while its file is read).
    void SettlePragmas();
    bool HasPendingPragmas() const { return !m_pendingPragmas.empty(); }
    // The code page the texts of the current input are written in when it is not the language's own:
    // UTF-8 for a file with a byte-order mark (UTF-16 files are read as UTF-8), else the page of the
    // last pragma; 0 when neither says, or when that page is the language's.
    int GetCodePageInForce() const { return m_codePageInForce; }
    static constexpr int kCodePageUtf8 = 65001;
    // Where the page in force changes in the files read (none: not noted). The map knows every file
    // the lexer reads; a change is noted with the page as the script names it (a pragma's number, UTF-8
    // for a file with a byte-order mark, 0 for the language's page).
    void SetCodePageMap(CCodePageMap* map);
    CCodePageMap* GetCodePageMap() const { return m_pageMap; }

    // Display name of a token number; "SSLexTokenNotFound" for numbers the grammar does not have.
    static const char* GetTokenName(int token);

    // Whether unexpected characters are written to the Parse Errors pane (they are counted either way).
    bool reportFlag = true;

    // The #define names the parse knows: a name whose value is a quoted text may stand between two
    // pieces of a quoted text, which then go on as one text. None: no name joins.
    void SetDefines(const CDefineMap* defines) { m_defines = defines; }
    // The macros that stand for parts of statements; a use of one in a statement is scanned as one token
    // kMacroUse, whose expansion TakeExpansion gives. None: nothing expands.
    void SetMacros(const CRCMacroTable* macros) { m_macros = macros; }
    const CRCMacroTable* GetMacros() const { return m_macros; }
    // Not a token of the grammar: ScanToken gives 0 for it, NextLexeme the use as a lexeme.
    static constexpr int kMacroUse = -101;
    std::unique_ptr<CRCExpansion> TakeExpansion() { return std::move(m_expansion); }
    // Used by the scanner for a word where a macro may stand for a statement or part of one: the end of
    // the use that begins at `text` (the position moved over it), or null when it is none. Asked only
    // when MayExpandMacros.
    // Where the token scanned last began, for Rescan.
    struct CScanPoint {
        const CRCInput* input = nullptr;
        const char* text = nullptr;
        int line = 0, column = 0;
        std::vector<int> modes; // the mode stack before it
    };
    CScanPoint GetScanPoint() const { return {m_input, m_tokenText, m_tokenLine, m_tokenColumn, m_modes}; }
    // Scans the current input again from `point` (of this input), in the modes it had there; the
    // include bookkeeping is cleared.
    void Rescan(const CScanPoint& point);
    bool MayExpandMacros() const { return m_macros && !m_macros->Empty(); }
    char* MacroUse(char* text);
    // The names the text scanned last joins, in order (empty for almost every token).
    const std::vector<CRCMacroJoin>& GetMacroJoins() const { return m_macroJoins; }

    // Used by the generated scanner.
    void ScanAdvance(const char* text, size_t length) {
        if (m_input->m_line >= m_input->m_releaseLine) [[unlikely]]
            m_input->ReleaseBefore(text); // every token before this one has been taken
        m_tokenLine = m_input->m_line;
        m_tokenColumn = m_input->m_column;
        m_tokenText = text;
        m_tokenLength = length;
        m_input->Advance(text, length);
        if (!m_macroJoins.empty()) [[unlikely]] {
            m_macroJoins.clear();
            m_tokenJoinedBytes = 0;
        }
    }
    void ScanPragmaCodePage(const char* text);
    // A text ends with a lead byte without its second byte: it is kept, and reported.
    void ScanLoneLeadByte();
    // A MENUITEM SEPARATOR statement has been matched.
    void ScanMenuSeparator();
    // The separators met and not yet taken, in script order.
    std::vector<CRCSeparatorMark>& GetSeparators() { return m_separators; }
    // Blanks passed over before a token, from `from` to `to`: `lines` line ends, the last of them
    // just before `lineStart`.
    void ScanSkipped(const char* from, const char* to, int lines, const char* lineStart) {
        if (lines == 0) {
            m_input->m_column += static_cast<int>(to - from);
        } else {
            m_input->m_line += lines;
            m_input->m_column = 1 + static_cast<int>(to - lineStart);
        }
    }
    // The rest of a quoted text whose first character (or escape or doubled quote) the scanner has
    // matched at `from`: up to a quote that is not doubled, the end of the input, or, outside string
    // tables, a line end (a backslash before it belongs to the text). Adjacent texts ("a " "b", also
    // on the next line) are one: the quotes and blanks between them belong to it. Moves the position
    // over it and returns its end.
    char* ScanQuotedRest(char* from, bool stringTable);
    // After the closing quote of a text, at `from`: the #define names whose values are quoted texts that
    // follow it on its line, blanks between ("a" SUFFIX MORE). They are noted as joins of the closing
    // quote's token, which they become part of; moves the position over them and returns their end.
    char* ScanTrailingMacros(char* from) {
        if (!m_defines || (*from != ' ' && *from != '\t')) [[likely]]
            return from;
        return ScanTrailingMacroNames(from);
    }
    // In the double-byte quoted modes: the texts joined to the one ending at `from` (its closing quote),
    // each read as the double-byte rules read a text (a lead byte and the byte after it are one
    // character). Moves the position over them and returns their end; `from` when none is joined.
    char* ScanDoubleByteJoins(char* from, bool stringTable);

private:
    friend class CRCInput;
    void Detach(CRCInput* input);
    // ScanToken for the end of the input, an abort, and a token that touches the include bookkeeping.
    int FinishToken(int token);
    // Makes the mode on top of the stack the scanner's start condition.
    void SyncStartCondition() {
        const int mode = m_modes.back();
        if (mode >= 0 && mode < lmModeCount) m_modesEntered.set(static_cast<size_t>(mode));
        const int condition = mode == lmQuoted || mode == lmQuotedStringTable || mode == lmLineComment
                                  ? DoubleByteCondition(mode)
                                  : mode;
        *m_startState = 1 + 2 * condition; // as the scanner's BEGIN does
    }
    // After the quote at `quote` that ends a piece of text: blanks, a #define name whose value is a
    // quoted text, blanks and the quote (or L and the quote) that opens the next piece. Returns the
    // first byte of that piece and notes the name, or null when the text does not go on so.
    char* MacroJoinedText(char* quote, const char* end);
    // After the quote at `quote` that ends a piece of text: the first byte of the piece that goes on
    // with it, adjacent (see JoinedTextAt) or joined by a #define name (MacroJoinedText); null when the
    // text ends there.
    char* NextPieceOfText(char* quote, const char* end);
    char* ScanTrailingMacroNames(char* from);
    // Whether the value of `name` may join the text being scanned, which has reached `at`: neither the
    // text nor the parse's joined values grow beyond their bounds. A refused join is reported, and the
    // name then joins the pieces around it as if its value were empty.
    bool MayJoin(const std::string& name, size_t valueLength, const char* at);
    // A piece holding `text` where the token being scanned began, in the current input's file.
    CTextPiece TokenPiece(const std::string& text);
    // The start condition of a quoted-text or line-comment mode, by the lead bytes of the text.
    int DoubleByteCondition(int mode) const;

    const CRunContext& m_run;
    void* m_scanner = nullptr;   // the scanner's state
    int* m_startState = nullptr; // the scanner's start state, 1 + 2 * its start condition
    CRCInput* m_input = nullptr;
    std::vector<std::pair<CRCInput*, void*>> m_buffers; // scan buffer of each input met
    std::vector<int> m_modes{lmStatement};
    CRCLexerIncludeState m_include;
    int m_errorCount = 0;
    int m_pragmaCodePage = 0;
    int m_codePageInForce = 0; // see GetCodePageInForce
    void UpdateCodePageInForce();
    int SettlePageInForce(); // sets m_codePageInForce; returns the page as the script names it
    void NotePageInForce(int page, DWORD fileKey, int line, int column);
    // A "#pragma code_page" line read and not yet applied (see SetBranchTest): its page and the place
    // just past it.
    struct CPendingPragma {
        int page = 0;
        const CRCInput* input = nullptr;
        DWORD fileKey = 0;
        int line = 0, column = 0;
    };
    std::vector<CPendingPragma> m_pendingPragmas;
    std::function<bool()> m_inBranchTaken;
    void ApplyPragma(const CPendingPragma& pragma);
    // Whether the pragma's input is open and a file it included is being read.
    bool WaitsForItsInput(const CPendingPragma& pragma) const;
    // Settles the waiting pragmas in order as long as `settles` holds and none waits for its input.
    void SettlePragmasWhile(const std::function<bool(const CPendingPragma&)>& settles);
    CCodePageMap* m_pageMap = nullptr;
    // The file key of the current input (0 for one that stands in no file).
    DWORD InputFileKey();
    std::vector<CRCSeparatorMark> m_separators;
    const CDefineMap* m_defines = nullptr;
    const CRCMacroTable* m_macros = nullptr;
    std::unique_ptr<CRCExpansion> m_expansion; // of the macro use scanned last
    bool m_macroUsePending = false;            // ScanToken stopped at a macro use
    std::vector<CRCMacroJoin> m_macroJoins;
    size_t m_tokenJoinedBytes = 0; // the values the token being scanned joins
    size_t m_joinedBytes = 0;      // the values every text of this parse joined
    size_t m_scriptBytes = 0;      // the text of every input met
    std::bitset<lmModeCount> m_modesEntered;
    int m_languageLeadBytes = lbNone;
    UINT m_languageCodePage = 0;
    int m_pragmaLeadBytes = -1; // -1 until a #pragma code_page
    int m_tokenLine = 0, m_tokenColumn = 0;
    const char* m_tokenText = nullptr; // the last match: the token's text when the scanner returns
    size_t m_tokenLength = 0;
    // The mode stack as the token being scanned began, saved by the first mode change while it is
    // scanned (most tokens change no mode, and then the stack as it stands is that one).
    std::vector<int> m_before;
    bool m_saveModes = false;
    void SaveModes() {
        if (m_saveModes) [[unlikely]] {
            m_before.assign(m_modes.begin(), m_modes.end());
            m_saveModes = false;
        }
    }
    // Outside an include directive only the directive's own keywords change the include bookkeeping.
    bool NeedsOnToken(int token) const {
        return m_include.includePending || m_include.modeSwitchPending || m_include.includeFollows ||
               token == RCT_INCLUDE || token == RCT_RCINCLUDE;
    }
};
