/*
 * Shows one bitmap value as a form object, painting from a pixmap kept in m_prepared so that a
 * paint does not decode the value again. UpdateObject compares Bitmap with m_lastBitmap, has
 * PrepareBitmap render when they differ or no pixmap exists, and may then resize the object.
 * DrawObject uses the same pixmap and places it by Layout. Loading drops the pixmap, while copying
 * a value leaves it until the next update notices the change.
 */
#include "dialogeditor/ui/bitmapob.h"

#include <algorithm>

#include "formmodel/serialtag.h"
#include "formmodel/ui/dibimage.h"
#include "resources/stringids.h"

IMPLEMENT_SERIAL(CBitmapOb, RUNTIME_CLASS(CHyperDrawOb), 0)

CBitmapOb::~CBitmapOb() {
    ReleaseMemoryDC(m_prepared);
}

std::string CBitmapOb::GetTypeName() const {
    std::string text;
    return LoadTypeName(text, IDS_BITMAP_OBJECT_TYPE);
}

CHyperOb* CBitmapOb::Clone() const {
    // Creating through the runtime class gives the copy the dynamic type of this object; the
    // caller receives the new object.
    auto* copy = static_cast<CHyperOb*>(GetRuntimeClass()->CreateObject());
    copy->CopyFrom(*this);
    return copy;
}

void CBitmapOb::CopyFrom(const CHyperBaseOb& other) {
    CHyperDrawOb::CopyFrom(other);
    if (const auto* picture = dynamic_cast<const CBitmapOb*>(&other)) {
        Bitmap.Assign(picture->Bitmap);
        Layout = picture->Layout;
    }
}

void CBitmapOb::SetBitmapValue(const CObject* value) {
    if (const auto* bitmap = dynamic_cast<const CExtDib*>(value)) Bitmap.Assign(*bitmap);
}

void CBitmapOb::Serialize(CArchive& archive) {
    CHyperOb::Serialize(archive);
    CSerialTag tag(archive, *this, kSchema);
    if (archive.IsStoring()) {
        tag.Write();
        archive << DWORD(BackColor);
        Bitmap.Serialize(archive);
        archive << LONG(Layout);
        return;
    }
    // The result is not tested, because the same fields are read in the same order with or without
    // a tag.
    tag.Read();
    DWORD back = 0;
    archive >> back;
    BackColor = back;
    Bitmap.Serialize(archive);
    LONG layout = 0;
    archive >> layout;
    Layout = layout;
    // Without this an unforced PrepareBitmap would keep the picture of the previous value.
    ReleaseMemoryDC(m_prepared);
}

void CBitmapOb::UpdateObject(int flag, BOOL modified) {
    const BOOL changed = Bitmap.IsDifferent(m_lastBitmap);
    PrepareBitmap(changed);
    if (changed) m_lastBitmap.Assign(Bitmap);
    CHyperDrawOb::UpdateObject(flag, modified);
}

void CBitmapOb::PrepareBitmap(BOOL force) {
    if (force || !m_prepared) {
        // A value without an image prepares nothing (no placeholder): it draws no picture.
        DrawDibWithPalette(&Bitmap, &m_preparedSize, m_prepared, !Bitmap.IsEmpty());
        if (!m_prepared) m_preparedSize = CSize();
        ++m_prepareCount;
    }
    FitToPicture();
}

void CBitmapOb::FitToPicture() {
    if (!Tracker || Layout != kLayoutSizeToFit || IsRotated() || !m_prepared) return;
    if (m_preparedSize.cx <= 0 || m_preparedSize.cy <= 0) return;
    CRect rect;
    GetRect(rect, nullptr);
    const CRect wanted(rect.left, rect.top, rect.left + m_preparedSize.cx, rect.top + m_preparedSize.cy);
    if (wanted == rect) return;
    SetObjectRect(wanted);
    // The base version is called directly, since this class's UpdateObject would come back here
    // through PrepareBitmap.
    CHyperDrawOb::UpdateObject(TRUE, FALSE);
}

void CBitmapOb::DrawObject(CDC& dc) {
    CRect rect;
    GetRect(rect, nullptr);
    if (!IsBackColorDefault()) dc.FillSolidRect(rect, BackColor);
    if (!m_prepared) {
        // Rendered here, but resized only by an update: painting never moves the object.
        DrawDibWithPalette(&Bitmap, &m_preparedSize, m_prepared, !Bitmap.IsEmpty());
        ++m_prepareCount;
    }
    if (!m_prepared) return;
    const int width = rect.Width();
    const int height = rect.Height();
    // The drawn size is limited to the rectangle. Centring a picture 40 wide in a rectangle 100
    // wide puts it at left + 50 - 20, which is left + 30.
    const int w = std::min(m_preparedSize.cx, width);
    const int h = std::min(m_preparedSize.cy, height);
    CPoint position = rect.TopLeft();
    if (Layout == kLayoutBottomRight)
        position = CPoint(rect.right - w, rect.bottom - h);
    else if (Layout == kLayoutCentred || Layout == kLayoutSizeToFit)
        position = CPoint(rect.left + width / 2 - w / 2, rect.top + height / 2 - h / 2);
    if (Layout == kLayoutStretched)
        DrawBitmapLayout(Bitmap, m_prepared.get(), rect.TopLeft(), CSize(width, height), m_preparedSize,
                         BackColor, dc, 0, nullptr);
    else
        DrawBitmapValue(Bitmap, m_prepared.get(), position, CSize(w, h), BackColor, dc, 0, nullptr);
}
