#pragma once
// The dialog editor's combo box (COMBOBOX): a closed combo box painted as a sunken field with the
// current text and a drop button with its arrow. Windowless; resizing keeps its height.
//
// Stored form after the control part: the tag (schema 2), Accelerator (untagged: only after the marker
// 0x22222222), UseColors, BackColor and ForeColor (schema above 0), the font value, the extra style, the
// entries, NumDropped (16 bits), Sort and ComboType (schema above 1).
#include <string>

#include "formmodel/choicefmt.h"
#include "formmodel/ui/hyperctrl.h"

namespace painted {
enum ComboStyleBits : DWORD {
    CBS_DROPDOWN = 0x0002,
    CBS_DROPDOWNLIST = 0x0003,
    CBS_SORT = 0x0100,
};
} // namespace painted

class CComboOb : public CHyperCtrl {
    DECLARE_SERIAL(CComboOb)
public:
    static constexpr int kSchema = 0;
    static constexpr int kStoredSchema = 2;
    static constexpr DWORD kNoValue = 0xCDCDCDCD;

    CComboOb() = default;

    void Serialize(CArchive& archive) override;
    void CopyFrom(const CHyperBaseOb& other) override;
    std::string GetTypeName() const override;
    // The height stays at the tracker's minimum whatever handle is dragged.
    BOOL ConstrainTrackRect(int handle, CRect& rect) override;
    BOOL UsesCustomColors() const override { return UseColors; }
    // BackColor, or the window colour when UseColors is 0 or BackColor is -1.
    BOOL GetBackColor(COLORREF& colour) const override;
    BOOL PaintsItself() const override;
    BOOL SuppressesLiveWindow() const override { return TRUE; }
    void DrawControlImage(CDC& dc) override;
    int GetMnemonic() const override { return int(Accelerator); }

    DWORD Value = kNoValue;
    DWORD Accelerator = 0;
    BOOL UseColors = TRUE;
    DWORD ExtraStyle = 0;
    CChoiceFmt ListItems;
    LONG NumDropped = 2;
    DWORD Sort = 0;
    DWORD ComboType = painted::CBS_DROPDOWNLIST;
    int TextHeight = 0;
    std::string TextValue;

private:
    void ReadFields(CArchive& archive);
    void DrawDropButton(CDC& dc, const CRect& inside);
};
