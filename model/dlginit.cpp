/*
 * Keeps a dialog's initial strings translatable by holding readable texts beside the script pieces
 * they come from; the pieces carry positions, languages and flags. While a script is read, the
 * resource passes calls on to its open entry in the order AddEntry, SetEntryData per word,
 * SetEntryPosition for a closing token, EndEntry. Alignment, leverage and pseudo-translation then
 * store their result through SetTargetText, which keeps text, byte count and data words in step.
 * The resource methods loop over the entries, pair them with those of another resource where two
 * are compared, and set m_modified after a change so that flags and word count are gathered again.
 */
#include "model/dlginit.h"

#include <algorithm>
#include <cstdlib>

#include "model/logging.h"
#include "model/resourcetextvisitor.h"
#include "model/runcontext.h"
#include "model/settingswitches.h"
#include "model/textfuncs.h"
#include "model/translationjournal.h"
#include "model/update.h"
#include "platform/core/resstrings.h"
#include "resources/stringids.h"

namespace {

// The language a pseudo-translated DLGINIT text is stored in (English).
constexpr LCID kDlgInitTargetLanguage = 9;

bool OverwriteWhenPseudoTranslating(const CRunContext& run) {
    return IsSwitchOn(run, switches::PseudoTranslating::OverwriteTranslations);
}

// The source or target language of the context's project; without a project (or with none set
// there), `fallback`, the language of the entry's own text.
LCID SourceLcid(const CRunContext& run, LCID fallback) {
    return run.SourceLcid() ? run.SourceLcid() : fallback;
}

LCID TargetLcid(const CRunContext& run, LCID fallback) {
    return run.TargetLcid() ? run.TargetLcid() : fallback;
}

// The piece has a language and a text but no position or file key, so callers that need these set
// them afterwards.
CTextPiece TextPiece(const std::string& text, LCID language) {
    CTextPiece p(language);
    p.SetText(text);
    return p;
}

} // namespace

// --- CDlgInitString ---------------------------------------------------------------------------------

CDlgInitString::CDlgInitString(CResourceObject* owner, const CTextPiece& controlId, const CTextPiece& length)
    : CResourceItem(owner), EntrySpan(controlId), ControlId(controlId), LengthPiece(length),
      DataPiece(CTextPiece(controlId.GetLanguage())) {
    // The span was copied from the control id for its position only; it grows as the tokens of the
    // entry are read.
    EntrySpan.EmptyText();
    LengthPiece.SetOwner(owner);
    DataPiece.SetOwner(owner);
}

// Giving SourceData a value is what makes IsBinary() true, even when the vector is empty.
// SourceText stays empty for such an entry.
CDlgInitString::CDlgInitString(CResourceObject* owner, const CTextPiece& controlId, std::vector<BYTE> data,
                               DWORD message)
    : CResourceItem(owner), EntrySpan(controlId), ControlId(controlId),
      DataPiece(CTextPiece(controlId.GetLanguage())), Message(message) {
    EntrySpan.EmptyText();
    LengthPiece.SetOwner(owner);
    DataPiece.SetOwner(owner);
    // The size has to be read before the vector is moved away in the next statement.
    SourceDataLength = std::int32_t(data.size());
    SourceData = std::move(data);
}

// Each word holds two characters, low byte first: 0x6e6f adds 'o' and then 'n', and a following
// 0x0065 adds 'e' and stops at its zero high byte, giving "one".
void CDlgInitString::AddDataWord(const CTextPiece& word, const CFileTable& files) {
    DataPiece.GetSource().Widen(word, files);
    EntrySpan.Widen(word, files);
    // The piece collects the words as the script spells them, including those after the zero byte,
    // while SourceText receives only the decoded characters.
    DataPiece.GetSource().SetText(DataPiece.GetText() + word.GetText());
    if (m_terminated) return; // bytes after the text's zero byte are not part of it
    const int value = ParseHex(word.GetSymbolOrText());
    for (char c : {char(value & 0xFF), char((value >> 8) & 0xFF)}) {
        if (c == '\0') {
            m_terminated = true;
            break;
        }
        SourceText.push_back(c);
    }
}

