/*
 * Holds a menu as a tree of popups and items below an artificial root popup and runs the
 * translation work on that tree. While a menu is read, BeginPopup, AddItem and EndPopup build the
 * tree through a stack of open popups whose bottom entry is the root. Later operations enter at
 * CMenuResource, which passes them to the root, and each popup handles its own text and then its
 * children. Aligning and updating pair the children of two menus by position, and a mismatch while
 * aligning travels upward as a CMenuTranslationException. Changes set the resource's modified
 * mark, which makes NumberItems refresh the collected flags and the word count.
 */
#include "model/menu.h"

#include <algorithm>

#include "model/itemmarkvisitor.h"
#include "model/logging.h"
#include "model/resourcetextvisitor.h"
#include "model/runcontext.h"
#include "model/settingswitches.h"
#include "model/update.h"
#include "platform/core/resstrings.h"
#include "resources/stringids.h"

namespace {

bool PseudoTranslateMenus(const CRunContext& run) {
    return IsSwitchOn(run, switches::PseudoTranslating::Menus);
}

// One line of the Log pane about the alignment of `part`'s menu, keyed by `keyPart`.
template <class... Args>
void ReportAlign(const CRunContext& run, const CMenuPart& keyPart, unsigned id, Args... args) {
    // With this switch off, mismatches still stop or limit the alignment; they just leave no line
    // in the log.
    if (!ReportNotMatching(run)) return;
    std::string text = resmodel::Format(LoadResString(id).c_str(), args...);
    if (const CResourceObject* owner = keyPart.GetOwner()) text += resmodel::MessageSuffix(*owner);
    // A local key is enough here, because the Log pane keeps its own copy.
    const CResourceKey key = keyPart.GetKey();
    LogMessage(run, text, &key);
}

const char* SourceText(const CMenuPart& part) {
    return part.text.GetText().c_str();
}

// Numbers parts in display order, a popup before its contents. Starting at 10, a popup with two
// items followed by a plain item get 10, 11, 12 and 13, and the counter is left at 14.
void NumberParts(CMenuPopup& popup, std::int32_t& counter) {
    for (auto& child : popup.Children) {
        child->SetItemNumber(counter++);
        if (child->isPopup) NumberParts(static_cast<CMenuPopup&>(*child), counter);
    }
}

} // namespace

// --- CMenuPart --------------------------------------------------------------------------------------

CMenuPart::CMenuPart(CResourceObject* owner, const CTextPiece& piece, bool popup)
    : CResourceItem(owner), isPopup(popup), text(piece) {
    // The text is built from the piece alone, so it has to be told its owner separately.
    text.SetOwner(owner);
}

void* CMenuPart::operator new(std::size_t size) {
    return ::operator new(size);
}

void CMenuPart::operator delete(void* memory) {
    ::operator delete(memory);
}

// A delete expression prefers this destroying overload to the plain one, so the destructor does
// not run by itself and must be called here. Parts living in an arena are only destroyed; their
// memory is left alone.
void CMenuPart::operator delete(CMenuPart* part, std::destroying_delete_t) {
    // Read before the destructor runs, since the member no longer exists afterwards.
    const bool inArena = part->m_inArena;
    part->~CMenuPart();
    if (!inArena) ::operator delete(part);
}

CMenuResource* CMenuPart::GetMenu() const {
    // Gives null both for a part without an owner and for an owner that is not a menu.
    return dynamic_cast<CMenuResource*>(GetOwner());
}

void CMenuPart::ApplyUpdate(const CRunContext& run, const CTextPiece& target) {
    text.TakeTarget(run, target);
    modified = true;
}

// ORs together the flags of this part and everything below it. `top` leaves out the starting
// part's own text, which for the root is just the menu's identifier.
CFlags CMenuPart::CollectFlags(bool top) const {
    CFlags flags;
    if (!top) {
        // The popup test must come first, as the cast is valid only for items. Separators add no
        // flags; otherwise their empty text would make a finished menu look untranslated.
        const bool separator = !isPopup && static_cast<const CMenuItem*>(this)->IsSeparator();
        if (!separator)
            flags.Set(text.GetFlags().GetBits() ? text.GetFlags().GetBits() : DWORD(Untranslated));
    }
    if (isPopup)
        for (const auto& child : static_cast<const CMenuPopup*>(this)->Children)
            flags |= child->CollectFlags(false);
    return flags;
}

