#pragma once
// The trackbar of a dialog: a control object without a live window that paints a look-alike (button-face
// background, sunken channel, raised thumb, optional tick marks and the thumb's pointer mark). Its
// accelerator takes part in the hotkey check.
//
// Stored after the control's part: the tag (schema 0), BackColor, Orientation, TickStyle, the position,
// AutoTicks, TickFrequency, Accelerator. Minimum and maximum are not stored.
#include <string>

#include "formmodel/ui/hyperctrl.h"

enum SliderStyle : DWORD {
    kTicksBottomRight = 0x0000,
    kTicksTopLeft = 0x0004,
    kTicksBoth = 0x0008,
    kSliderVertical = 0x0002,
    kAutoTicks = 0x0001,
    kNoTicks = 0x0010,
};

class CSliderOb : public CHyperCtrl {
    DECLARE_SERIAL(CSliderOb)
public:
    static constexpr int kSchema = 0;
    static constexpr int kTickRoom = 8;
    static constexpr int kThumbLength = 11;
    static constexpr int kThumbWidth = 22;

    void Serialize(CArchive& archive) override;
    void CopyFrom(const CHyperBaseOb& other) override;
    std::string GetTypeName() const override;
    BOOL ConstrainTrackRect(int, CRect&) override { return TRUE; }
    BOOL GetFont(LOGFONT&, BOOL) const override { return FALSE; }
    BOOL GetForeColor(COLORREF&) const override { return FALSE; }
    BOOL GetBackColor(COLORREF&) const override { return FALSE; }
    BOOL CreateControl() override;
    BOOL PaintsItself() const override { return View && !View->IsEditMode(); }
    BOOL SuppressesLiveWindow() const override { return TRUE; }
    void DrawControlImage(CDC& dc) override;
    int GetMnemonic() const override { return Accelerator; }

    // The parts of the picture on the object's rectangle (logical units).
    CRect GetChannelRect() const;
    CRect GetThumbRect() const;

    int Minimum = 0;
    int Maximum = 100;
    int Value = 50;
    int Accelerator = 0;
    DWORD Orientation = 0;
    DWORD TickStyle = kTicksBoth;
    DWORD AutoTicks = kNoTicks;
    int TickFrequency = 10;
    DWORD ExtraStyle = 0;

private:
    BOOL IsVertical() const { return Orientation == kSliderVertical; }
    void DrawTicks(CDC& dc, CRect channel) const;
    void DrawTickMarks(CDC& dc, const CRect& strip, BOOL flag) const;
};

// A sunken groove in rect: shadow top and left lines, a button-text inner line along the top (innerOnTop)
// or the left, highlight bottom and right lines; state bit 0x4000 frames it in button text first.
void DrawGroove(CDC& dc, const CRect& rect, UINT state, COLORREF highlight, COLORREF shadow, BOOL innerOnTop);
