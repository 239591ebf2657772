#pragma once
// The hex view's place among the application's editors: its template (CResourceDoc, CChildFrame,
// CHexView) for user-defined resources, whose new view shows the resource's target data.
class CEditorOpener;
class CMultiDocTemplate;

CMultiDocTemplate* RegisterHexView(CEditorOpener& editors);
