#pragma once
// The frame of a resource-script parse: the LALR parser of grammar/productions.txt driven by the
// script lexer, with the chain of #include files, the stack of conditional-compilation levels, the
// #define map, syntax-error reports with the expected tokens, and progress and cancel through the
// command's context. Building resources is left to a derived parser, which overrides the reduce
// hook (a switch on the production number reading right-hand-side elements by index) and the other
// virtual operations; CRCParser's own actions keep the #define map, follow #include and the
// conditional directives, and report texts named by undefined #define names.
#include <array>
#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/engines.h" // CDefineMap
#include "model/textpiece.h"
#include "parsing/script/exprevaluator.h"
#include "parsing/script/rclexer.h"
#include "parsing/script/scripttextpage.h"

// One element of the parse stack: a terminal with its token, or a nonterminal made by a reduction.
// The piece of a terminal holds the token's text and span in its file; that of a nonterminal is what
// the reduction that made it put there.
struct CRCElement {
    int token = 0;         // token number of a terminal (-1: end of input); 0 for a nonterminal
    int input = 0;         // the file reading a terminal came from (an index of the parser's include chains)
    bool released = false; // back in the parser's pool
    CTextPiece piece;
};

class CRCParser {
public:
    // How deeply includes may nest before a directive is skipped.
    static constexpr int kMaxIncludeDepth = 32;
    // The shortest time between two turns the parse gives the user-interface thread's events.
    static constexpr int kPumpMilliseconds = 10;

    // Opens the script (raises CParseKitException when it cannot be read or is empty) and fills the
    // #define map with the predefined macros. The parse reports to the panes of `run` and shows its
    // progress in the application's current progress dialog there.
    CRCParser(const CRunContext& run, const std::string& path, LCID language);
    // Parses a script already read (see CRCInput::FromScript); its includes are looked up from the
    // folder of the input's path as for a file there.
    CRCParser(const CRunContext& run, std::unique_ptr<CRCInput> input, LCID language);
    virtual ~CRCParser();
    CRCParser(const CRCParser&) = delete;
    CRCParser& operator=(const CRCParser&) = delete;

    // Parses the script and everything it includes. A construct the grammar cannot take is reported and
    // the parse goes on at the next statement (see ResumeAfterError). True when the whole-script rule
    // was reduced; false when the input ended inside a broken construct, or after a cancel. Lexer aborts
    // raise CParseKitException.
    bool Parse();
    bool IsParseComplete() const { return m_parseComplete; }

    // An empty element in the parse's language, from the pool of released ones where it has one; made
    // for every token, so not a hook, and taken from the pool without a call.
    CRCElement* NewElement() {
        if (m_free.empty()) [[unlikely]]
            return MakeElement();
        CRCElement* element = m_free.back();
        m_free.pop_back();
        element->released = false;
        element->piece.SetLanguage(m_language);
        return element;
    }

    // --- hooks ---
    // A syntax error at `lookahead` (null: none) with the tokens valid in the state; `recoverable`
    // tells whether the parser's error recovery will go on.
    virtual void OnSyntaxError(CRCElement* lookahead, const std::vector<int>& expected, bool recoverable);
    // The reduce action: the element that stands for the production's right-hand side.
    virtual CRCElement* Reduce(int production, int length);
    // Conditional directives; `element` is the index of the expression, name or directive element.
    virtual void OnIf(int element);
    virtual void OnElif(int element);
    virtual void OnElse(int directive);
    virtual void OnEndif(int directive);
    virtual void OnIfdef(bool isIfdef, int element);
    // True when a level from the current one out is in a branch not taken.
    virtual bool IsInactive() const;
    // A quoted text of a macro's body came out of a use of `macro`; `piece` stands where it is written in
    // the #define.
    virtual void OnMacroBodyText(const CTextPiece& /*piece*/, const std::string& /*macro*/) {}
    // Whether a found include file is read.
    virtual bool AcceptInclude(const std::string& path);

