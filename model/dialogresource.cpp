/*
 * Holds the operations on one dialog: its caption, font, coordinates and owned controls. Most
 * hooks apply one operation to the dialog's own pieces and then to each control in list order, and
 * those that change content set m_modified so that cached results are not reused. Matching two
 * versions works on lists of control pointers. NextGroup splits off the controls that may
 * correspond, PairExactControls settles those that have not moved, and PairRest assigns the others
 * by distance. UpdateFrom carries translations over from a previous version, while Align takes
 * them from a translated copy of the dialog.
 */
#include "model/dialogresource.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string_view>
#include <vector>

#include "model/bestmatch.h"
#include "model/codepagestring.h"
#include "model/logging.h"
#include "model/resourcetextvisitor.h"
#include "model/runcontext.h"
#include "model/settingswitches.h"
#include "model/update.h"
#include "platform/core/asciicase.h"

namespace {

// Switches of the "Aligning Translations" and "Updating" settings pages.
bool AlignInconsistencies(const CRunContext& run) {
    return IsSwitchOn(run, switches::Translating::ReportMatchingInconsistencies);
}
bool UpdateInconsistencies(const CRunContext& run) {
    return IsSwitchOn(run, switches::Updating::ReportMatchingInconsistencies);
}

using ItemList = std::vector<CDialogItem*>;

// A control text that shows nothing: none at all, or a pair of quotes around nothing.
bool IsEmptyText(const std::string& text) {
    // The second form is a string of two quote characters, so its length is 2 and empty() alone
    // would miss it.
    return text.empty() || text == "\"\"";
}

// What tells a control's identifier apart in a comparison that ignores case: the hashes of its text
// and of its symbol, every ASCII letter upper-cased. Two texts equal ignoring case have equal hashes, so
// two controls whose hashes all differ pairwise are not the same control (IsSameControl), and the full
// comparison is left to the few pairs that may be.
class CIdentifierHashes {
public:
    // Members are initialised in the order of their declaration, and m_symbol reads m_hasSymbol,
    // so m_hasSymbol has to stay declared before m_symbol.
    explicit CIdentifierHashes(const CTextPiece& identifier)
        : m_text(HashOf(identifier.GetText())), m_hasSymbol(identifier.IsSymbol()),
          m_symbol(m_hasSymbol ? HashOf(identifier.GetSymbol()) : 0) {}

    // False when no text or symbol of one may equal one of the other's.
    bool MayMatch(const CIdentifierHashes& other) const {
        // Text and symbol are compared crosswise, because one control may carry as its text what
        // the other carries as its symbol. A symbol hash counts only when its m_hasSymbol is set;
        // otherwise two controls without symbols would match on their zeros. A true result can
        // still be a hash collision, so callers follow it with the full comparison.
        if (m_text == other.m_text || (other.m_hasSymbol && m_text == other.m_symbol)) return true;
        return m_hasSymbol && (m_symbol == other.m_text || (other.m_hasSymbol && m_symbol == other.m_symbol));
    }

private:
    static std::uint64_t HashOf(std::string_view text) {
        // This is the 64-bit FNV-1a hash: each byte is XORed in first and the product taken
        // afterwards, with unsigned overflow wrapping around. Upper-casing each character makes
        // "idOk" and "IDOK" hash alike. An empty text yields kOffset.
        constexpr std::uint64_t kOffset = 0xCBF29CE484222325ull, kPrime = 0x100000001B3ull;
        std::uint64_t hash = kOffset;
        for (const char c : text)
            hash = (hash ^ static_cast<unsigned char>(AsciiUpperChar(c))) * kPrime;
        return hash;
    }

