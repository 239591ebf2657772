#pragma once
// Fills a combo box with the names of the code pages a version block can declare.
#include "platform/core/win32types.h"

class QComboBox;

// Adds the twelve code-page names in their order, each with its code page as item data, and selects the
// entry of the given code page (the first entry when it is not among them).
void FillCodePageCombo(UINT codePage, QComboBox* combo);
