#include "editors/celltext.h"

#include "model/textfuncs.h"
#include "model/textpiece.h"
#include "platform/nls/nls.h"

UINT CodePageOf(LCID lcid) {
    const int page = GetAnsiCodePage(lcid);
    return page > 0 ? UINT(page) : nls::GetSystemCodePage();
}

namespace {

// Whether every byte is a 7-bit character, which every ANSI code page reads alike.
bool IsSevenBit(const std::string& bytes) {
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

} // namespace

QString FromCodePage(const std::string& bytes, LCID lcid) {
    return FromCodePage(bytes, lcid, 0);
}

QString FromCodePage(const std::string& bytes, LCID lcid, UINT textPage) {
    // Most texts of a large table are plain ASCII: their cells are made without a conversion.
    if (IsSevenBit(bytes)) return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    std::u16string wide;
    const UINT page = textPage != 0 ? textPage : CodePageOf(lcid);
    if (!nls::MultiByteToWideChar(page, 0, bytes, wide)) return QString::fromLatin1(bytes);
    return QString::fromUtf16(wide.data(), qsizetype(wide.size()));
}

bool ToCodePage(const QString& text, LCID lcid, std::string& out) {
    const UINT page = CodePageOf(lcid);
    bool defaulted = false;
    if (!nls::WideCharToMultiByte(page, 0, ToU16(text), out, &defaulted) || defaulted) return false;
    if (!nls::IsDbcsCodePage(page)) return true;
    // The conversion keeps characters of the page's holes as the bytes they stand for (a lone lead byte
    // for U+00E9 in 932): such a text is no text of the page. It reads back otherwise, or ends in a lead
    // byte.
    std::size_t i = 0;
    while (i < out.size())
        i += ::IsDBCSLeadByteEx(page, BYTE(out[i])) ? 2 : 1;
    if (i != out.size()) return false;
    std::u16string back;
    return nls::MultiByteToWideChar(page, 0, out, back) && back == ToU16(text);
}

QString CellTextOf(const std::string& symbolOrText, LCID lcid) {
    std::string text = symbolOrText;
    StripQuotes(text);
    return FromCodePage(text, lcid);
}

QString CellTextOf(const CTextPiece& piece, LCID lcid) {
    std::string text = piece.GetSymbolOrText();
    StripQuotes(text);
    return FromCodePage(text, lcid, piece.IsSymbol() ? 0 : piece.GetTextPage());
}

std::u16string ToU16(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size()));
}