    std::uint64_t m_text;
    bool m_hasSymbol;
    // Zero without a symbol, which is a filler and not a hash; read it only together with
    // m_hasSymbol.
    std::uint64_t m_symbol;
};

// A control in a working list of the grouping, with its identifier's hashes.
struct CListedControl {
    // Not owned: the control belongs to its dialog, which has to outlive the list.
    CDialogItem* item;
    CIdentifierHashes id;
};
using ControlList = std::vector<CListedControl>;

// Accepts any container whose elements dereference to a control; `&*item` gets the plain pointer
// from a unique_ptr as well as from a raw pointer. Hashing once per control here keeps the hashing
// out of the pairwise comparisons.
template <class Items> ControlList Listed(const Items& items) {
    ControlList list;
    list.reserve(items.size());
    for (const auto& item : items)
        list.push_back({&*item, CIdentifierHashes(item->GetIdentifier())});
    return list;
}

// Takes the next group off the working lists: the first item of `a` with every other item of `a` that
// matches it, and every item of `b` that matches it. `matches` holds only for controls that
// IsSameControl pairs.
template <class Match>
void NextGroup(ControlList& a, ControlList& b, ItemList& groupA, ItemList& groupB, Match matches) {
    // The caller reuses both vectors from one round to the next, so the previous group has to be
    // dropped first.
    groupA.clear();
    groupB.clear();
    // A copy and not a reference, because the erase on the next line shifts the list and would
    // leave a reference naming another control. Removing this item also guarantees that each call
    // shortens `a`, which ends the callers' loops. `a` must not be empty.
    const CListedControl x = a.front();
    a.erase(a.begin());
    groupA.push_back(x.item);
    // Compacts the list in one pass: matches go to the group, the others move down to `kept`, and
    // both keep their order. With a list P, Q, R, S where Q and S match, the group receives Q, S
    // and the list is left as P, R after the tail is erased. The hash test comes first because it
    // is cheaper and can rule a pair out, which holds only as long as `matches` implies
    // IsSameControl.
    auto take = [&](ControlList& list, ItemList& group) {
        auto kept = list.begin();
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (x.id.MayMatch(it->id) && matches(*x.item, *it->item))
                group.push_back(it->item);
            else
                *kept++ = *it;
        }
        list.erase(kept, list.end());
    };
    take(a, groupA);
    take(b, groupB);
}

// Pairs the controls that stand at exactly the same place; both leave their groups.
std::vector<std::pair<CDialogItem*, CDialogItem*>> PairExactControls(ItemList& groupA, ItemList& groupB) {
    std::vector<std::pair<CDialogItem*, CDialogItem*>> pairs;
    for (auto ia = groupA.begin(); ia != groupA.end();) {
        // Takes the first control of B at distance zero and removes it at once, so several
        // controls stacked on one spot are paired one to one in list order. Doing this before the
        // cost pairing means that an unmoved control keeps its counterpart, whatever total the
        // remaining controls would give.
        auto ib = std::find_if(groupB.begin(), groupB.end(),
                               [&](CDialogItem* b) { return (*ia)->GetDistance(*b) == 0.0f; });
        if (ib != groupB.end()) {
            pairs.emplace_back(*ia, *ib);
            groupB.erase(ib);
            // erase returns the following element, so the iterator advances only in the other
            // branch; advancing here as well would skip a control.
            ia = groupA.erase(ia);
        } else {
            ++ia;
        }
    }
    return pairs;
}

// Pairs what is left of two groups: directly when each holds one control, else by cost.
struct Pairing {
    std::vector<int> partners; // per item of group A: index in group B or -1
    float cost = 0.0f;
    // Set when one control faced one control. No distance is measured then, so `cost` stays 0
    // however far the control moved.
    bool direct = false;
};

Pairing PairRest(const ItemList& groupA, const ItemList& groupB) {
    Pairing p;
    // With a single candidate on each side there is nothing to choose between, so distance plays
    // no part. If either group is empty, PairDialogItems leaves each partner at -1 and the cost at
    // 0.
    if (groupA.size() == 1 && groupB.size() == 1) {
        p.partners = {0};
        p.direct = true;
        return p;
    }
    p.cost = CDialogResource::PairDialogItems(groupA, groupB, p.partners);
    return p;
}

// The controls without text of a dialog's new version take the layout of their counterparts in the
// previous version: paired by control, those at the same place first.
void UpdateTextlessLayouts(ControlList a, ControlList b, CUpdate& update) {
    // The lists come in by value because NextGroup uses them up. A control that finds no
    // counterpart keeps its own layout.
    ItemList groupA, groupB;
    while (!a.empty()) {
        NextGroup(a, b, groupA, groupB,
                  [](const CDialogItem& x, const CDialogItem& y) { return x.IsSameControl(y); });
        if (groupB.empty()) continue;
        for (auto& [itemA, itemB] : PairExactControls(groupA, groupB))
            itemA->UpdateLayoutFrom(*itemB, update);
        if (groupA.empty()) continue;
        const Pairing pairing = PairRest(groupA, groupB);
        for (std::size_t i = 0; i < groupA.size(); ++i)
            if (pairing.partners[i] >= 0) groupA[i]->UpdateLayoutFrom(*groupB[pairing.partners[i]], update);
    }
}

