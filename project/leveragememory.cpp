/*
 * Looks up translations for texts in a store of leverage units and puts back the quotes and hotkey
 * marker that the lookup set aside. A text is reduced to its bare form, matched in the store, then
 * replaced by the target form in the target language. The matched unit and the counts go into a
 * lookup record, from which the size lookup later takes the control's width and height. The main
 * object keeps one such record, and each lookup share has its own, which is added back afterwards.
 * The language pair comes from a valid file header or else from the caller, and units added in
 * other languages are converted to it.
 */
#include "project/leveragememory.h"

#include <cstdlib>

#include "model/logging.h"
#include "model/runcontext.h"
#include "model/settingswitches.h"
#include "model/textfuncs.h"
#include "model/wordcount.h"
#include "platform/core/asciicase.h"
#include "project/leveragetext.h"
#include "project/levfile.h"

namespace lev = switches::Leverage;

namespace {

// The Leverage page's choice, in the command's settings, for a kind of text; none for kinds that are never
// leveraged.
bool IsKindSwitchedOn(const CRunContext& run, int kind) {
    // Several kinds can share one switch: a dialog's caption, items and strings go on and off
    // together, as do menu popups and items.
    switch (kind) {
    case TextHashDefine:
        return IsSwitchOn(run, lev::Defines);
    case TextResource:
        return IsSwitchOn(run, lev::UserResources);
    case TextStringTable:
        return IsSwitchOn(run, lev::StringTables);
    case TextMenuPopup:
    case TextMenuItem:
        return IsSwitchOn(run, lev::Menus);
    case TextDialogCaption:
    case TextDialogItem:
    case TextDialogString:
        return IsSwitchOn(run, lev::Dialogs);
    case TextVersionInfo:
        return IsSwitchOn(run, lev::VersionInfo);
    default:
        return false;
    }
}

// The letter of a hotkey marker of `text` (the character after the "&"), upper-cased when it is 'a' to
// 'z'; a whole double-byte character stays whole.
std::string HotkeyLetter(const CCodePageString& stripped, int position, const std::string& marker) {
    // A marker with its own letter, such as "(&F)", settles the matter: "F" comes from the marker
    // and the position is not used.
    const std::size_t amp = marker.find('&');
    if (amp != std::string::npos && amp + 1 < marker.size()) return marker.substr(amp + 1, 1);
    const std::string& s = stripped.GetText();
    const std::size_t p = static_cast<std::size_t>(position);
    if (p >= s.size()) return std::string();
    // A lead byte at the very end of the text has no second byte to take, so it counts as a single
    // character.
    const bool lead = stripped.IsDoubleByte() && p + 1 < s.size() &&
                      IsLeadByte(stripped.GetLanguage(), static_cast<BYTE>(s[p]));
    std::string letter = s.substr(p, lead ? 2 : 1);
    if (letter.size() == 1) letter[0] = AsciiUpperChar(letter[0]);
    return letter;
}

// Raises the number in the text to the value and tells whether it did: "50" against 60 becomes
// "60", while "80" stays. Text that is not a number reads as 0.
bool SetIfBelow(std::string& text, int value) {
    if (std::atoi(text.c_str()) >= value) return false;
    text = std::to_string(value);
    return true;
}

} // namespace

bool CLeverageMemory::Open(const std::string& path, CFileTable& files, std::string& error) {
    // A failed open returns before the languages and the last match are touched.
    if (!m_store.Open(path, files, error)) return false;
    TakeHeaderLanguages();
    return true;
}

std::string CLeverageMemory::GetFileBytes(const CFileTable& files) const {
    return levfile::Format(m_store.GetHeader(), m_store, files);
}

bool CLeverageMemory::RestoreFileBytes(const std::string& bytes, const std::string& name, CFileTable& files,
                                       std::string& error) {
    if (!m_store.Restore(bytes, name, files, error)) return false;
    TakeHeaderLanguages();
    return true;
}

void CLeverageMemory::TakeHeaderLanguages() {
    // The last match points to a unit of the store, whose content has just been replaced, so it
    // must not survive the load.
    m_record.lastMatched = nullptr;
    const CLevFileHeader& header = m_store.GetHeader();
    // A header with an invalid or identical pair leaves the current languages in force, and
    // SetLanguages may still change them.
    m_languagesFromFile = IsValidLocaleId(header.sourceLcid) && IsValidLocaleId(header.targetLcid) &&
                          header.sourceLcid != header.targetLcid;
    if (m_languagesFromFile) {
        m_sourceLcid = header.sourceLcid;
        m_targetLcid = header.targetLcid;
    }
}

bool CLeverageMemory::Create(const std::string& path, CFileTable& files, std::string& error) {
    // The header is set first so that the store has the current pair when it creates the file.
    m_store.SetHeader({m_sourceLcid, m_targetLcid});
    return m_store.Create(path, files, error);
}

