/*
 * Holds a source text together with its target, state flags and notes, and carries out the passes
 * that fill, copy, count or clear the target. A target either has a text of its own in a CParts,
 * or reads as the source: the piece then needs only a CNotesPart, which neighbouring pieces can
 * share, and a target text is built from the source on demand. Grow and MadeTarget turn the small
 * part into a CParts. The passes test the lock before they reach SetTarget, which does not test
 * it. Leverage and PseudoTranslate note the piece in the active journal just before they change
 * it.
 */
#include "model/transpiece.h"

#include <utility>

#include "model/arenascope.h"
#include "model/runcontext.h"
#include "model/settingswitches.h"
#include "model/translationjournal.h"
#include "model/update.h"

// The language of a target read as the source sits in the word beside the flags.
static_assert(sizeof(void*) != 8 || sizeof(CTransPiece) <= 64, "a translatable piece outgrew 64 bytes");

namespace {

// The "Overwrite existing translations" switches of the command's settings, read at the moment of the
// call.
bool OverwriteWhenLeveraging(const CRunContext& run) {
    return IsSwitchOn(run, switches::Leverage::OverwriteTranslations);
}
bool OverwriteWhenPseudoTranslating(const CRunContext& run) {
    return IsSwitchOn(run, switches::PseudoTranslating::OverwriteTranslations);
}

// One of these bits is enough for HasStateFlag, and so for GetWordCount(false) to leave the piece
// out.
constexpr DWORD kStateFlags = Finalized | Leveraged | Locked | SourceEqualsTarget | Translated;

// Parts made in the arena in force, else on the heap.
template <class Part, class... Args> Part* MakePart(Args&&... args) {
    // The arena is read once per part, and inArena records the outcome, because Free must later
    // choose between a bare destructor call and delete.
    CArena* arena = CArenaScope::Current();
    if (!arena) return new Part(std::forward<Args>(args)...);
    Part* made = ::new (arena->Allocate(sizeof(Part), alignof(Part))) Part(std::forward<Args>(args)...);
    made->inArena = true;
    return made;
}

} // namespace

// --- the translation's parts ---

CTransPiece::CTranslationParts::CTranslationParts(const CTranslationParts& other, const CTransPiece& piece) {
    // The copy is a CParts even when the other side holds a small part, so it is never shared. A
    // target that read as the source is written out from `piece`, with the target language put in
    // place of the source's.
    const CNotesPart* part = other.Part();
    if (!part) return;
    if (part->ownTarget) {
        m_part.store(MakePart<CParts>(*static_cast<const CParts*>(part)), std::memory_order_relaxed);
        return;
    }
    CParts* made = MakePart<CParts>(*part);
    if (part->hasTarget) {
        made->target = piece;
        made->target.SetLanguage(piece.m_targetLanguage);
    }
    m_part.store(made, std::memory_order_relaxed);
}

// Ends a part according to how it was made. A shared part is left alone, since other pieces may
// point to it. ownTarget tells the real type, which must be known before the destructor or delete
// runs, and an arena part is only destroyed because its memory belongs to the arena.
void CTransPiece::CTranslationParts::Free(const CNotesPart* part) {
    if (!part || part->shared) return;
    const bool inArena = part->inArena;
    if (part->ownTarget) {
        const CParts* parts = static_cast<const CParts*>(part);
        if (inArena)
            parts->~CParts();
        else
            delete parts;
        return;
    }
    if (inArena)
        part->~CNotesPart();
    else
        delete part;
}

// Replaces the current part, if there is one, with a CParts that can be edited. The old part is
// copied before Free ends it, so a reference into an unshared old part must not be used after this
// call.
CTransPiece::CParts& CTransPiece::CTranslationParts::Grow(const CTransPiece& piece) {
    CNotesPart* part = m_part.load(std::memory_order_relaxed);
    CParts* made = part ? MakePart<CParts>(*part) : MakePart<CParts>();
    if (part && part->hasTarget) made->target.BecomeTwinOf(piece, piece.m_targetLanguage);
    Free(part);
    // The release store pairs with the acquire load in MadeTarget: a thread that sees the new
    // pointer also sees the part filled in.
    m_part.store(made, std::memory_order_release);
    return *made;
}

