/*
 * Shows a placeholder picture for icons and answers pen queries with 0.
 */
#include "dialogeditor/ui/graphicob.h"

IMPLEMENT_SERIAL(CGraphicOb, RUNTIME_CLASS(CBitmapOb), 0)

void CGraphicOb::CopyFrom(const CHyperBaseOb& other) {
    // Taken over before the base class copies, so that GetView already answers with a non-null
    // owning view during that copy.
    if (const auto* graphic = dynamic_cast<const CGraphicOb*>(&other)) m_owningView = graphic->m_owningView;
    CBitmapOb::CopyFrom(other);
}

BOOL CGraphicOb::GetPenWidth(int* width) const {
    if (width) *width = 0;
    return TRUE;
}

BOOL CGraphicOb::GetPenStyle(int* style) const {
    if (style) *style = 0;
    return TRUE;
}

BOOL CGraphicOb::LoadPlaceholder() {
    if (!m_placeholder.Load("*" + std::to_string(kIconPlaceholder), CExtDib::KindProgram)) return FALSE;
    SetBitmapValue(&m_placeholder);
    return TRUE;
}
