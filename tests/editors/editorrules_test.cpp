// The rules of the string-style editors, apart from any window.
#include <gtest/gtest.h>

#include "editors/editorrules.h"
#include "model/flags.h"
#include "resources/stringids.h"

using namespace editorrules;

// A lock wins over every other state and is the one state here that makes the row read-only, even
// on a row without Translated. The other special pictures need Translated, and then Finalized
// beats SourceEqualsTarget, which beats Leveraged. So Translated, Leveraged and SourceEqualsTarget
// together give the SourceEqualsTarget picture.
TEST(EditorRules, RowPicturesFollowThePrecedenceOfTheStates) {
    struct Case {
        DWORD flags;
        RowPicture picture;
        bool readOnly;
    };
    const Case cases[] = {
        {0, RowPicture::Default, false},
        {Untranslated, RowPicture::Default, false},
        {Translated, RowPicture::Translated, false},
        {Translated | Leveraged, RowPicture::Leveraged, false},
        {Translated | Leveraged | SourceEqualsTarget, RowPicture::SourceEqualsTarget, false},
        {Translated | SourceEqualsTarget | Finalized, RowPicture::Finalized, false},
        {SourceEqualsTarget | Finalized, RowPicture::Default, false}, // not translated
        {Translated | Finalized | Locked, RowPicture::Locked, true},
        {Locked, RowPicture::Locked, true},
    };
    for (const Case& c : cases) {
        const RowLook look = LookOf(c.flags);
        EXPECT_EQ(look.picture, c.picture) << c.flags;
        EXPECT_EQ(look.readOnly, c.readOnly) << c.flags;
    }
}

// A whole number from 1 up to and including the system maximum is taken as typed, so 2048 passes
// where the maximum is 2048 but 3000 does not. Anything else stores the system maximum and blanks
// the field, with a message unless the field was simply empty.
TEST(EditorRules, MaxLengthIsStoredOrReplacedByTheSystemMaximum) {
    // The outcome has three forms of one value: the text kept, the number in force and the text
    // the field shows afterwards. A message of 0 means that none is due.
    struct Case {
        const char* field;
        int systemMax;
        const char* stored;
        int limit;
        const char* shown;
        UINT message;
    };
    // Source length 10 throughout.
    const Case cases[] = {
        {"100", 4096, "100", 100, "100", 0},
        {"3", 4096, "3", 3, "3", IDS_MAXLEN_BELOW_SOURCE}, // below the source: stored anyway
        {"0", 4096, "4096", 4096, "", IDS_MAXLEN_INVALID},
        {"", 4096, "4096", 4096, "", 0}, // empty: the system maximum without a message
        {"5000", 4096, "4096", 4096, "", IDS_MAXLEN_INVALID},
        {"-5", 4096, "4096", 4096, "", IDS_MAXLEN_INVALID},
        {"12x", 4096, "4096", 4096, "", IDS_MAXLEN_INVALID},
        {"3000", 2048, "2048", 2048, "", IDS_MAXLEN_INVALID}, // a Japanese target
        {"2048", 2048, "2048", 2048, "2048", 0},
    };
    for (const Case& c : cases) {
        const MaxLengthOutcome out = ApplyMaxLength(c.field, 10, c.systemMax, "");
        EXPECT_EQ(out.stored, c.stored) << c.field;
        EXPECT_EQ(out.limit, c.limit) << c.field;
        EXPECT_EQ(out.field, c.shown) << c.field;
        EXPECT_EQ(out.messageId, c.message) << c.field;
    }
    // The last argument is the maximum stored before, and the comparison is with the new stored
    // text, not with the field. An empty field over an empty stored value therefore counts as a
    // change, since "4096" replaces "".
    EXPECT_FALSE(ApplyMaxLength("100", 10, 4096, "100").changed);
    EXPECT_TRUE(ApplyMaxLength("", 10, 4096, "").changed);
    // A loaded row: the stored maximum, unless it is the system's own or not a valid one.
    EXPECT_EQ(ShowMaxLength("100", 4096).field, "100");
    EXPECT_EQ(ShowMaxLength("100", 4096).limit, 100);
    // This closes the round trip of an empty field, which stores "4096" and must load as blank
    // again.
    EXPECT_EQ(ShowMaxLength("4096", 4096).field, "");
    EXPECT_EQ(ShowMaxLength("", 4096).limit, 4096);
    EXPECT_EQ(ShowMaxLength("-3", 2048).limit, 2048);
    EXPECT_EQ(SystemMaxLength(0x411), 2048);
    EXPECT_EQ(SystemMaxLength(0x804), 2048);
    EXPECT_EQ(SystemMaxLength(0x407), 4096);
}

