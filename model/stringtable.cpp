/*
 * Implements the resource that holds one string entry and its `#define` variant. The methods that
 * change the entry hand the work to its single text, `m_text`, and then set `m_modified`. That
 * mark means the flags and the cached word count can no longer be relied on, so code that reads
 * `m_flags` calls `UpdateFlags` first and the word counts pass over the cached number. Leverage,
 * update and memory collection ask the virtual `GetTextUnit`, which lets the `#define` variant
 * reuse them unchanged under its own text unit.
 */
#include "model/stringtable.h"

#include "model/dialogitem.h"
#include "model/resourcetextvisitor.h"
#include "model/settingswitches.h"
#include "model/update.h"

// String entries are the most numerous resources of a script. On 64-bit systems one fits the C
// library's 192-byte heap block; 8 bytes more would take the next, 208-byte block for each of them.
static_assert(sizeof(void*) != 8 || sizeof(CStringTableString) <= 184,
              "a string entry outgrew its heap block");

CStringTableString::CStringTableString(int conditional, const CTextPiece& identifier, const CTextPiece& text)
    : CResourceObject(conditional, identifier), m_text(text) {
    m_typeCode = TypeStringTable;
    // The text is tied to this very object, so a copy has to be built through a constructor, as
    // `CreateConditionalCopy` does, to give its text an owner of its own.
    m_text.SetOwner(this);
}

// With one text per entry, the entry's flags come from that text alone; nothing has to be merged
// from several pieces.
void CStringTableString::UpdateFlags() {
    m_flags.SetBits(m_text.GetFlags().GetBits());
    if (m_text.TestFlags(0)) m_flags.Set(Untranslated);
}

CResourceKey CStringTableString::GetKey() const {
    // Doubling the file id leaves the lowest bit free for the conditional: file 5 gives 10 or 11.
    // The conditional must therefore be 0 or 1, since a 2 would produce the key of file 6.
    return CResourceKey(m_fileId * 2 + GetConditional(), m_number, GetTypeCode());
}

void CStringTableString::SetLocked(bool on) {
    m_text.SetLocked(on);
    m_modified = true;
}

void CStringTableString::SetFinalized(bool on) {
    m_text.SetFinalized(on);
    m_modified = true;
}

void CStringTableString::SetSourceEqualsTarget(const CRunContext& run) {
    m_text.SetSourceEqualsTarget(run);
    m_modified = true;
}

// Takes the source text of the translated counterpart as this entry's target. A counterpart of
// another class is ignored, and the last parameter has no effect because a string has no
// coordinates.
void CStringTableString::Align(CResourceObject& translated, CUpdateList& counts, bool) {
    auto* counterpart = dynamic_cast<CStringTableString*>(&translated);
    if (!counterpart) return;
    // The Translated test below reads `m_flags`, which may be out of date after a change. An entry
    // that is already translated keeps its target unless the overwrite switch is on.
    if (m_modified) UpdateFlags();
    if (m_flags.Test(Translated) &&
        !IsSwitchOn(counts.Context(), switches::Translating::OverwriteTranslations))
        return;
    m_text.AlignTarget(counterpart->m_text.GetSource(), counts);
    m_modified = true;
}

bool CStringTableString::Leverage(const CRunContext& run, ILeverageMemory& memory) {
    bool result = m_text.Leverage(run, memory, GetTextUnit());
    // Set whatever the result is, so even an attempt that returns false makes the flags and the
    // word count be worked out again.
    m_modified = true;
    return result;
}

void CStringTableString::UpdateFrom(CResourceObject& previous, CUpdate& update) {
    auto* entry = dynamic_cast<CStringTableString*>(&previous);
    if (!entry) return;
    m_text.TakeOverFrom(entry->m_text, update, GetTextUnit(), true);
    m_modified = true;
}

void CStringTableString::PseudoTranslate(IPseudoTranslator& translator) {
    m_text.PseudoTranslate(translator);
    m_modified = true;
}

void CStringTableString::Untranslate(const CRunContext&) {
    m_text.Untranslate();
    m_modified = true;
}

// The entry keeps its source's words while it is not modified: a count of the project's words (an
// update's report) leaves them for the workspace's counts after it, and takes those counted before.
void CStringTableString::CountWords(CWordCountMap& map) {
    // A modified entry passes 0 in place of its cached count. A result of 0 is not stored, so a
    // count cached earlier survives.
    const int counted = m_text.CountWords(map, m_modified ? 0 : GetCachedWordCount());
    if (counted > 0) SetCachedWordCount(counted);
}

