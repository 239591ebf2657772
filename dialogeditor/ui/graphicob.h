#pragma once
// The picture object of icons (ICON controls, SS_ICON statics): a bitmap object showing the program's
// placeholder bitmap 3715 by its layout rule, never the real icon; it draws no frame.
#include "dialogeditor/ui/bitmapob.h"

constexpr unsigned kIconPlaceholder = 3715;

class CGraphicOb : public CBitmapOb {
    DECLARE_SERIAL(CGraphicOb)
public:
    CGraphicOb() = default;
    explicit CGraphicOb(IFormView* view) : m_owningView(view) {}

    void CopyFrom(const CHyperBaseOb& other) override;
    IFormView* GetView() const override { return m_owningView ? m_owningView : View; }
    BOOL GetPenWidth(int* width) const override;
    BOOL GetPenStyle(int* style) const override;
    // Loads the placeholder as a value of the program (kind 5) and hands it to the picture. FALSE when
    // the program has no such bitmap.
    BOOL LoadPlaceholder();

private:
    IFormView* m_owningView = nullptr;
    CExtDib m_placeholder;
};