// Text is stored when it differs from what the cell showed. The selection follows the focus:
// without it the plan neither moves nor reselects, so a click on another row stands. With it, a
// stored edit moves on unless this is the last row, and otherwise the row is selected again.
TEST(EditorRules, EndOfAnInPlaceEditComparesWithTheShownText) {
    struct Case {
        const char16_t* shown;
        const char16_t* typed;
        bool hadFocus, lastRow;
        bool store, moveNext, reselect;
    };
    const Case cases[] = {
        {u"", u"", true, false, false, false, true},           // opened empty, untouched: nothing stored
        {u"Hallo", u"Hallo", true, false, false, false, true}, // unchanged: the row is selected again
        {u"Hallo", u"Hallo!", true, false, true, true, false}, // stored, on to the next row
        {u"Hallo", u"Hallo!", true, true, true, false, true},  // the last row stays
        {u"Hallo", u"", false, false, true, false, false},     // emptied, another row was clicked
        {u"", u"x", false, true, true, false, false},
    };
    for (const Case& c : cases) {
        const EndEditPlan plan = PlanEndEdit(c.shown, c.typed, c.hadFocus, c.lastRow);
        EXPECT_EQ(plan.store, c.store);
        EXPECT_EQ(plan.moveNext, c.moveNext);
        EXPECT_EQ(plan.reselect, c.reselect);
    }
}

// Typing the source text itself is ignored in the first call yet stored in the second, where
// "Hallo" stood before.
TEST(EditorRules, TypedTargetsAndCaretMoves) {
    EXPECT_EQ(PlanTypedTarget(u"Hello", u"", u"Hello", false), TypedTarget::Ignore);
    EXPECT_EQ(PlanTypedTarget(u"Hello", u"Hallo", u"Hello", true), TypedTarget::Store); // becomes S=T
    EXPECT_EQ(PlanTypedTarget(u"", u"", u"Hello", true), TypedTarget::RestoreSnapshot);
    EXPECT_EQ(PlanTypedTarget(u"Hal", u"", u"Hello", false), TypedTarget::Store);
    // A row whose target merely repeats the source opens empty like an untranslated one, but a
    // true first argument overrides this.
    EXPECT_TRUE(StartsEmpty(false, Untranslated));
    EXPECT_TRUE(StartsEmpty(false, Translated | SourceEqualsTarget));
    EXPECT_FALSE(StartsEmpty(false, Translated));
    EXPECT_FALSE(StartsEmpty(true, Untranslated));

    struct Move {
        int direction, caret, rows, to;
    };
    // Direction 1 goes up and 0 goes down, without wrapping, and -1 as a result means no move.
    // With five rows, down from row 4 stays put. Without a caret (-1), down enters at row 0 and up
    // does nothing.
    for (const Move& m : {Move{1, 0, 5, -1}, Move{1, -1, 5, -1}, Move{1, 3, 5, 2}, Move{0, 4, 5, -1},
                          Move{0, -1, 5, 0}, Move{0, 2, 5, 3}, Move{0, -1, 0, -1}})
        EXPECT_EQ(MoveTarget(m.direction, m.caret, m.rows), m.to) << m.direction << " " << m.caret;

    // The target is preferred and the source fills in when it is empty; the model's surrounding
    // quotes are stripped either way.
    EXPECT_EQ(CopyText("", "\"Source\""), "Source");
    EXPECT_EQ(CopyText("\"Ziel\"", "\"Source\""), "Ziel");
}

// Copy, cut and paste need exactly one selected row, while finalizing and locking also work on
// two. Cut and paste are off for finalized or locked rows, and paste needs clipboard content too.
// Finalizing is off for an untranslated row, and the lock command stays on for a locked one.
TEST(EditorRules, CommandEnabling) {
    struct Case {
        int rows, selected;
        bool caret;
        DWORD flags;
        bool clipboard;
        bool copy, cut, paste, finalized, lock;
    };
    const Case cases[] = {
        {0, 0, false, 0, true, false, false, false, false, false},
        {3, 1, true, Untranslated, true, true, true, true, false, true},
        {3, 1, true, Translated | Finalized, true, true, false, false, true, true},
        {3, 1, true, Translated | Locked, false, true, false, false, true, true},
        {3, 1, true, Translated, false, true, true, false, true, true},
        {3, 2, true, Translated, true, false, false, false, true, true},
    };
    for (const Case& c : cases) {
        const CommandEnabling e = Enabling(c.rows, c.selected, c.caret, c.flags, c.clipboard);
        EXPECT_EQ(e.copy, c.copy);
        EXPECT_EQ(e.cut, c.cut);
        // Erase has no column of its own because it must be enabled exactly when cut is.
        EXPECT_EQ(e.erase, c.cut);
        EXPECT_EQ(e.paste, c.paste);
        EXPECT_EQ(e.finalized, c.finalized);
        EXPECT_EQ(e.lock, c.lock);
    }
}
