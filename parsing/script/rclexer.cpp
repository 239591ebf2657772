#include "parsing/script/rclexer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "model/logging.h"
#include "model/textpiece.h"
#include "parsing/script/codepagemap.h"
#include "parsing/script/parseexceptions.h"
#include "parsing/script/parsemessages.h"
#include "parsing/script/rcscannerapi.h"
#include "platform/core/resstrings.h"
#include "platform/nls/textpage.h"
#include "resources/stringids.h"

// ---------------------------------------------------------------------------------------------
// CRCLexer

CRCLexer::CRCLexer(const CRunContext& run) : m_run(run) {
    m_scanner = rcscan::Create(this);
    m_startState = rcscan::StartState(m_scanner);
}

CRCLexer::~CRCLexer() {
    for (auto& [input, buffer] : m_buffers) {
        input->m_lexer = nullptr;
        rcscan::DeleteBuffer(m_scanner, buffer);
    }
    m_buffers.clear();
    rcscan::Destroy(m_scanner);
}

void CRCLexer::Detach(CRCInput* input) {
    auto it =
        std::find_if(m_buffers.begin(), m_buffers.end(), [&](const auto& b) { return b.first == input; });
    if (it != m_buffers.end()) {
        rcscan::DeleteBuffer(m_scanner, it->second);
        m_buffers.erase(it);
    }
    input->m_lexer = nullptr;
    if (m_input == input) m_input = nullptr;
}

int CRCLexer::SettlePageInForce() {
    const int page = m_input && m_input->HadByteOrderMark() ? kCodePageUtf8 : m_pragmaCodePage;
    m_codePageInForce = static_cast<UINT>(page) == m_languageCodePage ? 0 : page;
    return page;
}

void CRCLexer::UpdateCodePageInForce() {
    const int page = SettlePageInForce();
    if (m_pageMap && m_input) NotePageInForce(page, InputFileKey(), m_input->GetLine(), m_input->GetColumn());
}

void CRCLexer::SetCodePageMap(CCodePageMap* map) {
    m_pageMap = map;
    UpdateCodePageInForce(); // the input being read is known from its start
}

void CRCLexer::NotePageInForce(int page, DWORD key, int line, int column) {
    if (key == 0) return;
    m_pageMap->BeginFile(key);
    m_pageMap->Note(key, static_cast<std::uint32_t>(line), static_cast<std::uint32_t>(column), page);
}

DWORD CRCLexer::InputFileKey() {
    if (!m_input) return 0;
    if (!m_input->fileKey && !m_input->GetPath().empty())
        m_input->fileKey = static_cast<int>(GetFileKey(m_run, m_input->GetPath()));
    return static_cast<DWORD>(m_input->fileKey);
}

void CRCLexer::SetInput(CRCInput* input) {
    m_input = input;
    UpdateCodePageInForce();
    if (!input) return;
    auto it =
        std::find_if(m_buffers.begin(), m_buffers.end(), [&](const auto& b) { return b.first == input; });
    if (it == m_buffers.end()) {
        // Makes the new buffer current as well.
        void* buffer = rcscan::NewBuffer(m_scanner, input->m_text->Data(), input->m_text->Size());
        m_buffers.emplace_back(input, buffer);
        m_scriptBytes += input->m_text->Size();
        input->m_lexer = this;
    } else {
        rcscan::SwitchTo(m_scanner, it->second);
    }
    SyncStartCondition();
}

int CRCLexer::DoubleByteCondition(int mode) const {
    // The double-byte variants of the quoted-text and line-comment modes follow the modes in the
    // scanner: three for quoted texts, three for string-table texts, three for line comments.
    const int leadBytes = GetLeadBytes();
    if (leadBytes == lbNone) return mode;
    if (mode == lmQuoted) return lmModeCount + leadBytes - 1;
    if (mode == lmQuotedStringTable) return lmModeCount + 3 + leadBytes - 1;
    return lmModeCount + 6 + leadBytes - 1;
}

namespace {

// Primary languages whose texts have lead bytes.
constexpr LCID kPrimaryLanguageMask = 0xFF;
constexpr LCID kPrimaryChinese = 0x04, kPrimaryJapanese = 0x11, kPrimaryKorean = 0x12;
// The double-byte ANSI code pages a "#pragma code_page" may name.
constexpr int kCodePageJapanese = 932, kCodePageChineseSimplified = 936, kCodePageKorean = 949,
              kCodePageChineseTraditional = 950;

} // namespace

