#pragma once
// The image editor's place among the application's editors: its template (CPainterDoc, CPainterFrame,
// CPainterView) for bitmap, icon and cursor resources. A new editor loads the resource's target image (a
// copy of the source when there is none yet); a damaged image is reported and the editor closes.
class CEditorOpener;
class CMultiDocTemplate;

CMultiDocTemplate* RegisterImageEditor(CEditorOpener& editors);
