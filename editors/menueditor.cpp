/*
 * Edits the texts of a menu resource in a source grid and a target grid, with a preview and two
 * text fields. Both grids hold the same rows in the same order, so one row number serves both, and
 * each row's data is its CMenuPart. A caret or selection change in either grid goes through
 * SyncFrom, which mirrors it, fills the fields and takes a snapshot. Typed text is stored through
 * m_rows, which has this editor as its host. SetTarget, RowRestored and the flag commands end in
 * PartChanged, which refreshes look and preview and marks the resource modified.
 */
#include "editors/menueditor.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalBlocker>

#include "editors/celltext.h"
#include "editors/editorcommon.h"
#include "editors/gridcommands.h"
#include "editors/menupreview.h"
#include "editors/menurows.h"
#include "editors/stringeditor.h"
#include "host/checklist.h"
#include "model/logging.h"
#include "model/menu.h"
#include "model/projectinfo.h"
#include "model/resourcekey.h"
#include "model/runcontext.h"
#include "model/scriptquote.h"
#include "model/ui/celledit.h"
#include "model/ui/treecolumns.h"
#include "platform/core/appcontext.h"
#include "platform/core/resstrings.h"
#include "platform/framework/menus.h"
#include "platform/framework/prompts.h"
#include "platform/treegrid/sfttree.h"
#include "resources/stringids.h"

using editorrules::RowPicture;

namespace {

// The columns of the source grid and of the target grid.
const std::vector<TreeColumnEntry>& SourceGridColumns() {
    static const std::vector<TreeColumnEntry> table = {
        {ColumnStatus, IDS_GRID_STATUS, 20, 0},
        {ColumnId, IDS_GRID_ID, 120, 0},
        {ColumnSource, IDS_GRID_ORIGINAL_TEXT, 220, 0},
        {ColumnTableEnd, 0, 0, 0},
    };
    return table;
}

const std::vector<TreeColumnEntry>& TargetGridColumns() {
    static const std::vector<TreeColumnEntry> table = {
        {ColumnStatus, IDS_GRID_STATUS, 20, 0},
        {ColumnId, IDS_GRID_ID, 120, 0},
        {ColumnTarget, IDS_GRID_TRANSLATED_TEXT, 220, 0},
        {ColumnTableEnd, 0, 0, 0},
    };
    return table;
}

// A row in any other state is drawn in the source font, because what it shows is the source text.
bool InTargetFont(const CTransPiece& piece) {
    return piece.IsTranslated() && !piece.TestFlags(SourceEqualsTarget);
}

} // namespace

// The form is built first, because it creates the grids and fields that the row editing, the
// default pictures and the signals need.
CMenuEditor::CMenuEditor(QWidget* parent) : CFlexFormView(IDD_MENU_EDITOR, parent) {
    BuildForm();
    IRowEditHost& host = *this;
    m_rows = std::make_unique<CRowEditing>(*this, host, *m_targetGrid, MENU_COL_TEXT);
    // Picture() indexes m_pictures with the RowPicture value, so this order must match that
    // enumeration, and there must be an entry for each slot of m_pictures.
    const UINT pictures[] = {IDB_ROW_UNTRANSLATED,         IDB_ROW_TRANSLATED, IDB_ROW_LOCKED,
                             IDB_ROW_SOURCE_EQUALS_TARGET, IDB_ROW_FINALIZED,  IDB_ROW_LEVERAGED};
    for (std::size_t i = 0; i < m_pictures.size(); ++i)
        m_pictures[i] = LoadRowPicture(pictures[i]);
    const QPixmap& untranslated = Picture(RowPicture::Default);
    for (CSftTree* grid : {m_targetGrid, m_sourceGrid})
        grid->SetDefaultRowPictures(untranslated, untranslated, untranslated);
    ConnectSignals();

    InstallGridEditorCommands(*this, &CMenuEditor::OnUntranslate);

    // The keys of the main accelerator table work inside this view.
    m_actions = MakeEditorActions(this, this);
}

CMenuEditor::~CMenuEditor() = default;

