/*
 * Fills the run-time class registry in one call: the form control classes through their own
 * function, then the classes listed here one by one. It has to run before objects are created by
 * class name.
 */
#include "dialogeditor/ui/staticobjects.h"

#include "dialogeditor/ui/bitmapob.h"
#include "dialogeditor/ui/borderob.h"
#include "dialogeditor/ui/customob.h"
#include "dialogeditor/ui/graphicob.h"
#include "dialogeditor/ui/listctrlob.h"
#include "dialogeditor/ui/progressob.h"
#include "dialogeditor/ui/rectob.h"
#include "dialogeditor/ui/scrollob.h"
#include "dialogeditor/ui/sliderob.h"
#include "dialogeditor/ui/tabctrlob.h"
#include "dialogeditor/ui/textob.h"
#include "dialogeditor/ui/treectrlob.h"
#include "dialogeditor/ui/updownob.h"

void RegisterStaticObjectClasses() {
    RegisterFormControlClasses();
    // The variants ending in Ex have run-time classes of their own, so they need entries beside
    // their bases.
    for (const CRuntimeClass* runtimeClass :
         {RUNTIME_CLASS(CBorderOb), RUNTIME_CLASS(CTextOb), RUNTIME_CLASS(CRectOb), RUNTIME_CLASS(CBitmapOb),
          RUNTIME_CLASS(CSliderOb), RUNTIME_CLASS(CCustomOb), RUNTIME_CLASS(CProgressOb),
          RUNTIME_CLASS(CScrollOb), RUNTIME_CLASS(CUpdownOb), RUNTIME_CLASS(CListCtrlOb),
          RUNTIME_CLASS(CListCtrlObEx), RUNTIME_CLASS(CTreeCtrlOb), RUNTIME_CLASS(CTreeCtrlObEx),
          RUNTIME_CLASS(CTabCtrlOb), RUNTIME_CLASS(CTabCtrlObEx), RUNTIME_CLASS(CGraphicOb)})
        CRuntimeClass::Register(runtimeClass);
}
