/*
 * Holds the translatable content of version resources and carries out the translation work on it.
 * A CVersionInfoResource owns string blocks, kept by key text, and a list of translation pairs; a
 * block keeps its values and their names in two parallel arrays indexed by slot. AddBlock creates
 * or finds a block and makes it current, and ParseString then files named values in its slots.
 * Aligning, updating, leveraging, counting and numbering enter at the resource, which passes them
 * on to its blocks and, where they concern the pairs, handles Translations itself. Changes raise
 * m_modified, which makes NumberItems renew the flags and GetWordCount bypass its cached figure.
 */
#include "model/versioninfo.h"

#include <algorithm>
#include <cstdlib>

#include "model/itemmarkvisitor.h"
#include "model/logging.h"
#include "model/resourcetextvisitor.h"
#include "model/runcontext.h"
#include "model/settingswitches.h"
#include "model/update.h"
#include "platform/core/asciicase.h"
#include "platform/core/resstrings.h"
#include "resources/stringids.h"

namespace {

std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    // For empty or all-blank text b is npos, and substr would throw for that start position.
    if (b == std::string::npos) return std::string();
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// The hexadecimal digits after the first two characters ("0x409" gives 0x409).
DWORD HexAfterPrefix(const std::string& text) {
    DWORD v = 0;
    // The two prefix characters are skipped without being looked at, so callers must make sure
    // they are there; text of two characters or fewer gives 0. The first character that is no
    // hexadecimal digit ends the number, so "0x409L" still gives 0x409.
    for (std::size_t i = 2; i < text.size(); ++i) {
        const char c = text[i];
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            break;
        // For "0x409" v goes through 4, 0x40 and 0x409, which is 1033. The arithmetic is unsigned,
        // so beyond eight digits only the low 32 bits remain.
        v = v * 16 + DWORD(d);
    }
    return v;
}

// One number of a translation pair as a script writes it: hexadecimal after "0x", else decimal
// ("0x409", "1033" and "0x4B0", "1200"); a suffix such as "L" ends it.
DWORD TranslationNumber(const std::string& text) {
    const std::string number = Trim(text);
    // The length test comes first because number[1] is read next; a plain "0" goes on to the
    // decimal branch.
    if (number.size() > 1 && number[0] == '0' && (number[1] == 'x' || number[1] == 'X'))
        return HexAfterPrefix(number);
    // The base is fixed at 10, so a leading zero does not make the number octal: "010" gives 10.
    // Text without leading digits gives 0.
    return DWORD(std::strtoul(number.c_str(), nullptr, 10));
}

// Adds one piece's flags to a union. A piece with no flag bits at all counts as Untranslated; in a
// plain OR it would leave no trace, and its owner could look fully translated.
void AddFlagsOf(DWORD& bits, const CTransPiece& piece) {
    const DWORD f = piece.GetFlags().GetBits();
    bits |= f ? f : DWORD(Untranslated);
}

} // namespace

// The thirteen string ids must stay consecutive: slot 0 reads IDS_VERSION_KEY_COMMENTS itself and
// slot 12 reads that id plus 12.
std::string GetVersionStringName(int slot) {
    if (slot < 0 || slot >= kVersionStringSlots) return std::string();
    return LoadResString(IDS_VERSION_KEY_COMMENTS + unsigned(slot)); // the names stand in slot order
}

// --- CVersionStringBlock ----------------------------------------------------------------------------

CVersionStringBlock::CVersionStringBlock(CResourceObject* owner, const CTextPiece& key,
                                         const std::string& keyText)
    : CResourceItem(owner), KeyPiece(key), KeyText(keyText) {
    KeyPiece.SetOwner(owner);
    // Each slot gets its value object here, even if the script never fills it. The other methods
    // rely on this and dereference Values without a null test; an unused slot is recognised by its
    // empty text, see IsFilled.
    for (int i = 0; i < kVersionStringSlots; ++i) {
        Values[std::size_t(i)] = std::make_unique<CUserResourceString>(owner);
        Names[std::size_t(i)].SetOwner(owner);
    }
}

