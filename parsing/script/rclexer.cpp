#include "parsing/script/rclexer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <sys/stat.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "model/logging.h"
#include "model/textpiece.h"
#include "parsing/script/parseexceptions.h"
#include "parsing/script/parsemessages.h"
#include "parsing/script/rcscannerapi.h"

// ---------------------------------------------------------------------------------------------
// CRCInput

namespace {

// The bytes of a script with every line end as one line feed: a carriage return and line feed pair,
// and a lone carriage return (as text pieces count it), end a line. A UTF-8 byte-order mark is no
// part of the text.
std::string ToTextMode(std::string&& raw, bool& hadBom) {
    hadBom = raw.size() >= 3 && static_cast<unsigned char>(raw[0]) == 0xEF &&
             static_cast<unsigned char>(raw[1]) == 0xBB && static_cast<unsigned char>(raw[2]) == 0xBF;
    const size_t start = hadBom ? 3 : 0;
    const size_t size = raw.size();
    // The text is never longer than the bytes: it is made where the bytes stand.
    std::string out = std::move(raw);
    char* data = out.data();
    size_t read = start, write = 0;
    while (read < size) {
        const char* cr = static_cast<const char*>(std::memchr(data + read, '\r', size - read));
        const size_t at = cr ? static_cast<size_t>(cr - data) : size;
        if (write != read)
            std::memmove(data + write, data + read, at - read);
        write += at - read;
        read = at;
        if (cr) {
            data[write++] = '\n';
            ++read;
            if (read < size && data[read] == '\n')
                ++read;
        }
    }
    out.resize(write);
    return out;
}

// The number of lines of a file's bytes as the progress of a parse counts them: its line feeds, one
// more for a last line without a line end, and one more after that.
int CountLines(const std::string& raw) {
    int lines = 0;
    const char* p = raw.data();
    const char* end = p + raw.size();
    const char* lastEnd = p;
    while (p < end) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        if (!nl)
            break;
        ++lines;
        p = nl + 1;
        lastEnd = p;
    }
    if (lastEnd < end)
        ++lines;
    return lines + 1;
}

// The whole file; false when it cannot be opened (errno tells why) or read.
bool ReadWholeFile(const std::string& path, std::string& bytes, bool& readError) {
    readError = false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    bytes.clear();
    struct stat st {};
    if (fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        bytes.reserve(static_cast<size_t>(st.st_size) + 2); // room for the scanner's two closing zeros
    char buffer[65536];
    for (;;) {
        const size_t got = std::fread(buffer, 1, sizeof buffer, file);
        bytes.append(buffer, got);
        if (got < sizeof buffer)
            break;
    }
    readError = std::ferror(file) != 0;
    std::fclose(file);
    return true;
}

} // namespace

std::unique_ptr<CRCInput> CRCInput::FromFile(const std::string& path) {
    std::string raw;
    bool readError = false;
    if (!ReadWholeFile(path, raw, readError)) {
        int err = errno;
        throw CParseKitException(FormatParseText("SSLex0101e: Error opening file, %s, %ld", path.c_str(),
                                                 static_cast<long>(err)));
    }
    if (raw.size() >= 2 && ((static_cast<unsigned char>(raw[0]) == 0xFF && static_cast<unsigned char>(raw[1]) == 0xFE) ||
                            (static_cast<unsigned char>(raw[0]) == 0xFE && static_cast<unsigned char>(raw[1]) == 0xFF)))
        throw CParseKitException(FormatParseText("%s is stored as UTF-16 text, which the script reader does not read; "
                                                 "save it as UTF-8 or ANSI text",
                                                 path.c_str()));
    if (readError || raw.empty())
        throw CParseKitException(FormatParseText("SSLex0102e: Invalid file length or read error, %s, %ld",
                                                 path.c_str(), static_cast<long>(raw.size())));
    return FromBytes(std::move(raw), path);
}

std::unique_ptr<CRCInput> CRCInput::FromText(const std::string& bytes, const std::string& name) {
    std::string copy;
    copy.reserve(bytes.size() + 2);
    copy.assign(bytes);
    return FromBytes(std::move(copy), name);
}

