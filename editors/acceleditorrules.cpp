/*
 * Derives what the editor shows and permits from an entry's two pieces, KeyPiece and FlagsPiece,
 * without touching a window. Flags are read as held by both pieces or by either, and that choice
 * decides the result for half-changed entries. The key map links target key texts to entries and
 * is only as current as its last build.
 */
#include "editors/acceleditorrules.h"

#include "model/accel.h"
#include "platform/core/asciicase.h"

using editorrules::RowLook;
using editorrules::RowPicture;

namespace {

// The digits, letters and caret letters of the key list.
constexpr char kFirstDigit = '0', kLastDigit = '9', kFirstLetter = 'A', kLastLetter = 'Z';

bool Both(const CAccelItem& entry, DWORD flag) {
    return entry.KeyPiece.TestFlags(flag) && entry.FlagsPiece.TestFlags(flag);
}

bool Either(const CAccelItem& entry, DWORD flag) {
    return entry.KeyPiece.TestFlags(flag) || entry.FlagsPiece.TestFlags(flag);
}

} // namespace

bool IsAccelTranslated(const CAccelItem& entry) {
    return Either(entry, Translated);
}

bool ShowsAccelTargetFont(const CAccelItem& entry) {
    return IsAccelTranslated(entry) && !Both(entry, SourceEqualsTarget);
}

bool IsAccelFullyLocked(const CAccelItem& entry) {
    return entry.KeyPiece.IsLocked() && entry.FlagsPiece.IsLocked();
}

RowLook AccelRowLook(const CAccelItem& entry) {
    // The order is the rule: the first match wins, and only a fully locked row is read-only. A
    // translated entry with just one piece Finalized passes that test by and may end as plain
    // Translated.
    if (IsAccelFullyLocked(entry)) return {RowPicture::Locked, true};
    if (!IsAccelTranslated(entry)) return {RowPicture::Default, false};
    if (Both(entry, Finalized)) return {RowPicture::Finalized, false};
    if (Both(entry, SourceEqualsTarget)) return {RowPicture::SourceEqualsTarget, false};
    if (Either(entry, Leveraged)) return {RowPicture::Leveraged, false};
    return {RowPicture::Translated, false};
}

std::vector<std::string> AccelKeyListItems() {
    std::vector<std::string> items;
    for (char c = kFirstDigit; c <= kLastDigit; ++c)
        items.emplace_back(1, c);
    for (char c = kFirstLetter; c <= kLastLetter; ++c)
        items.emplace_back(1, c);
    for (char c = kFirstLetter; c <= kLastLetter; ++c)
        items.push_back(std::string("^") + c);
    const CVirtualKeyName* table = CAccelItem::GetVirtualKeyTable();
    // Slots without a name are skipped, so an item's place in the list is not its slot number.
    for (int slot = 0; slot < CAccelItem::kVirtualKeySlots; ++slot)
        if (table[slot].name) items.emplace_back(table[slot].name);
    return items;
}

AccelControlValues LoadAccelEntry(const CAccelItem& entry) {
    // One test picks the side for the key and all its modifiers, so source and target are never
    // mixed.
    const bool target = !entry.KeyPiece.GetTarget().GetText().empty();
    AccelControlValues values;
    values.control = entry.HasControl(target);
    values.alt = entry.HasAlt(target);
    values.shift = entry.HasShift(target);
    values.noInvert = entry.HasNoInvert(target);
    const bool virtKey = entry.HasVirtKey(target);
    values.type = virtKey ? AccelKeyType::VirtKey : AccelKeyType::Ascii;
    const std::string& key =
        target ? entry.KeyPiece.GetTarget().GetText() : entry.KeyPiece.GetSource().GetText();
    if (virtKey) {
        values.keyText = key;
    } else {
        // The caret sign goes in front before upper-casing: key "c" with CONTROL and SHIFT becomes
        // "^c", then "^C".
        values.keyText = (values.control ? "^" : "") + key;
        if (values.shift) values.keyText = AsciiUpper(values.keyText);
    }
    return values;
}

AccelKeyMap BuildAccelKeyMap(const CAccelResource& table) {
    AccelKeyMap map;
    for (const auto& entry : table.Entries)
        if (entry && !entry->GetRowSymbolOrText().empty()) map[GetAccelKeyText(*entry, true)] = entry.get();
    return map;
}

bool WouldDuplicateSource(const CAccelItem& entry, const AccelKeyMap& keyMap) {
    const auto found = keyMap.find(GetAccelKeyText(entry, false));
    // Entries are compared by address, so an entry whose target equals its own source is not its
    // own duplicate.
    return found != keyMap.end() && found->second != &entry;
}

bool UntranslateAccelEntry(CAccelItem& entry) {
    if (IsAccelFullyLocked(entry)) return false;
    entry.KeyPiece.Untranslate();
    entry.FlagsPiece.Untranslate();
    entry.KeyPiece.SetTranslated(false);
    entry.FlagsPiece.SetTranslated(false);
    // HasModifiedEntries looks for this mark, and through it the whole table becomes modified.
    entry.modified = true;
    return true;
}