// Describes the controls and lets SetFormTemplate create them. The creator callbacks store the
// custom widgets in their members, so those pointers are usable only after that call.
void CMenuEditor::BuildForm() {
    CDlgTemplate t;
    t.cx = 362;
    t.cy = 203;
    // Makes the creator callback for one grid. The slot is captured by reference, so it has to be
    // something that outlives the callback, as the two members passed below do.
    auto grid = [](CSftTree*& slot) {
        return [&slot](QWidget* p) {
            slot = new CSftTree(p);
            slot->SetMultiSelect(true);
            return slot;
        };
    };
    t.controls = {
        {IDC_MENU_BANNER, CtlKind::Custom, QString(), 10, 5, 341, 17,
         [this](QWidget* p) {
             m_banner = new CMenuEditorBanner(p);
             auto* layout = new QHBoxLayout(m_banner);
             layout->setContentsMargins(1, 1, 1, 1);
             m_preview = new CMenuPreview(m_banner);
             layout->addWidget(m_preview);
             return m_banner;
         }},
        {IDC_MENU_MFC_CHECK, CtlKind::CheckBox, QStringLiteral("Treat as &MFC resource"), 265, 34, 88, 12,
         nullptr},
        {IDC_MENU_SOURCE_LABEL, CtlKind::Static, QStringLiteral("&Source:"), 10, 48, 29, 8, nullptr},
        {IDC_MENU_SOURCE_EDIT, CtlKind::Custom, QString(), 45, 46, 306, 12,
         [this](QWidget* p) {
             m_sourceEdit = new QLineEdit(p);
             m_sourceEdit->setReadOnly(true);
             return m_sourceEdit;
         }},
        {IDC_MENU_TARGET_LABEL, CtlKind::Static, QStringLiteral("T&arget:"), 10, 68, 24, 8, nullptr},
        {IDC_MENU_TARGET_EDIT, CtlKind::Custom, QString(), 45, 66, 306, 12,
         [this](QWidget* p) {
             m_targetEdit = new CCellEdit(p);
             m_targetEdit->SetMessageTarget(this);
             // Without wrapping and scroll bars the plain-text editor looks like the one-line
             // source field above it.
             m_targetEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
             m_targetEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
             m_targetEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
             return m_targetEdit;
         }},
        {IDC_MENU_SOURCE_GRID, CtlKind::Custom, QString(), 9, 86, 341, 48, grid(m_sourceGrid)},
        {IDC_MENU_TARGET_GRID, CtlKind::Custom, QString(), 9, 139, 341, 53, grid(m_targetGrid)},
    };
    SetFormTemplate(t);
    // The check box stays on the form, hidden and without effect.
    if (QWidget* check = GetDlgItem(IDC_MENU_MFC_CHECK)) check->hide();
    // A label's buddy receives the focus when the label's mnemonic key is pressed; a Static
    // control cannot take it itself.
    if (auto* label = qobject_cast<QLabel*>(GetDlgItem(IDC_MENU_SOURCE_LABEL))) label->setBuddy(m_sourceEdit);
    if (auto* label = qobject_cast<QLabel*>(GetDlgItem(IDC_MENU_TARGET_LABEL))) label->setBuddy(m_targetEdit);
}

void CMenuEditor::ConnectSignals() {
    // In these four handlers LeaveEdit has to come before the sync, because the sync refills the
    // fields and replaces the snapshot with that of the new caret row.
    connect(m_targetGrid, &CSftTree::caretRowChanged, this, [this](int) {
        m_rows->LeaveEdit();
        SyncFromTargetGrid();
    });
    connect(m_sourceGrid, &CSftTree::caretRowChanged, this, [this](int) {
        m_rows->LeaveEdit();
        SyncFromSourceGrid();
    });
    connect(m_targetGrid, &CSftTree::selectionChangedByUser, this, [this] {
        m_rows->LeaveEdit();
        SyncFromTargetGrid();
    });
    connect(m_sourceGrid, &CSftTree::selectionChangedByUser, this, [this] {
        m_rows->LeaveEdit();
        SyncFromSourceGrid();
    });
    // The in-place editor is placed over the rectangle its cell had on opening, so it cannot stay
    // open while the rows scroll beneath it.
    connect(m_targetGrid, &CSftTree::scrolledByUser, this, [this] { m_rows->LeaveEdit(); });
    connect(m_targetGrid, &CSftTree::rowActivated, this, [this](int, int) { EditTargetCell(); });
    connect(m_targetGrid, &CSftTree::editRequested, this, [this](int, int) { EditTargetCell(); });
    // Source texts are not edited: activating a source row opens the target cell of the same row.
    connect(m_sourceGrid, &CSftTree::rowActivated, this, [this](int, int) { EditTargetCellFromSource(); });
    connect(m_sourceGrid, &CSftTree::editRequested, this, [this](int, int) { EditTargetCellFromSource(); });
    for (CSftTree* grid : {m_targetGrid, m_sourceGrid})
        connect(grid, &CSftTree::rightClicked, this,
                [this](int, int, const QPoint& pos) { ShowContextMenu(pos); });
    connect(m_targetEdit, &QPlainTextEdit::textChanged, this, [this] { OnTargetUpdate(); });
    connect(m_targetEdit, &CCellEdit::inputRefused, this,
            [this](const QString& text) { OnInputRefused(text); });
    m_targetEdit->installEventFilter(this);
    // The filter looks up the caret row's piece at each call, so it needs no renewal when the
    // caret moves or another menu is shown.
    m_targetEdit->Rules().SetFilter([this](const QString& text) {
        return CanStoreTyped(text, TargetLcid(), EditedPiece(m_targetGrid->GetCaretRow()));
    });
    // Hovering over a preview entry makes its row current without opening a cell editor. A part
    // that has no row is ignored.
    connect(m_preview, &CMenuPreview::partHovered, this, [this](CMenuPart* part) {
        const int row = FindPartRow(part);
        if (row >= 0) BeginCellEdit(row, MENU_COL_TEXT, true);
    });
}

// The filter runs before the field handles the event itself, so text, font and snapshot are ready
// when the field takes the focus. The event is then passed on as usual.
bool CMenuEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_targetEdit && event->type() == QEvent::FocusIn) PrepareTargetEdit();
    return CFlexFormView::eventFilter(watched, event);
}

