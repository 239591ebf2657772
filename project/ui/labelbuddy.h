#pragma once
// A label's "&" mnemonic focuses the control it names (a label without a buddy shows the "&").
class QWidget;

void SetLabelBuddy(const QWidget* dialog, int labelId, int controlId);
