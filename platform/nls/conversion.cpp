// Conversion between code pages and UTF-16.
//
// Each code page is read once through iconv into a table: one code point per byte, and for the
// double-byte pages one per lead and trail byte pair. Bytes the page leaves undefined (0x81 in 1252, a
// lone lead byte, a lead byte with a trail the page does not define) get a code point of their own,
// which converts back to the same byte: U+00xx where that code point is free in the page (Windows does
// the same for the holes of 1252), Windows' private-use points for the holes of 932, else a free
// private-use point.
#include "platform/nls/nls.h"
#include "platform/nls/textencoding.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr char16_t kUndefined = 0xFFFF;

struct CodePageTable {
    bool dbcs = false;
    std::array<char16_t, 256> single{};             // every byte alone (lead bytes: their fallback)
    std::vector<char16_t> pairs;                    // (lead << 8 | trail) -> code point, kUndefined if none
    std::unordered_map<char16_t, uint16_t> reverse; // code point -> byte, or lead << 8 | trail
    // `reverse` of the code points below 0x80, the most of most texts, without a search.
    std::array<uint16_t, 0x80> asciiReverse{};
    std::array<bool, 0x80> asciiHeld{};
    // Every code point below 0x80 is the byte of its own value, and every byte below 0x80 reads as the
    // code point of its value (all the ANSI pages).
    bool asciiAsItself = false;
};

// Whether every unit is below 0x80, told without a branch per unit (a run of text is read in wide steps).
template <typename Unit> bool AllAscii(std::basic_string_view<Unit> units) {
    using Bits = std::make_unsigned_t<Unit>;
    Bits any = 0;
    for (const Unit u : units)
        any = Bits(any | Bits(u));
    return any < 0x80;
}

// ASCII units as bytes into `to` (room for every unit), through plain pointers so that the copy goes in
// wide steps.
void NarrowAscii(std::u16string_view units, char* to) {
    const char16_t* from = units.data();
    for (std::size_t i = 0; i < units.size(); ++i)
        to[i] = static_cast<char>(from[i]);
}

std::string IconvName(UINT cp) {
    switch (cp) {
    case 1361:
        return "JOHAB";
    case 10000:
        return "MACINTOSH";
    case 20127:
        return "ASCII";
    case 20866:
        return "KOI8-R";
    case 21866:
        return "KOI8-U";
    case 28591:
    case 28592:
    case 28593:
    case 28594:
    case 28595:
    case 28596:
    case 28597:
    case 28598:
    case 28599:
        return "ISO-8859-" + std::to_string(cp - 28590);
    case 28603:
        return "ISO-8859-13";
    case 28605:
        return "ISO-8859-15";
    default:
        return "CP" + std::to_string(cp);
    }
}

// One code point for `bytes`, or kUndefined when iconv rejects them or gives more than one unit.
char16_t DecodeOne(iconv_t cd, const char* bytes, std::size_t len) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char in[2] = {bytes[0], len > 1 ? bytes[1] : '\0'};
    char out[8];
    char* ip = in;
    char* op = out;
    std::size_t il = len, ol = sizeof out;
    if (iconv(cd, &ip, &il, &op, &ol) == static_cast<std::size_t>(-1) || il != 0) return kUndefined;
    if (iconv(cd, nullptr, nullptr, &op, &ol) == static_cast<std::size_t>(-1)) return kUndefined;
    if (op - out != 2) return kUndefined;
    char16_t c =
        static_cast<char16_t>(static_cast<unsigned char>(out[0]) | static_cast<unsigned char>(out[1]) << 8);
    if (c >= 0xD800 && c <= 0xDFFF) return kUndefined;
    return c;
}

// Windows' own code points for the single bytes that Shift-JIS leaves undefined.
char16_t WindowsHole(UINT cp, BYTE b) {
    if (cp == 932) {
        switch (b) {
        case 0x80:
            return 0x0080;
        case 0xA0:
            return 0xF8F0;
        case 0xFD:
            return 0xF8F1;
        case 0xFE:
            return 0xF8F2;
        case 0xFF:
            return 0xF8F3;
        }
    }
    return kUndefined;
}

