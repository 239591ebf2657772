/*
 * Converts script strings between their written and their plain form and answers code-page and
 * locale questions. There are two separate decoders: `UnescapeRcString` walks the bytes, resolves
 * numeric escapes and keeps the others as written, while `UnescapeText` goes through UTF-16 and
 * resolves the letter escapes. Both test for a doubled quote first, then for a join of adjacent
 * texts, and only then for a backslash. The functions keep no state; the one shared datum is the
 * constant table of code-page names.
 */
#include "model/textfuncs.h"

#include <cstdint>
#include <cstdlib>

#include "platform/core/hexdigit.h"
#include "platform/nls/nls.h"
#include "resources/stringids.h"

namespace {

const CodePageName kCodePageNames[] = {
    {0, IDS_CODEPAGE_7_BIT_ASCII},         {932, IDS_CODEPAGE_WINDOWS_JAPAN},
    {949, IDS_CODEPAGE_WINDOWS_KOREA},     {950, IDS_CODEPAGE_WINDOWS_TAIWAN},
    {1200, IDS_CODEPAGE_UNICODE},          {1250, IDS_CODEPAGE_WINDOWS_LATIN_2},
    {1251, IDS_CODEPAGE_WINDOWS_CYRILLIC}, {1252, IDS_CODEPAGE_WINDOWS_MULTILINGUAL},
    {1253, IDS_CODEPAGE_WINDOWS_GREEK},    {1254, IDS_CODEPAGE_WINDOWS_TURKISH},
    {1255, IDS_CODEPAGE_WINDOWS_HEBREW},   {1256, IDS_CODEPAGE_WINDOWS_ARABIC},
};

bool IsOctalDigit(char c) {
    return c >= '0' && c <= '7';
}

} // namespace

bool IsDoubledQuote(const std::string& text, std::size_t at) {
    return text[at] == '"' && at + 1 < text.size() && text[at + 1] == '"';
}

namespace {

// Shared by the byte and the UTF-16 decoder. In `a " "b` the join starts at index 2 and is 3 long:
// quote, blank, quote. At least one blank or line end must separate the quotes, so `"L"` is no
// join, and an L counts only directly before the second quote. `at` must lie inside the text.
template <class Text> std::size_t JoinLengthOf(const Text& text, std::size_t at) {
    if (text[at] != '"') return 0;
    std::size_t q = at + 1;
    while (q < text.size() && (text[q] == ' ' || text[q] == '\t' || text[q] == '\n' || text[q] == '\r'))
        ++q;
    if (q == at + 1) return 0; // a doubled quote, or a quote alone
    if (q + 1 < text.size() && text[q] == 'L' && text[q + 1] == '"') ++q;
    return q < text.size() && text[q] == '"' ? q + 1 - at : 0;
}

} // namespace

std::size_t JoinLength(const std::string& text, std::size_t at) {
    return JoinLengthOf(text, at);
}

std::size_t JoinLength(const std::u16string& text, std::size_t at) {
    return JoinLengthOf(text, at);
}

// Digits past 32 bits drop out at the top, as a 32-bit number keeps only its low bits.
int ParseOctal(const std::string& text) {
    // Unsigned, so that surplus digits wrap in a defined way, which a signed overflow would not.
    // The first character is skipped without being checked, and parsing ends at the first
    // character that is not an octal digit.
    std::uint32_t v = 0;
    for (std::size_t i = 1; i < text.size() && IsOctalDigit(text[i]); ++i)
        v = v * 8 + std::uint32_t(text[i] - '0');
    return static_cast<int>(v);
}

int ParseHex(const std::string& text) {
    std::uint32_t v = 0;
    // Starts after the two prefix characters, whatever they are. Eight digits can fill the sign
    // bit, so "0xFFFFFFFF" returns -1.
    for (std::size_t i = 2; i < text.size() && HexDigitValue(text[i]) >= 0; ++i)
        v = v * 16 + std::uint32_t(HexDigitValue(text[i]));
    return static_cast<int>(v);
}

