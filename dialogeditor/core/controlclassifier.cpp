/*
 * Turns one dialog control of a resource into a description of the form object that stands for it.
 * The item's texts become a statement, the keyword rules in ClassifyControl pick a helper, and a
 * CONTROL statement goes on to rules on its window class. Keywords that imply a style word append
 * it to the style text, so that short statements and CONTROL statements share the same button and
 * static rules. ChooseItemObject runs this chain and then settles the font, code page and decoded
 * caption. Words are matched by substring, so the order of the tests matters, and no state is kept
 * between calls.
 */
#include "dialogeditor/core/controlclassifier.h"

#include <algorithm>

#include "model/textfuncs.h"
#include "platform/core/asciicase.h"

namespace {

constexpr CSize SmallObject(10, 10);
constexpr CSize LargeObject(20, 20);

// Finds the word anywhere, in exact case. Keyword and class are therefore upper-cased before they
// are tested, while style words match only as spelled in the rules. A longer word also counts as a
// shorter one inside it: BS_LEFTTEXT passes a test for BS_LEFT.
bool Has(const std::string& text, const char* word) {
    return text.find(word) != std::string::npos;
}

// Works on its own copy, so a caption can be tested without quotes while the statement keeps it
// quoted.
std::string WithoutQuotes(std::string text) {
    StripQuotes(text);
    return text;
}

CControlDescriptor Object(FormObjectClass objectClass, CSize minimum) {
    CControlDescriptor d;
    d.objectClass = objectClass;
    d.minimumSize = minimum;
    return d;
}

CControlDescriptor CustomObject(const std::string& label, const CControlStatement& s, CSize minimum) {
    CControlDescriptor d = Object(FormObjectClass::Custom, minimum);
    d.customClassLabel = label;
    d.style = s.style;
    d.exStyle = s.exStyle;
    return d;
}

CControlDescriptor IconObject() {
    CControlDescriptor d = Object(FormObjectClass::Icon, SmallObject);
    d.bitmapId = IconPlaceholderBitmapId;
    return d;
}

DWORD CheckRadioBits(const std::string& style) {
    DWORD bits = 0;
    if (Has(style, "BS_LEFTTEXT")) bits |= CheckLeftText;
    if (Has(style, "BS_MULTILINE")) bits |= CheckMultiLine;
    return bits;
}

// The bits of the words found are ORed, and some values overlap: BS_LEFT with BS_RIGHT gives 0x100
// | 0x200 = 0x300, the same as BS_CENTER. "BS_BITMAP | BS_CENTER" gives 0x80 | 0x300 = 0x380.
DWORD PushButtonBits(const std::string& style) {
    static const struct {
        const char* word;
        DWORD bits;
    } words[] = {
        {"BS_MULTILINE", PushMultiLine}, {"BS_DEFPUSHBUTTON", PushDefault},
        {"BS_BITMAP", PushBitmap},       {"BS_ICON", PushIcon},
        {"BS_OWNERDRAW", PushOwnerDraw}, {"BS_BOTTOM", PushBottom},
        {"BS_CENTER", PushCenter},       {"BS_LEFT", PushLeft},
        {"BS_RIGHT", PushRight},         {"BS_VCENTER", PushVCenter},
    };
    DWORD bits = 0;
    for (const auto& w : words)
        if (Has(style, w.word)) bits |= w.bits;
    return bits;
}

CControlDescriptor ButtonObject(const std::string& style) {
    const bool pushLike = Has(style, "BS_PUSHLIKE");
    // BS_RADIOBUTTON is not a substring of BS_AUTORADIOBUTTON, so both need a test; the same holds
    // for the check box words below. With BS_PUSHLIKE both blocks are passed over:
    // "BS_AUTORADIOBUTTON | BS_PUSHLIKE" ends as a push button.
    if ((Has(style, "BS_RADIOBUTTON") || Has(style, "BS_AUTORADIOBUTTON")) && !pushLike) {
        CControlDescriptor d = Object(FormObjectClass::RadioButton, SmallObject);
        d.radioChoice = true;
        d.alignTextLeft = CheckRadioBits(style);
        return d;
    }
    if ((Has(style, "BS_CHECKBOX") || Has(style, "BS_AUTOCHECKBOX") || Has(style, "BS_3STATE") ||
         Has(style, "BS_AUTO3STATE")) &&
        !pushLike) {
        CControlDescriptor d = Object(FormObjectClass::CheckBox, SmallObject);
        d.alignTextLeft = CheckRadioBits(style);
        return d;
    }
    CControlDescriptor d = Object(FormObjectClass::PushButton, SmallObject);
    d.defaultStyle = PushButtonBits(style);
    return d;
}

CControlDescriptor StaticObject(const CControlStatement& s) {
    // Bitmap and icon are settled before the caption is looked at, so they keep their placeholder
    // picture even when the caption is empty.
    if (Has(s.style, "SS_BITMAP")) {
        CControlDescriptor d = CustomObject("Static", s, SmallObject);
        d.bitmapId = BitmapPatternBitmapId;
        return d;
    }
    if (Has(s.style, "SS_ICON")) return IconObject();
    if (WithoutQuotes(s.caption).empty()) return CustomObject("Static", s, SmallObject);
    CControlDescriptor d = Object(FormObjectClass::Text, SmallObject);
    // The first match wins. SS_LEFT is also found inside SS_LEFTNOWORDWRAP, so that style aligns
    // left and, further down, adds its wrap bits: 0x100 | 0x0C = 0x10C.
    if (Has(s.style, "SS_LEFT"))
        d.alignment = TextAlignLeft;
    else if (Has(s.style, "SS_CENTER"))
        d.alignment = TextAlignCenter;
    else if (Has(s.style, "SS_RIGHT"))
        d.alignment = TextAlignRight;
    d.borderStyle = TextStaticBorder;
    if (Has(s.style, "SS_LEFTNOWORDWRAP")) d.borderStyle |= TextNoWordWrap;
    d.penWidth = -1;
    return d;
}

CControlDescriptor EditObject(const std::string& style) {
    CControlDescriptor d = Object(FormObjectClass::Edit, SmallObject);
    if (Has(style, "ES_LEFT"))
        d.alignment = EditAlignLeft;
    else if (Has(style, "ES_CENTER"))
        d.alignment = EditAlignCenter;
    else if (Has(style, "ES_RIGHT"))
        d.alignment = EditAlignRight;
    return d;
}

CControlDescriptor ScrollBarObject(const CControlStatement& s) {
    CControlDescriptor d = Object(FormObjectClass::ScrollBar, LargeObject);
    d.style = s.style;
    d.exStyle = s.exStyle;
    return d;
}

// A CONTROL statement: the object follows the window class.
CControlDescriptor ObjectForClass(const CControlStatement& s) {
    // Only the tests use the upper-cased copy; the custom object at the end shows the class name
    // as written. A class that merely contains a known name, such as "MyButton", takes that name's
    // rule.
    const std::string cls = AsciiUpper(s.className);
    if (Has(cls, "SYSTREEVIEW32")) return Object(FormObjectClass::TreeView, LargeObject);
    if (Has(cls, "SYSLISTVIEW32")) return Object(FormObjectClass::ListView, LargeObject);
    if (Has(cls, "BUTTON")) return ButtonObject(s.style);
    if (Has(cls, "COMBOBOX")) return Object(FormObjectClass::ComboBox, LargeObject);
    if (Has(cls, "SCROLLBAR")) return ScrollBarObject(s);
    if (Has(cls, "STATIC")) return StaticObject(s);
    if (Has(cls, "SYSTABCONTROL32")) return Object(FormObjectClass::TabControl, LargeObject);
    if (Has(cls, "MSCTLS_UPDOWN32")) return Object(FormObjectClass::UpDown, LargeObject);
    if (Has(cls, "MSCTLS_TRACKBAR32")) return Object(FormObjectClass::Slider, LargeObject);
    if (Has(cls, "MSCTLS_PROGRESS32")) return Object(FormObjectClass::Progress, LargeObject);
    return CustomObject(s.className, s, SmallObject);
}

// A static keyword: its alignment word is appended to the style.
CControlDescriptor StaticKeyword(CControlStatement s, const char* alignment) {
    // The statement is passed by value, so the caller's style stays as read. The appended word
    // also reaches the custom object that StaticObject returns for an empty caption.
    s.style += alignment;
    return StaticObject(s);
}

// Passes on only the style text. A BS_PUSHLIKE already in it still outweighs the appended word and
// makes a push button.
CControlDescriptor ButtonKeyword(const CControlStatement& s, const char* styleWord) {
    return ButtonObject(s.style + styleWord);
}

} // namespace

