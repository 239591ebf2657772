/*
 * Checks how the controls of a dialog are classified, compared, finalized and unescaped, and
 * whether their texts fit their rectangles. A test typically builds a CDialogResource on the
 * stack, adds controls through AddControl and asks the returned CDialogItem pointers for results.
 * The fit tests pass a measurer with a fixed character size, so expected widths can be worked out
 * by hand: characters to pixels, then pixels to dialog units. FitText returns true when the text
 * does not fit and leaves the needed size in fittedWidth and fittedHeight. Translations and styles
 * set on an item feed into the later calls, so statement order matters within a test.
 */
#include <gtest/gtest.h>

#include "model/dialogitem.h"
#include "model/dialogresource.h"
#include "model/textfit.h"
#include "resfakes.h"
#include "tests/support/fakes.h"
#include "textfakes.h"

namespace {

// One row of the table: the statement's keyword, the class with its script quotes, the style
// expression as written, and the kind expected from the three together.
struct KindCase {
    const char* keyword;
    const char* cls;
    const char* style;
    ControlKind kind;
};

TEST(DialogItem, ControlKindTable) {
    // The style can overrule the keyword: an icon or bitmap style gives ControlNone even on LTEXT
    // or PUSHBUTTON, and BS_PUSHLIKE turns an automatic check box or radio button back into a push
    // button. For CONTROL statements the class takes the keyword's place, and its case does not
    // matter.
    const KindCase cases[] = {
        {"LTEXT", "", "", ControlStatic},
        {"CTEXT", "", "SS_CENTER", ControlStatic},
        {"RTEXT", "", "SS_ICON", ControlNone},
        {"LTEXT", "", "SS_BITMAP | WS_CHILD", ControlNone},
        {"PUSHBUTTON", "", "", ControlPushButton},
        {"DEFPUSHBUTTON", "", "WS_TABSTOP", ControlPushButton},
        {"PUSHBOX", "", "", ControlPushButton},
        {"PUSHBUTTON", "", "BS_AUTORADIOBUTTON", ControlCheckRadio},
        {"PUSHBUTTON", "", "BS_AUTORADIOBUTTON | BS_PUSHLIKE", ControlPushButton},
        {"PUSHBUTTON", "", "BS_BITMAP", ControlNone},
        {"PUSHBUTTON", "", "BS_ICON", ControlNone},
        {"PUSHBUTTON", "", "BS_AUTOCHECKBOX", ControlCheckRadio},
        {"PUSHBUTTON", "", "BS_AUTOCHECKBOX | BS_PUSHLIKE", ControlPushButton},
        {"PUSHBUTTON", "", "BS_AUTO3STATE", ControlCheckRadio},
        {"CHECKBOX", "", "", ControlCheckRadio},
        {"AUTOCHECKBOX", "", "", ControlCheckRadio},
        {"AUTORADIOBUTTON", "", "", ControlCheckRadio},
        {"STATE3", "", "", ControlCheckRadio},
        {"AUTO3STATE", "", "", ControlCheckRadio},
        {"GROUPBOX", "", "", ControlGroupBox},
        {"EDITTEXT", "", "ES_AUTOHSCROLL", ControlNone},
        {"COMBOBOX", "", "", ControlNone},
        {"LISTBOX", "", "", ControlNone},
        {"ICON", "", "", ControlNone},
        {"SCROLLBAR", "", "", ControlNone},
        {"CONTROL", "\"Static\"", "SS_LEFT", ControlStatic},
        {"CONTROL", "\"Static\"", "SS_ICON", ControlNone},
        {"CONTROL", "\"Button\"", "BS_AUTOCHECKBOX | WS_TABSTOP", ControlCheckRadio},
        {"CONTROL", "\"Button\"", "BS_PUSHBUTTON", ControlPushButton},
        {"CONTROL", "\"button\"", "BS_AUTORADIOBUTTON", ControlCheckRadio},
        {"CONTROL", "\"Button\"", "BS_3STATE", ControlCheckRadio},
        {"CONTROL", "\"Button\"", "BS_GROUPBOX", ControlPushButton},
        {"CONTROL", "\"Button\"", "BS_OWNERDRAW | BS_BITMAP", ControlNone},
        {"CONTROL", "\"SysListView32\"", "LVS_REPORT", ControlNone},
        {"CONTROL", "\"Edit\"", "", ControlNone},
    };
    CDialogResource d(0, Piece("IDD"));
    for (const KindCase& c : cases) {
        CDialogItem* item = AddControl(d, c.keyword, "IDC", "Text", 0, 0, 10, 10, c.cls, c.style);
        // The streamed keyword, class and style identify the failing row, since all rows share
        // this one line.
        EXPECT_EQ(item->GetControlKind(), c.kind) << c.keyword << " " << c.cls << " " << c.style;
    }
}

TEST(DialogItem, MultiLineByKind) {
    CDialogResource d(0, Piece("IDD"));
    // A static text wraps unless SS_LEFTNOWORDWRAP forbids it, while push buttons and check boxes
    // wrap only with BS_MULTILINE. A group box stays on one line even with that style.
    EXPECT_TRUE(AddControl(d, "LTEXT", "A", "t", 0, 0, 1, 1)->IsMultiLine());
    EXPECT_FALSE(AddControl(d, "LTEXT", "A", "t", 0, 0, 1, 1, "", "SS_LEFTNOWORDWRAP")->IsMultiLine());
    EXPECT_FALSE(AddControl(d, "PUSHBUTTON", "A", "t", 0, 0, 1, 1)->IsMultiLine());
    EXPECT_TRUE(AddControl(d, "PUSHBUTTON", "A", "t", 0, 0, 1, 1, "", "BS_MULTILINE")->IsMultiLine());
    EXPECT_TRUE(AddControl(d, "CHECKBOX", "A", "t", 0, 0, 1, 1, "", "BS_MULTILINE")->IsMultiLine());
    EXPECT_FALSE(AddControl(d, "GROUPBOX", "A", "t", 0, 0, 1, 1, "", "BS_MULTILINE")->IsMultiLine());
}

TEST(DialogItem, SameKindAndSameControl) {
    CDialogResource d(0, Piece("IDD"));
    // The trailing blanks, the lower-case rtext and the padded class below are deliberate
    // variations: comparing kinds has to ignore blanks and case.
    CDialogItem* ltext = AddControl(d, "LTEXT  ", "IDC_A", "x", 0, 0, 1, 1);
    CDialogItem* ctext = AddControl(d, "CTEXT", "IDC_A", "y", 0, 0, 1, 1);
    CDialogItem* rtext = AddControl(d, "rtext", "idc_a", "y", 0, 0, 1, 1);
    // A CONTROL statement is compared by its class, so this one has to match LTEXT, CTEXT and
    // RTEXT although the keywords differ.
    CDialogItem* staticControl = AddControl(d, "CONTROL", "IDC_A", "x", 0, 0, 1, 1, " \"STATIC\" ");
    CDialogItem* button = AddControl(d, "CONTROL", "IDC_A", "x", 0, 0, 1, 1, "\"Button\"");
    CDialogItem* push = AddControl(d, "PUSHBUTTON", "IDC_A", "x", 0, 0, 1, 1);
    CDialogItem* edit = AddControl(d, "EDITTEXT", "IDC_A", "", 0, 0, 1, 1);
    CDialogItem* button2 = AddControl(d, "CONTROL", "IDC_A", "x", 0, 0, 1, 1, "\"button\"");
    EXPECT_TRUE(ltext->IsSameKind(*ctext));
    EXPECT_TRUE(ctext->IsSameKind(*rtext));
    EXPECT_TRUE(ltext->IsSameKind(*staticControl));
    EXPECT_TRUE(staticControl->IsSameKind(*rtext));
    EXPECT_TRUE(button->IsSameKind(*push));
    EXPECT_FALSE(button->IsSameKind(*edit));
    EXPECT_TRUE(button->IsSameKind(*button2));
    EXPECT_FALSE(button->IsSameKind(*staticControl));
    EXPECT_TRUE(ltext->IsSameControl(*rtext)); // identifiers ignore case
    // The identifiers are equal here; the differing kind alone makes these two different controls.
    EXPECT_FALSE(ltext->IsSameControl(*push));
    EXPECT_FALSE(CDialogItem::ClassMatchesKeyword("\"listbox\"", "COMBOBOX"));
    EXPECT_TRUE(CDialogItem::ClassMatchesKeyword("\"ComboBox\"", " COMBOBOX "));
    // CONTROL is no wildcard: it names no class, so a class does not match it.
    EXPECT_FALSE(CDialogItem::ClassMatchesKeyword("\"msctls_trackbar32\"", "CONTROL"));
}

TEST(DialogItem, SameControlAndTextIgnoresHotkeyMarkers) {
    CDialogResource d(0, Piece("IDD"));
    CDialogItem* a = AddControl(d, "PUSHBUTTON", "IDC_A", "&Save && Close", 0, 0, 1, 1);
    CDialogItem* b = AddControl(d, "PUSHBUTTON", "IDC_A", "Save && &Close", 0, 0, 1, 1);
    CDialogItem* c = AddControl(d, "PUSHBUTTON", "IDC_A", "Save Close", 0, 0, 1, 1);
    // Only the single & that marks the hotkey is ignored, wherever it stands. The doubled && is a
    // literal ampersand and still counts, which is why the text without it differs.
    EXPECT_TRUE(a->IsSameControlAndText(*b));
    EXPECT_FALSE(a->IsSameControlAndText(*c));
}

TEST(DialogItem, HotkeyOfTexts) {
    // The key is expected in upper case, so e&xit gives X. The format flag is true for a marker in
    // parentheses after a blank, as in "Datei (&D)", and for a non-empty text without a hotkey. It
    // is false when the blank is missing, when nothing precedes the blank, and for an empty text.
    struct Case {
        const char* text;
        const char* key;
        bool format;
    } cases[] = {
        {"&File", "F", false},     {"e&xit", "X", false},         {"Datei (&D)", "D", true},
        {"Datei(&D)", "D", false}, {"Fish && Chips", "", true},   {"Fish && &Chips", "C", false},
        {"", "", false},           {"No marker", "", true},       {"Trailing&", "", true},
        {"Ends &&", "", true},     {"Name (&N) more", "N", true}, {" (&D)", "D", false},
    };
    for (const Case& c : cases) {
        // A doubled && must be skipped as a pair: "Fish && &Chips" gives C, while "Ends &&" and a
        // lone & at the end give no key.
        CHotkey h = GetHotkey(c.text);
        EXPECT_EQ(h.key, c.key) << c.text;
        EXPECT_EQ(h.format, c.format) << c.text;
    }
}

TEST(DialogItem, OverlapsWithGroupBoxesAndComboBoxes) {
    CDialogResource d(0, Piece("IDD"));
    CDialogItem* outer = AddControl(d, "GROUPBOX", "G1", "Outer", 0, 0, 100, 100);
    CDialogItem* inner = AddControl(d, "GROUPBOX", "G2", "Inner", 10, 10, 50, 50);
    // Reaches from 80 to 130 in both directions and so leaves the outer box, which ends at 100. A
    // group box may hold a control completely, but crossing its border is an overlap.
    CDialogItem* crossing =
        AddControl(d, "CONTROL", "G3", "Cross", 80, 80, 50, 50, "\"Button\"", "BS_GROUPBOX");
    CDialogItem* buttonInside = AddControl(d, "PUSHBUTTON", "B1", "OK", 20, 20, 20, 10);
    // Starts at x = 40, exactly where the first button (20 + 20) ends. Shared edges are not an
    // overlap.
    CDialogItem* touching = AddControl(d, "PUSHBUTTON", "B2", "No", 40, 20, 20, 10);
    CDialogItem* overlapping = AddControl(d, "PUSHBUTTON", "B3", "Yes", 30, 25, 20, 10);
    // The height of 100 includes the drop-down list. Only the closed part at the top counts, so a
    // button at y = 20 is clear of it and one at y = 5 is not.
    CDialogItem* combo = AddControl(d, "COMBOBOX", "C1", "", 200, 0, 50, 100);
    CDialogItem* belowCombo = AddControl(d, "PUSHBUTTON", "B4", "Go", 200, 20, 50, 14);
    CDialogItem* onCombo = AddControl(d, "PUSHBUTTON", "B5", "Go", 200, 5, 50, 14);
    EXPECT_FALSE(outer->Overlaps(*inner));
    EXPECT_FALSE(inner->Overlaps(*outer));
    EXPECT_TRUE(outer->Overlaps(*crossing));
    EXPECT_FALSE(inner->Overlaps(*buttonInside));
    EXPECT_FALSE(buttonInside->Overlaps(*touching));
    EXPECT_TRUE(buttonInside->Overlaps(*overlapping));
    EXPECT_FALSE(combo->Overlaps(*belowCombo));
    EXPECT_TRUE(combo->Overlaps(*onCombo));
    // The translated rectangle is used once there is one.
    buttonInside->GetCoordinates().SetTranslated(Coords(60, 60, 10, 10));
    EXPECT_FALSE(buttonInside->Overlaps(*overlapping));
}

TEST(DialogItem, FinalizeOnlyTranslatedItems) {
    CTestApp app;
    CDialogResource d(0, Piece("IDD"));
    CDialogItem* item = AddControl(d, "LTEXT", "A", "Name", 0, 0, 1, 1);
    // Without a translation the call has no effect, neither on the text nor on the coordinates.
    // The same call works after Translate, so the order of these steps is the point of the test.
    item->SetFinalized(true);
    EXPECT_TRUE(item->GetText().TestFlags(0));
    EXPECT_FALSE(item->GetCoordinates().IsFinalized());
    Translate(*item, "Nom");
    item->SetFinalized(true);
    EXPECT_TRUE(item->IsFinalized());
    EXPECT_TRUE(item->GetCoordinates().IsFinalized());
}

TEST(DialogItem, UnescapeModes) {
    // Holds the escapes for tab, line feed, carriage return, bell, backslash and quote, and ends
    // in a single backslash that escapes nothing. All three modes drop that last backslash.
    std::string s = "a\\tb\\nc\\r\\ad\\\\e\\\"f\\";
    std::string m0 = s, m1 = s, m2 = s;
    // Mode 0 turns each escape into its character. Mode 1 keeps the tab but removes line feed,
    // carriage return and bell; mode 2 removes the tab and keeps those three. The backslash and
    // the quote survive in all modes.
    CDialogItem::UnescapeText(m0, 0x409, 0);
    CDialogItem::UnescapeText(m1, 0x409, 1);
    CDialogItem::UnescapeText(m2, 0x409, 2);
    EXPECT_EQ(m0, "a\tb\nc\r\ad\\e\"f");
    EXPECT_EQ(m1, "a\tbcd\\e\"f");
    EXPECT_EQ(m2, "ab\nc\r\ad\\e\"f");
    // A Japanese second byte 0x5C is not an escape.
    std::string sjis = "\x95\x5Cn";
    CDialogItem::UnescapeText(sjis, 0x411, 0);
    EXPECT_EQ(sjis, "\x95\x5Cn");
}

// --- text fit ---

TEST(TextFit, ScaleAndUnscale) {
    // The arguments are value, base unit, zoom in percent and divisor, 4 for widths and 8 for
    // heights: 8 * 6 / 4 = 12. At 200 percent the result doubles to 24.
    EXPECT_EQ(ScaleDialogUnits(8, 6, 100, 4), 12);
    EXPECT_EQ(ScaleDialogUnits(17, 6, 100, 4), 26); // 25.5 rounds up
    EXPECT_EQ(ScaleDialogUnits(14, 13, 100, 8), 23);
    EXPECT_EQ(ScaleDialogUnits(8, 6, 200, 4), 24);
    EXPECT_EQ(UnscaleDialogUnits(12, 6, 100, 4), 8);
    // Rounding happens in both directions: 14 units are 22.75 pixels, taken as 23, and 23 * 8 / 13
    // = 14.15 gives 14 again.
    EXPECT_EQ(UnscaleDialogUnits(23, 13, 100, 8), 14);
    CFixedTextMeasurer m(6, 13);
    EXPECT_EQ(GetDialogBaseUnits(m, CFontSpec{}), std::make_pair(6, 13));
}

TEST(TextFit, ControlsWithoutTextToFitAreNeverTruncated) {
    CMeasurerGuard guard;
    CDialogResource d(0, Piece("IDD"));
    for (CDialogItem* item :
         {AddControl(d, "ICON", "I", "IDI_APP", 0, 0, 1, 1),
          AddControl(d, "PUSHBUTTON", "B", "A very long text indeed", 0, 0, 2, 2, "", "BS_ICON"),
          AddControl(d, "EDITTEXT", "E", "A very long text indeed", 0, 0, 2, 2)}) {
        // A value that no measurement would produce. If it is still there after the call, FitText
        // returned without touching the size.
        item->fittedWidth = -7;
        EXPECT_FALSE(item->FitText(nullptr, guard.measurer, 0, nullptr, nullptr));
        EXPECT_EQ(item->fittedWidth, -7);
    }
}

TEST(TextFit, PushButtonNeedsMargins) {
    CMeasurerGuard guard;
    CDialogResource d(0, Piece("IDD"));
    // "OK" is 12 pixels; 8 dialog units are 12 pixels: no margin left.
    CDialogItem* exact = AddControl(d, "PUSHBUTTON", "IDOK", "\"OK\"", 0, 0, 8, 14);
    EXPECT_TRUE(exact->FitText(nullptr, guard.measurer, 0, nullptr, nullptr));
    // When the text does not fit, the width includes the margins: 8 units of text plus 6. When it
    // fits, as in the wider button below, the bare 8 units are reported.
    EXPECT_EQ(exact->fittedWidth, 14);
    EXPECT_EQ(exact->fittedHeight, 8);
    CDialogItem* roomy = AddControl(d, "PUSHBUTTON", "IDOK", "OK", 0, 0, 20, 14);
    EXPECT_FALSE(roomy->FitText(nullptr, guard.measurer, 0, nullptr, nullptr));
    EXPECT_EQ(roomy->fittedWidth, 8);
    // A translation is measured instead of the source.
    Translate(*roomy, "Annulieren und Beenden");
    // The 22 characters are 132 pixels, while 20 units are only 30. The source "OK" would still
    // fit, so a true result proves that the translation was measured.
    EXPECT_TRUE(roomy->FitText(nullptr, guard.measurer, 0, nullptr, nullptr));
}

TEST(TextFit, ToleranceLetsAStaticTextPass) {
    CMeasurerGuard guard;
    guard.measurer = CFixedTextMeasurer(5, 13); // base units 5 x 13
    CDialogResource d(0, Piece("IDD"));
    // "Hello" is 25 pixels, the control 16 units = 20 pixels.
    CDialogItem* item = AddControl(d, "LTEXT", "IDC", "Hello", 0, 0, 16, 8);
    // The text is 5 pixels too wide: a tolerance of 4 is one short, and 5 is just enough.
    EXPECT_TRUE(item->FitText(nullptr, guard.measurer, 4, nullptr, nullptr));
    EXPECT_FALSE(item->FitText(nullptr, guard.measurer, 5, nullptr, nullptr));
    // The tolerance changes the verdict but not the size: 25 pixels are still reported as 20
    // units.
    EXPECT_EQ(item->fittedWidth, 20);
    // A wrapped static text fits when its lines fit.
    CDialogItem* wrapped = AddControl(d, "LTEXT", "IDC", "one two six", 0, 0, 16, 24);
    EXPECT_FALSE(wrapped->FitText(nullptr, guard.measurer, 0, nullptr, nullptr));
    EXPECT_FALSE(AddControl(d, "LTEXT", "IDC", "one two six", 0, 0, 16, 8)
                     ->FitText(nullptr, guard.measurer, 30, nullptr, nullptr));
    EXPECT_TRUE(AddControl(d, "LTEXT", "IDC", "one two six", 0, 0, 16, 8)
                    ->FitText(nullptr, guard.measurer, 0, nullptr, nullptr));
}

// A dialog template keeps sizes in half words: a text wider than one holds is fitted to the largest
// size instead of a size that wraps around to a small or negative one.
TEST(TextFit, AFittedSizeBeyondAHalfWordIsTheLargest) {
    CMeasurerGuard guard;
    guard.measurer = CFixedTextMeasurer(5, 13); // 5 pixels a character, 4 units are 5 pixels
    CDialogResource d(0, Piece("IDD"));
    // 20,000 characters are 100,000 pixels, 80,000 units.
    CDialogItem* item = AddControl(d, "PUSHBUTTON", "IDC", std::string(20000, 'x'), 0, 0, 16, 14);
    EXPECT_TRUE(item->FitText(nullptr, guard.measurer, 0, nullptr, nullptr));
    // Cut to 16 bits, 80,000 would become 14,464, a plausible but wrong width. The limit has to be
    // applied before the value is narrowed.
    EXPECT_EQ(item->fittedWidth, 32767);
}

// A text kept in the code page of its script (Chinese in a UTF-8 script, Japanese in a Shift-JIS part of
// an English one) is measured by its characters, not by the bytes read in the language's page: it fits
// where a text of as many letters fits, also as a translation.
TEST(TextFit, ATextKeptInItsScriptsPageIsMeasuredByItsCharacters) {
    CMeasurerGuard guard;
    guard.measurer = CFixedTextMeasurer(5, 13); // base units 5 x 13
    struct Case {
        const char* name;
        std::string text;
        UINT page;
        bool target;
    } cases[] = {
        {"UTF-8", "\xE6\x95\xB0\xE6\x8D\xAE", 65001, false},               // "数据"
        {"Shift-JIS, a second byte 0x5C", "\x95\x5C\x8E\xA6", 932, false}, // "表示"
        {"a UTF-8 translation", "\xE6\x95\xB0\xE6\x8D\xAE", 65001, true},
    };
    CDialogResource d(0, Piece("IDD"));
    // Two letters are 10 pixels, the control 10 units = 12 pixels: three would not fit.
    CDialogItem* letters = AddControl(d, "LTEXT", "IDC", "\"ab\"", 0, 0, 10, 8);
    // An assertion that stops the test, because the width measured here is the reference for the
    // cases below.
    ASSERT_FALSE(letters->FitText(nullptr, guard.measurer, 0, nullptr, nullptr));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The placeholder source has six letters, 30 pixels, and would not fit. The translation
        // case can therefore pass only if the target is measured.
        CDialogItem* item = AddControl(d, "LTEXT", "IDC", "\"Source\"", 0, 0, 10, 8);
        CTextPiece kept = Piece("\"" + c.text + "\"");
        // The page has to be set before the piece is handed to the item. Read byte by byte, the
        // six UTF-8 bytes would count as six characters instead of two.
        kept.SetTextPage(c.page);
        if (c.target)
            item->GetText().SetTarget(CAppRun(), kept);
        else
            item->GetText().GetSource() = kept;
        EXPECT_FALSE(item->FitText(nullptr, guard.measurer, 0, nullptr, nullptr));
        EXPECT_EQ(item->fittedWidth, letters->fittedWidth);
    }
}

