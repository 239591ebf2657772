/*
 * Keeps the translation of a user-defined resource in one of two forms, told apart by IsBinary. In
 * text form the state lives in the pieces of Strings, and m_flags is a summary that UpdateFlags
 * rebuilds from them once m_modified is set. In binary form m_flags is itself the state, and the
 * bytes lie in SourceData and TargetData, which PrepareData fills from the project's storage under
 * m_number. Align and UpdateFrom therefore pair strings by position in the first form and handle
 * whole blocks in the second.
 */
#include "model/userresource.h"

#include "model/itemmarkvisitor.h"
#include "model/logging.h"
#include "model/resourcetextvisitor.h"
#include "model/runcontext.h"
#include "model/settingswitches.h"
#include "model/translationjournal.h"
#include "model/update.h"
#include "platform/core/resstrings.h"
#include "resources/stringids.h"

namespace {

// Treats absent data as an empty block, so that the two compare equal and are written alike. The
// static vector keeps the returned reference valid after the call.
const std::vector<BYTE>& OrEmpty(const std::optional<std::vector<BYTE>>& data) {
    static const std::vector<BYTE> empty;
    return data ? *data : empty;
}

} // namespace

// --- CUserResourceString ----------------------------------------------------------------------------

CUserResourceString::CUserResourceString(CResourceObject* owner) : CResourceItem(owner) {
    piece.SetOwner(owner);
}

CUserResourceString::CUserResourceString(CResourceObject* owner, const CTextPiece& text)
    : CResourceItem(owner), piece(text) {
    piece.SetOwner(owner);
}

void CUserResourceString::SetSource(const CTextPiece& source) {
    piece = CTransPiece(source);
    // The assignment replaced the whole piece, so the owner has to be set again.
    piece.SetOwner(GetOwner());
}

// The counterpart comes from the translated resource, where the translation was read as source
// text; hence its source becomes this piece's target.
void CUserResourceString::AlignFrom(const CTransPiece& counterpart, CUpdateList& list) {
    if (piece.IsLocked()) return;
    piece.AlignTarget(counterpart.GetSource(), list);
    modified = 1;
}

bool CUserResourceString::Leverage(const CRunContext& run, ILeverageMemory& memory, int kind) {
    // A Locked piece counts as a success, so it does not turn the result of
    // CUserResource::Leverage to false.
    if (piece.IsLocked()) return true;
    // Called while modified still holds its old value; the next line overwrites it.
    NoteBeforeChange(modified);
    modified = 1;
    return piece.Leverage(run, memory, kind);
}

// A translation already present wins over the previous version's, and keeping it is reported as
// true.
bool CUserResourceString::TakeOverFrom(const CTransPiece& previous, CUpdate& update, int kind) {
    if (piece.IsLocked() || piece.IsTranslated()) return true;
    return piece.TakeOverFrom(previous, update, kind, true);
}

void CUserResourceString::CountWords(CWordCountMap& map) {
    if (!piece.IsLocked()) piece.CountWords(map);
}

void CUserResourceString::ApplyUpdate(const CRunContext& run, const CTextPiece& target) {
    piece.TakeTarget(run, target);
    modified = 1;
}

// --- CUserResource ----------------------------------------------------------------------------------

CUserResource::CUserResource(int conditional, const CTextPiece& identifier, const CTextPiece& typeName)
    : CResourceObject(conditional, identifier), TypeName(typeName) {
    m_typeCode = TypeUserResource;
}

// The returned pointer stays valid while Strings grows, because the vector moves only the owning
// pointers, not the strings.
CUserResourceString* CUserResource::AddString(const CTextPiece& text) {
    Strings.push_back(std::make_unique<CUserResourceString>(this, text));
    return Strings.back().get();
}

// Ors the flags of all strings together. A string without flags adds Untranslated, so one string
// with no flags and one with Translated give Translated | Untranslated. A binary resource returns
// early, since its flags have no strings to be rebuilt from.
void CUserResource::UpdateFlags() {
    if (IsBinary()) return;
    DWORD bits = 0;
    for (const auto& s : Strings) {
        const DWORD f = s->piece.GetFlags().GetBits();
        bits |= f ? f : DWORD(Untranslated);
    }
    m_flags.SetBits(bits);
}