void CRCLexer::SetLanguage(LCID language) {
    m_languageCodePage = nls::TextCodePage(language);
    UpdateCodePageInForce();
    switch (language & kPrimaryLanguageMask) {
    case kPrimaryJapanese:
        m_languageLeadBytes = lbJapanese;
        break;
    case kPrimaryChinese:
        m_languageLeadBytes = lbChinese;
        break;
    case kPrimaryKorean:
        m_languageLeadBytes = lbKorean;
        break;
    default:
        m_languageLeadBytes = lbNone;
        break;
    }
    SyncStartCondition();
}

void CRCLexer::ScanPragmaCodePage(const char* text) {
    const char* open = std::strchr(text, '(');
    if (!open) return;
    // "code_page(DEFAULT)" gives the language's own page back.
    const CPendingPragma pragma{std::atoi(open + 1), m_input, InputFileKey(), m_input->GetLine(),
                                m_input->GetColumn()};
    if (!m_inBranchTaken) {
        ApplyPragma(pragma);
        return;
    }
    // A line scanned again (after a macro use was ruled out) waits once.
    if (!m_pendingPragmas.empty() && m_pendingPragmas.back().fileKey == pragma.fileKey &&
        m_pendingPragmas.back().line == pragma.line && m_pendingPragmas.back().column == pragma.column)
        return;
    m_pendingPragmas.push_back(pragma);
}

bool CRCLexer::WaitsForItsInput(const CPendingPragma& pragma) const {
    if (pragma.input == m_input || !m_input || m_input->GetExpansion()) return false;
    return std::any_of(m_buffers.begin(), m_buffers.end(),
                       [&](const auto& b) { return b.first == pragma.input; });
}

void CRCLexer::SettlePragmas() {
    SettlePragmasWhile([](const CPendingPragma&) { return true; });
}

void CRCLexer::SettlePragmasBefore(DWORD fileKey, int line, int column) {
    SettlePragmasWhile([&](const CPendingPragma& pragma) {
        return pragma.fileKey != fileKey || pragma.line < line ||
               (pragma.line == line && pragma.column < column);
    });
}

void CRCLexer::SettlePragmasWhile(const std::function<bool(const CPendingPragma&)>& settles) {
    const auto waits = [&](const CPendingPragma& pragma) {
        return !settles(pragma) || WaitsForItsInput(pragma);
    };
    const auto first = std::find_if(m_pendingPragmas.begin(), m_pendingPragmas.end(), waits);
    if (first == m_pendingPragmas.begin()) return;
    std::vector<CPendingPragma> settled(m_pendingPragmas.begin(), first);
    m_pendingPragmas.erase(m_pendingPragmas.begin(), first);
    if (!m_inBranchTaken()) return;
    for (const CPendingPragma& pragma : settled)
        ApplyPragma(pragma);
}

void CRCLexer::ApplyPragma(const CPendingPragma& pragma) {
    m_pragmaCodePage = pragma.page;
    switch (m_pragmaCodePage) {
    case 0:
        m_pragmaLeadBytes = -1;
        break;
    case kCodePageJapanese:
        m_pragmaLeadBytes = lbJapanese;
        break;
    case kCodePageChineseSimplified:
    case kCodePageChineseTraditional:
        m_pragmaLeadBytes = lbChinese;
        break;
    case kCodePageKorean:
        m_pragmaLeadBytes = lbKorean;
        break;
    default:
        m_pragmaLeadBytes = lbNone;
        break;
    }
    const int page = SettlePageInForce();
    SyncStartCondition(); // a quoted text opened meanwhile is read by the new page's lead bytes
    if (!m_pageMap) return;
    NotePageInForce(page, pragma.fileKey, pragma.line, pragma.column);
    // From the place being read on as well: a pragma that ends an include is settled in the file read
    // after it, and one after an #include line after the included file, whose page was noted past it.
    if (m_input) NotePageInForce(page, InputFileKey(), m_input->GetLine(), m_input->GetColumn());
}

