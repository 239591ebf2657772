/*
 * Hands the opener its editor kinds one after another, then gives the form windows two callbacks,
 * one for help and one for the paths to list as recent. The callbacks capture nothing and fetch
 * the application at each call, so the form windows need not know the shell's classes.
 */
#include "program/programeditors.h"

#include "dialogeditor/ui/dlgeditorregistration.h"
#include "editors/acceleditorregistration.h"
#include "editors/hexviewregistration.h"
#include "editors/menueditorregistration.h"
#include "editors/stringtableregistration.h"
#include "editors/versioneditorsregistration.h"
#include "formmodel/ui/hyperdoc.h"
#include "formmodel/ui/hyperrunframe.h"
#include "host/editoropener.h"
#include "imageeditor/painterregistration.h"
#include "shell/app.h"
#include "shell/mainframe.h"

namespace {

// What the form windows ask of the program: its help and its recent-file list.
void InstallFormHooks() {
    CHyperRunFrame::SetHelpHandler([](DWORD contextId) {
        CTramvikApp* app = TramvikApp();
        // Context 0 names no topic and opens the help finder instead. Without an application or a
        // main window the request is dropped.
        if (CMainFrame* main = app ? app->GetMainFrame() : nullptr)
            main->WinHelp(contextId, contextId ? HELP_CONTEXT : HELP_FINDER);
    });
    CHyperDoc::SetRecentFileHook([](const std::string& path) {
        if (CTramvikApp* app = TramvikApp()) {
            app->GetRecentFiles().Add(path);
            app->UpdateRecentFileMenu();
        }
    });
}

} // namespace

void RegisterProgramEditors(CEditorOpener& editors) {
    RegisterStringTableEditor(editors);
    RegisterHexView(editors);
    RegisterVersionEditors(editors);
    RegisterAcceleratorEditor(editors);
    RegisterMenuEditor(editors);
    RegisterImageEditor(editors);
    RegisterDialogEditor(editors);
    InstallFormHooks();
}