std::unique_ptr<CodePageTable> BuildTable(UINT cp) {
    iconv_t cd = iconv_open("UTF-16LE", IconvName(cp).c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return nullptr;
    auto t = std::make_unique<CodePageTable>();
    t->dbcs = nls::IsDbcsCodePage(cp);
    std::unordered_set<char16_t> used;
    std::array<bool, 256> defined{};
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        char16_t c = (t->dbcs && IsDBCSLeadByteEx(cp, BYTE(b))) ? kUndefined : DecodeOne(cd, &byte, 1);
        t->single[b] = c;
        if (c != kUndefined) {
            defined[b] = true;
            used.insert(c);
            t->reverse.emplace(c, static_cast<uint16_t>(b));
        }
    }
    if (t->dbcs) {
        t->pairs.assign(65536, kUndefined);
        for (int lead = 0x80; lead < 256; ++lead) {
            if (!IsDBCSLeadByteEx(cp, BYTE(lead))) continue;
            for (int trail = 0x20; trail < 256; ++trail) {
                const char two[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                char16_t c = DecodeOne(cd, two, 2);
                if (c == kUndefined) continue;
                const uint16_t code = static_cast<uint16_t>(lead << 8 | trail);
                t->pairs[code] = c;
                used.insert(c);
                t->reverse.emplace(c, code); // the first pair of a code point is the one written
            }
        }
    }
    iconv_close(cd);
    // Code points of their own for the undefined bytes.
    for (int b = 0; b < 256; ++b) {
        if (defined[b]) continue;
        char16_t c = WindowsHole(cp, BYTE(b));
        if (c == kUndefined || used.count(c)) c = char16_t(b);
        if (used.count(c)) c = char16_t(0xF700 + b);
        // Pages with user-defined characters can take the U+F7xx row too: the first free point from
        // the top of the private use area down.
        for (char16_t free = 0xF8FF; used.count(c) && free >= 0xE000; --free)
            c = free;
        t->single[b] = c;
        used.insert(c);
        t->reverse.emplace(c, static_cast<uint16_t>(b));
    }
    t->asciiAsItself = true;
    for (std::size_t c = 0; c < t->asciiReverse.size(); ++c) {
        const auto it = t->reverse.find(static_cast<char16_t>(c));
        t->asciiHeld[c] = it != t->reverse.end();
        if (t->asciiHeld[c]) t->asciiReverse[c] = it->second;
        t->asciiAsItself =
            t->asciiAsItself && t->asciiHeld[c] && t->asciiReverse[c] == c && t->single[c] == char16_t(c);
    }
    return t;
}

const CodePageTable* TableFor(UINT cp) {
    // A run converts text after text in one page: the table of the last page asked for on this thread
    // is at hand without the lock (tables are never removed).
    thread_local UINT lastPage = 0;
    thread_local const CodePageTable* lastTable = nullptr;
    if (lastTable && cp == lastPage) return lastTable;
    static std::mutex mutex;
    static std::map<UINT, std::unique_ptr<CodePageTable>> tables;
    std::lock_guard lock(mutex);
    auto it = tables.find(cp);
    if (it == tables.end()) it = tables.emplace(cp, BuildTable(cp)).first;
    lastPage = cp;
    lastTable = it->second.get();
    return lastTable;
}

bool IsUnicodePage(UINT cp) {
    return cp == CP_UTF8;
}

// The table of a page that is not Unicode, or null for a page without one.
const CodePageTable* TableOfPage(UINT cp) {
    if (cp == 1200 || cp == 1201 || cp == CP_UTF7) return nullptr;
    return TableFor(cp);
}

} // namespace

namespace nls {

bool IsValidCodePage(UINT codePage) {
    const UINT cp = ResolveCodePage(codePage);
    return IsUnicodePage(cp) || TableOfPage(cp) != nullptr;
}

std::u16string Utf8ToUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        char32_t cp;
        std::size_t len;
        if (b < 0x80) {
            cp = b;
            len = 1;
        } else if (b >= 0xC2 && b <= 0xDF) {
            cp = b & 0x1F;
            len = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            cp = b & 0x0F;
            len = 3;
        } else if (b >= 0xF0 && b <= 0xF4) {
            cp = b & 0x07;
            len = 4;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = i + len <= s.size();
        for (std::size_t k = 1; ok && k < len; ++k) {
            const unsigned char c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80)
                ok = false;
            else
                cp = cp << 6 | (c & 0x3F);
        }
        if (ok && ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
                   (len == 4 && (cp < 0x10000 || cp > 0x10FFFF))))
            ok = false;
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view s) {
    // Most texts are ASCII, a byte a unit: such a text, or the leading ASCII run of another, is written
    // straight into its room.
    std::string out(s.size(), '\0');
    if (AllAscii(s)) {
        NarrowAscii(s, out.data());
        return out;
    }
    std::size_t i = 0;
    for (; i < s.size() && s[i] < 0x80; ++i)
        out[i] = static_cast<char>(s[i]);
    if (i == s.size()) return out;
    out.resize(i);
    for (; i < s.size(); ++i) {
        char32_t cp = s[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80)
            out.push_back(static_cast<char>(cp));
        else
            AppendUtf8(out, cp);
    }
    return out;
}

