#pragma once
// CStringEditor: the form view on which the string-style editors are built. Above a grid of rows it
// shows the source text, the target text, their lengths and the maximum length of the caret row; it
// owns the fonts, the row pictures, the moves between rows, the routing of the flag, focus and edit
// commands and the maximum-length rules; the in-place editor, the snapshot and the undo commands of
// the edits are its row-editing core's (CRowEditing). A concrete editor fills the rows and stores texts
// and flags into its model objects.
//
// The view acts on the caret row of its grid; a flag command acts on every selected row when more than
// one is selected. Every change goes into the model at once; the target field and the in-place editor
// keep what the row held when they got the focus, so that a text typed back to what they showed
// (Ctrl+Z) restores the row as it was, its flags included.
#include <QFont>
#include <QPixmap>
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "editors/editorrules.h"
#include "editors/itemrowmap.h"
#include "editors/pendingedits.h"
#include "editors/rowedithost.h"
#include "editors/rowediting.h"
#include "host/languagefonts.h"
#include "model/transpiece.h"
#include "platform/widgets/flexlayout.h"

class CCellEdit;
class CCommandActions;
class CContextMenu;
class CSftTree;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// Control ids of the form and the commands the editors handle.
enum : UINT {
    IDD_STRING_EDITOR = 3092,
    IDC_SOURCE_EDIT = 3576,
    IDC_TARGET_EDIT = 3578,
    IDC_SOURCE_LENGTH = 3700,
    IDC_TARGET_LENGTH = 3701,
    IDC_GRID = 3698,
    IDC_MAX_EDIT = 3902,
    IDR_MAIN_ACCELERATORS = 128,
    IDR_GRID_MENU = 3143,
    ID_CMD_FINALIZED = 33021,
    ID_CMD_LOCK_UNLOCK = 33022,
    ID_CMD_SOURCE_EQUALS_TARGET = 33023,
    ID_CMD_UNTRANSLATE = 33024,
    ID_FOCUS_SOURCE = 33040,
    ID_FOCUS_TARGET = 33041,
    ID_FOCUS_MAX = 3902,
    ID_CMD_CLEAR = 57632,
    ID_CMD_COPY = 57634,
    ID_CMD_CUT = 57635,
    ID_CMD_PASTE = 57637,
    ID_CMD_SELECT_ALL = 57642,
};

// The picture bitmaps of the row states.
enum : UINT {
    IDB_ROW_FINALIZED = 3076,
    IDB_ROW_LEVERAGED = 3077,
    IDB_ROW_LOCKED = 3078,
    IDB_ROW_SOURCE_EQUALS_TARGET = 3079,
    IDB_ROW_TRANSLATED = 3080,
    IDB_ROW_UNTRANSLATED = 3081,
};

// A picture of the program's bitmaps (a 16 by 16 PNG data block); null when missing.
QPixmap LoadRowPicture(UINT id);
// The six row pictures in RowPicture order; the untranslated one becomes the grid's default pictures.
std::array<QPixmap, 6> LoadRowPictures(CSftTree& grid);
// The rows a flag command acts on: the caret row, or every selected row when more are selected.
std::vector<int> FlagCommandRows(const CSftTree& grid);

// The grid columns of the string-style editors.
enum : int { COL_STATUS = 0, COL_ID = 1, COL_SOURCE = 2, COL_TARGET = 3 };

class CStringEditor : public CFlexFormView, public IPendingEdits, private IRowEditHost {
    Q_OBJECT
public:
    explicit CStringEditor(QWidget* parent = nullptr);
    ~CStringEditor() override;

    // ---- the rows ----
    virtual bool IsResourceRow(const RowObject& object) const {
        return std::holds_alternative<CResourceObject*>(object);
    }
    // The translation piece that holds a row's target, flags and maximum length; null when none.
    virtual CTransPiece* GetRowPiece(int row) const = 0;
    // The row's translation state (a modified resource recomputes its flags first).
    virtual DWORD GetRowFlags(int row) const;
    virtual QString GetSourceText(int row) const;
    virtual QString GetTargetText(int row) const;
    // Stores a typed target of the row; false when nothing was stored.
    virtual bool SetTarget(int row, const QString& text) = 0;
    // The row's text for column 3 as the model holds it (target when translated, else source).
    virtual QString ShownTargetText(int row) const;
    // The system maximum of a target length.
    virtual int GetSystemMaxLength() const;