// Widens the range of the data without adding text, so that a replacement of the data also covers
// this token; DataWords writes its own terminator.
void CDlgInitString::ExtendData(const CTextPiece& token, const CFileTable& files) {
    DataPiece.GetSource().Widen(token, files);
}

void CDlgInitString::EndEntry(const CRunContext& run, const CTextPiece& last) {
    // The escaping comes before the count, so the stored length is that of the escaped text plus
    // its zero byte. AddReplacements undoes the escaping and counts again for the script.
    EscapeText(SourceText, SourceLcid(run, DataPiece.GetLanguage()));
    LengthPiece.GetSource().SetText(resmodel::Format("%i", int(SourceText.size() + 1)));
    EntrySpan.Widen(last, run.Files());
}

std::string CDlgInitString::DataWords(const std::string& text) {
    // Four hexadecimal digits in every word, so that the script grammar reads each word back as the
    // data word it is: the last word ("0x00" and two digits) ends the entry, and no word reads as the
    // message 0x403.
    std::string out;
    const std::size_t length = text.size();
    for (std::size_t i = 0; 2 * i < length; ++i) {
        // The BYTE casts keep characters above 0x7F from being sign-extended into the other half
        // of the word.
        const unsigned low = BYTE(text[2 * i]);
        const unsigned high = 2 * i + 1 < length ? BYTE(text[2 * i + 1]) : 0;
        const unsigned word = low | (high << 8);
        out += word >= 0x100 ? resmodel::Format(" 0x%04x,", word) : resmodel::Format(" 0x00%02x", word);
    }
    // With an even length the last word has no free half for the zero byte, so it follows as a
    // token of its own: "no" becomes 0x6f6e and "\000", and an empty text is the token alone.
    if (length % 2 == 0) out += " \"\\000\"";
    return out;
}

// Stores a translation in its three forms: the readable text, the byte count and the data words.
// Setting TargetText alone would leave the two pieces out of step with it. Callers check the lock
// first, as this method does not.
void CDlgInitString::SetTargetText(const CRunContext& run, const std::string& text, LCID language,
                                   const CTextPiece* position) {
    TargetText = text;
    const int count = int(text.size() + 1);
    // An empty target length reads as 0 and the count is at least 1, so a first translation sets
    // the length; later ones do so only when the count differs. For "one" it is 4.
    if (count != std::atoi(LengthPiece.GetTarget().GetSymbolOrText().c_str()))
        LengthPiece.SetTarget(run, TextPiece(resmodel::Format("%d", count), language));
    CTextPiece data = TextPiece(DataWords(text), language);
    if (position) data.TakePosition(*position); // the new piece has none of its own
    DataPiece.SetTarget(run, data);
}

// Wraps the new translation as the source text of a temporary entry, so that TakeFrom applies the
// same lock and binary rules as in an alignment.
void CDlgInitString::ApplyUpdate(const CRunContext& run, const CTextPiece& target) {
    CDlgInitString temporary(GetOwner(), ControlId, LengthPiece.GetSource());
    temporary.SourceText = target.GetText();
    temporary.DataPiece.GetSource().SetLanguage(target.GetLanguage());
    TakeFrom(run, temporary);
}

void CDlgInitString::AlignFrom(CDlgInitString& counterpart, CUpdateList& list) {
    if (TakeFrom(list.Context(), counterpart)) ++list.takenOverCount;
}

