#pragma once
// The rules the string-style editors share, apart from any window: the picture and look of a row, the
// maximum length, the end of an in-place edit, the moves of the caret row, the text of a copy, and the
// enabling of the flag and edit commands. Lengths count characters.
#include <string>

#include "platform/core/win32types.h"

namespace editorrules {

// The picture of a row's translation state (bitmaps 3076 to 3081).
enum class RowPicture { Default, Translated, Locked, SourceEqualsTarget, Finalized, Leveraged };

struct RowLook {
    RowPicture picture = RowPicture::Default;
    bool readOnly = false;
};

// The look of a row by its translation flags: Locked, then not Translated (the default picture), then
// Finalized, Source Equals Target, Leveraged, Translated.
RowLook LookOf(DWORD flags);

// The system maximum of a target length: 2048 for a Chinese, Japanese or Korean target language, else
// 4096.
int SystemMaxLength(LCID targetLcid);

// What applying the Max field does.
struct MaxLengthOutcome {
    std::string stored;   // the piece's new maximum-length text
    int limit = 0;        // the target field's limit in characters
    std::string field;    // the Max field's text afterwards
    UINT messageId = 0;   // 0, or the Log message (3924 with `systemMax`, 3925)
    bool changed = false; // the stored text differs from the one before
};

// The Max field applied (on leaving it, or Enter): a number from 1 to the system maximum is stored (below
// the source length with message 3925); anything else (0, negative, not a number, above the system
// maximum) stores the system maximum and empties the field, with message 3924 unless the field was
// empty.
MaxLengthOutcome ApplyMaxLength(const std::string& field, int sourceLength, int systemMax,
                                const std::string& storedBefore);

// A row being loaded: the Max field shows the stored text unless it equals the system maximum or is
// not a valid maximum; the limit is the stored value, or the system maximum.
struct MaxLengthShown {
    std::string field;
    int limit = 0;
};
MaxLengthShown ShowMaxLength(const std::string& stored, int systemMax);

// The end of an in-place edit (Enter, another row, focus lost).
struct EndEditPlan {
    bool store = false;    // the typed text goes into the model
    bool moveNext = false; // the selection moves to the next row
    bool reselect = false; // the caret row is selected again (focus back to the grid)
};
// `shown` is the text the editor opened with; an unchanged text stores nothing, whatever it is.
EndEditPlan PlanEndEdit(const std::u16string& shown, const std::u16string& typed, bool hadFocus,
                        bool lastRow);

// What a typed target does to a row.
enum class TypedTarget { Ignore, Store, RestoreSnapshot };
// `shownAtFocus`: the text the field showed when it got the focus (back to it restores the snapshot);
// a text equal to the source is stored only when `storesSource` (a translated row, where it becomes
// Source = Target, or an editor that stores it on every row).
TypedTarget PlanTypedTarget(const std::u16string& typed, const std::u16string& shownAtFocus,
                            const std::u16string& source, bool storesSource);

// Whether the target field or in-place editor starts empty: without keep-source, an untranslated or
// Source = Target row shows no text.
bool StartsEmpty(bool keepSource, DWORD flags);

// The row a Shift+'+' (direction 0) or Shift+'-' (direction 1) moves to, or -1 when the caret stays.
int MoveTarget(int direction, int caret, int rowCount);

// The text a grid Copy puts on the clipboard: the target, or the source when the target is empty,
// without one pair of surrounding double quotes.
std::string CopyText(const std::string& target, const std::string& source);

// Enabling of the commands (they look at the grid's selection whatever has the focus).
struct CommandEnabling {
    bool copy = false, cut = false, paste = false, erase = false, finalized = false, lock = false;
};
CommandEnabling Enabling(int rowCount, int selectedCount, bool hasCaret, DWORD caretFlags,
                         bool clipboardText);

// A character count as the length fields show it: empty for 0.
std::string LengthText(int characters);

} // namespace editorrules
