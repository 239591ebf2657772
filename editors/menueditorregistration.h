#pragma once
// The menu editor's place among the application's editors: its template (CEditorDocument, CChildFrame,
// CMenuEditor), how an opened menu is shown and how an item is selected in a menu already open.
class CEditorOpener;
class CMultiDocTemplate;

CMultiDocTemplate* RegisterMenuEditor(CEditorOpener& editors);
