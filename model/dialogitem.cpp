/*
 * Keeps one control of a dialog and carries it through translation, with the class, style and
 * extended style able to share empty pieces. Requests to translate, leverage, update or align are
 * handed to the text and the coordinates, while the order and the conditions are decided here.
 * Controls are compared by identifier, kind and text; the control kind, worked out from keyword,
 * class and style, decides whether and how the text is measured. Items and their pieces live in an
 * arena or on the heap, and marks set when they are made decide how they are released.
 */
#include "model/dialogitem.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "model/arenascope.h"
#include "model/codepagestring.h"
#include "model/dialogresource.h"
#include "model/projectinfo.h"
#include "model/resourceobject.h"
#include "model/textfit.h"
#include "model/textfuncs.h"
#include "model/update.h"
#include "platform/core/asciicase.h"
#include "platform/nls/nls.h"

namespace {

bool Contains(const std::string& s, const char* sub) {
    return s.find(sub) != std::string::npos;
}

// Only the style is raised to upper case, so the flag must be passed in upper case.
bool StyleHas(const std::string& style, const char* flag) {
    return Contains(AsciiUpper(style), flag);
}

std::string TrimRight(const std::string& s) {
    std::size_t e = s.find_last_not_of(" \t\r\n");
    return e == std::string::npos ? std::string() : s.substr(0, e + 1);
}

std::string Trim(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return std::string();
    std::size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Both ends must carry a quote and the size must be at least 2, so a lone quote mark stays as it
// is.
std::string StripOneQuotePair(const std::string& s) {
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
    return s;
}

// The result points into the caller's characters, which must outlive it.
std::string_view TrimmedRight(std::string_view s) {
    const std::size_t e = s.find_last_not_of(" \t\r\n");
    return e == std::string_view::npos ? std::string_view() : s.substr(0, e + 1);
}

// The keyword as kinds compare it (the case of its letters apart): CTEXT and RTEXT count as LTEXT.
// A view of the keyword itself: the kinds of two versions' controls are compared pair by pair.
std::string_view KindKeyword(std::string_view keyword) {
    const std::string_view k = TrimmedRight(keyword);
    if (EqualsNoCaseAscii(k, "CTEXT") || EqualsNoCaseAscii(k, "RTEXT")) return "LTEXT";
    return k;
}

std::string NormalizedKeyword(std::string_view keyword) {
    return AsciiUpper(KindKeyword(keyword));
}

bool IsControlKeyword(std::string_view keyword) {
    return EqualsNoCaseAscii(TrimmedRight(keyword), "CONTROL");
}

// The rectangle a control uses: its translated set unless every translated value is 0.
CCoordinates InUse(const CTransCoord& c) {
    return c.GetTranslated().IsZero() ? CCoordinates(c.GetSource()) : c.GetTranslated();
}

} // namespace

// Skips each escaped && and takes the character after the first single &, in upper case: "Save &&
// E&xit" gives X with format false, "Open (&O)" gives O with format true. A text without a marker
// gives no key but format true; an empty text gives no key and format false.
CHotkey GetHotkey(std::string_view text) {
    std::string_view scan = text;
    for (;;) {
        if (scan.empty()) return {std::string(), false};
        std::size_t amp = scan.find('&');
        if (amp == std::string_view::npos || amp + 1 == scan.size()) return {std::string(), true};
        if (scan[amp + 1] == '&') {
            if (amp + 2 == scan.size()) return {std::string(), true};
            // From here on positions count within the remainder: in "A && (&B)" the second marker
            // is at 2, below the 3 the format test asks for.
            scan = scan.substr(amp + 2);
            continue;
        }
        const char c = AsciiUpperChar(scan[amp + 1]);
        CHotkey result{std::string(1, c), false};
        // "Name (&N)": the marker at position 3 or later and before the last two characters, after a
        // blank and an opening parenthesis, the hotkey followed by a closing parenthesis.
        if (amp >= 3 && amp + 2 < scan.size() && scan[amp - 2] == ' ' && scan[amp - 1] == '(' &&
            scan[amp + 2] == ')')
            result.format = true;
        return result;
    }
}

// An item without such data reads as one static default object, so callers need no null test and
// reading allocates nothing for the item.
const CDialogItem::CBinaryControl& CDialogItem::GetBinaryControl() const {
    static const CBinaryControl none;
    const CBinaryControl* control = m_binaryControl.Get();
    return control ? *control : none;
}

// Makes the data on the first edit; from then on GetBinaryControl returns this object instead of
// the static default.
CDialogItem::CBinaryControl& CDialogItem::EditBinaryControl() {
    if (!m_binaryControl.Get()) m_binaryControl.Set(new CBinaryControl());
    return *m_binaryControl.Get();
}

std::unique_ptr<CDialogItem> CDialogItem::MakeInArena(CArena& arena, CResourceObject* owner,
                                                      const CTextPiece& keyword,
                                                      const CTextPiece& identifier) {
    // In force while the constructor runs, so that whatever asks CArenaScope for the current arena
    // then takes its memory from the item's own.
    const CArenaScope parts(arena);
    auto* made = ::new (arena.Allocate(sizeof(CDialogItem), alignof(CDialogItem)))
        CDialogItem(owner, keyword, identifier);
    // The destroying delete below reads this mark. Without it the arena's storage would be handed
    // to the heap when the returned pointer lets go of the item.
    made->m_binaryControl.MarkInArena();
    return std::unique_ptr<CDialogItem>(made);
}

void* CDialogItem::operator new(std::size_t size) {
    return ::operator new(size);
}

// A delete expression prefers the destroying form below, so this one does not run for a finished
// item.
void CDialogItem::operator delete(void* memory) {
    ::operator delete(memory);
}

// A destroying delete is entered before the destructor has run and must call it itself. The mark
// is therefore copied first, while the member holding it still exists. For an arena item only the
// destructor runs; the storage stays with the arena.
void CDialogItem::operator delete(CDialogItem* item, std::destroying_delete_t) {
    const bool inArena = item->m_binaryControl.IsInArena();
    item->~CDialogItem();
    if (!inArena) ::operator delete(item);
}

// The text starts out as a piece that carries only the identifier's language, and it is told the
// owner separately from the base class.
CDialogItem::CDialogItem(CResourceObject* owner, const CTextPiece& keyword, const CTextPiece& identifier)
    : CResourceItem(owner), m_text(CTextPiece(identifier.GetLanguage())), m_keyword(keyword),
      m_identifier(identifier) {
    m_text.SetOwner(owner);
}

// Null when the owner is null or not a dialog. ReadPart then falls back on a static empty piece,
// and SharePart on a piece the part owns.
const CSharedEmptyPieces* CDialogItem::SharedPiecesOf(const CResourceObject* owner) {
    const auto* dialog = dynamic_cast<const CDialogResource*>(owner);
    return dialog ? &dialog->GetEmptyPieces() : nullptr;
}

namespace {

// A size in dialog units as a half word holds it.
std::int16_t ClampToHalfWord(int size) {
    // Both limits are cast to int so that std::clamp compares a single type. A size of 40000
    // becomes 32767, where a bare cast would give -25536.
    return std::int16_t(std::clamp(size, int(INT16_MIN), int(INT16_MAX)));
}

// No text, symbol, character mode or position: a piece that only says its language and file.
bool IsEmptyPiece(const CTextPiece& piece) {
    // Language and file key are left out of the test because SharePart uses them to choose the
    // shared piece, so they are not lost.
    return piece.GetText().empty() && !piece.IsSymbol() && !piece.GetCodePageString().GetCharacterMode() &&
           piece.GetStartLine() == 0 && piece.GetStartOffset() == 0 && piece.GetEndLine() == 0 &&
           piece.GetEndOffset() == 0;
}

} // namespace

// An owned piece in an arena is only destroyed, since its storage belongs to the arena; a shared
// piece is merely forgotten. Afterwards the part is unset.
void CDialogItem::CPart::Release() {
    if (IsOwned()) {
        // Get gives a const pointer because a part may be shared. Casting the const away is valid
        // here, as Own created the piece non-const.
        auto* piece = const_cast<CTextPiece*>(Get());
        if (m_bits & kInArena)
            piece->~CTextPiece();
        else
            delete piece;
    }
    m_bits = 0;
}

// Copies initial only when the part owns nothing yet; an owned piece is returned as it is and
// initial is ignored. The address and its flags share one word, which works because alignment
// keeps the low address bits zero. A shared address is simply overwritten, as there is nothing to
// free.
CTextPiece& CDialogItem::CPart::Own(const CTextPiece& initial) {
    if (!IsOwned()) {
        if (CArena* arena = CArenaScope::Current()) {
            auto* piece =
                ::new (arena->Allocate(sizeof(CTextPiece), alignof(CTextPiece))) CTextPiece(initial);
            m_bits = reinterpret_cast<std::uintptr_t>(piece) | kInArena;
        } else {
            m_bits = reinterpret_cast<std::uintptr_t>(new CTextPiece(initial));
        }
    }
    return *const_cast<CTextPiece*>(Get());
}

// Only the address is kept, so the shared piece must outlive the part's use of it. It must not be
// the part's own piece either, because Release destroys that one first.
void CDialogItem::CPart::Share(const CTextPiece& shared) {
    Release();
    m_bits = reinterpret_cast<std::uintptr_t>(&shared) | kShared;
}

// An unset part reads as an empty piece in the identifier's language with file key 0. The result
// may be shared with other controls, so changes have to go through EditPart.
const CTextPiece& CDialogItem::ReadPart(const CPart& part) const {
    if (const CTextPiece* piece = part.Get()) return *piece;
    // Read from any thread: a piece made here is the heap's, not that of the arena in force.
    if (const CSharedEmptyPieces* shared = SharedPiecesOf(m_owner))
        return shared->Of(m_identifier.GetLanguage(), 0);
    static const CTextPiece none;
    return none;
}

void CDialogItem::SharePart(CPart& part, const CTextPiece& empty, const CSharedEmptyPieces* shared) {
    if (!shared) {
        part.Own(empty);
        return;
    }
    // The lookup finishes before Share releases the part. That order matters when empty is the
    // part's own piece, as in SharePartIfEmpty: its language and file key are read while it still
    // exists.
    part.Share(shared->Of(empty.GetLanguage(), empty.GetFileKey(), CArenaScope::Current()));
}

// Copy on write: an unset or shared part first gets its own copy of what it reads as, so an edit
// does not reach other controls that share the piece.
CTextPiece& CDialogItem::EditPart(CPart& part) {
    return part.Own(ReadPart(part));
}

// Gives an unset part as empty text without going through the owner's shared pieces. The reference
// holds only until the part is changed.
const CCompactText& CDialogItem::PartText(const CPart& part) {
    static const CCompactText empty;
    const CTextPiece* piece = part.Get();
    return piece ? piece->GetText() : empty;
}

// Unset and shared parts have nothing to give up. An owned piece is exchanged only once it has
// neither content nor a position.
void CDialogItem::SharePartIfEmpty(CPart& part) {
    if (!part.IsOwned()) return;
    const CTextPiece& piece = *part.Get();
    if (IsEmptyPiece(piece)) SharePart(part, piece);
}

// A piece with content is copied into storage the part owns; EditPart makes that storage first if
// need be, so a shared piece is not written to.
void CDialogItem::SetPart(CPart& part, const CTextPiece& piece) {
    if (IsEmptyPiece(piece))
        SharePart(part, piece);
    else
        EditPart(part).Copy(piece);
}

void CDialogItem::SetPart(CPart& part, const CTextPiece& piece, const CSharedEmptyPieces* shared) {
    if (IsEmptyPiece(piece))
        SharePart(part, piece, shared);
    else
        EditPart(part).Copy(piece);
}

void CDialogItem::ShareEmptyParts() {
    for (CPart* part : {&m_class, &m_style, &m_exStyle})
        SharePartIfEmpty(*part);
}

// Points each shared part again at the piece the lookup gives now. The piece it pointed at so far
// must still exist, because its language and file key are read for that lookup. Owned and unset
// parts are left alone.
void CDialogItem::ShareEmptyPartsOfOwner() {
    for (CPart* part : {&m_class, &m_style, &m_exStyle})
        if (part->Get() && !part->IsOwned()) SharePart(*part, *part->Get());
}

void CDialogItem::SetSourceEqualsTarget(const CRunContext& run) {
    m_text.SetSourceEqualsTarget(run);
    m_coords.SetSourceEqualsTarget();
}

void CDialogItem::SetFinalized(bool on) {
    // Without a translation neither the text nor the coordinates change their finalized state.
    if (!IsTranslated()) return;
    m_text.SetFinalized(on);
    m_coords.SetFinalized(on);
}

void CDialogItem::Untranslate() {
    m_text.Untranslate();
    m_coords.Untranslate();
}

void CDialogItem::ApplyUpdate(const CRunContext& run, const CTextPiece& target) {
    m_text.TakeTarget(run, target);
}

void CDialogItem::PseudoTranslate(IPseudoTranslator& translator) {
    m_text.PseudoTranslate(translator);
    m_coords.PseudoTranslate(translator);
}

void CDialogItem::AddReplacements(IReplacementSet& set) {
    m_text.AddReplacement(set);
    m_coords.AddReplacement(set);
}

// NormalizeSpan settles where the coordinates end in the script, which is the span AddReplacements
// registers. The item takes the counter's present value and leaves the next one for the item after
// it: a counter of 5 gives this item 5 and becomes 6.
void CDialogItem::Number(std::int32_t& counter) {
    m_coords.NormalizeSpan();
    m_itemNumber = counter++;
}

void CDialogItem::AddToMemory(ILeverageMemory& memory) {
    // As for any translated piece: nothing for an empty source, and untranslated texts only reach a
    // glossary.
    if (m_text.IsEmpty()) return;
    if (!memory.IsGlossary() && !m_text.TestFlags(Translated)) return;
    // The size stored beside the text is the translated one where there is one, so a later
    // LeverageSize can bring back a layout that fits the translation.
    const CCoordinates& size = m_coords.HasTranslated() ? m_coords.GetTranslated() : m_coords.GetSource();
    // The numbers are read from the set as it is kept: a packed set stays packed.
    memory.AddUnit(TextDialogItem, m_text.GetSource(), m_text.GetTarget(), size.GetWidthValue(),
                   size.GetHeightValue());
}

// Quotes alone count as no text: a caption written as "" strips to nothing, and Leverage then
// leaves the control as it is.
bool CDialogItem::HasTextToLeverage() const {
    return !m_text.IsEmpty() && !m_text.IsLocked() && !StripOneQuotePair(m_text.GetSymbolOrText()).empty();
}

// A control with nothing to look up counts as done and gives true, without touching its size.
bool CDialogItem::Leverage(const CRunContext& run, ILeverageMemory& memory) {
    if (!HasTextToLeverage()) return true;
    if (!m_text.Leverage(run, memory, TextDialogItem)) return false;
    // Must follow the text lookup, because the size comes from the unit the memory matched last.
    // Asked earlier, it could come from another control's match.
    m_coords.LeverageSize(run, memory);
    return true;
}

// The first source that applies ends the search: the control's own translation or lock, the
// previous version's translation, its layout, and last the memory. When it comes to the memory and
// there is none, the result is true if a layout was taken over and false otherwise.
bool CDialogItem::UpdateFrom(const CDialogItem& previous, CUpdate& update) {
    if (m_text.IsTranslated() || m_text.IsLocked()) return true;
    if (previous.m_text.IsTranslated()) {
        m_text.AlignTarget(previous.m_text.GetTarget(), update.updateList);
        update.NoteCarried(m_text);
        m_coords.UpdateFrom(previous.m_coords, update);
        return true;
    }
    // A control the translator moved or resized keeps that layout while its text waits for a
    // translation; only its text is looked up in the memory, whose sizes would undo the layout.
    if (UpdateLayoutFrom(previous, update)) {
        return !update.leverageMemory || !HasTextToLeverage() ||
               m_text.Leverage(update.Context(), *update.leverageMemory, TextDialogItem);
    }
    if (!update.leverageMemory) return false;
    return Leverage(update.Context(), *update.leverageMemory);
}

// Only translated coordinates in the previous version count as a layout; without them nothing is
// changed and the caller goes on to the full memory lookup.
bool CDialogItem::UpdateLayoutFrom(const CDialogItem& previous, CUpdate& update) {
    if (!previous.m_coords.HasTranslated()) return false;
    m_coords.UpdateFrom(previous.m_coords, update);
    return true;
}

// The counterpart's source text becomes this control's target, so the counterpart is read as the
// translated version of the same control. A lock protects the text only: the coordinates are
// aligned before it is tested.
void CDialogItem::Align(const CDialogItem& counterpart, CUpdateList& counts, bool coordinatesOnly) {
    m_coords.AlignFrom(counterpart.m_coords, counts);
    if (coordinatesOnly || m_text.IsLocked()) return;
    m_text.AlignTarget(counterpart.m_text.GetSource(), counts);
}

std::string CDialogItem::GetKeywordText() const {
    return TrimRight(m_keyword.GetText());
}

// Relates the class of a CONTROL statement to the short keywords for the same window class. Case,
// outer blanks and one pair of quotes do not matter, so "Button" in quotes matches PUSHBUTTON but
// not LTEXT. A class that is not listed matches no keyword.
bool CDialogItem::ClassMatchesKeyword(const std::string& className, const std::string& keyword) {
    const std::string c = AsciiUpper(StripOneQuotePair(Trim(className)));
    const std::string k = AsciiUpper(Trim(keyword));
    if (c == "BUTTON")
        return k == "AUTO3STATE" || k == "AUTOCHECKBOX" || k == "AUTORADIOBUTTON" || k == "CHECKBOX" ||
               k == "DEFPUSHBUTTON" || k == "GROUPBOX" || k == "PUSHBOX" || k == "PUSHBUTTON" ||
               k == "RADIOBUTTON" || k == "STATE3";
    if (c == "STATIC") return k == "CTEXT" || k == "LTEXT" || k == "RTEXT" || k == "ICON";
    if (c == "SCROLLBAR") return k == "SCROLLBAR";
    if (c == "LISTBOX") return k == "LISTBOX";
    if (c == "EDIT") return k == "EDITTEXT";
    if (c == "COMBOBOX") return k == "COMBOBOX";
    return false;
}

// Two short keywords are compared directly, two CONTROL statements by class, and a mixed pair
// through ClassMatchesKeyword, with the class taken from whichever side is the CONTROL. Styles are
// not looked at, so two CONTROL statements of class BUTTON match even if one is a check box and
// the other a push button.
bool CDialogItem::IsSameKind(const CDialogItem& other) const {
    const bool thisControl = IsControlKeyword(m_keyword.GetText());
    const bool otherControl = IsControlKeyword(other.m_keyword.GetText());
    if (!thisControl && !otherControl)
        return EqualsNoCaseAscii(KindKeyword(m_keyword.GetText()), KindKeyword(other.m_keyword.GetText()));
    if (thisControl && otherControl) return EqualsNoCaseAscii(PartText(m_class), PartText(other.m_class));
    if (thisControl)
        return ClassMatchesKeyword(PartText(m_class), NormalizedKeyword(other.m_keyword.GetText()));
    return ClassMatchesKeyword(PartText(other.m_class), NormalizedKeyword(m_keyword.GetText()));
}

bool CDialogItem::IsSameControl(const CDialogItem& other) const {
    return m_identifier.MatchesPieceNoCase(other.m_identifier) && IsSameKind(other);
}

bool CDialogItem::IsSameControlAndText(const CDialogItem& other) const {
    return IsSameControl(other) && m_text.MatchesTextIgnoringHotkeys(other.m_text);
}

// Source coordinates are used on both sides, so moving a control in the translation does not
// change how far apart the two count.
float CDialogItem::GetDistance(const CDialogItem& other) const {
    return m_coords.GetSource().Distance(other.m_coords.GetSource());
}

bool CDialogItem::IsGroupBox() const {
    return Contains(PartText(m_style), "BS_GROUPBOX") || Contains(m_keyword.GetText(), "GROUPBOX");
}

bool CDialogItem::IsComboBox() const {
    return Contains(AsciiUpper(m_keyword.GetText()), "COMBOBOX") ||
           Contains(AsciiUpper(PartText(m_class)), "COMBOBOX");
}

bool CDialogItem::Overlaps(const CDialogItem& other) const {
    return GetOverlapShape().Overlaps(other.GetOverlapShape());
}

// The shape holds plain numbers, so a caller testing many pairs can take it once for each control
// instead of reading the coordinate texts again for every pair.
CDialogItem::COverlapShape CDialogItem::GetOverlapShape() const {
    // A combo box counts as high as its edit field.
    constexpr int kComboEditHeight = 12;
    const CCoordinates inUse = InUse(m_coords);
    COverlapShape shape;
    shape.x = inUse.GetXValue();
    shape.y = inUse.GetYValue();
    shape.width = inUse.GetWidthValue();
    shape.height = IsComboBox() ? kComboEditHeight : inUse.GetHeightValue();
    shape.groupBox = IsGroupBox();
    return shape;
}

bool CDialogItem::COverlapShape::Overlaps(const COverlapShape& other) const {
    const auto intersects = [](const COverlapShape& a, const COverlapShape& b) {
        return b.x < a.x + a.width && a.x < b.x + b.width && b.y < a.y + a.height && a.y < b.y + b.height;
    };
    const auto contains = [](const COverlapShape& a, const COverlapShape& b) {
        return a.x < b.x && b.x + b.width < a.x + a.width && a.y < b.y && b.y + b.height < a.y + a.height;
    };
    // The comparisons are strict, so touching edges do not count: a control at x 10 with width 20
    // ends at 30 and does not intersect one starting at x 30.
    if (!intersects(*this, other)) return false;
    if (!groupBox && !other.groupBox) return true;
    // One group box nested in another is accepted, whichever is the outer one. Containment is
    // strict too, so a shared edge still makes them overlap.
    if (groupBox && other.groupBox) return !contains(*this, other) && !contains(other, *this);
    // Exactly one of the two is a group box here, and only that one may hold the other. A plain
    // control lying around a group box still overlaps it.
    return groupBox ? !contains(*this, other) : !contains(other, *this);
}

// A short keyword decides the kind by itself or together with the style; for CONTROL the class
// takes its place. ControlNone stands for whatever has no caption to measure here, such as an edit
// field or a button showing an image, and makes FitTextIn stop early.
ControlKind CDialogItem::GetControlKind() const {
    const std::string k = AsciiUpper(m_keyword.GetText());
    const std::string c = AsciiUpper(StripOneQuotePair(Trim(PartText(m_class))));
    const std::string s = AsciiUpper(PartText(m_style));

    auto staticKind = [&]() {
        return (Contains(s, "SS_BITMAP") || Contains(s, "SS_ICON")) ? ControlNone : ControlStatic;
    };
    auto buttonTest = [&]() {
        // Both halves together hold when the style has no radio or check flag, or has BS_PUSHLIKE,
        // which makes such a button look like a push button. BS_AUTOCHECKBOX alone passes this
        // half but fails the second, so buttonKind gives ControlCheckRadio.
        bool notRadio = (!Contains(s, "BS_RADIOBUTTON") && !Contains(s, "BS_AUTORADIOBUTTON")) ||
                        Contains(s, "BS_PUSHLIKE");
        bool second;
        if (Contains(s, "BS_CHECKBOX") || Contains(s, "BS_AUTOCHECKBOX") || Contains(s, "BS_3STATE"))
            second = Contains(s, "BS_PUSHLIKE");
        else
            second = !Contains(s, "BS_AUTO3STATE") || Contains(s, "BS_PUSHLIKE");
        return notRadio && second;
    };
    auto buttonKind = [&]() {
        if (Contains(s, "BS_ICON") || Contains(s, "BS_BITMAP")) return ControlNone;
        return buttonTest() ? ControlPushButton : ControlCheckRadio;
    };

    if (!Contains(k, "CONTROL")) {
        if (Contains(k, "LTEXT") || Contains(k, "CTEXT") || Contains(k, "RTEXT")) return staticKind();
        if (Contains(k, "PUSHBUTTON") || Contains(k, "DEFPUSHBUTTON") || Contains(k, "PUSHBOX"))
            return buttonKind();
        // AUTORADIOBUTTON needs no test of its own, as it contains RADIOBUTTON.
        if (!Contains(k, "RADIOBUTTON") && !Contains(k, "CHECKBOX") && !Contains(k, "AUTOCHECKBOX") &&
            !Contains(k, "AUTO3STATE") && !Contains(k, "STATE3"))
            return Contains(k, "GROUPBOX") ? ControlGroupBox : ControlNone;
        // These keywords give this kind whatever the style says; BS_PUSHLIKE is weighed only in
        // buttonKind.
        return ControlCheckRadio;
    }
    if (!Contains(c, "BUTTON")) return Contains(c, "STATIC") ? staticKind() : ControlNone;
    return buttonKind();
}

bool CDialogItem::IsMultiLine() const {
    const std::string s = AsciiUpper(PartText(m_style));
    switch (GetControlKind()) {
    case ControlStatic:
        // A static wraps its text by default and so counts as multi-line until the style turns
        // wrapping off. For buttons it is the reverse: BS_MULTILINE has to ask for it.
        return !Contains(s, "SS_LEFTNOWORDWRAP");
    case ControlPushButton:
    case ControlCheckRadio:
        return Contains(s, "BS_MULTILINE");
    default:
        return false;
    }
}

void CDialogItem::UnescapeText(std::string& text, LCID lcid, int mode) {
    UnescapeText(text, lcid, mode, 0);
}

// Rewrites the text in place, with a textPage of 0 meaning that lcid decides which bytes are lead
// bytes. Modes 1 and 5 drop \a, \n and \r, and mode 2 drops \t. A dropped escape leaves no blank
// behind: a\nb in mode 1 becomes ab.
void CDialogItem::UnescapeText(std::string& text, LCID lcid, int mode, UINT textPage) {
    // Walks characters of the code page the text is in, so that a second byte is never taken for a
    // backslash.
    const LCID language = lcid;
    const auto isLeadByte = [&](unsigned char b) {
        return textPage != 0 ? ::IsDBCSLeadByteEx(textPage, b) : IsLeadByte(language, b);
    };
    std::string out;
    out.reserve(text.size());
    const bool dropBreaks = mode == 1 || mode == 5;
    const bool dropTabs = mode == 2;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        // A lead byte with nothing after it fails this test and is copied alone further down, so
        // the read stays within the text.
        if (isLeadByte(b) && i + 1 < text.size()) {
            out += text[i];
            out += text[++i];
            continue;
        }
        if (IsDoubledQuote(text, i)) { // a doubled quote stands for one
            // The increment here and the loop's own step together pass both quotes.
            out += text[i++];
            continue;
        }
        if (const std::size_t join = JoinLength(text, i)) {
            // join is the whole length to leave out; one less is added because the loop's step
            // covers the last character.
            i += join - 1;
            continue;
        }
        if (b != '\\') {
            out += text[i];
            continue;
        }
        if (i + 1 >= text.size()) break; // a backslash at the very end ends the text
        char c = text[++i];
        switch (c) {
        case 'a':
            if (!dropBreaks) out += '\a';
            break;
        case 'n':
            if (!dropBreaks) out += '\n';
            break;
        case 'r':
            if (!dropBreaks) out += '\r';
            break;
        case 't':
            if (!dropTabs) out += '\t';
            break;
        default:
            // An escape not listed above loses only its backslash, so a doubled backslash gives
            // one. If the escaped character is a lead byte, its second byte is copied along with
            // it.
            out += c;
            if (isLeadByte(static_cast<unsigned char>(c)) && i + 1 < text.size()) out += text[++i];
            break;
        }
    }
    text = out;
}