// The binary form changes m_flags directly. The text form passes the lock to each piece and sets
// m_modified, so that the next UpdateFlags brings it into m_flags.
void CUserResource::SetLocked(bool on) {
    if (IsBinary()) {
        if (on)
            m_flags.Set(Locked);
        else
            m_flags.Clear(Locked);
        return;
    }
    for (auto& s : Strings) {
        s->piece.SetLocked(on);
        s->modified = 1;
    }
    m_modified = true;
}

void CUserResource::SetFinalized(bool on) {
    if (IsBinary()) {
        if (on)
            m_flags.Set(Finalized);
        else
            m_flags.Clear(Finalized);
        return;
    }
    for (auto& s : Strings) {
        s->piece.SetFinalized(on);
        s->modified = 1;
    }
    m_modified = true;
}

void CUserResource::SetSourceEqualsTarget(const CRunContext& run) {
    if (IsBinary()) return;
    for (auto& s : Strings) {
        s->piece.SetSourceEqualsTarget(run);
        s->modified = 1;
    }
    m_modified = true;
}

// Takes the translation from the same resource of a translated file, and does nothing when the two
// differ in form. Existing translations are replaced only if the settings ask for overwriting.
void CUserResource::Align(CResourceObject& translated, CUpdateList& counts, bool) {
    auto* other = dynamic_cast<CUserResource*>(&translated);
    if (!other || other->IsBinary() != IsBinary()) return;
    const CRunContext& run = counts.Context();
    const bool overwrite = OverwriteTranslations(run);
    if (IsBinary()) {
        if (m_modified) UpdateFlags();
        // A Locked resource keeps its translation.
        if (m_flags.Test(Locked) || (m_flags.Test(Translated) && !overwrite)) return;
        // The bytes are moved, so `translated` loses its data. The reset is needed because a
        // moved-from optional still counts as holding a value.
        TargetData = std::move(other->SourceData);
        other->SourceData.reset();
        SaveTarget(run.Storage());
        m_flags.Set(Translated);
        if (CompareData(run.Storage())) m_flags.Set(SourceEqualsTarget);
        m_modified = false;
        return;
    }
    const bool report = ReportNotMatching(run);
    const CResourceKey key = GetKey();
    // Strings pair by position: with 5 here and 3 in the translation, the first 3 are aligned and
    // a single message names Strings[3]. With 3 here and 5 there, indexes 3 and 4 are each logged.
    const std::size_t pairs = std::min(Strings.size(), other->Strings.size());
    for (std::size_t i = 0; i < pairs; ++i)
        if (!(Strings[i]->IsTranslated() && !overwrite))
            Strings[i]->AlignFrom(other->Strings[i]->piece, counts);
    if (Strings.size() > pairs) {
        if (report)
            LogMessage(run,
                       resmodel::Format(LoadResString(IDS_RESOURCE_TEXT_NOT_FOUND_IN_TRANSLATION).c_str(),
                                        GetTypeName().c_str(),
                                        Strings[pairs]->piece.GetSymbolOrText().c_str()) +
                           resmodel::MessageSuffix(*this),
                       &key);
        return;
    }
    for (std::size_t i = pairs; i < other->Strings.size(); ++i) {
        if (!report) return;
        LogMessage(run,
                   resmodel::Format(LoadResString(IDS_RESOURCE_TEXT_ONLY_IN_TRANSLATION).c_str(),
                                    GetTypeName().c_str(),
                                    other->Strings[i]->piece.GetSymbolOrText().c_str()) +
                       resmodel::MessageSuffix(*this),
                   &key);
    }
    m_modified = true;
}

bool CUserResource::Leverage(const CRunContext& run, ILeverageMemory& memory) {
    bool result = true;
    if (!IsBinary())
        for (auto& s : Strings)
            if (!s->IsTranslated() && !s->Leverage(run, memory, TextResource)) result = false;
    m_modified = true;
    return result;
}

