#pragma once
// Opens "Glossary Fields" for the glossary export page: the list of the page's format (termbase records
// or delimited lines) is shown; both lists are edited as copies and taken back on OK.
#include "project/ui/dialogrunner.h"

class COptGlossaryExportTab;
class QWidget;

void RunGlossaryFieldsDialog(COptGlossaryExportTab& page, QWidget* parent,
                             const DialogRunner& run = ModalDialogRunner());
