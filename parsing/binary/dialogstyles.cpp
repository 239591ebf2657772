// The style texts of dialog templates read from binary modules: the names of a style's bits, as a
// resource script would write them, joined by "|". Each control class (and the dialog itself) has a
// table of names in the order they are written. A name whose value is 0 (WS_TILED, ES_LEFT, BS_TEXT,
// WS_EX_LEFT, SBS_HORZ, ...) always holds, as it does in a script; WS_OVERLAPPED alone is written
// only for a style of 0.
#include "parsing/binary/dialogstyles.h"

#include <iterator>

namespace {

// True only when every bit of a multi-bit value is present: 0x6 tested against 0x7 gives 0x6, so
// it fails. With bits of 0 it would hold for every style, which is why zero-valued names have
// their own test kind.
bool All(DWORD value, DWORD bits) {
    return (value & bits) == bits;
}

// How a name's mask is tested against the style.
enum class StyleTest {
    // For a one-bit mask this gives the same answer as All; the two differ only for masks of
    // several bits.
    Any,    // one of the mask's bits is set
    All,    // every bit of the mask is set
    // Any could never hold for a mask of 0, since the AND is always 0, so these names need a test
    // that ignores the mask.
    Always, // a name of value 0
    Zero,   // the whole style is 0
};

// One style name. Names of one group (a number other than 0, next to each other in the table) are
// alternatives: only the first that holds is written.
struct StyleName {
    // Read only by the Any and All tests; the Always and Zero rows carry 0 here.
    DWORD mask;
    StyleTest test;
    const char* name;
    // Rows that leave this out get 0 and are written independently of their neighbours. The
    // numbers have meaning only within one table, so different tables reuse 1 and 2.
    int group = 0;
};

using T = StyleTest;

// No row has a group, so synonyms and combined names are written beside their parts. A style of
// 0x80880000 gives "WS_POPUP|WS_BORDER|WS_SYSMENU|WS_TILED|WS_POPUPWINDOW", and 0x00020000 gives
// both WS_GROUP and WS_MINIMIZEBOX. A style of 0 gives "WS_OVERLAPPED|WS_TILED".
const StyleName kWindowStyles[] = {
    {0, T::Zero, "WS_OVERLAPPED"},
    {0x80000000, T::Any, "WS_POPUP"},
    {0x40000000, T::Any, "WS_CHILD"},
    {0x20000000, T::Any, "WS_MINIMIZE"},
    {0x10000000, T::Any, "WS_VISIBLE"},
    {0x08000000, T::Any, "WS_DISABLED"},
    {0x04000000, T::Any, "WS_CLIPSIBLINGS"},
    {0x02000000, T::Any, "WS_CLIPCHILDREN"},
    {0x01000000, T::Any, "WS_MAXIMIZE"},
    {0x00C00000, T::All, "WS_CAPTION"},
    {0x00800000, T::Any, "WS_BORDER"},
    {0x00400000, T::Any, "WS_DLGFRAME"},
    {0x00200000, T::Any, "WS_VSCROLL"},
    {0x00100000, T::Any, "WS_HSCROLL"},
    {0x00080000, T::Any, "WS_SYSMENU"},
    {0x00040000, T::Any, "WS_THICKFRAME"},
    {0x00020000, T::Any, "WS_GROUP"},
    {0x00010000, T::Any, "WS_TABSTOP"},
    {0x00020000, T::Any, "WS_MINIMIZEBOX"},
    {0x00010000, T::Any, "WS_MAXIMIZEBOX"},
    {0, T::Always, "WS_TILED"},
    {0x20000000, T::Any, "WS_ICONIC"},
    {0x00040000, T::Any, "WS_SIZEBOX"},
    {0x00CF0000, T::All, "WS_TILEDWINDOW"},
    {0x00CF0000, T::All, "WS_OVERLAPPEDWINDOW"},
    {0x80880000, T::All, "WS_POPUPWINDOW"},
    {0x40000000, T::Any, "WS_CHILDWINDOW"},
    {0x0001, T::Any, "DS_ABSALIGN"},
    {0x0002, T::Any, "DS_SYSMODAL"},
    {0x0020, T::Any, "DS_LOCALEDIT"},
    {0x0040, T::Any, "DS_SETFONT"},
    {0x0080, T::Any, "DS_MODALFRAME"},
    {0x0100, T::Any, "DS_NOIDLEMSG"},
    {0x0200, T::Any, "DS_SETFOREGROUND"},
    {0x0004, T::Any, "DS_3DLOOK"},
    {0x0008, T::Any, "DS_FIXEDSYS"},
    {0x0010, T::Any, "DS_NOFAILCREATE"},
    {0x0400, T::Any, "DS_CONTROL"},
    {0x0800, T::Any, "DS_CENTER"},
    {0x1000, T::Any, "DS_CENTERMOUSE"},
    {0x2000, T::Any, "DS_CONTEXTHELP"},
};

// Within a group, a mask must stand before the masks contained in it, or the shorter one would
// win. For 0x9, BS_OWNERDRAW (0xB) fails and BS_AUTORADIOBUTTON is written, after which the rest
// of group 4 is skipped; with BS_USERBUTTON (0x8) placed first, that name would be written
// instead. The Always row closes group 4 as its fallback, so it has to stay last.
const StyleName kButtonStyles[] = {
    {0x20, T::Any, "BS_RIGHTBUTTON"},       {0x8000, T::Any, "BS_FLAT"},
    {0x4000, T::Any, "BS_NOTIFY"},          {0x2000, T::Any, "BS_MULTILINE"},
    {0x1000, T::Any, "BS_PUSHLIKE"},        {0xC00, T::All, "BS_VCENTER", 1},
    {0x800, T::Any, "BS_BOTTOM", 1},        {0x400, T::Any, "BS_TOP", 1},
    {0x300, T::All, "BS_CENTER", 2},        {0x200, T::Any, "BS_RIGHT", 2},
    {0x100, T::Any, "BS_LEFT", 2},          {0x80, T::Any, "BS_BITMAP", 3},
    {0x40, T::Any, "BS_ICON", 3},           {0, T::Always, "BS_TEXT"},
    {0x20, T::Any, "BS_LEFTTEXT"},          {0xB, T::All, "BS_OWNERDRAW", 4},
    {0x9, T::All, "BS_AUTORADIOBUTTON", 4}, {0x8, T::Any, "BS_USERBUTTON", 4},
    {0x7, T::All, "BS_GROUPBOX", 4},        {0x6, T::All, "BS_AUTO3STATE", 4},
    {0x5, T::All, "BS_3STATE", 4},          {0x4, T::Any, "BS_RADIOBUTTON", 4},
    {0x3, T::All, "BS_AUTOCHECKBOX", 4},    {0x2, T::Any, "BS_CHECKBOX", 4},
    {0x1, T::Any, "BS_DEFPUSHBUTTON", 4},   {0, T::Always, "BS_PUSHBUTTON", 4},
};

const StyleName kEditStyles[] = {
    {0, T::Always, "ES_LEFT"},         {0x1, T::Any, "ES_CENTER"},       {0x2, T::Any, "ES_RIGHT"},
    {0x4, T::Any, "ES_MULTILINE"},     {0x8, T::Any, "ES_UPPERCASE"},    {0x10, T::Any, "ES_LOWERCASE"},
    {0x20, T::Any, "ES_PASSWORD"},     {0x40, T::Any, "ES_AUTOVSCROLL"}, {0x80, T::Any, "ES_AUTOHSCROLL"},
    {0x100, T::Any, "ES_NOHIDESEL"},   {0x400, T::Any, "ES_OEMCONVERT"}, {0x800, T::Any, "ES_READONLY"},
    {0x1000, T::Any, "ES_WANTRETURN"}, {0x2000, T::Any, "ES_NUMBER"},
};

// The type in the low five bits is a number, not a set of flags, so group 2 runs from the highest
// value down. For 0xC, the rows from 0x1F to 0xD fail and SS_LEFTNOWORDWRAP is written;
// SS_GRAYFRAME (0x8) and SS_BLACKRECT (0x4) would hold as well but come later in the group.
// SS_LEFT is reached only when no other type matched.
const StyleName kStaticStyles[] = {
    {0x80, T::Any, "SS_NOPREFIX"},
    {0x100, T::Any, "SS_NOTIFY"},
    {0x200, T::Any, "SS_CENTERIMAGE"},
    {0x400, T::Any, "SS_RIGHTJUST"},
    {0x800, T::Any, "SS_REALSIZEIMAGE"},
    {0x1000, T::Any, "SS_SUNKEN"},
    {0xC000, T::All, "SS_WORDELLIPSIS", 1},
    {0x4000, T::Any, "SS_ENDELLIPSIS", 1},
    {0x8000, T::Any, "SS_PATHELLIPSIS", 1},
    // Exactly one type name.
    {0x1F, T::All, "SS_TYPEMASK", 2},
    {0x12, T::All, "SS_ETCHEDFRAME", 2},
    {0x11, T::All, "SS_ETCHEDVERT", 2},
    {0x10, T::Any, "SS_ETCHEDHORZ", 2},
    {0xF, T::All, "SS_ENHMETAFILE", 2},
    {0xE, T::All, "SS_BITMAP", 2},
    {0xD, T::All, "SS_OWNERDRAW", 2},
    {0xC, T::All, "SS_LEFTNOWORDWRAP", 2},
    {0xB, T::All, "SS_SIMPLE", 2},
    {0xA, T::All, "SS_USERITEM", 2},
    {0x9, T::All, "SS_WHITEFRAME", 2},
    {0x8, T::Any, "SS_GRAYFRAME", 2},
    {0x7, T::All, "SS_BLACKFRAME", 2},
    {0x6, T::All, "SS_WHITERECT", 2},
    {0x5, T::All, "SS_GRAYRECT", 2},
    {0x4, T::Any, "SS_BLACKRECT", 2},
    {0x3, T::All, "SS_ICON", 2},
    {0x2, T::Any, "SS_RIGHT", 2},
    {0x1, T::Any, "SS_CENTER", 2},
    {0, T::Always, "SS_LEFT", 2},
};

// LBS_STANDARD also needs the WS_BORDER and WS_VSCROLL bits (0xA00000), so it is found only if the
// caller passes the whole style and not just the low word. There is no Always row, so a style of 0
// gives an empty text.
const StyleName kListBoxStyles[] = {
    {0x1, T::Any, "LBS_NOTIFY"},
    {0x2, T::Any, "LBS_SORT"},
    {0x4, T::Any, "LBS_NOREDRAW"},
    {0x8, T::Any, "LBS_MULTIPLESEL"},
    {0x10, T::Any, "LBS_OWNERDRAWFIXED"},
    {0x20, T::Any, "LBS_OWNERDRAWVARIABLE"},
    {0x40, T::Any, "LBS_HASSTRINGS"},
    {0x80, T::Any, "LBS_USETABSTOPS"},
    {0x100, T::Any, "LBS_NOINTEGRALHEIGHT"},
    {0x200, T::Any, "LBS_MULTICOLUMN"},
    {0x400, T::Any, "LBS_WANTKEYBOARDINPUT"},
    {0x800, T::Any, "LBS_EXTENDEDSEL"},
    {0x1000, T::Any, "LBS_DISABLENOSCROLL"},
    {0x2000, T::Any, "LBS_NODATA"},
    {0x4000, T::Any, "LBS_NOSEL"},
    {0xA00003, T::All, "LBS_STANDARD"},
};

// Several names share one value, and all of them are written: 0x2 gives
// "SBS_HORZ|SBS_TOPALIGN|SBS_LEFTALIGN|SBS_SIZEBOXTOPLEFTALIGN".
const StyleName kScrollBarStyles[] = {
    {0, T::Always, "SBS_HORZ"},
    {0x1, T::Any, "SBS_VERT"},
    {0x2, T::Any, "SBS_TOPALIGN"},
    {0x2, T::Any, "SBS_LEFTALIGN"},
    {0x4, T::Any, "SBS_BOTTOMALIGN"},
    {0x4, T::Any, "SBS_RIGHTALIGN"},
    {0x2, T::Any, "SBS_SIZEBOXTOPLEFTALIGN"},
    {0x4, T::Any, "SBS_SIZEBOXBOTTOMRIGHTALIGN"},
    {0x8, T::Any, "SBS_SIZEBOX"},
    {0x10, T::Any, "SBS_SIZEGRIP"},
};

// The rows have no group, so 0x3 writes CBS_SIMPLE, CBS_DROPDOWN and CBS_DROPDOWNLIST together;
// ORed, they still make 0x3.
const StyleName kComboBoxStyles[] = {
    {0x1, T::Any, "CBS_SIMPLE"},
    {0x2, T::Any, "CBS_DROPDOWN"},
    {0x3, T::All, "CBS_DROPDOWNLIST"},
    {0x10, T::Any, "CBS_OWNERDRAWFIXED"},
    {0x20, T::Any, "CBS_OWNERDRAWVARIABLE"},
    {0x40, T::Any, "CBS_AUTOHSCROLL"},
    {0x80, T::Any, "CBS_OEMCONVERT"},
    {0x100, T::Any, "CBS_SORT"},
    {0x200, T::Any, "CBS_HASSTRINGS"},
    {0x400, T::Any, "CBS_NOINTEGRALHEIGHT"},
    {0x800, T::Any, "CBS_DISABLENOSCROLL"},
    {0x2000, T::Any, "CBS_UPPERCASE"},
    {0x4000, T::Any, "CBS_LOWERCASE"},
};

// Combined names follow their parts: 0x300 writes WS_EX_WINDOWEDGE and WS_EX_CLIENTEDGE, and later
// WS_EX_OVERLAPPEDWINDOW too.
const StyleName kExStyles[] = {
    {0x1, T::Any, "WS_EX_DLGMODALFRAME"},     {0x4, T::Any, "WS_EX_NOPARENTNOTIFY"},
    {0x8, T::Any, "WS_EX_TOPMOST"},           {0x10, T::Any, "WS_EX_ACCEPTFILES"},
    {0x20, T::Any, "WS_EX_TRANSPARENT"},      {0x40, T::Any, "WS_EX_MDICHILD"},
    {0x80, T::Any, "WS_EX_TOOLWINDOW"},       {0x100, T::Any, "WS_EX_WINDOWEDGE"},
    {0x200, T::Any, "WS_EX_CLIENTEDGE"},      {0x400, T::Any, "WS_EX_CONTEXTHELP"},
    {0x1000, T::Any, "WS_EX_RIGHT"},          {0, T::Always, "WS_EX_LEFT"},
    {0x2000, T::Any, "WS_EX_RTLREADING"},     {0, T::Always, "WS_EX_LTRREADING"},
    {0x4000, T::Any, "WS_EX_LEFTSCROLLBAR"},  {0, T::Always, "WS_EX_RIGHTSCROLLBAR"},
    {0x10000, T::Any, "WS_EX_CONTROLPARENT"}, {0x20000, T::Any, "WS_EX_STATICEDGE"},
    {0x40000, T::Any, "WS_EX_APPWINDOW"},     {0x300, T::All, "WS_EX_OVERLAPPEDWINDOW"},
    {0x188, T::All, "WS_EX_PALETTEWINDOW"},
};

// The table of a class ordinal (0: the dialog itself).
struct ClassTable {
    int ordinal;
    const StyleName* first;
    // One past the last row, as std::end gives it.
    const StyleName* last;
};

// The control tables hold no general window styles; those names come only from the table of
// ordinal 0. A class added here also needs its case in GetClassKeyword, or it is written as
// CONTROL.
const ClassTable kClassTables[] = {
    {0, std::begin(kWindowStyles), std::end(kWindowStyles)},
    {0x80, std::begin(kButtonStyles), std::end(kButtonStyles)},
    {0x81, std::begin(kEditStyles), std::end(kEditStyles)},
    {0x82, std::begin(kStaticStyles), std::end(kStaticStyles)},
    {0x83, std::begin(kListBoxStyles), std::end(kListBoxStyles)},
    {0x84, std::begin(kScrollBarStyles), std::end(kScrollBarStyles)},
    {0x85, std::begin(kComboBoxStyles), std::end(kComboBoxStyles)},
};

bool Holds(const StyleName& entry, DWORD style) {
    switch (entry.test) {
    case StyleTest::Any:
        return (style & entry.mask) != 0;
    case StyleTest::All:
        return All(style, entry.mask);
    case StyleTest::Always:
        return true;
    case StyleTest::Zero:
        return style == 0;
    }
    // Reached only for a value outside the enumeration; such a row is never written.
    return false;
}

// The names of a table that hold for the style, joined by "|".
std::string NamesOf(const StyleName* first, const StyleName* last, DWORD style) {
    std::string text;
    int decided = 0; // the group whose name is written already
    for (const StyleName* entry = first; entry != last; ++entry) {
        // The group is checked before the test, so once a group has its name, its later rows are
        // skipped even if their bits are set.
        if ((entry->group != 0 && entry->group == decided) || !Holds(*entry, style)) continue;
        if (!text.empty()) text += '|';
        text += entry->name;
        // An ungrouped name resets this to 0, and a name of another group replaces it. That is why
        // the rows of a group must be adjacent: a name written between them would let a second
        // alternative through.
        decided = entry->group;
    }
    return text;
}

} // namespace

