#pragma once
// A picture on a form: one bitmap value drawn inside the object's rectangle top-left, centred,
// bottom-right or stretched, or the object taking the picture's size (size to fit, applied when the
// object is updated, never inside a paint). The picture is prepared once and again only when the value
// changed. A value without an image draws nothing and leaves the object's size alone.
//
// Stored after the form object's part: the tag (schema 0), BackColor, the bitmap value, Layout.
#include <QPixmap>
#include <memory>
#include <string>

#include "formmodel/drawob.h"
#include "formmodel/extdib.h"
#include "formmodel/snappoints.h"

enum BitmapLayout : int {
    kLayoutTopLeft = 0,
    kLayoutBottomRight = 2,
    kLayoutCentred = 6,
    kLayoutStretched = 8,
    kLayoutSizeToFit = 255,
};

class CBitmapOb : public CHyperDrawOb {
    DECLARE_SERIAL(CBitmapOb)
public:
    static constexpr int kSchema = 0;

    CBitmapOb() = default;
    ~CBitmapOb() override;

    void Serialize(CArchive& archive) override;
    void UpdateObject(int flag, BOOL modified) override;
    void CopyFrom(const CHyperBaseOb& other) override;
    CHyperOb* Clone() const override;
    std::string GetTypeName() const override;
    void CollectValueObjects(std::vector<CObject*>& values) override { values.push_back(&Bitmap); }
    void DrawObject(CDC& dc) override;
    CSnapPointSet* GetAnchorSet(BOOL own) override { return ChooseAnchorSet(own, &m_anchors); }
    BOOL GetFont(LOGFONT&, BOOL) const override { return FALSE; }
    BOOL GetForeColor(COLORREF&) const override { return FALSE; }
    BOOL GetBackColor(COLORREF&) const override { return FALSE; }
    BOOL GetPenWidth(int*) const override { return FALSE; }
    BOOL GetPenStyle(int*) const override { return FALSE; }
    // Copies a bitmap value into Bitmap; any other object is ignored.
    virtual void SetBitmapValue(const CObject* value);

    // Renders Bitmap when forced or not yet prepared; with size to fit, gives the object the picture's
    // size at its top-left corner (not while the view is reading or writing its form).
    void PrepareBitmap(BOOL force);
    BOOL IsPrepared() const { return m_prepared != nullptr; }
    CSize GetPreparedSize() const { return m_preparedSize; }
    // How often the picture was rendered (a test hook).
    int GetPrepareCount() const { return m_prepareCount; }

    CExtDib Bitmap;
    int Layout = kLayoutSizeToFit;

private:
    void FitToPicture();

    CSnapPointSet m_anchors;
    std::unique_ptr<QPixmap> m_prepared;
    CSize m_preparedSize;
    CExtDib m_lastBitmap;
    int m_prepareCount = 0;
};