// With `all` false, a text that has a state flag counts as 0 and the cache is left alone. A cached
// 0 means "not counted yet", so a text without words is counted again on each call, as is a
// modified entry, because the mark is not cleared here.
int CStringTableString::GetWordCount(bool all) {
    if (!all && m_text.HasStateFlag()) return 0;
    if (!m_modified && GetCachedWordCount() != 0) return GetCachedWordCount();
    const int count = m_text.GetWordCount(true);
    SetCachedWordCount(count);
    return count;
}

int CStringTableString::GetChangedWordCount() {
    return m_text.GetChangedWordCount();
}

void CStringTableString::AddToMemory(ILeverageMemory& memory) {
    m_text.AddToMemory(memory, GetTextUnit());
}

void CStringTableString::QualityCheck(CQA& checker) {
    const std::string suffix = resmodel::MessageSuffix(*this);
    const CResourceKey key = GetKey();
    checker.CheckText(key, suffix, m_text, &m_text.GetTarget());
    checker.CheckVariables(key, suffix, m_text, m_text.GetTarget());
    if (checker.stringMaxLength) checker.CheckLength(key, suffix, m_text, &m_text.GetTarget(), -1);
}

// The counters stay untouched; the call serves to refresh the flags and, through `GetWordCount`,
// to fill the word cache.
void CStringTableString::NumberItems(CItemCounters&) {
    if (m_modified) UpdateFlags();
    GetWordCount(false);
}

bool CStringTableString::IsSameResource(const CResourceObject& other) const {
    if (!CResourceObject::IsSameResource(other)) return false;
    const auto* entry = dynamic_cast<const CStringTableString*>(&other);
    return entry && m_text.IsSamePosition(entry->m_text);
}

std::unique_ptr<CResourceObject> CStringTableString::CreateConditionalCopy() {
    // The copy starts with an empty text, which `CopyTranslation` then fills from this entry.
    auto copy = std::make_unique<CStringTableString>(GetConditional(), m_identifier, CTextPiece());
    copy->m_text.CopyTranslation(m_text);
    // Must come before Locked is read, or a lock set since the last refresh would not reach the
    // copy.
    if (m_modified) UpdateFlags();
    copy->SetLocked(m_flags.Test(Locked));
    return copy;
}

void CStringTableString::AddReplacements(IReplacementSet& set) {
    m_text.AddReplacement(set);
}

void CStringTableString::ApplyUpdate(const CRunContext& run, const CTextPiece& target) {
    m_text.TakeTarget(run, target);
    m_modified = true;
}

bool CStringTableString::HasHotkey() const {
    return !GetHotkey(m_text.GetText()).key.empty();
}

// Steps over each "%%" pair and reports the first percent sign followed by something else. "50%%
// of %d" skips the pair and finds "%d"; "100%" ends on its percent sign and gives false. The
// character after the sign is not checked further, so "5 % off" gives true.
bool CStringTableString::HasFormatParams() const {
    std::string_view rest =
        m_text.IsTranslated() ? m_text.GetTarget().GetSymbolOrText() : m_text.GetSymbolOrText();
    for (;;) {
        std::size_t p = rest.find('%');
        if (p == std::string_view::npos || p + 1 == rest.size()) return false;
        if (rest[p + 1] != '%') return true;
        if (p + 2 == rest.size()) return false;
        rest = rest.substr(p + 2);
    }
}

CHashDefineResource::CHashDefineResource(int conditional, const CTextPiece& identifier,
                                         const CTextPiece& text)
    : CStringTableString(conditional, identifier, text) {
    // Replaces the type code the base constructor has just set, so this has to stay in the
    // constructor body, which runs after it.
    m_typeCode = TypeHashDefine;
}

int CHashDefineResource::GetMatchScore(const CResourceObject& other, const CFileTable& files) const {
    int score = CStringTableString::GetMatchScore(other, files);
    // The bonus is withheld below the threshold, so an equal state can only order candidates that
    // match already and cannot lift one over the limit: 0xC0 becomes 0xC1, while 0xBF stays.
    // `GetHighestMatchScore` is raised by the same 1 and must follow a change here.
    if (score >= MatchThreshold) {
        const auto* entry = dynamic_cast<const CHashDefineResource*>(&other);
        if (entry && entry->m_state == m_state) score += 1;
    }
    return score;
}

std::unique_ptr<CResourceObject> CHashDefineResource::CreateConditionalCopy() {
    // Built as its own class rather than through the base method, so the copy keeps the type code
    // and text unit of a `#define`.
    auto copy = std::make_unique<CHashDefineResource>(GetConditional(), m_identifier, CTextPiece());
    copy->m_text.CopyTranslation(m_text);
    if (m_modified) UpdateFlags();
    copy->SetLocked(m_flags.Test(Locked));
    return copy;
}

void CStringTableString::VisitTexts(CResourceTextVisitor& visitor) {
    visitor.Text(GetText(), GetKey(), {});
}