bool CLeverageMemory::CreateTemporary(const std::string& path, CFileTable& files, std::string& error) {
    m_store.SetHeader({m_sourceLcid, m_targetLcid});
    return m_store.Create(path, files, error, FileFlush::NotNeeded);
}

bool CLeverageMemory::Close(std::string& error) {
    return m_store.Close(error);
}

bool CLeverageMemory::Open(const CRunContext& run, const std::string& path) {
    // Set before opening. The error text goes to the log here, and the caller learns only of
    // success or failure.
    m_store.ReportClosingTo(run);
    std::string error;
    if (Open(path, run.Files(), error)) return true;
    LogMessage(run, error);
    return false;
}

bool CLeverageMemory::Create(const CRunContext& run, const std::string& path) {
    m_store.ReportClosingTo(run);
    std::string error;
    if (Create(path, run.Files(), error)) return true;
    LogMessage(run, error);
    return false;
}

void CLeverageMemory::Close(const CRunContext& run) {
    m_store.Close(run);
}

bool CLeverageMemory::SetLanguages(LCID sourceLcid, LCID targetLcid) {
    if (!IsValidLocaleId(sourceLcid) || !IsValidLocaleId(targetLcid) || sourceLcid == targetLcid)
        return false;
    // Once a file has fixed the pair, the call only confirms it: the same two languages succeed,
    // others are refused and nothing changes.
    if (m_languagesFromFile) return sourceLcid == m_sourceLcid && targetLcid == m_targetLcid;
    m_sourceLcid = sourceLcid;
    m_targetLcid = targetLcid;
    m_store.SetHeader({sourceLcid, targetLcid});
    return true;
}

bool CLeverageMemory::HasLanguagesOf(const CLeverageUnit& unit, bool ignoreTarget) const {
    return unit.GetSourcePiece().GetLanguage() == m_sourceLcid &&
           (ignoreTarget || unit.GetTargetPiece().GetLanguage() == m_targetLcid);
}

void CLeverageMemory::AddUnit(int kind, const CTextPiece& source, const CTextPiece& target, int width,
                              int height) {
    // The unit is built in a member reused from call to call, so calls on one object must not
    // overlap.
    m_building.Fill(kind, source, target);
    m_building.SetControlSize(width, height);
    AddUnit(m_building);
}

bool CLeverageMemory::AddUnit(const CLeverageUnit& unit) {
    if (unit.GetSourceForm().IsEmpty() || !unit.HasTranslation()) return false;
    if (HasLanguagesOf(unit, false)) {
        m_store.Add(unit);
    } else {
        // The caller's unit stays as it is; a copy takes the memory's languages. Its forms are
        // checked again, since the change may leave nothing to store.
        CLeverageUnit copy(unit);
        copy.SetLanguages(static_cast<int>(m_sourceLcid), static_cast<int>(m_targetLcid));
        if (copy.GetSourceForm().IsEmpty() || !copy.HasTranslation()) return false;
        m_store.Add(copy);
    }
    ++m_unitsAdded;
    return false;
}

bool CLeverageMemory::Leverage(const CRunContext& run, CCodePageString& text, int kind) {
    return Leverage(run, text, kind, m_record);
}

bool CLeverageMemory::Leverage(const CRunContext& run, CCodePageString& text, int kind,
                               CLookupRecord& record) const {
    if (text.IsEmpty() || kind < TextHashDefine || kind >= TextUnknown) return false;
    if (!IsKindSwitchedOn(run, kind)) return false;
    const std::string_view bytes = text.GetText().view();
    // Stays -1 unless a hotkey is stripped below; that later decides whether the translation gets
    // a marker.
    int position = -1;
    std::string letter;
    // The length check keeps a lone quote from counting as both the opening and the closing one.
    // For "Open" in quotes, 6 bytes, the form is the 4 bytes between them.
    bool quoted = bytes.size() >= 2 && bytes.front() == '"' && bytes.back() == '"';
    // Most texts have neither a hotkey marker nor an escape: their form is the text inside its quotes,
    // looked up as it stands.
    std::string_view formText = quoted ? bytes.substr(1, bytes.size() - 2) : bytes;
    // Declared outside the branch because formText may view its bytes until the lookup is done.
    CCodePageString form;
    if (bytes.find('&') != std::string_view::npos || bytes.find('\\') != std::string_view::npos) {
        CCodePageString work(text.GetText(), static_cast<int>(m_sourceLcid));
        std::string marker;
        position = StripHotkey(work, marker);
        if (position >= 0) letter = HotkeyLetter(work, position, marker);
        // Tested again, as removing the marker can change how the text ends. The quotes go before
        // the escapes are decoded, so a decoded quote is not mistaken for an enclosing one.
        quoted = work.GetByteLength() >= 2 && IsQuoted(work.GetText());
        if (quoted) StripQuotesMbcs(work);
        form = DecodeLeverageEscapes(work);
        formText = form.GetText().view();
    }
    const CLeverageUnit* unit = m_store.Lookup(formText, kind, !IsSwitchOn(run, lev::ContextSensitive));
    if (!unit) return false;
    // Counted while the text still holds the source; it is overwritten below.
    record.wordsLeveraged += CountWords(text.GetText(), m_sourceLcid);
    std::string result = position < 0 ? unit->GetTargetForm().GetText() : RepairHotkey(*unit, letter);
    if (quoted) AddQuotes(result);
    record.lastMatched = unit;
    // Comes last: bytes, and formText on the short path, are views of the old text and must not be
    // read after this.
    text = CCodePageString(std::move(result), static_cast<int>(m_targetLcid));
    return true;
}