void CRCLexer::ScanLoneLeadByte() {
    const CTextPiece piece = TokenPiece(std::string(m_tokenText, m_tokenLength));
    const UINT page = m_pragmaCodePage > 0 ? static_cast<UINT>(m_pragmaCodePage) : m_languageCodePage;
    ReportParseError(m_run, FormatParseText(LoadResString(IDS_TEXT_INVALID_IN_CODE_PAGE).c_str(), page),
                     sevWarning, &piece);
}

void CRCLexer::ScanMenuSeparator() {
    CRCSeparatorMark mark;
    mark.fileKey = m_input->fileKey;
    mark.line = m_tokenLine;
    mark.column = m_tokenColumn;
    mark.endLine = m_input->m_line;
    mark.endColumn = m_input->m_column;
    m_separators.push_back(mark);
}

int CRCLexer::FinishToken(int token) {
    const std::vector<int>& before = m_include.includePending && !m_saveModes ? m_before : m_modes;
    m_saveModes = false;
    if (token <= 0) {
        if (token == 0) {
            m_input->m_stops |= CRCInput::kAtEnd;
            return 0;
        }
        if (token == kMacroUse) {
            m_macroUsePending = true;
            return 0;
        }
        throw CParseKitException(FormatParseText(
            "SSLex0105e: Invalid token, Line %ld, Offset %ld, %s", static_cast<long>(m_tokenLine),
            static_cast<long>(m_tokenColumn), "Too many errors - aborting!"));
    }
    if (NeedsOnToken(token)) OnToken(token, before);
    return token;
}

namespace {

// Bytes that end a run of plain characters in a quoted text: bit 1 in a string table, bit 2 in the
// other quoted texts. A zero byte is the end of the input, or else a character of the text.
struct CQuotedStops {
    unsigned char stop[256] = {};
    constexpr CQuotedStops() {
        stop[static_cast<unsigned char>('"')] = 3;
        stop[static_cast<unsigned char>('\\')] = 3;
        stop[0] = 3;
        stop[static_cast<unsigned char>('\n')] = 2;
    }
};
constexpr CQuotedStops kQuotedStops;

// Adjacent quoted texts are one text: after the quote that ends a text, blanks and line ends, then the
// quote (or L and the quote) that opens the next one. `q` is the first byte after those blanks; returns
// the first byte of the next text, or null when no text follows. A doubled quote there is an empty text
// and stays a text of its own.
char* JoinedTextAt(char* q, const char* end) {
    if (q + 1 < end && *q == 'L' && q[1] == '"') ++q;
    if (q >= end || *q != '"' || (q + 1 < end && q[1] == '"')) return nullptr;
    return q + 1;
}

const char* SkipBlanks(const char* q, const char* end) {
    while (q < end && (*q == ' ' || *q == '\t' || *q == '\n'))
        ++q;
    return q;
}

bool IsNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// Whether `c` starts a two-byte character in the lead-byte set given.
bool IsLeadByte(unsigned char c, int leadBytes) {
    switch (leadBytes) {
    case lbJapanese:
        return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
    case lbChinese:
        return c >= 0xA1 && c <= 0xFE;
    case lbKorean:
        return c >= 0x81 && c <= 0xFE;
    default:
        return false;
    }
}

// One double-byte text from `p` up to where the scanner's double-byte text rule stops: a closing quote,
// a line end outside string tables (a backslash before it is part of the text), a lead byte without its
// second byte, or the end.
char* ScanDoubleByteText(char* p, const char* end, bool stringTable, int leadBytes, bool& loneLeadByte) {
    while (p < end) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '"') {
            if (p + 1 < end && p[1] == '"') {
                p += 2;
                continue;
            }
            break;
        }
        if (c == '\\') {
            if (p + 1 >= end) break;
            const unsigned char next = static_cast<unsigned char>(p[1]);
            if (IsLeadByte(next, leadBytes)) {
                if (p + 2 >= end || p[2] == '"' || p[2] == '\n') break;
                p += 3;
            } else if (next == '\n' && !stringTable) {
                ++p; // the backslash before a line end belongs to the text
                break;
            } else {
                p += 2;
            }
            continue;
        }
        if (IsLeadByte(c, leadBytes)) {
            if (p + 1 >= end || p[1] == '"' || p[1] == '\n') {
                loneLeadByte = true; // it stays in the text
                ++p;
                break;
            }
            p += 2;
            continue;
        }
        if (c == '\n' && !stringTable) break;
        ++p;
    }
    return p;
}

} // namespace

