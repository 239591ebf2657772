/*
 * Passes the page's two field lists to CFieldOrderDialog::EditLists, with a flag that is true for
 * the termbase format.
 */
#include "shell/glossaryfieldsopener.h"

#include "project/ui/fieldorderdialog.h"
#include "shell/optpages.h"

void RunGlossaryFieldsDialog(COptGlossaryExportTab& page, QWidget* parent, const DialogRunner& run) {
    CFieldOrderDialog::EditLists(page.QuoralexFields, page.CustomFields,
                                 page.GlossaryFormat == GlossaryTermbase, parent, run);
}
