#pragma once
// How a dialog runs the dialogs and file choosers it opens. The program runs them modally; a test
// installs its own runner that fills the child dialog or answers the chooser and returns at once.
#include <functional>
#include <string>

#include "platform/core/win32types.h"

class CDialog;

// Runs a child dialog; answers its result (IDOK, IDCANCEL).
using DialogRunner = std::function<int(CDialog& dialog)>;
// Asks for a file: `save` a name to write (proposing `path`), else an existing file (starting at the
// folder or file `path` names); the title and filter are string ids. On OK `path` is the chosen path.
using FileChooser = std::function<bool(std::string& path, bool save, UINT titleId, UINT filterId,
                                       const std::string& defaultExtension)>;

// The program's runner: the dialog's DoModal.
DialogRunner ModalDialogRunner();
// The program's chooser: the file dialogs of choosers.h.
FileChooser StandardFileChooser();