std::string CLeverageMemory::RepairHotkey(const CLeverageUnit& unit, const std::string& letter) const {
    // A hotkey in the unit's own translation wins, position 0 included. Otherwise a double-byte
    // target gets a marker with the source's letter before its trailing punctuation, and other
    // targets get "&" in front: "Datei" becomes "&Datei".
    if (unit.GetTargetHotkeyPosition() >= 0) return unit.GetTargetWithHotkey();
    const std::string& target = unit.GetTargetForm().GetText();
    if (IsDbcsLanguage(static_cast<int>(m_targetLcid)))
        return InsertHotkey(target, static_cast<int>(TrailingPunctuationStart(target)),
                            MakeDoubleByteMarker(letter));
    return "&" + target;
}

bool CLeverageMemory::LeverageSize(const CRunContext& run, std::string& width, std::string& height) {
    return LeverageSize(run, width, height, m_record);
}

bool CLeverageMemory::LeverageSize(const CRunContext& run, std::string& width, std::string& height,
                                   CLookupRecord& record) const {
    // Only a successful Leverage sets the last match and a miss leaves it alone, so the size
    // belongs to the latest hit on this record.
    if (!IsSwitchOn(run, lev::LeverageCoordinates) || !record.lastMatched) return false;
    const int unitWidth = record.lastMatched->GetControlWidth();
    const int unitHeight = record.lastMatched->GetControlHeight();
    // A negative width or height means the unit has no usable size, and neither value is changed.
    if (unitWidth < 0 || unitHeight < 0) return false;
    // Both calls are made before the test, so raising the width does not skip the height. With
    // "50" and "20" against a unit of 60 by 14, the result is "60" and "20", counted as one size.
    const bool widthRaised = SetIfBelow(width, unitWidth);
    const bool heightRaised = SetIfBelow(height, unitHeight);
    if (!widthRaised && !heightRaised) return false;
    ++record.sizesLeveraged;
    return true;
}

void CLeverageMemory::RemoveAll() {
    // Cleared along with the units it points into, or the next LeverageSize would read a removed
    // unit.
    m_record.lastMatched = nullptr;
    m_store.RemoveAll();
}

// A lookup view of a memory with a record of its own, so its hits and counts do not touch the
// memory's. It holds only a reference, so the memory must outlive it.
class CLeverageMemory::CShare : public ILeverageMemory {
public:
    explicit CShare(const CLeverageMemory& memory) : m_memory(memory) {}
    bool Leverage(const CRunContext& run, CCodePageString& text, int kind) override {
        return m_memory.Leverage(run, text, kind, m_record);
    }
    bool LeverageSize(const CRunContext& run, std::string& width, std::string& height) override {
        return m_memory.LeverageSize(run, width, height, m_record);
    }
    LCID GetTargetLcid() const override { return m_memory.GetTargetLcid(); }
    // The memory's units do not change while a share is in use: a share adds none.
    void AddUnit(int, const CTextPiece&, const CTextPiece&, int, int) override {}
    bool IsGlossary() const override { return m_memory.IsGlossary(); }

    const CLeverageMemory& Memory() const { return m_memory; }
    const CLookupRecord& Record() const { return m_record; }

private:
    const CLeverageMemory& m_memory;
    CLookupRecord m_record;
};

std::unique_ptr<ILeverageMemory> CLeverageMemory::MakeLookupShare() {
    return std::make_unique<CShare>(*this);
}

void CLeverageMemory::AbsorbShare(const ILeverageMemory& share) {
    const auto* mine = dynamic_cast<const CShare*>(&share);
    // A share of another kind or of another memory is ignored, as its match would point into a
    // different store.
    if (!mine || &mine->Memory() != this) return;
    const CLookupRecord& record = mine->Record();
    // The share's counts are not reset, so each share must be absorbed once only. Its last match
    // replaces the memory's only if it had one, so the order of absorbing decides which match
    // remains.
    m_record.wordsLeveraged += record.wordsLeveraged;
    m_record.sizesLeveraged += record.sizesLeveraged;
    if (record.lastMatched) m_record.lastMatched = record.lastMatched;
}
