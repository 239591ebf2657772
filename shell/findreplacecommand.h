#pragma once
// The Find & Replace command (57636, Ctrl+F, in the Edit menu): the dialog, then the search or replace on
// the open project's storage object, its rows in the Find & Replace pane; after a replace every open
// editor shows the changed texts. Disabled without an open project.
#include <functional>

#include "platform/core/win32types.h"

class CDlgFindReplace;
class CMDIFrameWnd;
class QWidget;

enum : UINT { ID_EDIT_FIND_REPLACE = 57636 };

// Installs the command on the frame, with its Edit-menu entry when the frame's menu has no entry for it
// yet.
void InstallFindReplaceCommand(CMDIFrameWnd& frame);
// Runs the command; false when no project is open or the dialog was cancelled.
bool RunFindReplace(QWidget* parent);
// How the dialog runs (DoModal unless set; tests answer for the user).
std::function<int(CDlgFindReplace&)>& FindReplaceDialogRunner();
