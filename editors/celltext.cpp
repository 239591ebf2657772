/*
 * Converts text between the model's code page bytes and the Unicode of the grid, in both
 * directions. Reading takes 7-bit text directly and sends the rest through TextToUnicode. Writing
 * tries the language's page first and then the page the row's text is kept in; CanStoreTyped and
 * TypedTarget share that path, so a text that passes the check can also be encoded.
 */
#include "editors/celltext.h"

#include "model/scriptquote.h"
#include "model/textfuncs.h"
#include "model/textpiece.h"
#include "model/textunicode.h"
#include "model/transpiece.h"
#include "platform/nls/nls.h"

UINT CodePageOf(LCID lcid) {
    return TextBytesPage(lcid);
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
    const std::u16string wide = TextToUnicode(bytes, lcid, textPage);
    return QString::fromUtf16(wide.data(), qsizetype(wide.size()));
}

bool ToCodePage(const QString& text, LCID lcid, std::string& out) {
    return UnicodeToPage(ToU16(text), CodePageOf(lcid), out);
}

bool ToTextPage(const QString& text, LCID lcid, UINT keptPage, std::string& out, UINT& page) {
    // Reset first, so the caller sees 0 after a failure as well as for the language's own page.
    page = 0;
    if (ToCodePage(text, lcid, out)) return true;
    // The kept page is tried only if there is one and it differs from the page that has just
    // failed.
    if (keptPage == 0 || keptPage == CodePageOf(lcid) || !UnicodeToPage(ToU16(text), keptPage, out))
        return false;
    page = keptPage;
    return true;
}

UINT KeptPageOf(const CTransPiece* row) {
    if (!row) return 0;
    const UINT target = row->GetTarget().GetTextPage();
    return target != 0 ? target : row->GetTextPage();
}

bool CanStoreTyped(const QString& text, LCID lcid, const CTransPiece* row) {
    std::string bytes;
    UINT page = 0;
    return ToTextPage(text, lcid, KeptPageOf(row), bytes, page);
}

bool TypedTarget(const QString& text, LCID lcid, const CTransPiece* row, CTextPiece& out) {
    std::string bytes;
    UINT page = 0;
    // On failure the caller's piece is left untouched.
    if (!ToTextPage(text, lcid, KeptPageOf(row), bytes, page)) return false;
    out = CTextPiece(lcid);
    // Quoting gets a language that matches the bytes: when the kept page was used, the language of
    // that page instead of the target's.
    out.SetText(QuoteScriptString(bytes, page != 0 ? LanguageOfPage(page) : lcid));
    out.SetTextPage(page);
    return true;
}

QString CellTextOf(const std::string& symbolOrText, LCID lcid) {
    std::string text = symbolOrText;
    StripQuotes(text);
    return FromCodePage(text, lcid);
}

QString CellTextOf(const CTextPiece& piece, LCID lcid) {
    std::string text = piece.GetSymbolOrText();
    StripQuotes(text);
    // The piece's page describes its text, so a symbol is read in the language's page.
    return FromCodePage(text, lcid, piece.IsSymbol() ? 0 : piece.GetTextPage());
}

std::u16string ToU16(const QString& text) {
    // The explicit length keeps embedded null characters.
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size()));
}