LCID ProjectLanguage(const CRunContext& run, bool target, LCID fallback) {
    // Without a project there are no project languages to ask for, so the language of the text
    // itself is used.
    if (!run.Project()) return fallback;
    return target ? run.TargetLcid() : run.SourceLcid();
}

} // namespace

CDialogResource::CDialogResource(int conditional, const CTextPiece& identifier)
    : CResourceObject(conditional, identifier), m_caption(CTextPiece(identifier.GetLanguage())),
      m_fontName(CTextPiece(identifier.GetLanguage())), m_fontSize(CTextPiece(identifier.GetLanguage())),
      m_style(identifier.GetLanguage()), m_exStyle(identifier.GetLanguage()) {
    m_typeCode = TypeDialog;
    m_caption.SetOwner(this);
    m_fontName.SetOwner(this);
    m_fontSize.SetOwner(this);
}

// The body runs before the members are destroyed, so m_emptyPieces, which the controls refer to,
// still exists while they go. The explicit loop is needed because std::vector does not promise an
// order for destroying its elements.
CDialogResource::~CDialogResource() {
    // Controls are deleted last first.
    while (!m_items.empty())
        m_items.pop_back();
}

CDialogItem* CDialogResource::AddItem(std::unique_ptr<CDialogItem> item) {
    // Has to be read before SetOwner below, after which the owner would no longer tell whether the
    // control came from elsewhere.
    const bool moved = item->GetOwner() != this;
    item->SetOwner(this);
    item->GetText().SetOwner(this);
    if (moved) item->ShareEmptyPartsOfOwner();
    // Taken before the unique_ptr is moved from. The pointer stays good when m_items grows, since
    // reallocation moves the unique_ptrs and not the controls they hold.
    m_currentItem = item.get();
    m_items.push_back(std::move(item));
    return m_currentItem;
}

CDialogItem* CDialogResource::AddItem(const CTextPiece& keyword, const CTextPiece& identifier) {
    return AddItem(std::make_unique<CDialogItem>(this, keyword, identifier));
}

// --- resource hooks ---

void CDialogResource::UpdateFlags() {
    // The flags are rebuilt from nothing, so a state that no text has any longer disappears. The
    // dialog ends up with the union of the flags of its caption and controls, and a piece that
    // passes TestFlags(0) adds Untranslated. Font and coordinates do not contribute.
    m_flags.SetBits(0);
    m_flags.Set(m_caption.GetFlags().GetBits());
    if (m_caption.TestFlags(0)) m_flags.Set(Untranslated);
    for (const auto& item : m_items) {
        const CTransPiece& text = item->GetText();
        if (text.TestFlags(0))
            m_flags.Set(Untranslated);
        else
            m_flags.Set(text.GetFlags().GetBits());
    }
}

void CDialogResource::SetLocked(bool on) {
    m_caption.SetLocked(on);
    for (const auto& item : m_items)
        item->GetText().SetLocked(on);
    // Besides marking the change, this makes the next GetWordCount(false) count again and
    // CreateConditionalCopy refresh m_flags before reading it.
    m_modified = true;
}

void CDialogResource::SetFinalized(bool on) {
    m_caption.SetFinalized(on);
    m_coords.SetFinalized(on);
    m_fontName.SetFinalized(on);
    m_fontSize.SetFinalized(on);
    for (const auto& item : m_items)
        item->SetFinalized(on);
    m_modified = true;
}

void CDialogResource::SetSourceEqualsTarget(const CRunContext& run) {
    m_caption.SetSourceEqualsTarget(run);
    m_coords.SetSourceEqualsTarget();
    m_fontName.SetSourceEqualsTarget(run);
    m_fontSize.SetSourceEqualsTarget(run);
    for (const auto& item : m_items)
        item->SetSourceEqualsTarget(run);
    m_modified = true;
}

bool CDialogResource::Leverage(const CRunContext& run, ILeverageMemory& memory) {
    bool result = m_caption.Leverage(run, memory, TextDialogCaption);
    for (const auto& item : m_items)
        result = item->Leverage(run, memory);
    m_modified = true;
    return result;
}

void CDialogResource::PseudoTranslate(IPseudoTranslator& translator) {
    m_caption.PseudoTranslate(translator);
    for (const auto& item : m_items)
        item->PseudoTranslate(translator);
    m_modified = true;
}

