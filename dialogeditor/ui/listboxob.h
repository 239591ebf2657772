#pragma once
// The dialog editor's list box (LISTBOX): its entries as one text separated by CR LF, painted one per
// line in an imitation list box (optional sunken border, inactive scroll bars). Windowless.
//
// Stored form after the control part: the tag (schema 3), Text (schema 3 and above), Accelerator,
// UseColors, BackColor and ForeColor (schema 1 and above), the font value, Selection, the extra style,
// Sort, HorizontalScroll, VerticalScroll, UseTabstops, WantKeyInput, BorderDrawn (schema 2 and above).
#include <string>

#include "formmodel/ui/hyperctrl.h"

class CListBoxOb : public CHyperCtrl {
    DECLARE_SERIAL(CListBoxOb)
public:
    static constexpr int kSchema = 0;
    static constexpr int kStoredSchema = 3;
    static constexpr DWORD kSort = 0x0002;
    static constexpr DWORD kUseTabstops = 0x0080;
    static constexpr DWORD kWantKeyInput = 0x0400;
    static constexpr DWORD kHorizontalBar = 0x00100000;
    static constexpr DWORD kVerticalBar = 0x00200000;
    static constexpr DWORD kBorder = 0x00800000;

    CListBoxOb() = default;

    void Serialize(CArchive& archive) override;
    void CopyFrom(const CHyperBaseOb& other) override;
    std::string GetTypeName() const override;
    int GetTextAlign() const override { return 0; }
    BOOL UsesCustomColors() const override { return UseColors; }
    // Sets the entries, except that an empty list ignores its own name.
    void SetText(const std::string& text) override;
    BOOL GetText(std::string& text) const override;
    // BackColor, or the window colour when UseColors is 0 or BackColor is -1.
    BOOL GetBackColor(COLORREF& colour) const override;
    BOOL PaintsItself() const override { return View && !View->IsEditMode(); }
    BOOL SuppressesLiveWindow() const override { return TRUE; }
    void DrawControlImage(CDC& dc) override;
    int GetMnemonic() const override { return int(Accelerator); }
    BOOL IsMultiLineText() const { return TRUE; }

    std::string Text;
    std::string Value;
    int LineHeight = 0;
    DWORD Accelerator = 0;
    BOOL UseColors = TRUE;
    DWORD Selection = 1;
    DWORD Sort = 0;
    DWORD ExtraStyle = 0;
    DWORD HorizontalScroll = 0;
    DWORD VerticalScroll = 0;
    DWORD UseTabstops = 0;
    DWORD WantKeyInput = kWantKeyInput;
    DWORD BorderDrawn = kBorder;

private:
    void ReadFields(CArchive& archive);
};
