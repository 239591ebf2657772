#pragma once
// The dialog editor's place among the application's editors: its template (CDlgEditDoc, CDlgEditFrame,
// CDlgEditView above the dialog text editor) for dialog resources, and what the form layer needs of the
// program (the form object classes, the help, the recent-file list and the file commands the document
// hands on). Opening a dialog already open activates its frame and, for an item, selects the item's
// row; a new one opens maximised with the dialog in the upper pane and its texts in the lower pane.
class CDlgEditDoc;
class CDlgEditFrame;
class CEditorOpener;
class CMultiDocTemplate;
class CDialogResource;
struct CResourceKey;

CMultiDocTemplate* RegisterDialogEditor(CEditorOpener& editors);

// The dialog document of the template that shows the dialog, its frame activated; or null.
CDlgEditDoc* FindDialogDocument(CMultiDocTemplate& docTemplate, const CDialogResource& dialog);
