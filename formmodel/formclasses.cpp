/*
 * Hands a fixed list of form-model class descriptors to the run-time class registry, one
 * registration per descriptor.
 */
#include "formmodel/formclasses.h"

#include "formmodel/choicefmt.h"
#include "formmodel/drawob.h"
#include "formmodel/extdib.h"
#include "formmodel/frameob.h"
#include "formmodel/groupinfo.h"
#include "formmodel/hyperbaseob.h"
#include "formmodel/layerfmt.h"
#include "formmodel/listfmt.h"
#include "formmodel/localfmt.h"
#include "formmodel/snappoints.h"
#include "formmodel/viewob.h"

void RegisterFormModelClasses() {
    // A class that archives must create by its stored name needs its own entry in this list;
    // including its header above does not register it.
    for (const CRuntimeClass* runtimeClass :
         {RUNTIME_CLASS(CPluginHyperBaseOb), RUNTIME_CLASS(CHyperVBPSOb), RUNTIME_CLASS(CHyperBaseOb),
          RUNTIME_CLASS(CHyperListFmt), RUNTIME_CLASS(CChoiceFmt), RUNTIME_CLASS(CLocalFmt),
          RUNTIME_CLASS(CAnchorFmt), RUNTIME_CLASS(CLayerFmt), RUNTIME_CLASS(CHyperOb),
          RUNTIME_CLASS(CHyperDrawOb), RUNTIME_CLASS(CGroupInfo), RUNTIME_CLASS(CZedavUvezOb),
          RUNTIME_CLASS(CHyperFrameOb), RUNTIME_CLASS(CDib), RUNTIME_CLASS(CExtDib)})
        CRuntimeClass::Register(runtimeClass);
}
