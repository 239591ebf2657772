/*
 * Turns a click on a key list entry or a type or modifier button into a new target key and flags
 * pair for an accelerator entry. ApplyAccelKeyHandler reads the current flags, computes one
 * changed half, and completes the pair with the other half from the target or, if that is empty,
 * the source. The pair is stored first, because the clash test compares the text GetAccelKeyText
 * builds from the entry itself. A clash restores saved copies; otherwise an entry that shows its
 * source key again is untranslated.
 */
#include "editors/accelkeyedit.h"

#include <algorithm>

#include "editors/acceleditorrules.h"
#include "model/accel.h"
#include "model/runcontext.h"
#include "parsing/script/parsemessages.h"
#include "platform/core/appcontext.h"
#include "platform/core/asciicase.h"
#include "platform/core/resstrings.h"
#include "resources/stringids.h"

namespace {

// ASCII keys are one character or "^" and a letter.
constexpr std::size_t kMaxAsciiKeyLength = 2;

struct AccelFlags {
    // The order of these members matters: ReadFlags fills them by position, and Text passes them
    // on in the order BuildFlagsText expects.
    bool virtKey = false, control = false, alt = false, shift = false, noInvert = false;

    std::string Text() const { return BuildFlagsText(virtKey, control, alt, shift, noInvert); }
};

AccelFlags ReadFlags(const CAccelItem& entry, bool target) {
    return {entry.HasVirtKey(target), entry.HasControl(target), entry.HasAlt(target), entry.HasShift(target),
            entry.HasNoInvert(target)};
}

// Looks at the flags text alone, so a target that has only a key still works from the source's
// flags.
bool HasTargetFlags(const CAccelItem& entry) {
    return !entry.FlagsPiece.GetTarget().GetText().empty();
}

// The key text the entry has now: its target's, else its source's.
const CCompactText& EntryKey(const CAccelItem& entry) {
    const CCompactText& target = entry.KeyPiece.GetTarget().GetText();
    return target.empty() ? entry.KeyPiece.GetSource().GetText() : target;
}

AccelKeyResult Refuse(UINT id, std::string message) {
    return {AccelKeyResult::Refused, id, std::move(message)};
}

// The new flags text of a button, or a refusal.
bool ButtonFlags(const CAccelItem& entry, AccelKeyHandler handler, const AccelFlags& side, std::string& flags,
                 AccelKeyResult& refusal) {
    AccelFlags f = side;
    // Alt is missing here because it is the one modifier button that also works on an ASCII key.
    const bool needsVirtKey = handler == AccelKeyHandler::Control || handler == AccelKeyHandler::Shift ||
                              handler == AccelKeyHandler::NoInvert;
    if (needsVirtKey && !side.virtKey) {
        refusal = Refuse(IDS_ACCEL_ASCII_ONLY_ALT, LoadResString(IDS_ACCEL_ASCII_ONLY_ALT));
        return false;
    }
    switch (handler) {
    case AccelKeyHandler::Control:
        f.control = !f.control;
        break;
    case AccelKeyHandler::Alt:
        f.alt = !f.alt;
        break;
    case AccelKeyHandler::Shift:
        f.shift = !f.shift;
        break;
    case AccelKeyHandler::NoInvert:
        f.noInvert = !f.noInvert;
        break;
    // Only the type changes and the modifiers stay, so VIRTKEY, CONTROL becomes ASCII, CONTROL.
    case AccelKeyHandler::Ascii:
        // A key name is no ASCII key: the key list refuses it the same way.
        if (EntryKey(entry).size() > kMaxAsciiKeyLength) {
            refusal = Refuse(IDS_ACCEL_KEY_NEEDS_VIRTKEY, LoadResString(IDS_ACCEL_KEY_NEEDS_VIRTKEY));
            return false;
        }
        f.virtKey = false;
        break;
    case AccelKeyHandler::VirtKey: {
        // Target flags count only if they are already VIRTKEY; otherwise the modifiers come from
        // the source. With target ASCII, ALT and source VIRTKEY, CONTROL the result is VIRTKEY,
        // CONTROL, and the target's ALT is dropped.
        const bool fromTarget = HasTargetFlags(entry) && entry.HasVirtKey(true);
        f = ReadFlags(entry, fromTarget);
        f.virtKey = true;
        break;
    }
    // ApplyAccelKeyHandler deals with the key list itself, so this case only completes the switch
    // and leaves the flags as they are.
    case AccelKeyHandler::KeyChange:
        break;
    }
    flags = f.Text();
    return true;
}

// A target that came back to the source is no translation.
void ReturnToUntranslated(CAccelItem& entry) {
    if (GetAccelKeyText(entry, true) == GetAccelKeyText(entry, false)) UntranslateAccelEntry(entry);
}

} // namespace

