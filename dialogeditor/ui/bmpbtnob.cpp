/*
 * Holds the stored fields of a button with two face bitmaps and keeps a rendered pixmap for each.
 * UpdateObject runs LoadBitmaps, which drops the old pixmaps and renders new ones as a pair, and
 * HasBitmaps reports whether both are there. BitmapCount, limited by UsedBitmaps, decides how many
 * values are stored, copied and rendered.
 */
#include "dialogeditor/ui/bmpbtnob.h"

#include <algorithm>

#include "dialogeditor/ui/paintedtext.h"
#include "formmodel/ui/dibimage.h"

IMPLEMENT_SERIAL(CBmpBtnOb, RUNTIME_CLASS(CHyperCtrl), CBmpBtnOb::kSchema)

CBmpBtnOb::CBmpBtnOb() = default;

CBmpBtnOb::~CBmpBtnOb() {
    FreeBitmaps();
}

int CBmpBtnOb::UsedBitmaps() const {
    return std::clamp(int(BitmapCount), 0, 2);
}

void CBmpBtnOb::Serialize(CArchive& archive) {
    CHyperCtrl::Serialize(archive);
    Font.Serialize(archive);
    if (archive.IsStoring())
        archive << ButtonStyle << DWORD(BackColor) << DWORD(ForeColor);
    else
        archive >> ButtonStyle >> BackColor >> ForeColor;
    // BitmapCount is not in the archive, so it must be the same when loading as when storing, or
    // the reader stops at the wrong place.
    for (int i = 0; i < UsedBitmaps(); ++i)
        BitmapAt(i).Serialize(archive);
}

void CBmpBtnOb::UpdateObject(int flag, BOOL modified) {
    LoadBitmaps();
    CHyperCtrl::UpdateObject(flag, modified);
}

void CBmpBtnOb::CopyFrom(const CHyperBaseOb& other) {
    CHyperCtrl::CopyFrom(other);
    const auto* button = dynamic_cast<const CBmpBtnOb*>(&other);
    if (!button) return;
    ButtonStyle = button->ButtonStyle;
    for (int i = 0; i < UsedBitmaps(); ++i)
        BitmapAt(i).Assign(button->BitmapAt(i));
}

void CBmpBtnOb::CollectValueObjects(std::vector<CObject*>& values) {
    values.push_back(&Bitmap);
    values.push_back(&BitmapOffState);
}

BOOL CBmpBtnOb::PaintsItself() const {
    if ((View && View->IsEditMode()) || ButtonStyle == painted::BS_OWNERDRAW) return FALSE;
    return TRUE;
}

painted::CControlText CBmpBtnOb::SelectFont() const {
    LOGFONT logFont;
    GetFont(logFont, TRUE);
    return painted::CControlText(logFont);
}

void CBmpBtnOb::FreeBitmaps() {
    for (std::unique_ptr<QPixmap>& prepared : m_prepared)
        ReleaseMemoryDC(prepared);
    m_preparedSize = {};
}

BOOL CBmpBtnOb::HasBitmaps() const {
    return m_prepared[0] && m_prepared[1];
}

void CBmpBtnOb::LoadBitmaps() {
    FreeBitmaps();
    const int used = UsedBitmaps();
    // The values are checked before rendering starts, so one value without an image leaves both
    // pixmaps empty.
    for (int i = 0; i < used; ++i)
        if (BitmapAt(i).GetKind() == CExtDib::KindNone) return;
    for (int i = 0; i < used; ++i)
        DrawDibWithPalette(&BitmapAt(i), &m_preparedSize[i], m_prepared[i], FALSE);
    if (used < 2) return;
    const CSize on = m_preparedSize[0];
    const CSize off = m_preparedSize[1];
    // Two 16 x 16 pictures are kept; 16 x 16 with 20 x 20, or two of 16 x 12, are both dropped.
    if (on.cx != on.cy || on != off) FreeBitmaps();
}
