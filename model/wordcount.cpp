#include "model/wordcount.h"

#include "model/codepagestring.h"
#include "model/textfuncs.h"

namespace {

bool IsDigitChar(const CCodePageString& ch) {
    return ch.GetText().size() == 1 && ch.GetText()[0] >= '0' && ch.GetText()[0] <= '9';
}

} // namespace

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
