#pragma once
// Editing the key of an accelerator entry: the key list and the six type and modifier buttons of the
// accelerator editor. Each handler works from the entry's stored flags (the target's when it has a
// flags text, else the source's), stores a new target pair, refuses a key that another entry of the
// table already shows, and returns the entry to untranslated when its key came back to the source.
// The editor shows the message a refusal asks for and reloads its controls from the entry.
#include <string>
#include <unordered_map>

#include "platform/core/win32types.h"

class CAccelItem;

// The seven ways of changing a key.
enum class AccelKeyHandler { KeyChange, Control, Alt, Shift, NoInvert, Ascii, VirtKey };

// Target key text (GetAccelKeyText with the target side) of every shown entry; a later entry with the
// same text replaces an earlier one.
using AccelKeyMap = std::unordered_map<std::string, const CAccelItem*>;

// What a handler did.
struct AccelKeyResult {
    enum Outcome { Unchanged, Stored, Refused } outcome = Unchanged;
    UINT messageId = 0;  // the refusal's string
    std::string message; // the refusal's text, ready to show
};

// "VIRTKEY" or "ASCII", then ", CONTROL", ", ALT", ", SHIFT", ", NOINVERT" for the flags that are set.
std::string BuildFlagsText(bool virtKey, bool control, bool alt, bool shift, bool noInvert);

// The key as the editor shows and compares it, for example "Ctrl+VK_F1 ( VIRTKEY )", "Alt+A ( ASCII )".
// With `useTarget` an entry without a target key text shows its source.
std::string GetAccelKeyText(const CAccelItem& entry, bool useTarget);

// Runs one handler on the entry. `keyListText` is the key list's selected text (for KeyChange). An entry
// whose two pieces are Locked is not changed and gives no message.
AccelKeyResult ApplyAccelKeyHandler(CAccelItem& entry, AccelKeyHandler handler,
                                    const std::string& keyListText, const AccelKeyMap& keyMap);