// Text is only taken between two text entries and bytes only between two binary ones; a mixed pair
// changes nothing. Taking bytes also answers false, so AlignFrom does not count it.
bool CDlgInitString::TakeFrom(const CRunContext& run, CDlgInitString& counterpart) {
    if (IsLocked()) return false;
    if (IsBinary()) {
        // Bytes already present are kept. Otherwise they are moved, not copied, and the
        // counterpart no longer counts as binary afterwards.
        if (counterpart.IsBinary() && !TargetData) {
            TargetData = std::move(counterpart.SourceData);
            TargetDataLength = counterpart.SourceDataLength;
            counterpart.SourceData.reset();
            counterpart.SourceDataLength = 0;
        }
        return false;
    }
    if (counterpart.IsBinary()) return false;
    SetTargetText(run, counterpart.SourceText, counterpart.DataPiece.GetLanguage(),
                  &counterpart.DataPiece.GetSource());
    return true;
}

void CDlgInitString::SetSourceEqualsTarget(const CRunContext& run) {
    if (!IsLocked()) SetTargetText(run, SourceText, DataPiece.GetLanguage(), nullptr);
}

// The memory replaces the text in a local copy, so the entry is unchanged when nothing matches.
bool CDlgInitString::Leverage(const CRunContext& run, ILeverageMemory& memory) {
    // A locked entry counts as a success, so that it does not turn the result of the whole
    // resource to false.
    if (IsLocked()) return true;
    CCodePageString text(SourceText, DataPiece.GetLanguage());
    if (!memory.Leverage(run, text, TextDialogString)) return false;
    NoteBeforeChange(*this);
    // The mask keeps the language identifier in the low 16 bits of the LCID and drops the sort
    // order above it.
    SetTargetText(run, text.GetText(), int(memory.GetTargetLcid() & 0xFFFF), nullptr);
    DataPiece.GetFlags().Set(Leveraged);
    return true;
}

// Carries over a translation from the entry that MatchesForUpdate paired with this one. An
// existing translation or a lock wins over the previous version, and every path answers true.
bool CDlgInitString::UpdateFrom(CDlgInitString& previous, CUpdate& update) {
    if (IsTranslated() || IsLocked()) return true;
    if (IsBinary()) {
        // Copied: the previous version stays whole until the update is over (a Cancel keeps it).
        if (previous.IsBinary() && previous.TargetData) {
            TargetData = previous.TargetData;
            TargetDataLength = previous.TargetDataLength;
        }
        return true;
    }
    // Only a translation is taken over: an untranslated previous entry would give an empty target.
    if (previous.IsBinary() || !previous.IsTranslated()) return true;
    // Length, data and readable text are copied together because the source texts are equal, so
    // the previous count and words still fit.
    LengthPiece.SetTarget(update.Context(), previous.LengthPiece.GetTarget());
    DataPiece.SetTarget(update.Context(), previous.DataPiece.GetTarget());
    TargetText = previous.TargetText;
    // The words are counted through the combined piece, since DataPiece itself holds hexadecimal
    // words and not the readable text.
    CTransPiece piece = GetTextPiece();
    piece.CountWords(update.wordCounts);
    return true;
}

void CDlgInitString::PseudoTranslate(IPseudoTranslator& translator) {
    if (IsLocked() || (IsTranslated() && !OverwriteWhenPseudoTranslating(translator.Context()))) return;
    // Line, file number and store language are inputs of the Translate call below and must be set
    // before it.
    translator.currentLine = int(EntrySpan.GetStartLine());
    translator.currentFileNumber =
        translator.GetIdNumber(EntrySpan.GetFileName(translator.Context().Files()));
    CCodePageString text(SourceText, DataPiece.GetLanguage());
    translator.storeLanguage = kDlgInitTargetLanguage;
    translator.Translate(text);
    NoteBeforeChange(*this);
    SetTargetText(translator.Context(), text.GetText(), kDlgInitTargetLanguage, nullptr);
}

// Clears the translated text only; the bytes of a binary entry stay until ClearTranslation drops
// them.
void CDlgInitString::Untranslate() {
    if (IsLocked()) return; // a Locked entry keeps its translation
    DataPiece.Untranslate();
    LengthPiece.Untranslate();
    TargetText.clear();
}