void CMenuEditor::OnInitialUpdate() {
    // Read before the base class runs its own initial update, since the controls must be given
    // their anchors only once.
    const bool first = IsFirstUpdatePending();
    CFlexFormView::OnInitialUpdate();
    if (!first) return;
    // The source grid is tied to the upper half of the height and the target grid to the lower
    // half, so that both grow with the window without overlapping.
    const CFlexAnchorY upperHalf(0.0f, 0.5f), lowerHalf(0.5f, 1.0f);
    AddControl(IDC_MENU_BANNER, CFlexAnchorX::Stretch, CFlexAnchorY::Fixed);
    AddControl(IDC_MENU_MFC_CHECK, CFlexAnchorX::Move, CFlexAnchorY::Fixed);
    AddControl(IDC_MENU_SOURCE_LABEL, CFlexAnchorX::Fixed, CFlexAnchorY::Fixed);
    AddControl(IDC_MENU_SOURCE_EDIT, CFlexAnchorX::Stretch, CFlexAnchorY::Fixed);
    AddControl(IDC_MENU_TARGET_LABEL, CFlexAnchorX::Fixed, CFlexAnchorY::Fixed);
    AddControl(IDC_MENU_TARGET_EDIT, CFlexAnchorX::Stretch, CFlexAnchorY::Fixed);
    AddControl(IDC_MENU_TARGET_GRID, CFlexAnchorX::Stretch, lowerHalf);
    AddControl(IDC_MENU_SOURCE_GRID, CFlexAnchorX::Stretch, upperHalf);
}

// Reads target texts, looks and preview again from the model but keeps the rows, so the part
// pointers in the rows must still be valid. The sync at the end brings the fields and the snapshot
// up to date for the caret row.
void CMenuEditor::OnUpdate(CView* sender, LPARAM hint, void* hintObject) {
    CFlexFormView::OnUpdate(sender, hint, hintObject);
    if (m_targetGrid->GetRowCount() == 0) return;
    for (int row = 0; row < m_targetGrid->GetRowCount(); ++row) {
        if (!GetRowPart(row)) continue;
        m_targetGrid->SetCellText(row, MENU_COL_TEXT, ShownTargetText(row));
        StyleRow(row);
    }
    if (m_resource) m_preview->Rebuild(m_resource->GetRootPopup());
    SyncFromSourceGrid();
}

// ---- showing a menu ----------------------------------------------------------------------------------

LCID CMenuEditor::SourceLcid() const {
    // Without an open project the language is 0, here and in TargetLcid.
    const CProjectInfo* project = AfxGetAppContext()->openProject;
    return project ? project->GetSourceLcid() : 0;
}

LCID CMenuEditor::TargetLcid() const {
    const CProjectInfo* project = AfxGetAppContext()->openProject;
    return project ? project->GetTargetLcid() : 0;
}

// Passed to editorrules::StartsEmpty, which decides whether a target text is edited from a blank
// field or from the text shown.
bool CMenuEditor::KeepSourceText() const {
    return AfxGetAppContext()->keepSourceInTarget;
}

// Shows another menu, or empties the view for null. An open cell is finished first, while
// m_resource and the rows still belong to the old menu. The fonts follow the rows, because they
// are set cell by cell, and the preview follows the fonts, because it is given them.
void CMenuEditor::ShowMenu(CMenuResource* resource, const CResourceKey* key) {
    if (GetInPlaceEditor()) FinishCellEdit();
    SetupColumns();
    m_resource = resource;
    for (CSftTree* grid : {m_targetGrid, m_sourceGrid}) {
        grid->SetRedraw(false);
        grid->DeleteAllRows();
    }
    // The row editing keeps row numbers for its snapshot and its editor; after the refill the same
    // numbers stand for other parts.
    m_rows->ForgetRows();
    FillRows();
    if (resource) NameSourceLanguages(*m_sourceGrid, {TextLanguageOf(*resource)});
    ColourFixedGridColumns(*m_targetGrid);
    ColourFixedGridColumns(*m_sourceGrid);
    SetupFonts();
    m_preview->SetLanguages(SourceLcid(), TargetLcid(), m_sourceFont, m_targetFont);
    m_preview->Rebuild(resource ? resource->GetRootPopup() : nullptr);
    if (m_targetGrid->GetRowCount() > 0) SelectOnlyRow(0);
    SyncFromTargetGrid();
    // SyncFrom turns redrawing on as well, but returns early when there is no row, so an empty
    // menu depends on this loop.
    for (CSftTree* grid : {m_targetGrid, m_sourceGrid})
        grid->SetRedraw(true);
    m_targetGrid->setFocus(Qt::OtherFocusReason);
    // A KeyItem of 0 asks for no particular item, and the first row stays current. Any other item
    // is selected without opening its cell.
    if (key && key->KeyItem != 0) {
        const int row = FindItemRow(key);
        if (row >= 0) BeginCellEdit(row, MENU_COL_TEXT, true);
    }
}

void CMenuEditor::SetupColumns() {
    SetupTreeColumns(*m_targetGrid, TargetGridColumns());
    SetupTreeColumns(*m_sourceGrid, SourceGridColumns());
}

