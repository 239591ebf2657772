#include "parsing/script/rcparser.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "model/defineeval.h"
#include "model/logging.h"
#include "model/pathfuncs.h"
#include "model/runcontext.h"
#include "model/settingswitches.h"
#include "parsing/script/directivelines.h"
#include "parsing/script/exprevaluator.h"
#include "parsing/script/parseexceptions.h"
#include "parsing/script/parsemessages.h"
#include "parsing/script/rcproductions.h"
#include "parsing/script/rctokensource.h"
#include "platform/core/asciicase.h"
#include "platform/core/resstrings.h"
#include "platform/nls/textencoding.h"
#include "resources/stringids.h"

namespace fs = std::filesystem;

// The token stream of the script and its includes; tells the parser when an include ends.
class CRCParser::CTokenSource : public CRCTokenSource {
public:
    CTokenSource(CRCParser& parser, CRCLexer& lexer, std::unique_ptr<CRCInput> input)
        : CRCTokenSource(lexer, std::move(input)), m_parser(parser) {}
    void OnPopInclude(CRCInput&) override { m_parser.OnIncludePopped(); }

private:
    CRCParser& m_parser;
};

namespace {

std::string Canonical(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
    return ec ? path : p.string();
}

bool IsRegularFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// `relative` (with '/' separators) under `folder`; a component that does not exist with its exact
// spelling is matched against the folder's entries without regard to case. Empty when not found.
std::string ResolveNoCase(const fs::path& folder, const std::string& relative) {
    fs::path current = folder;
    size_t start = 0;
    while (start <= relative.size()) {
        size_t slash = relative.find('/', start);
        std::string part =
            relative.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        start = slash == std::string::npos ? relative.size() + 1 : slash + 1;
        if (part.empty() || part == ".") continue;
        fs::path exact = current / part;
        std::error_code ec;
        if (part == ".." || fs::exists(exact, ec)) {
            current = exact;
            continue;
        }
        bool found = false;
        for (fs::directory_iterator it(current, ec), end; !ec && it != end; it.increment(ec)) {
            std::string name = it->path().filename().string();
            if (EqualsNoCaseAscii(name, part)) {
                current = it->path();
                found = true;
                break;
            }
        }
        if (!found) return std::string();
    }
    // "app/../shell/shell.rc" is named "shell/shell.rc": a file has one name, whichever way it was reached.
    return IsRegularFile(current) ? current.lexically_normal().string() : std::string();
}

// The value of an environment variable, whose name Windows compares without regard to case.
std::string Environment(const char* lower, const char* upper) {
    if (const char* v = std::getenv(lower)) return v;
    if (const char* v = std::getenv(upper)) return v;
    return std::string();
}

} // namespace

// ---------------------------------------------------------------------------------------------

CRCParser::CRCParser(const CRunContext& run, const std::string& path, LCID language)
    : CRCParser(run, CRCInput::FromFile(path), language) {}

CRCParser::CRCParser(const CRunContext& run, std::unique_ptr<CRCInput> input, LCID language)
    : m_run(run), m_language(language), m_textPage(run, language), m_mainPath(input->GetPath()), m_lexer(run),
      m_defineEvaluator(run) {
    input->fileKey = static_cast<int>(GetFileKey(m_run, m_mainPath));
    input->lineCount = input->GetFileLineCount();
    input->lastPercent = 0;
    m_source = std::make_unique<CTokenSource>(*this, m_lexer, std::move(input));
    m_chains.push_back({Canonical(m_mainPath)});
    m_inputs.push_back(0);
    m_inputIsExpansion.push_back(0);
    AddPredefinedRcMacros(m_defines);
    m_lexer.SetDefines(&m_defines);
    m_lexer.SetMacros(&m_macros);
    m_macros.SetDefines(&m_defines);
    m_lexer.SetLanguage(m_language); // a double-byte language reads its texts by its lead bytes
    m_lexer.SetBranchTest([this] { return !IsInactive(); });
    m_inactive.assign(5, 0);
    m_taken.assign(5, 0);
    m_openedByIfdef.assign(5, 0);
}

CRCParser::~CRCParser() {
    m_source.reset(); // closes every include still open
}

bool CRCParser::Parse() {
    RunGrammar();
    // Every run after an error begins at a token read after the one the error was at, so the loop
    // ends with the input.
    while (m_unrecovered && !m_aborted && ResumeAfterError())
        RunGrammar();
    m_lexer.SettlePragmas(); // those that end the script
    return m_parseComplete;
}

namespace {
// A statement whose first word was not a resource the parser knows leaves the lexer waiting for the
// rest of a user resource's head, where no statement would be read again.
bool IsInResourceHead(const std::vector<int>& modes) {
    return modes.size() == 2 && modes[0] == lmStatement &&
           (modes[1] == lmResourceType || modes[1] == lmUserHeader);
}
} // namespace

bool CRCParser::RescanInStatementMode(CRCElement& element) {
    CRCLexer::CScanPoint point = m_lexer.GetScanPoint();
    if (point.input != &m_source->GetCurrentInput() ||
        element.piece.GetStartLine() != static_cast<std::uint32_t>(point.line) ||
        element.piece.GetStartOffset() != static_cast<std::uint32_t>(point.column))
        return false;
    point.modes = {lmStatement};
    ReleaseElement(&element);
    m_lexer.Rescan(point);
    return true;
}

namespace {
enum class DirectiveKind { None, If, Ifdef, Ifndef, Elif, Else, Endif };

DirectiveKind KindOfDirective(int token) {
    switch (token) {
    case RCT_IF:
    case RCT_IF_USER:
    case RCT_IF_STRINGTABLE:
        return DirectiveKind::If;
    case RCT_IFDEF:
    case RCT_IFDEF_USER:
    case RCT_IFDEF_STRINGTABLE:
        return DirectiveKind::Ifdef;
    case RCT_IFNDEF:
    case RCT_IFNDEF_USER:
    case RCT_IFNDEF_STRINGTABLE:
        return DirectiveKind::Ifndef;
    case RCT_ELIF:
    case RCT_ELIF_USER:
    case RCT_ELIF_STRINGTABLE:
        return DirectiveKind::Elif;
    case RCT_ELSE:
    case RCT_ELSE_USER:
    case RCT_ELSE_STRINGTABLE:
        return DirectiveKind::Else;
    case RCT_ENDIF:
    case RCT_ENDIF_USER:
    case RCT_ENDIF_STRINGTABLE:
        return DirectiveKind::Endif;
    default:
        return DirectiveKind::None;
    }
}
bool IsOpening(DirectiveKind kind) {
    return kind == DirectiveKind::If || kind == DirectiveKind::Ifdef || kind == DirectiveKind::Ifndef;
}
} // namespace

