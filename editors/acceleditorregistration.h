#pragma once
// The accelerator editor's place among the application's editors: its template (CResourceDoc,
// CChildFrame, CAccelEditor) and how an opened accelerator table is filled.
class CEditorOpener;
class CMultiDocTemplate;

CMultiDocTemplate* RegisterAcceleratorEditor(CEditorOpener& editors);
