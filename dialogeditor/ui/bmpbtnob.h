#pragma once
// The base of the button family of the dialog editor: a control object that can show a face bitmap for
// its "on" and its "off" state. Windowless: it paints itself into the view's device context.
//
// Stored form after the control part: the font value, the button style, BackColor, ForeColor, then the
// first BitmapCount bitmap values.
#include <QPixmap>
#include <array>
#include <memory>

#include "formmodel/extdib.h"
#include "formmodel/ui/hyperctrl.h"

namespace painted {
class CControlText;
}

// BS_ button styles the family names.
namespace painted {
enum ButtonStyleBits : DWORD {
    BS_AUTOCHECKBOX = 0x0003,
    BS_AUTO3STATE = 0x0006,
    BS_AUTORADIOBUTTON = 0x0009,
    BS_OWNERDRAW = 0x000B,
    BS_LEFTTEXT = 0x0020,
    BS_MULTILINE = 0x2000,
};
} // namespace painted

class CBmpBtnOb : public CHyperCtrl {
    DECLARE_SERIAL(CBmpBtnOb)
public:
    static constexpr int kSchema = 0;
    // The state bit of the control's draw-state word that greys the object.
    static constexpr UINT kStateDisabled = 0x0004;
    static constexpr UINT kStateFocus = 0x0010;

    CBmpBtnOb();
    ~CBmpBtnOb() override;

    void Serialize(CArchive& archive) override;
    void UpdateObject(int flag, BOOL modified) override;
    void CopyFrom(const CHyperBaseOb& other) override;
    void CollectValueObjects(std::vector<CObject*>& values) override;
    BOOL PaintsItself() const override;
    BOOL SuppressesLiveWindow() const override { return TRUE; }

    // The object's font (its own LOGFONT, else the view's, else the settings' default).
    virtual painted::CControlText SelectFont() const;
    // Prepares both bitmaps; none when a value holds no image or the two are not square and alike.
    virtual void LoadBitmaps();
    virtual void FreeBitmaps();
    virtual BOOL HasBitmaps() const;

    // The prepared bitmap of the on (0) or off (1) state, with its size.
    const QPixmap* GetPrepared(int index) const { return m_prepared[index].get(); }
    CSize GetPreparedSize(int index) const { return m_preparedSize[index]; }

    LONG OwnerDrawnOffered = 1;
    LONG BitmapCount = 2;
    DWORD ButtonStyle = painted::BS_OWNERDRAW;
    CExtDib Bitmap;
    CExtDib BitmapOffState;

protected:
    CExtDib& BitmapAt(int index) { return index == 0 ? Bitmap : BitmapOffState; }
    const CExtDib& BitmapAt(int index) const { return index == 0 ? Bitmap : BitmapOffState; }
    int UsedBitmaps() const;

private:
    std::array<std::unique_ptr<QPixmap>, 2> m_prepared;
    std::array<CSize, 2> m_preparedSize;
};
