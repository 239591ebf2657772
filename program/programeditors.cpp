#include "program/programeditors.h"

#include "dialogeditor/ui/dlgeditorregistration.h"
#include "editors/acceleditorregistration.h"
#include "editors/hexviewregistration.h"
#include "editors/menueditorregistration.h"
#include "editors/stringtableregistration.h"
#include "editors/versioneditorsregistration.h"
#include "imageeditor/painterregistration.h"
#include "shell/editoropener.h"

void RegisterProgramEditors(CEditorOpener& editors) {
    RegisterStringTableEditor(editors);
    RegisterHexView(editors);
    RegisterVersionEditors(editors);
    RegisterAcceleratorEditor(editors);
    RegisterMenuEditor(editors);
    RegisterImageEditor(editors);
    RegisterDialogEditor(editors);
}
