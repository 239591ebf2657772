#include "project/leverageunit.h"

#include "model/textfuncs.h"
#include "project/leveragetext.h"
#include "project/textunittype.h"

namespace {

// The piece's text (its symbol when it was written as one) in its language, without one pair of
// surrounding quotes.
CCodePageString UnquotedText(const CTextPiece& piece) {
    CCodePageString text(piece.GetSymbolOrText(), piece.GetLanguage());
    StripQuotesMbcs(text);
    return text;
}

std::string Escaped(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        if (c < 0x20 || c >= 0x7F || c == '\\' || c == '|') {
            static const char hex[] = "0123456789ABCDEF";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

} // namespace

CLeverageUnit::CLeverageUnit(int kind, const CTextPiece& source, const CTextPiece& target) {
    SetKind(kind);
    SetSourceText(UnquotedText(source));
    m_sourcePiece.SetFileKey(source.GetFileKey());
    if (SetTargetText(UnquotedText(target))) m_targetPiece.SetFileKey(target.GetFileKey());
}

void CLeverageUnit::SetKind(int kind) {
    m_kind = (kind < TextHashDefine || kind > TextUnknown) ? TextUnknown : static_cast<TextUnitType>(kind);
    m_tag = GetTextUnitTypeTag(m_kind);
}

void CLeverageUnit::FillSide(const CCodePageString& text, Side side) {
    const DWORD key = side.piece.GetFileKey();
    side.piece = CTextPiece(text.GetLanguage());
    side.piece.SetText(text.GetText());
    side.piece.SetFileKey(key);
    side.form = DecodeLeverageEscapes(text);
    StripQuotesMbcs(side.form);
    side.marker.clear();
    side.position = StripHotkey(side.form, side.marker);
}

void CLeverageUnit::SetSourceText(const CCodePageString& text) {
    FillSide(text, {m_sourcePiece, m_sourceForm, m_sourceHotkeyPosition, m_sourceHotkeyMarker});
}

bool CLeverageUnit::SetTargetText(const CCodePageString& text) {
    if (text.IsEmpty()) return false;
    FillSide(text, {m_targetPiece, m_targetForm, m_targetHotkeyPosition, m_targetHotkeyMarker});
    return true;
}

void CLeverageUnit::SetLanguages(int sourceLanguage, int targetLanguage) {
    if (m_sourcePiece.GetLanguage() != static_cast<LCID>(sourceLanguage))
        SetSourceText(CCodePageString(m_sourcePiece.GetText(), sourceLanguage));
    if (m_targetPiece.GetLanguage() != static_cast<LCID>(targetLanguage)) {
        if (!SetTargetText(CCodePageString(m_targetPiece.GetText(), targetLanguage))) {
            m_targetPiece.SetLanguage(targetLanguage);
            m_targetForm.SetLanguage(targetLanguage);
        }
    }
}

bool CLeverageUnit::HasTag(const std::string& tag) const {
    return m_tag.find(tag) != std::string::npos;
}

bool CLeverageUnit::HasKind(int kind) const {
    const std::string& tag = GetTextUnitTypeTag(kind);
    return !tag.empty() && HasTag(tag);
}

bool CLeverageUnit::IsSameAsSource() const {
    return m_sourceForm == m_targetForm && m_sourceHotkeyPosition == m_targetHotkeyPosition;
}

std::string CLeverageUnit::GetTargetWithHotkey() const {
    return InsertHotkey(m_targetForm.GetText(), m_targetHotkeyPosition, m_targetHotkeyMarker);
}

std::string CLeverageUnit::Dump(const CFileTable& files) const {
    auto side = [&files](const CTextPiece& piece, const CCodePageString& form, int position,
                         const std::string& marker) {
        return "piece=" + Escaped(piece.GetText()) + "|lang=" + std::to_string(piece.GetLanguage()) +
               "|file=" + Escaped(piece.GetFileName(files)) + "|form=" + Escaped(form.GetText()) +
               "|formlang=" + std::to_string(form.GetLanguage()) + "|hotkey=" + std::to_string(position) +
               "|marker=" + Escaped(marker);
    };
    return m_tag + "|kind=" + std::to_string(m_kind) + "|size=" + std::to_string(m_controlWidth) + "x" +
           std::to_string(m_controlHeight) +
           "|source:" + side(m_sourcePiece, m_sourceForm, m_sourceHotkeyPosition, m_sourceHotkeyMarker) +
           "|target:" + side(m_targetPiece, m_targetForm, m_targetHotkeyPosition, m_targetHotkeyMarker);
}
