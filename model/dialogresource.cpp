#include "model/dialogresource.h"

#include <algorithm>
#include <set>

#include "model/bestmatch.h"
#include "model/codepagestring.h"
#include "model/logging.h"
#include "model/projectinfo.h"
#include "model/settingswitches.h"
#include "model/update.h"

namespace {

// Switches of the "Aligning Translations" and "Updating" settings pages.
bool ReportNotMatching() {
    return IsSwitchOn(switches::Translating::ReportNotMatching);
}
bool AlignInconsistencies() {
    return IsSwitchOn(switches::Translating::ReportMatchingInconsistencies);
}
bool OverwriteTranslations() {
    return IsSwitchOn(switches::Translating::OverwriteTranslations);
}
bool UpdateInconsistencies() {
    return IsSwitchOn(switches::Updating::ReportMatchingInconsistencies);
}

using ItemList = std::vector<CDialogItem*>;

// A control text that shows nothing: none at all, or a pair of quotes around nothing.
bool IsEmptyText(const std::string& text) {
    return text.empty() || text == "\"\"";
}

// Takes the next group off the working lists: the first item of `a` with every other item of `a` that
// matches it, and every item of `b` that matches it.
template <class Match>
void NextGroup(ItemList& a, ItemList& b, ItemList& groupA, ItemList& groupB, Match matches) {
    groupA.clear();
    groupB.clear();
    CDialogItem* x = a.front();
    a.erase(a.begin());
    groupA.push_back(x);
    for (auto it = a.begin(); it != a.end();) {
        if (matches(*x, **it)) {
            groupA.push_back(*it);
            it = a.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = b.begin(); it != b.end();) {
        if (matches(*x, **it)) {
            groupB.push_back(*it);
            it = b.erase(it);
        } else {
            ++it;
        }
    }
}

// Pairs the controls that stand at exactly the same place; both leave their groups.
std::vector<std::pair<CDialogItem*, CDialogItem*>> PairExactControls(ItemList& groupA, ItemList& groupB) {
    std::vector<std::pair<CDialogItem*, CDialogItem*>> pairs;
    for (auto ia = groupA.begin(); ia != groupA.end();) {
        auto ib = std::find_if(groupB.begin(), groupB.end(),
                               [&](CDialogItem* b) { return (*ia)->GetDistance(*b) == 0.0f; });
        if (ib != groupB.end()) {
            pairs.emplace_back(*ia, *ib);
            groupB.erase(ib);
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
    bool direct = false;
};

Pairing PairRest(const ItemList& groupA, const ItemList& groupB) {
    Pairing p;
    if (groupA.size() == 1 && groupB.size() == 1) {
        p.partners = {0};
        p.direct = true;
        return p;
    }
    p.cost = CDialogResource::PairDialogItems(groupA, groupB, p.partners);
    return p;
}

LCID ProjectLanguage(bool target, LCID fallback) {
    const CProjectInfo* project = GetOpenProjectInfo();
    if (!project) return fallback;
    return target ? project->GetTargetLcid() : project->GetSourceLcid();
}

} // namespace

CDialogResource::CDialogResource(int conditional, const CTextPiece& identifier)
    : CResourceObject(conditional, identifier), caption_(CTextPiece(identifier.GetLanguage())),
      fontName_(CTextPiece(identifier.GetLanguage())), fontSize_(CTextPiece(identifier.GetLanguage())),
      style_(identifier.GetLanguage()), exStyle_(identifier.GetLanguage()) {
    typeCode_ = TypeDialog;
    caption_.SetOwner(this);
    fontName_.SetOwner(this);
    fontSize_.SetOwner(this);
}

CDialogResource::~CDialogResource() {
    // Controls are deleted last first.
    while (!items_.empty())
        items_.pop_back();
}

CDialogItem* CDialogResource::AddItem(std::unique_ptr<CDialogItem> item) {
    item->SetOwner(this);
    item->GetText().SetOwner(this);
    currentItem_ = item.get();
    items_.push_back(std::move(item));
    return currentItem_;
}

CDialogItem* CDialogResource::AddItem(const CTextPiece& keyword, const CTextPiece& identifier) {
    return AddItem(std::make_unique<CDialogItem>(this, keyword, identifier));
}

// --- resource hooks ---

void CDialogResource::UpdateFlags() {
    flags_.SetBits(0);
    flags_.Set(caption_.GetFlags().GetBits());
    if (caption_.TestFlags(0)) flags_.Set(Untranslated);
    for (const auto& item : items_) {
        const CTransPiece& text = item->GetText();
        if (text.TestFlags(0))
            flags_.Set(Untranslated);
        else
            flags_.Set(text.GetFlags().GetBits());
    }
}

void CDialogResource::SetLocked(bool on) {
    caption_.SetLocked(on);
    for (const auto& item : items_)
        item->GetText().SetLocked(on);
    modified_ = true;
}

void CDialogResource::SetFinalized(bool on) {
    caption_.SetFinalized(on);
    coords_.SetFinalized(on);
    fontName_.SetFinalized(on);
    fontSize_.SetFinalized(on);
    for (const auto& item : items_)
        item->SetFinalized(on);
    modified_ = true;
}

void CDialogResource::SetSourceEqualsTarget() {
    caption_.SetSourceEqualsTarget();
    coords_.SetSourceEqualsTarget();
    fontName_.SetSourceEqualsTarget();
    fontSize_.SetSourceEqualsTarget();
    for (const auto& item : items_)
        item->SetSourceEqualsTarget();
    modified_ = true;
}

bool CDialogResource::Leverage(ILeverageMemory& memory) {
    bool result = caption_.Leverage(memory, TextDialogCaption);
    for (const auto& item : items_)
        result = item->Leverage(memory);
    modified_ = true;
    return result;
}

void CDialogResource::PseudoTranslate(IPseudoTranslator& translator) {
    caption_.PseudoTranslate(translator);
    for (const auto& item : items_)
        item->PseudoTranslate(translator);
    modified_ = true;
}

void CDialogResource::Untranslate() {
    caption_.Untranslate();
    coords_.Untranslate();
    fontName_.Untranslate();
    fontSize_.Untranslate();
    for (const auto& item : items_)
        item->Untranslate();
    modified_ = true;
}

void CDialogResource::CountWords(CWordCountMap& map) {
    caption_.CountWords(map);
    for (const auto& item : items_)
        if (!item->GetText().IsLocked()) item->GetText().CountWords(map);
}

int CDialogResource::GetWordCount(bool all) {
    if (!modified_ && cachedWordCount_ != 0 && !all) return cachedWordCount_;
    int count = caption_.GetWordCount(all);
    for (const auto& item : items_)
        count += item->GetText().GetWordCount(all);
    if (!all) cachedWordCount_ = count;
    return count;
}

int CDialogResource::GetChangedWordCount() {
    int count = caption_.GetChangedWordCount();
    for (const auto& item : items_)
        if (!item->GetText().IsLocked()) count += item->GetText().GetChangedWordCount();
    return count;
}

void CDialogResource::AddToMemory(ILeverageMemory& memory) {
    caption_.AddToMemory(memory, TextDialogCaption);
    for (const auto& item : items_)
        item->AddToMemory(memory);
}

void CDialogResource::NumberItems(CItemCounters& counters) {
    UpdateFlags();
    GetWordCount(false);
    coords_.NormalizeSpan();
    for (const auto& item : items_)
        item->Number(counters.dialogControls);
}

bool CDialogResource::IsSameResource(const CResourceObject& other) const {
    if (!CResourceObject::IsSameResource(other)) return false;
    const auto* dialog = dynamic_cast<const CDialogResource*>(&other);
    if (!dialog) return false;
    if (!caption_.IsSamePosition(dialog->caption_) || !fontName_.IsSamePosition(dialog->fontName_) ||
        !fontSize_.IsSamePosition(dialog->fontSize_))
        return false;
    if (!coords_.GetSource().IsEqual(dialog->coords_.GetSource())) return false;
    if (items_.size() != dialog->items_.size()) return false;
    // Each control needs a distinct counterpart with the same coordinates and its text at the same
    // place of the same file.
    std::vector<bool> taken(dialog->items_.size(), false);
    for (const auto& item : items_) {
        bool found = false;
        for (std::size_t j = 0; j < dialog->items_.size() && !found; ++j) {
            const CDialogItem& candidate = *dialog->items_[j];
            if (!taken[j] &&
                item->GetCoordinates().GetSource().IsEqual(candidate.GetCoordinates().GetSource()) &&
                item->GetText().IsSamePosition(candidate.GetText())) {
                taken[j] = true;
                found = true;
            }
        }
        if (!found) return false;
    }
    return true;
}

int CDialogResource::GetMatchScore(const CResourceObject& other) const {
    int score = CResourceObject::GetMatchScore(other);
    if (score < MatchThreshold) return score;
    const auto* dialog = dynamic_cast<const CDialogResource*>(&other);
    bool same = dialog != nullptr && caption_.IsEmpty() == dialog->caption_.IsEmpty() &&
                fontName_.MatchesPieceNoCase(dialog->fontName_) &&
                fontSize_.MatchesPiece(dialog->fontSize_) && items_.size() == dialog->items_.size();
    if (same) {
        std::vector<bool> taken(dialog->items_.size(), false);
        for (const auto& item : items_) {
            bool found = false;
            for (std::size_t j = 0; j < dialog->items_.size() && !found; ++j) {
                if (!taken[j] && item->IsSameControl(*dialog->items_[j])) {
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
    return same ? (score | MatchBase) : (score & ~MatchBase);
}

std::unique_ptr<CResourceObject> CDialogResource::CreateConditionalCopy() {
    auto copy = std::make_unique<CDialogResource>(conditional_, identifier_);
    copy->coords_ = coords_;
    if (modified_) UpdateFlags();
    copy->SetLocked(flags_.Test(Locked));
    copy->modified_ = false;
    return copy;
}

void CDialogResource::AddReplacements(IReplacementSet& set) {
    caption_.AddReplacement(set);
    fontName_.AddReplacement(set);
    fontSize_.AddReplacement(set);
    coords_.AddReplacement(set);
    for (const auto& item : items_)
        item->AddReplacements(set);
}

void CDialogResource::EndDefinition(const CTextPiece&) {
    if (caption_.IsEmpty() || caption_.GetSymbolOrText() == "\"\"") caption_.SetLocked(true);
}

int CDialogResource::CountHotkeys() const {
    int count = 0;
    for (const auto& item : items_)
        if (!GetHotkey(item->GetText().GetSymbolOrText()).key.empty()) ++count;
    return count;
}

// --- matching of two versions ---

float CDialogResource::PairDialogItems(const ItemList& groupA, const ItemList& groupB,
                                       std::vector<int>& partners) {
    const bool aIsRows = groupA.size() >= groupB.size();
    const ItemList& rows = aIsRows ? groupA : groupB;
    const ItemList& columns = aIsRows ? groupB : groupA;
    const int n = static_cast<int>(rows.size());
    const int m = static_cast<int>(columns.size());
    partners.assign(groupA.size(), -1);
    if (n == 0 || m == 0) return 0.0f;
    CCostMatrix cost(n, std::vector<float>(m));
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < m; ++c)
            cost[r][c] = rows[r]->GetDistance(*columns[c]);
    std::vector<int> assignment(n - m, -1);
    for (int c = 0; c < m; ++c)
        assignment.push_back(c);
    CBestMatch solver;
    float total = solver.Solve(cost, assignment, n);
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
    if (!previous) return;

    // Caption and font.
    if (!caption_.IsTranslated() && !caption_.IsEmpty())
        caption_.TakeOverFrom(previous->caption_, update, TextDialogCaption, true);
    if (!fontName_.IsTranslated() && !fontName_.IsEmpty())
        fontName_.TakeOverFrom(previous->fontName_, update, 10, false);
    if (!fontSize_.IsTranslated() && !fontSize_.IsEmpty())
        fontSize_.TakeOverFrom(previous->fontSize_, update, 10, false);
    coords_.UpdateDialogFrom(previous->coords_, update);

    // Controls without text are not paired; their target is their source.
    ItemList a, b;
    for (const auto& item : items_) {
        if (item->GetText().GetSymbolOrText().empty())
            item->GetText().SetSourceEqualsTarget();
        else
            a.push_back(item.get());
    }
    for (const auto& item : previous->items_)
        if (!item->GetText().GetSymbolOrText().empty()) b.push_back(item.get());

    auto leverage = [&](CDialogItem* item) {
        if (update.leverageMemory) item->Leverage(*update.leverageMemory);
    };
    ItemList groupA, groupB;
    while (!a.empty()) {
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
        if (UpdateInconsistencies() && !pairing.direct && pairing.cost > 0 &&
            HasReportableCost(groupA, groupB))
            LogMessage(resmodel::Format("Dialog %s in file %s: possible inconsistent control matching",
                                        GetIdText().c_str(), identifier_.GetFileName().c_str()));
        for (std::size_t i = 0; i < groupA.size(); ++i) {
            if (pairing.partners[i] >= 0)
                groupA[i]->UpdateFrom(*groupB[pairing.partners[i]], update);
            else
                leverage(groupA[i]);
        }
    }
    modified_ = true;
}

void CDialogResource::Align(CResourceObject& translatedResource, CUpdateList& counts, bool coordinatesOnly) {
    auto* translated = dynamic_cast<CDialogResource*>(&translatedResource);
    if (!translated) return;
    const bool overwrite = OverwriteTranslations();
    const bool report = ReportNotMatching();

    if (!(coords_.HasTranslated() && !overwrite && !coordinatesOnly))
        coords_.AlignFrom(translated->coords_, counts);
    if (!coordinatesOnly) {
        for (auto [mine, theirs] : {std::pair<CTransPiece*, CTransPiece*>{&caption_, &translated->caption_},
                                    {&fontName_, &translated->fontName_},
                                    {&fontSize_, &translated->fontSize_}}) {
            if (!mine->IsTranslated() || overwrite) mine->AlignTarget(theirs->GetSource(), counts);
        }
    }

    const std::string suffix = resmodel::MessageSuffix(*this);
    auto notFound = [&](const CDialogItem* item) {
        if (!report) return;
        CResourceKey key(number_, item->GetItemNumber(), TypeDialog);
        LogMessage(resmodel::Format("Can not find %s with ID: %s in translation.",
                                    item->GetKeywordText().c_str(), item->GetIdText().c_str()) +
                       suffix,
                   &key);
    };
    auto alignItem = [&](CDialogItem* a, CDialogItem* b) {
        if (!a->IsTranslated() || overwrite || coordinatesOnly) a->Align(*b, counts, coordinatesOnly);
    };

    ItemList a, b;
    for (const auto& item : items_)
        a.push_back(item.get());
    for (const auto& item : translated->items_)
        b.push_back(item.get());
    ItemList groupA, groupB;
    while (!a.empty()) {
        NextGroup(a, b, groupA, groupB,
                  [](const CDialogItem& x, const CDialogItem& y) { return x.IsSameControl(y); });
        if (groupB.empty()) {
            for (CDialogItem* item : groupA)
                notFound(item);
            continue;
        }
        for (auto& [itemA, itemB] : PairExactControls(groupA, groupB))
            alignItem(itemA, itemB);
        Pairing pairing = PairRest(groupA, groupB);
        if (!groupA.empty() && AlignInconsistencies() && !pairing.direct && pairing.cost > 0)
            LogMessage(resmodel::Format("Dialog %s in file %s: possible inconsistent control matching",
                                        GetIdText().c_str(), identifier_.GetFileName().c_str()));
        std::vector<bool> partnered(groupB.size(), false);
        for (std::size_t i = 0; i < groupA.size(); ++i) {
            if (pairing.partners[i] >= 0) {
                partnered[pairing.partners[i]] = true;
                alignItem(groupA[i], groupB[pairing.partners[i]]);
            } else {
                notFound(groupA[i]);
            }
        }
        if (report && groupB.size() > groupA.size()) {
            CResourceKey key(number_, 0, TypeDialog);
            for (std::size_t j = 0; j < groupB.size(); ++j)
                if (!partnered[j])
                    LogMessage(resmodel::Format("%s with ID: %s only found in translation.",
                                                groupB[j]->GetKeyword().GetText().c_str(),
                                                groupB[j]->GetIdText().c_str()) +
                                   suffix,
                               &key);
        }
    }
    // Controls of the translation that this dialog does not have at all.
    if (report) {
        CResourceKey key(number_, 0, TypeNone);
        for (CDialogItem* item : b)
            ReportQaError(resmodel::Format("%s with ID: %s only found in translation.",
                                           item->GetKeyword().GetText().c_str(), item->GetIdText().c_str()) +
                              suffix,
                          &key);
    }
    modified_ = true;
}

// --- quality check ---

void CDialogResource::QualityCheck(CQA& checker) {
    CResourceKey key(number_, 0, TypeDialog);
    const std::string suffix = resmodel::MessageSuffix(*this);
    checker.CheckText(key, suffix, caption_, &caption_.GetTarget());

    const LCID sourceLanguage = ProjectLanguage(false, caption_.GetLanguage());
    const LCID targetLanguage = ProjectLanguage(true, caption_.GetTarget().GetLanguage());
    std::set<std::string> sourceHotkeys, targetHotkeys;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        CDialogItem& item = *items_[i];
        key.KeyItem = item.GetItemNumber();
        const CTransPiece& text = item.GetText();
        checker.CheckText(key, suffix, text, &text.GetTarget());
        checker.CheckLength(key, suffix, text, &text.GetTarget(), 256);

        if (checker.truncatedText &&
            item.FitText(checker.tolerance, checker.GetSourceFont(), checker.GetTargetFont()))
            ReportQaError(resmodel::Format("Control (%s) has truncated text, in dialog %s",
                                           item.GetIdText().c_str(), GetIdText().c_str()),
                          &key);

        if (checker.dialogHotkeys) {
            auto check = [&](const std::string& shown, std::set<std::string>& table, const char* clash,
                             LCID language) {
                CHotkey hotkey = GetHotkey(shown);
                if (!hotkey.key.empty()) {
                    if (table.count(hotkey.key))
                        ReportQaError(resmodel::Format(clash, hotkey.key.c_str()) + suffix, &key);
                    else
                        table.insert(hotkey.key);
                }
                // An empty text (an edit box, an untranslated control) has no hotkey whose format to check.
                if (checker.hotkeyFormat && IsDbcsLanguage(language) && !IsEmptyText(shown) && !hotkey.format)
                    ReportQaError("Invalid Hot Key Format.\n" + suffix, &key);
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
            for (std::size_t j = i + 1; j < items_.size(); ++j)
                if (item.Overlaps(*items_[j]))
                    ReportQaError(resmodel::Format("Overlapping controls %s, %s in dialog %s",
                                                   item.GetIdText().c_str(), items_[j]->GetIdText().c_str(),
                                                   GetIdText().c_str()),
                                  &itemKey);
        }
    }
}
