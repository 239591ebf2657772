#include "project/pseudokeptspans.h"

#include <cctype>
#include <cstring>

#include "platform/nls/nls.h"

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsOctalDigit(char c) {
    return c >= '0' && c <= '7';
}
bool IsHexDigit(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}
bool IsOneOf(char c, const char* set) {
    return c != '\0' && std::strchr(set, c) != nullptr;
}

std::size_t SkipWhile(std::string_view text, std::size_t at, bool (*test)(char)) {
    while (at < text.size() && test(text[at]))
        ++at;
    return at;
}

// The end of the escape sequence that starts with the backslash at `at`.
std::size_t EscapeEnd(std::string_view text, std::size_t at) {
    const std::size_t next = at + 1;
    if (next >= text.size()) return next;
    if (text[next] == 'x' || text[next] == 'X') return SkipWhile(text, next + 1, IsHexDigit);
    if (IsOctalDigit(text[next])) {
        std::size_t end = next;
        while (end < text.size() && end < next + 3 && IsOctalDigit(text[end]))
            ++end;
        return end;
    }
    return next + 1;
}

// The end of a printf directive starting with the '%' at `at`, or `at` when none starts there:
// flags, width, precision, size prefix and conversion letter.
std::size_t PrintfEnd(std::string_view text, std::size_t at) {
    std::size_t i = at + 1;
    auto has = [&](const char* set) { return i < text.size() && IsOneOf(text[i], set); };
    while (has("-+ #0"))
        ++i;
    if (has("*"))
        ++i;
    else
        i = SkipWhile(text, i, IsDigit);
    if (has(".")) {
        ++i;
        if (has("*"))
            ++i;
        else
            i = SkipWhile(text, i, IsDigit);
    }
    if (text.compare(i, 3, "I64") == 0 || text.compare(i, 3, "I32") == 0)
        i += 3;
    else if (text.compare(i, 2, "ll") == 0 || text.compare(i, 2, "hh") == 0)
        i += 2;
    else if (has("hlLIwzjt"))
        ++i;
    return has("diouxXeEfFgGaAcCsSpnZ") ? i + 1 : at;
}

// The end of a FormatMessage insert ("%1", "%12!-10s!") starting with the '%' at `at`, or `at`.
std::size_t InsertEnd(std::string_view text, std::size_t at) {
    std::size_t i = at + 1;
    if (i >= text.size() || text[i] < '1' || text[i] > '9') return at;
    i = SkipWhile(text, i, IsDigit);
    if (i < text.size() && text[i] == '!') {
        const std::size_t close = text.find('!', i + 1);
        if (close != std::string_view::npos) return close + 1;
    }
    return i;
}

// The end of the format directive that starts with the '%' at `at`, or `at` when it starts none.
std::size_t FormatEnd(std::string_view text, std::size_t at) {
    if (at + 1 >= text.size()) return at;
    const char next = text[at + 1];
    if (IsOneOf(next, "%0.!ntrb")) return at + 2; // "%%" and FormatMessage's own
    if (next >= '1' && next <= '9') {
        // "%1!d!" and "%1" are inserts; "%10d" is a width, which FormatMessage would read as an
        // insert too: either way nothing of it may change.
        const std::size_t insert = InsertEnd(text, at);
        const std::size_t printf = PrintfEnd(text, at);
        return insert > printf ? insert : printf;
    }
    return PrintfEnd(text, at);
}

bool IsSpanStart(char c) {
    return c == '\\' || c == '"' || c == '&' || c == '%';
}

} // namespace

std::vector<CKeptSpan> FindKeptSpans(std::string_view text, unsigned codePage) {
    std::vector<CKeptSpan> spans;
    const bool doubleByte = nls::IsDbcsCodePage(codePage);
    for (std::size_t i = 0; i < text.size();) {
        // In a single-byte page only a backslash, a quote, an ampersand or a percent sign starts a span.
        if (!doubleByte) {
            while (i < text.size() && !IsSpanStart(text[i]))
                ++i;
            if (i == text.size()) break;
        }
        const char c = text[i];
        if (doubleByte && IsDBCSLeadByteEx(codePage, static_cast<BYTE>(c)) && i + 1 < text.size()) {
            i += 2;
            continue;
        }
        std::size_t end = i;
        if (c == '\\')
            end = EscapeEnd(text, i);
        else if ((c == '"' || c == '&') && i + 1 < text.size() && text[i + 1] == c)
            end = i + 2;
        else if (c == '%')
            end = FormatEnd(text, i);
        if (end > i) {
            spans.push_back({i, end});
            i = end;
        } else {
            ++i;
        }
    }
    return spans;
}