CCodePageString UnescapeRcString(const CCodePageString& text) {
    const std::string& s = text.GetText();
    const LCID language = text.GetLanguage();
    const bool dbcs = IsDbcsLanguage(language);
    // Byte length of the character at p: a second byte is never looked at on its own.
    auto charLen = [&](std::size_t p) -> std::size_t {
        // A lead byte that ends the text counts as one byte, which keeps the copying below within
        // the text.
        return dbcs && p + 1 < s.size() && IsLeadByte(language, static_cast<BYTE>(s[p])) ? 2 : 1;
    };

    std::string out;
    out.reserve(s.size());
    std::size_t p = 0;
    while (p < s.size()) {
        const std::size_t n = charLen(p);
        if (IsDoubledQuote(s, p)) { // a doubled quote stands for one
            out += '"';
            p += 2;
            continue;
        }
        if (const std::size_t join = JoinLength(s, p)) {
            p += join;
            continue;
        }
        // A double-byte character is copied whole. In Japanese text the second byte can be 0x5C,
        // the backslash's own value, and would otherwise start an escape.
        if (n == 2 || s[p] != '\\') {
            out.append(s, p, n);
            p += n;
            continue;
        }
        // A backslash: p is on it.
        if (p + 1 >= s.size()) {
            out += '\\';
            break;
        }
        const std::size_t next = p + 1;
        const std::size_t nextLen = charLen(next);
        if (nextLen == 1 && IsOctalDigit(s[next])) {
            std::size_t end = next + 1;
            // At most three digits belong to the escape: "\1012" gives "A" followed by a plain 2.
            while (end < s.size() && end < next + 3 && charLen(end) == 1 && IsOctalDigit(s[end]))
                ++end;
            const std::string escape = s.substr(p, end - p);
            const int v = ParseOctal(escape);
            // "\12" (10) and "\42" (34) stay as written; decoding the latter would put a bare
            // quote into the text. Three digits can exceed a byte, and only the low eight bits are
            // kept: "\501" is 321 and gives 65.
            if (v < 32 || v == 34)
                out += escape;
            else
                out += static_cast<char>(v & 0xFF);
            p = end;
        } else if (nextLen == 1 && (s[next] == 'x' || s[next] == 'X')) {
            if (next + 1 >= s.size()) {
                out.append(s, p, 2);
                break;
            }
            std::size_t end = next + 1;
            // At most two hex digits are taken, so "\x414" gives "A" and a 4. With no digit at all
            // the value is 0, which is below 32, so the "\x" is copied as it stands.
            while (end < s.size() && end < next + 3 && charLen(end) == 1 && HexDigitValue(s[end]) >= 0)
                ++end;
            const std::string escape = s.substr(p, end - p);
            const int v = ParseHex(escape);
            if (v < 32 || v == 34)
                out += escape;
            else
                out += static_cast<char>(v);
            p = end;
        } else {
            // Backslash and following character are copied together, so the second half of an
            // escaped backslash cannot begin an escape of its own and an escaped quote is not
            // tested as a doubled quote or a join.
            out.append(s, p, 1 + nextLen);
            p = next + nextLen;
        }
    }
    CCodePageString result(std::move(out), language);
    result.SetCharacterMode(text.GetCharacterMode());
    return result;
}

void UnescapeText(std::string& text, LCID lcid) {
    UnescapeText(text, lcid, 0);
}

void UnescapeText(std::string& text, LCID lcid, UINT textPage) {
    const UINT cp = textPage != 0 ? textPage : static_cast<UINT>(GetAnsiCodePage(lcid));
    std::u16string wide;
    // The two conversions fail differently: if the text cannot be read in the code page it stays
    // unchanged, but if the result cannot be written back it ends up empty.
    if (!nls::MultiByteToWideChar(cp, MB_PRECOMPOSED, text, wide)) return;
    std::u16string out;
    out.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        if (wide[i] == u'"' && i + 1 < wide.size() && wide[i + 1] == u'"') {
            out += u'"'; // a doubled quote stands for one
            ++i;
            continue;
        }
        if (const std::size_t join = JoinLengthOf(wide, i)) {
            // One less than the join's length, because the loop adds the last step itself.
            i += join - 1;
            continue;
        }
        if (wide[i] != u'\\') {
            out += wide[i];
            continue;
        }
        if (++i >= wide.size()) break; // a backslash at the very end is dropped
        switch (wide[i]) {
        case u'a':
            out += u'\a';
            break;
        case u'n':
            out += u'\n';
            break;
        case u'r':
            out += u'\r';
            break;
        case u't':
            out += u'\t';
            break;
        default:
            // Covers the escaped backslash and quote. Digits get no decoding here: "\101" becomes
            // "101", so numeric escapes have to be resolved beforehand.
            out += wide[i];
            break;
        }
    }
    if (!nls::WideCharToMultiByte(cp, 0, out, text)) text.clear();
}

