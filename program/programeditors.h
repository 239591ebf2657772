#pragma once
// The editors the program offers, every editor kind registered with the editor host's opener, and the
// program's help and recent-file list wired into the form windows.
class CEditorOpener;

void RegisterProgramEditors(CEditorOpener& editors);