bool CRCParser::ScanPointAt(const CRCElement& element, CRCLexer::CScanPoint& point) const {
    point = m_lexer.GetScanPoint();
    if (point.input != &m_source->GetCurrentInput()) return false;
    // The token scanned last may be one of an include the input has left.
    const char* const text = point.input->GetText().data();
    const char* const end = text + point.input->GetText().size();
    const std::less<const char*> before;
    if (!point.text || before(point.text, text) || !before(point.text, end)) return false;
    // The token may lie after the one scanned last (a look-ahead kept while an include was read).
    const auto line = static_cast<int>(element.piece.GetStartLine());
    const auto column = static_cast<int>(element.piece.GetStartOffset());
    while (point.line < line || (point.line == line && point.column < column)) {
        if (point.text >= end || *point.text == '\0') return false;
        if (*point.text++ == '\n') {
            ++point.line;
            point.column = 1;
        } else {
            ++point.column;
        }
    }
    if (point.line != line || point.column != column) return false;
    // Only blanks before it on its line.
    for (const char* p = point.text; p > text; --p) {
        if (p[-1] == '\n') return true;
        if (p[-1] != ' ' && p[-1] != '\t') return false;
    }
    return true;
}

bool CRCParser::ResumeAtErrorToken() {
    CRCElement* element = m_errorElement;
    m_errorElement = nullptr;
    if (!element || element->released) return false;
    // A look-ahead kept while an include was read was scanned in the including file's mode before it.
    if (element == m_restoredLookahead && element->piece.IsSamePosition(m_restoredPiece) &&
        element->piece.GetFileKey() == m_restoredPiece.GetFileKey() && StartsStatement(element->token)) {
        m_resumeToken = element;
        return true;
    }
    CRCLexer::CScanPoint point;
    if (!ScanPointAt(*element, point)) return false;
    point.modes = {lmStatement};
    if (element != m_resumeToken) ReleaseElement(element);
    m_lexer.Rescan(point);
    CRCElement* again = nullptr;
    const int token = NextToken(again);
    if (!again || token <= 0 || again->token == RCT_EOF) return false;
    if (StartsStatement(token)) {
        m_resumeToken = again;
        return true;
    }
    TakeOrphanedDirective(again, token, true);
    return false;
}

bool CRCParser::ResumeAfterError() {
    m_unrecovered = false;
    // The levels open now were opened by productions the error took off the grammar's stack.
    m_resumed = true;
    m_grammarLevels = 0;
    m_skipping = true;
    const bool resumed = SkipToStatement();
    m_skipping = false;
    return resumed;
}

bool CRCParser::SkipToStatement() {
    if (ResumeAtErrorToken()) return true;
    std::uint32_t lastLine = m_errorPiece.GetStartLine();
    std::uint32_t lastFile = m_errorPiece.GetFileKey();
    bool afterDirective = false; // the tokens before were a directive taken here
    for (;;) {
        const bool inStatementMode = m_lexer.GetModes().size() == 1 && m_lexer.GetMode() == lmStatement;
        const bool inResourceHead = IsInResourceHead(m_lexer.GetModes()) || afterDirective;
        afterDirective = false;
        CRCElement* element = nullptr;
        const int token = NextToken(element);
        if (!element || token <= 0 || element->token == RCT_EOF) return false;
        const CTextPiece& piece = element->piece;
        const bool startsLine = piece.GetStartLine() != lastLine || piece.GetFileKey() != lastFile;
        // A BEGIN opens the head's body, whose END leads back to the statement mode; a line after a
        // directive is read in the statement mode.
        if (inResourceHead && startsLine && token != RCT_BEGIN_USER && RescanInStatementMode(*element))
            continue;
        if (inStatementMode && startsLine && StartsStatement(token)) {
            m_resumeToken = element;
            return true;
        }
        lastLine = piece.GetEndLine();
        lastFile = piece.GetFileKey();
        afterDirective = TakeOrphanedDirective(element, token, true);
    }
}

const std::string& CRCParser::GetCurrentPath() {
    return m_source->GetCurrentInput().GetPath();
}

DWORD CRCParser::GetCurrentFileKey() {
    CRCInput& input = m_source->GetCurrentInput();
    if (input.fileKey == 0) input.fileKey = static_cast<int>(GetFileKey(m_run, input.GetPath()));
    return static_cast<DWORD>(input.fileKey);
}

CRCElement* CRCParser::MakeElement() {
    CRCElement& element = m_elements.emplace_back();
    element.piece.SetLanguage(m_language);
    return &element;
}

namespace {

// The text with each #define name that joins two of its pieces replaced by the quoted text of its
// value, so that it reads as adjacent quoted texts ("a " NAME "b" as "a " "value" "b").
std::string ExpandMacroJoins(const std::string& text, const std::vector<CRCMacroJoin>& joins) {
    std::string expanded;
    std::size_t from = 0;
    for (const CRCMacroJoin& join : joins) {
        expanded.append(text, from, join.at - from);
        expanded += '"';
        expanded += join.value;
        expanded += '"';
        from = join.at + join.length;
    }
    expanded.append(text, from, std::string::npos);
    return expanded;
}

} // namespace

CRCElement* CRCParser::NewTerminal(int token, const char* text, size_t length, int line, int column,
                                   int endLine, int fileKey, const std::vector<CRCMacroJoin>& joins) {
    CRCElement* element = NewElement();
    element->token = token;
    element->input = m_inputs.back();
    // The new element's piece is empty, in the parse's language; it takes the token's text and span.
    // A token ending on the line it began on holds no line end (the lexer's text has every line end
    // as one line feed).
    element->piece.AssignTokenText(text, length, static_cast<std::uint32_t>(line),
                                   static_cast<std::uint32_t>(column), endLine == line);
    element->piece.SetFileKey(fileKey != 0 ? static_cast<DWORD>(fileKey) : GetCurrentFileKey());
    if (!joins.empty()) [[unlikely]]
        element->piece.SetText(ExpandMacroJoins(element->piece.GetText(), joins));
    m_textPage.ToLanguagePage(element->piece, m_lexer.GetCodePageInForce(), m_lexer.GetCodePageMap());
    return element;
}

CRCElement* CRCParser::MakeTerminal(int token) {
    // An expansion's tokens come as lexemes (CRCLexer::ScanToken).
    return NewTerminal(token, m_lexer.GetTokenText(), m_lexer.GetTokenLength(), m_lexer.GetTokenLine(),
                       m_lexer.GetTokenColumn(), m_lexer.GetTokenEndLine(), m_lexer.GetInput()->fileKey,
                       m_lexer.GetMacroJoins());
}

CRCElement* CRCParser::MakeTerminal(CRCLexemePtr lexeme) {
    CRCElement* element =
        NewTerminal(lexeme->token, lexeme->text.data(), lexeme->text.size(), lexeme->line, lexeme->column,
                    lexeme->endLine, m_source->GetCurrentInput().fileKey, lexeme->macroJoins);
    if (const CRCExpansion* expansion = m_source->GetCurrentInput().GetExpansion()) [[unlikely]]
        PlaceExpansionToken(*element, *expansion);
    return element;
}

