#pragma once
// The popup of a colour picker: one cell per colour (a swatch 16 by 16 inside an 18 by 18 cell), the
// Automatic button and the "More Colors..." row, which asks the owner for its custom colours
// (CPN_CUSTOMCOLOURS) and opens the colour chooser.
#include <vector>

#include "formmodel/ui/colourpicker.h"
#include "formmodel/ui/coolcombopopup.h"

class CColourPickerPopup : public CCoolComboPopup {
    Q_OBJECT
public:
    CColourPickerPopup() = default;

    void InitDefaults() override;
    using CCoolComboPopup::Create;
    virtual bool Create(const CoolPopupArgs& args, const std::vector<COLORREF>& colours, COLORREF current,
                        bool customColours);

    // -2 for the automatic colour, the first cell of exactly that colour, else the first extra row when
    // there is one, else -1.
    int IndexOfColour(COLORREF colour) const;
    void SetColour(COLORREF colour);
    COLORREF GetColour() const { return m_current; }
    QString GetErrorText() const { return m_errorText; }

    LRESULT OnAutomatic() override;
    LRESULT OnExtra(int index) override;
    LRESULT OnChoose(int cell) override;
    LRESULT OnHot(int cell) override;
    CSize GetCellSize() const override;
    void DrawCell(QPainter& painter, int cell, const CRect& rect) override;

private:
    std::vector<COLORREF> m_colours;
    bool m_customColours = false;
    COLORREF m_current = kAutomaticColour;
    QString m_errorText;
};
