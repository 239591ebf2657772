#pragma once
// The object of a scroll bar: a live scroll bar, vertical when the style text names SBS_VERT (also with
// SBS_HORZ beside it), and always disabled.
#include <string>

#include "dialogeditor/ui/customob.h"

constexpr DWORD SBS_VERT = 0x0001;

class CScrollOb : public CHyperCtrl {
    DECLARE_SERIAL(CScrollOb)
public:
    CScrollOb() = default;
    CScrollOb(std::string styleText, std::string exStyleText)
        : StyleText(std::move(styleText)), ExStyleText(std::move(exStyleText)) {}

    void CopyFrom(const CHyperBaseOb& other) override;
    BOOL CreateCtrlWindow(DWORD removeStyle, DWORD addStyle) override;
    DWORD GetStyle() const override { return CHyperCtrl::GetStyle() | WS_BORDER; }

    std::string StyleText;
    std::string ExStyleText;
};
