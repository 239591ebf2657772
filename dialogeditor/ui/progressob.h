#pragma once
// The object of a progress bar: a plain live progress bar over 0 to 2 stepped once, so half full.
#include "dialogeditor/ui/customob.h"

class CProgressOb : public CHyperCtrl {
    DECLARE_SERIAL(CProgressOb)
public:
    static constexpr int kMaximum = 2;
    static constexpr int kStep = 1;

    BOOL CreateCtrlWindow(DWORD removeStyle, DWORD addStyle) override;
    DWORD GetStyle() const override { return CHyperCtrl::GetStyle() | WS_BORDER; }
};
