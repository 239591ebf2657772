#pragma once
// The commands both grid editors (the string-style editors and the menu editor) enter alike in their
// maps: the flag commands (two with their enabling), the focus moves, the edit commands with their
// enabling, and the target field's keys and row moves.
#include "editors/stringeditor.h"
#include "model/ui/celledit.h"
#include "platform/framework/cmdtarget.h"

// `untranslate` is the editor's handler of Untranslate.
template <class Editor> void InstallGridEditorCommands(Editor& editor, void (Editor::*untranslate)()) {
    Editor* e = &editor;
    e->OnCommand(ID_CMD_FINALIZED, [e] { e->ToggleFinalized(); });
    e->OnCommand(ID_CMD_LOCK_UNLOCK, [e] { e->ToggleLocked(); });
    e->OnCommand(ID_CMD_UNTRANSLATE, [e, untranslate] { (e->*untranslate)(); });
    e->OnCommand(ID_CMD_SOURCE_EQUALS_TARGET, [e] { e->SetSourceEqualsTarget(); });
    e->OnUpdateCommand(ID_CMD_FINALIZED, [e](CCmdUI& ui) { ui.Enable(e->GetEnabling().finalized); });
    e->OnUpdateCommand(ID_CMD_LOCK_UNLOCK, [e](CCmdUI& ui) { ui.Enable(e->GetEnabling().lock); });
    e->OnCommand(ID_FOCUS_SOURCE, [e] { e->FocusSourceEdit(); });
    e->OnCommand(ID_FOCUS_TARGET, [e] { e->FocusTargetEdit(); });
    e->OnCommand(ID_CMD_CUT, [e] { e->OnEditCut(); });
    e->OnCommand(ID_CMD_COPY, [e] { e->OnEditCopy(); });
    e->OnCommand(ID_CMD_PASTE, [e] { e->OnEditPaste(); });
    e->OnCommand(ID_CMD_CLEAR, [e] { e->OnEditClear(); });
    e->OnCommand(ID_CMD_SELECT_ALL, [e] { e->OnEditSelectAll(); });
    e->OnUpdateCommand(ID_CMD_CUT, [e](CCmdUI& ui) { ui.Enable(e->GetEnabling().cut); });
    e->OnUpdateCommand(ID_CMD_COPY, [e](CCmdUI& ui) { ui.Enable(e->GetEnabling().copy); });
    e->OnUpdateCommand(ID_CMD_PASTE, [e](CCmdUI& ui) { ui.Enable(e->GetEnabling().paste); });
    e->OnUpdateCommand(ID_CMD_CLEAR, [e](CCmdUI& ui) { ui.Enable(e->GetEnabling().erase); });
    e->OnMessage(CELLEDIT_KEY, [e](WPARAM w, LPARAM l) -> LRESULT {
        e->OnTargetKey(w, l);
        return 0;
    });
    e->OnMessage(CELLEDIT_MOVE, [e](WPARAM w, LPARAM) -> LRESULT {
        e->MoveCaretRow(int(w));
        return 0;
    });
}