void CRCParser::PlaceExpansionToken(CRCElement& element, const CRCExpansion& expansion) {
    CTextPiece& piece = element.piece;
    const int line = static_cast<int>(piece.GetStartLine()),
              column = static_cast<int>(piece.GetStartOffset());
    const CRCExpansionSegment* segment =
        piece.GetEndLine() == piece.GetStartLine()
            ? expansion.Find(line, column, static_cast<int>(piece.GetEndOffset()))
            : nullptr;
    if (segment) {
        const auto width = piece.GetEndOffset() - piece.GetStartOffset();
        const auto sourceLine = static_cast<std::uint32_t>(segment->sourceLine);
        const auto sourceColumn =
            static_cast<std::uint32_t>(segment->sourceColumn + (column - segment->column));
        piece.SetPosition(sourceLine, sourceLine, sourceColumn, sourceColumn + width);
        piece.SetFileKey(static_cast<DWORD>(segment->body ? segment->fileKey : expansion.fileKey));
        if (segment->body && column == segment->column) OnMacroBodyText(piece, expansion.name);
        return;
    }
    // Lines of the expansion count on from the use's, so that the pieces keep their order.
    const auto toUse = static_cast<std::uint32_t>(expansion.useLine - 1);
    piece.SetPosition(piece.GetStartLine() + toUse, piece.GetEndLine() + toUse, piece.GetStartOffset(),
                      piece.GetEndOffset());
    piece.SetFileKey(0);
    if (element.token == RCT_TEXT && m_reportErrors) {
        CTextPiece use;
        use.SetPosition(
            static_cast<std::uint32_t>(expansion.useLine), static_cast<std::uint32_t>(expansion.useLine),
            static_cast<std::uint32_t>(expansion.useColumn), static_cast<std::uint32_t>(expansion.useColumn));
        use.SetFileKey(static_cast<DWORD>(expansion.fileKey));
        ReportParseError(m_run,
                         FormatParseText(LoadResString(IDS_MACRO_TEXT_READ_ONLY).c_str(),
                                         piece.GetText().c_str(), expansion.name.c_str()),
                         sevNote, &use);
    }
}

CRCLexemePtr CRCParser::EnterExpansion() {
    std::unique_ptr<CRCExpansion> expansion = m_lexer.TakeExpansion();
    CRCInput& using_ = m_source->GetCurrentInput();
    if (!expansion) return m_source->Next();
    if (m_expansionDepth >= kMaxExpansionDepth) {
        CTextPiece piece;
        piece.SetPosition(static_cast<std::uint32_t>(expansion->useLine),
                          static_cast<std::uint32_t>(expansion->useLine),
                          static_cast<std::uint32_t>(expansion->useColumn),
                          static_cast<std::uint32_t>(expansion->useColumn));
        piece.SetFileKey(GetCurrentFileKey());
        ReportParseError(m_run,
                         FormatParseText(LoadResString(IDS_MACRO_NESTED_TOO_DEEP).c_str(),
                                         expansion->name.c_str(), kMaxExpansionDepth),
                         sevError, &piece);
        return m_source->Next();
    }
    if (expansion->fileKey == 0) expansion->fileKey = static_cast<int>(GetCurrentFileKey());
    std::unique_ptr<CRCInput> input = CRCInput::FromText(expansion->text, using_.GetPath());
    input->fileKey = expansion->fileKey;
    input->lineCount = using_.lineCount;
    input->lastPercent = using_.lastPercent;
    input->progressLine = UINT32_MAX; // the progress goes on with the file that uses the macro
    input->SetExpansion(std::move(expansion));
    m_inputs.push_back(m_inputs.back());
    m_inputIsExpansion.push_back(1);
    ++m_expansionDepth;
    return m_source->PushInclude(std::move(input), nullptr);
}

int CRCParser::TerminalFromSource(CRCElement*& value, CRCLexemePtr lexeme) {
    while (lexeme && lexeme->token == CRCLexer::kMacroUse)
        [[unlikely]] lexeme = EnterExpansion();
    if (!lexeme) {
        value = EndOfInput();
        return 0;
    }
    auto saved = m_savedLookaheads.empty() ? m_savedLookaheads.end() : m_savedLookaheads.find(lexeme.get());
    if (saved != m_savedLookaheads.end()) {
        value = saved->second;
        m_savedLookaheads.erase(saved);
        m_restoredLookahead = value;
        m_restoredPiece = value->piece;
        if (!m_wordsAfterIncludes.empty() && m_wordsAfterIncludes.back().element == value) [[unlikely]] {
            CWordAfterInclude word = std::move(m_wordsAfterIncludes.back());
            m_wordsAfterIncludes.pop_back();
            if (m_lexer.MayExpandMacros() && word.point.input == &m_source->GetCurrentInput() &&
                value->piece.GetStartLine() == static_cast<std::uint32_t>(word.point.line) &&
                value->piece.GetStartOffset() == static_cast<std::uint32_t>(word.point.column)) {
                // The included file may have defined the word as a macro: it is read again.
                ReleaseElement(value);
                m_lexer.Rescan(word.point);
                return NextToken(value);
            }
        }
    } else {
        value = MakeTerminal(std::move(lexeme));
    }
    return GrammarToken(value);
}

CRCElement* CRCParser::EndOfInput() {
    if (!m_eof) {
        m_eof = NewElement();
        m_eof->token = RCT_EOF;
        m_eof->piece.SetFileKey(GetCurrentFileKey());
    }
    return m_eof;
}

bool CRCParser::IsOrphanedDirective(int token) const {
    const DirectiveKind kind = KindOfDirective(token);
    return kind != DirectiveKind::None && !IsOpening(kind) && m_resumed && m_grammarLevels == 0 &&
           m_depth > 0;
}

bool CRCParser::TakeOrphanedDirective(CRCElement* element, int token, bool opening) {
    const DirectiveKind kind = KindOfDirective(token);
    if (kind == DirectiveKind::None) return false;
    if (IsOpening(kind) ? !opening : m_depth == 0 || m_grammarLevels > 0) return false;
    // The directive stands as a production of its own: the directive and its expression or name.
    CRCElement* rhs[2] = {element, nullptr};
    int length = 1;
    if (kind != DirectiveKind::Else && kind != DirectiveKind::Endif) {
        NextToken(rhs[1]);
        if (!rhs[1] || rhs[1]->token == RCT_EOF) return true;
        length = 2;
    }
    CRCElement** const savedRhs = m_rhs;
    const int savedLength = m_length;
    m_rhs = rhs;
    m_length = length;
    switch (kind) {
    case DirectiveKind::If:
        OnIf(1);
        break;
    case DirectiveKind::Ifdef:
    case DirectiveKind::Ifndef:
        OnIfdef(kind == DirectiveKind::Ifdef, 1);
        break;
    case DirectiveKind::Elif:
        OnElif(1);
        break;
    case DirectiveKind::Else:
        OnElse(0);
        break;
    default:
        OnEndif(0);
        break;
    }
    m_rhs = savedRhs;
    m_length = savedLength;
    for (int i = 0; i < length; ++i)
        ReleaseElement(rhs[i]);
    return true;
}

