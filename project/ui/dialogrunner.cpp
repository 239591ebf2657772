/*
 * Supplies the default ways to run a child dialog and to ask for a file, as lambdas without
 * captures; saving starts with the first filter type.
 */
#include "project/ui/dialogrunner.h"

#include "platform/framework/dialog.h"
#include "project/ui/choosers.h"

DialogRunner ModalDialogRunner() {
    return [](CDialog& dialog) { return dialog.DoModal(); };
}

FileChooser StandardFileChooser() {
    return
        [](std::string& path, bool save, UINT titleId, UINT filterId, const std::string& defaultExtension) {
            return save ? PromptForFileName(path, titleId, filterId, 0, defaultExtension)
                        : PromptForExistingFile(path, titleId, filterId, defaultExtension);
        };
}
