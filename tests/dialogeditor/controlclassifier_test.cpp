// The choice of a form object for each control statement, the words its factory sets, and the caption
// and font the object receives.
#include <gtest/gtest.h>

#include "dialogeditor/core/controlclassifier.h"
#include "tests/dialogeditor/dialogbuilders.h"

using namespace dlgtest;

namespace {

using FO = FormObjectClass;

// Rows of the table fill this by position, so the member order is part of the table: a row that
// checks only a late member must write out the ones before it, as {FO::Custom, 10, 0, 0, 0,
// "Edit"} does to reach customLabel. What a row leaves out keeps its default and is still
// compared, so {FO::CheckBox} also demands zero style words, an empty label and no bitmap.
struct Expected {
    FO objectClass;
    // One number serves for both sides, compared as CSize(minimum, minimum). Rows expecting 20
    // must say so, and the keyword without an object expects 0.
    int minimum = 10;
    DWORD defaultStyle = 0;
    DWORD alignTextLeft = 0;
    int alignment = 0;
    // Stays empty unless the object is a Custom one, where it holds the window class to show:
    // "Static" for an LTEXT without a caption, although that statement names no class itself.
    std::string customLabel = {};
    int bitmapId = 0;
};

struct Case {
    CControlStatement statement;
    Expected expected;
};

// The caption is passed with its quotes, as a script writes it, so an empty caption is the
// two-character text "\"\"" and not an empty string. The extended style is the same for each
// statement, which lets TextAndCustomWords check that it arrives unchanged.
CControlStatement Statement(const std::string& keyword, const std::string& cls, const std::string& style,
                            const std::string& caption = "\"Text\"") {
    return {keyword, cls, style, "WS_EX_STATICEDGE", caption};
}

} // namespace

