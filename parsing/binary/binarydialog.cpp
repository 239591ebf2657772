// Dialog templates of binary modules: a dialog record becomes a dialog resource shaped as a resource
// script would have given it (texts for the numbers, style names for the style bits, a keyword per
// control), with the template's raw fields kept beside the texts for writing the module back.
#include "model/dialogresource.h"
#include "parsing/binary/binarybridge.h"

namespace {

// True only when value has all of the mask's bits, whereas a plain `s & mask` holds when one of
// them is set. Names that stand for several bits need this test: 0x00800000 passes `& 0x00C00000`
// but fails All, so a border alone is not called a caption.
bool All(DWORD value, DWORD bits) { return (value & bits) == bits; }

// The joining rule of the style texts: names separated by "|", none at either end.
std::string Join(const std::string& names)
{
    // pop_back below is undefined on an empty string, so a style without names has to leave here.
    if (names.empty())
        return names;
    // The callers put a space after each name, the last one included, so the swap leaves one
    // separator too many and pop_back drops it: "WS_CHILD WS_VISIBLE " becomes
    // "WS_CHILD|WS_VISIBLE". Names must therefore contain no spaces.
    std::string text = names;
    for (char& c : text)
        if (c == ' ')
            c = '|';
    text.pop_back();
    return text;
}

} // namespace