// Adds a row to both grids for each part that FlattenMenu lists, and records the row under the
// part's item number, for keys, and under its address, for the preview. Both maps are cleared
// before the early return, so that without a menu no old row can be found.
void CMenuEditor::FillRows() {
    m_itemRows.clear();
    m_partRows.clear();
    if (!m_resource || !m_resource->GetRootPopup()) return;
    m_filling = true; // no caret row while the rows are added
    const QString popupId = QString::fromStdString(LoadResString(IDS_MENU_POPUP_ROW));
    const LCID sourceLcid = SourceLcid(), targetLcid = TargetLcid();
    for (const MenuRow& entry : FlattenMenu(*m_resource->GetRootPopup())) {
        CMenuPart* part = entry.part;
        const QString id = part->isPopup ? popupId : QString::fromStdString(MenuItemIdText(*part));
        const QString source = FromCodePage(MenuSourceText(*part), sourceLcid, part->text.GetTextPage());
        // An untranslated part shows its source text in the target column. Each text is decoded
        // with the text page of its own piece, as source and target may differ in it.
        const QString target = part->text.IsTranslated() ? FromCodePage(MenuTargetText(*part), targetLcid,
                                                                        part->text.GetTarget().GetTextPage())
                                                         : source;
        // The target grid's row number is used for the source grid too: both were emptied together
        // and grow in step.
        const int row = m_targetGrid->AddRow();
        m_sourceGrid->AddRow();
        for (CSftTree* grid : {m_targetGrid, m_sourceGrid}) {
            grid->SetCellText(row, MENU_COL_ID, id);
            grid->SetRowData(row, part);
        }
        m_targetGrid->SetCellText(row, MENU_COL_TEXT, target);
        m_sourceGrid->SetCellText(row, MENU_COL_TEXT, source);
        // Should two parts carry the same item number, a key finds the later row; the map by part
        // is not affected.
        m_itemRows[part->GetItemNumber()] = row;
        m_partRows[part] = row;
        StyleRow(row);
    }
    m_filling = false;
}

// Makes the fonts of the two project languages, with the grid font in place of a normal font that
// is missing. It must run after FillRows, since it sets the font of each existing text cell.
void CMenuEditor::SetupFonts() {
    m_gridFont = MakeGridFont();
    m_sourceFonts.Create(SourceLcid());
    m_targetFonts.Create(TargetLcid());
    m_sourceFont = m_sourceFonts.NormalFont ? *m_sourceFonts.NormalFont : m_gridFont;
    m_targetFont = m_targetFonts.NormalFont ? *m_targetFonts.NormalFont : m_gridFont;
    for (CSftTree* grid : {m_targetGrid, m_sourceGrid})
        grid->SetControlFont(m_gridFont);
    for (int row = 0; row < m_targetGrid->GetRowCount(); ++row) {
        m_sourceGrid->SetCellFont(row, MENU_COL_TEXT, m_sourceFont);
        const CMenuPart* part = GetRowPart(row);
        m_targetGrid->SetCellFont(row, MENU_COL_TEXT,
                                  part && InTargetFont(part->text) ? m_targetFont : m_sourceFont);
    }
    m_sourceEdit->setFont(m_sourceFont);
    m_targetEdit->setFont(m_targetFont);
}

int CMenuEditor::FindItemRow(const CResourceKey* key) const {
    if (!key || m_itemRows.empty() || m_targetGrid->GetRowCount() == 0) return -1;
    const auto found = m_itemRows.find(key->KeyItem);
    return found == m_itemRows.end() ? -1 : found->second;
}

bool CMenuEditor::SelectItem(const CResourceKey& key) {
    // Selects only: the row becomes current and its texts go to the fields, but no cell editor
    // opens. The result is false when the key names no row.
    const int row = FindItemRow(&key);
    if (row < 0) return false;
    BeginCellEdit(row, MENU_COL_TEXT, true);
    return true;
}

// Any row outside the grid, such as -1, gives null, and callers rely on this instead of checking
// the range. The cast holds because FillRows stores CMenuPart pointers as row data.
CMenuPart* CMenuEditor::GetRowPart(int row) const {
    if (row < 0 || row >= m_targetGrid->GetRowCount()) return nullptr;
    return static_cast<CMenuPart*>(m_targetGrid->GetRowData(row));
}

int CMenuEditor::FindPartRow(const CMenuPart* part) const {
    const auto found = m_partRows.find(part);
    return found == m_partRows.end() ? -1 : found->second;
}

QString CMenuEditor::GetSourceText(int row) const {
    const CMenuPart* part = GetRowPart(row);
    return part ? FromCodePage(MenuSourceText(*part), SourceLcid(), part->text.GetTextPage()) : QString();
}

QString CMenuEditor::GetTargetText(int row) const {
    const CMenuPart* part = GetRowPart(row);
    return part ? FromCodePage(MenuTargetText(*part), TargetLcid(), part->text.GetTarget().GetTextPage())
                : QString();
}

// What the target column displays, in contrast to GetTargetText, which gives what the target piece
// holds. They differ for an untranslated part, where this falls back to the source text.
QString CMenuEditor::ShownTargetText(int row) const {
    const CMenuPart* part = GetRowPart(row);
    if (!part) return QString();
    return part->text.IsTranslated() ? GetTargetText(row) : GetSourceText(row);
}

const QPixmap& CMenuEditor::Picture(RowPicture picture) const {
    return m_pictures[std::size_t(picture)];
}

// ---- looks ------------------------------------------------------------------------------------------

