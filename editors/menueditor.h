#pragma once
// CMenuEditor: the editor of one menu resource. Two grids, one above the other, list the menu's entries
// in the same rows: the upper the source texts, the lower the translated texts. Above them a read-only
// source field and the target field show the caret row's texts, and above those a banner holds the live
// preview of the translated menu (CMenuPreview).
//
// Every change goes into the model at once: a character typed into the target field is stored, the row
// restyled and the preview entry updated. The view's own writes into its fields store nothing. The
// target field and the in-place editor keep what the row held when they got the focus, so that a text
// typed back to what they showed (Ctrl+Z) restores the part as it was, its flags included. The in-place
// editor, that snapshot and the undo commands of the edits are the row-editing core's (CRowEditing), which
// the string-style editors share.
//
// The flag commands act on the target grid's caret row (the translation state of one part); the edit
// commands act on what has the focus: the in-place editor, the target field, or a grid with exactly one
// selected row.
#include <QFont>
#include <QPixmap>
#include <array>
#include <functional>
#include <memory>
#include <unordered_map>

#include "editors/editorrules.h"
#include "editors/pendingedits.h"
#include "editors/rowedithost.h"
#include "editors/rowediting.h"
#include "host/languagefonts.h"
#include "model/transpiece.h"
#include "platform/widgets/flexlayout.h"

class CCellEdit;
class CCommandActions;
class CContextMenu;
class CMenuEditorBanner;
class CMenuPart;
class CMenuPreview;
class CMenuResource;
class CSftTree;
class QLineEdit;
struct CResourceKey;

// The form of the menu editor and its controls.
enum : UINT {
    IDD_MENU_EDITOR = 3716,
    IDC_MENU_BANNER = 3699,
    IDC_MENU_MFC_CHECK = 3886,
    IDC_MENU_SOURCE_LABEL = 4024,
    IDC_MENU_SOURCE_EDIT = 3572,
    IDC_MENU_TARGET_LABEL = 4028,
    IDC_MENU_TARGET_EDIT = 3573,
    IDC_MENU_SOURCE_GRID = 3696,
    IDC_MENU_TARGET_GRID = 3697,
};

// The columns of both grids.
enum : int { MENU_COL_STATUS = 0, MENU_COL_ID = 1, MENU_COL_TEXT = 2 };

class CMenuEditor : public CFlexFormView, public IPendingEdits, private IRowEditHost {
    Q_OBJECT
public:
    explicit CMenuEditor(QWidget* parent = nullptr);
    ~CMenuEditor() override;

    // Shows the menu (null: nothing); with a key whose item is not 0 its row is selected.
    void ShowMenu(CMenuResource* resource, const CResourceKey* key);
    CMenuResource* GetResource() const { return m_resource; }
    // The row of the key's item (a later part with the same number wins), or -1.
    int FindItemRow(const CResourceKey* key) const;
    // Selects the key's item as the application does for a menu already open; false when it has no row.
    bool SelectItem(const CResourceKey& key);
    CMenuPart* GetRowPart(int row) const;
    int FindPartRow(const CMenuPart* part) const;

    // ---- rows ----
    QString GetSourceText(int row) const;
    // The target text when the part is Translated, else empty.
    QString GetTargetText(int row) const;
    // What the target grid shows: the target when the part is Translated, else the source.
    QString ShownTargetText(int row) const;
    // Stores a target text for the row's part (a Locked part refuses it); false when nothing was tried.
    bool SetTarget(int row, const QString& text);
    // Picture, read-only look and fonts of a row in both grids, and the fields when it is the caret row.
    void StyleRow(int row);
    void SetupFonts();

    // ---- caret ----
    void SyncFromSourceGrid();
    void SyncFromTargetGrid();
    // Shift+'+' (0) and Shift+'-' (1): the next or previous row, the only selected one.
    void MoveCaretRow(int direction);
    void OnTargetKey(WPARAM key, LPARAM modifiers);

    // ---- target field ----
    void OnTargetUpdate();
    void PrepareTargetEdit();

    // ---- in-place editing ----
    void BeginCellEdit(int row, int column, bool selectOnly);
    void EditTargetCellFromSource();
    void EditTargetCell();
    void EndCellEdit();
    void CancelCellEdit();
    void FinishCellEdit();
    void OnInputRefused(const QString& text);
    CStringEdit* GetInPlaceEditor() const { return m_rows->Editor(); }
    // Stores an open in-place edit before the document closes.
    void StorePendingEdits() override;
    // The edit cycle of the rows and their undo commands.
    CRowEditing& RowEditing() const { return *m_rows; }