// The counterpart belongs to the translated menu, where the translation was read as source text.
// Its source therefore becomes the target here.
bool CMenuPart::AlignOwn(CMenuPart& counterpart, CUpdateList& list) {
    if (counterpart.isPopup != isPopup) return false;
    text.AlignTarget(counterpart.text.GetSource(), list);
    modified = true;
    return true;
}

bool CMenuPart::UpdateOwn(CMenuPart& previous, CUpdate& update) {
    // An existing translation wins over anything the previous version or the memory offers, and
    // counts as success.
    if (text.IsTranslated()) return true;
    // An item that became a popup, or the reverse, does not inherit the old text; only the memory
    // may supply one. Having no memory is not a failure.
    if (previous.isPopup != isPopup)
        return update.leverageMemory ? LeverageOwn(update.Context(), *update.leverageMemory) : true;
    return text.TakeOverFrom(previous.text, update, TextUnit(), true);
}

bool CMenuPart::LeverageOwn(const CRunContext& run, ILeverageMemory& memory) {
    if (IsLocked() || text.IsTranslated()) return true;
    return text.Leverage(run, memory, TextUnit());
}

// --- CMenuItem --------------------------------------------------------------------------------------

CMenuItem::CMenuItem(CResourceObject* owner, const CTextPiece& id, const CTextPiece& piece)
    : CMenuPart(owner, piece, false), IdPiece(id) {}

// The test depends on where the menu came from. A script separator has neither id nor text, and a
// template with a nonzero version marks it by bit 0x800 of the type. In a version 0 template the
// id must be 0 and the low seven option bits clear, so option 0x80 with id 0 is a separator and
// option 0x01 with id 0 is not. Without a menu as owner the answer is false.
bool CMenuItem::IsSeparator() const {
    const CMenuResource* menu = GetMenu();
    if (!menu) return false;
    if (menu->IsFromScript()) return IdPiece.GetText().empty() && text.GetSource().GetText().empty();
    if (menu->TemplateVersion != 0) return (MenuType & 0x800) != 0;
    return (MenuOption & 0x7F) == 0 && MenuId == 0;
}

bool CMenuItem::Align(CMenuPart& counterpart, CUpdateList& list) {
    // This check has to precede the cast to CMenuItem below. Throwing instead of returning false
    // ends the alignment of the enclosing popup, because after one mismatch the later positions
    // can no longer be relied on to correspond.
    if (counterpart.isPopup) {
        ReportAlign(list.Context(), *this, IDS_MENU_ITEM_REPLACED_WITH_POPUP, SourceText(*this),
                    GetIdText().c_str(), SourceText(counterpart));
        throw CMenuTranslationException();
    }
    auto& other = static_cast<CMenuItem&>(counterpart);
    if (!IdPiece.MatchesPieceNoCase(other.IdPiece)) {
        ReportAlign(list.Context(), *this, IDS_MENU_ITEM_REPLACED_WITH_OTHER_ID, SourceText(*this),
                    GetIdText().c_str(), SourceText(other), other.GetIdText().c_str());
        throw CMenuTranslationException();
    }
    // Keeping an existing translation is reported as success here, whereas a popup in the same
    // situation reports false.
    if (IsTranslated() && !OverwriteTranslations(list.Context())) return true;
    return AlignOwn(counterpart, list);
}

bool CMenuItem::UpdateFrom(CMenuPart& previous, CUpdate& update) {
    // The popup test guards the cast. A previous popup still goes to UpdateOwn, which sees the
    // different kind and uses the memory only.
    if (previous.isPopup || IdPiece.MatchesPieceNoCase(static_cast<CMenuItem&>(previous).IdPiece))
        return UpdateOwn(previous, update);
    // A different id means a different command, so the old translation is not carried over.
    return update.leverageMemory ? Leverage(update.Context(), *update.leverageMemory) : true;
}

bool CMenuItem::Leverage(const CRunContext& run, ILeverageMemory& memory) {
    return LeverageOwn(run, memory);
}