std::string BuildFlagsText(bool virtKey, bool control, bool alt, bool shift, bool noInvert) {
    std::string text = virtKey ? "VIRTKEY" : "ASCII";
    if (control) text += ", CONTROL";
    if (alt) text += ", ALT";
    if (shift) text += ", SHIFT";
    if (noInvert) text += ", NOINVERT";
    return text;
}

std::string GetAccelKeyText(const CAccelItem& entry, bool useTarget) {
    // The key text alone decides the side, and the flags are read from that same side, so a target
    // key is never shown with source flags by this choice.
    const bool target = useTarget && !entry.KeyPiece.GetTarget().GetText().empty();
    const CTextPiece& key = target ? entry.KeyPiece.GetTarget() : entry.KeyPiece.GetSource();
    const AccelFlags f = ReadFlags(entry, target);
    std::string text;
    if (f.virtKey) {
        if (f.control) text += "Ctrl+";
        if (f.alt) text += "Alt+";
        if (f.shift) text += "Shift+";
        if (f.noInvert) text += "NoInvert+";
        text += key.GetSymbolOrText();
    } else {
        if (f.alt) text += "Alt+";
        if (f.noInvert) text += "NoInvert+";
        if (f.control) text += "^";
        text += key.GetSymbolOrText();
        // Runs before the type suffix is added, and covers the whole text so far, prefix included.
        // This text is also the lookup key in the key map, so a change in spelling here changes
        // which keys count as equal.
        if (f.shift) text = AsciiUpper(text);
    }
    return text + (f.virtKey ? " ( VIRTKEY )" : " ( ASCII )");
}

AccelKeyResult ApplyAccelKeyHandler(CAccelItem& entry, AccelKeyHandler handler,
                                    const std::string& keyListText, const AccelKeyMap& keyMap) {
    // Both pieces must be locked to stop here; with one lock the outcome is left to
    // SetTargetPieces.
    if (entry.KeyPiece.IsLocked() && entry.FlagsPiece.IsLocked()) return {};
    // These copies must be taken before anything is stored, since a clash is only found afterwards
    // and is undone from them.
    const CTransPiece previousKey = entry.KeyPiece, previousFlags = entry.FlagsPiece;
    const bool wasModified = entry.modified;
    const auto [sourceKey, sourceFlags] = entry.GetSourcePieces();
    auto [targetKey, targetFlags] = entry.GetTargetPieces();
    const AccelFlags side = ReadFlags(entry, HasTargetFlags(entry));

    AccelKeyResult refusal;
    const CRunContext run(RunServicesOf(*AfxGetAppContext()));
    if (handler == AccelKeyHandler::KeyChange) {
        // Checked before anything is stored, so there is nothing to undo. VK_F1 has five
        // characters and is refused for an ASCII entry, while a VIRTKEY entry takes it.
        if (!side.virtKey && keyListText.size() > kMaxAsciiKeyLength)
            return Refuse(IDS_ACCEL_KEY_NEEDS_VIRTKEY, LoadResString(IDS_ACCEL_KEY_NEEDS_VIRTKEY));
        targetKey.SetText(keyListText);
        // A first translation has no target flags yet, so the source's are stored with the new
        // key. If the pair is not accepted, the result is Unchanged.
        if (!entry.SetTargetPieces(run, targetKey, targetFlags.GetText().empty() ? sourceFlags : targetFlags))
            return {};
    } else {
        std::string flags;
        if (!ButtonFlags(entry, handler, side, flags, refusal)) return refusal;
        targetFlags.SetText(flags);
        // The mirror case: a button pressed on an entry without a target key stores the source's
        // key beside the new flags.
        if (!entry.SetTargetPieces(run, targetKey.GetText().empty() ? sourceKey : targetKey, targetFlags))
            return {};
    }

    const std::string keyText = GetAccelKeyText(entry, true);
    const auto owner = keyMap.find(keyText);
    // Finding the entry itself under this text is no clash; only a different owner is.
    if (owner != keyMap.end() && owner->second != &entry) {
        // The previous pair goes back exactly as it was, without a new stamp.
        entry.KeyPiece = previousKey;
        entry.FlagsPiece = previousFlags;
        entry.modified = wasModified;
        return Refuse(IDS_ACCEL_KEY_ALREADY_USED,
                      FormatParseText(LoadResString(IDS_ACCEL_KEY_ALREADY_USED).c_str(), keyText.c_str()));
    }
    // Comes after the clash test, so a key that returns to the source is still refused when
    // another entry shows it.
    ReturnToUntranslated(entry);
    return {AccelKeyResult::Stored, 0, {}};
}