int CRCParser::ScanToken(CRCElement*& value) {
    if (m_resumeToken) [[unlikely]] {
        value = m_resumeToken;
        m_resumeToken = nullptr;
        return GrammarToken(value);
    }
    // Most tokens come straight from the file being read; the token source is asked only at its end
    // (an include to leave, the blank after a trailing directive, the end of input).
    if (const int token = m_lexer.ScanToken()) [[likely]] {
        value = MakeTerminal(token);
        return token;
    }
    return TerminalFromSource(value, m_source->Next());
}

int CRCParser::NextToken(CRCElement*& value) {
    const int token = ScanToken(value);
    if (!m_resumed || m_skipping) [[likely]]
        return token;
    // After an error, the levels the grammar opens itself, counted as their directives reach it (the
    // production of an #if may be reduced only after the token that follows it is read).
    const DirectiveKind kind = KindOfDirective(token);
    if (IsOpening(kind))
        ++m_grammarLevels;
    else if (kind == DirectiveKind::Endif && m_grammarLevels > 0)
        --m_grammarLevels;
    return token;
}

// ---------------------------------------------------------------------------------------------
// Reductions

void CRCParser::BadElementIndex(int index) {
    throw CParseKitException(FormatParseText("SSYacc0108e: Invalid index on elementFromProduction, %ld",
                                             static_cast<long>(index)));
}

CTextPiece& CRCParser::GetElementPiece(int index) {
    return GetElement(index)->piece;
}

std::string CRCParser::GetElementText(int index) {
    return GetElement(index)->piece.GetText();
}

namespace {

// The productions whose left-hand side is read as text: quoted texts, expressions and values, style
// expressions and the optional style parts of controls, which the resource actions take as pieces. Every
// other nonterminal (statements, blocks, lists, whole resources) is only read for its span, so its text
// is not put together.
constexpr int kJoinTableSize = 512;
constexpr std::array<bool, kJoinTableSize> kJoinsText = [] {
    std::array<bool, kJoinTableSize> table{};
    for (
        const auto& [from, to] :
        {std::pair{RCP_QuotedText_StartQuote_Text_EndQuote, RCP_Value_Expression},
         std::pair{RCP_StyleTerm_WSOrDSStyle, RCP_StyleExpression_StyleExpression_BinaryOperator_StyleTerm},
         std::pair{
             RCP_ExtendedMinusStyleTerm_WSEXStyle,
             RCP_ExtendedMinusStyleExpression_ExtendedMinusStyleExpression_BinaryOperator_ExtendedMinusStyleTerm},
         std::pair{RCP_OptionalStyle_Value, RCP_OptionalExtendedStyle_Empty}})
        for (int production = from; production <= to; ++production)
            table[static_cast<size_t>(production)] = true;
    return table;
}();

// The productions of the statement list, which spans the whole script.
bool IsStatementList(int production) {
    return production >= RCP_Script_StatementList && production <= RCP_StatementList_StatementList_Blank;
}

bool JoinsText(int production) {
    return production >= 0 && production < kJoinTableSize && kJoinsText[static_cast<size_t>(production)];
}

} // namespace

CRCElement* CRCParser::JoinElements(int first, int last) {
    CRCElement* result = GetElement(first);
    const int end = std::min(last, m_length - 1);
    if (end <= first) return result;
    // The same as extending the first piece by each following one in turn, with the text put
    // together once: a piece starting before the span so far goes in front, one ending after it
    // goes behind.
    CTextPiece& piece = result->piece;
    const CTextPiece::CSpanKeys own = piece.GetSpanKeys();
    CTextPiece::CSpanKeys span = own;
    if (!m_joinText) {
        // Only the span grows, and the text is left empty.
        for (int i = first + 1; i <= end; ++i) {
            const CTextPiece::CSpanKeys other = m_rhs[i]->piece.GetSpanKeys();
            span.start = std::min(span.start, other.start);
            span.end = std::max(span.end, other.end);
        }
        piece.EmptyText();
        if (span.start != own.start || span.end != own.end) piece.SetSpanKeys(span);
        return result;
    }
    m_joinFront.clear();
    m_joinBack.clear();
    size_t size = piece.GetText().size();
    UINT page = piece.GetTextPage();
    // Notes that the span grew by `other`'s text on one side.
    auto grow = [&](std::vector<const CCompactText*>& side, const CTextPiece& other) {
        side.push_back(&other.GetText());
        size += other.GetText().size();
        // A text kept in the page in force makes the joined text one of that page (the quotes
        // around it are the same bytes in every page).
        if (page == 0) page = other.GetTextPage();
    };
    for (int i = first + 1; i <= end; ++i) {
        if (m_rhs[i] == result) continue; // extending a piece by itself changes nothing
        const CTextPiece& other = m_rhs[i]->piece;
        const CTextPiece::CSpanKeys keys = other.GetSpanKeys();
        if (keys.start < span.start) {
            span.start = keys.start;
            grow(m_joinFront, other);
        }
        if (keys.end > span.end) {
            span.end = keys.end;
            grow(m_joinBack, other);
        }
    }
    if (m_joinFront.empty() && m_joinBack.empty()) return result;
    if (page != piece.GetTextPage()) piece.SetTextPage(page);
    if (m_joinFront.empty()) {
        // Only pieces behind: they are appended where the text stands.
        piece.ReserveText(size);
        for (const CCompactText* part : m_joinBack)
            piece.AppendText(*part);
    } else {
        std::string text;
        text.reserve(size);
        for (auto it = m_joinFront.rbegin(); it != m_joinFront.rend(); ++it)
            text += **it;
        text += piece.GetText();
        for (const CCompactText* part : m_joinBack)
            text += *part;
        piece.SetText(std::move(text));
    }
    piece.SetSpanKeys(span);
    return result;
}

void CRCParser::PostProgress(int length) {
    if (length <= 0) return;
    CRCInput& input = m_source->GetCurrentInput();
    const CTextPiece& last = m_rhs[length - 1]->piece;
    if (last.GetEndLine() < input.progressLine)
        return; // the percentage cannot have grown: no division needed
    if (input.lineCount <= 0 || last.GetFileKey() != GetCurrentFileKey()) return;
    unsigned percent = last.GetEndLine() * 100u / static_cast<unsigned>(input.lineCount);
    // The first line whose percentage is above the last one posted.
    const std::uint64_t next = (static_cast<std::uint64_t>(std::max(input.lastPercent, 0)) + 1) *
                               static_cast<std::uint64_t>(input.lineCount);
    input.progressLine = static_cast<std::uint32_t>(std::min<std::uint64_t>((next + 99) / 100, 0xFFFFFFFFu));
    if (static_cast<int>(percent) <= input.lastPercent || percent > 100) return;
    input.lastPercent = static_cast<int>(percent);
    const std::uint64_t after =
        (static_cast<std::uint64_t>(percent) + 1) * static_cast<std::uint64_t>(input.lineCount);
    input.progressLine = static_cast<std::uint32_t>(std::min<std::uint64_t>((after + 99) / 100, 0xFFFFFFFFu));
    if (CProgressSink* progress = m_run.App().GetProgress()) {
        progress->PostProgress(static_cast<int>(percent));
        if (progress->IsCancelled()) m_aborted = true;
    }
}