char* CRCLexer::ScanDoubleByteJoins(char* from, bool stringTable) {
    const char* end = m_input->m_text->Data() + m_input->m_text->Size() - 2; // the scanner's closing zeros
    char* p = from;
    while (p < end && *p == '"') {
        char* const next = NextPieceOfText(p, end);
        if (!next) break;
        bool loneLeadByte = false;
        char* stop = ScanDoubleByteText(next, end, stringTable, GetLeadBytes(), loneLeadByte);
        if (stop == next) break; // no text after the opening quote: the join is not taken
        if (loneLeadByte) ScanLoneLeadByte();
        p = stop;
    }
    if (p != from) {
        const size_t length = static_cast<size_t>(p - from);
        m_tokenLength += length;
        m_input->Advance(from, length);
    }
    return p;
}

char* CRCLexer::ScanQuotedRest(char* from, bool stringTable) {
    const char* end = m_input->m_text->Data() + m_input->m_text->Size() - 2; // the scanner's closing zeros
    const unsigned char mask = stringTable ? 1 : 2;
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\'), zero = _mm_setzero_si128();
    const __m128i lineEnd =
        _mm_set1_epi8(stringTable ? '"' : '\n'); // a string table's texts go on over line ends
#endif
    char* p = from;
    bool lineEnds = stringTable; // whether the text may hold a line end, by a join of two texts
    for (;;) {
#if defined(__SSE2__)
        // Sixteen bytes at a time while they are all plain; the closing zeros stop it before the end.
        while (p + 16 <= end) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i hit =
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)),
                             _mm_or_si128(_mm_cmpeq_epi8(v, zero), _mm_cmpeq_epi8(v, lineEnd)));
            if (const int at = _mm_movemask_epi8(hit)) {
                p += __builtin_ctz(static_cast<unsigned>(at));
                break;
            }
            p += 16;
        }
#endif
        while (!(kQuotedStops.stop[static_cast<unsigned char>(*p)] & mask))
            ++p;
        if (p >= end) break;
        const char c = *p;
        if (c == 0) {
            ++p;
        } else if (c == '"') {
            if (p + 1 < end && p[1] == '"') {
                p += 2;
            } else if (char* next = NextPieceOfText(p, end)) {
                lineEnds = lineEnds || std::memchr(p, '\n', std::size_t(next - p)) != nullptr;
                p = next;
            } else {
                break;
            }
        } else if (c == '\\') {
            if (p + 1 >= end) break;
            if (!stringTable && p[1] == '\n') {
                ++p; // a backslash at the line end closes the text
                break;
            }
            p += 2;
        } else {
            break; // a line end outside string tables
        }
    }
    const size_t length = static_cast<size_t>(p - from);
    m_tokenLength += length;
    if (lineEnds)
        m_input->Advance(from, length);
    else
        m_input->m_column += static_cast<int>(length); // no line end in such a text
    return p;
}

namespace {

bool IsNameChar(char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9');
}
// The text a #define value quotes ("x" or L"x"); false when the value is not one quoted text.
bool QuotedValue(const std::string& value, std::string& text) {
    const std::size_t open = !value.empty() && value[0] == 'L' ? 1 : 0;
    if (value.size() < open + 2 || value[open] != '"' || value.back() != '"') return false;
    text.assign(value, open + 1, value.size() - open - 2);
    return true;
}

} // namespace

char* CRCLexer::NextPieceOfText(char* quote, const char* end) {
    char* const after = quote + (SkipBlanks(quote + 1, end) - quote);
    if (char* next = JoinedTextAt(after, end)) return next;
    // Most texts are followed by a comma, a number or the end of their statement: no name.
    if (after >= end || !IsNameStart(*after)) return nullptr;
    return MacroJoinedText(quote, end);
}