LCID CVersionStringBlock::GetLanguage() const {
    std::string key = KeyText;
    // The length test keeps a single quote mark, which is both front and back, from being cut as
    // if it were a pair; size() - 2 would wrap around for it.
    if (key.size() >= 2 && key.front() == '"' && key.back() == '"') key = key.substr(1, key.size() - 2);
    // The key is language and code page as one hexadecimal number; a key written with fewer than eight
    // digits still gives its language from the high word.
    const DWORD value = HexAfterPrefix("0x" + key);
    // The length of the key decides how it is read. "040904B0" gives 0x040904B0, whose high word
    // is 0x0409, or 1033; "0409" has no code page part, so the whole value is the language.
    return key.size() <= 4 ? LCID(value) : LCID(value >> 16);
}

// Asks all thirteen slots, filled or not, and leaves KeyPiece out of the answer.
// IsSourceEqualsTarget, IsLeveraged, IsLocked and IsFinalized work the same way.
bool CVersionStringBlock::IsTranslated() const {
    for (const auto& v : Values)
        if (!v->piece.IsTranslated()) return false;
    return true;
}

bool CVersionStringBlock::IsSourceEqualsTarget() const {
    for (const auto& v : Values)
        if (!v->piece.TestFlags(SourceEqualsTarget)) return false;
    return true;
}

int CVersionStringBlock::GetWordCount(bool all) const {
    int n = 0;
    for (const auto& v : Values)
        n += v->GetWordCount(all);
    return n;
}

// Counts filled slots, the same ones that NumberItems numbers, so a block with three values gives
// 3.
int CVersionStringBlock::GetItemCount() const {
    int n = 0;
    for (int i = 0; i < kVersionStringSlots; ++i)
        n += IsFilled(i) ? 1 : 0;
    return n;
}

int CVersionStringBlock::GetChangedWordCount() const {
    int n = 0;
    for (const auto& v : Values)
        n += v->GetChangedWordCount();
    return n;
}

// Locks the filled slots and marks each as modified, so that IsModified, and through it
// CheckModified of the resource, reports the change.
void CVersionStringBlock::SetLocked(bool on) {
    for (int i = 0; i < kVersionStringSlots; ++i) {
        if (!IsFilled(i)) continue;
        Values[std::size_t(i)]->piece.SetLocked(on);
        Values[std::size_t(i)]->modified = 1;
    }
}

void CVersionStringBlock::SetFinalized(bool on) {
    for (int i = 0; i < kVersionStringSlots; ++i)
        if (IsFilled(i)) Values[std::size_t(i)]->piece.SetFinalized(on);
}

void CVersionStringBlock::SetSourceEqualsTarget(const CRunContext& run) {
    for (int i = 0; i < kVersionStringSlots; ++i)
        if (IsFilled(i)) Values[std::size_t(i)]->piece.SetSourceEqualsTarget(run);
}

bool CVersionStringBlock::IsLeveraged() const {
    for (const auto& v : Values)
        if (!v->piece.IsLeveraged()) return false;
    return true;
}

bool CVersionStringBlock::IsLocked() const {
    for (const auto& v : Values)
        if (!v->piece.IsLocked()) return false;
    return true;
}

bool CVersionStringBlock::IsFinalized() const {
    for (const auto& v : Values)
        if (!v->piece.IsFinalized()) return false;
    return true;
}

// Finds the slot by exact comparison with the thirteen known names, so case and the surrounding
// quotes must agree. Both arrays are written together for a slot, which keeps a value beside the
// name it was given under.
void CVersionStringBlock::ParseString(const CRunContext& run, const CTextPiece& name,
                                      const CTextPiece& value) {
    const std::string text = name.GetSymbolOrText();
    int slot = -1;
    for (int i = 0; i < kVersionStringSlots && slot < 0; ++i)
        if (GetVersionStringName(i) == text) slot = i;
    if (slot < 0) {
        ReportParseError(run, resmodel::Format("Unsupported version string type: %s\n", text.c_str()),
                         sevWarning);
        return;
    }
    // The first value of a name wins; a later one is reported at the position of the first name
    // and dropped. The test looks at the value's text, so a slot given an empty text can still be
    // filled by a later entry.
    if (IsFilled(slot)) {
        ReportParseError(
            run, resmodel::Format("Duplicate VersionInfo %s string in the same block.\n", text.c_str()),
            sevNote, &Names[std::size_t(slot)]);
        return;
    }
    Values[std::size_t(slot)]->SetSource(value);
    Names[std::size_t(slot)] = CTransPiece(name);
    // The assignment above replaced the whole piece, so the owner given in the constructor has to
    // be set again.
    Names[std::size_t(slot)].SetOwner(GetOwner());
}