TEST(ControlClassifier, StatementTable) {
    // The rows pin down how keyword, class, style and caption decide together. BS_PUSHLIKE turns
    // an automatic radio button into a PushButton, and an empty caption turns LTEXT from Text into
    // Custom. For push buttons the style words are added up: BS_DEFPUSHBUTTON | BS_MULTILINE gives
    // 1 + 0x2000 = 0x2001, while BS_LEFTTEXT yields 0x100 here but CheckLeftText in alignTextLeft
    // for check boxes and radio buttons.
    const Case cases[] = {
        {Statement("CHECKBOX", "", ""), {FO::CheckBox}},
        {Statement("AUTOCHECKBOX", "", "BS_LEFTTEXT"), {FO::CheckBox, 10, 0, CheckLeftText}},
        {Statement("AUTO3STATE", "", "BS_MULTILINE"), {FO::CheckBox, 10, 0, CheckMultiLine}},
        {Statement("STATE3", "", ""), {FO::CheckBox}},
        {Statement("RADIOBUTTON", "", ""), {FO::RadioButton}},
        {Statement("AUTORADIOBUTTON", "", "WS_GROUP | BS_LEFTTEXT"), {FO::RadioButton, 10, 0, CheckLeftText}},
        {Statement("CONTROL", "Button", "BS_AUTORADIOBUTTON | BS_PUSHLIKE"), {FO::PushButton}},
        {Statement("CONTROL", "Button", "BS_AUTOCHECKBOX | WS_TABSTOP"), {FO::CheckBox}},
        {Statement("PUSHBUTTON", "", "BS_LEFTTEXT"), {FO::PushButton, 10, 0x100}},
        {Statement("DEFPUSHBUTTON", "", "BS_DEFPUSHBUTTON | BS_MULTILINE"), {FO::PushButton, 10, 0x2001}},
        {Statement("PUSHBUTTON", "", "BS_ICON | BS_VCENTER | BS_RIGHT"),
         {FO::PushButton, 10, 0x40 | 0xC00 | 0x200}},
        {Statement("PUSHBOX", "", ""), {FO::PushButton}},
        {Statement("CONTROL", "Edit", "ES_AUTOHSCROLL"), {FO::Custom, 10, 0, 0, 0, "Edit"}},
        {Statement("CONTROL", "RichEdit20W", ""), {FO::Custom, 10, 0, 0, 0, "RichEdit20W"}},
        {Statement("LTEXT", "", "", "\"\""), {FO::Custom, 10, 0, 0, 0, "Static"}},
        {Statement("LTEXT", "", ""), {FO::Text, 10, 0, 0, TextAlignLeft}},
        {Statement("CTEXT", "", ""), {FO::Text, 10, 0, 0, TextAlignCenter}},
        {Statement("RTEXT", "", ""), {FO::Text, 10, 0, 0, TextAlignRight}},
        {Statement("CONTROL", "Static", "SS_ICON"), {FO::Icon, 10, 0, 0, 0, "", IconPlaceholderBitmapId}},
        {Statement("CONTROL", "Static", "SS_BITMAP"),
         {FO::Custom, 10, 0, 0, 0, "Static", BitmapPatternBitmapId}},
        {Statement("ICON", "", ""), {FO::Icon, 10, 0, 0, 0, "", IconPlaceholderBitmapId}},
        {Statement("SCROLLBAR", "", "SBS_VERT"), {FO::ScrollBar, 20}},
        {Statement("CONTROL", "msctls_trackbar32", ""), {FO::Slider, 20}},
        {Statement("CONTROL", "msctls_progress32", ""), {FO::Progress, 20}},
        {Statement("CONTROL", "msctls_updown32", ""), {FO::UpDown, 20}},
        {Statement("CONTROL", "SysTabControl32", ""), {FO::TabControl, 20}},
        {Statement("CONTROL", "SysListView32", ""), {FO::ListView, 20}},
        {Statement("CONTROL", "SysTreeView32", ""), {FO::TreeView, 20}},
        {Statement("COMBOBOX", "", "CBS_DROPDOWNLIST"), {FO::ComboBox, 20}},
        {Statement("EDITTEXT", "", "ES_RIGHT | ES_AUTOHSCROLL"), {FO::Edit, 10, 0, 0, EditAlignRight}},
        {Statement("EDITTEXT", "", "ES_CENTER"), {FO::Edit, 10, 0, 0, EditAlignCenter}},
        {Statement("LISTBOX", "", "LBS_SORT"), {FO::ListBox}},
        {Statement("GROUPBOX", "", ""), {FO::GroupBox}},
        {Statement("BEDTEXT", "", ""), {FO::None, 0}},
    };
    for (const Case& c : cases) {
        const CControlStatement& s = c.statement;
        // All rows share the assertions below, so the trace is what tells which statement failed.
        SCOPED_TRACE(s.keyword + " " + s.className + " " + s.style + " " + s.caption);
        const CControlDescriptor d = ClassifyControl(s);
        const Expected& e = c.expected;
        // Comparing names makes a failure print readable class names, and the std::string on one
        // side makes it a comparison of text, not of pointers.
        EXPECT_EQ(GetFormObjectClassName(d.objectClass), std::string(GetFormObjectClassName(e.objectClass)));
        EXPECT_EQ(d.minimumSize, CSize(e.minimum, e.minimum));
        EXPECT_EQ(d.defaultStyle, e.defaultStyle);
        EXPECT_EQ(d.alignTextLeft, e.alignTextLeft);
        EXPECT_EQ(d.alignment, e.alignment);
        EXPECT_EQ(d.customClassLabel, e.customLabel);
        EXPECT_EQ(d.bitmapId, e.bitmapId);
        // The flag follows the object chosen, not the style: the BS_AUTORADIOBUTTON | BS_PUSHLIKE
        // row expects a PushButton and therefore false.
        EXPECT_EQ(d.radioChoice, e.objectClass == FO::RadioButton);
    }
}