void CDialogResource::Untranslate(const CRunContext&) {
    m_caption.Untranslate();
    m_coords.Untranslate();
    m_fontName.Untranslate();
    m_fontSize.Untranslate();
    for (const auto& item : m_items)
        item->Untranslate();
    m_modified = true;
}

void CDialogResource::CountWords(CWordCountMap& map) {
    m_caption.CountWords(map);
    for (const auto& item : m_items)
        if (!item->GetText().IsLocked()) item->GetText().CountWords(map);
}

int CDialogResource::GetWordCount(bool all) {
    // The cached count serves only an unmodified dialog and a call without `all`. A cached 0 is
    // treated as no count at all, so a dialog with no words is counted afresh at each call.
    if (!m_modified && GetCachedWordCount() != 0 && !all) return GetCachedWordCount();
    int count = m_caption.GetWordCount(all);
    for (const auto& item : m_items)
        count += item->GetText().GetWordCount(all);
    // A count made with `all` is not stored, since later calls without it would then receive the
    // wrong kind of total.
    if (!all) SetCachedWordCount(count);
    return count;
}

bool CDialogResource::HasTranslation(IProjectStorage*) {
    if (m_caption.IsTranslated() || m_coords.IsMoved()) return true;
    return std::any_of(m_items.begin(), m_items.end(), [](const auto& item) {
        return item->GetText().IsTranslated() || item->GetCoordinates().IsMoved();
    });
}

int CDialogResource::GetChangedWordCount() {
    int count = m_caption.GetChangedWordCount();
    for (const auto& item : m_items)
        if (!item->GetText().IsLocked()) count += item->GetText().GetChangedWordCount();
    return count;
}

void CDialogResource::AddToMemory(ILeverageMemory& memory) {
    m_caption.AddToMemory(memory, TextDialogCaption);
    for (const auto& item : m_items)
        item->AddToMemory(memory);
}

void CDialogResource::NumberItems(CItemCounters& counters) {
    UpdateFlags();
    // Called for its effect, which is to fill the cached word count; the result is not needed
    // here.
    GetWordCount(false);
    m_coords.NormalizeSpan();
    for (const auto& item : m_items)
        item->Number(counters.dialogControls);
}

bool CDialogResource::IsSameResource(const CResourceObject& other) const {
    if (!CResourceObject::IsSameResource(other)) return false;
    const auto* dialog = dynamic_cast<const CDialogResource*>(&other);
    if (!dialog) return false;
    if (!m_caption.IsSamePosition(dialog->m_caption) || !m_fontName.IsSamePosition(dialog->m_fontName) ||
        !m_fontSize.IsSamePosition(dialog->m_fontSize))
        return false;
    if (!m_coords.GetSource().IsEqual(dialog->m_coords.GetSource())) return false;
    // Once the sizes are equal, finding a distinct counterpart for each control here also means
    // that no control of the other dialog is left over.
    if (m_items.size() != dialog->m_items.size()) return false;
    // Each control needs a distinct counterpart with the same coordinates and its text at the same
    // place of the same file.
    std::vector<bool> taken(dialog->m_items.size(), false);
    for (const auto& item : m_items) {
        bool found = false;
        for (std::size_t j = 0; j < dialog->m_items.size() && !found; ++j) {
            const CDialogItem& candidate = *dialog->m_items[j];
            if (!taken[j] &&
                item->GetCoordinates().GetSource().IsEqual(candidate.GetCoordinates().GetSource()) &&
                item->GetText().IsSamePosition(candidate.GetText())) {
                // A counterpart serves once. Without this mark, two identical controls here could
                // both match one control there, and a differing second control would go unnoticed.
                taken[j] = true;
                found = true;
            }
        }
        if (!found) return false;
    }
    return true;
}