void CDlgInitString::ClearTranslation() {
    if (IsLocked()) return;
    Untranslate();
    TargetData.reset();
    TargetDataLength = 0;
}

// Builds a temporary piece for word counts: flags and positions come from DataPiece, but its data
// words are replaced by the readable texts. Changes to the result do not reach the entry.
CTransPiece CDlgInitString::GetTextPiece() const {
    CTransPiece piece(DataPiece.GetSource());
    piece.CopyTranslation(DataPiece);
    piece.GetSource().SetText(SourceText);
    // An untranslated entry gets an empty target that still names the target language.
    piece.GetTarget() = CTextPiece(DataPiece.GetTarget().GetLanguage());
    if (IsTranslated()) {
        piece.GetTarget() = DataPiece.GetTarget();
        piece.GetTarget().SetText(TargetText);
    }
    return piece;
}

void CDlgInitString::CountWords(CWordCountMap& map) {
    if (IsLocked()) return;
    CTransPiece piece = GetTextPiece();
    piece.CountWords(map);
}

// Hands over the readable texts under the dialog string kind, the same kind Leverage looks up, so
// that units added here can be found there.
void CDlgInitString::AddToMemory(ILeverageMemory& memory) {
    CTextPiece source = TextPiece(SourceText, DataPiece.GetLanguage());
    // The pieces made by TextPiece know nothing of the entry's file, so the key is copied to both.
    source.SetFileKey(EntrySpan.GetFileKey());
    CTextPiece target = TextPiece(TargetText, DataPiece.GetTarget().GetLanguage());
    target.SetFileKey(EntrySpan.GetFileKey());
    CTransPiece piece(source);
    piece.SetTarget(target, std::string());
    piece.GetFlags().SetBits(Translated);
    piece.AddToMemory(memory, TextDialogString);
}

// Checks copies of the pieces that carry the readable texts, so findings are about the text and
// not the data words. A null target tells the checker that there is no translation.
void CDlgInitString::QualityCheck(CQA& checker) {
    const std::string suffix = GetOwner() ? resmodel::MessageSuffix(*GetOwner()) : std::string();
    CResourceKey key = GetKey();
    key.KeyType = TypeDlgInit;
    CTextPiece source = DataPiece.GetSource();
    source.SetText(SourceText);
    if (IsTranslated()) {
        CTextPiece target = DataPiece.GetTarget();
        target.SetText(TargetText);
        checker.CheckText(key, suffix, source, &target);
    } else {
        checker.CheckText(key, suffix, source, nullptr);
    }
}

// Registers the translated length and data for the regenerated script. It works on copies, so the
// stored target keeps its escaped form.
void CDlgInitString::AddReplacements(IReplacementSet& set) {
    if (!IsTranslated()) return;
    CTransPiece length, data;
    length.CopyTranslation(LengthPiece);
    data.CopyTranslation(DataPiece);
    std::string text = TargetText;
    // The script needs the real bytes, so the escaping made when the entry was read is undone in
    // the project's target language, or in the entry's own when none is set.
    UnescapeText(text, TargetLcid(set.Context(), DataPiece.GetTarget().GetLanguage()));
    // The stored count was taken from the escaped text, so it is made again from the bytes that
    // DataWords writes below.
    if (length.IsTranslated()) length.GetTarget().SetText(resmodel::Format("%i", int(text.size() + 1)));
    data.GetTarget().SetText(DataWords(text));
    length.AddReplacement(set);
    data.AddReplacement(set);
}