void CMenuEditor::StyleRow(int row) {
    // Derives the row's look from the part's flags alone, so it can be called again at any time
    // and must be called after the flags change.
    const CMenuPart* part = GetRowPart(row);
    if (!part) return;
    // A Locked part keeps its look whatever its target holds.
    const editorrules::RowLook look = editorrules::LookOf(part->text.GetFlags().GetBits());
    SetRowReadOnly(row, look.readOnly);
    // A default look is passed as an empty pixmap; the picture for it was given to both grids as
    // their default in the constructor.
    const QPixmap picture = look.picture == RowPicture::Default ? QPixmap() : Picture(look.picture);
    m_targetGrid->SetRowPicture(row, picture);
    m_sourceGrid->SetRowPicture(row, picture);
    StyleTargetFont(row, *part);
    // The target field belongs to the caret row, so restyling another row must not change whether
    // it accepts typing.
    if (IsCaretRow(row)) m_targetEdit->setReadOnly(look.readOnly);
}

// While FillRows adds rows, no row counts as the caret row. StyleRow then leaves the target field
// alone until ShowMenu has selected a row.
bool CMenuEditor::IsCaretRow(int row) const {
    return !m_filling && row == m_targetGrid->GetCaretRow();
}

void CMenuEditor::SetRowReadOnly(int row, bool readOnly) {
    for (CSftTree* grid : {m_targetGrid, m_sourceGrid}) {
        // A read-only row gets the same two colours in both pairs, so it does not take on the
        // highlight colours of an editable row.
        if (readOnly)
            SetTreeColumnColor(*grid, row, MENU_COL_TEXT, COLOR_INACTIVECAPTIONTEXT, COLOR_INACTIVECAPTION,
                               COLOR_INACTIVECAPTIONTEXT, COLOR_INACTIVECAPTION);
        else
            SetTreeColumnColor(*grid, row, MENU_COL_TEXT, COLOR_WINDOWTEXT, COLOR_WINDOW, COLOR_HIGHLIGHTTEXT,
                               COLOR_HIGHLIGHT);
        grid->SetRowReadOnly(row, readOnly);
    }
}

void CMenuEditor::StyleTargetFont(int row, const CMenuPart& part) {
    const QFont& font = InTargetFont(part.text) ? m_targetFont : m_sourceFont;
    m_targetGrid->SetCellFont(row, MENU_COL_TEXT, font);
    // A field that has the focus keeps the target font from PrepareTargetEdit, because what is
    // being typed there is target text even if the part still counts as untranslated.
    if (IsCaretRow(row) && !m_targetEdit->hasFocus()) m_targetEdit->setFont(font);
}

// The closing step of a change to a part. The model must already hold the new state, as look and
// preview entry are taken from it. The cell text is not set here; callers do that.
void CMenuEditor::PartChanged(int row) {
    CMenuPart* part = GetRowPart(row);
    if (!part) return;
    StyleRow(row);
    m_preview->UpdateEntry(*part);
    NoteModified();
}

void CMenuEditor::NoteModified() {
    if (m_resource) m_resource->SetModified(true);
}

// ---- fields ------------------------------------------------------------------------------------------

void CMenuEditor::LoadTargetField(const QString& text) {
    // Without the blocker, textChanged would reach OnTargetUpdate and store the loaded text as if
    // it had been typed.
    const QSignalBlocker quiet(m_targetEdit);
    m_targetEdit->setPlainText(text);
}

void CMenuEditor::FillEditFields(int row) {
    const CMenuPart* part = GetRowPart(row);
    if (!part) return;
    m_sourceEdit->setText(GetSourceText(row));
    // Makes a text longer than the field show its beginning.
    m_sourceEdit->setCursorPosition(0);
    LoadTargetField(ShownTargetText(row));
    m_targetEdit->setFont(InTargetFont(part->text) ? m_targetFont : m_sourceFont);
    // Only a lock makes the field read-only here; callers that also need the row's look call
    // StyleRow afterwards.
    m_targetEdit->setReadOnly(part->text.IsLocked());
}

void CMenuEditor::TakeSnapshot() {
    m_rows->TakeSnapshot();
}

void CMenuEditor::RestoreSnapshot(int row) {
    m_rows->RestoreSnapshot(row);
}

// The piece stays owned by its part, so the pointer is good only as long as the menu is.
CTransPiece* CMenuEditor::EditedPiece(int row) const {
    CMenuPart* part = GetRowPart(row);
    return part ? &part->text : nullptr;
}

bool CMenuEditor::IsRowModified(int row) const {
    const CMenuPart* part = GetRowPart(row);
    return part && part->modified;
}

// Brings the row back in line with a restored piece. The shown text is read from the model, so the
// piece must have its old content by now; the part's own modified flag is set to the given value.
void CMenuEditor::RowRestored(int row, bool modified) {
    CMenuPart* part = GetRowPart(row);
    if (!part) return;
    part->modified = modified;
    m_targetGrid->SetCellText(row, MENU_COL_TEXT, ShownTargetText(row));
    PartChanged(row);
}

void CMenuEditor::ShowOnlyRow(int row) {
    SelectOnlyRow(row);
    SyncFromTargetGrid();
}

void CMenuEditor::ShowCaretFields() {
    FillEditFields(m_targetGrid->GetCaretRow());
}

QString CMenuEditor::TargetFieldText() const {
    return m_targetEdit->GetText();
}

