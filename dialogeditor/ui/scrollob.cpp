/*
 * Copies a scroll bar object with its two style texts and turns StyleText into the direction of
 * the live bar, by merging it into the object's own style bits.
 */
#include "dialogeditor/ui/scrollob.h"

#include "dialogeditor/ui/livewindows.h"

IMPLEMENT_SERIAL(CScrollOb, RUNTIME_CLASS(CHyperCtrl), 0)

void CScrollOb::CopyFrom(const CHyperBaseOb& other) {
    if (const auto* scroll = dynamic_cast<const CScrollOb*>(&other)) {
        ExStyleText = scroll->ExStyleText;
        StyleText = scroll->StyleText;
    }
    CHyperCtrl::CopyFrom(other);
}

BOOL CScrollOb::CreateCtrlWindow(DWORD removeStyle, DWORD addStyle) {
    // A text with neither name leaves the direction to GetStyle and the caller's masks.
    if (StyleText.find("SBS_VERT") != std::string::npos) addStyle |= SBS_VERT;
    if (StyleText.find("SBS_HORZ") != std::string::npos) removeStyle |= SBS_VERT;
    const DWORD style = ModifyStyleBits(GetStyle(), removeStyle, addStyle);
    auto* bar = new CLiveScrollBar(*this, (style & SBS_VERT) ? Qt::Vertical : Qt::Horizontal);
    if (!MakeLiveWindow(bar, style | WS_DISABLED)) return FALSE;
    PrepareLiveWidget(*bar, *this);
    return TRUE;
}
