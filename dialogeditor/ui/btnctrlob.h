#pragma once
// The dialog editor's push button (every BUTTON that is no check box, radio button or 3-state box, and
// any with BS_PUSHLIKE): a 3-D face or a property-tab outline, an optional bitmap and the caption placed
// by the push button rule (paintedlayout.h). Windowless.
//
// Stored form after the control part: the tag (schema 0), Text, the font value, Default, BackColor,
// ForeColor, the bitmap value, Layout, ButtonShape. Untagged data has ButtonShape only after the marker
// 0x22222222. WS_DISABLED is cleared from Default when read.
#include <QPixmap>
#include <memory>
#include <string>

#include "dialogeditor/ui/paintedlayout.h"
#include "formmodel/extdib.h"
#include "formmodel/ui/hyperctrl.h"

namespace painted {
class CControlText;
}

class CBtnCtrlOb : public CHyperCtrl {
    DECLARE_SERIAL(CBtnCtrlOb)
public:
    static constexpr int kSchema = 0;
    static constexpr DWORD kDefPushButton = 0x0001;
    enum Shape : LONG { kShapeButton = 0, kShapeInactiveTab = 1, kShapeActiveTab = 2 };

    CBtnCtrlOb();
    ~CBtnCtrlOb() override;

    void Serialize(CArchive& archive) override;
    void UpdateObject(int flag, BOOL modified) override;
    void CopyFrom(const CHyperBaseOb& other) override;
    std::string GetTypeName() const override;
    void CollectValueObjects(std::vector<CObject*>& values) override;
    void SetText(const std::string& text) override { Text = text; }
    BOOL GetText(std::string& text) const override;
    // BackColor, or the button face when it is -1.
    BOOL GetBackColor(COLORREF& colour) const override;
    BOOL PaintsItself() const override { return FALSE; }
    BOOL SuppressesLiveWindow() const override { return TRUE; }
    void DrawControlImage(CDC& dc) override;
    int CollectMnemonics(std::vector<WORD>& characters) const override;

    BOOL IsMultiLineText() const { return TRUE; }
    // The caption's size, one pixel wider on each side.
    virtual CSize MeasureText(const painted::CControlText& font) const;
    // Where the bitmap sits in the content rectangle; empty without a bitmap.
    virtual CRect GetBitmapRect();
    virtual BOOL HasBitmap() const { return Bitmap.GetKind() != CExtDib::KindNone; }
    virtual BOOL HasText() const { return !Text.empty(); }
    // Fills and frames the face; returns (and keeps) the content rectangle.
    virtual CRect DrawFace(CDC& dc, UINT state);
    virtual void DrawButtonText(CDC& dc, const painted::CControlText& font, CPoint position, CSize size);

    std::string Text = "?";
    CExtDib Bitmap;
    LONG Layout = painted::kLayoutCentre;
    DWORD Default = 0;
    LONG ButtonShape = kShapeButton;

private:
    void BuildImageCache();
    void ReadFields(CArchive& archive);
    painted::CControlText ObjectFont() const;

    std::unique_ptr<QPixmap> m_image;
    CSize m_imageSize;
};