// Stores each change of the target field in the caret row. When the text is again what the row
// showed at the snapshot, the snapshot is restored instead: adding a letter to a text and deleting
// it again then does not leave the part with a newly typed translation. The row is compared as
// well, because a snapshot says nothing about another row.
void CMenuEditor::OnTargetUpdate() {
    const int row = m_targetGrid->GetCaretRow();
    CMenuPart* part = GetRowPart(row);
    if (!part) return;
    const QString text = m_targetEdit->GetText();
    if (row == m_rows->SnapshotRow() && text == m_rows->ShownAtSnapshot()) {
        RestoreSnapshot(row);
        return;
    }
    m_targetGrid->SetCellText(row, MENU_COL_TEXT, text);
    m_rows->StoreTarget(row, text);
}

// Converts the text for the target language and applies it to the part. The result is false, with
// the part unchanged, when the row has no part or the text is refused. True means that the text
// could be converted, not that a locked part took it.
bool CMenuEditor::SetTarget(int row, const QString& text) {
    CMenuPart* part = GetRowPart(row);
    if (!part) return false;
    CTextPiece piece(TargetLcid());
    if (!TypedTarget(text, TargetLcid(), &part->text, piece)) {
        OnInputRefused(text);
        return false;
    }
    part->ApplyUpdate(CRunContext(RunServicesOf(*AfxGetAppContext())), piece);
    // A Locked part refused the text: its row shows what the model holds.
    if (part->text.IsLocked()) m_targetGrid->SetCellText(row, MENU_COL_TEXT, ShownTargetText(row));
    PartChanged(row);
    return true;
}

// Readies the field for typing in the caret row. Blanking it changes neither the part nor the grid
// cell, because LoadTargetField blocks the signal. The snapshot is taken last, with the field
// already as the user will find it.
void CMenuEditor::PrepareTargetEdit() {
    const int row = m_targetGrid->GetCaretRow();
    const CMenuPart* part = GetRowPart(row);
    if (!part) return;
    if (editorrules::StartsEmpty(KeepSourceText(), part->text.GetFlags().GetBits()) &&
        !m_targetEdit->isReadOnly())
        LoadTargetField(QString());
    m_targetEdit->setFont(m_targetFont);
    TakeSnapshot();
}

void CMenuEditor::OnTargetKey(WPARAM key, LPARAM modifiers) {
    // Key 9 is Tab, which goes to the next tab stop, or to the previous one with Shift. The
    // modifiers arrive as a plain integer and are turned back into Qt flags.
    if (key == 9) {
        const bool back = (Qt::KeyboardModifiers(int(modifiers)) & Qt::ShiftModifier);
        if (QWidget* next = NextTabStop(m_targetEdit, !back)) next->setFocus(Qt::TabFocusReason);
        return;
    }
    // Any other key reported here asks for a move with direction 0, and MoveTarget works out the
    // row for it.
    if (m_targetEdit->hasFocus()) MoveCaretRow(0);
}

// ---- caret ----------------------------------------------------------------------------------------------

void CMenuEditor::SelectOnlyRow(int row) {
    // SelectRow with -1 addresses all rows, so the old selection is cleared before the one row is
    // selected. Fields and snapshot are not touched: callers either sync afterwards or fill them
    // themselves.
    for (CSftTree* grid : {m_sourceGrid, m_targetGrid}) {
        grid->SelectRow(-1, false);
        grid->SetCaretRow(row);
        grid->SelectRow(row, true);
        grid->EnsureRowVisible(row);
        grid->SetCurrentCell(row, MENU_COL_TEXT);
    }
}

// Makes the other grid follow the given one and loads the fields for its caret row. Without a
// caret row that has a part, nothing is changed.
void CMenuEditor::SyncFrom(CSftTree& from) {
    const int row = from.GetCaretRow();
    if (row < 0 || !GetRowPart(row)) return;
    CSftTree& other = &from == m_sourceGrid ? *m_targetGrid : *m_sourceGrid;
    other.SelectRow(-1, false);
    // Both ends of a range are included: a range from 2 to 4 selects rows 2, 3 and 4.
    for (const auto& [first, last] : from.GetSelectionRanges())
        for (int r = first; r <= last; ++r)
            other.SelectRow(r, true);
    for (CSftTree* grid : {m_sourceGrid, m_targetGrid}) {
        grid->EnsureRowVisible(row);
        grid->SetCaretRow(row);
        grid->SetCurrentCell(row, MENU_COL_TEXT);
        grid->SetRedraw(true);
    }
    FillEditFields(row);
    StyleRow(row);
    // Taken last, when the fields already show the new row, because OnTargetUpdate compares later
    // typing with it.
    TakeSnapshot();
}

void CMenuEditor::SyncFromSourceGrid() {
    SyncFrom(*m_sourceGrid);
}

void CMenuEditor::SyncFromTargetGrid() {
    SyncFrom(*m_targetGrid);
}

void CMenuEditor::MoveCaretRow(int direction) {
    const int target =
        editorrules::MoveTarget(direction, m_targetGrid->GetCaretRow(), m_targetGrid->GetRowCount());
    // A negative row means that there is nowhere to move, and an open cell editor then stays open.
    if (target < 0) return;
    // The cell is finished while the row being left is still the caret row.
    if (GetInPlaceEditor()) FinishCellEdit();
    SelectOnlyRow(target);
    SyncFromTargetGrid();
    // The field keeps the focus: it shows the new row as it would on getting the focus.
    if (m_targetEdit->hasFocus()) PrepareTargetEdit();
}

// ---- in-place editing ----------------------------------------------------------------------------