std::string CDialogStyleNames::GetStyleNames(DWORD style, int classOrdinal) {
    // Only the low word of the ordinal is compared, so 0xFFFF0080 finds the button table.
    for (const ClassTable& table : kClassTables)
        if (table.ordinal == (classOrdinal & 0xFFFF)) return NamesOf(table.first, table.last, style);
    // An unknown class gives the same empty text as a known class with no matching name, so
    // callers can't tell the two apart.
    return std::string();
}

// Never empty, because of the Always rows: 0 gives
// "WS_EX_LEFT|WS_EX_LTRREADING|WS_EX_RIGHTSCROLLBAR".
std::string CDialogStyleNames::GetExStyleNames(DWORD exStyle) {
    return NamesOf(std::begin(kExStyles), std::end(kExStyles), exStyle);
}

std::string CDialogStyleNames::GetClassKeyword(int classOrdinal, DWORD style) {
    switch (classOrdinal & 0xFF) {
    case 0x80:
        // Only the group box is told apart by its style. Other buttons, check boxes and radio
        // buttons included, share PUSHBUTTON, and their kind shows only in the text from
        // GetStyleNames.
        return All(style, 0x7) ? "GROUPBOX" : "PUSHBUTTON";
    case 0x81:
        return "EDITTEXT";
    case 0x82:
        // The alignment isn't looked at: centred and right-aligned texts get this keyword too.
        return "LTEXT";
    case 0x83:
        return "LISTBOX";
    case 0x84:
        return "SCROLLBAR";
    case 0x85:
        return "COMBOBOX";
    // Also taken for ordinal 0, the dialog itself.
    default:
        return "CONTROL";
    }
}
