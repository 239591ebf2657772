#include "model/textunicode.h"

#include "model/textfuncs.h"
#include "model/textpiece.h"
#include "platform/nls/nls.h"

UINT TextBytesPage(LCID lcid, UINT textPage) {
    if (textPage != 0) return textPage;
    const int page = GetAnsiCodePage(lcid);
    return page > 0 ? UINT(page) : nls::GetSystemCodePage();
}

std::u16string TextToUnicode(std::string_view bytes, LCID lcid, UINT textPage) {
    std::u16string wide;
    TextToUnicode(bytes, lcid, textPage, wide);
    return wide;
}

void TextToUnicode(std::string_view bytes, LCID lcid, UINT textPage, std::u16string& out) {
    if (nls::MultiByteToWideChar(TextBytesPage(lcid, textPage), 0, bytes, out)) return;
    out.clear();
    for (const char c : bytes)
        out.push_back(char16_t(static_cast<unsigned char>(c)));
}

std::u16string PieceTextToUnicode(const CTextPiece& piece) {
    return TextToUnicode(piece.GetSymbolOrText().view(), piece.GetLanguage(),
                         piece.IsSymbol() ? 0 : piece.GetTextPage());
}

bool UnicodeToPage(std::u16string_view text, UINT page, std::string& out) {
    bool defaulted = false;
    if (!nls::WideCharToMultiByte(page, 0, text, out, &defaulted) || defaulted) return false;
    if (!nls::IsDbcsCodePage(page)) return true;
    // The conversion keeps characters of the page's holes as the bytes they stand for (a lone lead byte
    // for U+00E9 in 932): such a text is no text of the page. It reads back otherwise, or ends in a lead
    // byte.
    std::size_t i = 0;
    while (i < out.size())
        i += ::IsDBCSLeadByteEx(page, BYTE(out[i])) ? 2 : 1;
    if (i != out.size()) return false;
    std::u16string back;
    return nls::MultiByteToWideChar(page, 0, out, back) && back == text;
}

LCID LanguageOfPage(UINT page) {
    return nls::LocaleOfCodePage(page);
}
