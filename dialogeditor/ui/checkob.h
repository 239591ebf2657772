#pragma once
// The check box of the button family: its check state, check style, text-side bits and caption. The
// glyph is painted by DrawBox, which CCheckObEx supplies.
//
// Stored form: the CBmpBtnOb part, then the check style, AlignTextLeft and Text; Check is not stored.
#include <string>

#include "dialogeditor/ui/bmpbtnob.h"

class CCheckOb : public CBmpBtnOb {
    DECLARE_SERIAL(CCheckOb)
public:
    static constexpr int kSchema = 0;

    CCheckOb();

    void Serialize(CArchive& archive) override;
    void UpdateObject(int flag, BOOL modified) override;
    void CopyFrom(const CHyperBaseOb& other) override;
    std::string GetTypeName() const override;
    // Free while the button style is not 0; otherwise the height snaps to the tracker's minimum except
    // for the left and right handles.
    BOOL ConstrainTrackRect(int handle, CRect& rect) override;
    int GetTextAlign() const override { return 0; }
    void SetText(const std::string& text) override { Text = text; }
    BOOL GetText(std::string& text) const override;
    BOOL CreateControl() override;
    int CollectMnemonics(std::vector<WORD>& characters) const override;

    virtual void DrawBox(CDC& dc, const CRect& rect, BOOL enabled);
    virtual LONG GetCheck() const { return Check; }

    LONG Check = 0;
    DWORD TriState = painted::BS_AUTOCHECKBOX;
    DWORD AlignTextLeft = 0;
    std::string Text;
};