bool MultiByteToWideChar(UINT codePage, DWORD, std::string_view bytes, std::u16string& out) {
    out.clear();
    const UINT cp = ResolveCodePage(codePage);
    if (IsUnicodePage(cp)) {
        out = Utf8ToUtf16(bytes);
        return true;
    }
    const CodePageTable* t = TableOfPage(cp);
    if (!t) return false;
    if (t->asciiAsItself && AllAscii(bytes)) {
        // ASCII, a character of the same value a byte (no lead byte is ASCII).
        out.resize(bytes.size());
        char16_t* to = out.data();
        const char* from = bytes.data();
        for (std::size_t i = 0; i < bytes.size(); ++i)
            to[i] = char16_t(static_cast<BYTE>(from[i]));
        return true;
    }
    if (!t->dbcs) {
        // One character a byte.
        out.resize(bytes.size());
        for (std::size_t i = 0; i < bytes.size(); ++i)
            out[i] = t->single[static_cast<BYTE>(bytes[i])];
        return true;
    }
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const BYTE b = static_cast<BYTE>(bytes[i]);
        if (t->dbcs && i + 1 < bytes.size() && IsDBCSLeadByteEx(cp, b)) {
            const char16_t c = t->pairs[b << 8 | static_cast<BYTE>(bytes[i + 1])];
            if (c != kUndefined) {
                out.push_back(c);
                ++i;
                continue;
            }
        }
        out.push_back(t->single[b]); // the trail of an undefined pair is read on its own next
    }
    return true;
}

bool WideCharToMultiByte(UINT codePage, DWORD, std::u16string_view text, std::string& out,
                         bool* usedDefaultChar) {
    out.clear();
    if (usedDefaultChar) *usedDefaultChar = false;
    const UINT cp = ResolveCodePage(codePage);
    if (IsUnicodePage(cp)) {
        out = Utf16ToUtf8(text);
        return true;
    }
    const CodePageTable* t = TableOfPage(cp);
    if (!t) return false;
    std::size_t i = 0;
    if (t->asciiAsItself) {
        // An ASCII text, or the leading ASCII run of another, a byte a unit straight into its room.
        out.resize(text.size());
        if (AllAscii(text)) {
            NarrowAscii(text, out.data());
            return true;
        }
        for (; i < text.size() && text[i] < 0x80; ++i)
            out[i] = static_cast<char>(text[i]);
        if (i == text.size()) return true;
        out.resize(i);
    }
    out.reserve(text.size());
    for (; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (std::size_t(c) < t->asciiReverse.size() && t->asciiHeld[c]) {
            const uint16_t code = t->asciiReverse[c];
            if (code > 0xFF) out.push_back(static_cast<char>(code >> 8));
            out.push_back(static_cast<char>(code & 0xFF));
            continue;
        }
        auto it = t->reverse.find(c);
        if (it == t->reverse.end() || (c >= 0xD800 && c <= 0xDFFF)) {
            // A surrogate pair stands for one character: one default character for both halves.
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                text[i + 1] <= 0xDFFF)
                ++i;
            out.push_back('?');
            if (usedDefaultChar) *usedDefaultChar = true;
            continue;
        }
        if (it->second > 0xFF) out.push_back(static_cast<char>(it->second >> 8));
        out.push_back(static_cast<char>(it->second & 0xFF));
    }
    return true;
}

std::optional<std::u16string> ToWide(UINT codePage, std::string_view bytes) {
    std::u16string out;
    if (!MultiByteToWideChar(codePage, MB_PRECOMPOSED, bytes, out)) return std::nullopt;
    return out;
}

std::optional<std::string> FromWide(UINT codePage, std::u16string_view text) {
    std::string out;
    if (!WideCharToMultiByte(codePage, 0, text, out)) return std::nullopt;
    return out;
}

std::optional<std::string> ToUtf8(UINT codePage, std::string_view bytes) {
    auto wide = ToWide(codePage, bytes);
    if (!wide) return std::nullopt;
    return Utf16ToUtf8(*wide);
}

std::optional<std::string> FromUtf8(UINT codePage, std::string_view utf8) {
    return FromWide(codePage, Utf8ToUtf16(utf8));
}

} // namespace nls
