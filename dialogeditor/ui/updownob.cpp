/*
 * Creates the live window of an up-down control from its adjusted style bits, and prepares the
 * widget only once that succeeds.
 */
#include "dialogeditor/ui/updownob.h"

#include "dialogeditor/ui/livewindows.h"

IMPLEMENT_SERIAL(CUpdownOb, RUNTIME_CLASS(CHyperCtrl), 0)

BOOL CUpdownOb::CreateCtrlWindow(DWORD removeStyle, DWORD addStyle) {
    auto* spin = new CLiveSpinButtonCtrl(*this);
    if (!MakeLiveWindow(spin, ModifyStyleBits(GetStyle(), removeStyle, addStyle))) return FALSE;
    PrepareLiveWidget(*spin, *this);
    return TRUE;
}
