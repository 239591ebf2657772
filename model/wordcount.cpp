#include "model/wordcount.h"

#include "model/codepagestring.h"

namespace {

bool IsOctalDigit(char c) { return c >= '0' && c <= '7'; }
bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

// Decodes the numeric escapes of a script string as the compiler sees them (octal and hexadecimal
// escapes of printable characters other than the double quote become that byte; every other escape
// stays as written). The second byte of a double-byte character is never taken for a backslash.
std::string DecodeNumericEscapes(const std::string& s, int language) {
    const bool dbcs = IsDbcsLanguage(language);
    std::string out;
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (dbcs && IsLeadByte(language, c) && i + 1 < s.size()) {
            out.append(s, i, 2);
            i += 2;
            continue;
        }
        if (c != '\\' || i + 1 >= s.size()) {
            out += s[i++];
            continue;
        }
        char next = s[i + 1];
        if (IsOctalDigit(next)) {
            std::size_t j = i + 1;
            int v = 0;
            while (j < s.size() && j < i + 4 && IsOctalDigit(s[j])) v = v * 8 + (s[j++] - '0');
            if (v < 32 || v == 34)
                out.append(s, i, j - i);
            else
                out += static_cast<char>(v & 0xFF);
            i = j;
        } else if (next == 'x' || next == 'X') {
            if (i + 2 == s.size()) {
                out.append(s, i, 2);
                break;
            }
            std::size_t j = i + 2;
            int v = 0;
            while (j < s.size() && j < i + 4 && IsHexDigit(s[j])) v = v * 16 + HexValue(s[j++]);
            if (v < 32 || v == 34)
                out.append(s, i, j - i);
            else
                out += static_cast<char>(v);
            i = j;
        } else {
            // Any other escape stays as written. A double-byte character after the backslash is
            // copied whole on the next round.
            out += s[i++];
            if (!(dbcs && IsLeadByte(language, static_cast<unsigned char>(next)))) out += s[i++];
        }
    }
    return out;
}

bool IsDigitChar(const CCodePageString& ch) { return ch.GetText().size() == 1 && ch.GetText()[0] >= '0' && ch.GetText()[0] <= '9'; }

} // namespace

int CountWords(const std::string& text, LCID language) {
    if (text.empty()) return 0;
    const int lang = static_cast<int>(language);
    const bool dbcs = IsDbcsLanguage(lang);

    std::string body = text;
    if (body.size() >= 2 && body.front() == '"' && body.back() == '"') body = body.substr(1, body.size() - 2);
    CCodePageString rest(DecodeNumericEscapes(body, lang), lang);
    rest.SetCharacterMode(dbcs);

    int count = 0;
    bool pending = false;
    // Counts what precedes a separator at position p.
    auto countPreceding = [&](int p) {
        if (p > 0) count += dbcs ? p : 1;
    };
    static const std::string separators = " \\+.,;:";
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
            if (n.size() == 1 && std::string("abfnrtv").find(n[0]) != std::string::npos) {
                countPreceding(p);
                pending = false;
                rest = rest.Mid(p + 2);
            } else if (IsDigitChar(next)) {
                int q = p + 1;
                while (q < length && q < p + 4 && IsDigitChar(rest.GetAt(q))) ++q;
                countPreceding(p);
                pending = false;
                rest = rest.Mid(q);
            } else {
                pending = true;
                rest = rest.Mid(p + 2);
            }
        } else {
            countPreceding(p);
            pending = false;
            rest = rest.Mid(p + 1);
        }
    }
    if (dbcs) {
        if (!rest.IsEmpty()) count += rest.CountCharacters();
    } else if (!rest.IsEmpty() || pending) {
        ++count;
    }
    return count;
}