// Names the bits of a style according to the window class that gives them their meaning, since the
// low word is read differently by each class. Ordinal 0 stands for the dialog itself or a class
// given by text; 0x80 to 0x85 are the predefined button, edit, static, list box, scroll bar and
// combo box classes. Another ordinal gives an empty text. The class tables name no WS_ bits, so
// for those controls the window bits stay only in the raw style.
std::string CBinaryBridge::GetStyleNames(DWORD s, int classOrdinal)
{
    std::string t;
    auto add = [&t](bool test, const char* name) {
        if (test) {
            t += name;
            t += ' ';
        }
    };
    switch (classOrdinal & 0xFFFF) {
    case 0:
        // The constant is zero and cannot be tested as a bit, so it is named only when nothing at
        // all is set.
        add(s == 0, "WS_OVERLAPPED");
        add(s & 0x80000000, "WS_POPUP");
        add(s & 0x40000000, "WS_CHILD");
        add(s & 0x20000000, "WS_MINIMIZE");
        add(s & 0x10000000, "WS_VISIBLE");
        add(s & 0x08000000, "WS_DISABLED");
        add(s & 0x04000000, "WS_CLIPSIBLINGS");
        add(s & 0x02000000, "WS_CLIPCHILDREN");
        add(s & 0x01000000, "WS_MAXIMIZE");
        // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so 0x00C00000 yields all three names.
        add(All(s, 0x00C00000), "WS_CAPTION");
        add(s & 0x00800000, "WS_BORDER");
        add(s & 0x00400000, "WS_DLGFRAME");
        add(s & 0x00200000, "WS_VSCROLL");
        add(s & 0x00100000, "WS_HSCROLL");
        add(s & 0x00080000, "WS_SYSMENU");
        add(s & 0x00040000, "WS_THICKFRAME");
        add(s & 0x00020000, "WS_GROUP");
        add(s & 0x00010000, "WS_TABSTOP");
        // These two share their bits with WS_GROUP and WS_TABSTOP above. The value alone does not
        // tell which is meant, so both names are written; combining them again gives the same
        // bits.
        add(s & 0x00020000, "WS_MINIMIZEBOX");
        add(s & 0x00010000, "WS_MAXIMIZEBOX");
        // Another zero constant, written every time; it adds no bit and keeps the text for ordinal
        // 0 from being empty. A style of 0 gives "WS_OVERLAPPED|WS_TILED".
        add(true, "WS_TILED");
        add(s & 0x20000000, "WS_ICONIC");
        add(s & 0x00040000, "WS_SIZEBOX");
        // The mask joins caption, system menu, thick frame and both the minimize and maximize
        // boxes; if one is absent, neither combined name appears.
        if (All(s, 0x00CF0000)) {
            add(true, "WS_TILEDWINDOW");
            add(true, "WS_OVERLAPPEDWINDOW");
        }
        add(All(s, 0x80880000), "WS_POPUPWINDOW");
        add(s & 0x40000000, "WS_CHILDWINDOW");
        add(s & 0x0001, "DS_ABSALIGN");
        add(s & 0x0002, "DS_SYSMODAL");
        add(s & 0x0020, "DS_LOCALEDIT");
        add(s & 0x0040, "DS_SETFONT");
        add(s & 0x0080, "DS_MODALFRAME");
        add(s & 0x0100, "DS_NOIDLEMSG");
        add(s & 0x0200, "DS_SETFOREGROUND");
        add(s & 0x0004, "DS_3DLOOK");
        add(s & 0x0008, "DS_FIXEDSYS");
        add(s & 0x0010, "DS_NOFAILCREATE");
        add(s & 0x0400, "DS_CONTROL");
        add(s & 0x0800, "DS_CENTER");
        add(s & 0x1000, "DS_CENTERMOUSE");
        add(s & 0x2000, "DS_CONTEXTHELP");
        break;
    case 0x80:
        add(s & 0x20, "BS_RIGHTBUTTON");
        add(s & 0x8000, "BS_FLAT");
        add(s & 0x4000, "BS_NOTIFY");
        add(s & 0x2000, "BS_MULTILINE");
        add(s & 0x1000, "BS_PUSHLIKE");
        // Vertical alignment is a two-bit field in which centred is top and bottom together. The
        // combined value has to be tested first, or 0xC00 would be named BS_BOTTOM.
        if (All(s, 0xC00))
            add(true, "BS_VCENTER");
        else if (s & 0x800)
            add(true, "BS_BOTTOM");
        else if (s & 0x400)
            add(true, "BS_TOP");
        // Horizontal alignment follows the same pattern: 0x300 is centred, and the single bits
        // count only when the other is clear.
        if (All(s, 0x300))
            add(true, "BS_CENTER");
        else if (s & 0x200)
            add(true, "BS_RIGHT");
        else if (s & 0x100)
            add(true, "BS_LEFT");
        if (s & 0x80)
            add(true, "BS_BITMAP");
        else if (s & 0x40)
            add(true, "BS_ICON");
        add(true, "BS_TEXT");
        add(s & 0x20, "BS_LEFTTEXT");
        // The button type is a number in the low four bits, not a set of flags, so exactly one
        // name is chosen and the larger patterns are tried before those they contain. For 0x6 the
        // tests for 0xB, 0x9, 0x8 and 0x7 fail and BS_AUTO3STATE is taken; testing 0x2 earlier
        // would have called it BS_CHECKBOX.
        if (All(s, 0xB))
            add(true, "BS_OWNERDRAW");
        else if (All(s, 0x9))
            add(true, "BS_AUTORADIOBUTTON");
        else if (s & 0x8)
            add(true, "BS_USERBUTTON");
        else if (All(s, 0x7))
            add(true, "BS_GROUPBOX");
        else if (All(s, 0x6))
            add(true, "BS_AUTO3STATE");
        else if (All(s, 0x5))
            add(true, "BS_3STATE");
        else if (s & 0x4)
            add(true, "BS_RADIOBUTTON");
        else if (All(s, 0x3))
            add(true, "BS_AUTOCHECKBOX");
        else if (s & 0x2)
            add(true, "BS_CHECKBOX");
        else if (s & 0x1)
            add(true, "BS_DEFPUSHBUTTON");
        else
            add(true, "BS_PUSHBUTTON");
        break;
    // ES_LEFT is zero and always leads, and the table order then fixes the order of the names:
    // 0x880 gives "ES_LEFT|ES_AUTOHSCROLL|ES_READONLY".
    case 0x81: {
        add(true, "ES_LEFT");
        static const std::pair<DWORD, const char*> bits[] = {
            {0x1, "ES_CENTER"},      {0x2, "ES_RIGHT"},       {0x4, "ES_MULTILINE"},  {0x8, "ES_UPPERCASE"},
            {0x10, "ES_LOWERCASE"},  {0x20, "ES_PASSWORD"},   {0x40, "ES_AUTOVSCROLL"}, {0x80, "ES_AUTOHSCROLL"},
            {0x100, "ES_NOHIDESEL"}, {0x400, "ES_OEMCONVERT"}, {0x800, "ES_READONLY"}, {0x1000, "ES_WANTRETURN"},
            {0x2000, "ES_NUMBER"}};
        for (const auto& [bit, name] : bits)
            add(s & bit, name);
        break;
    }
    case 0x82: {
        add(s & 0x80, "SS_NOPREFIX");
        add(s & 0x100, "SS_NOTIFY");
        add(s & 0x200, "SS_CENTERIMAGE");
        add(s & 0x400, "SS_RIGHTJUST");
        add(s & 0x800, "SS_REALSIZEIMAGE");
        add(s & 0x1000, "SS_SUNKEN");
        // The ellipsis kind is a two-bit field. With both bits set it is a kind of its own, so the
        // single names are kept out of that case.
        if (All(s, 0xC000)) {
            add(true, "SS_WORDELLIPSIS");
        } else {
            add(s & 0x4000, "SS_ENDELLIPSIS");
            add(s & 0x8000, "SS_PATHELLIPSIS");
        }
        // Exactly one type name: the first test that holds.
        struct Type {
            DWORD bits;
            // Chooses between "every bit of the mask" and "at least one". The entries with false
            // have a single-bit mask, where both tests agree; a mask of several bits needs true.
            bool all;
            const char* name;
        };
        // The order matters, because the search stops at the first match and a small mask also
        // fits larger values. For 0xD the entries down to 0xE fail and SS_OWNERDRAW matches; with
        // 0x1 placed first, it would be named SS_CENTER. A new entry belongs at its place in
        // descending order.
        static const Type types[] = {
            {0x1F, true, "SS_TYPEMASK"},     {0x12, true, "SS_ETCHEDFRAME"}, {0x11, true, "SS_ETCHEDVERT"},
            {0x10, false, "SS_ETCHEDHORZ"},  {0xF, true, "SS_ENHMETAFILE"},  {0xE, true, "SS_BITMAP"},
            {0xD, true, "SS_OWNERDRAW"},     {0xC, true, "SS_LEFTNOWORDWRAP"}, {0xB, true, "SS_SIMPLE"},
            {0xA, true, "SS_USERITEM"},      {0x9, true, "SS_WHITEFRAME"},   {0x8, false, "SS_GRAYFRAME"},
            {0x7, true, "SS_BLACKFRAME"},    {0x6, true, "SS_WHITERECT"},    {0x5, true, "SS_GRAYRECT"},
            {0x4, false, "SS_BLACKRECT"},    {0x3, true, "SS_ICON"},         {0x2, false, "SS_RIGHT"},
            {0x1, false, "SS_CENTER"}};
        // Stays when none of the five low bits is set, as SS_LEFT is the zero type.
        const char* name = "SS_LEFT";
        for (const Type& type : types)
            if (type.all ? All(s, type.bits) : (s & type.bits) != 0) {
                name = type.name;
                break;
            }
        add(true, name);
        break;
    }
    case 0x83: {
        // The position in the array is the bit number: index 10 is 0x400, LBS_WANTKEYBOARDINPUT.
        // Inserting or reordering a name shifts the meaning of those after it, and the loop's
        // limit of 15 must match the length.
        static const char* const names[] = {
            "LBS_NOTIFY",         "LBS_SORT",           "LBS_NOREDRAW",          "LBS_MULTIPLESEL",
            "LBS_OWNERDRAWFIXED", "LBS_OWNERDRAWVARIABLE", "LBS_HASSTRINGS",     "LBS_USETABSTOPS",
            "LBS_NOINTEGRALHEIGHT", "LBS_MULTICOLUMN",  "LBS_WANTKEYBOARDINPUT", "LBS_EXTENDEDSEL",
            "LBS_DISABLENOSCROLL", "LBS_NODATA",        "LBS_NOSEL"};
        for (int i = 0; i < 15; ++i)
            add(s & (DWORD(1) << i), names[i]);
        // The standard list box mixes class bits with window bits: LBS_NOTIFY and LBS_SORT (0x3)
        // plus WS_BORDER and WS_VSCROLL (0xA00000).
        add(All(s, 0xA00003), "LBS_STANDARD");
        break;
    }
    case 0x84:
        add(true, "SBS_HORZ");
        add(s & 0x1, "SBS_VERT");
        // One bit means top for a horizontal bar and left for a vertical one, so both names are
        // given whatever the orientation; the 0x4 bit below does the same for bottom and right.
        if (s & 0x2) {
            add(true, "SBS_TOPALIGN");
            add(true, "SBS_LEFTALIGN");
        }
        if (s & 0x4) {
            add(true, "SBS_BOTTOMALIGN");
            add(true, "SBS_RIGHTALIGN");
        }
        add(s & 0x2, "SBS_SIZEBOXTOPLEFTALIGN");
        add(s & 0x4, "SBS_SIZEBOXBOTTOMRIGHTALIGN");
        add(s & 0x8, "SBS_SIZEBOX");
        add(s & 0x10, "SBS_SIZEGRIP");
        break;
    case 0x85:
        add(s & 0x1, "CBS_SIMPLE");
        add(s & 0x2, "CBS_DROPDOWN");
        // The drop-down list is both lower bits together and is added to their names, so 0x3 gives
        // "CBS_SIMPLE|CBS_DROPDOWN|CBS_DROPDOWNLIST".
        add(All(s, 0x3), "CBS_DROPDOWNLIST");
        add(s & 0x10, "CBS_OWNERDRAWFIXED");
        add(s & 0x20, "CBS_OWNERDRAWVARIABLE");
        add(s & 0x40, "CBS_AUTOHSCROLL");
        add(s & 0x80, "CBS_OEMCONVERT");
        add(s & 0x100, "CBS_SORT");
        add(s & 0x200, "CBS_HASSTRINGS");
        add(s & 0x400, "CBS_NOINTEGRALHEIGHT");
        add(s & 0x800, "CBS_DISABLENOSCROLL");
        add(s & 0x2000, "CBS_UPPERCASE");
        add(s & 0x4000, "CBS_LOWERCASE");
        break;
    default:
        break;
    }
    return Join(t);
}