// Positions count here as well as content: the same string at another place in the script is a
// different entry.
bool CDlgInitString::IsSameEntry(const CDlgInitString& other) const {
    if (DataPiece.GetLanguage() != other.DataPiece.GetLanguage()) return false;
    if (!LengthPiece.IsSamePosition(other.LengthPiece) || !DataPiece.IsSamePosition(other.DataPiece))
        return false;
    if (SourceText != other.SourceText) return false;
    if (IsBinary()) return other.IsBinary() && *SourceData == *other.SourceData;
    return true;
}

// The source text must be unchanged, because a previous translation would not fit a new wording;
// such an entry is left to the leverage memory instead.
bool CDlgInitString::MatchesForUpdate(const CDlgInitString& other) const {
    return DataPiece.GetLanguage() == other.DataPiece.GetLanguage() && MatchesId(other) &&
           SourceText == other.SourceText;
}

// --- CDlgInitResource -------------------------------------------------------------------------------

CDlgInitResource::CDlgInitResource(int conditional, const CTextPiece& identifier)
    : CResourceObject(conditional, identifier) {
    m_typeCode = TypeDlgInit;
}

CDlgInitString* CDlgInitResource::AddEntry(const CTextPiece& controlId, const CTextPiece& length,
                                           const CFileTable& files) {
    Entries.push_back(std::make_unique<CDlgInitString>(this, controlId, length));
    // The raw pointer survives later growth of Entries, because the vector moves the unique_ptrs
    // and not the entries themselves.
    m_open = Entries.back().get();
    m_open->EntrySpan.Widen(length, files);
    return m_open;
}

void CDlgInitResource::SetEntryData(const CTextPiece& word, const CFileTable& files) {
    if (m_open) m_open->AddDataWord(word, files);
}

void CDlgInitResource::SetEntryPosition(const CTextPiece& token, const CFileTable& files) {
    if (m_open) m_open->ExtendData(token, files);
}

void CDlgInitResource::EndEntry(const CRunContext& run, const CTextPiece& last) {
    if (m_open) m_open->EndEntry(run, last);
    // Closing the entry makes stray words that follow fall through the m_open tests until the next
    // AddEntry.
    m_open = nullptr;
}

// The entry and both of its pieces each keep an owner, and all three must name this resource. The
// open script entry, if there is one, is not touched.
CDlgInitString* CDlgInitResource::AppendEntry(std::unique_ptr<CDlgInitString> entry) {
    entry->SetOwner(this);
    entry->LengthPiece.SetOwner(this);
    entry->DataPiece.SetOwner(this);
    Entries.push_back(std::move(entry));
    return Entries.back().get();
}

// Joins the flags of both pieces of every entry. A piece without flags adds Untranslated, so a
// partly translated resource shows both states.
void CDlgInitResource::UpdateFlags() {
    DWORD bits = 0;
    for (const auto& e : Entries) {
        for (const CTransPiece* p : {&e->DataPiece, &e->LengthPiece}) {
            const DWORD f = p->GetFlags().GetBits();
            bits |= f ? f : DWORD(Untranslated);
        }
    }
    m_flags.SetBits(bits);
}

// The lock lives on the data piece alone, which is where CDlgInitString::IsLocked reads it.
void CDlgInitResource::SetLocked(bool on) {
    for (auto& e : Entries)
        e->DataPiece.SetLocked(on);
    m_modified = true;
}

void CDlgInitResource::SetFinalized(bool on) {
    for (auto& e : Entries)
        e->DataPiece.SetFinalized(on);
    m_modified = true;
}

void CDlgInitResource::SetSourceEqualsTarget(const CRunContext& run) {
    for (auto& e : Entries)
        e->SetSourceEqualsTarget(run);
    m_modified = true;
}

