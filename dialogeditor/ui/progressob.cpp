/*
 * Makes the live progress bar with the requested style changes and sets its range and position
 * only after the window was created successfully.
 */
#include "dialogeditor/ui/progressob.h"

#include "dialogeditor/ui/livewindows.h"

IMPLEMENT_SERIAL(CProgressOb, RUNTIME_CLASS(CHyperCtrl), 0)

BOOL CProgressOb::CreateCtrlWindow(DWORD removeStyle, DWORD addStyle) {
    auto* bar = new CLiveProgressCtrl(*this);
    if (!MakeLiveWindow(bar, ModifyStyleBits(GetStyle(), removeStyle, addStyle))) return FALSE;
    bar->setRange(0, kMaximum);
    bar->setValue(kStep);
    PrepareLiveWidget(*bar, *this);
    return TRUE;
}