const char* GetFormObjectClassName(FormObjectClass objectClass) {
    // There is no default case, so a compiler that checks enum switches can report a newly added
    // class that has no name here.
    switch (objectClass) {
    case FormObjectClass::None:
        return "";
    case FormObjectClass::CheckBox:
        return "CCheckObEx";
    case FormObjectClass::RadioButton:
        return "CRadioObEx";
    case FormObjectClass::PushButton:
        return "CBtnCtrlOb";
    case FormObjectClass::ComboBox:
        return "CComboOb";
    case FormObjectClass::Edit:
        return "CEditCtrlOb";
    case FormObjectClass::ListBox:
        return "CListBoxOb";
    case FormObjectClass::GroupBox:
        return "CRectOb";
    case FormObjectClass::Icon:
        return "CGraphicOb";
    case FormObjectClass::Text:
        return "CTextOb";
    case FormObjectClass::Custom:
        return "CCustomOb";
    case FormObjectClass::ScrollBar:
        return "CScrollOb";
    case FormObjectClass::TreeView:
        return "CTreeCtrlObEx";
    case FormObjectClass::ListView:
        return "CListCtrlObEx";
    case FormObjectClass::TabControl:
        return "CTabCtrlObEx";
    case FormObjectClass::UpDown:
        return "CUpdownOb";
    case FormObjectClass::Slider:
        return "CSliderOb";
    case FormObjectClass::Progress:
        return "CProgressOb";
    }
    // Reached only by a value that matches no enumerator.
    return "";
}

