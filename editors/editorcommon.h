#pragma once
// What the grid editors (the string-style editors and the menu editor) share apart from their rows: the
// keys of the main accelerator table inside a view, the grid font, the colours of the fixed columns, the
// clipboard, the tab order from the target field, and the Log line of a refused paste.
#include <QFont>
#include <QString>
#include <memory>

#include "platform/core/win32types.h"

class CCmdTarget;
class CCommandActions;
class CSftTree;
class QWidget;

// The main accelerator table's keys as actions of `view` (they work while the focus is inside it), their
// commands going to `router`.
std::unique_ptr<CCommandActions> MakeEditorActions(CCmdTarget* router, QWidget* view);
// The grids' 8-point "Tahoma".
QFont MakeGridFont();
// Columns 0 and 1 of the grid in the inactive-caption colours; column 0 at least as wide as its title.
void ColourFixedGridColumns(CSftTree& grid);
// Puts text on the clipboard; false (with message 3926) when there is none.
bool PutTextOnClipboard(const QString& text);
// The next (or previous) control of the form's tab order after `from`, or null.
QWidget* NextTabStop(QWidget* from, bool forward);
// The Log line of a pasted text the target language's code page cannot hold.
void LogUnencodablePaste(LCID targetLcid);
