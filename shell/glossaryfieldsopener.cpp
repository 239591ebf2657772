#include "shell/glossaryfieldsopener.h"

#include "project/ui/fieldorderdialog.h"
#include "shell/optpages.h"

void RunGlossaryFieldsDialog(COptGlossaryExportTab& page, QWidget* parent, const DialogRunner& run) {
    CFieldOrderDialog dlg(parent);
    dlg.m_bQuoralexMode = page.GlossaryFormat == GlossaryTermbase;
    dlg.m_quoralexFields = page.QuoralexFields;
    dlg.m_customFields = page.CustomFields;
    dlg.m_runDialog = run;
    if (run(dlg) != IDOK) return;
    page.QuoralexFields = dlg.m_quoralexFields;
    page.CustomFields = dlg.m_customFields;
}
