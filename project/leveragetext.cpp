/*
 * Finds, removes and restores hotkey markers, and decodes escapes so that texts can be compared.
 * FindMarker locates the plain "&", FindDoubleByteMarker widens it to a whole "(&X)", and
 * FindHotkey chooses between them for StripHotkey, whose position and marker InsertHotkey takes to
 * undo the cut. DecodeLeverageEscapes has ReadEscape measure each escape before it decides whether
 * to decode it. The functions share no state.
 */
#include "project/leveragetext.h"

#include <algorithm>

#include "model/textfuncs.h"

namespace {

constexpr char kHotkey = '&';
constexpr unsigned kBackslash = 0x5C;

bool IsUpperLetter(char c) {
    return c >= 'A' && c <= 'Z';
}
bool IsOctalDigit(char c) {
    return c >= '0' && c <= '7';
}
bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// The index of the marker's "&", walking past "&&" pairs; -1 when there is none.
int FindMarker(std::string_view s) {
    const std::size_t first = s.find(kHotkey);
    if (first == std::string::npos) return -1;
    // True while the number of "&" read so far is odd, so that the next other character is the
    // marked one. In "a&&b&c" the pair at 1 and 2 turns it off and the "&" at 4 turns it on again,
    // giving 4. A "&" that ends the text marks nothing.
    bool on = true;
    for (std::size_t i = first + 1; i < s.size(); ++i) {
        if (s[i] == kHotkey)
            on = !on;
        else if (on)
            return static_cast<int>(i - 1);
    }
    return -1;
}

// The double-byte marker "(&X)" around the "&" at `amp`, with the space before it: its first index,
// or -1 when the text has no such marker there.
int FindDoubleByteMarker(std::string_view s, std::size_t amp) {
    // Two bytes before the "&" leave one in front of the "(", which keeps s[open - 1] in range. In
    // "Open (&O)" the "&" is at 6 and the result is 4, the space; FindHotkey then gives the length
    // 6 + 3 - 4 = 5.
    if (amp <= 1 || amp + 2 >= s.size()) return -1;
    if (s[amp - 1] != '(' || !IsUpperLetter(s[amp + 1]) || s[amp + 2] != ')') return -1;
    const std::size_t open = amp - 1;
    return static_cast<int>(s[open - 1] == ' ' ? open - 1 : open);
}

// The extent of the escape that starts with the backslash at `p`, as UnescapeRcString reads it.
struct Escape {
    std::size_t end;
    bool isBackslash; // a numeric escape whose value is a backslash
};

Escape ReadEscape(const std::string& s, std::size_t p, const CCodePageString& text) {
    const std::size_t next = p + 1;
    const bool dbcs = text.IsDoubleByte();
    auto single = [&](std::size_t i) {
        return !(dbcs && i + 1 < s.size() && IsLeadByte(text.GetLanguage(), static_cast<BYTE>(s[i])));
    };
    if (next >= s.size()) return {s.size(), false};
    if (single(next) && IsOctalDigit(s[next])) {
        std::size_t end = next + 1;
        while (end < s.size() && end < next + 3 && single(end) && IsOctalDigit(s[end]))
            ++end;
        // Only the low byte counts, so "\534" (348, or 0x15C) is a backslash just as "\134" is.
        return {end, (ParseOctal(s.substr(p, end - p)) & 0xFF) == kBackslash};
    }
    if (single(next) && (s[next] == 'x' || s[next] == 'X')) {
        if (next + 1 >= s.size()) return {s.size(), false};
        std::size_t end = next + 1;
        while (end < s.size() && end < next + 3 && single(end) && IsHexDigit(s[end]))
            ++end;
        return {end, ParseHex(s.substr(p, end - p)) == static_cast<int>(kBackslash)};
    }
    // A double-byte character after the backslash is passed whole, so its second byte is not taken
    // for the start of another escape.
    return {next + (single(next) ? 1 : 2), false};
}

} // namespace

CHotkeyPlace FindHotkey(std::string_view text, bool doubleByte) {
    const int amp = FindMarker(text);
    if (amp < 0) return {};
    if (doubleByte) {
        const int dbcsStart = FindDoubleByteMarker(text, static_cast<std::size_t>(amp));
        if (dbcsStart >= 0) return {dbcsStart, static_cast<std::size_t>(amp + 3 - dbcsStart)};
    }
    return {amp, 1};
}

int StripHotkey(CCodePageString& text, std::string& marker) {
    const std::string_view s = text.GetText().view();
    const CHotkeyPlace place = FindHotkey(s, text.IsDoubleByte());
    if (place.start < 0) return -1;
    const std::size_t start = static_cast<std::size_t>(place.start);
    std::string rest(s);
    marker = rest.substr(start, place.length);
    rest.erase(start, place.length);
    text.SetText(std::move(rest));
    return place.start;
}

std::string InsertHotkey(const std::string& text, int position, const std::string& marker) {
    if (position < 0) return text;
    std::string out = text;
    // std::string::insert throws for a position past the end, which a text shorter than the
    // marker's own could cause.
    out.insert(std::min(static_cast<std::size_t>(position), out.size()), marker);
    return out;
}

CCodePageString DecodeLeverageEscapes(const CCodePageString& text) {
    const std::string& s = text.GetText();
    if (s.find('\\') == std::string::npos) return text;
    // Decode piece by piece, keeping every escape of a backslash as it was written.
    std::string out;
    std::size_t from = 0;
    std::size_t p = 0;
    const bool dbcs = text.IsDoubleByte();
    auto flush = [&](std::size_t to) {
        if (to > from)
            out += UnescapeRcString(CCodePageString(s.substr(from, to - from), text.GetLanguage())).GetText();
    };
    while (p < s.size()) {
        // In some double-byte code pages a second byte can equal the backslash, so both bytes are
        // passed together.
        if (dbcs && p + 1 < s.size() && IsLeadByte(text.GetLanguage(), static_cast<BYTE>(s[p]))) {
            p += 2;
            continue;
        }
        if (s[p] != '\\') {
            ++p;
            continue;
        }
        const Escape escape = ReadEscape(s, p, text);
        if (escape.isBackslash) {
            // The pending text goes out first to keep the order. For "a\x5Cb\x41", "a" is flushed,
            // "\x5C" is copied as written and "b\x41" waits for the last flush, giving "a\x5CbA".
            flush(p);
            out.append(s, p, escape.end - p);
            from = escape.end;
        }
        p = escape.end;
    }
    flush(s.size());
    CCodePageString result(std::move(out), text.GetLanguage());
    result.SetCharacterMode(text.GetCharacterMode());
    return result;
}

std::string MakeDoubleByteMarker(const std::string& letter) {
    return " (&" + letter + ")";
}

std::size_t TrailingPunctuationStart(const std::string& text) {
    // "Name:" gives 4; a text of nothing but these characters gives 0.
    std::size_t start = text.size();
    while (start > 0 && (text[start - 1] == '.' || text[start - 1] == ':'))
        --start;
    return start;
}