    // --- the production being reduced ---
    CRCElement* GetElement(int index) {
        if (index < 0 || index >= m_length) [[unlikely]]
            BadElementIndex(index);
        return m_rhs[index];
    }
    CTextPiece& GetElementPiece(int index);
    std::string GetElementText(int index);
    // Element `first` with its piece widened over the pieces up to `last`. Its text becomes the texts of
    // those pieces in file order where the production's result is read as text; otherwise only the span
    // grows and the text is left empty.
    CRCElement* JoinElements(int first, int last);

    // Searches and enters the file a directive names (the piece's text); `name` overrides the text.
    void IncludeFile(const CTextPiece& piece);
    void IncludeFile(const CTextPiece& piece, const std::string& name);
    // Leaves an include directive without reading a file.
    void SkipInclude();

    const CRunContext& Run() const { return m_run; }
    CDefineMap& GetDefines() { return m_defines; }
    int GetDepth() const { return m_depth; }
    LCID GetLanguage() const { return m_language; }
    const std::string& GetMainPath() const { return m_mainPath; }
    const std::string& GetCurrentPath();
    DWORD GetCurrentFileKey();
    // How many included files are open now.
    size_t GetIncludeDepth() const { return m_inputs.size() - 1; }
    CRCLexer& GetLexer() { return m_lexer; }
    void SetReportErrors(bool report) { m_reportErrors = report; }
    bool GetReportErrors() const { return m_reportErrors; }
    // Ends the parse at the next step.
    void Abort() { m_aborted = true; }

    // The text of a syntax error's expected tokens: "Expected A, B, or C".
    static std::string ExpectedText(const std::vector<int>& expected);