// A text object's words, and the style texts a custom or scroll-bar object shows (with the keyword's
// alignment word appended).
TEST(ControlClassifier, TextAndCustomWords) {
    const CControlDescriptor text = ClassifyControl(Statement("LTEXT", "", "SS_LEFTNOWORDWRAP"));
    EXPECT_EQ(text.alignment, TextAlignLeft);
    // Both text statements here carry 0x100. SS_LEFTNOWORDWRAP adds its own 0x0C to make 0x10C,
    // while SS_CENTER below adds nothing to this word.
    EXPECT_EQ(text.borderStyle, DWORD(0x10C));
    EXPECT_EQ(text.penWidth, -1);
    EXPECT_EQ(ClassifyControl(Statement("CONTROL", "Static", "SS_CENTER")).borderStyle, DWORD(0x100));
    // The empty caption makes this a custom object, which shows style text instead of a caption.
    // CTEXT implies centring that the style does not spell out, so SS_CENTER is joined on with " |
    // ".
    const CControlDescriptor empty = ClassifyControl(Statement("CTEXT", "", "WS_GROUP", "\"\""));
    EXPECT_EQ(empty.style, "WS_GROUP | SS_CENTER");
    EXPECT_EQ(empty.exStyle, "WS_EX_STATICEDGE");
    // SCROLLBAR implies no alignment, so its style text must come back with nothing appended.
    const CControlDescriptor scroll = ClassifyControl(Statement("SCROLLBAR", "", "SBS_HORZ"));
    EXPECT_EQ(scroll.style, "SBS_HORZ");
    // The custom object shows the class as written.
    EXPECT_EQ(ClassifyControl(Statement("CONTROL", "MyCustomClass", "")).customClassLabel, "MyCustomClass");
}

// The caption an object receives: quotes removed, escapes decoded by the kind of control, in the code
// page of the language the text is in; the font of the target language once the item is translated.
TEST(ControlClassifier, CaptionsAndFonts) {
    const LCID english = 0x409, russian = 0x419;
    // The cases share this dialog, but each adds an item of its own, so no case sees the text or
    // flags of another.
    CDialogResource dialog(0, Piece("IDD_TEST"));
    // Hides the Case of the enclosing namespace inside this test. The first rows show the escape
    // rules: a push button drops \n and keeps \t, so "&Open\nfile\tnow" loses its line break,
    // while BS_MULTILINE or an LTEXT keeps the break.
    struct Case {
        const char* keyword;
        const char* style;
        const char* source;
        const char* target; // null: untranslated
        bool sourceEqualsTarget;
        std::string caption;
        // The language whose code page the caption's bytes belong to. The Russian row expects its
        // bytes unchanged, so only this value tells how to read them.
        LCID lcid;
        FontSide font;
    } cases[] = {
        {"PUSHBUTTON", "", "\"&Open\\nfile\\tnow\"", nullptr, false, "&Openfile\tnow", english,
         FontSide::Source},
        {"LTEXT", "", "\"Line\\none\"", nullptr, false, "Line\none", english, FontSide::Source},
        {"PUSHBUTTON", "BS_MULTILINE", "\"Two\\nlines\"", nullptr, false, "Two\nlines", english,
         FontSide::Source},
        {"PUSHBUTTON", "", "\"Open\"", "\"\xCE\xF2\xEA\xF0\xFB\xF2\xFC\"", false,
         "\xCE\xF2\xEA\xF0\xFB\xF2\xFC", russian, FontSide::Target},
        // Translated and marked source = target: the target text, decoded as source text, target font.
        {"PUSHBUTTON", "", "\"Open\"", "\"Open\\a\"", true, "Open", english, FontSide::Target},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        CDialogItem* item = AddControl(dialog, c.keyword, c.source, Coords("1", "1", "1", "1"), "", c.style);
        if (c.target) {
            item->GetText().SetTarget(CAppRun(), Piece(c.target));
            // The flag is set only along with a target text. It moves the caption's language back
            // to the source, but the font stays that of the target.
            if (c.sourceEqualsTarget) item->GetText().GetFlags().Set(SourceEqualsTarget);
        }
        const CItemObjectChoice choice = ChooseItemObject(*item, english, russian);
        EXPECT_EQ(choice.caption, c.caption);
        EXPECT_EQ(choice.captionLcid, c.lcid);
        // Reduces each side to a bool, so a failure prints true or false instead of a raw enum
        // value.
        EXPECT_EQ(choice.font == FontSide::Target, c.font == FontSide::Target);
    }
    // A statement that gets no object gets no caption either; the rest of the dialog is unaffected.
    CDialogItem* unknown = AddControl(dialog, "BEDTEXT", "\"x\"", Coords("1", "1", "1", "1"));
    EXPECT_EQ(ChooseItemObject(*unknown, english, russian).descriptor.objectClass, FormObjectClass::None);
}