void CMenuItem::Untranslate() {
    text.Untranslate();
    modified = true;
}

// Strict comparison: the text position must agree and the id must match exactly, unlike
// IsSameKind, which ignores case and does not look at the text.
bool CMenuItem::IsSame(const CMenuPart& other) const {
    return !other.isPopup && text.IsSamePosition(other.text) &&
           IdPiece.MatchesPiece(static_cast<const CMenuItem&>(other).IdPiece);
}

bool CMenuItem::IsSameKind(const CMenuPart& other) const {
    return !other.isPopup && IdPiece.MatchesPieceNoCase(static_cast<const CMenuItem&>(other).IdPiece);
}

void CMenuItem::SetSourceEqualsTarget(const CRunContext& run) {
    text.SetSourceEqualsTarget(run);
    modified = true;
}

void CMenuItem::SetLocked(bool on) {
    text.SetLocked(on);
    modified = true;
}

void CMenuItem::SetFinalized(bool on) {
    text.SetFinalized(on);
    modified = true;
}

// --- CMenuPopup -------------------------------------------------------------------------------------

CMenuPopup::CMenuPopup(CResourceObject* owner, const CTextPiece& piece)
    : CMenuPart(owner, piece, true), Extent(piece) {}

CMenuPopup::~CMenuPopup() {
    // Removes the children one by one from the end, giving a fixed last-to-first order of
    // destruction that the vector's own destructor does not promise.
    while (!Children.empty())
        Children.pop_back();
}

CMenuItem* CMenuPopup::AddItem(const CTextPiece& id, const CTextPiece& piece) {
    Children.push_back(Make<CMenuItem>(GetOwner(), id, piece));
    // Children owns the part. The returned pointer survives later additions, since growing the
    // vector moves only the owning pointers and not the parts.
    return static_cast<CMenuItem*>(Children.back().get());
}

CMenuPopup* CMenuPopup::AddPopup(const CTextPiece& piece) {
    Children.push_back(Make<CMenuPopup>(GetOwner(), piece));
    return static_cast<CMenuPopup*>(Children.back().get());
}

// Takes every open popup below this one off the stack, innermost first. A child that is not on the
// stack is closed, so its subtree is not searched. The popups stay in the tree; only the stack
// entries go.
void CMenuPopup::RemoveOpenDescendants(std::vector<CMenuPopup*>& stack) {
    for (auto& child : Children) {
        if (!child->isPopup) continue;
        auto* popup = static_cast<CMenuPopup*>(child.get());
        auto it = std::find(stack.begin(), stack.end(), popup);
        if (it == stack.end()) continue;
        popup->RemoveOpenDescendants(stack);
        // Searched again because the recursive call may have erased entries, which invalidates the
        // iterator found above.
        stack.erase(std::find(stack.begin(), stack.end(), popup));
    }
}

// Needs the popup's own text and all children to be translated, while IsSourceEqualsTarget,
// IsLocked and IsFinalized are satisfied by a single hit in the subtree.
bool CMenuPopup::IsTranslated() const {
    if (!text.IsTranslated()) return false;
    for (const auto& c : Children)
        if (!c->IsTranslated()) return false;
    return true;
}

bool CMenuPopup::IsSourceEqualsTarget() const {
    if (text.TestFlags(SourceEqualsTarget)) return true;
    for (const auto& c : Children)
        if (c->IsSourceEqualsTarget()) return true;
    return false;
}

