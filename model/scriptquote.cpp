#include "model/scriptquote.h"

#include "model/codepagestring.h"

namespace {

// The length in bytes of the character at `i`: 2 for a lead byte followed by a byte, else 1.
std::size_t CharLength(const std::string& text, std::size_t i, LCID lcid) {
    const bool lead = IsLeadByte(lcid, static_cast<BYTE>(text[i]));
    return lead && i + 1 < text.size() ? 2 : 1;
}

// An ASCII byte that a script string holds as it is.
bool IsPlainAscii(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 0x80 && c != '\\' && c != '"';
}

// Appends the safe body of `text` to `out`.
void AppendScriptStringBody(const std::string& text, LCID lcid, std::string& out) {
    std::size_t i = 0;
    while (i < text.size()) {
        // A run of ASCII bytes that need no escape goes over at once (no lead byte is ASCII).
        std::size_t plain = i;
        while (plain < text.size() && IsPlainAscii(text[plain]))
            ++plain;
        out.append(text, i, plain - i);
        i = plain;
        if (i == text.size()) break;
        const char c = text[i];
        if (c == '\\') {
            out += c;
            if (i + 1 == text.size()) {
                out += '\\'; // a lone backslash at the end would escape the closing quote
                break;
            }
            const std::size_t n = CharLength(text, i + 1, lcid);
            out.append(text, i + 1, n); // the escaped character stays as written
            i += 1 + n;
            continue;
        }
        if (c == '"') {
            out += "\"\"";
            // An already doubled quote stays one pair.
            i += (i + 1 < text.size() && text[i + 1] == '"') ? 2 : 1;
            continue;
        }
        const std::size_t n = CharLength(text, i, lcid);
        out.append(text, i, n);
        i += n;
    }
}

} // namespace

std::string MakeScriptStringBody(const std::string& text, LCID lcid) {
    std::string out;
    out.reserve(text.size() + 2);
    AppendScriptStringBody(text, lcid, out);
    return out;
}

std::string QuoteScriptString(const std::string& text, LCID lcid) {
    // Made in place: the quotes and the body in one string.
    constexpr std::size_t kQuotesAndRoom = 4;
    std::string out;
    out.reserve(text.size() + kQuotesAndRoom);
    out += '"';
    AppendScriptStringBody(text, lcid, out);
    out += '"';
    return out;
}