void CVersionStringBlock::Untranslate() {
    KeyPiece.Untranslate();
    for (auto& v : Values)
        v->piece.Untranslate();
    for (auto& n : Names)
        n.Untranslate();
}

void CVersionStringBlock::CountWords(CWordCountMap& map) {
    for (auto& v : Values)
        v->CountWords(map);
}

// Takes translations over from the block of the earlier state. All slots are tried even after one
// fails; the result is false if the key or at least one untranslated value found nothing to take
// over.
bool CVersionStringBlock::UpdateFrom(CVersionStringBlock& previous, CUpdate& update) {
    bool result = KeyPiece.TakeOverFrom(previous.KeyPiece, update, TextUnknown, false);
    for (std::size_t i = 0; i < Values.size(); ++i) {
        // An existing translation is kept, and the slot does not count against the result.
        if (Values[i]->IsTranslated()) continue;
        if (!Values[i]->TakeOverFrom(previous.Values[i]->piece, update, TextVersionInfo)) result = false;
    }
    return result;
}

// Goes through all values without stopping at a miss. The memory is asked just for untranslated
// values, since the left side of the condition is tested first; the key is not looked up.
bool CVersionStringBlock::Leverage(const CRunContext& run, ILeverageMemory& memory) {
    bool result = true;
    for (auto& v : Values)
        if (!v->IsTranslated() && !v->Leverage(run, memory, TextVersionInfo)) result = false;
    return result;
}

// Pairs this block with the block of the translated resource, slot by slot. What is source text
// over there becomes the target here. A value missing from the translation makes the result false,
// while one found only in the translation is merely logged.
bool CVersionStringBlock::AlignFrom(CVersionStringBlock& counterpart, CUpdateList& list) {
    KeyPiece.AlignTarget(counterpart.KeyPiece.GetSource(), list);
    bool result = true;
    const std::string suffix = GetOwner() ? resmodel::MessageSuffix(*GetOwner()) : std::string();
    const CResourceKey key = GetKey();
    for (int i = 0; i < kVersionStringSlots; ++i) {
        const std::size_t s = std::size_t(i);
        const bool here = IsFilled(i), there = counterpart.IsFilled(i);
        if (!here && there) {
            LogMessage(list.Context(),
                       resmodel::Format(LoadResString(IDS_VERSION_STRING_ONLY_IN_TRANSLATION).c_str(),
                                        GetVersionStringName(i).c_str(), KeyText.c_str()) +
                           suffix,
                       &key);
        } else if (here && !there) {
            LogMessage(list.Context(),
                       resmodel::Format(LoadResString(IDS_VERSION_STRING_NOT_FOUND_IN_TRANSLATION).c_str(),
                                        GetVersionStringName(i).c_str(), KeyText.c_str()) +
                           suffix,
                       &key);
            result = false;
        } else if (here && there && !Values[s]->IsTranslated()) {
            Values[s]->piece.AlignTarget(counterpart.Values[s]->piece.GetSource(), list);
            // The name's target follows the counterpart's spelling unless the value is locked.
            if (!Values[s]->piece.IsLocked())
                Names[s].SetTarget(list.Context(), counterpart.Names[s].GetSource());
        }
    }
    return result;
}