int CDialogResource::GetMatchScore(const CResourceObject& other, const CFileTable& files) const {
    int score = CResourceObject::GetMatchScore(other, files);
    // A score below the threshold is returned as it is, which skips the comparison of the
    // controls.
    if (score < MatchThreshold) return score;
    const auto* dialog = dynamic_cast<const CDialogResource*>(&other);
    // The null test has to stay first, because the rest of the condition dereferences `dialog`.
    // Captions are compared only for being empty or not, so a reworded caption does not count
    // against the match.
    bool same = dialog != nullptr && m_caption.IsEmpty() == dialog->m_caption.IsEmpty() &&
                m_fontName.MatchesPieceNoCase(dialog->m_fontName) &&
                m_fontSize.MatchesPiece(dialog->m_fontSize) && m_items.size() == dialog->m_items.size();
    if (same) {
        std::vector<bool> taken(dialog->m_items.size(), false);
        const ControlList theirs = Listed(dialog->m_items);
        for (const auto& item : m_items) {
            const CIdentifierHashes id(item->GetIdentifier());
            bool found = false;
            for (std::size_t j = 0; j < theirs.size() && !found; ++j) {
                if (!taken[j] && id.MayMatch(theirs[j].id) && item->IsSameControl(*theirs[j].item)) {
                    taken[j] = true;
                    found = true;
                }
            }
            if (!found) {
                same = false;
                break;
            }
        }
    }
    // The comparison of the contents decides the MatchBase bits alone: they are set when caption,
    // font and controls agree and cleared otherwise. The other bits of the base class score pass
    // through.
    return same ? (score | MatchBase) : (score & ~MatchBase);
}

std::unique_ptr<CResourceObject> CDialogResource::CreateConditionalCopy() {
    // The copy receives the identifier, the coordinates and the locked state, but no caption text,
    // font or controls.
    auto copy = std::make_unique<CDialogResource>(GetConditional(), m_identifier);
    copy->m_coords = m_coords;
    // m_flags may lag behind the texts after a change, and the Locked bit read on the next line
    // comes from it.
    if (m_modified) UpdateFlags();
    copy->SetLocked(m_flags.Test(Locked));
    // Has to follow SetLocked, which sets m_modified on the copy.
    copy->m_modified = false;
    return copy;
}

void CDialogResource::AddReplacements(IReplacementSet& set) {
    m_caption.AddReplacement(set);
    m_fontName.AddReplacement(set);
    m_fontSize.AddReplacement(set);
    m_coords.AddReplacement(set);
    for (const auto& item : m_items)
        item->AddReplacements(set);
}

void CDialogResource::EndDefinition(const CTextPiece&) {
    if (m_caption.IsEmpty() || m_caption.GetSymbolOrText() == "\"\"") m_caption.SetLocked(true);
    // The parser gives a control its class and styles after AddItem, so only at the end of the
    // definition is it known which of them stayed empty.
    for (const auto& item : m_items)
        item->ShareEmptyParts();
}

int CDialogResource::CountHotkeys() const {
    int count = 0;
    for (const auto& item : m_items)
        if (!GetHotkey(item->GetText().GetSymbolOrText()).key.empty()) ++count;
    return count;
}

// --- matching of two versions ---

float CDialogResource::PairDialogItems(const ItemList& groupA, const ItemList& groupB,
                                       std::vector<int>& partners) {
    // The larger group supplies the rows, so n >= m holds and the n - m below cannot be negative.
    // With equal sizes, A is the rows.
    const bool aIsRows = groupA.size() >= groupB.size();
    const ItemList& rows = aIsRows ? groupA : groupB;
    const ItemList& columns = aIsRows ? groupB : groupA;
    const int n = static_cast<int>(rows.size());
    const int m = static_cast<int>(columns.size());
    partners.assign(groupA.size(), -1);
    // All partners are already -1 at this point, so callers can read `partners` without testing
    // for an empty group.
    if (n == 0 || m == 0) return 0.0f;
    CCostMatrix cost(n, std::vector<float>(m));
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < m; ++c)
            cost[r][c] = rows[r]->GetDistance(*columns[c]);
    // The starting assignment has one entry per row: first a -1 for each row that must stay
    // without a partner, then each column once. For 3 rows and 2 columns it is {-1, 0, 1}.
    std::vector<int> assignment(n - m, -1);
    for (int c = 0; c < m; ++c)
        assignment.push_back(c);
    CBestMatch solver;
    float total = solver.Solve(cost, assignment, n);
    // Turns the row-to-column result back into partners of A. With 3 rows and the assignment {1,
    // -1, 0}, A as the rows gets partners {1, -1, 0}. If B is the rows, A has 2 items and the same
    // assignment is inverted to {2, 0}: item 0 goes with row 2 and item 1 with row 0.
    for (int r = 0; r < n; ++r) {
        if (assignment[r] < 0) continue;
        if (aIsRows)
            partners[r] = assignment[r];
        else
            partners[assignment[r]] = r;
    }
    return total;
}

