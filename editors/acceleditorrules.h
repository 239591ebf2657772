#pragma once
// The rules of the accelerator editor apart from any window: the row look of an entry by its two
// pieces, the key list's texts, what the key and modifier controls show for an entry, the key map of a
// table, and the duplicate test and untranslating of the flag commands.
#include <string>
#include <vector>

#include "editors/accelkeyedit.h"
#include "editors/editorrules.h"

class CAccelItem;
class CAccelResource;

// The look of an entry's row: both pieces Locked, then neither Translated (the default picture), then
// both Finalized, both Source Equals Target, either Leveraged, else Translated.
editorrules::RowLook AccelRowLook(const CAccelItem& entry);

// Whether an entry counts as translated (either piece Translated).
bool IsAccelTranslated(const CAccelItem& entry);
// Whether the target side of an entry is drawn in the target font: translated and not Source = Target.
bool ShowsAccelTargetFont(const CAccelItem& entry);

// The key list's texts, unsorted: "0" to "9", "A" to "Z", "^A" to "^Z", then every named slot of the
// virtual-key table in slot order.
std::vector<std::string> AccelKeyListItems();

// The type choice of the two radio buttons.
enum class AccelKeyType { None = -1, Ascii = 0, VirtKey = 1 };

// What the key list, the four modifier boxes and the type radios show for an entry.
struct AccelControlValues {
    std::string keyText;
    bool control = false, alt = false, shift = false, noInvert = false;
    AccelKeyType type = AccelKeyType::None;
};

// The entry's current key (its target when the target key text is not empty, else its source): an
// ASCII key shows "^" for CONTROL, and in upper case with SHIFT.
AccelControlValues LoadAccelEntry(const CAccelItem& entry);

// The target key text of every entry of the table that has an identifier; a later entry with the same
// text replaces an earlier one.
AccelKeyMap BuildAccelKeyMap(const CAccelResource& table);

// Whether returning the entry to its source key would give it another entry's key: the map holds its
// source key text for an entry other than itself.
bool WouldDuplicateSource(const CAccelItem& entry, const AccelKeyMap& keyMap);

// Whether both pieces of the entry are Locked (such an entry is never changed by the editor).
bool IsAccelFullyLocked(const CAccelItem& entry);

// Untranslate of the editor: both pieces lose their unlocked targets and their flags, and Translated is
// cleared on both; an entry whose two pieces are Locked keeps its translation (false: nothing changed).
bool UntranslateAccelEntry(CAccelItem& entry);