    // --- used by the generated grammar ---
    int NextToken(CRCElement*& value);
    // Every element of the right-hand side is one: the error token of a recovered syntax error is given
    // its element by NewErrorElement.
    CRCElement* ReduceProduction(int production, CRCElement** rhs, int length, CRCElement* lookahead);
    CRCElement* NewErrorElement();
    CRCElement* TakeReplacedLookahead() {
        CRCElement* element = m_replacedLookahead;
        m_replacedLookahead = nullptr;
        return element;
    }
    static int GrammarToken(const CRCElement* element) { return element->token < 0 ? 0 : element->token; }
    bool IsAborted() const { return m_aborted; }

protected:
    bool m_parseComplete = false;
    // A derived parser whose reduce hook takes `production` to the base action (and to the element the
    // base action returns) from now on says so here: a production of one element that the base takes no
    // action for either then stands for that element without the hook being called.
    void NoteBaseOnly(int production) { MarkReduction(production, kHookBaseOnly); }
    // Lets the user-interface thread handle its waiting events through the progress dialog, at most once
    // per kPumpMilliseconds (a production takes microseconds, handling the events far longer); the first
    // call always does. The clock is read once per kCallsPerClockRead calls: reading it costs about as
    // much as a short production.
    void PumpMessagesWhenDue(int maxMessages) {
        if (m_callsUntilClockRead-- > 0) return;
        PumpMessagesWhenTime(maxMessages);
    }

private:
    static constexpr int kCallsPerClockRead = 64;
    // What is known of each production's reduction (bits), learnt as the productions are first reduced.
    static constexpr std::size_t kProductionSlots = 512;
    static constexpr unsigned char kBaseActionless = 1; // one element, and no action of the base parser
    static constexpr unsigned char kHookBaseOnly = 2;   // the reduce hook is the base action
    static constexpr unsigned char kPassesThrough = kBaseActionless | kHookBaseOnly;
    static constexpr unsigned char kBaseJoins = 4; // no action of the base parser: its elements joined
    static constexpr unsigned char kJoinsOnly = kBaseJoins | kHookBaseOnly;
    void MarkReduction(int production, unsigned char bit) {
        if (production >= 0 && static_cast<std::size_t>(production) < kProductionSlots)
            m_reductions[static_cast<std::size_t>(production)] |= bit;
    }
    std::array<unsigned char, kProductionSlots> m_reductions{};
    void PumpMessagesWhenTime(int maxMessages);
    std::chrono::steady_clock::time_point m_lastPump{};
    int m_callsUntilClockRead = 0;
    class CTokenSource;
    friend class CTokenSource;
    int RunGrammar(); // in the generated grammar
    // Whether the grammar's initial state shifts `token`: a token that opens a statement.
    static bool StartsStatement(int token); // in the generated grammar
    // After an unrecovered syntax error: skips tokens up to the first one that opens a statement at the
    // start of a line in the statement mode, and keeps it as the first token of the next run of the
    // grammar. False at the end of input.
    bool ResumeAfterError();
    // The error's own token read again in the statement mode, when it begins its line: true (kept as the
    // first token of the next run) when it opens a statement.
    bool ResumeAtErrorToken();
    // The point of the current input where `element` begins, at or after the token the lexer scanned
    // last; false when there is none or the token has more than blanks before it on its line.
    bool ScanPointAt(const CRCElement& element, CRCLexer::CScanPoint& point) const;
    // The conditional levels the script opened before an unrecovered error have no opening on the
    // grammar's stack: their #elif, #else and #endif (at which the grammar stops, with no message) are
    // taken when the parse resumes, as the preprocessor takes them, and so are the directives of the
    // tokens skipped after an error. True when `element` (of `token`) was taken; `opening` also takes
    // #if, #ifdef and #ifndef.
    bool TakeOrphanedDirective(CRCElement* element, int token, bool opening);
    bool IsOrphanedDirective(int token) const;
    // The search of ResumeAfterError.
    bool SkipToStatement();
    // The token after a directive, without the directive handling of NextToken.
    [[gnu::always_inline]] inline int ScanToken(CRCElement*& value);
    // Scans the token at the start of a line that the lexer scanned last again in the statement mode;
    // false when it did not come straight from the file being read.
    bool RescanInStatementMode(CRCElement& element);
    // A terminal of the token the lexer scanned last (made inside NextToken, once per token), or of
    // a lexeme.
    // A terminal element for a token of `length` bytes at `text` from (line, column) to a place on
    // `endLine`, read from the input with the file key given (0: the current file's).
    // A text that #define names join keeps its span and reads as the joined texts (see
    // CRCLexer::SetDefines).
    [[gnu::always_inline]] inline CRCElement* NewTerminal(int token, const char* text, size_t length,
                                                          int line, int column, int endLine, int fileKey,
                                                          const std::vector<CRCMacroJoin>& joins);
    [[gnu::always_inline]] inline CRCElement* MakeTerminal(int token);
    CRCElement* MakeTerminal(CRCLexemePtr lexeme);
    // The element of a token that came from the token source (null: the end of input).
    int TerminalFromSource(CRCElement*& value, CRCLexemePtr lexeme);
    // Reads the expansion of the macro use the lexer scanned last in place of the use; returns the
    // expansion's first token (or what follows it).
    CRCLexemePtr EnterExpansion();
    // A terminal read from an expansion: a token that stands as it is in an argument at the use keeps
    // that place; any other keeps no file, so that nothing is ever written to its place (its lines
    // count from the use's, so that the pieces of a statement keep their order).
    void PlaceExpansionToken(CRCElement& element, const CRCExpansion& expansion);
    // A #define with a value: kept by the macro table when it stands for statements.
    void DefineMacro(int name, int value);
    CRCElement* EndOfInput();
    // NewElement when the pool is empty: a new element in the parse's language.
    CRCElement* MakeElement();
    // Hands an element no parse state can read any more back to the pool (every reduction releases
    // its right-hand side, so it is made where it is called).
    void ReleaseElement(CRCElement* element) {
        if (!element || element->released || element == m_eof || element == m_lookahead ||
            element == m_replacedLookahead)
            return;
        // As a new element, but the text keeps its buffer for the next one.
        element->token = 0;
        element->input = 0;
        element->piece.Reset();
        element->released = true;
        m_free.push_back(element);
    }
    void PushInclude(const std::string& path, const CTextPiece& directive, std::vector<std::string> chain);
    void OnIncludePopped();
    void CheckDefineFound(int element, const std::string& message);
    void PostProgress(int length);
    [[noreturn]] static void BadElementIndex(int index);
    void EnsureLevel();
    // The lexer's "#pragma code_page" lines before `element`, a conditional directive or its expression,
    // are applied or dropped by the branches as they are before the directive changes them.
    void SettlePragmasBefore(int element);