bool CDialogResource::HasReportableCost(const ItemList& groupA, const ItemList& groupB) {
    if (groupA.empty()) return false;
    const CDialogItem* last = groupA.back();
    for (const CDialogItem* b : groupB)
        if (last->GetText().MatchesPiece(b->GetText())) return true;
    for (const CDialogItem* a : groupA)
        if (a->GetText().IsEmpty()) return true;
    return false;
}

void CDialogResource::UpdateFrom(CResourceObject& previousResource, CUpdate& update) {
    auto* previous = dynamic_cast<CDialogResource*>(&previousResource);
    // A resource of another type leaves this dialog untouched.
    if (!previous) return;

    // Caption and font.
    if (!m_caption.IsTranslated() && !m_caption.IsEmpty())
        m_caption.TakeOverFrom(previous->m_caption, update, TextDialogCaption, true);
    // A piece that is already translated keeps its translation, and an empty one has nothing to
    // take over; the same rule holds for the caption and the font size.
    if (!m_fontName.IsTranslated() && !m_fontName.IsEmpty())
        m_fontName.TakeOverFrom(previous->m_fontName, update, 10, false);
    if (!m_fontSize.IsTranslated() && !m_fontSize.IsEmpty())
        m_fontSize.TakeOverFrom(previous->m_fontSize, update, 10, false);
    m_coords.UpdateDialogFrom(previous->m_coords, update);

    // Controls without text have their source as their target and are paired among themselves, for
    // the layout alone.
    ControlList a, b, textlessA, textlessB;
    for (const auto& item : m_items) {
        if (item->GetText().GetSymbolOrText().empty()) {
            item->GetText().SetSourceEqualsTarget(update.Context());
            textlessA.push_back({item.get(), CIdentifierHashes(item->GetIdentifier())});
        } else {
            a.push_back({item.get(), CIdentifierHashes(item->GetIdentifier())});
        }
    }
    for (const auto& item : previous->m_items)
        (item->GetText().GetSymbolOrText().empty() ? textlessB : b)
            .push_back({item.get(), CIdentifierHashes(item->GetIdentifier())});
    UpdateTextlessLayouts(textlessA, textlessB, update);

    // Fallback for a control without a counterpart in the previous version: its translation is
    // looked up in the memory, provided the update carries one.
    auto leverage = [&](CDialogItem* item) {
        if (update.leverageMemory) item->Leverage(update.Context(), *update.leverageMemory);
    };
    ItemList groupA, groupB;
    while (!a.empty()) {
        // Controls are grouped by identity and text together, so a control whose text changed does
        // not inherit the translation of the old text here but goes to the memory instead.
        NextGroup(a, b, groupA, groupB,
                  [](const CDialogItem& x, const CDialogItem& y) { return x.IsSameControlAndText(y); });
        if (groupB.empty()) {
            for (CDialogItem* item : groupA)
                leverage(item);
            continue;
        }
        for (auto& [itemA, itemB] : PairExactControls(groupA, groupB))
            itemA->UpdateFrom(*itemB, update);
        if (groupA.empty()) continue;
        Pairing pairing = PairRest(groupA, groupB);
        // A message is logged only if the setting is on, distances had to decide the pairing and
        // the chosen pairs do not all coincide. This has to come before the updates below, which
        // may change the controls being judged.
        if (UpdateInconsistencies(update.Context()) && !pairing.direct && pairing.cost > 0 &&
            HasReportableCost(groupA, groupB))
            LogMessage(update.Context(),
                       resmodel::Format("Dialog %s in file %s: possible inconsistent control matching",
                                        GetIdText().c_str(),
                                        m_identifier.GetFileName(update.Context().Files()).c_str()));
        // If the exact pairing used up groupB, each partner is -1 and the remaining controls all
        // go to the memory.
        for (std::size_t i = 0; i < groupA.size(); ++i) {
            if (pairing.partners[i] >= 0)
                groupA[i]->UpdateFrom(*groupB[pairing.partners[i]], update);
            else
                leverage(groupA[i]);
        }
    }
    m_modified = true;
}

