/*
 * Decodes stored text to UTF-16, compares it with a find text without regard to case, and splices
 * replacements into it. A text is first read into characters that each remember the span they were
 * written as; folding then lowers their case and drops hotkey markers. The search runs over the
 * folded characters only, and the spans lead each match back to the body, so that what lies
 * outside the matches is copied untouched. Find text and body pass through the same lowering, on
 * which the comparison rests.
 */
#include "project/findmatcher.h"

#include <clocale>
#include <cwctype>
#include <locale.h>

#include "model/textfuncs.h"
#include "model/textunicode.h"
#include "platform/core/asciicase.h"
#include "platform/core/hexdigit.h"
#include "platform/nls/nls.h"

namespace {

// Lower case of one UTF-16 unit by the C library's Unicode tables (surrogates stay as they are).
char16_t Lower(char16_t c) {
    if (c < 0x80) return AsciiLowerChar(c);
    // Half of a surrogate pair has no case of its own, so characters written as pairs are compared
    // exactly.
    if (c >= 0xD800 && c <= 0xDFFF) return c;
    // Made once, at the first character outside ASCII, and kept for the life of the process. Where
    // the locale cannot be had, such characters keep their case and match only as written.
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
    if (!utf8) return c;
    const wint_t lower = towlower_l(wint_t(c), utf8);
    // One unit must give one unit, since Fold writes the result at the index it read from; a lower
    // case that needs more than 16 bits is passed over.
    return lower <= 0xFFFF ? char16_t(lower) : c;
}

} // namespace

std::u16string DecodeModelText(const std::string& text, LCID lcid, UINT textPage, bool* quoted) {
    std::u16string out;
    DecodeModelText(text, lcid, textPage, quoted, out);
    return out;
}

void DecodeModelText(const std::string& text, LCID lcid, UINT textPage, bool* quoted, std::u16string& out) {
    // The length test keeps a text that is a single quote from counting as its own opening and
    // closing quote.
    const bool inQuotes = text.size() >= 2 && text.front() == '"' && text.back() == '"';
    if (quoted) *quoted = inQuotes;
    const std::string_view body =
        inQuotes ? std::string_view(text).substr(1, text.size() - 2) : std::string_view(text);
    TextToUnicode(body, lcid, textPage, out);
}

bool EncodeModelText(const std::u16string& text, LCID lcid, std::string& out) {
    return UnicodeToPage(text, TextBytesPage(lcid), out);
}