    const CRunContext& m_run;
    LCID m_language;
    CScriptTextPage m_textPage; // texts of another code page read into the language's
    std::string m_mainPath;
    CRCLexer m_lexer;
    std::unique_ptr<CTokenSource> m_source;
    // Every element of the parse is owned here. An element whose production has been reduced, and that
    // did not become the left-hand side, is emptied and kept in `m_free` for the next one, so the parse
    // holds only the elements of its open states.
    std::deque<CRCElement> m_elements;
    std::vector<CRCElement*> m_free;
    CRCElement* m_eof = nullptr;
    std::unordered_map<const CRCLexeme*, CRCElement*> m_savedLookaheads; // look-aheads of open includes
    // For every file reading (the main script is 0): the canonical paths of the files that led to it,
    // itself last. A directive is checked against the chain of the file it stands in, which is not
    // always the file being read: the token after a directive at the end of a file comes from the
    // including file.
    std::vector<std::vector<std::string>> m_chains;
    std::vector<int> m_inputs; // the readings open now, the current one last
    // A look-ahead word read before an include was entered, which the include may have made a macro
    // use: scanned again when the including file resumes.
    struct CWordAfterInclude {
        const CRCElement* element = nullptr;
        CRCLexer::CScanPoint point;
    };
    std::vector<CWordAfterInclude> m_wordsAfterIncludes;
    std::vector<char> m_inputIsExpansion; // for each of m_inputs: whether it reads a macro's expansion

    // The production being reduced.
    CRCElement** m_rhs = nullptr;
    int m_length = 0;
    CRCElement* m_lookahead = nullptr;
    CRCElement* m_replacedLookahead = nullptr;
    bool m_joinText = true; // whether the production being reduced puts the texts of its elements together
    std::vector<const CCompactText*> m_joinFront, m_joinBack; // scratch of JoinElements
    bool m_aborted = false;
    bool m_unrecovered = false;                // the grammar met a syntax error it could not recover from
    CTextPiece m_errorPiece;                   // where that error was
    CRCElement* m_resumeToken = nullptr;       // the first token of the next run of the grammar
    CRCElement* m_errorElement = nullptr;      // the token of that error (null at the end of input)
    bool m_resumed = false;                    // the parse resumed after an unrecovered error
    int m_grammarLevels = 0;                   // conditional levels the grammar opened since
    bool m_skipping = false;                   // ResumeAfterError reads the tokens
    CRCElement* m_restoredLookahead = nullptr; // the last look-ahead given back after an include, and
    CTextPiece m_restoredPiece;                // where it stood

    int m_depth = 0;
    std::vector<char> m_inactive, m_taken, m_openedByIfdef; // indexed by depth; entry 0 is no level
    CDefineMap m_defines;
    CHashDefDefineEvaluator m_defineEvaluator; // evaluates #define names that stand for file names
    CRCMacroTable m_macros;
    int m_expansionDepth = 0; // expansions being read now, one inside the other
    // How deeply macro uses in statements may nest (a macro whose expansion uses itself stops there).
    static constexpr int kMaxExpansionDepth = 32;
    bool m_reportErrors = true;
};