// Gives a target that reads as the source a text of its own from within a const read, so two
// threads may get here at once. A part must exist already, as the pointer is used without a null
// test.
const CTextPiece& CTransPiece::CTranslationParts::MadeTarget(const CTransPiece& piece) const {
    CNotesPart* part = m_part.load(std::memory_order_acquire);
    if (part->ownTarget) return static_cast<const CParts*>(part)->target;
    const CArenaScope heap(nullptr);
    CParts* made = MakePart<CParts>(*part);
    made->target.BecomeTwinOf(piece, piece.m_targetLanguage);
    // Only one thread's part goes in. When the exchange fails, `part` receives the pointer the
    // other thread stored, so this thread frees its own copy and answers from that one. The part
    // replaced on success is not freed here; those made by KeepReadingAsSource are shared and
    // belong to an arena.
    if (m_part.compare_exchange_strong(part, made, std::memory_order_acq_rel, std::memory_order_acquire))
        return made->target;
    Free(made);
    return static_cast<const CParts*>(part)->target;
}

// Saved without a part, the piece ends without one. A missing or small part is replaced by a new
// CParts, while an existing CParts is overwritten where it stands, so its address stays the same.
void CTransPiece::CTranslationParts::RestoreFrom(const CTranslationParts& saved) {
    const CNotesPart* from = saved.Part();
    CNotesPart* part = m_part.load(std::memory_order_relaxed);
    if (!from) {
        Free(part);
        m_part.store(nullptr, std::memory_order_relaxed);
        return;
    }
    if (!part || !part->ownTarget) {
        Free(part);
        m_part.store(from->ownTarget ? MakePart<CParts>(*static_cast<const CParts*>(from))
                                     : MakePart<CParts>(*from),
                     std::memory_order_release);
        return;
    }
    CParts& parts = *static_cast<CParts*>(part);
    parts.target = from->ownTarget ? static_cast<const CParts*>(from)->target : CTextPiece();
    // inArena and shared are not copied: they describe how this part is held, and taking them from
    // the saved one would make Free end it the wrong way.
    parts.notes = from->notes;
    parts.hasTarget = from->hasTarget;
    parts.hasNotes = from->hasNotes;
}

void CTransPiece::CTranslationParts::AssignTarget(const CTranslationParts& other,
                                                  const CTransPiece& otherPiece, const CTransPiece& piece) {
    // With no target on either side nothing is edited, so a plain untranslated piece does not gain
    // a part just by being assigned.
    if (other.HasTarget())
        EditTarget(piece) = other.Target(otherPiece);
    else if (HasTarget())
        EditTarget(piece) = CTextPiece();
}

void CTransPiece::CTranslationParts::AssignNotes(const CTranslationParts& other, const CTransPiece& piece) {
    if (other.HasNotes())
        EditNotes(piece) = other.Notes();
    else if (HasNotes())
        EditNotes(piece) = CNotes();
}

// Tries to store the notes without a target text. False means nothing was stored and the caller
// must keep them another way: no arena is in force, or the piece already has a part.
bool CTransPiece::CTranslationParts::KeepReadingAsSource(CNotes&& notes, bool hasTarget, bool hasNotes) {
    if (!CArenaScope::Current() || m_part.load(std::memory_order_relaxed)) return false;
    // The texts of a project were mostly translated by few translators in a few passes: the pieces
    // stored one after another mostly have the same notes.
    auto* last = static_cast<CNotesPart*>(const_cast<void*>(CArenaScope::LastSharedPart()));
    // Only the latest shared part is compared. For pieces by translators A, A, B, A at one time,
    // the first two share a part, B gets a new one, and the last A gets another. On a match the
    // notes passed in are dropped.
    if (last && last->hasTarget == hasTarget && last->hasNotes == hasNotes &&
        last->notes.timeInPlace == notes.timeInPlace && last->notes.translator == notes.translator) {
        m_part.store(last, std::memory_order_relaxed);
        return true;
    }
    CNotesPart* made = MakePart<CNotesPart>();
    made->notes = std::move(notes);
    made->hasTarget = hasTarget;
    made->hasNotes = hasNotes;
    // From here on Free skips this part, however many pieces point to it.
    made->shared = true;
    CArenaScope::SetLastSharedPart(made);
    m_part.store(made, std::memory_order_relaxed);
    return true;
}

void CTextPiece::EndLoan() {
    // The cast below holds only for a text piece that is the base of a CTransPiece, so the lent
    // bit must not be set on any other.
    m_spanBits &= ~kSpanLent;
    // On the heap: the arena in force may be another's, and this piece outlives it.
    const CArenaScope heap(nullptr);
    static_cast<CTransPiece*>(this)->GiveTargetItsOwn();
}

// --- the piece ---

