#pragma once
// The object of an up-down control: a live window painted with the classic spin arrows.
#include "dialogeditor/ui/customob.h"

class CUpdownOb : public CHyperCtrl {
    DECLARE_SERIAL(CUpdownOb)
public:
    BOOL CreateCtrlWindow(DWORD removeStyle, DWORD addStyle) override;
    DWORD GetStyle() const override { return CHyperCtrl::GetStyle() | WS_BORDER; }
};
