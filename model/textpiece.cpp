#include "model/textpiece.h"

#include <cstdio>
#include <mutex>
#include <unordered_map>

#include "model/textfuncs.h"
#include "platform/core/appcontext.h"
#include "platform/core/resstrings.h"
#include "resources/stringids.h"

namespace {

// Upper-cases the ASCII letters of a file name (the identity of a file ignores their case).
std::string UpperFileName(const std::string& name) {
    std::string out = name;
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
}

unsigned char FoldAscii(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; }

// Compares two texts ignoring the case of ASCII letters; the second byte of a double-byte character
// (by the lead-byte rule of `language`) is compared exactly.
bool EqualNoCase(const std::string& a, const std::string& b, LCID language) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char ca = static_cast<unsigned char>(a[i]);
        unsigned char cb = static_cast<unsigned char>(b[i]);
        if (IsLeadByte(language, ca) && i + 1 < a.size()) {
            if (ca != cb || a[i + 1] != b[i + 1]) return false;
            ++i;
            continue;
        }
        if (FoldAscii(ca) != FoldAscii(cb)) return false;
    }
    return true;
}

std::string WithoutHotkeyMarkers(std::string text) {
    StripHotkeyMarkers(text);
    return text;
}

std::string FileNamePart(const std::string& path) {
    std::size_t p = path.find_last_of("\\/");
    return p == std::string::npos ? path : path.substr(p + 1);
}

std::string Format(const std::string& format, const std::string& arg) {
    std::size_t p = format.find("%s");
    if (p == std::string::npos) return format;
    return format.substr(0, p) + arg + format.substr(p + 2);
}

std::string FormatLocation(const std::string& format, unsigned line, const unsigned* column, const std::string& file) {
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

// The file table.
struct FileTable {
    std::mutex lock;
    std::unordered_map<std::string, DWORD> keyOfName; // upper-cased name -> key
    std::unordered_map<DWORD, std::string> nameOfKey; // key -> name as first registered
};

FileTable& Files() {
    static FileTable table;
    return table;
}

} // namespace

// --- construction ---

CTextPiece::CTextPiece(LCID language) { text_.SetLanguage(language); }

CTextPiece::CTextPiece(const CTextPiece& other)
    : text_(other.text_), startLine_(other.startLine_), startOffset_(other.startOffset_), endLine_(other.endLine_),
      endOffset_(other.endOffset_), symbol_(other.symbol_ ? std::make_unique<std::string>(*other.symbol_) : nullptr),
      isSymbol_(other.isSymbol_), fileKey_(other.fileKey_) {}

CTextPiece& CTextPiece::operator=(const CTextPiece& other) {
    if (this == &other) return *this;
    text_ = other.text_;
    startLine_ = other.startLine_;
    startOffset_ = other.startOffset_;
    endLine_ = other.endLine_;
    endOffset_ = other.endOffset_;
    if (!other.symbol_)
        symbol_.reset();
    else if (symbol_)
        *symbol_ = *other.symbol_;
    else
        symbol_ = std::make_unique<std::string>(*other.symbol_);
    isSymbol_ = other.isSymbol_;
    fileKey_ = other.fileKey_;
    return *this;
}

const std::string& CTextPiece::NoSymbol() {
    static const std::string none;
    return none;
}

CTextPiece::CTextPiece(const CTextToken& token) { SetFromToken(token); }

CTextPiece::CTextPiece(const CTextToken& token, LCID language) {
    text_.SetLanguage(language);
    SetFromToken(token);
}

std::unique_ptr<CTextPiece> CTextPiece::CreateObject() { return std::make_unique<CTextPiece>(); }

void CTextPiece::Clear() {
    text_.SetText(std::string());
    symbol_.reset();
    isSymbol_ = false;
    startLine_ = startOffset_ = endLine_ = endOffset_ = 0;
    fileKey_ = 0;
}


void CTextPiece::SetPosition(std::uint32_t startLine, std::uint32_t endLine, std::uint32_t startOffset,
                             std::uint32_t endOffset) {
    startLine_ = startLine;
    endLine_ = endLine;
    startOffset_ = startOffset;
    endOffset_ = endOffset;
}

void CTextPiece::SetFromToken(const CTextToken& token) {
    text_.SetText(token.text);
    startLine_ = endLine_ = token.line;
    startOffset_ = token.column;
    SetSpanFromText(false);
}