    // ---- row looks ----
    virtual void StyleRow(int row);
    virtual void StyleStringRow(int row, const CTransPiece& piece);
    // Every row's look from the model again (an update of the views).
    virtual void RestyleRows();
    // The picture and read-only state of a row by its translation flags.
    void StyleRowByFlags(int row, DWORD flags);
    void SetRowReadOnly(int row, bool readOnly);
    // Column 3 and the target field in the font of the target font rule; the field's text from the cell.
    void RefreshTargetCell(int row);
    // The font of a target text: the target font for a translated row that is not Source = Target.
    const QFont& TargetFontFor(DWORD flags) const;
    virtual void SetupFonts();
    // Column 2 of every row in the source font, column 3 in the target font when translated.
    void ApplyRowFonts();
    void ApplyRowFont(int row, bool translated);

    // ---- fields ----
    virtual void UpdateEditFields();
    virtual void ApplyMaxLength();
    virtual void PrepareTargetEdit();
    void OnTargetChange();
    void MoveCaretRow(int direction);
    void OnTargetKey(WPARAM key, LPARAM modifiers);

    // ---- in-place editing ----
    virtual void BeginCellEdit(int row, int column, bool selectOnly);
    virtual void EditTargetCell();
    // Ends an open in-place edit: a changed text is stored and the caret moves on (grid 0x0F, Enter).
    virtual void EndCellEdit();
    // Removes the in-place editor (grid 0x0E).
    virtual void CancelCellEdit();
    // Whether a typed text equal to the source is stored on an untranslated row (else it is stored only
    // on a translated one, which it makes Source = Target).
    virtual bool StoresTypedSourceText() const { return false; }
    // Whether a stored in-place edit moves the selection to the next row (else it stays).
    virtual bool MovesOnAfterCellEdit() const { return true; }
    // Enter in the in-place editor: EndCellEdit, then the editor goes.
    void FinishCellEdit();
    // The in-place editor or the target field refused input at its limit: nothing is cut.
    void OnTargetMaxText() {}
    // A pasted text the target code page cannot hold was refused: the Log says why.
    void OnInputRefused(const QString& text);
    CStringEdit* GetInPlaceEditor() const { return m_rows->Editor(); }
    int GetInPlaceRow() const { return m_rows->EditorRow(); }
    // Stores what is pending before the document closes: an open in-place edit as Enter would, and a
    // Max typed but not yet applied.
    void StorePendingEdits() override;
    // The edit cycle of the rows and their undo commands.
    CRowEditing& RowEditing() const { return *m_rows; }

    // ---- flag commands ----
    virtual void ToggleFinalized();
    virtual void ToggleLocked();
    virtual void Untranslate();
    virtual void SetSourceEqualsTarget();
    // The rows a flag command acts on: the caret row, or every selected row when more are selected.
    std::vector<int> CommandRows() const;

    // ---- edit commands ----
    void OnEditCut();
    void OnEditCopy();
    void OnEditPaste();
    void OnEditClear();
    void OnEditSelectAll();
    virtual editorrules::CommandEnabling GetEnabling() const;

    // A click on a column header (grid 0x24); nothing in the base.
    virtual void OnHeaderClicked(int column) { (void)column; }
    // The context menu of the grid (menu 3143), its commands going to this view first.
    std::unique_ptr<CContextMenu> MakeContextMenu();

    void FocusSourceEdit();
    void FocusTargetEdit();
    void FocusMaxEdit();

    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, void* hintObject) override;

    CSftTree& Grid() const { return *m_grid; }
    CCellEdit& TargetField() const { return *m_targetEdit; }
    QPlainTextEdit& SourceField() const { return *m_sourceEdit; }
    QLineEdit& MaxField() const { return *m_maxEdit; }
    QLabel& SourceLengthLabel() const { return *m_sourceLength; }
    QLabel& TargetLengthLabel() const { return *m_targetLength; }
    CCommandActions& Actions() const { return *m_actions; }
    const QPixmap& Picture(editorrules::RowPicture picture) const;
    int FindItemRow(const CResourceKey* key) const;
    // Selects the row of the key's item with the caret in `column`; false when no row shows the item.
    bool SelectItem(const CResourceKey& key, int column);

