#pragma once
// CDlgTextEditor: the lower pane of the dialog editor's frame. It lists the caption and the control
// texts of one dialog (row 0 the dialog's caption, then one row per control in statement order) and lets
// the translator type their targets, set their flags and maximum lengths (system maximum 255). It keeps
// the dialog editor in step through IDialogEditorPeer: a new caption repaints the dialog view, a new
// control text goes to that control's form object, and the caret row selects its object in the view. The
// view tells the editor its own selection with SuppressViewSync and SelectItem, which calls nothing back.
#include "editors/dialogeditorpeer.h"
#include "editors/stringeditor.h"

class CDialogResource;
class CDialogItem;
struct CResourceKey;

// Sent by the dialog editor's frame before it lays the pane out again: the view scrolls to its top-left.
constexpr UINT WM_DLGTEXT_SCROLL_HOME = 0x40A;

class CDlgTextEditor : public CStringEditor {
    Q_OBJECT
public:
    static constexpr int SYSTEM_MAX_LENGTH = 255;

    explicit CDlgTextEditor(QWidget* parent = nullptr);

    // The dialog editor this pane keeps in step (not owned; may be null).
    void SetPeer(IDialogEditorPeer* peer) { m_peer = peer; }

    // Fills the rows for the first dialog given (a later dialog keeps the first one's rows), loads the
    // fields of the caret row and selects the key's item: number 0 the dialog row, another number the
    // first control with that item number (none: nothing).
    void ShowDialog(CDialogResource* dialog, const CResourceKey* selectKey);
    // The next SelectItem does not select the object in the dialog view.
    void SuppressViewSync(bool flag) { m_suppressSync = flag; }
    // Selects every row (selectAll), or the row of the item (null: the dialog row).
    void SelectItem(CDialogItem* item, bool selectAll = false);
    // Selects the caret row's object in the dialog view.
    void SyncDialogView();
    // The view became active or inactive; `other` is the view on the other side of the change (may be
    // null).
    void OnPaneActivation(bool activate, const CView* other);

    CDialogResource* GetDialog() const { return m_dialog; }
    // The control of a row; null for the dialog row or no row.
    CDialogItem* GetItem(int row) const;
    bool IsDialogRow(int row) const { return m_dialog && row == 0; }

    CTransPiece* GetRowPiece(int row) const override;
    DWORD GetRowFlags(int row) const override;
    bool SetTarget(int row, const QString& text) override;
    // A typed text equal to the source is stored on every row.
    bool StoresTypedSourceText() const override { return true; }
    int GetSystemMaxLength() const override { return SYSTEM_MAX_LENGTH; }
    void StyleRow(int row) override;
    void UpdateEditFields() override;
    void ApplyMaxLength() override;
    void ToggleFinalized() override;
    void ToggleLocked() override;
    void Untranslate() override;
    void SetSourceEqualsTarget() override;
    void OnUpdate(CView* sender, LPARAM hint, void* hintObject) override;
    void OnActivateView(bool activate) override { OnPaneActivation(activate, nullptr); }

    // Column 3 of row 0 and the target field in the font of the caption's state; the field reloads
    // from the cell unless it is being typed in.
    void RefreshCaptionCell();
    // Shows the control's text from the model in its form object, in the language and font of its
    // state; then refreshes the row's target cell.
    void UpdateFormObject(int row, CDialogItem* item);
    // The LOGFONT of a language font as form objects take it.
    LOGFONT LogFontOf(const QFont& font, bool target) const;

protected:
    void ClearTarget(int row) override;
    void RowRestored(int row, bool modified) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    // Runs `change` on every command row; a row it changed is marked modified and brought up to date.
    template <class Fn> void ForCommandRows(Fn&& change);
    // Column 3 from the model, the row's look, and what shows the row's text elsewhere.
    void RefreshRow(int row);
    void LoadCaretRowFields();

    CDialogResource* m_dialog = nullptr;
    IDialogEditorPeer* m_peer = nullptr;
    bool m_filled = false;
    bool m_suppressSync = false;
};