bool CMenuPopup::Align(CMenuPart& counterpart, CUpdateList& list) {
    if (!counterpart.isPopup) {
        auto& item = static_cast<CMenuItem&>(counterpart);
        ReportAlign(list.Context(), *this, IDS_POPUP_REPLACED_WITH_MENU_ITEM, SourceText(*this),
                    SourceText(item), item.GetIdText().c_str());
        throw CMenuTranslationException();
    }
    auto& other = static_cast<CMenuPopup&>(counterpart);
    bool result = true;
    // The root's text is the menu's identifier and has no translation to take over, so only its
    // children are aligned.
    if (!IsRoot) {
        // IsTranslated covers the whole subtree here. Even when the popup's own text is kept, the
        // loop below still visits the children, each deciding for itself.
        if (IsTranslated() && !OverwriteTranslations(list.Context()))
            result = false;
        else
            result = AlignOwn(counterpart, list);
    }
    // Children correspond by position. With five here and three in the translation, indexes 0 to 2
    // are aligned, and 3 and 4 are reported as missing from the translation.
    const std::size_t pairs = std::min(Children.size(), other.Children.size());
    for (std::size_t i = 0; i < pairs; ++i) {
        try {
            if (!Children[i]->Align(*other.Children[i], list)) result = false;
        } catch (const CMenuTranslationException&) {
            // A popup whose translation differs is skipped whole; an item ends this popup's alignment.
            if (!Children[i]->isPopup) throw;
            // Suppose an item inside "File" mismatches: it leaves the Align of "File" and is
            // caught here one level up, and the next popup is still aligned. A mismatched item
            // directly under the root has no such level above it and ends the alignment of the
            // whole menu.
            result = false;
        }
    }
    for (std::size_t i = pairs; i < Children.size(); ++i)
        ReportAlign(list.Context(), *this, IDS_MENU_ITEM_NOT_FOUND_IN_TRANSLATION, SourceText(*Children[i]));
    // These parts have no partner in this menu, so the message carries this popup's key.
    for (std::size_t i = pairs; i < other.Children.size(); ++i)
        ReportAlign(list.Context(), *this, IDS_MENU_ITEM_ONLY_IN_TRANSLATION, SourceText(*other.Children[i]));
    return result;
}

bool CMenuPopup::UpdateFrom(CMenuPart& previous, CUpdate& update) {
    bool result = true;
    if (!IsRoot) result = UpdateOwn(previous, update);
    // When the previous part was an item there are no old children to pair with, and the children
    // of this popup are left untouched.
    if (!previous.isPopup) return result;
    auto& other = static_cast<CMenuPopup&>(previous);
    // Pairing is by position, and items with differing ids fall back to the memory. If "New" is
    // inserted before "Open" and "Save", all three do so: the first two meet another id, and the
    // third has no counterpart.
    for (std::size_t i = 0; i < Children.size(); ++i) {
        bool ok = true;
        if (i < other.Children.size())
            ok = Children[i]->UpdateFrom(*other.Children[i], update);
        else if (update.leverageMemory)
            ok = Children[i]->Leverage(update.Context(), *update.leverageMemory);
        if (!ok) result = false;
    }
    return result;
}

bool CMenuPopup::Leverage(const CRunContext& run, ILeverageMemory& memory) {
    bool result = true;
    if (!IsRoot) result = LeverageOwn(run, memory);
    // One failure does not stop the walk; the remaining children still get their chance and only
    // the result turns false.
    for (auto& c : Children)
        if (!c->Leverage(run, memory)) result = false;
    return result;
}

void CMenuPopup::CountWords(CWordCountMap& map) {
    if (!IsRoot) text.CountWords(map);
    for (auto& c : Children)
        c->CountWords(map);
}

int CMenuPopup::GetWordCount(bool all) const {
    int n = IsRoot ? 0 : text.GetWordCount(all);
    for (const auto& c : Children)
        n += c->GetWordCount(all);
    return n;
}

int CMenuPopup::CountParts() const {
    // Starts at 1 for the popup itself, including the root, which GetItemCount subtracts again.
    int n = 1;
    for (const auto& c : Children)
        n += c->CountParts();
    return n;
}

int CMenuPopup::GetChangedWordCount() const {
    int n = IsRoot ? 0 : text.GetChangedWordCount();
    for (const auto& c : Children)
        n += c->GetChangedWordCount();
    return n;
}

void CMenuPopup::AddToMemory(ILeverageMemory& memory) {
    if (!IsRoot) text.AddToMemory(memory, TextMenuPopup);
    for (auto& c : Children)
        c->AddToMemory(memory);
}

void CMenuPopup::Untranslate() {
    // Applies to the root's text as well, unlike the walks that test IsRoot.
    text.Untranslate();
    modified = true;
    for (auto& c : Children)
        c->Untranslate();
}

