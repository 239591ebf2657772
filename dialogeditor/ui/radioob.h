#pragma once
// The radio group of the button family: an ordered list of choices shown as stacked strips, each painted
// by DrawItem (CRadioObEx supplies it), and the value of the selected choice.
//
// Stored form: the tag (schema 0), the CBmpBtnOb part, AlignTextLeft and the choice list. Older
// untagged data (a tag above schema 0 is the form object part's own): the control part, AlignTextLeft,
// BackColor, ForeColor, the font value, the choice list and, after the marker 0x22222222 only, the
// button style. The button style is 11 after either.
#include <string>
#include <vector>

#include "dialogeditor/ui/bmpbtnob.h"
#include "formmodel/choicefmt.h"

class CSerialTag;

class CRadioOb : public CBmpBtnOb {
    DECLARE_SERIAL(CRadioOb)
public:
    static constexpr int kSchema = 0;
    static constexpr LONG kNoChoice = LONG(0xCDCDCDCD);

    CRadioOb();

    void Serialize(CArchive& archive) override;
    void CopyFrom(const CHyperBaseOb& other) override;
    std::string GetTypeName() const override;
    void DrawObject(CDC& dc) override;
    void SetObjectRect(const CRect& rect) override;
    int CollectMnemonics(std::vector<WORD>& characters) const override;

    virtual LONG GetValue() const { return Value; }
    virtual void DrawItem(CDC& dc, int index, const CRect& strip);

    // The position of the selected choice, -1 when none.
    int GetIndex() const;
    const std::vector<CRect>& GetItemRects() const { return m_itemRects; }

    LONG Value = kNoChoice;
    DWORD AlignTextLeft = 0;
    CChoiceFmt ListItems;
    int TextHeight = 0;

private:
    // TRUE when the radio group's own tag was read; the form object part's tag (schema 8) that untagged
    // data begins with is left unread.
    BOOL ReadOwnTag(CSerialTag& tag);
    void ReadUntagged(CArchive& archive);

    std::vector<CRect> m_itemRects;
};