std::unique_ptr<CRCInput> CRCInput::FromBytes(std::string&& bytes, const std::string& name) {
    std::unique_ptr<CRCInput> input(new CRCInput());
    input->path_ = name;
    input->fileLines_ = CountLines(bytes);
    input->text_ = ToTextMode(std::move(bytes), input->bom_);
    input->text_.push_back('\0');
    input->text_.push_back('\0');
    return input;
}

void CRCInput::AdvanceLong(const char* text, size_t length) {
    const char* last = static_cast<const char*>(memrchr(text, '\n', length));
    if (!last) {
        column_ += static_cast<int>(length);
        return;
    }
    line_ += 1 + static_cast<int>(std::count(text, last, '\n'));
    column_ = 1 + static_cast<int>(text + length - (last + 1));
}

CRCInput::~CRCInput() {
    if (lexer_)
        lexer_->Detach(this);
}

// ---------------------------------------------------------------------------------------------
// CRCLexer

CRCLexer::CRCLexer() {
    scanner_ = rcscan::Create(this);
    startState_ = rcscan::StartState(scanner_);
}

CRCLexer::~CRCLexer() {
    for (auto& [input, buffer] : buffers_) {
        input->lexer_ = nullptr;
        rcscan::DeleteBuffer(scanner_, buffer);
    }
    buffers_.clear();
    rcscan::Destroy(scanner_);
}

void CRCLexer::Detach(CRCInput* input) {
    auto it = std::find_if(buffers_.begin(), buffers_.end(), [&](const auto& b) { return b.first == input; });
    if (it != buffers_.end()) {
        rcscan::DeleteBuffer(scanner_, it->second);
        buffers_.erase(it);
    }
    input->lexer_ = nullptr;
    if (input_ == input)
        input_ = nullptr;
}

void CRCLexer::SetInput(CRCInput* input) {
    input_ = input;
    if (!input)
        return;
    auto it = std::find_if(buffers_.begin(), buffers_.end(), [&](const auto& b) { return b.first == input; });
    if (it == buffers_.end()) {
        // Makes the new buffer current as well.
        void* buffer = rcscan::NewBuffer(scanner_, input->text_.data(), input->text_.size());
        buffers_.emplace_back(input, buffer);
        input->lexer_ = this;
    } else {
        rcscan::SwitchTo(scanner_, it->second);
    }
    SyncStartCondition();
}

int CRCLexer::DoubleByteCondition(int mode) const {
    // The double-byte variants of the quoted-text and line-comment modes follow the modes in the
    // scanner: three for quoted texts, three for string-table texts, three for line comments.
    const int leadBytes = GetLeadBytes();
    if (leadBytes == lbNone)
        return mode;
    if (mode == lmQuoted)
        return lmModeCount + leadBytes - 1;
    if (mode == lmQuotedStringTable)
        return lmModeCount + 3 + leadBytes - 1;
    return lmModeCount + 6 + leadBytes - 1;
}

void CRCLexer::SetLanguage(int language) {
    switch (language & 0xFF) {
    case 0x11: languageLeadBytes_ = lbJapanese; break;
    case 0x04: languageLeadBytes_ = lbChinese; break;
    case 0x12: languageLeadBytes_ = lbKorean; break;
    default: languageLeadBytes_ = lbNone; break;
    }
    SyncStartCondition();
}

void CRCLexer::ScanPragmaCodePage(const char* text) {
    const char* open = std::strchr(text, '(');
    if (!open)
        return;
    pragmaCodePage_ = std::atoi(open + 1);
    switch (pragmaCodePage_) {
    case 932: pragmaLeadBytes_ = lbJapanese; break;
    case 936:
    case 950: pragmaLeadBytes_ = lbChinese; break;
    case 949: pragmaLeadBytes_ = lbKorean; break;
    default: pragmaLeadBytes_ = lbNone; break;
    }
}

int CRCLexer::FinishToken(int token) {
    const std::vector<int>& before = include_.includePending && !saveModes_ ? before_ : modes_;
    saveModes_ = false;
    if (token <= 0) {
        if (token == 0) {
            input_->atEnd_ = true;
            return 0;
        }
        throw CParseKitException(FormatParseText("SSLex0105e: Invalid token, Line %ld, Offset %ld, %s",
                                                 static_cast<long>(tokenLine_), static_cast<long>(tokenColumn_),
                                                 "Too many errors - aborting!"));
    }
    if (NeedsOnToken(token))
        OnToken(token, before);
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

} // namespace