void CMenuPopup::AddReplacement(IReplacementSet& set) {
    if (!IsRoot) text.AddReplacement(set);
    for (auto& c : Children)
        c->AddReplacement(set);
}

void CMenuPopup::PseudoTranslate(IPseudoTranslator& translator) {
    if (!IsRoot) text.PseudoTranslate(translator);
    for (auto& c : Children)
        c->PseudoTranslate(translator);
}

bool CMenuPopup::IsSame(const CMenuPart& other) const {
    if (!other.isPopup || !text.IsSamePosition(other.text)) return false;
    const auto& o = static_cast<const CMenuPopup&>(other);
    // Equal sizes must be established first, as the loop indexes both vectors with the same i.
    if (o.Children.size() != Children.size()) return false;
    for (std::size_t i = 0; i < Children.size(); ++i)
        if (!Children[i]->IsSame(*o.Children[i])) return false;
    return true;
}

// Compares the shape of the tree and the item ids, but no texts, so a menu whose wording alone
// changed is still of the same kind.
bool CMenuPopup::IsSameKind(const CMenuPart& other) const {
    if (!other.isPopup) return false;
    const auto& o = static_cast<const CMenuPopup&>(other);
    if (o.Children.size() != Children.size()) return false;
    for (std::size_t i = 0; i < Children.size(); ++i)
        if (!Children[i]->IsSameKind(*o.Children[i])) return false;
    return true;
}

bool CMenuPopup::IsLocked() const {
    if (text.IsLocked()) return true;
    for (const auto& c : Children)
        if (c->IsLocked()) return true;
    return false;
}

bool CMenuPopup::IsFinalized() const {
    if (text.IsFinalized()) return true;
    for (const auto& c : Children)
        if (c->IsFinalized()) return true;
    return false;
}

void CMenuPopup::SetSourceEqualsTarget(const CRunContext& run) {
    text.SetSourceEqualsTarget(run);
    modified = true;
    for (auto& c : Children)
        c->SetSourceEqualsTarget(run);
}

void CMenuPopup::SetLocked(bool on) {
    // The root is included on purpose of consistency: IsLocked looks at the popup's own text
    // first, so a lock left on the root would keep the whole menu locked after unlocking.
    text.SetLocked(on);
    modified = true;
    for (auto& c : Children)
        c->SetLocked(on);
}

void CMenuPopup::SetFinalized(bool on) {
    text.SetFinalized(on);
    modified = true;
    for (auto& c : Children)
        c->SetFinalized(on);
}

// --- CMenuResource ----------------------------------------------------------------------------------

CMenuResource::CMenuResource(int conditional, const CTextPiece& identifier)
    : CResourceObject(conditional, identifier) {
    m_typeCode = TypeMenu;
    // The root borrows the menu's identifier as its text. IsRoot keeps that text out of word
    // counts, memory, replacements and pseudo-translation.
    m_root = CMenuPart::Make<CMenuPopup>(this, identifier);
    m_root->IsRoot = true;
    // The stack holds plain pointers into the tree. The root stays at the bottom for good, so
    // back() is valid at any time.
    m_popupStack.push_back(m_root.get());
}

CMenuResource::~CMenuResource() = default;

CMenuItem* CMenuResource::AddItem(const CTextPiece& id, const CTextPiece& piece) {
    // Items inside a skipped popup are dropped with it, so callers must expect null.
    if (m_skippedPopups > 0) return nullptr;
    return m_popupStack.back()->AddItem(id, piece);
}

CMenuPopup* CMenuResource::BeginPopup(const CTextPiece& piece) {
    // Counted for skipped popups too, so that each closing can be matched with its opening.
    ++m_popupDepth;
    // The stack holds the root and the open popups: as many open popups as the deepest level allows.
    if (m_skippedPopups > 0 || m_popupStack.size() > std::size_t(kMaxPopupDepth)) {
        // Popups nested in a skipped one are counted as well. Each needs its own EndPopup before
        // parts are accepted again.
        ++m_skippedPopups;
        return nullptr;
    }
    CMenuPopup* popup = m_popupStack.back()->AddPopup(piece);
    m_popupStack.push_back(popup);
    return popup;
}

