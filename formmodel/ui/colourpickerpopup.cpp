/*
 * Shows a list of colours as popup cells and turns each pick into a notification whose value is
 * the colour itself, not the cell index. Create stores the list and works out the marked element
 * from the current colour. A pick updates m_current before the owner is notified, so GetColour
 * already gives the new colour during that call.
 */
#include "formmodel/ui/colourpickerpopup.h"

#include <QPainter>

#include "platform/docking/barpainting.h"
#include "platform/framework/gdi/syscolor.h"
#include "platform/framework/prompts.h"

void CColourPickerPopup::InitDefaults() {
    CCoolComboPopup::InitDefaults();
    m_current = kAutomaticColour;
    m_colours.clear();
    m_customColours = false;
    SetDialogOpen(false);
    m_errorText = tr("Unable to display colour chooser dialog");
}

bool CColourPickerPopup::Create(const CoolPopupArgs& args, const std::vector<COLORREF>& colours,
                                COLORREF current, bool customColours) {
    StoreArgs(args);
    m_colours = colours;
    SetCellCount(int(colours.size()));
    m_current = current;
    m_customColours = customColours;
    const int selected = IndexOfColour(current);
    // The selection passed in by the caller is replaced by the one worked out from the colour.
    CoolPopupArgs opened = args;
    opened.selection = selected;
    SetSelected(selected);
    return Open(opened);
}

int CColourPickerPopup::IndexOfColour(COLORREF colour) const {
    if (colour == kAutomaticColour) return CoolElement::Automatic;
    // The first match wins: in a table of red, blue, blue, the colour blue gives 1. An unlisted
    // colour gives 1000 with extra rows, else -1.
    for (size_t i = 0; i < m_colours.size(); ++i)
        if (m_colours[i] == colour) return int(i);
    return HasExtraTexts() ? CoolElement::FirstExtra : CoolElement::None;
}

void CColourPickerPopup::SetColour(COLORREF colour) {
    m_current = colour;
    SetSelected(IndexOfColour(colour));
}

CSize CColourPickerPopup::GetCellSize() const {
    return CSize(16, 16);
}

void CColourPickerPopup::DrawCell(QPainter& painter, int cell, const CRect& rect) {
    if (cell < 0 || cell >= int(m_colours.size())) return;
    CRect r = rect;
    r.DeflateRect(2, 2);
    FillSolidRect(painter, r, m_colours[size_t(cell)]);
    FrameRect(painter, r, GetSysColor(COLOR_BTNSHADOW));
}

LRESULT CColourPickerPopup::OnChoose(int cell) {
    if (cell < 0 || cell >= int(m_colours.size())) return 0;
    m_current = m_colours[size_t(cell)];
    return Notify(CCN_SELECT, int(m_current));
}

LRESULT CColourPickerPopup::OnAutomatic() {
    m_current = kAutomaticColour;
    return Notify(CCN_AUTOMATIC, 0);
}

LRESULT CColourPickerPopup::OnHot(int) {
    return Notify(CCN_HOTITEM, int(m_current));
}

LRESULT CColourPickerPopup::OnExtra(int) {
    COLORREF* custom = nullptr;
    if (!m_customColours) custom = reinterpret_cast<COLORREF*>(Notify(CPN_CUSTOMCOLOURS, int(m_current)));
    // The popup may be deleted while the chooser is open. The guarded pointer then becomes null,
    // and no member may be touched after that.
    QPointer<CColourPickerPopup> self(this);
    SetDialogOpen(true);
    const ColourChoice choice = ChooseColour(m_current, custom);
    if (!self) return 0;
    SetDialogOpen(false);
    if (choice.outcome == ColourChoice::Chosen) {
        m_current = choice.colour;
        return Notify(CCN_SELECT, int(m_current));
    }
    if (choice.outcome == ColourChoice::Failed) AfxMessageBox(m_errorText.toStdString(), MB_OK);
    return 0;
}