void CMenuEditor::BeginCellEdit(int row, int column, bool selectOnly) {
    const CMenuPart* part = GetRowPart(row);
    if (!part) return;
    // An editor on another row is finished first. One on this row stays open, and the next line
    // leaves it undisturbed, unless the caller wants a selection only.
    if (GetInPlaceEditor() && (selectOnly || row != m_rows->EditorRow())) FinishCellEdit();
    if (GetInPlaceEditor()) return;
    SelectOnlyRow(row);
    FillEditFields(row);
    StyleRow(row);
    TakeSnapshot();
    // A locked part can still be made current and read in the fields, but gets no cell editor.
    if (selectOnly || part->text.IsLocked()) return;
    QRect rect;
    // Without a rectangle for the cell there is no place for the editor, so the row is only
    // selected.
    if (!m_targetGrid->GetCellRect(row, column, rect)) return;
    m_rows->OpenEditor(row, column, rect, m_targetFont,
                       editorrules::StartsEmpty(KeepSourceText(), part->text.GetFlags().GetBits()),
                       std::nullopt);
    m_rows->ShowEditor();
}

void CMenuEditor::EditTargetCellFromSource() {
    const int row = m_sourceGrid->GetCaretRow();
    if (row >= 0) BeginCellEdit(row, MENU_COL_TEXT, false);
}

void CMenuEditor::EditTargetCell() {
    const int row = m_targetGrid->GetCaretRow();
    if (row >= 0) BeginCellEdit(row, MENU_COL_TEXT, false);
}

void CMenuEditor::EndCellEdit() {
    m_rows->EndEdit();
}

void CMenuEditor::CancelCellEdit() {
    m_rows->CloseEditor();
}

// The edit has to end while the editor still exists; closing it first would leave no typed text to
// take over. CancelCellEdit on its own skips that step.
void CMenuEditor::FinishCellEdit() {
    EndCellEdit();
    CancelCellEdit();
}

void CMenuEditor::OnInputRefused(const QString& text) {
    (void)text;
    LogUnencodablePaste(TargetLcid());
}

void CMenuEditor::StorePendingEdits() {
    // Only the in-place editor can hold text that is not stored yet, since the target field is
    // stored at every change.
    if (GetInPlaceEditor()) FinishCellEdit();
}

// ---- flag commands ----------------------------------------------------------------------------------

void CMenuEditor::ForCaretPart(const std::function<bool(CMenuPart&)>& change) {
    // The common course of the flag commands. An open cell is finished first, so that its text is
    // stored before the flags change. The callback returns false to refuse, and then nothing is
    // marked as modified or redrawn.
    if (GetInPlaceEditor()) FinishCellEdit();
    m_targetGrid->setFocus(Qt::OtherFocusReason);
    const int row = m_targetGrid->GetCaretRow();
    CMenuPart* part = GetRowPart(row);
    if (!part) return;
    if (!change(*part)) return;
    part->modified = true;
    m_targetGrid->SetCellText(row, MENU_COL_TEXT, ShownTargetText(row));
    PartChanged(row);
    // Renews the fields and the snapshot. With the old snapshot, typing could bring back the state
    // from before the command.
    SyncFromTargetGrid();
}

void CMenuEditor::ToggleFinalized() {
    ForCaretPart([](CMenuPart& part) {
        part.text.SetFinalized(!part.text.IsFinalized());
        return true;
    });
}

void CMenuEditor::ToggleLocked() {
    ForCaretPart([](CMenuPart& part) {
        part.text.SetLocked(!part.text.IsLocked());
        return true;
    });
}

void CMenuEditor::SetSourceEqualsTarget() {
    const CRunContext run(RunServicesOf(*AfxGetAppContext()));
    ForCaretPart([&run](CMenuPart& part) {
        // A refusal here leaves a locked or finalized translation as it is, because
        // SetSourceEqualsTarget would replace it.
        if (part.text.IsLocked() || part.text.IsFinalized()) return false;
        part.text.SetSourceEqualsTarget(run);
        return true;
    });
}

// Also untranslates a finalized part; UntranslateItem below refuses that. Both leave locked parts
// alone.
void CMenuEditor::OnUntranslate() {
    ForCaretPart([](CMenuPart& part) {
        if (part.text.IsLocked()) return false;
        part.text.Untranslate();
        return true;
    });
}

void CMenuEditor::UntranslateItem() {
    ForCaretPart([](CMenuPart& part) {
        if (part.text.IsLocked() || part.text.IsFinalized()) return false;
        part.text.Untranslate();
        return true;
    });
}

// ---- edit commands ----------------------------------------------------------------------------------

editorrules::CommandEnabling CMenuEditor::GetEnabling() const {
    // Works from the caret part's flags, the selection and the clipboard. Without a part the flags
    // count as 0.
    const int caret = m_targetGrid->GetCaretRow();
    const CMenuPart* part = GetRowPart(caret);
    const DWORD flags = part ? part->text.GetFlags().GetBits() : 0;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    editorrules::CommandEnabling e =
        editorrules::Enabling(m_targetGrid->GetRowCount(), m_targetGrid->GetSelectedCount(), part != nullptr,
                              flags, data && data->hasText());
    // The flag commands act on one part: they need one selected row.
    e.lock = e.copy && part;
    // Finalizing needs a translated part that is not locked. Locking has no such condition, so a
    // locked part can be unlocked again.
    e.finalized = e.lock && CFlags(flags).Test(Translated) && !CFlags(flags).Test(Locked);
    return e;
}