// Works like GetStyleNames but needs no class, as extended bits mean the same for every window.
// Three names stand for zero values and are always written, so the result is never empty: 0 gives
// "WS_EX_LEFT|WS_EX_LTRREADING|WS_EX_RIGHTSCROLLBAR".
std::string CBinaryBridge::GetExStyleNames(DWORD s)
{
    std::string t;
    auto add = [&t](bool test, const char* name) {
        if (test) {
            t += name;
            t += ' ';
        }
    };
    add(s & 0x1, "WS_EX_DLGMODALFRAME");
    add(s & 0x4, "WS_EX_NOPARENTNOTIFY");
    add(s & 0x8, "WS_EX_TOPMOST");
    add(s & 0x10, "WS_EX_ACCEPTFILES");
    add(s & 0x20, "WS_EX_TRANSPARENT");
    add(s & 0x40, "WS_EX_MDICHILD");
    add(s & 0x80, "WS_EX_TOOLWINDOW");
    add(s & 0x100, "WS_EX_WINDOWEDGE");
    add(s & 0x200, "WS_EX_CLIENTEDGE");
    add(s & 0x400, "WS_EX_CONTEXTHELP");
    add(s & 0x1000, "WS_EX_RIGHT");
    add(true, "WS_EX_LEFT");
    add(s & 0x2000, "WS_EX_RTLREADING");
    add(true, "WS_EX_LTRREADING");
    add(s & 0x4000, "WS_EX_LEFTSCROLLBAR");
    add(true, "WS_EX_RIGHTSCROLLBAR");
    add(s & 0x10000, "WS_EX_CONTROLPARENT");
    add(s & 0x20000, "WS_EX_STATICEDGE");
    add(s & 0x40000, "WS_EX_APPWINDOW");
    // The two combined names need all their parts: 0x300 is window edge and client edge, 0x188 is
    // window edge, tool window and topmost.
    add(All(s, 0x300), "WS_EX_OVERLAPPEDWINDOW");
    add(All(s, 0x188), "WS_EX_PALETTEWINDOW");
    return Join(t);
}