void CRCParser::PumpMessagesWhenTime(int maxMessages) {
    m_callsUntilClockRead = kCallsPerClockRead - 1;
    CProgressSink* progress = m_run.App().GetProgress();
    if (!progress) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - m_lastPump < std::chrono::milliseconds(kPumpMilliseconds)) return;
    progress->PumpMessages(maxMessages);
    m_lastPump = std::chrono::steady_clock::now();
}

CRCElement* CRCParser::NewErrorElement() {
    CRCElement* element = NewElement();
    element->token = RCT_ERROR;
    element->input = m_inputs.back();
    return element;
}

CRCElement* CRCParser::ReduceProduction(int production, CRCElement** rhs, int length, CRCElement* lookahead) {
    static_assert(std::size(kRCProductions) <= kProductionSlots, "a production has no entry of its own");
    // A production that only stands for its one element (most expressions, values and statements):
    // that element is the result, and nothing is released.
    if (m_reductions[static_cast<std::size_t>(production)] == kPassesThrough) [[likely]] {
        m_lookahead = lookahead;
        if (rhs[0]->piece.GetEndLine() >= m_source->GetCurrentInput().progressLine) {
            m_rhs = rhs;
            m_length = length;
            PostProgress(length);
            m_rhs = nullptr;
            m_length = 0;
        }
        PumpMessagesWhenDue(5);
        return rhs[0];
    }
    m_rhs = rhs;
    m_length = length;
    m_joinText = JoinsText(production);
    m_lookahead = lookahead;
    m_replacedLookahead = nullptr;
    // The percentage can only have grown once the production reaches the line noted for the next one.
    if (length > 0 && rhs[length - 1]->piece.GetEndLine() >= m_source->GetCurrentInput().progressLine)
        PostProgress(length);
    // A production whose reduction only joins its elements is joined here, without the hook.
    CRCElement* result = m_reductions[static_cast<std::size_t>(production)] == kJoinsOnly
                             ? JoinElements(0, length - 1)
                             : Reduce(production, length);
    PumpMessagesWhenDue(5);
    if (!result) result = NewElement();
    // The right-hand side leaves the parse stack: only the element that stands for the left-hand
    // side stays readable. An element appearing twice is released once (the second time it is
    // already marked as released).
    for (int i = 0; i < length; ++i) {
        CRCElement* element = rhs[i];
        if (element != result) ReleaseElement(element);
    }
    m_rhs = nullptr;
    m_length = 0;
    return result;
}

void CRCParser::DefineMacro(int name, int value) {
    const CTextPiece& namePiece = GetElementPiece(name);
    const CTextPiece& valuePiece = GetElementPiece(value);
    const std::string text = valuePiece.GetText();
    // A parameter list follows the name at once: #define F(a, b) ..., not #define F (a + b).
    const bool function = !text.empty() && text[0] == '(' &&
                          valuePiece.GetStartLine() == namePiece.GetEndLine() &&
                          valuePiece.GetStartOffset() == namePiece.GetEndOffset();
    CRCMacroPlace where;
    where.fileKey =
        static_cast<int>(valuePiece.GetFileKey() != 0 ? valuePiece.GetFileKey() : GetCurrentFileKey());
    where.line = static_cast<int>(valuePiece.GetStartLine());
    where.column = static_cast<int>(valuePiece.GetStartOffset());
    m_macros.Define(namePiece.GetText(), text, function, where);
}

void CRCParser::CheckDefineFound(int element, const std::string& message) {
    if (m_defines.count(GetElementText(element)) == 0)
        ReportParseError(m_run, message, sevWarning, &GetElementPiece(element));
}

