#pragma once
// The places of the version information, DLGINIT and #define editors among the application's editors:
// their templates (CEditorDocument, CChildFrame, the editor view) and how an opened resource or
// #define table is filled and an item selected in it.
class CEditorOpener;

void RegisterVersionInfoEditor(CEditorOpener& editors);
void RegisterDlgInitEditor(CEditorOpener& editors);
void RegisterHashDefEditor(CEditorOpener& editors);
// The three, in the application's template order.
void RegisterVersionEditors(CEditorOpener& editors);
