#include "model/transpiece.h"

#include <utility>

#include "model/arenascope.h"
#include "model/runcontext.h"
#include "model/settingswitches.h"
#include "model/translationjournal.h"
#include "model/update.h"

namespace {

// The "Overwrite existing translations" switches of the command's settings, read at the moment of the
// call.
bool OverwriteWhenLeveraging(const CRunContext& run) {
    return IsSwitchOn(run, switches::Leverage::OverwriteTranslations);
}
bool OverwriteWhenPseudoTranslating(const CRunContext& run) {
    return IsSwitchOn(run, switches::PseudoTranslating::OverwriteTranslations);
}

constexpr DWORD kStateFlags = Finalized | Leveraged | Locked | SourceEqualsTarget | Translated;

} // namespace

std::unique_ptr<CTransPiece> CTransPiece::CreateObject() {
    return std::make_unique<CTransPiece>();
}

void CTransPiece::CopyTranslation(const CTransPiece& other) {
    CTextPiece::operator=(other.GetSource());
    m_translation.AssignTarget(other.m_translation);
    SetExtraText(other.GetExtraText());
    m_flags = other.m_flags;
}

void CTransPiece::TakeSource(const CTextPiece& source) {
    CTextPiece::operator=(source);
    m_translation.AssignTarget(CTranslationParts());
    SetExtraText(std::string());
    m_flags = CFlags();
}

void CTransPiece::SetTarget(const CRunContext& run, const CTextPiece& piece) {
    SetTarget(piece, run.App().GetUserName());
}

void CTransPiece::SetTarget(const CTextPiece& piece, const std::string& translator) {
    m_translation.EditTarget() = piece;
    m_flags.Set(Translated);
    if (MatchesPiece(m_translation.Target()))
        m_flags.Set(SourceEqualsTarget);
    else
        m_flags.Clear(SourceEqualsTarget);
    CNotes& notes = m_translation.EditNotes();
    notes.time = std::time(nullptr);
    notes.SetTranslator(translator);
}

void CTransPiece::CNotes::SetExtraText(std::string text) {
    if (!text.empty() || texts.IsPresent()) texts.Edit().extraText = std::move(text);
}

const std::string& CTransPiece::CNotes::Translator() const {
    return translator.IsEmpty() ? texts.Get().translator : translator.Get();
}

void CTransPiece::CNotes::SetTranslator(std::string_view name) {
    translator = name;
    // A name the table refused is kept here; a name it keeps leaves no copy here.
    const bool keptHere = translator.IsEmpty() && !name.empty();
    if (keptHere || texts.IsPresent()) texts.Edit().translator = keptHere ? name : std::string_view();
}

void CTransPiece::CheckTarget(CQA&) {}

bool CTransPiece::AddReplacement(IReplacementSet& set) {
    if (!HasPosition(set.Context().Files()) || !IsTranslated()) return false;
    return set.AddReplacement(GetSource(), m_translation.Target());
}

void CTransPiece::AlignTarget(const CTextPiece& target, CUpdateList& list) {
    if (TakeTarget(list.Context(), target)) ++list.takenOverCount;
}

bool CTransPiece::TakeTarget(const CRunContext& run, const CTextPiece& target) {
    if (IsLocked()) return false;
    SetTarget(run, target);
    return true;
}

bool CTransPiece::Leverage(const CRunContext& run, ILeverageMemory& memory, int kind) {
    if (IsLocked() || IsSymbol()) return true;
    if (IsFinalized()) return false;
    if (IsTranslated() && !OverwriteWhenLeveraging(run)) return false;
    // A memory holds texts in the pages of its languages: a text kept in another page (which the
    // language's page cannot hold) has no unit there, and its bytes read in the language's page would
    // match a unit of other characters.
    if (GetTextPage() != 0) return false;
    CCodePageString text = GetCodePageString();
    if (!memory.Leverage(run, text, kind)) return false;
    NoteBeforeChange(*this);
    CTextPiece& target = m_translation.EditTarget();
    target.Clear();
    target.SetText(text.GetText());
    target.SetLanguage(static_cast<int>(memory.GetTargetLcid()));
    m_flags.SetBits(Translated | Leveraged);
    if (target.MatchesPiece(GetSource())) m_flags.Set(SourceEqualsTarget);
    return true;
}

