#include "model/wordcount.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "model/codepagestring.h"
#include "model/textfuncs.h"
#include "model/textpiece.h"
#include "model/textunicode.h"
#include "platform/core/asciicase.h"
#include "platform/core/bytescan.h"
#include "platform/core/filetable.h"
#include "platform/nls/nls.h"

namespace {

bool IsDigitChar(const CCodePageString& ch) {
    return ch.GetText().size() == 1 && ch.GetText()[0] >= '0' && ch.GetText()[0] <= '9';
}

// Chinese, Japanese and Korean characters: kana, hangul, the ideographs and their compatibility forms,
// halfwidth kana.
bool IsCjkCharacter(char16_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF66 && c <= 0xFF9F);
}

// The double-byte pages and the language whose ANSI page each is, tried in this order.
struct CjkPage {
    UINT page;
    LCID language;
};
constexpr CjkPage kCjkPages[] = {{932, 0x0411}, {936, 0x0804}, {949, 0x0412}, {950, 0x0404}};
// The language a kept text without such characters is counted as: its words are parted by 7-bit
// characters, which no byte of a UTF-8 character is taken for.
constexpr LCID kSingleByteLanguage = 0x0409;

// The separators of words, and the letters of the escapes of control characters, which separate too.
constexpr std::string_view kSeparators = " \\+.,;:";
constexpr std::string_view kControlEscapes = "abfnrtv";

bool IsDigitByte(char c) {
    return c >= '0' && c <= '9';
}

// Whether each byte value is one of kSeparators: a text is walked once, not once per separator.
constexpr std::array<bool, 256> MakeSeparatorTable() {
    std::array<bool, 256> table{};
    for (const char c : kSeparators)
        table[static_cast<unsigned char>(c)] = true;
    return table;
}
constexpr std::array<bool, 256> kIsSeparator = MakeSeparatorTable();

std::size_t FindSeparator(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (kIsSeparator[static_cast<unsigned char>(text[i])]) return i;
    return std::string_view::npos;
}

// The words of an unescaped text of a single-byte language. A separator ends the word before it; an
// escape of a control character or of digits separates as well, any other escape joins the parts around
// it into one word. A separator that ends the text is left with the rest, which counts as a word.
int CountSingleByteWords(std::string_view rest) {
    int count = 0;
    bool pending = false;
    for (;;) {
        const std::size_t p = FindSeparator(rest);
        if (p == std::string_view::npos) break;
        const std::size_t length = rest.size();
        if (p == length - 1) {
            if (length == 1) rest = {};
            break;
        }
        std::size_t skip = p + 1;
        bool separates = true;
        if (rest[p] == '\\') {
            const char next = rest[p + 1];
            skip = p + 2;
            if (IsDigitByte(next)) {
                skip = p + 1;
                while (skip < length && skip < p + 4 && IsDigitByte(rest[skip]))
                    ++skip;
            } else if (kControlEscapes.find(next) == std::string_view::npos) {
                pending = true;
                separates = false;
            }
        }
        if (separates) {
            if (p > 0) ++count;
            pending = false;
        }
        rest.remove_prefix(skip);
    }
    return !rest.empty() || pending ? count + 1 : count;
}

// The bytes of a text of a single-byte language as the word count reads them.
enum class ByteKind : unsigned char { Letter, Separator, QuoteOrEscape };
constexpr std::array<ByteKind, 256> MakeByteKinds() {
    std::array<ByteKind, 256> table{};
    for (const char c : kSeparators)
        table[static_cast<unsigned char>(c)] = ByteKind::Separator;
    table[static_cast<unsigned char>('"')] = ByteKind::QuoteOrEscape;
    table[static_cast<unsigned char>('\\')] = ByteKind::QuoteOrEscape;
    return table;
}
constexpr std::array<ByteKind, 256> kByteKinds = MakeByteKinds();

// The words of a text of a single-byte language while it holds no quote and no escape: the runs of
// bytes between separators, as CountSingleByteWords counts them for such a text, eight bytes at a step
// without a branch per byte. -1 when it holds a quote or a backslash.
int CountPlainWords(std::string_view text) {
    constexpr unsigned kTopByteShift = 56; // moves the last byte's mark onto the first byte's
    int count = 0;
    std::uint64_t letterBefore = 0; // the mark of the byte before the step, on the step's first byte
    std::size_t i = 0;
    for (; i + bytescan::kStep <= text.size(); i += bytescan::kStep) {
        const std::uint64_t word = bytescan::Load(text.data() + i);
        if (bytescan::EqualToAny(word, "\"\\") != 0) return -1;
        const std::uint64_t letters = ~bytescan::EqualToAny(word, kSeparators) & bytescan::kHighBits;
        const std::uint64_t before = (letters << bytescan::kByteBits) | letterBefore;
        count += bytescan::CountMarks(letters & ~before);
        letterBefore = letters >> kTopByteShift;
    }
    unsigned previousLetter = letterBefore != 0, quotesOrEscapes = 0;
    for (; i < text.size(); ++i) {
        const ByteKind kind = kByteKinds[static_cast<unsigned char>(text[i])];
        const unsigned letter = kind == ByteKind::Letter;
        quotesOrEscapes |= unsigned(kind == ByteKind::QuoteOrEscape);
        count += int(letter & ~previousLetter);
        previousLetter = letter;
    }
    return quotesOrEscapes ? -1 : count;
}