namespace {

bool IsOctal(char16_t c) {
    return c >= u'0' && c <= u'7';
}

constexpr std::size_t kOctalDigits = 3; // "\101"
constexpr std::size_t kHexDigits = 2;   // "\x41", one byte of a narrow string

// The character a backslash escape at `at` stands for; `end` gets the index past the escape.
char16_t ReadEscape(const std::u16string& body, std::size_t at, std::size_t& end) {
    // The caller makes sure that a character follows the backslash, so body[p] exists here.
    std::size_t p = at + 1;
    if (IsOctal(body[p])) {
        unsigned value = 0;
        // At most three digits are taken: "\101" gives 1*64 + 0*8 + 1 = 65, 'A', and in "\1012"
        // the '2' stays a character of its own. Three digits can reach 511, hence the mask to one
        // byte below.
        for (; p < body.size() && p < at + 1 + kOctalDigits && IsOctal(body[p]); ++p)
            value = value * 8 + unsigned(body[p] - u'0');
        end = p;
        return char16_t(value & 0xFF);
    }
    if (body[p] == u'x' && p + 1 < body.size() && HexDigitValue(body[p + 1]) >= 0) {
        unsigned value = 0;
        // p steps over the 'x' first, so the limit at + 4 allows two digits: "\x41" gives 4*16 + 1
        // = 65. An 'x' without a hex digit after it does not get here and is read as a plain 'x'.
        for (++p; p < body.size() && p < at + 2 + kHexDigits && HexDigitValue(body[p]) >= 0; ++p)
            value = value * 16 + unsigned(HexDigitValue(body[p]));
        end = p;
        return char16_t(value);
    }
    end = p + 1;
    switch (body[p]) {
    case u'a':
        return u'\a';
    case u'b':
        return u'\b';
    case u'f':
        return u'\f';
    case u'n':
        return u'\n';
    case u'r':
        return u'\r';
    case u't':
        return u'\t';
    case u'v':
        return u'\v';
    default:
        return body[p];
    }
}

// The characters of `body` read with its escapes into `seen`; with `quotes` a doubled quote is one and
// the join of two adjacent strings stands for nothing.
void ReadChars(const std::u16string& body, bool escapes, bool quotes, std::vector<SeenChar>& seen) {
    seen.clear();
    seen.reserve(body.size());
    std::size_t i = 0;
    while (i < body.size()) {
        if (quotes && body[i] == u'"') {
            if (i + 1 < body.size() && body[i + 1] == u'"') {
                seen.push_back({u'"', i, i + 2});
                i += 2;
                continue;
            }
            // A join yields no character, so a match can run across it; ReplaceAll then drops the
            // join together with the matched text. A quote that is neither doubled nor part of a
            // join falls through and stands for itself.
            if (const std::size_t join = JoinLength(body, i)) {
                i += join;
                continue;
            }
        }
        // A backslash at the very end has nothing to escape and is kept as a character.
        if (escapes && body[i] == u'\\' && i + 1 < body.size()) {
            std::size_t end = i;
            const char16_t c = ReadEscape(body, i, end);
            seen.push_back({c, i, end});
            i = end;
            continue;
        }
        seen.push_back({body[i], i, i + 1});
        ++i;
    }
}

std::vector<SeenChar> ReadChars(const std::u16string& body, bool escapes, bool quotes) {
    std::vector<SeenChar> seen;
    ReadChars(body, escapes, quotes, seen);
    return seen;
}

std::u16string CharsOf(const std::vector<SeenChar>& seen) {
    std::u16string text;
    text.reserve(seen.size());
    for (const SeenChar& s : seen)
        text.push_back(s.c);
    return text;
}

// A single '&' (not one of a "&&" pair) in the text.
bool HasHotkeyMarker(const std::u16string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'&') continue;
        // Skipping the second '&' of a pair keeps it from being taken for a marker: "&&&F" is a
        // pair and then a marker.
        if (i + 1 < text.size() && text[i + 1] == u'&')
            ++i;
        else
            return true;
    }
    return false;
}

} // namespace

std::vector<SeenChar> ReadSeenChars(const std::u16string& body, TextForm form) {
    const bool script = form == TextForm::Script;
    return ReadChars(body, script, script);
}

std::u16string WriteScriptChars(const std::u16string& seen) {
    static constexpr char16_t kOctal[] = u"01234567";
    std::u16string out;
    out.reserve(seen.size());
    for (char16_t c : seen) {
        if (c == u'"') {
            out += u"\"\"";
        } else if (const char16_t* escape = EscapeOf(c)) {
            out += escape;
        } else if (c < u' ') {
            // Three digits are written even for small values, because ReadEscape stops after
            // three: character 1 followed by '2' becomes "\0012" and reads back as the same two
            // characters.
            out += u'\\';
            out += kOctal[(c >> 6) & 7];
            out += kOctal[(c >> 3) & 7];
            out += kOctal[c & 7];
        } else {
            out += c;
        }
    }
    return out;
}

std::u16string ReadTypedText(const std::string& utf8) {
    return CharsOf(ReadChars(nls::Utf8ToUtf16(utf8), true, false));
}

CFindMatcher::CFindMatcher(const std::string& findUtf8, bool ignoreHotkeys) : m_ignoreHotkeys(ignoreHotkeys) {
    // The find text is taken as typed: its '&' characters are literal.
    for (char16_t c : ReadTypedText(findUtf8))
        m_pattern.push_back(Lower(c));
}