// Compares where the pieces stand, not what they say. Key texts are compared without regard to
// case, so "040904b0" and "040904B0" count as equal.
bool CVersionStringBlock::IsSameBlock(const CVersionStringBlock& other) const {
    if (!EqualsNoCaseAscii(KeyText, other.KeyText)) return false;
    for (std::size_t i = 0; i < Values.size(); ++i) {
        if (!Values[i]->piece.IsSamePosition(other.Values[i]->piece)) return false;
        if (!Names[i].IsSamePosition(other.Names[i])) return false;
    }
    return true;
}

// Compares which slots have a name, not the names or values themselves. A block whose company name
// text was changed still matches; one that gained or lost an entry does not.
bool CVersionStringBlock::HasSameNames(const CVersionStringBlock& other) const {
    for (std::size_t i = 0; i < Names.size(); ++i)
        if (Names[i].GetText().empty() != other.Names[i].GetText().empty()) return false;
    return true;
}

void CVersionStringBlock::QualityCheck(CQA& checker) {
    const std::string suffix = GetOwner() ? resmodel::MessageSuffix(*GetOwner()) : std::string();
    const CResourceKey key = GetKey();
    for (auto& v : Values)
        checker.CheckText(key, suffix, v->piece.GetSource(), &v->piece.GetTarget());
}

void CVersionStringBlock::AddToMemory(ILeverageMemory& memory) {
    for (int i = 0; i < kVersionStringSlots; ++i)
        if (IsFilled(i)) Values[std::size_t(i)]->AddToMemory(memory, TextVersionInfo);
}

void CVersionStringBlock::PseudoTranslate(IPseudoTranslator& translator) {
    for (std::size_t i = 0; i < Values.size(); ++i) {
        const CTransPiece& value = Values[i]->piece;
        // A value given by a name the project could not resolve is no text: a pseudo-translation of
        // the name would stand in the script without quotes.
        const std::string& text = value.GetText();
        // The empty test must come first, because front() may not be called on an empty string. A
        // quoted value such as "1.0" and a piece known as a symbol go on to the translator; a bare
        // word is logged and skipped.
        if (!text.empty() && text.front() != '"' && !value.IsSymbol()) {
            LogMessage(translator.Context(),
                       resmodel::Format(LoadResString(IDS_VERSION_VALUE_NOT_RESOLVED).c_str(),
                                        Names[i].GetText().c_str(), text.c_str(),
                                        value.GetFileName(translator.Context().Files()).c_str(),
                                        unsigned(value.GetStartLine())));
            continue;
        }
        Values[i]->PseudoTranslate(translator);
    }
}

void CVersionStringBlock::AddReplacements(IReplacementSet& set) {
    KeyPiece.AddReplacement(set);
    for (auto& v : Values)
        v->AddReplacement(set);
}

CFlags CVersionStringBlock::GetFlags() const {
    DWORD bits = 0;
    // The key always takes part, but of the values just the filled ones: an unused slot without
    // flags would otherwise add Untranslated to every block that leaves a slot empty.
    AddFlagsOf(bits, KeyPiece);
    for (int i = 0; i < kVersionStringSlots; ++i)
        if (IsFilled(i)) AddFlagsOf(bits, Values[std::size_t(i)]->piece);
    return CFlags(bits);
}

bool CVersionStringBlock::IsModified() const {
    for (const auto& v : Values)
        if (v->modified) return true;
    return false;
}

// The counters run on from block to block. With versionValues at 5 and three filled slots, these
// get 5, 6 and 7 and the counter is left at 8; empty slots take no number.
void CVersionStringBlock::NumberItems(CItemCounters& counters) {
    for (int i = 0; i < kVersionStringSlots; ++i)
        if (IsFilled(i)) Values[std::size_t(i)]->SetItemNumber(counters.versionValues++);
    ++counters.versionBlocks;
}

// --- CVersionInfoResource ---------------------------------------------------------------------------

CVersionInfoResource::CVersionInfoResource(int conditional, const CTextPiece& identifier)
    : CResourceObject(conditional, identifier) {
    m_typeCode = TypeVersionInfo;
}

