#include "project/tallyrecord.h"

void CTallyRecord::Add(const CTallyRecord& other) {
    // Read every counter before writing, so that adding a record to itself doubles it.
    const CTallyRecord o = other;
    DialogsSimple += o.DialogsSimple;
    DialogsMedium += o.DialogsMedium;
    DialogsComplex += o.DialogsComplex;
    MenusSimple += o.MenusSimple;
    MenusMedium += o.MenusMedium;
    MenusComplex += o.MenusComplex;
    Strings1 += o.Strings1;
    Strings2 += o.Strings2;
}