// Pairs entries by control id only, since the texts differ between languages. Each translated
// entry is used once, so several strings of one control pair up in their order: first with first,
// second with second.
void CDlgInitResource::Align(CResourceObject& translated, CUpdateList& counts, bool) {
    auto* other = dynamic_cast<CDlgInitResource*>(&translated);
    if (!other) return;
    const CRunContext& run = counts.Context();
    const bool report = ReportNotMatching(run);
    const bool overwrite = OverwriteTranslations(run);
    std::vector<CDlgInitString*> working;
    for (auto& e : other->Entries)
        working.push_back(e.get());
    for (auto& e : Entries) {
        auto it =
            std::find_if(working.begin(), working.end(), [&](CDlgInitString* w) { return e->MatchesId(*w); });
        if (it != working.end()) {
            // A translation that is kept still uses up its counterpart in the next line; otherwise
            // the next string of the same control would be paired with the wrong one.
            if (!(e->IsTranslated() && !overwrite)) e->AlignFrom(**it, counts);
            working.erase(it);
        } else if (report) {
            const CResourceKey key(m_number, e->GetItemNumber(), TypeDlgInit);
            LogMessage(run,
                       resmodel::Format(LoadResString(IDS_DLGINIT_STRING_NOT_FOUND_IN_TRANSLATION).c_str(),
                                        e->SourceText.c_str()) +
                           resmodel::MessageSuffix(*this),
                       &key);
        }
    }
    if (report) {
        // What is left in `working` has no entry in this resource, so the key carries item number
        // 0.
        const CResourceKey key(m_number, 0, TypeDlgInit);
        for (CDlgInitString* w : working)
            LogMessage(run,
                       resmodel::Format(LoadResString(IDS_DLGINIT_STRING_ONLY_IN_TRANSLATION).c_str(),
                                        w->SourceText.c_str()) +
                           resmodel::MessageSuffix(*this),
                       &key);
    }
    m_modified = true;
}

// Goes on after a miss so that every entry gets its chance; the result is false when at least one
// unlocked entry found nothing.
bool CDlgInitResource::Leverage(const CRunContext& run, ILeverageMemory& memory) {
    bool result = true;
    for (auto& e : Entries)
        if (!e->Leverage(run, memory)) result = false;
    m_modified = true;
    return result;
}

// Pairs each entry with one previous entry of the same id, language and source text. A previous
// resource of another type leaves `working` empty, and all entries go to the memory if there is
// one.
void CDlgInitResource::UpdateFrom(CResourceObject& previous, CUpdate& update) {
    auto* other = dynamic_cast<CDlgInitResource*>(&previous);
    std::vector<CDlgInitString*> working;
    if (other)
        for (auto& e : other->Entries)
            working.push_back(e.get());
    for (auto& e : Entries) {
        auto it = std::find_if(working.begin(), working.end(),
                               [&](CDlgInitString* w) { return e->MatchesForUpdate(*w); });
        // A paired entry is not leveraged, even when the previous one had no translation to give.
        if (it != working.end()) {
            e->UpdateFrom(**it, update);
            working.erase(it);
        } else if (update.leverageMemory) {
            e->Leverage(update.Context(), *update.leverageMemory);
        }
    }
    m_modified = true;
}

void CDlgInitResource::PseudoTranslate(IPseudoTranslator& translator) {
    for (auto& e : Entries)
        e->PseudoTranslate(translator);
    m_modified = true;
}

void CDlgInitResource::Untranslate(const CRunContext&) {
    for (auto& e : Entries)
        e->ClearTranslation();
    m_modified = true;
}

void CDlgInitResource::CountWords(CWordCountMap& map) {
    for (auto& e : Entries)
        e->CountWords(map);
}

// The cached count serves only the `all == false` form and only while nothing was modified. Zero
// stands for "not counted", so a resource without words is counted on each call.
int CDlgInitResource::GetWordCount(bool all) {
    if (!m_modified && GetCachedWordCount() != 0 && !all) return GetCachedWordCount();
    int n = 0;
    for (auto& e : Entries)
        n += e->GetWordCount(all);
    if (!all) SetCachedWordCount(n);
    return n;
}