// The words of a text of a double-byte language: its characters, separators apart.
int CountDoubleByteWords(const std::string& text, int lang) {
    CCodePageString quoted(text, lang);
    StripQuotesMbcs(quoted);
    CCodePageString rest = UnescapeRcString(quoted);
    rest.SetLanguage(lang);
    rest.SetCharacterMode(true);

    int count = 0;
    static const std::string separators(kSeparators);
    for (;;) {
        int p = rest.FindOneOf(separators);
        if (p < 0) break;
        const int length = rest.GetLength();
        if (p == length - 1) {
            if (length == 1) rest = CCodePageString(std::string(), lang);
            break;
        }
        CCodePageString sep = rest.GetAt(p);
        if (sep.GetText() == "\\") {
            CCodePageString next = rest.GetAt(p + 1);
            const std::string& n = next.GetText();
            if (n.size() == 1 && kControlEscapes.find(n[0]) != std::string_view::npos) {
                count += p;
                rest = rest.Mid(p + 2);
            } else if (IsDigitChar(next)) {
                int q = p + 1;
                while (q < length && q < p + 4 && IsDigitChar(rest.GetAt(q)))
                    ++q;
                count += p;
                rest = rest.Mid(q);
            } else {
                rest = rest.Mid(p + 2);
            }
        } else {
            count += p;
            rest = rest.Mid(p + 1);
        }
    }
    if (!rest.IsEmpty()) count += rest.CountCharacters();
    return count;
}

int CountTextWords(std::string_view text, LCID language) {
    if (text.empty()) return 0;
    const int lang = static_cast<int>(language);
    if (IsDbcsLanguage(lang)) return CountDoubleByteWords(std::string(text), lang);
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    // Only a quote or a backslash makes the unescaped text differ from the text.
    const int plain = CountPlainWords(text);
    if (plain >= 0) return plain;
    return CountSingleByteWords(UnescapeRcString(CCodePageString(std::string(text), lang)).GetText().view());
}

} // namespace

int CountWords(const CTextPiece& piece) {
    const UINT kept = piece.GetTextPage();
    if (kept == 0) return CountTextWords(piece.GetText().view(), piece.GetLanguage());
    const std::u16string wide = TextToUnicode(piece.GetText().view(), piece.GetLanguage(), kept);
    std::string bytes;
    if (std::any_of(wide.begin(), wide.end(), IsCjkCharacter)) {
        for (const CjkPage& cjk : kCjkPages)
            if (cjk.page == kept) return CountWords(piece.GetText(), cjk.language);
        for (const CjkPage& cjk : kCjkPages)
            if (UnicodeToPage(wide, cjk.page, bytes)) return CountWords(bytes, cjk.language);
    }
    return CountWords(nls::Utf16ToUtf8(wide), kSingleByteLanguage);
}

int CountWords(std::string_view text, LCID language) {
    return CountTextWords(text, language);
}

CWordCountMap& CWordCountMap::operator=(const CWordCountMap& other) {
    if (this == &other) return *this;
    clear();
    Records::operator=(other);
    m_files = other.m_files;
    return *this;
}

CWordCountMap::CWordCountMap(CWordCountMap&& other) noexcept
    : Records(std::move(other)), m_files(other.m_files), m_keyUnits(std::move(other.m_keyUnits)),
      m_lastKey(other.m_lastKey), m_lastUnit(std::exchange(other.m_lastUnit, nullptr)) {
    other.clear();
}

CWordCountMap& CWordCountMap::operator=(CWordCountMap&& other) noexcept {
    if (this == &other) return *this;
    Records::operator=(std::move(other));
    m_files = other.m_files;
    m_keyUnits = std::move(other.m_keyUnits);
    m_lastKey = other.m_lastKey;
    m_lastUnit = std::exchange(other.m_lastUnit, nullptr);
    other.clear();
    return *this;
}

void CWordCountMap::clear() noexcept {
    Records::clear();
    m_keyUnits.clear();
    m_lastUnit = nullptr;
}

CWordCountUnit& CWordCountMap::UnitOfFile(DWORD fileKey) {
    if (m_lastUnit && m_lastKey == fileKey) return *m_lastUnit;
    auto known = m_keyUnits.find(fileKey);
    if (known == m_keyUnits.end()) {
        // A record's node stays where it is while others are added.
        const std::string name = fileKey ? m_files->NameOf(fileKey) : std::string();
        auto unit = try_emplace(AsciiUpper(name), name).first;
        known = m_keyUnits.emplace(fileKey, &unit->second).first;
    }
    m_lastKey = fileKey;
    m_lastUnit = known->second;
    return *m_lastUnit;
}