bool CMenuEditor::IsGridFocused() const {
    const QWidget* focus = QApplication::focusWidget();
    // The in-place editor is ruled out first: as a descendant of a grid it would pass the ancestor
    // test below, and edit commands would act on the row instead of the text being typed.
    if (!focus || (GetInPlaceEditor() && focus == GetInPlaceEditor())) return false;
    return focus == m_targetGrid || focus == m_sourceGrid || m_targetGrid->isAncestorOf(focus) ||
           m_sourceGrid->isAncestorOf(focus);
}

// Sends an edit command to the part of the view that has the focus: the in-place editor, the
// target field or a grid. The grid action runs only with exactly one selected row and gets the
// target grid's caret row, even when the source grid has the focus. With the focus elsewhere
// nothing happens.
void CMenuEditor::RouteEdit(const std::function<void(CCellEdit&)>& field,
                            const std::function<void(QLineEdit&)>& line,
                            const std::function<void(int)>& grid) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return;
    if (GetInPlaceEditor() && focus == GetInPlaceEditor()) {
        line(*GetInPlaceEditor());
    } else if (focus == m_targetEdit) {
        field(*m_targetEdit);
    } else if (IsGridFocused()) {
        const int row = m_targetGrid->GetCaretRow();
        if (m_targetGrid->GetSelectedCount() == 1 && GetRowPart(row)) grid(row);
    }
}

QString CMenuEditor::CopyTextOf(int row) const {
    // An untranslated row is copied as its source text, which is also what its target cell shows.
    const QString target = GetTargetText(row);
    return target.isEmpty() ? GetSourceText(row) : target;
}

void CMenuEditor::ClearTarget(int row) {
    m_targetGrid->SetCellText(row, MENU_COL_TEXT, QString());
    m_rows->StoreTarget(row, QString());
    // Fields and snapshot belong to the caret row. They are read back from the model after the
    // store, so they show what the part holds now.
    if (row == m_targetGrid->GetCaretRow()) {
        FillEditFields(row);
        TakeSnapshot();
    }
}

void CMenuEditor::OnEditCopy() {
    RouteEdit([](CCellEdit& e) { e.copy(); }, [](QLineEdit& e) { e.copy(); },
              [this](int row) { PutTextOnClipboard(CopyTextOf(row)); });
}

void CMenuEditor::OnEditCut() {
    RouteEdit([](CCellEdit& e) { e.cut(); }, [](QLineEdit& e) { e.cut(); },
              [this](int row) {
                  // The target is cleared only once the clipboard has taken the text, so a failed
                  // copy loses nothing.
                  if (!GetEnabling().cut || !PutTextOnClipboard(CopyTextOf(row))) return;
                  ClearTarget(row);
              });
}

void CMenuEditor::OnEditClear() {
    RouteEdit(
        [](CCellEdit& e) {
            // Deleting through a text cursor works on the document directly and ignores the
            // read-only state, which is therefore checked here. With a selection, deleteChar
            // removes the selection.
            if (!e.isReadOnly()) e.textCursor().deleteChar();
        },
        [](QLineEdit& e) { e.del(); },
        [this](int row) {
            if (GetEnabling().erase) ClearTarget(row);
        });
}

void CMenuEditor::OnEditPaste() {
    RouteEdit([](CCellEdit& e) { e.paste(); }, [](QLineEdit& e) { e.paste(); },
              [this](int row) {
                  const QClipboard* clipboard = QGuiApplication::clipboard();
                  const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
                  if (!data || !data->hasText()) return;
                  const QString text = PastedLine(data->text());
                  m_targetGrid->SetCellText(row, MENU_COL_TEXT, text);
                  m_rows->StoreTarget(row, text);
                  // Reads the row back from the model, so the field shows what was stored. The
                  // snapshot after it makes this the state that later typing is compared with.
                  FillEditFields(row);
                  TakeSnapshot();
              });
}

void CMenuEditor::OnEditSelectAll() {
    // Handled ahead of RouteEdit, whose grid action would run only with a single selected row. For
    // the same reason the grid callback below has nothing to do.
    if (IsGridFocused()) {
        m_targetGrid->SelectRow(-1, true);
        m_sourceGrid->SelectRow(-1, true);
        return;
    }
    RouteEdit([](CCellEdit& e) { e.selectAll(); }, [](QLineEdit& e) { e.selectAll(); }, [](int) {});
}

void CMenuEditor::FocusSourceEdit() {
    m_sourceEdit->setFocus(Qt::ShortcutFocusReason);
}

void CMenuEditor::FocusTargetEdit() {
    m_targetEdit->setFocus(Qt::ShortcutFocusReason);
}

std::unique_ptr<CContextMenu> CMenuEditor::MakeContextMenu() {
    return std::make_unique<CContextMenu>(FindResourceBlob("MENU", "3143"), 0, this);
}

void CMenuEditor::ShowContextMenu(const QPoint& globalPos) {
    // The local variable keeps the menu alive while Track runs. If no menu could be loaded,
    // nothing is shown.
    std::unique_ptr<CContextMenu> menu = MakeContextMenu();
    if (menu->GetMenu()) menu->Track(globalPos);
}