void CTextPiece::SetSpanFromText(bool singleLine) {
    const std::string& bytes = text_.GetText();
    const bool breaks = !singleLine && (bytes.find('\n') != std::string::npos || bytes.find('\r') != std::string::npos);
    static const std::string breakSet = "\n\r";
    if (!breaks || text_.FindOneOf(breakSet) < 0) {
        endOffset_ = startOffset_ + static_cast<std::uint32_t>(bytes.size());
    } else if (!IsDbcsLanguage(text_.GetLanguage())) {
        // Every byte is a character: the breaks are counted where the text stands.
        const char* end = bytes.data() + bytes.size();
        const char* rest = bytes.data();
        for (const char* p = rest; p < end; ++p) {
            if (*p != '\n' && *p != '\r')
                continue;
            ++endLine_;
            if (*p == '\r' && p + 1 < end && p[1] == '\n')
                ++p; // a CR LF pair is one line break
            rest = p + 1;
        }
        endOffset_ = static_cast<std::uint32_t>(end - rest) + 1;
    } else {
        CCodePageString rest = text_;
        rest.SetCharacterMode(IsDbcsLanguage(rest.GetLanguage()));
        int e;
        while ((e = rest.FindOneOf(breakSet)) >= 0) {
            ++endLine_;
            if (rest.GetAt(e).GetText() == "\r" && e < rest.GetLength() - 1 && rest.GetAt(e + 1).GetText() == "\n")
                rest = rest.Mid(e + 2); // a CR LF pair is one line break
            else
                rest = rest.Mid(e + 1);
        }
        endOffset_ = static_cast<std::uint32_t>(rest.GetByteLength()) + 1;
    }
    symbol_.reset();
    isSymbol_ = false;
}

// --- text ---

CCodePageString CTextPiece::GetValue() const {
    CCodePageString value = text_;
    if (isSymbol_) value.SetText(*symbol_);
    return value;
}

void CTextPiece::SetSymbol(std::string symbol) {
    if (symbol_)
        *symbol_ = std::move(symbol);
    else
        symbol_ = std::make_unique<std::string>(std::move(symbol));
    isSymbol_ = true;
}

void CTextPiece::ClearSymbol() {
    symbol_.reset();
    isSymbol_ = false;
}

void CTextPiece::AddQuotes() {
    const std::string& t = text_.GetText();
    if (t.size() > 1 && t.front() == '"' && t.back() == '"') return;
    text_.SetText("\"" + t + "\"");
    text_.SetCharacterMode(false);
}

void CTextPiece::RemoveQuotes() {
    const std::string& t = text_.GetText();
    if (t.size() < 2 || t.front() != '"' || t.back() != '"') return;
    CCodePageString inner = text_.Left(text_.GetLength() - 1);
    inner = inner.Right(inner.GetLength() - 1);
    text_.SetText(inner.GetText());
}

// --- comparison ---

bool CTextPiece::MatchesText(const std::string& text) const {
    return text_.GetText() == text || (isSymbol_ && *symbol_ == text);
}

bool CTextPiece::MatchesPiece(const CTextPiece& other) const {
    return MatchesText(other.GetText()) || (other.isSymbol_ && MatchesText(*other.symbol_));
}

bool CTextPiece::MatchesTextNoCase(const std::string& text) const {
    return EqualNoCase(text_.GetText(), text, GetLanguage()) || (isSymbol_ && EqualNoCase(*symbol_, text, GetLanguage()));
}

bool CTextPiece::MatchesPieceNoCase(const CTextPiece& other) const {
    return MatchesTextNoCase(other.GetText()) || (other.isSymbol_ && MatchesTextNoCase(*other.symbol_));
}

bool CTextPiece::MatchesTextIgnoringHotkeys(const CTextPiece& other) const {
    if (WithoutHotkeyMarkers(GetText()) == WithoutHotkeyMarkers(other.GetText())) return true;
    return other.isSymbol_ && GetSymbol() == *other.symbol_;
}

// --- positions ---

bool CTextPiece::IsSamePosition(const CTextPiece& other) const {
    return fileKey_ == other.fileKey_ && startLine_ == other.startLine_ && startOffset_ == other.startOffset_ &&
           endLine_ == other.endLine_ && endOffset_ == other.endOffset_;
}

bool CTextPiece::HasOrderedPositions() const {
    if (!startLine_ || !startOffset_ || !endLine_ || !endOffset_) return false;
    if (endLine_ < startLine_) return false;
    if (endLine_ == startLine_ && endOffset_ < startOffset_) return false;
    return true;
}

bool CTextPiece::HasPosition() const { return HasOrderedPositions() && !GetFileNameByKey(fileKey_).empty(); }