bool CTransPiece::TakeOverFrom(const CTransPiece& previous, CUpdate& update, int kind, bool leverage) {
    if (IsLocked() || IsTranslated()) return false;
    if (MatchesPiece(previous.GetSource()) && previous.IsTranslated()) {
        AlignTarget(previous.GetTarget(), update.updateList);
        CountWords(update.wordCounts);
        SetLocked(previous.IsLocked());
        SetLeveraged(previous.IsLeveraged());
        SetFinalized(previous.IsFinalized());
        return true;
    }
    if (leverage && update.leverageMemory) return Leverage(update.Context(), *update.leverageMemory, kind);
    return false;
}

void CTransPiece::PseudoTranslate(IPseudoTranslator& translator) {
    if (IsLocked()) return;
    const CRunContext& run = translator.Context();
    if (IsTranslated() && !OverwriteWhenPseudoTranslating(run)) return;
    if (IsSymbol()) return;
    translator.currentLine = static_cast<int>(GetStartLine());
    translator.currentFileNumber = translator.GetIdNumber(GetFileName(run.Files()));
    const LCID language = run.Project() ? run.TargetLcid() : GetLanguage();
    translator.storeLanguage = language;
    CCodePageString text = GetCodePageString();
    translator.Translate(text);
    CTextPiece piece(language);
    piece.SetText(text.GetText());
    // A text the translator left as it was keeps the page its bytes are in.
    if (text == GetCodePageString()) piece.SetTextPage(GetTextPage());
    NoteBeforeChange(*this);
    SetTarget(run, piece);
}

int CTransPiece::CountWords(CWordCountMap& map, int sourceWords) {
    if (IsLocked() || IsSymbol()) return 0;
    CWordCountUnit& unit = map.UnitOfFile(GetFileKey());
    const int s = sourceWords != 0 ? sourceWords : ::CountWords(GetSource());
    unit.sourceWords += s;
    const CTextPiece& target = m_translation.Target();
    if (target.GetText() != GetText()) {
        int t = ::CountWords(target);
        unit.targetWords += t;
        if (t != 0) unit.translatedSourceWords += s;
    }
    return s;
}

void CTransPiece::AddToMemory(ILeverageMemory& memory, int kind) {
    if (IsEmpty()) return;
    // A memory keeps each side's text in the page of its language (see Leverage): a text kept in
    // another page would be stored as other characters.
    if (GetTextPage() != 0 || m_translation.Target().GetTextPage() != 0) return;
    if (memory.IsGlossary() || IsTranslated()) memory.AddUnit(kind, GetSource(), m_translation.Target());
}

void CTransPiece::Untranslate() {
    if (IsLocked()) return;
    if (m_translation.HasTarget()) m_translation.EditTarget().Clear();
    m_flags.Set(0);
}

int CTransPiece::GetWordCount(bool all) const {
    if (IsSymbol()) return 0;
    if (!all && HasStateFlag()) return 0;
    return ::CountWords(GetSource());
}

bool CTransPiece::HasStateFlag() const {
    return (m_flags.GetBits() & kStateFlags) != 0;
}

int CTransPiece::GetChangedWordCount() const {
    const CTextPiece& target = m_translation.Target();
    if (target.GetSymbolOrText() != GetSymbolOrText() && ::CountWords(target) > 0) return GetWordCount(false);
    return 0;
}

void CTransPiece::SetSourceEqualsTarget(const CRunContext& run) {
    if (IsLocked() || !run.Project()) return;
    CTextPiece copy = GetSource();
    copy.SetLanguage(static_cast<int>(run.TargetLcid()));
    SetTarget(run, copy);
}