protected:
    // Adds a row for a model object (the object is kept by the view in a stable place).
    int AddObjectRow(const RowObject& object);
    // The same in two steps: the object kept, then a row for an object kept so (rows of many objects
    // may keep them in another order than their rows').
    RowObject& KeepRowObject(const RowObject& object);
    int AddKeptObjectRow(RowObject& kept);
    // The translation state of a resource's row (a modified resource recomputes its flags first).
    static DWORD ResourceRowFlags(CResourceObject& resource);
    void ClearRows();
    // Columns 0 and 1 in the inactive-caption colours.
    void ColourFixedColumns();
    void RebuildItemRowMap();
    // The end of a fill: the source column's title naming the languages of the shown texts, the item
    // map, row 0 as the caret row with its fields, redraw on, the grid
    // focused; then the select key's row selected (select only) when it names a shown item.
    void EndFill(const CResourceKey* selectKey);
    // Names the languages of the resources of the shown rows in the source column's title.
    void NameShownLanguages();
    // What a fill learnt of the rows it made on its walk over them, so that the end of the fill need not
    // walk them again: the languages of their texts, and each row's object number by row.
    struct CFillNotes {
        bool known = false;
        std::set<LANGID> languages;
        std::vector<int> numbers;
    };
    CFillNotes m_fillNotes;
    // Column 3 of every row shown again from the model, in the font of its state, and the fields.
    void RefreshShownTargets();
    // The item a row shows (null for a row of a resource or of none).
    CResourceItem* GetRowItem(int row) const;
    // Shows the row as the only selected caret row.
    void SelectOnly(int row);
    // Loads a text into the target field without it counting as typing.
    void LoadTargetField(const QString& text);
    // Keeps what the caret row holds, for the field's undo back to the shown text.
    void TakeSnapshot();
    void RestoreSnapshot(int row);
    // The row took back an earlier target and flags: the resource is modified, the row's looks follow.
    void RowRestored(int row, bool modified) override;
    // Puts text on the clipboard; false (with message 3926) when there is none.
    bool PutOnClipboard(const QString& text);
    // Runs an edit command on what has the focus: the target field, the in-place editor, or the grid with
    // exactly one selected row (the caret row); anything else does nothing.
    void RouteEdit(const std::function<void(QPlainTextEdit&)>& field,
                   const std::function<void(QLineEdit&)>& line, const std::function<void(int)>& grid);
    // What a grid Copy takes: the target, or the source when the target is empty.
    QString CopyTextOf(int row) const;
    void PasteIntoRow(int row);
    // Sets the row's target to empty (grid Cut and Delete).
    virtual void ClearTarget(int row) = 0;
    LCID SourceLcid() const;
    LCID TargetLcid() const;
    bool KeepSourceText() const;

    CSftTree* m_grid = nullptr;
    QPlainTextEdit* m_sourceEdit = nullptr;
    CCellEdit* m_targetEdit = nullptr;
    QLineEdit* m_maxEdit = nullptr;
    QLabel* m_sourceLength = nullptr;
    QLabel* m_targetLength = nullptr;
    std::array<QPixmap, 6> m_pictures;
    QFont m_gridFont;
    CLanguageFonts m_sourceFonts;
    CLanguageFonts m_targetFonts;
    QFont m_sourceFont;
    QFont m_targetFont;
    std::deque<RowObject> m_rowObjects;
    CItemRowMap m_itemRows;
    std::unique_ptr<CCommandActions> m_actions;
    std::unique_ptr<CRowEditing> m_rows;

    int m_loading = 0;  // > 0 while the view writes its fields itself
    QString m_maxShown; // what the Max field showed when the row was loaded

private:
    // ---- the row editing's questions ----
    CTransPiece* EditedPiece(int row) const override { return GetRowPiece(row); }
    bool IsEditableRow(int row) const override;
    bool StoreTarget(int row, const QString& text) override { return SetTarget(row, text); }
    bool IsRowModified(int) const override { return false; }
    void ShowOnlyRow(int row) override;
    void ShowCaretFields() override { UpdateEditFields(); }
    QString TargetFieldText() const override;
    LCID TargetLanguage() const override { return TargetLcid(); }
    bool MovesOnAfterEdit() const override { return MovesOnAfterCellEdit(); }

    void BuildForm();
    void ConnectSignals();
    void ShowContextMenu(const QPoint& globalPos);
    bool eventFilter(QObject* watched, QEvent* event) override;
};