char* CRCLexer::MacroJoinedText(char* quote, const char* end) {
    if (!m_defines) return nullptr;
    const char* name = SkipBlanks(quote + 1, end);
    if (name >= end || !IsNameStart(*name)) return nullptr;
    const char* nameEnd = name;
    while (nameEnd < end && IsNameChar(*nameEnd))
        ++nameEnd;
    const auto found = m_defines->find(std::string(name, nameEnd));
    CRCMacroJoin join;
    if (found == m_defines->end() || !QuotedValue(found->second, join.value)) return nullptr;
    const char* q = SkipBlanks(nameEnd, end);
    if (q + 1 < end && *q == 'L' && q[1] == '"') ++q;
    if (q >= end || *q != '"' || (q + 1 < end && q[1] == '"')) return nullptr;
    if (!MayJoin(found->first, join.value.size(), quote)) join.value.clear();
    join.at = static_cast<std::size_t>(name - m_tokenText);
    join.length = static_cast<std::size_t>(nameEnd - name);
    m_macroJoins.push_back(std::move(join));
    return quote + (q + 1 - quote);
}

char* CRCLexer::ScanTrailingMacroNames(char* from) {
    const char* end = m_input->m_text->Data() + m_input->m_text->Size() - 2; // the scanner's closing zeros
    char* p = from;
    for (;;) {
        char* name = p;
        while (name < end && (*name == ' ' || *name == '\t'))
            ++name;
        if (name >= end || !IsNameStart(*name)) break;
        char* nameEnd = name;
        while (nameEnd < end && IsNameChar(*nameEnd))
            ++nameEnd;
        const auto found = m_defines->find(std::string(name, nameEnd));
        CRCMacroJoin join;
        if (found == m_defines->end() || !QuotedValue(found->second, join.value)) break;
        if (!MayJoin(found->first, join.value.size(), name)) join.value.clear();
        join.at = static_cast<std::size_t>(name - m_tokenText);
        join.length = static_cast<std::size_t>(nameEnd - name);
        m_macroJoins.push_back(std::move(join));
        p = nameEnd;
    }
    if (p != from) {
        m_tokenLength += static_cast<size_t>(p - from);
        m_input->m_column += static_cast<int>(p - from); // blanks and names: no line end
    }
    return p;
}

void CRCLexer::Rescan(const CScanPoint& point) {
    rcscan::Rewind(m_scanner, const_cast<char*>(point.text));
    m_input->m_line = point.line;
    m_input->m_column = point.column;
    m_input->m_stops &= static_cast<unsigned char>(~CRCInput::kAtEnd);
    m_modes = point.modes;
    m_include = CRCLexerIncludeState();
    SyncStartCondition();
}

char* CRCLexer::MacroUse(char* text) {
    const char* end = m_input->m_text->Data() + m_input->m_text->Size() - 2; // the scanner's closing zeros
    auto expansion = std::make_unique<CRCExpansion>();
    const char* useEnd =
        m_macros->FindUse(text, end, m_tokenLine, m_tokenColumn, m_input->fileKey, *expansion);
    if (!useEnd) return nullptr;
    // The scanner matched a word, which may be longer or shorter than the use: the position is counted
    // again from the word's start.
    m_input->m_line = m_tokenLine;
    m_input->m_column = m_tokenColumn;
    m_tokenLength = static_cast<size_t>(useEnd - text);
    m_input->Advance(text, m_tokenLength);
    m_expansion = std::move(expansion);
    return text + m_tokenLength;
}

bool CRCLexer::MayJoin(const std::string& name, size_t valueLength, const char* at) {
    const size_t textLength = static_cast<size_t>(at - m_tokenText) + m_tokenJoinedBytes + valueLength;
    const char* message = nullptr;
    size_t bound = 0;
    if (textLength > kMaxJoinedTextLength) {
        message = "The #define name %s is not joined to the text around it: the text would be longer "
                  "than %lu characters.";
        bound = kMaxJoinedTextLength;
    } else if (m_joinedBytes + valueLength > m_scriptBytes + kJoinedValueAllowance) {
        message = "The #define name %s is not joined to the text around it: the values joined into "
                  "this script's texts would pass %lu bytes.";
        bound = m_scriptBytes + kJoinedValueAllowance;
    }
    if (message) {
        const CTextPiece piece = TokenPiece(name);
        ReportParseError(m_run, FormatParseText(message, name.c_str(), static_cast<unsigned long>(bound)),
                         sevError, &piece);
        return false;
    }
    m_tokenJoinedBytes += valueLength;
    m_joinedBytes += valueLength;
    return true;
}

