#pragma once
// The editors the program offers: every editor kind registered with the shell's editor opener.
class CEditorOpener;

void RegisterProgramEditors(CEditorOpener& editors);