bool CTextPiece::Overlaps(const CTextPiece& other) const {
    if (fileKey_ != other.fileKey_) return false;
    if (IsEmpty() != other.IsEmpty()) return false;
    // Does `a`, starting first, reach into `b`? (ends are exclusive)
    auto reaches = [](const CTextPiece& a, const CTextPiece& b) {
        return a.endLine_ > b.startLine_ || (a.endLine_ == b.startLine_ && a.endOffset_ > b.startOffset_);
    };
    if (startLine_ < other.startLine_) return reaches(*this, other);
    if (startLine_ > other.startLine_) return reaches(other, *this);
    if (startOffset_ == other.startOffset_) return true;
    const CTextPiece& first = startOffset_ < other.startOffset_ ? *this : other;
    const CTextPiece& second = startOffset_ < other.startOffset_ ? other : *this;
    return first.endLine_ > first.startLine_ || first.endOffset_ > second.startOffset_;
}

bool CTextPiece::IsBefore(const CTextPiece& other) const {
    if (IsEmpty() && other.IsEmpty() && startLine_ == other.startLine_ && startOffset_ == other.startOffset_)
        return true;
    if (Overlaps(other)) return false;
    if (startLine_ != other.startLine_) return startLine_ < other.startLine_;
    if (startOffset_ != other.startOffset_) return startOffset_ < other.startOffset_;
    return IsEmpty();
}

bool CTextPiece::IsAfter(const CTextPiece& other) const { return !Overlaps(other) && !IsBefore(other); }

void CTextPiece::Extend(const CTextPiece& other) {
    if (other.startLine_ < startLine_ || (other.startLine_ == startLine_ && other.startOffset_ < startOffset_)) {
        startLine_ = other.startLine_;
        startOffset_ = other.startOffset_;
        text_ = other.text_ + text_; // the joined text takes the language of the text in front
    }
    if (other.endLine_ > endLine_ || (other.endLine_ == endLine_ && other.endOffset_ > endOffset_)) {
        endLine_ = other.endLine_;
        endOffset_ = other.endOffset_;
        text_ = text_ + other.text_;
    }
}

void CTextPiece::Widen(const CTextPiece& other) {
    if (!HasPosition()) {
        startLine_ = other.startLine_;
        startOffset_ = other.startOffset_;
        endLine_ = other.endLine_;
        endOffset_ = other.endOffset_;
        fileKey_ = other.fileKey_;
        return;
    }
    if (!other.HasPosition()) return;
    if (other.startLine_ < startLine_ || (other.startLine_ == startLine_ && other.startOffset_ < startOffset_)) {
        startLine_ = other.startLine_;
        startOffset_ = other.startOffset_;
    }
    if (other.endLine_ > endLine_ || (other.endLine_ == endLine_ && other.endOffset_ > endOffset_)) {
        endLine_ = other.endLine_;
        endOffset_ = other.endOffset_;
    }
}

std::string CTextPiece::GetFileName() const { return fileKey_ ? GetFileNameByKey(fileKey_) : std::string(); }

std::string CTextPiece::GetLocationText() const {
    if (!fileKey_) return LoadResString(IDS_NOT_FROM_FILE);
    std::string file = GetFileName();
    if (HasOrderedPositions() && !file.empty()) {
        unsigned column = startOffset_;
        return FormatLocation(LoadResString(IDS_LINE_COLUMN_IN_FILE), startLine_, &column, file);
    }
    return Format(LoadResString(IDS_FROM_INVALID_FILE), file);
}

std::string CTextPiece::GetShortLocationText() const {
    if (!fileKey_) return LoadResString(IDS_NOT_FROM_FILE);
    std::string file = GetFileName();
    if (HasOrderedPositions() && !file.empty())
        return FormatLocation(LoadResString(IDS_LINE_IN_FILE), startLine_, nullptr, FileNamePart(file));
    return Format(LoadResString(IDS_FROM_INVALID_FILE), file);
}

// --- the file table ---

DWORD GetFileKey(const std::string& fileName) {
    std::string upper = UpperFileName(fileName);
    CAppContext* app = AfxGetAppContext();
    if (app->parseRunMarker != -1) app->parseRunFiles[upper] = fileName;
    FileTable& t = Files();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.keyOfName.find(upper);
    if (it != t.keyOfName.end()) return it->second;
    DWORD key = static_cast<DWORD>(t.keyOfName.size() + 1);
    t.keyOfName.emplace(upper, key);
    t.nameOfKey.emplace(key, fileName);
    return key;
}

DWORD FindFileKey(const std::string& fileName) {
    FileTable& t = Files();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.keyOfName.find(UpperFileName(fileName));
    return it == t.keyOfName.end() ? 0 : it->second;
}

std::string GetFileNameByKey(DWORD key) {
    FileTable& t = Files();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.nameOfKey.find(key);
    return it == t.nameOfKey.end() ? std::string() : it->second;
}
