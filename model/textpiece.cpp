/*
 * Keeps a text together with its language and the span of the file it came from, and compares,
 * orders and joins such pieces. A token's text is stored first; its end position is then computed
 * from its bytes and line breaks. SetSpan packs the positions into one word or moves them to the
 * separately held rare parts, which also carry the symbol and the text page. Editing methods call
 * BeforeChange before touching anything, because a translation may still be reading its target
 * from this piece. Comparisons look at both the text and the symbol, and the location texts turn
 * span and file key into messages.
 */
#include "model/textpiece.h"

#include <cstdio>

#include "model/arenascope.h"
#include "model/runcontext.h"
#include "model/textfuncs.h"
#include "platform/core/appcontext.h"
#include "platform/core/asciicase.h"
#include "platform/core/filetable.h"
#include "platform/core/resstrings.h"
#include "resources/stringids.h"

// Every text of the model is a piece: its symbol, page and long spans, which few pieces have, are held
// apart.
static_assert(sizeof(void*) != 8 || sizeof(CTextPiece) <= 40, "a text piece outgrew its 40 bytes");

namespace {

// No double-byte page takes a 7-bit byte for a lead byte.
constexpr unsigned char kFirstEightBitByte = 0x80;

// Compares two texts ignoring the case of ASCII letters; the second byte of a double-byte character
// (by the lead-byte rule of `language`) is compared exactly.
bool EqualNoCase(std::string_view a, std::string_view b, LCID language) {
    // Upper-casing ASCII never changes a length, so texts of different size cannot match.
    if (a.size() != b.size()) return false;
    if (a == b) return true;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char ca = static_cast<unsigned char>(a[i]);
        unsigned char cb = static_cast<unsigned char>(b[i]);
        // A trail byte may have the value of an ASCII letter: in Shift-JIS the bytes 83 41 and 83
        // 61 are two different characters, which case folding would make equal. A lead byte at the
        // very end has no partner and is compared as a single byte.
        if (ca >= kFirstEightBitByte && IsLeadByte(language, ca) && i + 1 < a.size()) {
            if (ca != cb || a[i + 1] != b[i + 1]) return false;
            ++i;
            continue;
        }
        if (AsciiUpperChar(a[i]) != AsciiUpperChar(b[i])) return false;
    }
    return true;
}

std::string WithoutHotkeyMarkers(std::string text) {
    StripHotkeyMarkers(text);
    return text;
}

std::string FileNamePart(const std::string& path) {
    // Either slash ends the folder part. A path without one is returned whole, and one ending in a
    // slash gives an empty name.
    std::size_t p = path.find_last_of("\\/");
    return p == std::string::npos ? path : path.substr(p + 1);
}

std::string Format(const std::string& format, const std::string& arg) {
    // Only the first %s is replaced, and a format without one comes back unchanged, dropping the
    // argument.
    std::size_t p = format.find("%s");
    if (p == std::string::npos) return format;
    return format.substr(0, p) + arg + format.substr(p + 2);
}

std::string FormatLocation(const std::string& format, unsigned line, const unsigned* column,
                           const std::string& file) {
    // The formats hold %d (line), optionally another %d (column), then %s (file).
    std::string out;
    std::size_t i = 0;
    int numbers = 0;
    while (i < format.size()) {
        if (format[i] == '%' && i + 1 < format.size()) {
            char c = format[i + 1];
            if (c == 'd') {
                unsigned v = (numbers == 0 || !column) ? line : *column;
                out += std::to_string(v);
                ++numbers;
                i += 2;
                continue;
            }
            if (c == 's') {
                out += file;
                i += 2;
                continue;
            }
            if (c == '%') {
                out += '%';
                i += 2;
                continue;
            }
        }
        out += format[i++];
    }
    return out;
}

} // namespace

// --- construction ---

CTextPiece::CTextPiece(LCID language) {
    m_text.SetLanguage(language);
}

// The rare parts are duplicated, so the two pieces share none. The lent bit is masked out because
// the loan belongs to the original, while the bit for a span held apart must stay, as the copied
// rare parts hold that span.
CTextPiece::CTextPiece(const CTextPiece& other)
    : m_text(other.m_text), m_fileKey(other.m_fileKey),
      m_rare(other.m_rare ? CRareParts::Make(other.m_rare.get()) : nullptr), m_startLine(other.m_startLine),
      m_spanBits(other.m_spanBits & ~kSpanLent) {}