void CDialogResource::Align(CResourceObject& translatedResource, CUpdateList& counts, bool coordinatesOnly) {
    auto* translated = dynamic_cast<CDialogResource*>(&translatedResource);
    if (!translated) return;
    const CRunContext& run = counts.Context();
    const bool overwrite = OverwriteTranslations(run);
    const bool report = ReportNotMatching(run);

    // Existing translated coordinates are kept unless overwriting is on. A run for coordinates
    // only replaces them in any case, since that is its whole purpose.
    if (!(m_coords.HasTranslated() && !overwrite && !coordinatesOnly))
        m_coords.AlignFrom(translated->m_coords, counts);
    if (!coordinatesOnly) {
        for (auto [mine, theirs] : {std::pair<CTransPiece*, CTransPiece*>{&m_caption, &translated->m_caption},
                                    {&m_fontName, &translated->m_fontName},
                                    {&m_fontSize, &translated->m_fontSize}}) {
            // The translated dialog is a resource in its own right, so the translation stands in
            // its source text and becomes the target here.
            if (!mine->IsTranslated() || overwrite) mine->AlignTarget(theirs->GetSource(), counts);
        }
    }

    const std::string suffix = resmodel::MessageSuffix(*this);
    // Logs a control of this dialog that has no partner. The key carries the control's own number,
    // so the message leads to that control and not just to the dialog.
    auto notFound = [&](const CDialogItem* item) {
        if (!report) return;
        CResourceKey key(m_number, item->GetItemNumber(), TypeDialog);
        LogMessage(run,
                   resmodel::Format("Can not find %s with ID: %s in translation.",
                                    item->GetKeywordText().c_str(), item->GetIdText().c_str()) +
                       suffix,
                   &key);
    };
    auto alignItem = [&](CDialogItem* a, CDialogItem* b) {
        if (!a->IsTranslated() || overwrite || coordinatesOnly) a->Align(*b, counts, coordinatesOnly);
    };

    ControlList a = Listed(m_items), b = Listed(translated->m_items);
    ItemList groupA, groupB;
    while (!a.empty()) {
        // Grouping goes by identity alone, unlike in UpdateFrom, because the texts of the two
        // dialogs are in different languages and cannot be expected to agree.
        NextGroup(a, b, groupA, groupB,
                  [](const CDialogItem& x, const CDialogItem& y) { return x.IsSameControl(y); });
        if (groupB.empty()) {
            for (CDialogItem* item : groupA)
                notFound(item);
            continue;
        }
        for (auto& [itemA, itemB] : PairExactControls(groupA, groupB))
            alignItem(itemA, itemB);
        // There is no early exit for an empty groupA, as controls left in groupB still have to be
        // reported below. PairRest then returns no partners and a cost of 0, so the loop over
        // groupA does nothing.
        Pairing pairing = PairRest(groupA, groupB);
        if (!groupA.empty() && AlignInconsistencies(run) && !pairing.direct && pairing.cost > 0)
            LogMessage(run,
                       resmodel::Format("Dialog %s in file %s: possible inconsistent control matching",
                                        GetIdText().c_str(), m_identifier.GetFileName(run.Files()).c_str()));
        std::vector<bool> partnered(groupB.size(), false);
        for (std::size_t i = 0; i < groupA.size(); ++i) {
            if (pairing.partners[i] >= 0) {
                partnered[pairing.partners[i]] = true;
                alignItem(groupA[i], groupB[pairing.partners[i]]);
            } else {
                notFound(groupA[i]);
            }
        }
        // Only a larger groupB can have controls left over, because the smaller side is paired
        // completely. With one control in A and three in B, two are reported.
        if (report && groupB.size() > groupA.size()) {
            CResourceKey key(m_number, 0, TypeDialog);
            for (std::size_t j = 0; j < groupB.size(); ++j)
                if (!partnered[j])
                    LogMessage(run,
                               resmodel::Format("%s with ID: %s only found in translation.",
                                                groupB[j]->GetKeyword().GetText().c_str(),
                                                groupB[j]->GetIdText().c_str()) +
                                   suffix,
                               &key);
        }
    }
    // Controls of the translation that this dialog does not have at all.
    if (report) {
        CResourceKey key(m_number, 0, TypeNone);
        // NextGroup has removed from `b` each control that matched one of this dialog, so what
        // remains matched none.
        for (const CListedControl& listed : b) {
            const CDialogItem* item = listed.item;
            ReportQaError(run,
                          resmodel::Format("%s with ID: %s only found in translation.",
                                           item->GetKeyword().GetText().c_str(), item->GetIdText().c_str()) +
                              suffix,
                          &key);
        }
    }
    m_modified = true;
}