CTextPiece CTransPiece::TargetAsSource() const {
    // The result leaves by value and may outlive the arena in force, so it is built with none.
    const CArenaScope heap(nullptr);
    CTextPiece target;
    target.BecomeTwinOf(*this, m_targetLanguage);
    return target;
}

std::unique_ptr<CTransPiece> CTransPiece::CreateObject() {
    return std::make_unique<CTransPiece>();
}

// Takes over everything, including the translator, the time and the owner; CopyTranslation takes
// less.
CTransPiece& CTransPiece::operator=(const CTransPiece& other) {
    if (this == &other) return *this;
    CTextPiece::operator=(other);
    m_flags = other.m_flags;
    m_translation.AssignTarget(other.m_translation, other, *this);
    m_translation.AssignNotes(other.m_translation, *this);
    m_owner = other.m_owner;
    return *this;
}

// Of the notes only the extra text is copied: the translator, the time and m_owner stay this
// piece's own.
void CTransPiece::CopyTranslation(const CTransPiece& other) {
    CTextPiece::operator=(other.GetSource());
    m_translation.AssignTarget(other.m_translation, other, *this);
    SetExtraText(other.GetExtraText());
    m_flags = other.m_flags;
}

// The old target, extra text and flags, the lock included, belonged to the previous source and are
// dropped with it. The noted time and translator stay.
void CTransPiece::TakeSource(const CTextPiece& source) {
    CTextPiece::operator=(source);
    if (m_translation.HasTarget()) m_translation.EditTarget(*this) = CTextPiece();
    SetExtraText(std::string());
    m_flags = CFlags();
}

void CTransPiece::SetTarget(const CRunContext& run, const CTextPiece& piece) {
    SetTarget(piece, run.App().GetUserName());
}

// Neither the lock nor the journal is looked at here, so callers see to both. Leveraged and
// Finalized keep their values; only Translated and SourceEqualsTarget are brought in line with the
// new target.
void CTransPiece::SetTarget(const CTextPiece& piece, const std::string& translator) {
    const CTranslationWrite write;
    CTextPiece& target = m_translation.EditTarget(*this);
    target = piece;
    m_flags.Set(Translated);
    if (MatchesPiece(target))
        m_flags.Set(SourceEqualsTarget);
    else
        m_flags.Clear(SourceEqualsTarget);
    CNotes& notes = m_translation.EditNotes(*this);
    notes.SetTime(std::time(nullptr));
    notes.SetTranslator(translator);
}

// A time from 0 up to just below kTimeApart is held in place. Any other, such as -1, goes into the
// separate texts, and timeInPlace becomes kTimeApart as the mark to look there. That value itself
// can therefore not be held in place.
void CTransPiece::CNotes::SetTime(std::time_t t) {
    if (t >= 0 && t < std::time_t(kTimeApart)) {
        timeInPlace = std::uint32_t(t);
        if (texts.IsPresent()) texts.Edit().time = 0;
        return;
    }
    timeInPlace = kTimeApart;
    texts.Edit().time = t;
}

void CTransPiece::CNotes::SetExtraText(std::string text) {
    // Clearing a text that was never there must not create the separate texts.
    if (!text.empty() || texts.IsPresent()) texts.Edit().extraText = std::move(text);
}

const std::string& CTransPiece::CNotes::Translator() const {
    return translator.IsEmpty() ? texts.Get().translator : translator.Get();
}

void CTransPiece::CNotes::SetTranslator(std::string_view name) {
    translator = name;
    // A name the table refused is kept here; a name it keeps leaves no copy here.
    const bool keptHere = translator.IsEmpty() && !name.empty();
    // Existing texts are edited even for an accepted name, so that an earlier refused name does
    // not linger there.
    if (keptHere || texts.IsPresent()) texts.Edit().translator = keptHere ? name : std::string_view();
}

void CTransPiece::CheckTarget(CQA&) {}

bool CTransPiece::AddReplacement(IReplacementSet& set) {
    if (!HasPosition(set.Context().Files()) || !IsTranslated()) return false;
    // A temporary is passed, so the piece keeps its small part.
    if (m_translation.TargetReadsAsSource()) return set.AddReplacement(GetSource(), TargetAsSource());
    return set.AddReplacement(GetSource(), m_translation.Target(*this));
}

void CTransPiece::AlignTarget(const CTextPiece& target, CUpdateList& list) {
    if (TakeTarget(list.Context(), target)) ++list.takenOverCount;
}

bool CTransPiece::TakeTarget(const CRunContext& run, const CTextPiece& target) {
    if (IsLocked()) return false;
    SetTarget(run, target);
    return true;
}