CRCElement* CRCParser::Reduce(int production, int length) {
    switch (production) {
    case RCP_Script_StatementList:
    case RCP_Script_Empty:
        m_parseComplete = true;
        break;
    case RCP_QuotedText_StartQuote_Text_LineBreak: {
        CRCElement* quote = GetElement(0);
        quote->piece.Extend(GetElementPiece(1));
        ReportParseError(m_run,
                         FormatParseText("Text without closing quote: \"%s\"", GetElementText(1).c_str()),
                         sevError, &quote->piece);
        return quote;
    }
    case RCP_Directive_HashDefine_Identifier_EndOfLine:
        if (!IsInactive()) {
            m_defines[GetElementText(1)] = std::string();
            m_macros.Undefine(GetElementText(1));
        }
        break;
    case RCP_Directive_HashDefine_Identifier_Expression_EndOfLine:
        if (!IsInactive()) {
            m_defines[GetElementText(1)] = GetElementText(2);
            DefineMacro(1, 2);
        }
        break;
    case RCP_Directive_HashDefine_Identifier_QuotedText:
        if (!IsInactive()) {
            m_defines[GetElementText(1)] = GetElementText(2);
            m_macros.Undefine(GetElementText(1));
        }
        break;
    case RCP_Directive_HashUndef_Identifier_EndOfLine:
        if (!IsInactive()) {
            m_defines.erase(GetElementText(1));
            m_macros.Undefine(GetElementText(1));
        }
        break;
    case RCP_ConditionalOpening_HashIf_Expression:
    case RCP_StringTableConditionalOpening_HashIf_Expression:
    case RCP_UserResourceConditionalOpening_HashIf_Expression:
        OnIf(1);
        break;
    case RCP_ConditionalOpening_HashIfdef_Identifier:
    case RCP_StringTableConditionalOpening_HashIfdef_Identifier:
    case RCP_UserResourceConditionalOpening_HashIfdef_Identifier:
        OnIfdef(true, 1);
        break;
    case RCP_ConditionalOpening_HashIfndef_Identifier:
    case RCP_StringTableConditionalOpening_HashIfndef_Identifier:
    case RCP_UserResourceConditionalOpening_HashIfndef_Identifier:
        OnIfdef(false, 1);
        break;
    case RCP_ConditionalMenuHeadOpening_ConditionalMenuHeadOpening_HashElif_Expression:
    case RCP_ConditionalDialogHeadOpening_ConditionalDialogHeadOpening_HashElif_Expression:
    case RCP_ConditionalStringBlockOpening_ConditionalStringBlockOpening_HashElif_Expression:
    case RCP_ConditionalOpening_ConditionalOpening_HashElif_Expression:
    case RCP_TakenPartWithItems_TakenPartWithItems_HashElif_Expression:
    case RCP_TakenPartWithResources_TakenPartWithResources_HashElif_Expression:
    case RCP_StringTableConditionalOpening_StringTableConditionalOpening_HashElif_Expression:
    case RCP_UserResourceConditionalOpening_UserResourceConditionalOpening_HashElif_Expression:
    case RCP_ConditionalDlginitHeadOpening_ConditionalDlginitHeadOpening_HashElif_Expression:
        OnElif(2);
        break;
    case RCP_ConditionalMenuHeadOpening_ConditionalMenuHeadOpening_HashElse:
    case RCP_ConditionalDialogHeadOpening_ConditionalDialogHeadOpening_HashElse:
    case RCP_ConditionalStringBlockOpening_ConditionalStringBlockOpening_HashElse:
    case RCP_ConditionalDlginitHeadOpening_ConditionalDlginitHeadOpening_HashElse:
        OnElse(1);
        break;
    case RCP_ElsePart_HashElse:
    case RCP_StringTableElsePart_HashElse:
    case RCP_UserResourceElsePart_HashElse:
        OnElse(0);
        break;
    case RCP_ConditionalMenuHead_ConditionalMenuHeadOpening_HashEndif:
    case RCP_ConditionalDialogHead_ConditionalDialogHeadOpening_HashEndif:
    case RCP_ConditionalStringBlockHead_ConditionalStringBlockOpening_HashEndif:
    case RCP_ConditionalBlock_ConditionalOpening_ElsePart_HashEndif:
    case RCP_ConditionalBlock_ConditionalOpening_HashEndif:
    case RCP_ConditionalBlock_TakenPartWithItems_HashEndif:
    case RCP_ConditionalBlock_TakenPartWithResources_HashEndif:
    case RCP_ConditionalBlock_StringTableConditionalOpening_HashEndif:
    case RCP_ConditionalBlock_UserResourceConditionalOpening_HashEndif:
    case RCP_ConditionalDlginitHead_ConditionalDlginitHeadOpening_HashEndif:
        OnEndif(1);
        break;
    case RCP_ConditionalBlock_TakenPartWithItems_ElsePartWithItems_HashEndif:
    case RCP_ConditionalBlock_TakenPartWithItems_ElsePart_HashEndif:
    case RCP_ConditionalBlock_ConditionalOpening_ElsePartWithItems_HashEndif:
    case RCP_ConditionalBlock_TakenPartWithResources_ElsePartWithResources_HashEndif:
    case RCP_ConditionalBlock_TakenPartWithResources_ElsePart_HashEndif:
    case RCP_ConditionalBlock_ConditionalOpening_ElsePartWithResources_HashEndif:
    case RCP_ConditionalDialogBody_ConditionalDialogBodyOpening_ElseDialogBody_HashEndif:
    case RCP_ConditionalBlock_StringTableConditionalOpening_StringTableElsePart_HashEndif:
    case RCP_ConditionalBlock_UserResourceConditionalOpening_UserResourceElsePart_HashEndif:
        OnEndif(2);
        break;
    case RCP_Directive_HashInclude_StartQuote_Filename_EndQuote:
    case RCP_Directive_HashInclude_Less_Filename_Greater:
    case RCP_Directive_Rcinclude_StartQuote_Filename_EndQuote:
    case RCP_Directive_Rcinclude_Less_Filename_Greater:
        if (IsSwitchOn(m_run, switches::RcParser::IgnoreIncludeFiles))
            SkipInclude();
        else
            IncludeFile(CTextPiece(GetElementPiece(2)));
        break;
    case RCP_Directive_Rcinclude_FilePath:
        if (IsSwitchOn(m_run, switches::RcParser::IgnoreIncludeFiles))
            SkipInclude();
        else
            IncludeFile(CTextPiece(GetElementPiece(1)));
        break;
    case RCP_Directive_HashInclude_HashDefinedFilename:
    case RCP_Directive_Rcinclude_HashDefinedFilename: {
        if (IsSwitchOn(m_run, switches::RcParser::IgnoreIncludeFiles)) {
            SkipInclude();
            break;
        }
        CTextPiece piece(GetElementPiece(1));
        std::string name = EvaluateDefineText(m_run, m_defineEvaluator, piece.GetText(), m_defines,
                                              m_reportErrors ? &piece : nullptr);
        if (!name.empty()) {
            IncludeFile(piece, name);
        } else {
            if (m_reportErrors)
                ReportParseError(
                    m_run, FormatParseText("Could not evaluate %s as a filename.", piece.GetText().c_str()),
                    sevNote, &piece);
            SkipInclude();
        }
        break;
    }
    case RCP_Directive_HashInclude_Error_EndQuote:
    case RCP_Directive_HashInclude_Error_Greater:
    case RCP_Directive_Rcinclude_Error_EndQuote:
    case RCP_Directive_Rcinclude_Error_Greater:
        SkipInclude();
        break;
    case RCP_Directive_HashDefine_Error_EndOfLine:
        ReportParseError(
            m_run, FormatParseText("Syntax error in %s - definition skipped.", GetElementText(0).c_str()),
            sevAlert, &GetElementPiece(0));
        break;
    case RCP_MenuItem_Menuitem_Value2:
        CheckDefineFound(
            1, FormatParseText("#define not found for text in menuitem, ID: %s, text defined as: %s",
                               GetElementText(3).c_str(), GetElementText(1).c_str()));
        break;
    case RCP_DialogOption_Caption_Value:
        CheckDefineFound(1,
                         FormatParseText("#define not found for text in dialog caption, Text defined as: %s",
                                         GetElementText(1).c_str()));
        break;
    case RCP_ControlHead_Control_Value2:
        CheckDefineFound(
            1, FormatParseText("#define not found for text in control, text defined as: %s. NOTE: If this "
                               "control has the any of the static styles SS_ICON, SS_BITMAP, or "
                               "SS_ENHMETAFILE this error can be ignored.",
                               GetElementText(1).c_str()));
        break;
    case RCP_TextControl_DialogItem_ValueText_Comma_Value5_OptionalStyle_OptionalExtendedStyle:
    case RCP_TextControl_DialogItem_ValueText_Value5_OptionalStyle_OptionalExtendedStyle: {
        const std::string kind = AsciiUpper(GetElementText(0));
        CheckDefineFound(1, FormatParseText("#define not found for %s, Text defined as: %s", kind.c_str(),
                                            GetElementText(1).c_str()));
        break;
    }
    case RCP_ValueHead_Value_VersionKeystring_Identifier:
        CheckDefineFound(
            3, FormatParseText("#define not found for version string of type %s, text defined as: %s",
                               GetElementText(1).c_str(), GetElementText(3).c_str()));
        break;
    case RCP_StringTableEntry_Value2:
        CheckDefineFound(1, FormatParseText("#define not found for string %s with #defined text: %s",
                                            GetElementText(0).c_str(), GetElementText(1).c_str()));
        break;
    default:
        // Which productions have an action here is fixed: one of one element is its element, one of
        // more (but the statement lists) their elements joined.
        if (length == 1)
            MarkReduction(production, kBaseActionless);
        else if (length > 1 && !IsStatementList(production))
            MarkReduction(production, kBaseJoins);
        break;
    }
    if (length == 0) return NewElement();
    if (IsStatementList(production)) {
        // The statement list spans the whole script; its text is never read, so only the span grows.
        CRCElement* result = GetElement(0);
        for (int i = 1; i < length; ++i)
            result->piece.Widen(m_rhs[i]->piece, m_run.Files());
        return result;
    }
    return length == 1 ? m_rhs[0] : JoinElements(0, length - 1);
}

