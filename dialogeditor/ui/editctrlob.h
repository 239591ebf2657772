#pragma once
// The edit object the dialog editor makes for every EDITTEXT item.
#include "dialogeditor/ui/editctrll0.h"

class CEditCtrlOb : public CEditCtrlL0 {
    DECLARE_SERIAL(CEditCtrlOb)
public:
    CEditCtrlOb() { ValueID = 0; }
};