    // ---- flag commands (the caret row) ----
    void ToggleFinalized();
    void ToggleLocked();
    // Command 33024: untranslates unless Locked (a Finalized part too).
    void OnUntranslate();
    // Untranslates unless Locked or Finalized.
    void UntranslateItem();
    void SetSourceEqualsTarget();

    // ---- edit commands ----
    void OnEditCut();
    void OnEditCopy();
    void OnEditPaste();
    void OnEditClear();
    void OnEditSelectAll();
    editorrules::CommandEnabling GetEnabling() const;
    std::unique_ptr<CContextMenu> MakeContextMenu();

    void FocusSourceEdit();
    void FocusTargetEdit();

    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, void* hintObject) override;

    CSftTree& SourceGrid() const { return *m_sourceGrid; }
    CSftTree& TargetGrid() const { return *m_targetGrid; }
    QLineEdit& SourceField() const { return *m_sourceEdit; }
    CCellEdit& TargetField() const { return *m_targetEdit; }
    CMenuPreview& Preview() const { return *m_preview; }
    CMenuEditorBanner& Banner() const { return *m_banner; }
    CCommandActions& Actions() const { return *m_actions; }
    const QPixmap& Picture(editorrules::RowPicture picture) const;
    const QFont& SourceFont() const { return m_sourceFont; }
    const QFont& TargetFont() const { return m_targetFont; }

private:
    // ---- the row editing's questions ----
    CTransPiece* EditedPiece(int row) const override;
    bool IsEditableRow(int row) const override { return GetRowPart(row) != nullptr; }
    bool StoreTarget(int row, const QString& text) override { return SetTarget(row, text); }
    bool IsRowModified(int row) const override;
    void RowRestored(int row, bool modified) override;
    void ShowOnlyRow(int row) override;
    void ShowCaretFields() override;
    QString TargetFieldText() const override;
    LCID TargetLanguage() const override { return TargetLcid(); }
    bool MovesOnAfterEdit() const override { return true; }

    void BuildForm();
    void ConnectSignals();
    void FillRows();
    void SetupColumns();
    void SetRowReadOnly(int row, bool readOnly);
    bool IsCaretRow(int row) const;
    void StyleTargetFont(int row, const CMenuPart& part);
    // The fields show the row's texts (the view's own write: nothing is stored).
    void FillEditFields(int row);
    void LoadTargetField(const QString& text);
    // Both grids: the row becomes the caret row and the only selected one.
    void SelectOnlyRow(int row);
    // The caret row of `from` becomes the caret row of both grids and fills the fields.
    void SyncFrom(CSftTree& from);
    // The look of the row and the preview entry after the part changed.
    void PartChanged(int row);
    // Marks the resource modified when a part of it is.
    void NoteModified();
    void TakeSnapshot();
    void RestoreSnapshot(int row);
    // A flag command on the caret row: `change` returns false when it changed nothing.
    void ForCaretPart(const std::function<bool(CMenuPart&)>& change);
    void RouteEdit(const std::function<void(CCellEdit&)>& field, const std::function<void(QLineEdit&)>& line,
                   const std::function<void(int)>& grid);
    QString CopyTextOf(int row) const;
    void ClearTarget(int row);
    void ShowContextMenu(const QPoint& globalPos);
    bool IsGridFocused() const;
    LCID SourceLcid() const;
    LCID TargetLcid() const;
    bool KeepSourceText() const;
    bool eventFilter(QObject* watched, QEvent* event) override;

    CMenuResource* m_resource = nullptr;
    CMenuEditorBanner* m_banner = nullptr;
    CMenuPreview* m_preview = nullptr;
    QLineEdit* m_sourceEdit = nullptr;
    CCellEdit* m_targetEdit = nullptr;
    CSftTree* m_sourceGrid = nullptr;
    CSftTree* m_targetGrid = nullptr;
    std::array<QPixmap, 6> m_pictures;
    QFont m_gridFont;
    CLanguageFonts m_sourceFonts;
    CLanguageFonts m_targetFonts;
    QFont m_sourceFont;
    QFont m_targetFont;
    std::unordered_map<int, int> m_itemRows;              // item number to row
    std::unordered_map<const CMenuPart*, int> m_partRows; // part to row
    bool m_filling = false;                               // FillRows is adding rows
    std::unique_ptr<CCommandActions> m_actions;
    std::unique_ptr<CRowEditing> m_rows;
};