CControlDescriptor ClassifyControl(const CControlStatement& s) {
    const std::string& k = s.keyword;
    // Must stay first: for a CONTROL statement the window class decides, not the keyword.
    if (Has(k, "CONTROL")) return ObjectForClass(s);
    if (Has(k, "LTEXT")) return StaticKeyword(s, " | SS_LEFT");
    if (Has(k, "CTEXT")) return StaticKeyword(s, " | SS_CENTER");
    if (Has(k, "RTEXT")) return StaticKeyword(s, " | SS_RIGHT");
    if (Has(k, "PUSHBUTTON") || Has(k, "PUSHBOX")) return ButtonObject(s.style);
    // Also catches AUTORADIOBUTTON, which contains this word, just as the next rule catches
    // AUTOCHECKBOX. ButtonObject treats the automatic and plain forms alike, so the plain style
    // word serves both.
    if (Has(k, "RADIOBUTTON")) return ButtonKeyword(s, "| BS_RADIOBUTTON");
    if (Has(k, "CHECKBOX")) return ButtonKeyword(s, "| BS_CHECKBOX");
    if (Has(k, "AUTO3STATE")) return ButtonKeyword(s, "| BS_AUTO3STATE");
    if (Has(k, "STATE3")) return ButtonKeyword(s, "| BS_3STATE");
    if (Has(k, "COMBOBOX")) return Object(FormObjectClass::ComboBox, LargeObject);
    if (Has(k, "EDITTEXT")) return EditObject(s.style);
    if (Has(k, "LISTBOX")) return Object(FormObjectClass::ListBox, SmallObject);
    if (Has(k, "GROUPBOX")) return Object(FormObjectClass::GroupBox, SmallObject);
    if (Has(k, "ICON")) return IconObject();
    if (Has(k, "SCROLLBAR")) return ScrollBarObject(s);
    // The default descriptor has class None, which callers take to mean that no object is created.
    return {};
}

CControlStatement ReadControlStatement(const CDialogItem& item) {
    CControlStatement s;
    s.keyword = AsciiUpper(item.GetKeyword().GetSymbolOrText());
    s.className = WithoutQuotes(item.GetClass().GetSymbolOrText());
    s.style = item.GetStyle().GetSymbolOrText();
    s.exStyle = item.GetExStyle().GetSymbolOrText();
    const CTransPiece& text = item.GetText();
    // The caption keeps its quotes here; StaticObject and ChooseItemObject each strip them from a
    // copy.
    s.caption = item.IsTranslated() ? text.GetTarget().GetSymbolOrText() : text.GetSource().GetSymbolOrText();
    return s;
}

CItemObjectChoice ChooseItemObject(const CDialogItem& item, LCID sourceLcid, LCID targetLcid) {
    CItemObjectChoice choice;
    const CControlStatement statement = ReadControlStatement(item);
    choice.descriptor = ClassifyControl(statement);
    const bool translated = item.IsTranslated();
    choice.font = translated ? FontSide::Target : FontSide::Source;
    // Without an object the caption stays empty and its code page 0; only descriptor and font are
    // set.
    if (choice.descriptor.objectClass == FormObjectClass::None) return choice;
    // Font and code page can differ: a translated item marked source = target takes its caption
    // from the target text and uses the target font, yet is decoded in the source code page.
    choice.captionLcid = translated && !item.IsSourceEqualsTarget() ? targetLcid : sourceLcid;
    // Quotes come off before decoding, so a quote that decoding may leave at either end is not
    // taken for a surrounding one.
    choice.caption = WithoutQuotes(statement.caption);
    if (item.GetControlKind() == ControlStatic || item.IsMultiLine())
        UnescapeText(choice.caption, choice.captionLcid);
    else
        CDialogItem::UnescapeText(choice.caption, choice.captionLcid, 1);
    return choice;
}