// The result points to a string literal, so nobody has to free it. A double quote yields null,
// which makes `EscapeText` pass it through unchanged.
const char16_t* EscapeOf(char16_t c) {
    switch (c) {
    case u'\a':
        return u"\\a";
    case u'\t':
        return u"\\t";
    case u'\n':
        return u"\\n";
    case u'\r':
        return u"\\r";
    case u'\\':
        return u"\\\\";
    default:
        return nullptr;
    }
}

void EscapeText(std::string& text, LCID lcid) {
    const UINT cp = static_cast<UINT>(GetAnsiCodePage(lcid));
    std::u16string wide;
    if (!nls::MultiByteToWideChar(cp, MB_PRECOMPOSED, text, wide)) return;
    std::u16string out;
    out.reserve(wide.size() + 8);
    for (char16_t c : wide) {
        if (const char16_t* escape = EscapeOf(c))
            out += escape;
        else
            out += c;
    }
    if (!nls::WideCharToMultiByte(cp, 0, out, text)) text.clear();
}

bool IsQuoted(const std::string& text) {
    return !text.empty() && text.front() == '"' && text.back() == '"';
}

void StripQuotes(std::string& text) {
    // The size test is needed because `IsQuoted` accepts a single quote character, for which the
    // length minus 2 would wrap around. For the same reason `AddQuotes` leaves such a text alone.
    if (text.size() >= 2 && IsQuoted(text)) text = text.substr(1, text.size() - 2);
}

void AddQuotes(std::string& text) {
    if (!IsQuoted(text)) text = '"' + text + '"';
}

void StripQuotesMbcs(CCodePageString& text) {
    const std::string_view s = text.GetText().view();
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') return;
    // The inner bytes lie in the text's own buffer: taken out before they are put back.
    text.SetText(std::string(s.substr(1, s.size() - 2)));
}

void StripHotkeyMarkers(std::string& text) {
    std::string out;
    out.reserve(text.size());
    // Every ampersand goes, except one that another ampersand follows: "&&&x" gives "&&x".
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] != '&' || (i + 1 < text.size() && text[i + 1] == '&')) out += text[i];
    text = std::move(out);
}

int GetAnsiCodePage(LCID lcid) {
    // Asked for every text a pass converts: the table's number, not its text read back.
    return static_cast<int>(nls::GetLocaleAnsiCodePage(lcid));
}

bool IsValidLocaleId(LCID lcid) {
    if (lcid == 0) return false;
    // Some sublanguage bit is set, so the id is complete and is tested as it is.
    if (lcid & 0xFC00) return nls::IsValidLocale(lcid, LCID_SUPPORTED);
    // A bare primary language is tried alone and then with the default sublanguage: 0x09 is also
    // tried as 0x409.
    if (lcid <= 0x3FF)
        return nls::IsValidLocale(lcid, LCID_SUPPORTED) || nls::IsValidLocale(lcid | 0x400, LCID_SUPPORTED);
    // Reached when the low 16 bits hold no sublanguage but higher bits are set, as in 0x10009.
    return nls::IsValidLocale(lcid, LCID_SUPPORTED);
}

// The span refers to a constant table that lives as long as the program, so callers may keep it.
std::span<const CodePageName> CodePageNames() {
    return kCodePageNames;
}

UINT GetCodePageNameId(UINT codePage) {
    for (const CodePageName& n : kCodePageNames)
        if (n.codePage == codePage) return n.stringId;
    return IDS_CODEPAGE_UNKNOWN;
}
