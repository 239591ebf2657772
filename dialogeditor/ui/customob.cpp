/*
 * Keeps the texts and the picture choice of a control and hands them to the live window that
 * CreateCtrlWindow builds.
 */
#include "dialogeditor/ui/customob.h"

#include "dialogeditor/ui/livewindows.h"

IMPLEMENT_SERIAL(CCustomOb, RUNTIME_CLASS(CHyperCtrl), 0)

CCustomOb::CCustomOb(std::string styleText, std::string exStyleText, std::string classLabel)
    : ClassLabel(std::move(classLabel)), ExStyleText(std::move(exStyleText)),
      StyleText(std::move(styleText)) {}

CCustomOb::CCustomOb(std::string styleText, std::string exStyleText, std::string classLabel,
                     unsigned pictureId)
    : CCustomOb(std::move(styleText), std::move(exStyleText), std::move(classLabel)) {
    PictureId = pictureId;
    // CreateCtrlWindow goes by this flag and not by the id: while it is 0, the window gets picture
    // 0 whatever PictureId holds.
    UsesPicture = 1;
}

void CCustomOb::CopyFrom(const CHyperBaseOb& other) {
    if (const auto* custom = dynamic_cast<const CCustomOb*>(&other)) {
        ClassName = custom->ClassName;
        StyleText = custom->StyleText;
        ExStyleText = custom->ExStyleText;
        ClassLabel = custom->ClassLabel;
        PictureId = custom->PictureId;
        UsesPicture = custom->UsesPicture;
    }
    CHyperCtrl::CopyFrom(other);
}

BOOL CCustomOb::CreateCtrlWindow(DWORD removeStyle, DWORD addStyle) {
    // GetStyle includes WS_BORDER, so the border flag for the window is taken from the adjusted
    // style, after removeStyle and addStyle have been applied.
    const DWORD style = ModifyStyleBits(GetStyle(), removeStyle, addStyle);
    auto* window =
        new CCustomCtrlWnd(*this, ClassName, ClassLabel, UsesPicture ? PictureId : 0, style & WS_BORDER);
    if (!MakeLiveWindow(window, style)) return FALSE;
    PrepareLiveWidget(*window, *this);
    return TRUE;
}
