#pragma once
// The edit field object: an imitation of an edit control (optional sunken border, inactive scroll bars,
// the text with its alignment) that remembers where its text lies. Windowless.
//
// Stored form after the control part: the tag (schema 2), Text, UseColors, BackColor and ForeColor
// (schema above 1), the font value, ValueID, the help-button switch, Accelerator, CaseOrPassword,
// Alignment and BorderDrawn (tagged only), ReadOnly (schema above 0).
#include <string>

#include "formmodel/ui/hyperctrl.h"

namespace painted {
enum EditStyleBits : DWORD {
    ES_UPPERCASE = 0x0008,
    ES_LOWERCASE = 0x0010,
    ES_PASSWORD = 0x0020,
    ES_AUTOHSCROLL = 0x0080,
    ES_READONLY = 0x0800,
    WS_HSCROLL = 0x00100000,
    WS_VSCROLL = 0x00200000,
    WS_BORDER = 0x00800000,
};
} // namespace painted

class CEditCtrlL0 : public CHyperCtrl {
    DECLARE_SERIAL(CEditCtrlL0)
public:
    static constexpr int kSchema = 0;
    static constexpr int kStoredSchema = 2;
    // The width the help button takes at the right edge.
    static constexpr int kHelpButtonWidth = 30;

    CEditCtrlL0() = default;

    void Serialize(CArchive& archive) override;
    void UpdateObject(int flag, BOOL modified) override;
    void CopyFrom(const CHyperBaseOb& other) override;
    std::string GetTypeName() const override;
    // A single-line field stays at least as high as the tracker's minimum; a multi-line one is free.
    BOOL ConstrainTrackRect(int handle, CRect& rect) override;
    // The object's rectangle, 30 pixels narrower while the help-button switch is on.
    CRect& GetControlRect(CRect& rect, CDC* dc) override;
    int GetTextAlign() const override { return int(Alignment); }
    BOOL UsesCustomColors() const override { return UseColors; }
    // Sets Text, except that an empty field ignores its own name.
    void SetText(const std::string& text) override;
    BOOL GetText(std::string& text) const override;
    // BackColor, or the window colour when UseColors is 0 or BackColor is -1.
    BOOL GetBackColor(COLORREF& colour) const override;
    BOOL PaintsItself() const override { return View && !View->IsEditMode(); }
    BOOL SuppressesLiveWindow() const override { return TRUE; }
    void DrawControlImage(CDC& dc) override;
    int GetMnemonic() const override { return int(Accelerator); }

    BOOL HasHorizontalBar() const { return HorizontalScroll == painted::WS_HSCROLL; }
    BOOL HasVerticalBar() const { return VerticalScroll == painted::WS_VSCROLL; }

    int LineHeight = -1;
    int PreferredHeight = -1;
    std::string Text;
    DWORD Accelerator = 0;
    BOOL UseColors = TRUE;
    DWORD HelpButton = 0;
    LONG NumLines = 1;
    DWORD HorizontalScroll = painted::ES_AUTOHSCROLL;
    DWORD VerticalScroll = 0;
    DWORD BorderDrawn = painted::WS_BORDER;
    DWORD CaseOrPassword = 0;
    DWORD Alignment = 0;
    DWORD ReadOnly = 0;
    DWORD ValueID = 0;

private:
    void ReadFields(CArchive& archive);
};
