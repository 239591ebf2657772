#pragma once
// The string table editor's place among the application's editors: its template (CEditorDocument,
// CChildFrame, CStringTableEditor) and how an opened table is filled and an item selected in it.
class CEditorOpener;
class CMultiDocTemplate;

CMultiDocTemplate* RegisterStringTableEditor(CEditorOpener& editors);