// --- quality check ---

void CDialogResource::QualityCheck(CQA& checker) {
    // One key serves the whole check: item number 0 stands for the caption, and the loop replaces
    // it with the number of the current control.
    CResourceKey key(m_number, 0, TypeDialog);
    const std::string suffix = resmodel::MessageSuffix(*this);
    checker.CheckText(key, suffix, m_caption, &m_caption.GetTarget());

    const LCID sourceLanguage = ProjectLanguage(checker.Context(), false, m_caption.GetLanguage());
    const LCID targetLanguage = ProjectLanguage(checker.Context(), true, m_caption.GetTarget().GetLanguage());
    // Original and translation have separate tables, since a key used once in each of them is no
    // clash. Both last for the whole loop, so they cover all controls of the dialog.
    std::set<std::string> sourceHotkeys, targetHotkeys;
    // Computed once per control and indexed like m_items, which spares the pairwise test from
    // building them again. It stays empty when the overlap check is off, so it may be indexed only
    // under that same switch.
    std::vector<CDialogItem::COverlapShape> shapes;
    if (checker.overlappingItems)
        for (const auto& item : m_items)
            shapes.push_back(item->GetOverlapShape());
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        CDialogItem& item = *m_items[i];
        key.KeyItem = item.GetItemNumber();
        const CTransPiece& text = item.GetText();
        checker.CheckText(key, suffix, text, &text.GetTarget());
        checker.CheckLength(key, suffix, text, &text.GetTarget(), 256);

        if (checker.truncatedText &&
            item.FitText(checker.Context().Project(), checker.Context().Measurer(), checker.tolerance,
                         checker.GetSourceFont(), checker.GetTargetFont()))
            checker.ReportFinding(resmodel::Format("Control (%s) has truncated text, in dialog %s",
                                                   item.GetIdText().c_str(), GetIdText().c_str()),
                                  key, text.IsTranslated() ? targetLanguage : sourceLanguage);

        if (checker.dialogHotkeys) {
            auto check = [&](const std::string& shown, std::set<std::string>& table, const char* clash,
                             LCID language) {
                // The first control with a key enters it in the table, and each later one with the
                // same key is reported. Three controls sharing one key therefore give two
                // findings, on the second and the third.
                CHotkey hotkey = GetHotkey(shown);
                if (!hotkey.key.empty()) {
                    if (table.count(hotkey.key))
                        checker.ReportFinding(resmodel::Format(clash, hotkey.key.c_str()) + suffix, key,
                                              language);
                    else
                        table.insert(hotkey.key);
                }
                // An empty text (an edit box, an untranslated control) has no hotkey whose format to check.
                if (checker.hotkeyFormat && IsDbcsLanguage(language) && !IsEmptyText(shown) && !hotkey.format)
                    checker.ReportFinding("Invalid Hot Key Format.\n" + suffix, key, language);
            };
            if (!checker.noSourceErrors)
                check(text.GetSymbolOrText(), sourceHotkeys, "Clashing hotkey (%s) in original dialog",
                      sourceLanguage);
            if (!checker.sourceOnly)
                check(text.GetTarget().GetSymbolOrText(), targetHotkeys,
                      "Clashing hotkey (%s) in translated dialog", targetLanguage);
        }

        if (checker.overlappingItems) {
            const CResourceKey itemKey = item.GetKey();
            // Starting at i + 1 tests each pair once and no control against itself: 4 controls
            // take 3 + 2 + 1 = 6 tests. The finding is attached to the earlier control of the
            // pair.
            for (std::size_t j = i + 1; j < m_items.size(); ++j)
                if (shapes[i].Overlaps(shapes[j]))
                    checker.ReportFinding(
                        resmodel::Format("Overlapping controls %s, %s in dialog %s", item.GetIdText().c_str(),
                                         m_items[j]->GetIdText().c_str(), GetIdText().c_str()),
                        itemKey, sourceLanguage);
        }
    }
}

void CDialogResource::VisitTexts(CResourceTextVisitor& visitor) {
    // The caption is visited ahead of the controls and passes an empty identifier, whereas a
    // control passes its own. Empty texts are not visited.
    if (!GetCaption().IsEmpty()) visitor.Text(GetCaption(), GetKey(), {});
    for (const auto& item : GetItems())
        if (!item->GetText().IsEmpty()) visitor.Text(item->GetText(), item->GetKey(), item->GetIdText());
}