bool CMenuResource::EndPopup(const CTextPiece& closing, const CFileTable& files) {
    // Returns true only for a closing without an opening. After one BeginPopup the first EndPopup
    // brings the depth to 0 and returns false; a second brings it to -1 and returns true.
    if (--m_popupDepth < 0) return true;
    // Skipped popups are the innermost ones, so they are closed before anything leaves the stack.
    if (m_skippedPopups > 0) {
        --m_skippedPopups;
        return false;
    }
    if (m_popupStack.size() > 1) {
        // Stretches the popup's extent, which began as its title piece, to take in the closing
        // piece.
        m_popupStack.back()->Extent.Widen(closing, files);
        m_popupStack.pop_back();
    }
    return false;
}

// Returns the stack to the root alone when popups were left open. With root, A and B stacked, the
// call on the root removes B, then A, and the loop ends because the size has shrunk to 1.
void CMenuResource::ResetPopupStack() {
    m_skippedPopups = 0;
    for (std::size_t i = 0; i < m_popupStack.size(); ++i)
        m_popupStack[i]->RemoveOpenDescendants(m_popupStack);
}

void CMenuResource::UpdateFlags() {
    // Collects from the top of the stack, which is the root only when no popup is open. Called
    // earlier, it would cover just the innermost open popup.
    m_flags.SetBits(m_popupStack.back()->CollectFlags(true).GetBits());
}

void CMenuResource::SetLocked(bool on) {
    m_root->SetLocked(on);
    // Without this mark NumberItems and CreateConditionalCopy would go on using flags collected
    // before the change.
    m_modified = true;
}

void CMenuResource::SetFinalized(bool on) {
    m_root->SetFinalized(on);
    m_modified = true;
}

void CMenuResource::SetSourceEqualsTarget(const CRunContext& run) {
    m_root->SetSourceEqualsTarget(run);
    m_modified = true;
}

void CMenuResource::Align(CResourceObject& translated, CUpdateList& counts, bool) {
    auto* other = dynamic_cast<CMenuResource*>(&translated);
    if (!other) return;
    try {
        m_root->Align(*other->m_root, counts);
        // Reached only when no mismatch escaped from the root. A false result from Align is not an
        // error here and still marks the menu as modified.
        m_modified = true;
    } catch (const CMenuTranslationException&) {
        // The parts aligned before the mismatch keep their targets and their own Modified flags.
    }
}

bool CMenuResource::Leverage(const CRunContext& run, ILeverageMemory& memory) {
    bool result = m_root->Leverage(run, memory);
    // Set even when nothing was found, which also keeps GetWordCount from answering out of its
    // cache.
    m_modified = true;
    return result;
}

void CMenuResource::UpdateFrom(CResourceObject& previous, CUpdate& update) {
    // A previous resource of another type contributes nothing, yet the menu is marked as modified
    // all the same.
    if (auto* other = dynamic_cast<CMenuResource*>(&previous)) m_root->UpdateFrom(*other->m_root, update);
    m_modified = true;
}

void CMenuResource::PseudoTranslate(IPseudoTranslator& translator) {
    if (!PseudoTranslateMenus(translator.Context())) return;
    m_root->PseudoTranslate(translator);
    m_modified = true;
}

void CMenuResource::Untranslate(const CRunContext&) {
    m_root->Untranslate();
    m_modified = true;
}

void CMenuResource::CountWords(CWordCountMap& map) {
    m_root->CountWords(map);
}

int CMenuResource::GetWordCount(bool all) {
    // Only the count for `all` == false is cached. With 12 cached and no modification, a call with
    // false returns 12 at once, while a call with true walks the tree. A cached 0 cannot be told
    // from an empty cache and is counted again.
    if (!m_modified && GetCachedWordCount() != 0)
        return all ? m_root->GetWordCount(true) : GetCachedWordCount();
    if (all) return m_root->GetWordCount(true);
    const int count = m_root->GetWordCount(false);
    SetCachedWordCount(count);
    return count;
}

int CMenuResource::GetItemCount() const {
    // Takes off the root: two empty popups give 3 parts and therefore 2 items.
    return m_root->CountParts() - 1;
}

