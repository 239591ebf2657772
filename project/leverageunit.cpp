/*
 * Builds and keeps the two sides of a translation unit, each as a piece close to the written text
 * and a form for comparing. Fill, SetSourceText and SetTargetText all end in FillSide, which sets
 * a side's piece, form, hotkey position and marker together so that they agree. SetLanguages runs
 * the same path again, because the language decides how a marker is recognized. The remaining
 * methods read these members.
 */
#include "project/leverageunit.h"

#include "model/textfuncs.h"
#include "project/leveragetext.h"
#include "project/textunittype.h"

namespace {

// The text without one pair of surrounding double quotes.
std::string_view WithoutQuotePair(std::string_view text) {
    // The length check keeps a single quote character from counting as both the opening and the
    // closing one.
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') return text;
    return text.substr(1, text.size() - 2);
}

std::string Escaped(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        // Dump separates its fields with "|", so one inside a text is written as "\x7C"; control
        // characters are written the same way, which keeps the dump on one line. The unsigned type
        // of c keeps the index c >> 4 within 0 to 15 for bytes above 0x7F.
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
    Fill(kind, source, target);
}

void CLeverageUnit::Fill(int kind, const CTextPiece& source, const CTextPiece& target) {
    SetKind(kind);
    // Each side takes the piece's text (its symbol when it was written as one) without its quotes.
    FillSide(WithoutQuotePair(source.GetSymbolOrText()), source.GetLanguage(), false,
             {m_sourcePiece, m_sourceForm, m_sourceHotkeyPosition, m_sourceHotkeyMarker});
    // Set after FillSide, which puts back the file key the side had before.
    m_sourcePiece.SetFileKey(source.GetFileKey());
    const std::string_view targetText = WithoutQuotePair(target.GetSymbolOrText());
    if (targetText.empty()) {
        // A refilled unit would otherwise keep the translation of the one built before it.
        ClearTarget();
    } else {
        FillSide(targetText, target.GetLanguage(), false,
                 {m_targetPiece, m_targetForm, m_targetHotkeyPosition, m_targetHotkeyMarker});
        m_targetPiece.SetFileKey(target.GetFileKey());
    }
    SetControlSize(-1, -1);
}

void CLeverageUnit::ClearTarget() {
    m_targetPiece.Reset();
    m_targetForm.Reset();
    m_targetHotkeyPosition = -1;
    m_targetHotkeyMarker.clear();
}

void CLeverageUnit::SetKind(int kind) {
    // The range is checked before the cast, and the tag is then taken from the corrected kind, so
    // the two match for HasTag and HasKind.
    m_kind = (kind < TextHashDefine || kind > TextUnknown) ? TextUnknown : static_cast<TextUnitType>(kind);
    m_tag = GetTextUnitTypeTag(m_kind);
}

void CLeverageUnit::FillSide(std::string_view text, LCID language, bool characterMode, Side side) {
    // Saved across the Reset below, so a new text or language does not lose the side's file. The
    // text passed in must not point into side.piece, since the piece is reset before the text is
    // read.
    const DWORD key = side.piece.GetFileKey();
    side.piece.Reset();
    side.piece.SetLanguage(language);
    side.piece.SetText(text);
    side.piece.SetFileKey(key);
    // StripHotkey leaves the marker untouched when it finds none, so an earlier text's marker has
    // to go first.
    side.marker.clear();
    if (text.find('\\') == std::string_view::npos) {
        // Nothing to decode: the form is the text without its quotes and its hotkey marker, written
        // into the form's room.
        side.form.SetLanguage(language);
        side.form.SetCharacterMode(characterMode);
        const std::string_view inner = WithoutQuotePair(text);
        // The form already has the new language here, so IsDoubleByte answers for this text and
        // not for the previous one. With "Save &As" the position becomes 5, the marker "&" and the
        // form "Save As".
        const CHotkeyPlace hotkey = FindHotkey(inner, side.form.IsDoubleByte());
        side.position = hotkey.start;
        if (hotkey.start < 0) {
            side.form.SetText(inner);
            return;
        }
        const std::size_t start = static_cast<std::size_t>(hotkey.start);
        side.marker = inner.substr(start, hotkey.length);
        side.form.SetText(inner.substr(0, start));
        side.form.AppendText(inner.substr(start + hotkey.length));
        return;
    }
    CCodePageString whole(text, language);
    whole.SetCharacterMode(characterMode);
    // Decoding comes before the quotes and the hotkey are removed, because an escape can produce
    // either: "\x26Open" becomes "&Open", and then the form "Open" with its hotkey at 0.
    side.form = DecodeLeverageEscapes(whole);
    StripQuotesMbcs(side.form);
    side.position = StripHotkey(side.form, side.marker);
}

void CLeverageUnit::SetSourceText(const CCodePageString& text) {
    FillSide(text.GetText().view(), text.GetLanguage(), text.GetCharacterMode(),
             {m_sourcePiece, m_sourceForm, m_sourceHotkeyPosition, m_sourceHotkeyMarker});
}

bool CLeverageUnit::SetTargetText(const CCodePageString& text) {
    // An existing translation survives an empty text; ClearTarget is what removes one.
    if (text.IsEmpty()) return false;
    FillSide(text.GetText().view(), text.GetLanguage(), text.GetCharacterMode(),
             {m_targetPiece, m_targetForm, m_targetHotkeyPosition, m_targetHotkeyMarker});
    return true;
}

void CLeverageUnit::SetLanguages(int sourceLanguage, int targetLanguage) {
    // A new language can move the marker. "Open (&O)" has "&" at 6 in a single-byte language, but
    // " (&O)" at 4 in a double-byte one, and its form changes from "Open (O)" to "Open".
    if (m_sourcePiece.GetLanguage() != static_cast<LCID>(sourceLanguage))
        SetSourceText(CCodePageString(m_sourcePiece.GetText(), sourceLanguage));
    if (m_targetPiece.GetLanguage() != static_cast<LCID>(targetLanguage)) {
        // SetTargetText refuses an empty text, so a unit without a translation gets its target
        // language directly.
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
    // An empty tag would be found in every string, so a kind without a tag is ruled out before the
    // search.
    return !tag.empty() && HasTag(tag);
}

bool CLeverageUnit::IsSameAsSource() const {
    // The position tells "&Open" from "Open", whose forms are equal: 0 against -1. The markers
    // themselves are not compared.
    return m_sourceForm == m_targetForm && m_sourceHotkeyPosition == m_targetHotkeyPosition;
}

std::string CLeverageUnit::GetTargetWithHotkey() const {
    // Starts from the form, so the result has its escapes decoded and no surrounding quotes;
    // position -1 returns the form's text as it is.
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