CTextPiece& CTextPiece::operator=(const CTextPiece& other) {
    if (this == &other) return *this;
    // The loan has to end while the old contents are still here; the assignments below overwrite
    // the text and the lent bit.
    BeforeChange();
    m_text = other.m_text;
    m_startLine = other.m_startLine;
    m_spanBits = other.m_spanBits & ~kSpanLent;
    if (!other.m_rare)
        m_rare.reset();
    else
        EditRare() = *other.m_rare;
    m_fileKey = other.m_fileKey;
    return *this;
}

const CCompactText& CTextPiece::NoSymbol() {
    // One shared empty text lets GetSymbol return a reference for a piece without a symbol.
    static const CCompactText none;
    return none;
}

CTextPiece::CTextPiece(const CTextToken& token) {
    SetFromToken(token);
}

CTextPiece::CTextPiece(const CTextToken& token, LCID language) {
    // The language comes first because the span computation chooses between walking bytes and
    // walking characters by it.
    m_text.SetLanguage(language);
    SetFromToken(token);
}

std::unique_ptr<CTextPiece> CTextPiece::CreateObject() {
    return std::make_unique<CTextPiece>();
}

void CTextPiece::Clear() {
    BeforeChange();
    m_text.SetText(std::string());
    m_rare.reset();
    // The span word is zeroed along with dropping the rare parts: if it still said the span is
    // held apart, the position getters would read through a null pointer.
    m_startLine = m_spanBits = 0;
    m_fileKey = 0;
}

void CTextPiece::SetPosition(std::uint32_t startLine, std::uint32_t endLine, std::uint32_t startOffset,
                             std::uint32_t endOffset) {
    BeforeChange();
    // The two lines come first in this method's arguments, but SetSpan takes the start pair and
    // then the end pair.
    SetSpan(startLine, startOffset, endLine, endOffset);
}

void CTextPiece::SetSpan(std::uint32_t startLine, std::uint32_t startOffset, std::uint32_t endLine,
                         std::uint32_t endOffset) {
    // Overwrites the whole span word, the lent bit included, so on a piece that may be lent
    // BeforeChange must have run already.
    m_startLine = startLine;
    // An end line before the start line wraps to a huge unsigned count, fails the test below and
    // is kept unaltered in the rare parts.
    const std::uint32_t lines = endLine - startLine;
    if ((startOffset | endOffset) <= kSpanOffsetMask && lines <= kSpanMaxLines) {
        m_spanBits = startOffset | endOffset << kSpanEndShift | lines << kSpanLinesShift;
        // IsRareUnused reads the span word, so this test must follow the assignment above; a
        // symbol or a page keeps the rare parts alive.
        if (m_rare && IsRareUnused()) [[unlikely]]
            m_rare.reset();
        return;
    }
    CRareParts& rare = EditRare();
    rare.startOffset = startOffset;
    rare.endLine = endLine;
    rare.endOffset = endOffset;
    m_spanBits = kSpanApart;
}

void CTextPiece::SetFromToken(const CTextToken& token) {
    BeforeChange();
    m_text.SetText(token.text);
    // An empty span at the token's start, from which SetSpanFromText reads the start position
    // back.
    SetSpan(token.line, token.column, token.line, token.column);
    SetSpanFromText(false);
}

// Needs the start position already set and the final text in place. Offsets count bytes in all
// branches, and the end is exclusive.
void CTextPiece::SetSpanFromText(bool singleLine) {
    const std::string& bytes = m_text.GetText();
    const bool breaks =
        !singleLine && (bytes.find('\n') != std::string::npos || bytes.find('\r') != std::string::npos);
    static const std::string breakSet = "\n\r";
    const std::uint32_t startLine = GetStartLine(), startOffset = GetStartOffset();
    std::uint32_t endLine = startLine, endOffset;
    if (!breaks || m_text.FindOneOf(breakSet) < 0) {
        // Without a break the end stays on the start line: "abc" at column 5 ends at 8.
        endOffset = startOffset + static_cast<std::uint32_t>(bytes.size());
    } else if (!IsDbcsLanguage(m_text.GetLanguage())) {
        // Every byte is a character: the breaks are counted where the text stands.
        const char* end = bytes.data() + bytes.size();
        const char* rest = bytes.data();
        for (const char* p = rest; p < end; ++p) {
            if (*p != '\n' && *p != '\r') continue;
            ++endLine;
            if (*p == '\r' && p + 1 < end && p[1] == '\n') ++p; // a CR LF pair is one line break
            rest = p + 1;
        }
        endOffset = static_cast<std::uint32_t>(end - rest) + 1;
    } else {
        CCodePageString rest = m_text;
        // In character mode the search and GetAt step over whole double-byte characters, so half
        // of one is not taken for a break.
        rest.SetCharacterMode(IsDbcsLanguage(rest.GetLanguage()));
        int e;
        while ((e = rest.FindOneOf(breakSet)) >= 0) {
            ++endLine;
            if (rest.GetAt(e).GetText() == "\r" && e < rest.GetLength() - 1 &&
                rest.GetAt(e + 1).GetText() == "\n")
                rest = rest.Mid(e + 2); // a CR LF pair is one line break
            else
                rest = rest.Mid(e + 1);
        }
        // Measured in bytes although the walk went by characters, to agree with the other
        // branches.
        endOffset = static_cast<std::uint32_t>(rest.GetByteLength()) + 1;
    }
    SetSpan(startLine, startOffset, endLine, endOffset);
    // Comes after SetSpan, because dropping the rare parts depends on whether the new span is held
    // in them.
    ClearSymbol();
}