char* CRCLexer::ScanQuotedRest(char* from, bool stringTable) {
    const char* end = input_->text_.data() + input_->text_.size() - 2; // the scanner's closing zeros
    const unsigned char mask = stringTable ? 1 : 2;
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\'), zero = _mm_setzero_si128();
    const __m128i lineEnd = _mm_set1_epi8(stringTable ? '"' : '\n'); // a string table's texts go on over line ends
#endif
    char* p = from;
    for (;;) {
#if defined(__SSE2__)
        // Sixteen bytes at a time while they are all plain; the closing zeros stop it before the end.
        while (p + 16 <= end) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)),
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
        if (p >= end)
            break;
        const char c = *p;
        if (c == 0) {
            ++p;
        } else if (c == '"') {
            if (p + 1 < end && p[1] == '"')
                p += 2;
            else
                break;
        } else if (c == '\\') {
            if (p + 1 >= end)
                break;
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
    tokenLength_ += length;
    if (stringTable)
        input_->Advance(from, length);
    else
        input_->column_ += static_cast<int>(length); // no line end in such a text
    return p;
}

CRCLexemePtr CRCLexer::NextLexeme() {
    const int token = ScanToken();
    if (token == 0)
        return nullptr;
    auto lexeme = std::make_shared<CRCLexeme>();
    lexeme->token = token;
    lexeme->text.assign(tokenText_, tokenLength_);
    lexeme->line = tokenLine_;
    lexeme->column = tokenColumn_;
    lexeme->endLine = input_->line_;
    lexeme->endColumn = input_->column_;
    return lexeme;
}

void CRCLexer::OnToken(int token, const std::vector<int>& before) {
    switch (token) {
    case RCT_INCLUDE:
    case RCT_RCINCLUDE:
        if (include_.includePending) {
            include_.includeFollows = true;
            include_.modeSwitchPending = true;
            include_.pendingModes = modes_;
            modes_ = before;
            SyncStartCondition();
        } else {
            include_.includePending = true;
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
        if (include_.includePending) {
            include_.modeSwitchPending = true;
            include_.pendingModes = modes_;
            modes_ = before;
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
        include_.includePending = false;
        include_.modeSwitchPending = false;
        include_.includeFollows = false;
        break;
    }
}

void CRCLexer::ResumeMode() {
    if (!include_.includePending)
        return;
    include_.includePending = false;
    if (include_.modeSwitchPending) {
        include_.modeSwitchPending = false;
        modes_ = include_.pendingModes;
        if (modes_.empty())
            modes_.push_back(lmStatement);
        SyncStartCondition();
        if (include_.includeFollows) {
            include_.includeFollows = false;
            include_.includePending = true;
        }
    }
}

bool CRCLexer::OnError(const CRCLexeme& rejected) {
    ++errorCount_;
    CTextToken token;
    token.text = rejected.text;
    token.line = static_cast<std::uint32_t>(tokenLine_);
    token.column = static_cast<std::uint32_t>(tokenColumn_);
    CTextPiece piece(token);
    if (input_ && !input_->fileKey && !input_->GetPath().empty())
        input_->fileKey = static_cast<int>(GetFileKey(input_->GetPath()));
    if (input_)
        piece.SetFileKey(static_cast<DWORD>(input_->fileKey));
    if (reportFlag)
        ReportParseError(FormatParseText("Unexpected character: %s\n", rejected.text.c_str()), sevError, &piece);
    if (errorCount_ > kMaxUnexpectedCharacters) {
        ReportParseError(FormatParseText("Aborting parsing of this file. More than %d unexpected character error(s).",
                                           kMaxUnexpectedCharacters),
                           sevNote);
        return true;
    }
    return false;
}

const char* CRCLexer::GetTokenName(int token) {
    for (const RCTokenInfo& info : kRCTokenTable)
        if (info.number == token)
            return info.name;
    return "SSLexTokenNotFound";
}

// ---------------------------------------------------------------------------------------------
// CRCTokenSource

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