// Text strings take over from the string at the same position; those beyond the previous list fall
// back on the memory, if there is one. A binary resource compares its source bytes with the
// previous ones to decide whether the old translation still applies.
void CUserResource::UpdateFrom(CResourceObject& previous, CUpdate& update) {
    auto* other = dynamic_cast<CUserResource*>(&previous);
    if (!other) return;
    if (!IsBinary()) {
        for (std::size_t i = 0; i < Strings.size(); ++i) {
            if (i < other->Strings.size())
                Strings[i]->TakeOverFrom(other->Strings[i]->piece, update, TextResource);
            else if (!Strings[i]->IsTranslated() && update.leverageMemory)
                Strings[i]->piece.Leverage(update.Context(), *update.leverageMemory, TextResource);
        }
        m_modified = true;
        return;
    }
    // A Locked resource keeps its translation, its number and its flags.
    if (m_flags.Test(Locked)) return;
    IProjectStorage* store = update.Context().Storage();
    // Must come before the comparison: the previous source may still be only in the storage, and
    // would otherwise count as empty.
    other->PrepareData(store, 0);
    // Taking the previous number makes this resource use the blocks already stored under it.
    // Unchanged bytes need no writing; changed ones replace the stored source below.
    m_number = other->m_number;
    const bool sameBytes = OrEmpty(SourceData) == OrEmpty(other->SourceData);
    if (!sameBytes && store) store->WriteBinaryData(m_fileId, m_number, OrEmpty(SourceData), 0);
    if (sameBytes || other->GetFlags().Test(Locked)) {
        // The previous version's translation carries over with its state, whatever that state is: an
        // untranslated resource stays untranslated, a Locked one stays Locked with its translation.
        if (other->TargetData && !TargetData) TargetData = other->TargetData;
        m_flags = other->GetFlags();
    } else {
        // New bytes: the previous translation no longer applies; the resource is to be translated again.
        TargetData.reset();
        m_flags.Clear(Translated | SourceEqualsTarget | Leveraged);
        // Empties the stored target under the number taken over. PrepareData ignores an empty
        // block, so the outdated translation cannot come back from the storage.
        if (store) store->WriteBinaryData(m_fileId, m_number, {}, 1);
    }
    m_modified = true;
}

void CUserResource::PseudoTranslate(IPseudoTranslator& translator) {
    if (IsBinary()) return;
    for (auto& s : Strings)
        s->PseudoTranslate(translator);
    m_modified = true;
}

void CUserResource::Untranslate(const CRunContext& run) {
    if (!IsBinary()) {
        for (auto& s : Strings)
            s->piece.Untranslate();
        m_modified = true;
        return;
    }
    if (m_flags.Test(Locked)) return; // a Locked resource keeps its translation
    TargetData.reset();
    if (IProjectStorage* store = run.Storage()) {
        m_flags.Set(Untranslated);
        // An empty block stands for no translation, as PrepareData skips it when reading.
        store->WriteBinaryData(m_fileId, m_number, {}, 1);
    }
    m_modified = true;
}

void CUserResource::CountWords(CWordCountMap& map) {
    for (auto& s : Strings)
        s->CountWords(map);
}

// Looks only at the bytes in memory and does not read the storage. A target identical to the
// source does not count as a translation.
bool CUserResource::HasTranslation(IProjectStorage*) {
    return TargetData && TargetData != SourceData;
}

int CUserResource::GetChangedWordCount() {
    int n = 0;
    for (auto& s : Strings)
        n += s->GetChangedWordCount();
    return n;
}

void CUserResource::AddToMemory(ILeverageMemory& memory) {
    for (auto& s : Strings)
        s->AddToMemory(memory, TextResource);
}

void CUserResource::NumberItems(CItemCounters& counters) {
    if (IsBinary()) return;
    if (m_modified) UpdateFlags();
    // The counter is shared through `counters`, so numbering continues from one resource to the
    // next.
    for (auto& s : Strings)
        s->SetItemNumber(counters.userStrings++);
}

