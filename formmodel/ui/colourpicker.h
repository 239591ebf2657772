#pragma once
// The colour drop-down: a CCoolCombo whose value is a colour. Its face shows a swatch of the current
// colour (with or under a face image); its popup (CColourPickerPopup) shows one cell per colour of its
// table, an "Automatic" button and a "More Colors..." row that opens a colour chooser. The chooser is
// injectable (SetColourChooser) so that nothing blocks in tests; the default is QColorDialog.
#include <functional>
#include <vector>

#include "formmodel/ui/coolcombo.h"

// The colour that stands for "Automatic" (the system's default for the use).
constexpr COLORREF kAutomaticColour = COLORREF(-1);

struct COLOURTABLEENTRY {
    COLORREF crColour;
    char szName[64];
};

// The 40 colours a picker offers by default.
const std::vector<COLOURTABLEENTRY>& DefaultColourTable();

// What a colour chooser answers.
struct ColourChoice {
    enum Outcome { Chosen, Cancelled, Failed };
    Outcome outcome = Cancelled;
    COLORREF colour = 0;
};
// Opens a chooser on `initial`; `customColours` (16 entries, may be null) are its custom colours and
// take back what the user changed.
using ColourChooser = std::function<ColourChoice(COLORREF initial, COLORREF* customColours)>;
// Replaces the chooser (tests); the QColorDialog one when `chooser` is empty.
void SetColourChooser(ColourChooser chooser);
ColourChoice ChooseColour(COLORREF initial, COLORREF* customColours);

class CColourPicker : public CCoolCombo {
    Q_OBJECT
public:
    explicit CColourPicker(QWidget* parent = nullptr);

    void SetColour(COLORREF colour);
    COLORREF GetColour() const { return m_colour; }
    COLORREF GetLastColour() const { return m_lastColour; }
    // A copy of `count` entries; the default 40-entry table when `entries` is null. FALSE (item count 0)
    // for a negative count.
    BOOL SetColourTable(const COLOURTABLEENTRY* entries, int count);
    const std::vector<COLOURTABLEENTRY>& GetColourTable() const { return m_table; }
    void SetSwatchOnImage(bool on) { m_swatchOnImage = on; }

    virtual void DrawSwatch(QPainter& painter, const CRect& rect);
    virtual LRESULT OnCustomColoursQuery();

    void DropDown() override;
    void DrawFace(QPainter& painter, const CRect& rect) override;
    void OnFaceClick() override;
    LRESULT OnItemChosen(int colour) override;
    LRESULT OnAutomaticChosen() override;
    LRESULT OnHotItem(int value) override;
    bool OnNotify(const NMHDR& header, LRESULT* result) override;

private:
    COLORREF m_colour = kAutomaticColour;
    COLORREF m_lastColour = kAutomaticColour;
    std::vector<COLOURTABLEENTRY> m_table;
    bool m_swatchOnImage = false;
};
