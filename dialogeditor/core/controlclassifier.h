#pragma once
// The choice of a form object for a dialog control, by its RC keyword, window class and style text, and
// how that object is dressed: its minimum size, the style words the factories set, the caption it
// shows (decoded in the right code page) and the font it is drawn in. The editor's factory only
// instantiates what this describes.
#include <string>

#include "model/dialogitem.h"
#include "platform/core/win32types.h"
#include "platform/framework/geometry.h"

// The form object classes that stand for dialog controls.
enum class FormObjectClass {
    None,        // the keyword matches no rule: the control gets no object
    CheckBox,    // CCheckObEx
    RadioButton, // CRadioObEx
    PushButton,  // CBtnCtrlOb
    ComboBox,    // CComboOb
    Edit,        // CEditCtrlOb
    ListBox,     // CListBoxOb
    GroupBox,    // CRectOb
    Icon,        // CGraphicOb
    Text,        // CTextOb
    Custom,      // CCustomOb
    ScrollBar,   // CScrollOb
    TreeView,    // CTreeCtrlObEx
    ListView,    // CListCtrlObEx
    TabControl,  // CTabCtrlObEx
    UpDown,      // CUpdownOb
    Slider,      // CSliderOb
    Progress,    // CProgressOb
};

// The class name of the form object ("CCheckObEx", ...); empty for None.
const char* GetFormObjectClassName(FormObjectClass objectClass);

// The placeholder pictures: an icon's 32 x 32 picture and a bitmap static's 48 x 48 pattern.
constexpr int IconPlaceholderBitmapId = 3715;
constexpr int BitmapPatternBitmapId = 3726;

// Bits of a push-button object's Default word.
enum PushButtonStyleBits : DWORD {
    PushDefault = 0x01,
    PushOwnerDraw = 0x0B,
    PushIcon = 0x40,
    PushBitmap = 0x80,
    PushLeft = 0x100,
    PushRight = 0x200,
    PushCenter = 0x300,
    PushBottom = 0x800,
    PushVCenter = 0xC00,
    PushMultiLine = 0x2000,
};
// Bits of a check-box or radio-button object's AlignTextLeft word.
enum CheckRadioStyleBits : DWORD {
    CheckLeftText = 0x20,
    CheckMultiLine = 0x2000,
};
// A text object's Alignment values and BorderStyle bits.
enum TextAlignment : int { TextAlignLeft = 0, TextAlignRight = 2, TextAlignCenter = 6 };
enum TextBorderBits : DWORD { TextNoWordWrap = 0x0C, TextStaticBorder = 0x100 };
// An edit object's alignment values.
enum EditAlignment : int { EditAlignLeft = 0, EditAlignCenter = 1, EditAlignRight = 2 };

// One control statement as the view reads it: the RC keyword upper-cased, the class without one pair of
// surrounding quotes, the style and extended-style texts as written, the caption as chosen (quoted).
struct CControlStatement {
    std::string keyword;
    std::string className;
    std::string style;
    std::string exStyle;
    std::string caption;
};

// What the factory makes of one control statement.
struct CControlDescriptor {
    FormObjectClass objectClass = FormObjectClass::None;
    CSize minimumSize;
    DWORD defaultStyle = 0;       // push button: its Default word
    DWORD alignTextLeft = 0;      // check box and radio button
    int alignment = 0;            // text (TextAlignment) or edit (EditAlignment)
    DWORD borderStyle = 0;        // text
    int penWidth = 0;             // text: -1
    bool radioChoice = false;     // a radio button gets one choice entry that holds the caption
    std::string customClassLabel; // a custom object: the class label it shows
    std::string style;            // a custom or scroll-bar object: the style text (with the keyword's
    std::string exStyle;          // appended style word) and the extended-style text
    int bitmapId = 0;             // an icon's or bitmap static's placeholder picture
};

// The descriptor of a control statement: the first keyword rule that matches decides.
CControlDescriptor ClassifyControl(const CControlStatement& statement);

// The font an object is drawn in.
enum class FontSide { Source, Target };

// Everything the view needs to create one item's object.
struct CItemObjectChoice {
    CControlDescriptor descriptor;
    std::string caption; // quotes removed, escapes decoded, in the code page of `captionLcid`
    LCID captionLcid = 0;
    FontSide font = FontSide::Source;
};

// The statement of an item as the view reads it (the target text when the item is translated).
CControlStatement ReadControlStatement(const CDialogItem& item);
// Classifies the item and decodes its caption: escapes decoded fully for static texts and multi-line
// controls, else with line breaks and bells dropped; the target code page when the item is translated
// and not marked source = target, else the source code page; the target font when it is translated.
CItemObjectChoice ChooseItemObject(const CDialogItem& item, LCID sourceLcid, LCID targetLcid);