// ---------------------------------------------------------------------------------------------
// Conditional levels

void CRCParser::EnsureLevel() {
    size_t needed = static_cast<size_t>(m_depth) + 1;
    if (m_inactive.size() < needed) {
        size_t size = (needed + 4) / 5 * 5;
        m_inactive.resize(size, 0);
        m_taken.resize(size, 0);
        m_openedByIfdef.resize(size, 0);
    }
}

void CRCParser::SettlePragmasBefore(int element) {
    if (!m_lexer.HasPendingPragmas() || element < 0 || element >= m_length) return;
    const CTextPiece& piece = GetElementPiece(element);
    m_lexer.SettlePragmasBefore(piece.GetFileKey(), static_cast<int>(piece.GetStartLine()),
                                static_cast<int>(piece.GetStartOffset()));
}

void CRCParser::OnIf(int element) {
    SettlePragmasBefore(element);
    ++m_depth;
    EnsureLevel();
    m_openedByIfdef[m_depth] = 0;
    std::int32_t value = 0;
    if (EvaluateCondition(m_run, GetElementText(element), m_defines, value)) {
        // Every non-zero value takes the branch, as in C.
        m_taken[m_depth] = value != 0;
        m_inactive[m_depth] = value == 0;
    } else {
        if (m_reportErrors)
            ReportParseError(
                m_run,
                FormatParseText("#if expression %s could not be evaluated. Expression treated as false.",
                                GetElementText(element).c_str()),
                sevWarning, &GetElementPiece(element));
        m_inactive[m_depth] = 1;
        m_taken[m_depth] = 0;
    }
}

void CRCParser::OnIfdef(bool isIfdef, int element) {
    SettlePragmasBefore(element);
    ++m_depth;
    EnsureLevel();
    m_openedByIfdef[m_depth] = 1;
    bool found = m_defines.count(GetElementText(element)) != 0;
    m_taken[m_depth] = isIfdef ? found : !found;
    m_inactive[m_depth] = !m_taken[m_depth];
}

void CRCParser::OnElif(int element) {
    SettlePragmasBefore(element);
    if (m_depth <= 0) return;
    if (m_taken[m_depth]) {
        m_inactive[m_depth] = 1;
        return;
    }
    const std::string text = GetElementText(element);
    std::int32_t value = 0;
    if (EvaluateCondition(m_run, text, m_defines, value)) {
        m_taken[m_depth] = value != 0;
        m_inactive[m_depth] = value == 0;
        return;
    }
    if (m_openedByIfdef[m_depth]) {
        CValue result;
        if (EvaluateHashDefine(m_run, text, &m_defines, m_reportErrors, result)) {
            m_taken[m_depth] = result.IsValid();
            m_inactive[m_depth] = !result.IsValid();
            return;
        }
    }
    if (m_reportErrors)
        ReportParseError(
            m_run,
            FormatParseText("#elif expression %s could not be evaluated. Expression treated as false.",
                            text.c_str()),
            sevWarning, &GetElementPiece(element));
    m_inactive[m_depth] = 1;
}

void CRCParser::OnElse(int directive) {
    SettlePragmasBefore(directive);
    if (m_depth > 0) m_inactive[m_depth] = m_taken[m_depth];
}

void CRCParser::OnEndif(int directive) {
    SettlePragmasBefore(directive);
    if (m_depth > 0) --m_depth;
}