// The QA run's Size to Content slider sets the tolerance; measuring a control uses it.
TEST(TextFit, MeasuringUsesTheSizeToContentTolerance) {
    CMeasurerGuard guard;
    guard.measurer = CFixedTextMeasurer(5, 13); // base units 5 x 13: 4 units are 5 pixels
    CDialogResource d(0, Piece("IDD"));
    CDialogItem* box = AddControl(d, "AUTOCHECKBOX", "IDC", "Hello world", 0, 0, 20, 10);
    // At 5 pixels for 4 units, a tolerance of 10 pixels takes 8 units off the width: 60 becomes
    // 52. The repeated 0 shows that the tolerance of one context does not carry over to the next.
    const struct {
        int tolerance;
        int width;
    } cases[] = {{0, 60}, {10, 52}, {0, 60}};
    for (const auto& c : cases) {
        // The context gets the address of the measurer, so the guard has to outlive it.
        const CRunContext context({.measurer = &guard.measurer, .sizeToContentTolerance = c.tolerance});
        EXPECT_EQ(context.SizeToContentTolerance(), c.tolerance);
        EXPECT_EQ(MeasureControlText(context, *box, 0, 0, 20, 10, nullptr, nullptr).first, c.width)
            << c.tolerance;
    }
}

TEST(TextFit, CheckBoxAndGroupBox) {
    CMeasurerGuard guard;
    CDialogResource d(0, Piece("IDD"));
    // Check box: 40 units = 60 pixels; box 13 + 6 + 2 leaves 40 pixels for the text.
    CDialogItem* fits = AddControl(d, "AUTOCHECKBOX", "C", "abcdef", 0, 0, 40, 10);
    EXPECT_FALSE(fits->FitText(nullptr, guard.measurer, 0, nullptr, nullptr));
    EXPECT_EQ(fits->fittedWidth, 40);
    CDialogItem* left = AddControl(d, "AUTOCHECKBOX", "C", "abcdefgh", 0, 0, 40, 10, "", "BS_LEFTTEXT");
    EXPECT_TRUE(left->FitText(nullptr, guard.measurer, 0, nullptr, nullptr));
    // The 7 pixels are 4.67 units, rounded up to 5 and added to the control's present width.
    EXPECT_EQ(left->fittedWidth, 40 + 5); // 48 pixels against 41: 7 pixels more
    // Group box: the caption needs 9 units of margin.
    CDialogItem* group = AddControl(d, "GROUPBOX", "G", "Options", 0, 0, 36, 40);
    EXPECT_TRUE(group->FitText(nullptr, guard.measurer, 0, nullptr, nullptr));
    // The caption's 42 pixels are 28 units. With the margin of 9 that makes 37, so a width of 36
    // fails and 37 passes. The size proposed on failure adds 15 instead of 9.
    EXPECT_EQ(group->fittedWidth, 28 + 15);
    EXPECT_FALSE(AddControl(d, "GROUPBOX", "G", "Options", 0, 0, 37, 40)
                     ->FitText(nullptr, guard.measurer, 0, nullptr, nullptr));
}