// Measures the text as the control would show it, stores the size it needs in fittedWidth and
// fittedHeight, and returns whether it is cut off. A given rect takes the place of the control's
// own coordinates. The early returns, for ControlNone and for empty text, leave both fitted sizes
// as they were.
bool CDialogItem::FitTextIn(const CUnitRect* rect, const CProjectInfo* project, CTextMeasurer& measurer,
                            int tolerance, const CFontSpec* sourceFont, const CFontSpec* targetFont) {
    CControlText control;
    control.kind = GetControlKind();
    if (control.kind == ControlNone) return false;
    control.multiLine = IsMultiLine();

    // The text shown: the translation when there is one.
    const CTextPiece& shown = IsTranslated() ? m_text.GetTarget() : m_text;
    std::string text = shown.GetSymbolOrText();
    // For a symbol the page is 0, so UnescapeText goes by the language instead.
    control.textPage = shown.IsSymbol() ? 0 : shown.GetTextPage();
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    if (text.empty()) return false;

    // A translation equal to its source is measured with the source's language and font, although
    // the text is still read from the target.
    const bool useTarget = IsTranslated() && !IsSourceEqualsTarget();
    // Set before UnescapeText, which relies on the language whenever there is no text page.
    if (project) control.language = useTarget ? project->GetTargetLcid() : project->GetSourceLcid();
    // On a single-line button line breaks take no room, so mode 1 removes them before measuring;
    // statics and multi-line buttons keep theirs.
    const bool singleLineButton = !control.multiLine && control.kind != ControlStatic;
    UnescapeText(text, control.language, singleLineButton ? 1 : 0, control.textPage);
    control.text = text;

    // control.font keeps only an address, so the fallback font has to live at least until
    // FitControlText returns.
    static const CFontSpec defaultFont{"MS Sans Serif", 8};
    const CFontSpec* chosen = useTarget ? targetFont : sourceFont;
    control.font = chosen ? chosen : &defaultFont;
    control.leftText = StyleHas(PartText(m_style), "BS_LEFTTEXT");
    control.tolerance = tolerance;

    // The control's rectangle in dialog units.
    if (rect) {
        control.x = rect->left;
        control.y = rect->top;
        control.width = rect->right - rect->left;
        control.height = rect->bottom - rect->top;
    } else {
        // The same choice as InUse makes, but bound by reference: both arms are lvalues, so no set
        // is copied.
        const CCoordinates& c =
            m_coords.GetTranslated().IsZero() ? m_coords.GetSource() : m_coords.GetTranslated();
        control.x = c.GetXValue();
        control.y = c.GetYValue();
        control.width = c.GetWidthValue();
        control.height = c.GetHeightValue();
    }

    const CControlTextFit fit = FitControlText(measurer, control);
    fittedWidth = ClampToHalfWord(fit.width);
    fittedHeight = ClampToHalfWord(fit.height);
    return fit.truncated;
}
