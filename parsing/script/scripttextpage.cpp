/*
 * Rewrites a script text into the page of the script's language where that loses nothing;
 * otherwise the bytes stay and the piece is marked with the page they are in.
 */
#include "parsing/script/scripttextpage.h"

#include <algorithm>
#include <string>

#include "model/logging.h"
#include "model/textpiece.h"
#include "parsing/script/codepagemap.h"
#include "parsing/script/parsemessages.h"
#include "platform/core/resstrings.h"
#include "platform/nls/nls.h"
#include "platform/nls/textpage.h"
#include "resources/stringids.h"

CScriptTextPage::CScriptTextPage(const CRunContext& run, LCID language)
    : m_run(run), m_languagePage(nls::TextCodePage(language)) {}

void CScriptTextPage::Convert(CTextPiece& piece, UINT pageInForce, CCodePageMap* pages) const {
    const std::string bytes = piece.GetText();
    // Bytes below 0x80 are taken to read the same in both pages, so an ASCII or empty text needs
    // neither check nor mark.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return;
    if (!nls::IsValidText(pageInForce, bytes)) {
        ReportParseError(m_run,
                         FormatParseText(LoadResString(IDS_TEXT_INVALID_IN_CODE_PAGE).c_str(),
                                         static_cast<unsigned>(pageInForce)),
                         sevWarning, &piece);
    } else {
        std::string converted;
        // A conversion that is not exact falls through to the marking below without a warning.
        if (nls::ConvertExactly(pageInForce, m_languagePage, bytes, converted)) {
            piece.SetText(converted);
            return;
        }
    }
    piece.SetTextPage(pageInForce);
    if (pages) pages->NoteKeptText(piece.GetFileKey(), piece.GetStartLine(), static_cast<int>(pageInForce));
}