// Binary entries have no translated text; they count as translated when their target bytes exist
// and differ from the source bytes.
bool CDlgInitResource::HasTranslation(IProjectStorage*) {
    return std::any_of(Entries.begin(), Entries.end(), [](const auto& entry) {
        return entry->IsTranslated() ||
               (entry->IsBinary() && entry->TargetData && entry->TargetData != entry->SourceData);
    });
}

int CDlgInitResource::GetChangedWordCount() {
    int n = 0;
    for (auto& e : Entries)
        n += e->GetChangedWordCount();
    return n;
}

void CDlgInitResource::AddToMemory(ILeverageMemory& memory) {
    for (auto& e : Entries)
        e->AddToMemory(memory);
}

void CDlgInitResource::QualityCheck(CQA& checker) {
    for (auto& e : Entries)
        e->QualityCheck(checker);
}

// Flags and word count are brought up to date first, as earlier changes only set m_modified.
void CDlgInitResource::NumberItems(CItemCounters& counters) {
    if (m_modified) {
        UpdateFlags();
        GetWordCount(false);
    }
    // Binary entries take their numbers before the text entries. With the counter at 10, the
    // entries text, binary, text get 11, 10 and 12.
    for (auto& e : Entries)
        if (e->IsBinary()) e->SetItemNumber(counters.dlgInitEntries++);
    for (auto& e : Entries)
        if (!e->IsBinary()) e->SetItemNumber(counters.dlgInitEntries++);
}

// The order of the entries does not matter. As the counts are equal and each entry is used up once
// matched, finding a partner for every entry here leaves none over there.
bool CDlgInitResource::IsSameResource(const CResourceObject& other) const {
    if (!CResourceObject::IsSameResource(other)) return false;
    const auto* o = dynamic_cast<const CDlgInitResource*>(&other);
    if (!o || o->Entries.size() != Entries.size()) return false;
    std::vector<const CDlgInitString*> working;
    for (const auto& e : o->Entries)
        working.push_back(e.get());
    for (const auto& e : Entries) {
        auto it = std::find_if(working.begin(), working.end(),
                               [&](const CDlgInitString* w) { return e->IsSameEntry(*w); });
        if (it == working.end()) return false;
        working.erase(it);
    }
    return true;
}

int CDlgInitResource::GetMatchScore(const CResourceObject& other, const CFileTable& files) const {
    int score = CResourceObject::GetMatchScore(other, files);
    if (score < MatchThreshold) return score;
    // MatchBase is taken out of the score and put back only when every entry finds a partner with
    // the same control id; otherwise the score is returned without it.
    score &= ~MatchBase;
    const auto* o = dynamic_cast<const CDlgInitResource*>(&other);
    if (!o || o->Entries.size() != Entries.size()) return score;
    std::vector<const CDlgInitString*> working;
    for (const auto& e : o->Entries)
        working.push_back(e.get());
    for (const auto& e : Entries) {
        auto it = std::find_if(working.begin(), working.end(),
                               [&](const CDlgInitString* w) { return e->MatchesId(*w); });
        if (it == working.end()) return score;
        working.erase(it);
    }
    return score | MatchBase;
}

std::unique_ptr<CResourceObject> CDlgInitResource::CreateConditionalCopy() {
    auto copy = std::make_unique<CDlgInitResource>(GetConditional(), m_identifier);
    // m_flags may lag behind the entries after a change, so it is gathered again before the Locked
    // bit is read.
    if (m_modified) UpdateFlags();
    copy->SetLocked(m_flags.Test(Locked));
    return copy;
}

void CDlgInitResource::AddReplacements(IReplacementSet& set) {
    for (auto& e : Entries)
        e->AddReplacements(set);
}

// Binary entries and empty strings have no text to show and are passed over.
void CDlgInitResource::VisitTexts(CResourceTextVisitor& visitor) {
    for (const auto& entry : Entries)
        if (!entry->IsBinary() && !entry->SourceText.empty()) visitor.DlgInitEntry(*entry);
}