bool CRCParser::IsInactive() const {
    for (int d = m_depth; d >= 1; --d)
        if (m_inactive[static_cast<size_t>(d)]) return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Includes

bool CRCParser::AcceptInclude(const std::string&) {
    return true;
}

void CRCParser::SkipInclude() {
    m_source->SkipInclude(m_lookahead ? m_lookahead->token : RCT_EOF);
}

void CRCParser::IncludeFile(const CTextPiece& piece) {
    IncludeFile(piece, piece.GetSymbolOrText());
}

void CRCParser::IncludeFile(const CTextPiece& piece, const std::string& written) {
    if (written.empty()) {
        SkipInclude();
        return;
    }
    std::string name = written;
    std::replace(name.begin(), name.end(), '\\', '/');

    // The folder of the file the directive stands in, then those of the files that include it, outward,
    // then the INCLUDE entries, then the PATH entries; an empty entry ends the search. No process-wide
    // current directory is involved.
    const int from = m_rhs && m_length > 0 ? m_rhs[0]->input : m_inputs.back();
    const std::vector<std::string>& chain = m_chains[static_cast<size_t>(from)];
    std::string found;
    if (!name.empty() && name[0] == '/') {
        found = ResolveNoCase("/", name.substr(1));
    } else {
        for (auto file = chain.rbegin(); file != chain.rend() && found.empty(); ++file) {
            std::string folder = GetFolderPart(*file);
            std::replace(folder.begin(), folder.end(), '\\', '/');
            found = ResolveNoCase(folder.empty() ? fs::path(".") : fs::path(folder), name);
        }
        if (found.empty()) {
            std::string list;
            if (IsSwitchOn(m_run, switches::RcParser::SearchIncludePaths))
                list = Environment("include", "INCLUDE");
            if (IsSwitchOn(m_run, switches::RcParser::SearchPathPaths)) {
                if (!list.empty() && list.back() != ';') list += ';';
                list += Environment("path", "PATH");
            }
            // A list in the Linux form has no ';' between its entries.
            const char separator = list.find(';') == std::string::npos ? ':' : ';';
            size_t start = 0;
            while (found.empty()) {
                size_t end = list.find(separator, start);
                std::string entry =
                    list.substr(start, end == std::string::npos ? std::string::npos : end - start);
                if (entry.empty()) break;
                std::replace(entry.begin(), entry.end(), '\\', '/');
                found = ResolveNoCase(entry, name);
                if (end == std::string::npos) break;
                start = end + 1;
            }
        }
    }
    if (found.empty()) {
        SkipInclude();
        if (IsSwitchOn(m_run, switches::RcParser::ReportUnlocatableIncludes))
            ReportParseError(m_run,
                             FormatParseText("Include file %s not found. Skipping it.", written.c_str()),
                             sevNote, &piece);
        return;
    }
    LogMessage(m_run, FormatParseText("    Included file: %s", found.c_str()));
    const std::string canonical = Canonical(found);
    if (std::find(chain.begin(), chain.end(), canonical) != chain.end()) {
        SkipInclude();
        ReportParseError(
            m_run, FormatParseText(LoadResString(IDS_INCLUDE_FILE_INCLUDES_ITSELF).c_str(), found.c_str()),
            sevWarning, &piece);
        return;
    }
    if (chain.size() > static_cast<size_t>(kMaxIncludeDepth)) {
        SkipInclude();
        ReportParseError(m_run,
                         FormatParseText(LoadResString(IDS_INCLUDE_NESTED_TOO_DEEP).c_str(), found.c_str(),
                                         kMaxIncludeDepth),
                         sevWarning, &piece);
        return;
    }
    if (!AcceptInclude(found)) {
        SkipInclude();
        return;
    }
    std::vector<std::string> newChain = chain;
    newChain.push_back(canonical);
    PushInclude(found, piece, std::move(newChain));
}

void CRCParser::PushInclude(const std::string& path, const CTextPiece& directive,
                            std::vector<std::string> chain) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        SkipInclude();
        ReportParseError(m_run,
                         FormatParseText(LoadResString(IDS_INCLUDE_FILE_UNREADABLE).c_str(), path.c_str()),
                         sevNote, &directive);
        return;
    }
    // Of a C or C++ source file only the preprocessor lines count (of a UTF-16 file, of its UTF-8 text).
    if (IsCSourceFile(path))
        bytes = KeepDirectiveLines(nls::DecodeUtf16(bytes, nls::DetectTextEncoding(bytes)));
    // An empty include file is simply a file without tokens.
    std::unique_ptr<CRCInput> input = CRCInput::FromText(bytes, path);
    input->fileKey = static_cast<int>(GetFileKey(m_run, path));
    input->lineCount = input->GetFileLineCount();
    input->lastPercent = 0;
    m_inputs.push_back(static_cast<int>(m_chains.size()));
    m_inputIsExpansion.push_back(0);
    m_chains.push_back(std::move(chain));

    // The look-ahead (a token, not the end of input) is saved as a lexeme that stands for its element
    // until the including file resumes.
    CRCLexemePtr saved;
    if (m_lookahead && m_lookahead->token > 0) {
        saved = std::make_shared<CRCLexeme>();
        saved->token = m_lookahead->token;
        saved->line = saved->endLine = static_cast<int>(m_lookahead->piece.GetStartLine());
        saved->column = saved->endColumn = static_cast<int>(m_lookahead->piece.GetStartOffset());
        m_savedLookaheads[saved.get()] = m_lookahead;
        // A statement's first word or a name in a statement, scanned just now in this input.
        if ((m_lookahead->token == RCT_ID || m_lookahead->token == RCT_IDENTIFIER) &&
            m_lexer.GetTokenLine() == saved->line && m_lexer.GetTokenColumn() == saved->column &&
            m_inputs.size() >= 2 && !m_inputIsExpansion[m_inputs.size() - 2])
            m_wordsAfterIncludes.push_back({m_lookahead, m_lexer.GetScanPoint()});
    }
    CRCLexemePtr first = m_source->PushInclude(std::move(input), saved);
    if (!first) {
        m_replacedLookahead = EndOfInput();
        return;
    }
    auto it = m_savedLookaheads.find(first.get());
    if (it != m_savedLookaheads.end()) {
        m_replacedLookahead = it->second;
        m_savedLookaheads.erase(it);
    } else {
        m_replacedLookahead = MakeTerminal(first);
    }
}

void CRCParser::OnIncludePopped() {
    if (m_inputs.size() <= 1) return;
    m_inputs.pop_back();
    if (m_inputIsExpansion.back()) --m_expansionDepth;
    m_inputIsExpansion.pop_back();
}

// ---------------------------------------------------------------------------------------------
// Syntax errors

std::string CRCParser::ExpectedText(const std::vector<int>& expected) {
    std::vector<int> tokens;
    for (int token : expected)
        if (token != RCT_ERROR) tokens.push_back(token);
    std::string text;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (i == 0)
            text = "Expected ";
        else if (i + 1 == tokens.size())
            text += ", or ";
        else
            text += ", ";
        text += CRCLexer::GetTokenName(tokens[i]);
    }
    return text;
}

namespace {

// The most tokens a syntax message names; with more the list says nothing a reader could act on.
constexpr std::size_t kMaxNamedTokens = 10;

bool IsDirectiveToken(int token) {
    return KindOfDirective(token) != DirectiveKind::None || token == RCT_DEFINE || token == RCT_UNDEF ||
           token == RCT_INCLUDE || token == RCT_RCINCLUDE;
}

// The expected tokens a message names: a directive may stand almost anywhere, so directives are named
// only where nothing else could stand; none at all when too many remain.
// A blank line's token has no name to show.
std::vector<int> NamedTokens(const std::vector<int>& expected) {
    auto nameable = [](int token) { return token != RCT_ERROR && token != RCT_BLANK; };
    std::vector<int> named;
    for (int token : expected)
        if (nameable(token) && !IsDirectiveToken(token)) named.push_back(token);
    if (named.empty())
        for (int token : expected)
            if (nameable(token)) named.push_back(token);
    if (named.size() > kMaxNamedTokens) named.clear();
    return named;
}

// The token's text as a message shows it: its first line, without the blanks at its end (a keyword
// takes the line break after it).
std::string ShownTokenText(std::string_view text) {
    text = text.substr(0, text.find_first_of("\r\n"));
    const std::size_t end = text.find_last_not_of(" \t");
    return std::string(text.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

} // namespace

void CRCParser::OnSyntaxError(CRCElement* lookahead, const std::vector<int>& expected, bool recoverable) {
    CTextPiece piece(m_language);
    if (lookahead) piece = lookahead->piece;
    if (!lookahead || lookahead->token == RCT_EOF) {
        // At the end of input: the line after the last line of the file being read.
        CRCInput& input = m_source->GetCurrentInput();
        std::uint32_t line = static_cast<std::uint32_t>(std::max(input.lineCount, 1));
        piece.SetFileKey(GetCurrentFileKey());
        piece.SetPosition(line, line, 1, 1);
    }
    if (!recoverable) {
        m_unrecovered = true;
        m_errorPiece = piece;
        m_errorElement = lookahead && lookahead->token != RCT_EOF ? lookahead : nullptr;
        // The #else, #elif or #endif of a level opened before an earlier error: the grammar has no
        // opening for it, and the parse takes it on resuming.
        if (m_errorElement && IsOrphanedDirective(m_errorElement->token)) return;
    }
    if (!m_reportErrors) return;
    const std::string list = ExpectedText(NamedTokens(expected));
    std::string message = "Unexpected text: " + ShownTokenText(piece.GetText());
    if (!list.empty()) message += " " + list;
    if (recoverable)
        ReportParseError(m_run, message, sevAlert, &piece);
    else
        ReportParseError(m_run, message + ". Failed to recover.", sevError, &piece);
}