CVersionStringBlock* CVersionInfoResource::AddBlock(const CTextPiece& key, const std::string& keyText) {
    // Indexing creates an empty entry for a new key text, which the next line fills. The match is
    // exact, so keys that differ in case make separate blocks.
    auto& slot = Blocks[keyText];
    if (!slot) slot = std::make_unique<CVersionStringBlock>(this, key, keyText);
    // This pointer does not own the block. It stays valid while the map grows, since the block
    // lives on the heap, but erasing the block from Blocks would leave it dangling.
    m_currentBlock = slot.get();
    return m_currentBlock;
}

void CVersionInfoResource::AddTranslation(DWORD value) {
    CTextPiece piece(m_identifier.GetLanguage());
    // For 0x04B00409 the low word is 0x409 and the high word 0x4B0, so the text is "0x409, 1200".
    // GetTranslationValues reads this form back, hexadecimal language and decimal code page alike.
    piece.SetText(resmodel::Format("0x%x, %i", unsigned(value & 0xFFFF), int(value >> 16)));
    // The pair was given as a number and has no place of its own in a script, so it borrows file
    // and language from the resource's identifier.
    piece.SetFileKey(m_identifier.GetFileKey());
    Translations.push_back(std::make_unique<CUserResourceString>(this, piece));
    Translations.back()->modified = 1;
}

// The returned pointer belongs to Translations; it stays valid when the vector grows, because the
// vector holds pointers to the strings and not the strings themselves.
CUserResourceString* CVersionInfoResource::AddTranslationString(const CTextPiece& piece) {
    Translations.push_back(std::make_unique<CUserResourceString>(this, piece));
    return Translations.back().get();
}

std::vector<DWORD> CVersionInfoResource::GetTranslationValues(bool useTarget) const {
    std::vector<DWORD> values;
    for (const auto& t : Translations) {
        // A pair that is not translated falls back to its source even when targets are asked for,
        // so the result has one value for each entry, in list order.
        const std::string& text = (useTarget && t->IsTranslated()) ? t->piece.GetTarget().GetText()
                                                                   : t->piece.GetSource().GetText();
        const std::size_t comma = text.find(',');
        const DWORD language = TranslationNumber(text.substr(0, comma));
        // Without a comma the whole text was read as the language above, and the code page is 0.
        // "0x409, 1200" gives 0x409 and 0x4B0, joined below to 0x04B00409.
        const DWORD codePage = comma == std::string::npos ? 0 : TranslationNumber(text.substr(comma + 1));
        values.push_back((codePage << 16) | (language & 0xFFFF));
    }
    return values;
}

// Looks for the pair by its source as written, so the spelling must match exactly. The first match
// is set and the search ends; if none matches, nothing changes.
void CVersionInfoResource::SetTranslationTarget(const CRunContext& run, const std::string& text,
                                                const CTextPiece& piece) {
    for (auto& t : Translations) {
        if (t->piece.GetSource().GetSymbolOrText() == text) {
            t->piece.SetTarget(run, piece);
            return;
        }
    }
}

// Lifts a change of a single block value up to the resource. It raises m_modified but does not
// clear it, and a false result speaks for the block values alone.
bool CVersionInfoResource::CheckModified() {
    for (const auto& [key, block] : Blocks) {
        if (block->IsModified()) {
            m_modified = true;
            return true;
        }
    }
    return false;
}

// The result is a union over the blocks and pairs, so one untranslated piece is enough for the
// whole resource to carry Untranslated.
void CVersionInfoResource::UpdateFlags() {
    DWORD bits = 0;
    for (const auto& [key, block] : Blocks)
        bits |= block->GetFlags().GetBits();
    for (const auto& t : Translations)
        AddFlagsOf(bits, t->piece);
    m_flags.SetBits(bits);
}

void CVersionInfoResource::SetLocked(bool on) {
    for (auto& [key, block] : Blocks)
        block->SetLocked(on);
    for (auto& t : Translations) {
        t->piece.SetLocked(on);
        t->modified = 1;
    }
    m_modified = true;
}

void CVersionInfoResource::SetFinalized(bool on) {
    for (auto& [key, block] : Blocks)
        block->SetFinalized(on);
    for (auto& t : Translations) {
        t->piece.SetFinalized(on);
        t->modified = 1;
    }
    m_modified = true;
}

