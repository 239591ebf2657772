#include "project/findmatcher.h"

#include <clocale>
#include <cwctype>
#include <locale.h>

#include "model/textfuncs.h"
#include "platform/nls/nls.h"

namespace {

UINT CodePageOfLanguage(LCID lcid) {
    const int page = GetAnsiCodePage(lcid);
    return page > 0 ? UINT(page) : nls::GetSystemCodePage();
}

// Lower case of one UTF-16 unit by the C library's Unicode tables (surrogates stay as they are).
char16_t Lower(char16_t c) {
    if (c < 0x80) return (c >= u'A' && c <= u'Z') ? char16_t(c + (u'a' - u'A')) : c;
    if (c >= 0xD800 && c <= 0xDFFF) return c;
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
    if (!utf8) return c;
    const wint_t lower = towlower_l(wint_t(c), utf8);
    return lower <= 0xFFFF ? char16_t(lower) : c;
}

} // namespace

std::u16string DecodeModelText(const std::string& text, LCID lcid, bool* quoted) {
    const bool inQuotes = text.size() >= 2 && text.front() == '"' && text.back() == '"';
    if (quoted) *quoted = inQuotes;
    const std::string_view body =
        inQuotes ? std::string_view(text).substr(1, text.size() - 2) : std::string_view(text);
    std::u16string wide;
    if (!nls::MultiByteToWideChar(CodePageOfLanguage(lcid), 0, body, wide))
        wide.assign(body.begin(), body.end());
    return wide;
}

bool EncodeModelText(const std::u16string& text, LCID lcid, std::string& out) {
    const UINT page = CodePageOfLanguage(lcid);
    bool defaulted = false;
    if (!nls::WideCharToMultiByte(page, 0, text, out, &defaulted) || defaulted) return false;
    // A character in a hole of a double-byte page comes out as bytes that read back as something else.
    std::u16string back;
    return nls::MultiByteToWideChar(page, 0, out, back) && back == text;
}

CFindMatcher::CFindMatcher(const std::string& findUtf8, bool ignoreHotkeys) : m_ignoreHotkeys(ignoreHotkeys) {
    // The find text is taken as typed: its '&' characters are literal.
    for (char16_t c : nls::Utf8ToUtf16(findUtf8))
        m_pattern.push_back(Lower(c));
}

CFindMatcher::Folded CFindMatcher::Fold(const std::u16string& text) const {
    Folded f;
    f.chars.reserve(text.size());
    bool marker = false;
    std::size_t markerAt = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::size_t from = i;
        if (m_ignoreHotkeys && text[i] == u'&') {
            if (i + 1 < text.size() && text[i + 1] == u'&') {
                ++i; // "&&": one literal '&' spanning both
            } else {
                marker = true;
                markerAt = i;
                continue;
            }
        }
        if (marker) from = markerAt;
        f.chars.push_back(Lower(text[i]));
        f.start.push_back(from);
        f.end.push_back(i + 1);
        f.marker.push_back(marker);
        marker = false;
    }
    return f;
}

std::size_t CFindMatcher::FindFrom(const std::u16string& folded, std::size_t from) const {
    return folded.find(m_pattern, from);
}

bool CFindMatcher::Matches(const std::u16string& text) const {
    if (m_pattern.empty()) return false;
    return FindFrom(Fold(text).chars, 0) != std::u16string::npos;
}

std::u16string CFindMatcher::ReplaceAll(const std::u16string& text, const std::u16string& replacement,
                                        int& count) const {
    count = 0;
    if (m_pattern.empty()) return text;
    const Folded f = Fold(text);
    std::u16string result;
    std::size_t copied = 0; // text copied up to here
    std::size_t pos = FindFrom(f.chars, 0);
    while (pos != std::u16string::npos) {
        const std::size_t last = pos + m_pattern.size() - 1;
        bool heldMarker = false;
        for (std::size_t k = pos; k <= last; ++k)
            heldMarker = heldMarker || f.marker[k];
        result.append(text, copied, f.start[pos] - copied);
        if (heldMarker && !replacement.empty()) result.push_back(u'&');
        result += replacement;
        copied = f.end[last];
        ++count;
        pos = FindFrom(f.chars, last + 1);
    }
    result.append(text, copied, std::u16string::npos);
    return result;
}