// Shares the text but takes its own copy of the rare parts, and does not inherit the source's lent
// bit.
void CTextPiece::BecomeTwinOf(const CTextPiece& source, LCID language) {
    m_text.TakeTextSharing(source.m_text);
    m_text.SetLanguage(language);
    m_fileKey = source.m_fileKey;
    if (source.m_rare)
        m_rare = CRareParts::Make(source.m_rare.get());
    else
        m_rare.reset();
    m_startLine = source.m_startLine;
    m_spanBits = source.m_spanBits & ~kSpanLent;
}

// --- text ---

CCodePageString CTextPiece::GetValue() const {
    CCodePageString value = m_text;
    if (const CCompactText* symbol = FindSymbol()) value.SetText(*symbol);
    return value;
}

void CTextPiece::SetSymbol(std::string_view symbol) {
    BeforeChange();
    CRareParts& rare = EditRare();
    rare.symbol = symbol;
    rare.isSymbol = true;
}

void CTextPiece::ClearSymbol() {
    // Without rare parts there is no symbol, so nothing changes and a loan can go on.
    if (!m_rare) return;
    BeforeChange();
    m_rare->symbol = CCompactText();
    m_rare->isSymbol = false;
    if (IsRareUnused()) m_rare.reset();
}

void CTextPiece::SetTextPage(UINT page) {
    BeforeChange();
    // Page 0 is what a piece without rare parts reports, so it never creates them; it only clears
    // the field and lets them go when nothing else needs them.
    if (page != 0) {
        EditRare().textPage = static_cast<std::uint16_t>(page);
    } else if (m_rare) {
        m_rare->textPage = 0;
        if (IsRareUnused()) m_rare.reset();
    }
}

void CTextPiece::AddQuotes() {
    const CCompactText& t = m_text.GetText();
    // The size test keeps a text of one lone quote from passing as quoted, since its first and
    // last byte are the same one.
    if (t.size() > 1 && t.front() == '"' && t.back() == '"') return;
    BeforeChange();
    // The quoted string is built in full before SetText replaces the bytes that t refers to.
    m_text.SetText("\"" + t + "\"");
    m_text.SetCharacterMode(false);
}

void CTextPiece::RemoveQuotes() {
    const CCompactText& t = m_text.GetText();
    if (t.size() < 2 || t.front() != '"' || t.back() != '"') return;
    BeforeChange();
    // Cuts the last quote, then the first, measuring the shortened string anew. Only the bytes are
    // written back, so the piece keeps its language and mode; a text of just two quotes becomes
    // empty.
    CCodePageString inner = m_text.Left(m_text.GetLength() - 1);
    inner = inner.Right(inner.GetLength() - 1);
    m_text.SetText(inner.GetText());
}

// --- comparison ---

bool CTextPiece::MatchesText(std::string_view text) const {
    const CCompactText* symbol = FindSymbol();
    // A piece with text "1" and symbol "IDOK" matches both "1" and "IDOK".
    return m_text.GetText() == text || (symbol && *symbol == text);
}

bool CTextPiece::MatchesPiece(const CTextPiece& other) const {
    const CCompactText* symbol = other.FindSymbol();
    // Tries the other's text and symbol against both of ours, so a symbol here can match plain
    // text there.
    return MatchesText(other.GetText()) || (symbol && MatchesText(*symbol));
}

bool CTextPiece::MatchesTextNoCase(std::string_view text) const {
    const CCompactText* symbol = FindSymbol();
    // This piece's language supplies the lead-byte rule for both sides, whatever language the
    // other text has.
    return EqualNoCase(m_text.GetText(), text, GetLanguage()) ||
           (symbol && EqualNoCase(*symbol, text, GetLanguage()));
}