void CVersionInfoResource::SetSourceEqualsTarget(const CRunContext& run) {
    for (auto& [key, block] : Blocks)
        block->SetSourceEqualsTarget(run);
    m_modified = true;
}

void CVersionInfoResource::Align(CResourceObject& translated, CUpdateList& counts, bool) {
    auto* other = dynamic_cast<CVersionInfoResource*>(&translated);
    if (!other) return;
    const CRunContext& run = counts.Context();
    const bool report = ReportNotMatching(run);
    const CProjectInfo* project = run.Project();
    // Without a project no block is of the source language.
    const LCID sourceLanguage = run.SourceLcid() & 0xFFFF;
    const LCID targetLanguage = run.TargetLcid() & 0xFFFF;
    const CResourceKey key = GetKey();
    const std::string suffix = resmodel::MessageSuffix(*this);

    // The translated resource's blocks that are still free. A block is taken off once it is
    // matched, so two source blocks cannot share one counterpart, and what remains at the end
    // exists in the translation alone.
    std::vector<CVersionStringBlock*> working;
    for (auto& [k, block] : other->Blocks)
        working.push_back(block.get());
    for (auto& [k, block] : Blocks) {
        // Just the blocks in the source language are aligned; blocks in other languages stay as
        // they are.
        if (!project || block->GetLanguage() != sourceLanguage) continue;
        // Blocks are matched by language and not by key text, which necessarily differs. With
        // source 0x409 and target 0x407, "040904B0" is paired with the first free block whose key
        // starts with 0407, whatever its code page.
        auto it = std::find_if(working.begin(), working.end(),
                               [&](CVersionStringBlock* b) { return b->GetLanguage() == targetLanguage; });
        if (it != working.end()) {
            block->AlignFrom(**it, counts);
            working.erase(it);
        } else if (report) {
            LogMessage(run,
                       resmodel::Format(LoadResString(IDS_STRING_BLOCK_NOT_FOUND_IN_TRANSLATION).c_str(),
                                        block->KeyPiece.GetSymbolOrText().c_str(), block->KeyText.c_str()),
                       &key);
        }
    }
    if (report)
        for (CVersionStringBlock* b : working)
            LogMessage(run,
                       resmodel::Format(LoadResString(IDS_STRING_BLOCK_ONLY_IN_TRANSLATION).c_str(),
                                        b->KeyPiece.GetSymbolOrText().c_str(), b->KeyText.c_str()) +
                           suffix,
                       &key);

    const bool overwrite = OverwriteTranslations(run);
    // Pairs carry no key and are matched by position. With three here and two in the translation,
    // indexes 0 and 1 are aligned and index 2 is left over.
    const std::size_t pairs = std::min(Translations.size(), other->Translations.size());
    for (std::size_t i = 0; i < pairs; ++i)
        if (!(Translations[i]->IsTranslated() && !overwrite))
            Translations[i]->AlignFrom(other->Translations[i]->piece, counts);
    if (Translations.size() > pairs) {
        if (report)
            LogMessage(run,
                       resmodel::Format(LoadResString(IDS_VARFILEINFO_NOT_FOUND_IN_TRANSLATION).c_str(),
                                        Translations[pairs]->piece.GetText().c_str()) +
                           suffix,
                       &key);
        return;
    }
    for (std::size_t i = pairs; i < other->Translations.size(); ++i) {
        if (!report) return;
        LogMessage(run,
                   resmodel::Format(LoadResString(IDS_VARFILEINFO_ONLY_IN_TRANSLATION).c_str(),
                                    other->Translations[i]->piece.GetText().c_str()) +
                       suffix,
                   &key);
    }
    m_modified = true;
}

// The result tells of the blocks alone; a pair the memory does not know does not make it false.
bool CVersionInfoResource::Leverage(const CRunContext& run, ILeverageMemory& memory) {
    bool result = true;
    for (auto& [key, block] : Blocks)
        if (!block->Leverage(run, memory)) result = false;
    for (auto& t : Translations)
        t->piece.Leverage(run, memory, TextVersionInfo);
    m_modified = true;
    return result;
}