// True does not mean the piece was changed: a locked or symbol piece returns true untouched, while
// a finalized one returns false.
bool CTransPiece::Leverage(const CRunContext& run, ILeverageMemory& memory, int kind) {
    if (IsLocked() || IsSymbol()) return true;
    if (IsFinalized()) return false;
    if (IsTranslated() && !OverwriteWhenLeveraging(run)) return false;
    // A memory holds texts in the pages of its languages: a text kept in another page (which the
    // language's page cannot hold) has no unit there, and its bytes read in the language's page would
    // match a unit of other characters.
    if (GetTextPage() != 0) return false;
    CCodePageString text = GetCodePageString();
    // `text` goes in as the source and comes back as the translation. The lookup precedes the
    // journal note and the edit, so a miss leaves both piece and journal as they were.
    if (!memory.Leverage(run, text, kind)) return false;
    NoteBeforeChange(*this);
    const CTranslationWrite write;
    CTextPiece& target = m_translation.EditTarget(*this);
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
        // The target comes first and the flags after it: TakeTarget refuses a locked piece, so
        // copying the lock earlier would lose the target.
        AlignTarget(previous.GetTarget(), update.updateList);
        update.NoteCarried(*this);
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
    // The translator's position and language are set before Translate runs, as the call itself
    // passes only the text.
    translator.currentLine = static_cast<int>(GetStartLine());
    translator.currentFileNumber = translator.GetIdNumber(GetFileName(run.Files()));
    // Without a project there is no target language to ask for, so the result keeps the source's.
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
    return IsLocked() ? 0 : CountUnlockedWords(map, sourceWords);
}

// Returns the source words and adds to the file's unit. A source of 4 words with a different
// target of 5 adds 4 source, 5 target and 4 translated source words; a target with the same text
// adds only the 4 source words.
int CTransPiece::CountUnlockedWords(CWordCountMap& map, int sourceWords) const {
    if (IsSymbol()) return 0;
    CWordCountUnit& unit = map.UnitOfFile(GetFileKey());
    // Zero stands for "not counted yet", so a caller that has the count can spare a second walk
    // over the text.
    const int s = sourceWords != 0 ? sourceWords : ::CountWords(GetSource());
    unit.sourceWords += s;
    // A target that reads as the source has its text.
    if (m_translation.TargetReadsAsSource()) return s;
    const CTextPiece& target = m_translation.Target(*this);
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
    const bool asSource = m_translation.TargetReadsAsSource();
    if (GetTextPage() != 0 || (!asSource && m_translation.Target(*this).GetTextPage() != 0)) return;
    // A glossary also takes pieces not marked Translated; other memories do not.
    if (!memory.IsGlossary() && !IsTranslated()) return;
    if (asSource)
        memory.AddUnit(kind, GetSource(), TargetAsSource());
    else
        memory.AddUnit(kind, GetSource(), m_translation.Target(*this));
}

void CTransPiece::Untranslate() {
    if (IsLocked()) return;
    // Testing first keeps EditTarget from being called for a piece that has no target.
    if (m_translation.HasTarget()) m_translation.EditTarget(*this).Clear();
    m_flags.Set(0);
}

// With `all` false only words still without any state count: a translated text of 6 words gives 6
// for true and 0 for false.
int CTransPiece::GetWordCount(bool all) const {
    if (IsSymbol()) return 0;
    if (!all && HasStateFlag()) return 0;
    return ::CountWords(GetSource());
}

bool CTransPiece::HasStateFlag() const {
    return (m_flags.GetBits() & kStateFlags) != 0;
}

int CTransPiece::GetChangedWordCount() const {
    if (m_translation.TargetReadsAsSource()) return 0; // the same text
    // Counts the source's words, not the target's, and through GetWordCount(false) gives 0 once
    // the piece has a state flag.
    const CTextPiece& target = m_translation.Target(*this);
    if (target.GetSymbolOrText() != GetSymbolOrText() && ::CountWords(target) > 0) return GetWordCount(false);
    return 0;
}

void CTransPiece::SetSourceEqualsTarget(const CRunContext& run) {
    if (IsLocked() || !run.Project()) return;
    // Works on a copy so that the source keeps its language. The SourceEqualsTarget flag is left
    // to SetTarget, which compares the two.
    CTextPiece copy = GetSource();
    copy.SetLanguage(static_cast<int>(run.TargetLcid()));
    SetTarget(run, copy);
}