// Beyond the base class's test, the type names must match regardless of case, and the strings must
// agree in number and, pair by pair, in position. A binary resource is never the same as another.
bool CUserResource::IsSameResource(const CResourceObject& other) const {
    if (IsBinary() || !CResourceObject::IsSameResource(other)) return false;
    const auto* o = dynamic_cast<const CUserResource*>(&other);
    if (!o || !TypeName.MatchesPieceNoCase(o->TypeName) || o->Strings.size() != Strings.size()) return false;
    for (std::size_t i = 0; i < Strings.size(); ++i)
        if (!Strings[i]->piece.IsSamePosition(o->Strings[i]->piece)) return false;
    return true;
}

// Refines the base class's score once it reaches MatchThreshold. MatchSameKind is decided anew by
// the type name, and in text form MatchBase by an equal number of strings; a binary resource keeps
// the base class's MatchBase.
int CUserResource::GetMatchScore(const CResourceObject& other, const CFileTable& files) const {
    int score = CResourceObject::GetMatchScore(other, files);
    if (score < MatchThreshold) return score;
    const auto* o = dynamic_cast<const CUserResource*>(&other);
    score &= ~MatchSameKind;
    if (o && TypeName.MatchesPieceNoCase(o->TypeName)) score |= MatchSameKind;
    if (!IsBinary()) {
        score &= ~MatchBase;
        if (o && o->Strings.size() == Strings.size()) score |= MatchBase;
    }
    return score;
}

std::unique_ptr<CResourceObject> CUserResource::CreateConditionalCopy() {
    auto copy = std::make_unique<CUserResource>(GetConditional(), m_identifier, TypeName);
    // The copy's lock is read from m_flags, which may lag behind the strings until this refresh.
    // The copy starts without strings or bytes.
    if (m_modified) UpdateFlags();
    copy->SetLocked(m_flags.Test(Locked));
    return copy;
}

void CUserResource::AddReplacements(IReplacementSet& set) {
    if (IsBinary()) return;
    for (auto& s : Strings)
        s->AddReplacement(set);
}

void CUserResource::SaveTarget(IProjectStorage* store) {
    m_flags.Set(Translated);
    // CompareData also fills TargetData, so it has to run before the write. With no target
    // anywhere and a source of bytes 1, 2, the target becomes 1, 2, SourceEqualsTarget is set and
    // those bytes are stored.
    if (CompareData(store)) m_flags.Set(SourceEqualsTarget);
    if (m_modified) UpdateFlags();
    if (store) store->WriteBinaryData(m_fileId, m_number, OrEmpty(TargetData), 1);
}

// Data already in memory is kept, and an empty stored block counts as none. Side 1 does not load
// the source by itself, so its copy needs SourceData to be there.
void CUserResource::PrepareData(IProjectStorage* store, int side) {
    if (side == 1) {
        // A target the storage holds (one saved with the project) comes before a copy of the source.
        if (!TargetData && store) {
            std::vector<BYTE> data;
            if (store->ReadBinaryData(m_number, data, 1) && !data.empty()) TargetData = std::move(data);
        }
        if (!TargetData && SourceData) TargetData = *SourceData;
    } else if (!SourceData && store) {
        std::vector<BYTE> data;
        if (store->ReadBinaryData(m_number, data, 0) && !data.empty()) SourceData = std::move(data);
    }
}

bool CUserResource::CompareData(IProjectStorage* store) {
    // The source goes first, because preparing the target may copy it.
    PrepareData(store, 0);
    PrepareData(store, 1);
    return OrEmpty(SourceData) == OrEmpty(TargetData);
}

void CUserResource::VisitItemMarks(CItemMarkVisitor& visitor) {
    for (const auto& string : Strings)
        visitor.Mark(string->modified);
}

void CUserResource::VisitTexts(CResourceTextVisitor& visitor) {
    for (const auto& s : Strings)
        if (!s->piece.IsEmpty()) visitor.UserString(*s, {});
}
