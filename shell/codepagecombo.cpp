/*
 * Appends the code-page names to a combo box in table order, then selects the requested one.
 */
#include "shell/codepagecombo.h"

#include <QComboBox>

#include "model/textfuncs.h"
#include "platform/core/resstrings.h"

void FillCodePageCombo(UINT codePage, QComboBox* combo) {
    if (!combo) return;
    int selected = 0;
    for (const CodePageName& entry : CodePageNames()) {
        // The count before adding is the new entry's row.
        if (entry.codePage == codePage) selected = combo->count();
        combo->addItem(QString::fromStdString(LoadResString(entry.stringId)), QVariant(entry.codePage));
    }
    combo->setCurrentIndex(combo->count() ? selected : -1);
}