std::string CTextPiece::NoCaseKey(std::string_view text, LCID language) {
    std::string key(text);
    // Must step through the bytes as EqualNoCase does, or keys and direct comparison would
    // disagree. "Ok" gives "OK", while the Shift-JIS bytes 83 61 stay unchanged.
    for (std::size_t i = 0; i < key.size(); ++i) {
        const auto c = static_cast<unsigned char>(key[i]);
        if (c >= kFirstEightBitByte && IsLeadByte(language, c) && i + 1 < key.size())
            ++i; // the byte after a lead byte is compared exactly
        else
            key[i] = AsciiUpperChar(key[i]);
    }
    return key;
}

std::vector<std::string_view> CTextPiece::NoCaseTexts() const {
    // The views point into this piece's own storage and must not be used after the piece changes
    // or goes away.
    std::vector<std::string_view> texts{m_text.GetText().view()};
    if (const CCompactText* symbol = FindSymbol()) texts.push_back(symbol->view());
    return texts;
}

bool CTextPiece::MatchesPieceNoCase(const CTextPiece& other) const {
    const CCompactText* symbol = other.FindSymbol();
    return MatchesTextNoCase(other.GetText()) || (symbol && MatchesTextNoCase(*symbol));
}

bool CTextPiece::MatchesTextIgnoringHotkeys(const CTextPiece& other) const {
    if (WithoutHotkeyMarkers(GetText()) == WithoutHotkeyMarkers(other.GetText())) return true;
    const CCompactText* symbol = other.FindSymbol();
    // Symbols are compared exactly, with no markers removed; if the other piece has none the
    // answer is false.
    return symbol && GetSymbol() == *symbol;
}

// --- positions ---

bool CTextPiece::IsSamePosition(const CTextPiece& other) const {
    // Compares decoded values, not the stored words, so the lent bit has no influence.
    const CSpanValues a = Span(), b = other.Span();
    return m_fileKey == other.m_fileKey && a.startLine == b.startLine && a.startOffset == b.startOffset &&
           a.endLine == b.endLine && a.endOffset == b.endOffset;
}

bool CTextPiece::HasOrderedPositions() const {
    const CSpanValues s = Span();
    // Zero means not set. A span whose start equals its end passes, so an empty text can have a
    // position.
    if (!s.startLine || !s.startOffset || !s.endLine || !s.endOffset) return false;
    if (s.endLine < s.startLine) return false;
    if (s.endLine == s.startLine && s.endOffset < s.startOffset) return false;
    return true;
}

bool CTextPiece::HasPosition(const CFileTable& files) const {
    return HasOrderedPositions() && files.HasName(m_fileKey);
}

bool CTextPiece::Overlaps(const CTextPiece& other) const {
    if (m_fileKey != other.m_fileKey) return false;
    // An empty and a non-empty piece never overlap, even when the empty one lies inside the other;
    // IsBefore relies on this for its last case.
    if (IsEmpty() != other.IsEmpty()) return false;
    const CSpanValues mine = Span(), theirs = other.Span();
    // Does `a`, starting first, reach into `b`? (ends are exclusive)
    auto reaches = [](const CSpanValues& a, const CSpanValues& b) {
        // On one line, 5 to 8 does not reach into 8 to 10, because 8 is not greater than 8.
        return a.endLine > b.startLine || (a.endLine == b.startLine && a.endOffset > b.startOffset);
    };
    if (mine.startLine < theirs.startLine) return reaches(mine, theirs);
    if (mine.startLine > theirs.startLine) return reaches(theirs, mine);
    // Equal starts count as overlapping, also for two empty pieces at the same place.
    if (mine.startOffset == theirs.startOffset) return true;
    const CSpanValues& first = mine.startOffset < theirs.startOffset ? mine : theirs;
    const CSpanValues& second = mine.startOffset < theirs.startOffset ? theirs : mine;
    // Both start on the same line here, so a first piece that ends on a later line must run past
    // the second's start.
    return first.endLine > first.startLine || first.endOffset > second.startOffset;
}

bool CTextPiece::IsBefore(const CTextPiece& other) const {
    const std::uint32_t startOffset = GetStartOffset(), otherStartOffset = other.GetStartOffset();
    // Two empty pieces at one place each count as before the other. This has to precede the
    // overlap test, which would answer false for them.
    if (IsEmpty() && other.IsEmpty() && m_startLine == other.m_startLine && startOffset == otherStartOffset)
        return true;
    if (Overlaps(other)) return false;
    // Files are not compared here: pieces of different files do not overlap and are ordered by
    // line and offset alone.
    if (m_startLine != other.m_startLine) return m_startLine < other.m_startLine;
    if (startOffset != otherStartOffset) return startOffset < otherStartOffset;
    // Within one file, equal starts get this far only when just one of the two is empty, and the
    // empty one goes first.
    return IsEmpty();
}