// Picks the script keyword from the class ordinal. The style matters only for buttons, to set
// group boxes apart; check boxes and radio buttons also become PUSHBUTTON, and static controls
// LTEXT whatever their alignment. The finer type is found in the style names.
std::string CBinaryBridge::GetClassKeyword(int classOrdinal, DWORD style)
{
    switch (classOrdinal & 0xFF) {
    case 0x80:
        return All(style, 0x7) ? "GROUPBOX" : "PUSHBUTTON";
    case 0x81:
        return "EDITTEXT";
    case 0x82:
        return "LTEXT";
    case 0x83:
        return "LISTBOX";
    case 0x84:
        return "SCROLLBAR";
    case 0x85:
        return "COMBOBOX";
    default:
        return "CONTROL";
    }
}

// Converts in three steps: the raw header, the dialog's own texts, then one item per control.
// Returns none for a record that was not loaded or has no item, since the item supplies the
// dialog's name. The result is a bare pointer from new, so the caller has to take ownership.
CDialogResource* CBinaryBridge::ImportDialog(CDialogWin32& record)
{
    if (!record.m_bLoaded || !record.m_pItem)
        return nullptr;
    auto number = [this](long value) { return MakePiece(std::to_string(value)); };
    auto* dialog = new CDialogResource(0, MakePiece(CopyPluginString(record.m_pItem->m_strDisplay)));
    dialog->SetFromScript(false);
    dialog->GetCoordinates() = CTransCoord(number(record.m_x), number(record.m_y), number(record.m_cx), number(record.m_cy));

    CBinaryDialogHeader& h = dialog->header;
    h.menuName = CopyPluginString(record.m_strMenu);
    h.className = CopyPluginString(record.m_strClass);
    h.faceName = CopyPluginString(record.m_strFont);
    h.templateVersion = record.m_wDlgVer;
    h.signature = record.m_wSignature;
    h.helpId = record.m_dwHelpID;
    h.menuId = record.m_wMenuId;
    h.classId = record.m_wClassId;
    h.pointSize = record.m_wPointSize;
    h.weight = record.m_wWeight;
    h.italic = record.m_bItalic;
    h.charset = record.m_bCharSet;
    h.style = record.m_dwStyle;
    h.exStyle = record.m_dwExStyle;
    h.menuIsNumeric = record.m_bMenuOrdinal ? 1 : 0;
    h.classIsNumeric = record.m_bClassOrdinal ? 1 : 0;
    // This is the count the template states, not the number of items built below; a null control
    // entry is skipped there without lowering it.
    h.controlCount = record.m_wItemCount;

    dialog->GetStyle() = MakePiece(GetStyleNames(record.m_dwStyle, 0));
    dialog->GetExStyle() = MakePiece(GetExStyleNames(record.m_dwExStyle));
    const std::string title = CopyPluginString(record.m_strTitle);
    // Escaping comes before quoting, so the enclosing quotes are not part of the text that is
    // escaped. A caption still empty after AddQuotes is set to a bare pair of quotes.
    CTextPiece caption = MakePiece(EscapePluginText(title));
    caption.AddQuotes();
    if (caption.GetText().empty())
        caption.SetText("\"\"");
    // The assignment goes through the CTextPiece base and replaces only that part of the caption.
    // Owner and lock are set after it, so the copied piece cannot override them.
    static_cast<CTextPiece&>(dialog->GetCaption()) = caption;
    dialog->GetCaption().SetOwner(dialog);
    // Tests the raw title, because the caption text itself holds at least the two quotes by now.
    if (title.empty())
        dialog->GetCaption().SetLocked(true);
    const std::string face = CopyPluginString(record.m_strFont);
    if (!face.empty()) {
        CTextPiece font = MakePiece(face);
        font.AddQuotes();
        static_cast<CTextPiece&>(dialog->GetFontName()) = font;
    }
    static_cast<CTextPiece&>(dialog->GetFontSize()) = number(record.m_wPointSize);

    for (CONTROL* control : record.m_lstControls) {
        if (!control)
            continue;
        // Starts as a generic CONTROL item, held by the unique_ptr until the dialog takes it over;
        // a control with a numbered class is rebuilt under its own keyword further down.
        auto item = std::make_unique<CDialogItem>(dialog, MakePiece("CONTROL"), number(control->m_wId));
        CBinaryControlRecord& r = item->EditBinaryRecord();
        r.className = CopyPluginString(control->m_strClass);
        r.title = CopyPluginString(control->m_strTitle);
        r.id = control->m_wId;
        r.helpId = control->m_dwHelpID;
        r.idHigh = control->m_wIdHigh;
        r.doubledClassMarker = control->m_bClassDoubleMarker ? 1 : 0;
        r.classId = control->m_wClassId;
        r.titleId = control->m_wTitleId;
        r.creationDataLength = control->m_wExtraCount;
        r.style = control->m_dwStyle;
        r.exStyle = control->m_dwExStyle;
        r.classIsNumeric = control->m_bClassOrdinal ? 1 : 0;
        r.titleIsNumeric = control->m_bTitleOrdinal ? 1 : 0;
        // Copies the bytes, since the record's memory goes away with the plug-in. Both the pointer
        // and the length must be set; otherwise the item's data stays empty while
        // creationDataLength keeps the stated length.
        if (control->m_pExtra && control->m_wExtraCount)
            item->EditCreationData().assign(control->m_pExtra, control->m_pExtra + control->m_wExtraCount);
        item->GetCoordinates() =
            CTransCoord(number(control->m_x), number(control->m_y), number(control->m_cx), number(control->m_cy));
        // A class given by text has no ordinal: its style is named with the window-style table.
        const int ordinal = control->m_bClassOrdinal ? control->m_wClassId : 0;
        item->GetStyle() = MakePiece(GetStyleNames(control->m_dwStyle, ordinal));
        item->GetExStyle() = MakePiece(GetExStyleNames(control->m_dwExStyle));
        // The keyword is given at construction, so a new item is made and what was filled in so
        // far is copied across. A field set on the item above this point must be added to these
        // copies, or it is lost for numbered classes. Class 0x80 with type 0x7, for example, ends
        // as GROUPBOX with the class text "128".
        if (r.className.empty() || control->m_bClassOrdinal) {
            const CTextPiece keyword = MakePiece(GetClassKeyword(control->m_wClassId, control->m_dwStyle));
            auto replaced = std::make_unique<CDialogItem>(dialog, keyword, number(control->m_wId));
            replaced->EditBinaryRecord() = r;
            replaced->EditCreationData() = item->GetCreationData();
            replaced->GetCoordinates() = item->GetCoordinates();
            replaced->GetStyle() = item->GetStyle();
            replaced->GetExStyle() = item->GetExStyle();
            // Destroys the first item, and with it the record that `r` refers to, so `r` must not
            // be used after this in this branch.
            item = std::move(replaced);
            item->GetClass() = number(control->m_wClassId);
        } else {
            item->GetClass() = MakePiece(r.className);
        }
        const std::string text = CopyPluginString(control->m_strTitle);
        // A title given as an ordinal is a resource number, not wording; it is kept in titleId,
        // and the text is left unset and locked, as for an empty title.
        if (text.empty() || control->m_bTitleOrdinal) {
            item->GetText().SetLocked(true);
        } else {
            CTextPiece piece = MakePiece(EscapePluginText(text));
            piece.AddQuotes();
            static_cast<CTextPiece&>(item->GetText()) = piece;
        }
        // Set for locked and filled texts alike, and after the assignment above.
        item->GetText().SetOwner(dialog);
        dialog->AddItem(std::move(item));
    }
    return dialog;
}