CRCLexemePtr CRCLexer::NextLexeme() {
    int token = m_macroUsePending ? 0 : ScanToken(CRCInput::kAtEnd);
    if (m_macroUsePending) [[unlikely]] {
        m_macroUsePending = false;
        token = kMacroUse;
    }
    if (token == 0) return nullptr;
    auto lexeme = std::make_shared<CRCLexeme>();
    lexeme->token = token;
    lexeme->text.assign(m_tokenText, m_tokenLength);
    lexeme->line = m_tokenLine;
    lexeme->column = m_tokenColumn;
    lexeme->endLine = m_input->m_line;
    lexeme->endColumn = m_input->m_column;
    lexeme->macroJoins = m_macroJoins;
    return lexeme;
}

void CRCLexer::OnToken(int token, const std::vector<int>& before) {
    switch (token) {
    case RCT_INCLUDE:
    case RCT_RCINCLUDE:
        if (m_include.includePending) {
            m_include.includeFollows = true;
            m_include.modeSwitchPending = true;
            m_include.pendingModes = m_modes;
            m_modes = before;
            SyncStartCondition();
        } else {
            m_include.includePending = true;
        }
        break;
    // Tokens whose mode change must wait until the including file resumes: a statement's first word,
    // the directives that open a line of their own, the BEGIN of a version block and the END of every
    // body.
    case RCT_ID:
    case RCT_STRINGTABLE:
    case RCT_DEFINE:
    case RCT_UNDEF:
    case RCT_IF:
    case RCT_ELIF:
    case RCT_IF_USER:
    case RCT_ELIF_USER:
    case RCT_IF_STRINGTABLE:
    case RCT_ELIF_STRINGTABLE:
    case RCT_IFDEF:
    case RCT_IFNDEF:
    case RCT_IFDEF_USER:
    case RCT_IFNDEF_USER:
    case RCT_IFDEF_STRINGTABLE:
    case RCT_IFNDEF_STRINGTABLE:
    case RCT_BEGIN_VERSIONINFO:
    case RCT_BEGIN_IN_VERSIONINFO:
    case RCT_END_USER:
    case RCT_END_STRINGTABLE:
    case RCT_END_MENU:
    case RCT_END_DIALOG:
    case RCT_END_IN_VERSIONINFO:
        if (m_include.includePending) {
            m_include.modeSwitchPending = true;
            m_include.pendingModes = m_modes;
            m_modes = before;
            SyncStartCondition();
        }
        break;
    // The parts of an include directive itself.
    case RCT_START_QUOTE:
    case RCT_FILE_SPEC:
    case RCT_LESS:
    case RCT_GREATER:
    case RCT_END_QUOTE:
    case RCT_FILENAME:
    case RCT_DEFINED_FILENAME:
    case RCT_TEXT:
        break;
    default:
        m_include.includePending = false;
        m_include.modeSwitchPending = false;
        m_include.includeFollows = false;
        break;
    }
}

void CRCLexer::ResumeMode() {
    if (!m_include.includePending) return;
    m_include.includePending = false;
    if (m_include.modeSwitchPending) {
        m_include.modeSwitchPending = false;
        m_modes = m_include.pendingModes;
        if (m_modes.empty()) m_modes.push_back(lmStatement);
        SyncStartCondition();
        if (m_include.includeFollows) {
            m_include.includeFollows = false;
            m_include.includePending = true;
        }
    }
}

CTextPiece CRCLexer::TokenPiece(const std::string& text) {
    CTextPiece piece(
        CTextToken{text, static_cast<std::uint32_t>(m_tokenLine), static_cast<std::uint32_t>(m_tokenColumn)});
    if (m_input) piece.SetFileKey(InputFileKey());
    return piece;
}

bool CRCLexer::OnError(const CRCLexeme& rejected) {
    ++m_errorCount;
    const CTextPiece piece = TokenPiece(rejected.text);
    if (reportFlag)
        ReportParseError(m_run, FormatParseText("Unexpected character: %s\n", rejected.text.c_str()),
                         sevError, &piece);
    if (m_errorCount > kMaxUnexpectedCharacters) {
        ReportParseError(
            m_run,
            FormatParseText("Aborting parsing of this file. More than %d unexpected character error(s).",
                            kMaxUnexpectedCharacters),
            sevNote);
        return true;
    }
    return false;
}

const char* CRCLexer::GetTokenName(int token) {
    for (const RCTokenInfo& info : kRCTokenTable)
        if (info.number == token) return info.name;
    return "SSLexTokenNotFound";
}
