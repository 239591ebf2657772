/*
 * Implements a drop-down colour button: a table of named colours, the popup that offers them, and
 * the face that shows the current one. DropDown copies the table into a new popup; the choice
 * comes back through OnItemChosen or OnAutomaticChosen, which update the picker and then notify
 * the owner. SetColour is the shared path for changing the colour and by itself sends no
 * notification. Free-choice colours go through one replaceable chooser function, shared by the
 * whole program, with a Qt dialog as the default.
 */
#include "formmodel/ui/colourpicker.h"

#include <QColorDialog>
#include <QPainter>
#include <cstring>

#include "formmodel/ui/colourpickerpopup.h"
#include "formmodel/ui/dropdownmetrics.h"
#include "platform/docking/barpainting.h"
#include "platform/framework/gdi/syscolor.h"

namespace {

COLOURTABLEENTRY Entry(COLORREF colour, const char* name) {
    COLOURTABLEENTRY e{colour, {}};
    // Copying one byte less than the array holds leaves its zeroed last byte as terminator, so an
    // overlong name is cut but still ends properly.
    std::strncpy(e.szName, name, sizeof e.szName - 1);
    return e;
}

QColor ToColour(COLORREF c) {
    // A COLORREF keeps red in the low byte: 0x002AA5 is red 165, green 42, blue 0.
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

ColourChoice DialogChooser(COLORREF initial, COLORREF* customColours) {
    // The array, when given, must hold 16 entries. Qt keeps custom colours globally, so they are
    // loaded before the dialog opens.
    if (customColours)
        for (int i = 0; i < 16; ++i)
            QColorDialog::setCustomColor(i, ToColour(customColours[i]));
    // The automatic value is not a real colour, so the dialog starts at white instead.
    QColorDialog dialog(initial == kAutomaticColour ? QColor(Qt::white) : ToColour(initial));
    ColourChoice choice;
    if (dialog.exec() == QDialog::Accepted) {
        const QColor c = dialog.selectedColor();
        choice.outcome = ColourChoice::Chosen;
        choice.colour = RGB(BYTE(c.red()), BYTE(c.green()), BYTE(c.blue()));
    }
    // Custom colours are copied back even after a cancel, since they can be edited without
    // accepting a colour.
    if (customColours)
        for (int i = 0; i < 16; ++i) {
            const QColor c = QColorDialog::customColor(i);
            customColours[i] = RGB(BYTE(c.red()), BYTE(c.green()), BYTE(c.blue()));
        }
    return choice;
}

ColourChooser& Chooser() {
    static ColourChooser chooser = DialogChooser;
    return chooser;
}

int SquaredDistance(COLORREF a, COLORREF b) {
    const int r = GetRValue(a) - GetRValue(b), g = GetGValue(a) - GetGValue(b),
              bl = GetBValue(a) - GetBValue(b);
    return r * r + g * g + bl * bl;
}

} // namespace

const std::vector<COLOURTABLEENTRY>& DefaultColourTable() {
    static const std::vector<COLOURTABLEENTRY> table = {
        Entry(0x000000, "Black"),
        Entry(0x002AA5, "Brown"),
        Entry(0x404000, "Dark Olive Green"),
        Entry(0x008000, "Dark Green"),
        Entry(0x5E0000, "Dark Teal"),
        Entry(0x800000, "Dark Blue"),
        Entry(0x82004B, "Indigo"),
        Entry(0x282828, "Dark grey"),
        Entry(0x000080, "Dark red"),
        Entry(0x2068FF, "Orange"),
        Entry(0x008080, "Dark yellow"),
        Entry(0x009300, "Green"),
        Entry(0x808000, "Dark Cyan"),
        Entry(0xFF0000, "Blue"),
        Entry(0xC07B7B, "Blue-grey"),
        Entry(0x666666, "Grey - 40%"),
        Entry(0x0000FF, "Red"),
        Entry(0x5BADFF, "Light orange"),
        Entry(0x32CD32, "Lime"),
        Entry(0x71B33C, "Sea green"),
        Entry(0xFFFF00, "Cyan"),
        Entry(0xC09E7D, "Light blue"),
        Entry(0x800080, "Dark Magenta"),
        Entry(0x808080, "Grey - 50%"),
        Entry(0xCBC0FF, "Pink"),
        Entry(0x00D7FF, "Gold"),
        Entry(0x00FFFF, "Yellow"),
        Entry(0x00FF00, "Bright green"),
        Entry(0xD0E040, "Turquoise"),
        Entry(0xFFFF80, "Light Cyan"),
        Entry(0xFF00FF, "Magenta"),
        Entry(0xC0C0C0, "Light grey"),
        Entry(0xE1E4FF, "Rose"),
        Entry(0x8CB4D2, "Tan"),
        Entry(0x80FFFF, "Light yellow"),
        Entry(0x80FF80, "Light green "),
        Entry(0xEEEEAF, "Pale turquoise"),
        Entry(0x8B8368, "Pale blue"),
        Entry(0xFAE6E6, "Lavender"),
        Entry(0xFFFFFF, "White"),
    };
    return table;
}

void SetColourChooser(ColourChooser chooser) {
    // An empty function restores the built-in dialog, so ChooseColour has a target to call.
    Chooser() = chooser ? std::move(chooser) : ColourChooser(DialogChooser);
}

ColourChoice ChooseColour(COLORREF initial, COLORREF* customColours) {
    return Chooser()(initial, customColours);
}

CColourPicker::CColourPicker(QWidget* parent) : CCoolCombo(parent) {
    m_selection = CoolElement::None;
    m_title = tr("Choose Color");
    m_tearOff = true;
    m_automaticText = tr("Automatic");
    m_extraTexts = QStringList{tr("More Colors...")};
    SetColourTable(nullptr, 0);
}

BOOL CColourPicker::SetColourTable(const COLOURTABLEENTRY* entries, int count) {
    // A null pointer selects the default table whatever the count is. A negative count empties the
    // table and fails, while a count of 0 with a valid pointer gives an empty table and succeeds.
    // The entries are copied, so the caller's array may go afterwards.
    if (!entries) {
        m_table = DefaultColourTable();
    } else if (count < 0) {
        m_table.clear();
        m_itemCount = 0;
        return FALSE;
    } else {
        m_table.assign(entries, entries + count);
    }
    m_itemCount = int(m_table.size());
    return TRUE;
}

void CColourPicker::SetColour(COLORREF colour) {
    // The comparison must precede the assignments, or a change would go unnoticed and the face
    // would not be repainted.
    if (colour != m_colour || m_selection != 0) update();
    m_colour = colour;
    m_selection = 0;
    if (auto* popup = qobject_cast<CColourPickerPopup*>(m_popup.data())) popup->SetColour(colour);
}

void CColourPicker::DropDown() {
    std::vector<COLORREF> colours;
    QStringList names;
    for (const COLOURTABLEENTRY& e : m_table) {
        colours.push_back(e.crColour);
        // The length is bounded by the array size because a caller's entry may fill szName without
        // a terminator.
        names << QString::fromLatin1(e.szName, int(strnlen(e.szName, sizeof e.szName)));
    }
    // An earlier popup is destroyed before the new one is remembered, so the picker has one at a
    // time.
    if (m_popup) m_popup->DestroyWindow();
    CoolPopupArgs args = PopupArgs();
    args.cellNames = names;
    auto* popup = new CColourPickerPopup;
    RememberPopup(popup);
    popup->InitDefaults();
    popup->Create(args, colours, m_colour, false);
}

void CColourPicker::OnFaceClick() {}

LRESULT CColourPicker::OnItemChosen(int colour) {
    // Negative values are no colour and are dropped without telling the owner. For the rest, the
    // state is updated first, so an owner that queries the picker during the notification sees the
    // new colour.
    if (colour < 0) return 0;
    SetColour(COLORREF(colour));
    m_lastColour = COLORREF(colour);
    return NotifyOwner(CCN_SELECT, colour);
}

LRESULT CColourPicker::OnAutomaticChosen() {
    SetColour(kAutomaticColour);
    m_lastColour = kAutomaticColour;
    return NotifyOwner(CCN_AUTOMATIC, -1);
}

LRESULT CColourPicker::OnHotItem(int value) {
    return NotifyOwner(CCN_HOTITEM, value);
}

LRESULT CColourPicker::OnCustomColoursQuery() {
    return NotifyOwner(CPN_CUSTOMCOLOURS, 0);
}

bool CColourPicker::OnNotify(const NMHDR& header, LRESULT* result) {
    // Only the popup's query for custom colours is handled here, and its answer is passed back if
    // the sender wants one; other notifications go to the base class.
    if (header.idFrom == std::uintptr_t(kCoolPopupId) && header.code == CPN_CUSTOMCOLOURS) {
        const LRESULT answer = OnCustomColoursQuery();
        if (result) *result = answer;
        return true;
    }
    return CCoolCombo::OnNotify(header, result);
}

void CColourPicker::DrawFace(QPainter& painter, const CRect& rect) {
    const CSize e = GetDropDownMetrics().edge;
    CRect r = rect;
    r.DeflateRect(e.cx, e.cy);
    const bool indeterminate = m_selection == CoolElement::Indeterminate;
    FillSolidRect(painter, r, GetSysColor(indeterminate ? COLOR_BTNHIGHLIGHT : COLOR_BTNFACE));
    const CImageStrip& face = GetFaceImages();
    if (!face.IsEmpty()) {
        const CSize size = face.GetImageSize();
        const CRect image(CPoint(r.left + (r.Width() - size.cx) / 2, r.top + (r.Height() - size.cy) / 2),
                          size);
        // The swatch is painted before the image, which therefore lies on top. Without
        // m_swatchOnImage it is a strip along the bottom, two edge heights tall: 4 pixels for an
        // edge of 2.
        DrawSwatch(painter, m_swatchOnImage ? image : CRect(r.left, r.bottom - 2 * e.cy, r.right, r.bottom));
        if (isEnabled())
            face.Draw(painter, 0, image.TopLeft());
        else
            DrawDisabledImage(painter, face, 0, image.left, image.top, GetSysColor(COLOR_BTNHIGHLIGHT),
                              GetSysColor(COLOR_BTNSHADOW));
    } else {
        DrawSwatch(painter, r);
    }
    // Dithering comes last so that it covers both swatch and image.
    if (indeterminate && isEnabled()) DitherRect(painter, r, GetSysColor(COLOR_3DLIGHT));
}

void CColourPicker::DrawSwatch(QPainter& painter, const CRect& rect) {
    const bool indeterminate = m_selection == CoolElement::Indeterminate;
    // An indeterminate picker is drawn like the automatic colour, while m_colour itself is left
    // untouched.
    const COLORREF shown = indeterminate ? kAutomaticColour : m_colour;
    const bool automatic = shown == kAutomaticColour;
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF colour = automatic ? face : shown;
    if (!isEnabled()) {
        FillSolidRect(painter, rect, GetSysColor(COLOR_BTNHIGHLIGHT));
        // Stopping one pixel short leaves a highlight line at the right and bottom; a disabled
        // swatch does not show its colour.
        FillSolidRect(painter, CRect(rect.left, rect.top, rect.right - 1, rect.bottom - 1),
                      GetSysColor(COLOR_BTNSHADOW));
        return;
    }
    FillSolidRect(painter, rect, colour);
    // A colour close to the button face would vanish without a frame. A difference of 9 in each
    // channel gives 243 and is framed, 10 gives 300 and is not; automatic has distance 0 and gets
    // the softer shadow colour.
    if (SquaredDistance(colour, face) <= 254 || indeterminate)
        FrameRect(painter, rect, automatic ? GetSysColor(COLOR_BTNSHADOW) : RGB(0, 0, 0));
}