TEST(TextFit, MeasureControlTextUsesTheGivenRectangleAndTolerance) {
    CMeasurerGuard guard;
    CDialogResource d(0, Piece("IDD"));
    CDialogItem* item = AddControl(d, "PUSHBUTTON", "B", "Cancel", 0, 0, 10, 10);
    const CRunContext context({.measurer = &guard.measurer});
    EXPECT_EQ(context.SizeToContentTolerance(), 0);
    // The item itself is only 10 units wide. Getting 24 without margins shows that the rectangle
    // passed in is used and not the item's own.
    auto [w, h] = MeasureControlText(context, *item, 0, 0, 100, 14, nullptr, nullptr);
    EXPECT_EQ(w, 24); // 36 pixels = 24 units, plenty of room
    EXPECT_EQ(h, 8);
    EXPECT_FALSE(item->measuring);
    auto [w2, h2] = MeasureControlText(context, *item, 0, 0, 24, 14, nullptr, nullptr);
    // A width of 24 units holds the text but no margins, so 6 units are added as in FitText.
    EXPECT_EQ(w2, 30);
    EXPECT_EQ(h2, 8);
}

} // namespace

TEST(DialogItem, EmptyClassAndStylePiecesAreSharedAndEditingOneItemLeavesTheOthers) {
    CTestApp app;
    CDialogResource d(0, Piece("IDD"));
    // As a parse leaves them: the styles the statement left out are empty pieces of the script's file.
    CTextPiece leftOut(0x407);
    leftOut.SetFileKey(GetFileKey("/src/shared.rc"));
    CDialogItem* a = AddControl(d, "LTEXT", "IDC_A", "A", 0, 0, 1, 1, "", "");
    CDialogItem* b = AddControl(d, "CONTROL", "IDC_B", "B", 0, 0, 1, 1, "\"Button\"", "BS_CHECKBOX");
    for (CDialogItem* item : {a, b})
        item->GetExStyle() = leftOut;
    a->GetStyle() = leftOut;
    // Comes after the empty pieces are assigned; the checks for shared pieces below rely on this
    // order.
    d.EndDefinition(Piece("END"));

    // The const accessors only read. Comparing the addresses they return shows whether two items
    // really use one piece, which equal texts would not prove.
    const CDialogItem& ca = *a;
    const CDialogItem& cb = *b;
    EXPECT_EQ(&ca.GetExStyle(), &cb.GetExStyle());
    // Sharing also works within one item: its style and extended style are the same object, which
    // keeps the language and file key of the piece left out.
    EXPECT_EQ(&ca.GetStyle(), &ca.GetExStyle());
    EXPECT_EQ(ca.GetStyle().GetLanguage(), 0x407u);
    EXPECT_EQ(ca.GetStyle().GetFileKey(), leftOut.GetFileKey());
    EXPECT_EQ(cb.GetClass().GetText(), "\"Button\"");
    EXPECT_EQ(cb.GetStyle().GetText(), "BS_CHECKBOX");
    EXPECT_EQ(b->GetControlKind(), ControlCheckRadio);

    // An edit gives the item a piece of its own, starting from the shared one.
    a->GetExStyle().SetText("WS_EX_CLIENTEDGE");
    EXPECT_EQ(ca.GetExStyle().GetText(), "WS_EX_CLIENTEDGE");
    EXPECT_EQ(ca.GetExStyle().GetFileKey(), leftOut.GetFileKey());
    EXPECT_EQ(cb.GetExStyle().GetText(), "");
    // The edit separated only the extended style of the first item. Its style still shares the
    // empty piece with the second item.
    EXPECT_EQ(&cb.GetExStyle(), &ca.GetStyle());

    // An item that never had a class reads an empty one in its identifier's language.
    CDialogItem* fresh = d.AddItem(Piece("LTEXT"), Piece("IDC_C", "", 0, 1, 0x41D));
    // The cast selects the const accessor, so the class is read without asking for a piece to
    // edit.
    EXPECT_EQ(static_cast<const CDialogItem&>(*fresh).GetClass().GetLanguage(), 0x41Du);
    EXPECT_TRUE(static_cast<const CDialogItem&>(*fresh).GetClass().IsEmpty());
}
