#include "model/wordcount.h"

#include <algorithm>

#include "model/codepagestring.h"
#include "model/textfuncs.h"
#include "model/textpiece.h"
#include "model/textunicode.h"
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

} // namespace

int CountWords(const CTextPiece& piece) {
    const UINT kept = piece.GetTextPage();
    if (kept == 0) return CountWords(piece.GetText(), piece.GetLanguage());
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

int CountWords(const std::string& text, LCID language) {
    if (text.empty()) return 0;
    const int lang = static_cast<int>(language);
    const bool dbcs = IsDbcsLanguage(lang);

    CCodePageString quoted(text, lang);
    StripQuotesMbcs(quoted);
    CCodePageString rest = UnescapeRcString(quoted);
    rest.SetLanguage(lang);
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
                while (q < length && q < p + 4 && IsDigitChar(rest.GetAt(q)))
                    ++q;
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