void CVersionInfoResource::UpdateFrom(CResourceObject& previous, CUpdate& update) {
    auto* other = dynamic_cast<CVersionInfoResource*>(&previous);
    if (!other) return;
    for (auto& [key, block] : Blocks) {
        // Blocks are matched by exact key text. One without a predecessor, for instance after its
        // code page was changed in the script, can still draw on the memory if there is one.
        auto it = other->Blocks.find(key);
        if (it != other->Blocks.end())
            block->UpdateFrom(*it->second, update);
        else if (update.leverageMemory)
            block->Leverage(update.Context(), *update.leverageMemory);
    }
    // Pairs are matched by position, so inserting one in the middle shifts all later ones against
    // their predecessors.
    for (std::size_t i = 0; i < Translations.size(); ++i) {
        if (i < other->Translations.size())
            Translations[i]->TakeOverFrom(other->Translations[i]->piece, update, TextVersionInfo);
        else if (!Translations[i]->IsTranslated() && update.leverageMemory)
            Translations[i]->piece.Leverage(update.Context(), *update.leverageMemory, TextVersionInfo);
    }
    m_modified = true;
}

// The pairs are left out: they are numbers that GetTranslationValues has to parse again.
void CVersionInfoResource::PseudoTranslate(IPseudoTranslator& translator) {
    for (auto& [key, block] : Blocks)
        block->PseudoTranslate(translator);
    m_modified = true;
}

void CVersionInfoResource::Untranslate(const CRunContext&) {
    for (auto& [key, block] : Blocks)
        block->Untranslate();
    for (auto& t : Translations)
        t->piece.Untranslate();
    m_modified = true;
}

void CVersionInfoResource::CountWords(CWordCountMap& map) {
    for (auto& [key, block] : Blocks)
        block->CountWords(map);
}

int CVersionInfoResource::GetWordCount(bool all) {
    // A cached 0 is taken as no cached count, so a resource without words is counted anew each
    // time. A request for all words bypasses the cache.
    if (!m_modified && GetCachedWordCount() != 0 && !all) return GetCachedWordCount();
    int n = 0;
    for (auto& [key, block] : Blocks)
        n += block->GetWordCount(all);
    // Just the ordinary count is stored; storing the count of all words would hand it to later
    // callers who did not ask for it.
    if (!all) SetCachedWordCount(n);
    return n;
}

int CVersionInfoResource::GetItemCount() const {
    int n = 0;
    for (const auto& [key, block] : Blocks)
        n += block->GetItemCount();
    return n;
}

// One translated key, value or pair is enough, unlike IsTranslated of a block, which needs every
// value.
bool CVersionInfoResource::HasTranslation(IProjectStorage*) {
    const auto translated = [](const auto& value) { return value && value->IsTranslated(); };
    return std::any_of(Blocks.begin(), Blocks.end(),
                       [&](const auto& block) {
                           return block.second->KeyPiece.IsTranslated() ||
                                  std::any_of(block.second->Values.begin(), block.second->Values.end(),
                                              translated);
                       }) ||
           std::any_of(Translations.begin(), Translations.end(), translated);
}

int CVersionInfoResource::GetChangedWordCount() {
    int n = 0;
    for (auto& [key, block] : Blocks)
        n += block->GetChangedWordCount();
    return n;
}

void CVersionInfoResource::AddToMemory(ILeverageMemory& memory) {
    for (auto& [key, block] : Blocks)
        block->AddToMemory(memory);
    for (auto& t : Translations)
        t->AddToMemory(memory, TextVersionInfo);
}

void CVersionInfoResource::QualityCheck(CQA& checker) {
    for (auto& [key, block] : Blocks)
        block->QualityCheck(checker);
}

