/*
 * Registers the edit object for serialization under its base class's schema number.
 */
#include "dialogeditor/ui/editctrlob.h"

IMPLEMENT_SERIAL(CEditCtrlOb, RUNTIME_CLASS(CEditCtrlL0), CEditCtrlL0::kSchema)