void CFindMatcher::Fold(const std::u16string& text, TextForm form, CFolded& f) const {
    const bool script = form == TextForm::Script;
    // Most texts: each character stands for itself, at its own place (no spans are kept for them). The
    // ASCII letters are folded in one walk without branches, the other characters after it.
    f.chars.resize(text.size());
    // Both are 0 or 1 and serve as masks in the loop, in place of branches.
    const unsigned inScript = script, hotkeys = m_ignoreHotkeys;
    unsigned otherwise = 0, any = 0;
    const char16_t* from = text.data();
    char16_t* to = f.chars.data();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = from[i];
        // An escape or quote of a script string, a hotkey marker to pass over: read otherwise.
        otherwise |=
            (inScript & (unsigned(c == u'\\') | unsigned(c == u'"'))) | (hotkeys & unsigned(c == u'&'));
        // The OR of the units reaches 0x80 exactly when one of them does, so a pure ASCII text
        // skips the second walk.
        any |= c;
        to[i] = AsciiLowerChar(c);
    }
    // From here on At makes up the spans itself; what an earlier text left in f.seen and f.spans
    // is not read.
    f.asWritten = otherwise == 0;
    if (f.asWritten) {
        if (any >= 0x80)
            for (std::size_t i = 0; i < text.size(); ++i)
                if (text[i] >= 0x80) f.chars[i] = Lower(text[i]);
        return;
    }
    ReadChars(text, script, script, f.seen);
    const std::vector<SeenChar>& seen = f.seen;
    f.chars.clear();
    f.spans.clear();
    f.chars.reserve(seen.size());
    f.spans.reserve(seen.size());
    bool marker = false;
    std::size_t markerAt = 0;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        std::size_t from = seen[i].start;
        // In "&File" the marker waits for the next character, so 'F' gets the span [0, 2) with its
        // marker noted; in "A&&B" the literal '&' gets [1, 3). A marker at the end of the text
        // finds no character to join, belongs to no span and is thus copied as it stands by
        // ReplaceAll.
        if (m_ignoreHotkeys && seen[i].c == u'&') {
            if (i + 1 < seen.size() && seen[i + 1].c == u'&') {
                ++i; // "&&": one literal '&' spanning both
            } else {
                marker = true;
                markerAt = from;
                continue;
            }
        }
        if (marker) from = markerAt;
        f.chars.push_back(Lower(seen[i].c));
        f.spans.push_back({from, seen[i].end, marker});
        marker = false;
    }
}

std::size_t CFindMatcher::FindFrom(const std::u16string& folded, std::size_t from) const {
    return folded.find(m_pattern, from);
}

bool CFindMatcher::Matches(const CFolded& folded) const {
    // An empty pattern would be found at any position, so it is defined to match nothing.
    if (m_pattern.empty()) return false;
    return FindFrom(folded.chars, 0) != std::u16string::npos;
}

bool CFindMatcher::Matches(const std::u16string& text, TextForm form) const {
    CFolded folded;
    Fold(text, form, folded);
    return Matches(folded);
}

std::u16string CFindMatcher::ReplaceAll(const std::u16string& text, TextForm form,
                                        const std::u16string& replacement, int& count) const {
    CFolded folded;
    Fold(text, form, folded);
    return ReplaceAll(text, folded, form, replacement, count);
}

std::u16string CFindMatcher::ReplaceAll(const std::u16string& text, const CFolded& f, TextForm form,
                                        const std::u16string& replacement, int& count) const {
    count = 0;
    if (m_pattern.empty()) return text;
    // The optional tells an unfilled cache from one made for an empty replacement, as
    // m_scriptWrittenOf starts out empty too. The cache changes inside a const method without a
    // lock, so one matcher must not replace on two threads at once.
    if (form == TextForm::Script && (!m_scriptWritten || m_scriptWrittenOf != replacement)) {
        m_scriptWrittenOf = replacement;
        m_scriptWritten = WriteScriptChars(replacement);
    }
    const std::u16string& written = form == TextForm::Script ? *m_scriptWritten : replacement;
    // A replacement that brings its own marker keeps only that one.
    const bool ownMarker = m_ignoreHotkeys && HasHotkeyMarker(replacement);
    std::u16string result;
    result.reserve(text.size());
    std::size_t copied = 0; // text copied up to here
    std::size_t pos = FindFrom(f.chars, 0);
    while (pos != std::u16string::npos) {
        const std::size_t last = pos + m_pattern.size() - 1;
        bool heldMarker = false;
        for (std::size_t k = pos; k <= last; ++k)
            heldMarker = heldMarker || f.At(k).marker;
        // With hotkeys ignored, replacing "open" by "Close" in "&Open file" matches folded
        // characters 0 to 3, whose spans cover [0, 5). The marker held there is put back first,
        // giving "&Close file"; the replacement "C&lose" would give "C&lose file".
        result.append(text, copied, f.At(pos).start - copied);
        // An empty replacement gets no marker back, since it would attach to whatever character
        // follows the removed text.
        if (heldMarker && !ownMarker && !replacement.empty()) result.push_back(u'&');
        result += written;
        copied = f.At(last).end;
        ++count;
        // The search goes on in the folded original, so a replacement that contains the find text
        // is not replaced again, and matches do not overlap: "aa" is found once in "aaa".
        pos = FindFrom(f.chars, last + 1);
    }
    result.append(text, copied, std::u16string::npos);
    return result;
}
