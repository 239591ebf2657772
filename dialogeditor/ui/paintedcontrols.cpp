/*
 * Registers the form model's control classes and then the painted ones with the run-time class
 * registry.
 */
#include "dialogeditor/ui/paintedcontrols.h"

#include "dialogeditor/ui/btnctrlob.h"
#include "dialogeditor/ui/checkobex.h"
#include "dialogeditor/ui/comboob.h"
#include "dialogeditor/ui/editctrlob.h"
#include "dialogeditor/ui/listboxob.h"
#include "dialogeditor/ui/radioobex.h"

void RegisterPaintedControlClasses() {
    RegisterFormControlClasses();
    // The base class CEditCtrlL0 is listed beside CEditCtrlOb, so both have an entry; a new
    // painted class needs its own here.
    for (const CRuntimeClass* runtimeClass :
         {RUNTIME_CLASS(CBmpBtnOb), RUNTIME_CLASS(CCheckOb), RUNTIME_CLASS(CRadioOb),
          RUNTIME_CLASS(CCheckObEx), RUNTIME_CLASS(CRadioObEx), RUNTIME_CLASS(CBtnCtrlOb),
          RUNTIME_CLASS(CComboOb), RUNTIME_CLASS(CEditCtrlL0), RUNTIME_CLASS(CEditCtrlOb),
          RUNTIME_CLASS(CListBoxOb)})
        CRuntimeClass::Register(runtimeClass);
}