namespace {
// A single translated text at any depth is enough. The search starts from the root's children, so
// the identifier held by the root plays no part.
bool PartsTranslated(const std::vector<std::unique_ptr<CMenuPart>>& parts) {
    return std::any_of(parts.begin(), parts.end(), [](const auto& part) {
        return part->text.IsTranslated() ||
               (part->isPopup && PartsTranslated(static_cast<const CMenuPopup&>(*part).Children));
    });
}
} // namespace

bool CMenuResource::HasTranslation(IProjectStorage*) {
    return m_root && PartsTranslated(m_root->Children);
}

int CMenuResource::GetChangedWordCount() {
    return m_root->GetChangedWordCount();
}

void CMenuResource::AddToMemory(ILeverageMemory& memory) {
    m_root->AddToMemory(memory);
}

void CMenuResource::QualityCheck(CQA& checker) {
    m_root->QualityCheck(checker);
}

void CMenuResource::NumberItems(CItemCounters& counters) {
    // Flags and word count are brought up to date before the parts are numbered. The counter
    // belongs to the caller, so numbering continues from one menu to the next.
    if (m_modified) {
        UpdateFlags();
        GetWordCount(false);
    }
    NumberParts(*m_root, counters.menuParts);
}

bool CMenuResource::IsSameResource(const CResourceObject& other) const {
    if (!CResourceObject::IsSameResource(other)) return false;
    const auto* o = dynamic_cast<const CMenuResource*>(&other);
    return o && m_root->IsSame(*o->m_root);
}

int CMenuResource::GetMatchScore(const CResourceObject& other, const CFileTable& files) const {
    int score = CResourceObject::GetMatchScore(other, files);
    // Scores below the threshold pass through unchanged. Above it, MatchBase is taken away and
    // granted again only when both menus have the same structure and item ids.
    if (score < MatchThreshold) return score;
    score &= ~MatchBase;
    const auto* o = dynamic_cast<const CMenuResource*>(&other);
    if (o && m_root->IsSameKind(*o->m_root)) score |= MatchBase;
    return score;
}

std::unique_ptr<CResourceObject> CMenuResource::CreateConditionalCopy() {
    // The copy receives the condition and the identifier but none of the parts.
    auto copy = std::make_unique<CMenuResource>(GetConditional(), m_identifier);
    // The lock state is read from m_flags, which may be stale after a change. Since the flags are
    // ORed together, one locked part other than a separator is enough to lock the copy.
    if (m_modified) UpdateFlags();
    copy->SetLocked(m_flags.Test(Locked));
    return copy;
}

void CMenuResource::AddReplacements(IReplacementSet& set) {
    m_root->AddReplacement(set);
}

namespace {

void VisitPopupTexts(CMenuPopup& popup, CResourceTextVisitor& visitor) {
    for (const auto& child : popup.Children) {
        CMenuPart& part = *child;
        // Parts with empty text are not shown to the visitor, but an untitled popup is still
        // entered for its children. Popups have no id and pass an empty string.
        if (!part.text.IsEmpty())
            visitor.MenuPart(part, part.isPopup ? std::string() : static_cast<CMenuItem&>(part).GetIdText());
        if (part.isPopup) VisitPopupTexts(static_cast<CMenuPopup&>(part), visitor);
    }
}

} // namespace

void CMenuResource::VisitTexts(CResourceTextVisitor& visitor) {
    if (CMenuPopup* root = GetRootPopup()) VisitPopupTexts(*root, visitor);
}

namespace {

// The part's mark and those of every part below it.
void VisitPartMarks(CMenuPart& part, CItemMarkVisitor& visitor) {
    // Visits each part before its children and leaves none out, separators and the root included,
    // so the sequence of marks follows from the shape of the tree alone.
    visitor.Mark(part.modified);
    if (part.isPopup)
        for (const auto& child : static_cast<CMenuPopup&>(part).Children)
            VisitPartMarks(*child, visitor);
}

} // namespace

void CMenuResource::VisitItemMarks(CItemMarkVisitor& visitor) {
    if (CMenuPopup* root = GetRootPopup()) VisitPartMarks(*root, visitor);
}