void CVersionInfoResource::NumberItems(CItemCounters& counters) {
    // Flags and word count are brought up to date before numbering. GetWordCount is called for its
    // side effect of storing the count, and its result is dropped.
    if (m_modified) {
        UpdateFlags();
        GetWordCount(false);
    }
    for (auto& [key, block] : Blocks)
        block->NumberItems(counters);
    for (auto& t : Translations)
        t->SetItemNumber(counters.versionTranslations++);
}

bool CVersionInfoResource::IsSameResource(const CResourceObject& other) const {
    if (!CResourceObject::IsSameResource(other)) return false;
    const auto* o = dynamic_cast<const CVersionInfoResource*>(&other);
    // With equal block counts it is enough to find each key of this resource in the other one;
    // neither can then hold an extra block.
    if (!o || o->Blocks.size() != Blocks.size()) return false;
    for (const auto& [key, block] : Blocks) {
        auto it = o->Blocks.find(key);
        if (it == o->Blocks.end() || !block->IsSameBlock(*it->second)) return false;
    }
    if (o->Translations.size() != Translations.size()) return false;
    for (std::size_t i = 0; i < Translations.size(); ++i)
        if (!Translations[i]->piece.IsSamePosition(o->Translations[i]->piece)) return false;
    return true;
}

int CVersionInfoResource::GetMatchScore(const CResourceObject& other, const CFileTable& files) const {
    int score = CResourceObject::GetMatchScore(other, files);
    if (score < MatchThreshold) return score;
    // The MatchBase bit is taken out first and put back at the end, after the number of blocks and
    // pairs, the keys and the named slots have all agreed. Each early return below therefore gives
    // the score without it.
    score &= ~MatchBase;
    const auto* o = dynamic_cast<const CVersionInfoResource*>(&other);
    if (!o || o->Blocks.size() != Blocks.size() || o->Translations.size() != Translations.size())
        return score;
    for (const auto& [key, block] : Blocks) {
        auto it = o->Blocks.find(key);
        if (it == o->Blocks.end() || !block->HasSameNames(*it->second)) return score;
    }
    return score | MatchBase;
}

std::unique_ptr<CResourceObject> CVersionInfoResource::CreateConditionalCopy() {
    auto copy = std::make_unique<CVersionInfoResource>(GetConditional(), m_identifier);
    // The flags lag behind changes until UpdateFlags runs, and the lock state is read from them
    // next.
    if (m_modified) UpdateFlags();
    copy->SetLocked(m_flags.Test(Locked));
    // The copy receives the current block's key and the translation of that key. Its value slots
    // start empty, and neither the other blocks nor the pairs are carried over.
    if (m_currentBlock) {
        CVersionStringBlock* block =
            copy->AddBlock(m_currentBlock->KeyPiece.GetSource(), m_currentBlock->KeyText);
        block->KeyPiece.CopyTranslation(m_currentBlock->KeyPiece);
    }
    return copy;
}

void CVersionInfoResource::AddReplacements(IReplacementSet& set) {
    for (auto& [key, block] : Blocks)
        block->AddReplacements(set);
    for (auto& t : Translations)
        t->AddReplacement(set);
}

void CVersionInfoResource::EndDefinition(const CTextPiece& closing) {
    m_endLine = std::int32_t(closing.GetEndLine());
}

// Passes on the modified mark of every value, including those of empty slots, by block in key
// order and then slot order, with the pairs last.
void CVersionInfoResource::VisitItemMarks(CItemMarkVisitor& visitor) {
    for (const auto& [keyText, block] : Blocks)
        for (const auto& value : block->Values)
            if (value) visitor.Mark(value->modified);
    for (const auto& translation : Translations)
        visitor.Mark(translation->modified);
}

void CVersionInfoResource::VisitTexts(CResourceTextVisitor& visitor) {
    for (const auto& [keyText, block] : Blocks)
        for (int slot = 0; slot < kVersionStringSlots; ++slot) {
            CUserResourceString* value = block->Values[std::size_t(slot)].get();
            // Empty slots are passed over here. The visitor gets the standard name of the slot,
            // not the name piece read from the script, and the pairs are not visited.
            if (value && !value->piece.IsEmpty()) visitor.UserString(*value, GetVersionStringName(slot));
        }
}
