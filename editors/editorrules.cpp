/*
 * Decides from plain values what the string-style editors do, and returns the decision as a small
 * struct, an enum value or a number for the caller to carry out. The functions keep no state
 * between calls. ApplyMaxLength and ShowMaxLength both read numbers through ParseNumber, so a text
 * counts as a number alike when it is applied and when its row is loaded.
 */
#include "editors/editorrules.h"

#include <cerrno>
#include <cstdlib>

#include "model/codepagestring.h"
#include "model/flags.h"
#include "model/textfuncs.h"
#include "resources/stringids.h"

namespace editorrules {

RowLook LookOf(DWORD flags) {
    const CFlags f(flags);
    if (f.Test(Locked)) return {RowPicture::Locked, true};
    RowLook look;
    if (!f.Test(Translated)) return look;
    look.picture = RowPicture::Translated;
    // The last match wins, so the tests run from the weakest state to the strongest: a row both
    // Leveraged and Finalized ends with the Finalized picture.
    if (f.Test(Leveraged)) look.picture = RowPicture::Leveraged;
    if (f.Test(SourceEqualsTarget)) look.picture = RowPicture::SourceEqualsTarget;
    if (f.Test(Finalized)) look.picture = RowPicture::Finalized;
    return look;
}

int SystemMaxLength(LCID targetLcid) {
    return IsDbcsLanguage(targetLcid) ? 2048 : 4096;
}

namespace {

// The field as a whole decimal number; nothing for an empty or non-numeric text or an overflow.
bool ParseNumber(const std::string& text, long& value) {
    if (text.empty()) return false;
    // strtol sets errno on overflow but does not clear it, so an older error would reject a good
    // number. The end check refuses trailing characters: "12x" fails.
    errno = 0;
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0';
}

} // namespace

MaxLengthOutcome ApplyMaxLength(const std::string& field, int sourceLength, int systemMax,
                                const std::string& storedBefore) {
    MaxLengthOutcome out;
    long m = 0;
    if (ParseNumber(field, m) && m >= 1 && m <= systemMax) {
        if (m < sourceLength) out.messageId = IDS_MAXLEN_BELOW_SOURCE;
        // Rebuilt from the number, so "007" is stored as "7". With a system maximum of 255 and a
        // source of 120 characters, "100" is stored with the below-source message, while "300"
        // stores "255" and leaves the field empty.
        out.stored = std::to_string(m);
        out.limit = static_cast<int>(m);
        out.field = out.stored;
    } else {
        if (!field.empty()) out.messageId = IDS_MAXLEN_INVALID;
        out.stored = std::to_string(systemMax);
        out.limit = systemMax;
    }
    // Compares texts, not numbers: an empty stored text replaced by the system maximum counts as a
    // change.
    out.changed = out.stored != storedBefore;
    return out;
}

MaxLengthShown ShowMaxLength(const std::string& stored, int systemMax) {
    long m = 0;
    if (!ParseNumber(stored, m) || m < 1 || m > systemMax) return {std::string(), systemMax};
    return {m == systemMax ? std::string() : stored, static_cast<int>(m)};
}

EndEditPlan PlanEndEdit(const std::u16string& shown, const std::u16string& typed, bool hadFocus,
                        bool lastRow) {
    EndEditPlan plan;
    if (typed == shown) {
        plan.reselect = hadFocus;
        return plan;
    }
    plan.store = true;
    // Moving on needs both the focus and a following row; the last row is selected again instead,
    // and an edit that had lost the focus only stores.
    plan.moveNext = hadFocus && !lastRow;
    plan.reselect = hadFocus && lastRow;
    return plan;
}

TypedTarget PlanTypedTarget(const std::u16string& typed, const std::u16string& shownAtFocus,
                            const std::u16string& source, bool storesSource) {
    // Tested before the source, so a field that opened with the source text and returns to it
    // restores the snapshot instead of being ignored or stored.
    if (typed == shownAtFocus) return TypedTarget::RestoreSnapshot;
    if (typed == source && !storesSource) return TypedTarget::Ignore;
    return TypedTarget::Store;
}

bool StartsEmpty(bool keepSource, DWORD flags) {
    if (keepSource) return false;
    const CFlags f(flags);
    return !f.Test(Translated) || f.Test(SourceEqualsTarget);
}

int MoveTarget(int direction, int caret, int rowCount) {
    // Without a caret row (-1) moving up stays and moving down enters row 0; with 5 rows, down
    // from row 3 gives 4 and from row 4 gives -1.
    if (direction == 1) return caret <= 0 ? -1 : caret - 1;
    if (rowCount == 0 || caret >= rowCount - 1) return -1;
    return caret < 0 ? 0 : caret + 1;
}

std::string CopyText(const std::string& target, const std::string& source) {
    std::string text = target.empty() ? source : target;
    StripQuotes(text);
    return text;
}

CommandEnabling Enabling(int rowCount, int selectedCount, bool hasCaret, DWORD caretFlags,
                         bool clipboardText) {
    CommandEnabling e;
    const CFlags f(caretFlags);
    e.copy = rowCount > 0 && selectedCount == 1;
    // Cut and erase build on copy's single selected row, and paste on cut, so a Locked or
    // Finalized caret row refuses all three. The flag commands below need only the caret row.
    e.cut = e.erase = e.copy && hasCaret && !f.Test(Locked) && !f.Test(Finalized);
    e.paste = e.cut && clipboardText;
    e.finalized = hasCaret && f.Test(Translated);
    e.lock = hasCaret;
    return e;
}

std::string LengthText(int characters) {
    return characters > 0 ? std::to_string(characters) : std::string();
}

} // namespace editorrules
