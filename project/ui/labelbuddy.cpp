/*
 * Links a label to a control by id, doing nothing if either is missing or of the wrong kind.
 */
#include "project/ui/labelbuddy.h"

#include <QLabel>

#include "platform/framework/cmdtarget.h"

void SetLabelBuddy(const QWidget* dialog, int labelId, int controlId) {
    auto* label = qobject_cast<QLabel*>(GetDlgItem(dialog, labelId));
    QWidget* control = GetDlgItem(dialog, controlId);
    if (label && control) label->setBuddy(control);
}