bool CTextPiece::IsAfter(const CTextPiece& other) const {
    return !Overlaps(other) && !IsBefore(other);
}

namespace {

// Whether `other`'s start lies before `span`'s, and its end after `span`'s.
bool StartsBefore(const CTextPiece::CSpanValues& other, const CTextPiece::CSpanValues& span) {
    // The line decides and the offset counts only on equal lines. Equal places give false, so a
    // shared edge adds nothing in Extend and Widen.
    return other.startLine < span.startLine ||
           (other.startLine == span.startLine && other.startOffset < span.startOffset);
}
bool EndsAfter(const CTextPiece::CSpanValues& other, const CTextPiece::CSpanValues& span) {
    return other.endLine > span.endLine ||
           (other.endLine == span.endLine && other.endOffset > span.endOffset);
}

} // namespace

void CTextPiece::Extend(const CTextPiece& other) {
    BeforeChange();
    // Both spans are read before anything is changed. Joining "abc" at 5 to 8 with "de" at 8 to 10
    // on the same line gives "abcde" at 5 to 10; the file key stays this piece's.
    CSpanValues span = Span();
    const CSpanValues theirs = other.Span();
    if (StartsBefore(theirs, span)) {
        span.startLine = theirs.startLine;
        span.startOffset = theirs.startOffset;
        m_text = other.m_text + m_text; // the joined text takes the language of the text in front
    }
    if (EndsAfter(theirs, span)) {
        span.endLine = theirs.endLine;
        span.endOffset = theirs.endOffset;
        m_text = m_text + other.m_text;
    }
    SetSpan(span);
    // The quotes around a kept text are the same bytes in every page: the joined text is in its page.
    if (GetTextPage() == 0) SetTextPage(other.GetTextPage());
}

void CTextPiece::Widen(const CTextPiece& other, const CFileTable& files) {
    BeforeChange();
    if (!HasPosition(files)) {
        TakePosition(other);
        return;
    }
    // An other piece without a valid position has nothing to add, so the span stays as it is.
    if (!other.HasPosition(files)) return;
    CSpanValues span = Span();
    const CSpanValues theirs = other.Span();
    if (StartsBefore(theirs, span)) {
        span.startLine = theirs.startLine;
        span.startOffset = theirs.startOffset;
    }
    if (EndsAfter(theirs, span)) {
        span.endLine = theirs.endLine;
        span.endOffset = theirs.endOffset;
    }
    // Only the span is written: the text is untouched, and the file key stays this piece's even if
    // the other names a different file.
    SetSpan(span);
}

void CTextPiece::TakePosition(const CTextPiece& other) {
    BeforeChange();
    SetSpan(other.Span());
    m_fileKey = other.m_fileKey;
}

std::string CTextPiece::GetFileName(const CFileTable& files) const {
    return m_fileKey ? files.NameOf(m_fileKey) : std::string();
}

std::string CTextPiece::GetLocationText(const CFileTable& files) const {
    if (!m_fileKey) return LoadResString(IDS_NOT_FROM_FILE);
    std::string file = GetFileName(files);
    // A line is reported only when the positions are set and ordered and the key still yields a
    // name; otherwise the message for an invalid place is used.
    if (HasOrderedPositions() && !file.empty()) {
        unsigned column = GetStartOffset();
        return FormatLocation(LoadResString(IDS_LINE_COLUMN_IN_FILE), m_startLine, &column, file);
    }
    return Format(LoadResString(IDS_FROM_INVALID_FILE), file);
}

std::string CTextPiece::GetShortLocationText(const CFileTable& files) const {
    if (!m_fileKey) return LoadResString(IDS_NOT_FROM_FILE);
    std::string file = GetFileName(files);
    if (HasOrderedPositions() && !file.empty())
        return FormatLocation(LoadResString(IDS_LINE_IN_FILE), m_startLine, nullptr, FileNamePart(file));
    // The folder is cut off only in the form with a line; this one shows the name in full.
    return Format(LoadResString(IDS_FROM_INVALID_FILE), file);
}

// --- the file table ---

DWORD GetFileKey(CAppContext& app, const std::string& fileName) {
    // A marker of -1 means no parse run is going on. Entries are keyed by the upper-cased name, so
    // spellings that differ only in ASCII case share one entry and the latest spelling is kept.
    if (app.parseRunMarker != -1) app.parseRunFiles[AsciiUpper(fileName)] = fileName;
    return app.files.KeyOf(fileName);
}

DWORD GetFileKey(const CRunContext& run, const std::string& fileName) {
    return GetFileKey(run.App(), fileName);
}
