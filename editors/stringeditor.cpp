/*
 * A form view that shows translation pieces as grid rows and edits the caret row through a target
 * field, a maximum-length field or an in-place editor. A fill starts with ClearRows, adds rows
 * whose data point at objects kept in m_rowObjects, and finishes with EndFill. When the caret
 * moves, an open in-place edit ends, the fields load from the grid cells and a snapshot is taken,
 * in that order. Target changes then run through m_rows, which stores them and makes the undo
 * commands. Clipboard commands pick their object by the widget that has the focus.
 */
#include "editors/stringeditor.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <map>
#include <set>

#include "editors/celltext.h"
#include "editors/editorcommon.h"
#include "editors/gridcommands.h"
#include "host/resourcepicture.h"
#include "model/logging.h"
#include "model/projectinfo.h"
#include "model/resourceitem.h"
#include "model/resourcekey.h"
#include "model/resourceobject.h"
#include "model/runcontext.h"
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

// Ids of the form's labels that move with its right edge.
enum : int { IDC_SOURCE_LENGTH_LABEL = 3703, IDC_TARGET_LENGTH_LABEL = 3704, IDC_MAX_LABEL = 3705 };

QLabel* RightAligned(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

QPixmap LoadRowPicture(UINT id) {
    return LoadResourcePicture(id);
}

std::array<QPixmap, 6> LoadRowPictures(CSftTree& grid) {
    // The order must follow the values of RowPicture, because Picture() uses an enumerator as the
    // index into this array. There must also be one id for each of the six slots, as the loop runs
    // to the size of the array.
    const UINT ids[] = {IDB_ROW_UNTRANSLATED,         IDB_ROW_TRANSLATED, IDB_ROW_LOCKED,
                        IDB_ROW_SOURCE_EQUALS_TARGET, IDB_ROW_FINALIZED,  IDB_ROW_LEVERAGED};
    std::array<QPixmap, 6> pictures;
    for (std::size_t i = 0; i < pictures.size(); ++i)
        pictures[i] = LoadRowPicture(ids[i]);
    const QPixmap& untranslated = pictures[std::size_t(RowPicture::Default)];
    // The grid draws this picture for rows without one of their own, which is why StyleRowByFlags
    // hands over an empty pixmap for the default look.
    grid.SetDefaultRowPictures(untranslated, untranslated, untranslated);
    return pictures;
}

// With two or more rows selected, the inclusive ranges are spread out in the grid's order: 2-4 and
// 7-7 give 2, 3, 4, 7. Otherwise the caret row alone counts, whether or not it is selected, and
// without a caret row the result is empty.
std::vector<int> FlagCommandRows(const CSftTree& grid) {
    std::vector<int> rows;
    if (grid.GetSelectedCount() > 1) {
        for (const auto& [first, last] : grid.GetSelectionRanges())
            for (int row = first; row <= last; ++row)
                rows.push_back(row);
    } else if (grid.GetCaretRow() >= 0) {
        rows.push_back(grid.GetCaretRow());
    }
    return rows;
}

// The order of the steps matters. BuildForm creates the grid that CRowEditing and the row pictures
// need, and m_rows must exist before ConnectSignals, whose handlers call it.
CStringEditor::CStringEditor(QWidget* parent) : CFlexFormView(IDD_STRING_EDITOR, parent) {
    BuildForm();
    IRowEditHost& host = *this;
    m_rows = std::make_unique<CRowEditing>(*this, host, *m_grid, COL_TARGET);
    m_pictures = LoadRowPictures(*m_grid);
    ConnectSignals();

    InstallGridEditorCommands(*this, &CStringEditor::Untranslate);
    OnCommand(ID_FOCUS_MAX, [this] { FocusMaxEdit(); });

    // The keys of the main accelerator table work inside this view.
    m_actions = MakeEditorActions(this, this);
}

CStringEditor::~CStringEditor() = default;

void CStringEditor::BuildForm() {
    CDlgTemplate t;
    t.cx = 300;
    t.cy = 144;
    t.controls = {
        {0, CtlKind::Static, QStringLiteral("&Source:"), 4, 4, 32, 8, nullptr},
        {IDC_SOURCE_EDIT, CtlKind::Custom, QString(), 38, 2, 200, 20,
         [this](QWidget* p) {
             m_sourceEdit = new QPlainTextEdit(p);
             m_sourceEdit->setReadOnly(true);
             m_sourceEdit->setTabChangesFocus(true);
             return m_sourceEdit;
         }},
        {IDC_SOURCE_LENGTH_LABEL, CtlKind::Static, QStringLiteral("Length:"), 242, 4, 26, 8, nullptr},
        {IDC_SOURCE_LENGTH, CtlKind::Custom, QString(), 268, 4, 28, 8,
         [this](QWidget* p) { return m_sourceLength = RightAligned(p, QStringLiteral("<9999>")); }},
        {0, CtlKind::Static, QStringLiteral("T&arget:"), 4, 26, 32, 8, nullptr},
        {IDC_TARGET_EDIT, CtlKind::Custom, QString(), 38, 24, 200, 20,
         [this](QWidget* p) {
             m_targetEdit = new CCellEdit(p);
             m_targetEdit->SetMessageTarget(this);
             return m_targetEdit;
         }},
        {IDC_TARGET_LENGTH_LABEL, CtlKind::Static, QStringLiteral("Length:"), 242, 26, 26, 8, nullptr},
        {IDC_TARGET_LENGTH, CtlKind::Custom, QString(), 268, 26, 28, 8,
         [this](QWidget* p) { return m_targetLength = RightAligned(p, QString()); }},
        {IDC_MAX_LABEL, CtlKind::Static, QStringLiteral("&Max:"), 242, 40, 22, 8, nullptr},
        {IDC_MAX_EDIT, CtlKind::Custom, QString(), 266, 38, 30, 12,
         [this](QWidget* p) {
             m_maxEdit = new QLineEdit(p);
             m_maxEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
             // At most nine digits pass, so the largest entry, 999999999, still fits a 32-bit int.
             // An empty field passes too.
             m_maxEdit->setValidator(new QRegularExpressionValidator(
                 QRegularExpression(QStringLiteral("[0-9]{0,9}")), m_maxEdit));
             return m_maxEdit;
         }},
        {IDC_GRID, CtlKind::Custom, QString(), 2, 52, 296, 90,
         [this](QWidget* p) {
             m_grid = new CSftTree(p);
             m_grid->SetMultiSelect(true);
             return m_grid;
         }},
    };
    // Building the form runs the lambdas above, which set the member pointers. The buddy table
    // below copies those pointers, so it has to come after this call.
    SetFormTemplate(t);
    // The labels' mnemonics lead to their fields.
    const std::pair<const char*, QWidget*> buddies[] = {
        {"&Source:", m_sourceEdit}, {"T&arget:", m_targetEdit}, {"&Max:", m_maxEdit}};
    // Two of these labels have the id 0 and cannot be found by id, so they are matched by their
    // full text, ampersand included. A caption changed in the template must be changed in the
    // table as well, or its mnemonic leads nowhere.
    for (QLabel* label : GetForm()->findChildren<QLabel*>())
        for (const auto& [text, field] : buddies)
            if (label->text() == QLatin1String(text)) label->setBuddy(field);
}

void CStringEditor::ConnectSignals() {
    // LeaveEdit comes first, so that the typed text goes to the row the editor was opened on
    // before the fields turn to the new one. The snapshot comes last because it reads the target
    // field. During EndEdit's own caret move LeaveEdit does nothing, yet the fields and the
    // snapshot still follow.
    connect(m_grid, &CSftTree::caretRowChanged, this, [this](int) {
        m_rows->LeaveEdit();
        UpdateEditFields();
        TakeSnapshot();
    });
    connect(m_grid, &CSftTree::selectionChangedByUser, this, [this] { m_rows->LeaveEdit(); });
    connect(m_grid, &CSftTree::scrolledByUser, this, [this] { m_rows->LeaveEdit(); });
    connect(m_grid, &CSftTree::rowActivated, this, [this](int, int) { EditTargetCell(); });
    connect(m_grid, &CSftTree::editRequested, this, [this](int, int) { EditTargetCell(); });
    // The editor is tied to a row number and a cell rectangle, so it is finished before the header
    // click is acted on.
    connect(m_grid, &CSftTree::headerClicked, this, [this](int column) {
        if (GetInPlaceEditor()) FinishCellEdit();
        OnHeaderClicked(column);
    });
    connect(m_grid, &CSftTree::rightClicked, this,
            [this](int, int, const QPoint& pos) { ShowContextMenu(pos); });
    connect(m_targetEdit, &QPlainTextEdit::textChanged, this, [this] { OnTargetChange(); });
    connect(m_targetEdit, &CCellEdit::inputRefused, this,
            [this](const QString& text) { OnInputRefused(text); });
    connect(m_maxEdit, &QLineEdit::editingFinished, this, [this] { ApplyMaxLength(); });
    m_targetEdit->installEventFilter(this);
    // One field serves all rows, so the piece is looked up by the caret row at each check.
    m_targetEdit->Rules().SetFilter([this](const QString& text) {
        return CanStoreTyped(text, TargetLcid(), GetRowPiece(m_grid->GetCaretRow()));
    });
}

// A filter sees the focus event before the field does, so the field is prepared by the time it
// handles it. The event is passed on to the base class and not swallowed.
bool CStringEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_targetEdit && event->type() == QEvent::FocusIn) PrepareTargetEdit();
    return CFlexFormView::eventFilter(watched, event);
}

void CStringEditor::OnInitialUpdate() {
    // Read before the base call, which may end the first-update state. The anchors below are
    // registered on the first update alone.
    const bool first = IsFirstUpdatePending();
    CFlexFormView::OnInitialUpdate();
    if (!first) return;
    AddControl(IDC_SOURCE_EDIT, CFlexAnchorX::Stretch, CFlexAnchorY::Fixed);
    AddControl(IDC_TARGET_EDIT, CFlexAnchorX::Stretch, CFlexAnchorY::Fixed);
    AddControl(IDC_GRID, CFlexAnchorX::Stretch, CFlexAnchorY::Stretch);
    for (int id : {int(IDC_SOURCE_LENGTH_LABEL), int(IDC_SOURCE_LENGTH), int(IDC_TARGET_LENGTH_LABEL),
                   int(IDC_TARGET_LENGTH), int(IDC_MAX_LABEL), int(IDC_MAX_EDIT)})
        AddControl(id, CFlexAnchorX::Move, CFlexAnchorY::Fixed);
}

void CStringEditor::OnUpdate(CView* sender, LPARAM hint, void* hintObject) {
    CFlexFormView::OnUpdate(sender, hint, hintObject);
    RestyleRows();
}

void CStringEditor::RestyleRows() {
    for (int row = 0; row < m_grid->GetRowCount(); ++row)
        StyleRow(row);
}

// ---- rows ------------------------------------------------------------------------------------------

LCID CStringEditor::SourceLcid() const {
    // Without an open project the language is 0, and the callers go on with that value.
    const CProjectInfo* project = AfxGetAppContext()->openProject;
    return project ? project->GetSourceLcid() : 0;
}

LCID CStringEditor::TargetLcid() const {
    const CProjectInfo* project = AfxGetAppContext()->openProject;
    return project ? project->GetTargetLcid() : 0;
}

bool CStringEditor::KeepSourceText() const {
    return AfxGetAppContext()->keepSourceInTarget;
}

int CStringEditor::GetSystemMaxLength() const {
    return editorrules::SystemMaxLength(TargetLcid());
}

int CStringEditor::AddObjectRow(const RowObject& object) {
    return AddKeptObjectRow(KeepRowObject(object));
}

// The grid row keeps the address of the element returned here. The elements of m_rowObjects must
// therefore not move when more are added, and must live as long as the rows do.
RowObject& CStringEditor::KeepRowObject(const RowObject& object) {
    return m_rowObjects.emplace_back(object);
}

int CStringEditor::AddKeptObjectRow(RowObject& kept) {
    const int row = m_grid->AddRow();
    m_grid->SetRowData(row, &kept);
    return row;
}

// Reading the flags of a modified resource first recomputes them, so this call can change the
// resource. GetRowFlags comes through here for every row that stands for a resource.
DWORD CStringEditor::ResourceRowFlags(CResourceObject& resource) {
    if (resource.IsModified()) resource.UpdateFlags();
    return resource.GetFlags().GetBits();
}

// The rows go before the objects their data point at. ForgetRows then drops the snapshot and the
// undo commands, whose row numbers would no longer fit.
void CStringEditor::ClearRows() {
    m_grid->DeleteAllRows();
    m_rowObjects.clear();
    m_itemRows.Clear();
    m_fillNotes = CFillNotes();
    m_rows->ForgetRows();
}

void CStringEditor::RebuildItemRowMap() {
    m_itemRows.Rebuild(*m_grid);
}

// Gathers the text languages of the resources behind the rows, an item counting through its owner.
// A row that holds a bare translation piece adds none, and the set keeps a language shared by many
// rows once.
void CStringEditor::NameShownLanguages() {
    std::set<LANGID> languages;
    const LANGID sourceLanguage = ProjectSourceLanguage();
    // The objects of the rows, each row's once, in the order they were kept.
    for (const RowObject& object : m_rowObjects) {
        const CResourceObject* resource = nullptr;
        if (auto* const* own = std::get_if<CResourceObject*>(&object)) resource = *own;
        if (auto* const* item = std::get_if<CResourceItem*>(&object)) resource = (*item)->GetOwner();
        if (resource) languages.insert(TextLanguageOf(*resource, sourceLanguage));
    }
    NameSourceLanguages(*m_grid, languages);
}

void CStringEditor::EndFill(const CResourceKey* selectKey) {
    // The notes gathered during the fill spare a walk over the rows, but they hold only if there
    // is one number for each row. With 5 numbers for 6 rows, the languages and the item map are
    // worked out from the grid instead.
    if (m_fillNotes.known && int(m_fillNotes.numbers.size()) == m_grid->GetRowCount()) {
        NameSourceLanguages(*m_grid, m_fillNotes.languages);
        m_itemRows.Rebuild(m_fillNotes.numbers);
    } else {
        NameShownLanguages();
        RebuildItemRowMap();
    }
    m_fillNotes = CFillNotes();
    if (m_grid->GetRowCount() > 0) SelectOnly(0);
    m_grid->SetRedraw(true);
    // UpdateEditFields returns early when the grid has no rows, so without this clearing an empty
    // fill would go on showing the texts of the previous one.
    m_sourceEdit->clear();
    LoadTargetField(QString());
    m_sourceLength->clear();
    m_maxEdit->clear();
    UpdateEditFields();
    TakeSnapshot();
    m_grid->setFocus(Qt::OtherFocusReason);
    if (selectKey && selectKey->KeyItem != 0) {
        const int row = FindItemRow(selectKey);
        // With `selectOnly` true this selects the wanted row and loads its fields; no in-place
        // editor opens.
        if (row >= 0) BeginCellEdit(row, COL_TARGET, true);
    }
}

void CStringEditor::RefreshShownTargets() {
    m_grid->SetRedraw(false);
    for (int row = 0; row < m_grid->GetRowCount(); ++row)
        m_grid->SetCellText(row, COL_TARGET, ShownTargetText(row));
    ApplyRowFonts();
    UpdateEditFields();
    m_grid->SetRedraw(true);
}

// Null for a row out of range and for a row that stands for something other than a resource item.
// The range is checked before the grid is asked for the row's object.
CResourceItem* CStringEditor::GetRowItem(int row) const {
    if (row < 0 || row >= m_grid->GetRowCount()) return nullptr;
    const RowObject object = GetRowObject(*m_grid, row);
    auto* const* item = std::get_if<CResourceItem*>(&object);
    return item ? *item : nullptr;
}

int CStringEditor::FindItemRow(const CResourceKey* key) const {
    if (m_grid->GetRowCount() == 0) return -1;
    return m_itemRows.Find(key);
}

DWORD CStringEditor::GetRowFlags(int row) const {
    const RowObject object = GetRowObject(*m_grid, row);
    if (auto* const* r = std::get_if<CResourceObject*>(&object)) return ResourceRowFlags(**r);
    // An item has no flag word to read here, so one is put together from its two states; every
    // other flag reads as unset for such a row.
    if (auto* const* i = std::get_if<CResourceItem*>(&object))
        return ((*i)->IsTranslated() ? DWORD(Translated) : 0u) |
               ((*i)->IsSourceEqualsTarget() ? DWORD(SourceEqualsTarget) : 0u);
    if (auto* const* p = std::get_if<CTransPiece*>(&object)) return (*p)->GetFlags().GetBits();
    return 0;
}

QString CStringEditor::GetSourceText(int row) const {
    const CTransPiece* piece = GetRowPiece(row);
    // The piece itself reads as the source text, while its GetTarget() holds the translation.
    return piece ? CellTextOf(*piece, SourceLcid()) : QString();
}

QString CStringEditor::GetTargetText(int row) const {
    const CTransPiece* piece = GetRowPiece(row);
    return piece ? CellTextOf(piece->GetTarget(), TargetLcid()) : QString();
}

// An untranslated row shows its source text in the target column, so a filled target cell does not
// mean that a target is stored. Code that needs the stored one asks GetTargetText.
QString CStringEditor::ShownTargetText(int row) const {
    const CTransPiece* piece = GetRowPiece(row);
    if (!piece) return QString();
    return piece->IsTranslated() ? GetTargetText(row) : GetSourceText(row);
}

const QPixmap& CStringEditor::Picture(RowPicture picture) const {
    return m_pictures[std::size_t(picture)];
}

// ---- looks ------------------------------------------------------------------------------------------

void CStringEditor::StyleRow(int row) {
    if (const CTransPiece* piece = GetRowPiece(row)) StyleStringRow(row, *piece);
}

void CStringEditor::StyleStringRow(int row, const CTransPiece& piece) {
    StyleRowByFlags(row, piece.GetFlags().GetBits());
}

void CStringEditor::StyleRowByFlags(int row, DWORD flags) {
    const editorrules::RowLook look = editorrules::LookOf(flags);
    SetRowReadOnly(row, look.readOnly);
    m_grid->SetRowPicture(row, look.picture == RowPicture::Default ? QPixmap() : Picture(look.picture));
}

void CStringEditor::SetRowReadOnly(int row, bool readOnly) {
    SetTreeColumnColors(*m_grid, row, readOnly);
    m_grid->SetRowReadOnly(row, readOnly);
}

// A target equal to its source is text of the source language, so it keeps the source font:
// Translated alone gives the target font, Translated with SourceEqualsTarget the source font.
const QFont& CStringEditor::TargetFontFor(DWORD flags) const {
    const CFlags f(flags);
    return f.Test(Translated) && !f.Test(SourceEqualsTarget) ? m_targetFont : m_sourceFont;
}

void CStringEditor::RefreshTargetCell(int row) {
    const QFont& font = TargetFontFor(GetRowFlags(row));
    m_grid->SetCellFont(row, COL_TARGET, font);
    // The field shows the caret row, so a change to another row must leave its font alone.
    if (row == m_grid->GetCaretRow()) m_targetEdit->setFont(font);
}

void CStringEditor::SetupFonts() {
    m_gridFont = MakeGridFont();
    m_grid->SetControlFont(m_gridFont);
    m_sourceFonts.Create(SourceLcid());
    m_targetFonts.Create(TargetLcid());
    // A language may come without a normal font, and the grid's font then stands in. Both fonts
    // must be set before ApplyRowFonts hands them to the cells.
    m_sourceFont = m_sourceFonts.NormalFont ? *m_sourceFonts.NormalFont : m_gridFont;
    m_targetFont = m_targetFonts.NormalFont ? *m_targetFonts.NormalFont : m_gridFont;
    ApplyRowFonts();
    m_sourceEdit->setFont(m_sourceFont);
    m_targetEdit->setFont(m_targetFont);
}

void CStringEditor::ApplyRowFonts() {
    // Rows of one look that take the same fonts end in one look: each pair is worked out once.
    std::map<std::pair<int, bool>, int> fontLooks;
    for (int row = 0; row < m_grid->GetRowCount(); ++row) {
        const bool translated = GetRowFlags(row) & Translated;
        // The look is read before ApplyRowFont changes it, since it is the key for the rows that
        // follow. The translated state belongs to the key because rows of one look can need
        // different fonts. If 1000 untranslated rows share a look, the fonts are set on the first
        // and the other 999 take over the finished look.
        const std::pair<int, bool> before(m_grid->GetRowLook(row), translated);
        if (const auto known = fontLooks.find(before); known != fontLooks.end()) {
            m_grid->SetRowLook(row, known->second);
            continue;
        }
        ApplyRowFont(row, translated);
        fontLooks.emplace(before, m_grid->GetRowLook(row));
    }
}

void CStringEditor::ApplyRowFont(int row, bool translated) {
    m_grid->SetCellFont(row, COL_SOURCE, m_sourceFont);
    m_grid->SetCellFont(row, COL_TARGET, translated ? m_targetFont : m_sourceFont);
}

void CStringEditor::ColourFixedColumns() {
    ColourFixedGridColumns(*m_grid);
}

// ---- fields ------------------------------------------------------------------------------------------

void CStringEditor::LoadTargetField(const QString& text) {
    // Setting the text emits textChanged, and OnTargetChange would take it for typing and store
    // it. It returns while this count is above zero, which is why the length label is written here
    // as well.
    ++m_loading;
    m_targetEdit->setPlainText(text);
    --m_loading;
    m_targetLength->setText(QString::fromStdString(editorrules::LengthText(CountCharacters(text))));
}

// The texts come from the grid cells and not from the model, so a caller must bring the cells up
// to date first. Without a caret row the fields stay as they are, and nothing is stored or
// snapshotted here.
void CStringEditor::UpdateEditFields() {
    const int row = m_grid->GetCaretRow();
    if (m_grid->GetRowCount() == 0 || row < 0) return;
    const CTransPiece* piece = GetRowPiece(row);
    const QString source = m_grid->GetCellText(row, COL_SOURCE);
    m_sourceEdit->setPlainText(source);
    m_sourceLength->setText(QString::fromStdString(editorrules::LengthText(CountCharacters(source))));
    LoadTargetField(m_grid->GetCellText(row, COL_TARGET));
    const DWORD flags = GetRowFlags(row);
    m_targetEdit->setFont(TargetFontFor(flags));
    const bool locked = CFlags(flags).Test(Locked);
    m_targetEdit->setReadOnly(locked);
    m_maxEdit->setReadOnly(locked);
    if (piece) {
        const editorrules::MaxLengthShown shown =
            editorrules::ShowMaxLength(piece->GetExtraText(), GetSystemMaxLength());
        // What the field was given is remembered, so that StorePendingEdits can tell an entry not
        // yet applied from one merely shown.
        m_maxShown = QString::fromStdString(shown.field);
        m_maxEdit->setText(m_maxShown);
        m_targetEdit->SetLimitText(shown.limit);
        StyleStringRow(row, *piece);
    }
}

void CStringEditor::TakeSnapshot() {
    m_rows->TakeSnapshot();
}

void CStringEditor::RestoreSnapshot(int row) {
    m_rows->RestoreSnapshot(row);
}

// Brings the grid in line after CRowEditing has written an earlier target and flags into the
// piece: the picture and colours, the cell text and the font follow from the piece.
void CStringEditor::RowRestored(int row, bool modified) {
    (void)modified;
    CTransPiece* piece = GetRowPiece(row);
    if (!piece) return;
    const RowObject object = GetRowObject(*m_grid, row);
    // Going back to an earlier state changes the resource too, so it is marked modified whatever
    // mark was kept. Its flags are brought up to date before RefreshTargetCell picks a font by
    // them.
    if (auto* const* r = std::get_if<CResourceObject*>(&object)) {
        (*r)->SetModified(true);
        (*r)->UpdateFlags();
    }
    StyleStringRow(row, *piece);
    m_grid->SetCellText(row, COL_TARGET, ShownTargetText(row));
    RefreshTargetCell(row);
}

// Runs when the target field gets the focus, and when the caret row changes while the field keeps
// it. The snapshot must follow the clearing: it then remembers an empty field, so typing "a" and
// deleting it again returns to the shown text and restores the row instead of storing an empty
// target.
void CStringEditor::PrepareTargetEdit() {
    const int row = m_grid->GetCaretRow();
    if (row < 0 || !GetRowPiece(row)) return;
    const DWORD flags = GetRowFlags(row);
    if (editorrules::StartsEmpty(KeepSourceText(), flags) && !m_targetEdit->isReadOnly())
        LoadTargetField(QString());
    m_targetEdit->setFont(TargetFontFor(flags));
    TakeSnapshot();
}

void CStringEditor::OnTargetChange() {
    if (m_loading) return;
    const int row = m_grid->GetCaretRow();
    if (row < 0 || m_grid->HasChildRows(row)) return;
    const QString text = m_targetEdit->GetText();
    m_targetLength->setText(QString::fromStdString(editorrules::LengthText(CountCharacters(text))));
    m_grid->SetCellText(row, COL_TARGET, text);
    // The text shown at the snapshot counts only for the snapshot's own row. For another row
    // U+FFFF stands in, a noncharacter that typed text does not equal, so the plan cannot take the
    // text for one typed back.
    const QString shown = row == m_rows->SnapshotRow() ? m_rows->ShownAtSnapshot() : QString(QChar(0xFFFF));
    // Tells the plan whether a text equal to the source may be stored as a target. An already
    // translated row allows it, even where the editor otherwise does not.
    const bool storesSource = StoresTypedSourceText() || (GetRowFlags(row) & Translated);
    switch (
        editorrules::PlanTypedTarget(ToU16(text), ToU16(shown), ToU16(GetSourceText(row)), storesSource)) {
    case editorrules::TypedTarget::Store:
        // A stored text is shown as the model keeps it (the typed text made a valid script string), written
        // the way the source column writes its text; a refused one stays as typed.
        m_rows->StoreTarget(row, text);
        break;
    case editorrules::TypedTarget::RestoreSnapshot:
        RestoreSnapshot(row);
        break;
    case editorrules::TypedTarget::Ignore:
        break;
    }
}

// Runs when the Max field is left or Enter is pressed in it, and from StorePendingEdits. The rules
// work out the stored value, the input limit, the text to show and a message, if one is due. The
// change does not pass through RecordChange, so it makes no undo command.
void CStringEditor::ApplyMaxLength() {
    const int row = m_grid->GetCaretRow();
    CTransPiece* piece = row >= 0 ? GetRowPiece(row) : nullptr;
    if (!piece || m_maxEdit->isReadOnly()) return;
    const int systemMax = GetSystemMaxLength();
    const int sourceLength = CountCharacters(GetSourceText(row));
    const editorrules::MaxLengthOutcome outcome = editorrules::ApplyMaxLength(
        m_maxEdit->text().toStdString(), sourceLength, systemMax, piece->GetExtraText());
    const CRunContext run(RunServicesOf(*AfxGetAppContext()));
    // This message names the largest length allowed and needs the number filled in; the others are
    // logged by id alone.
    if (outcome.messageId == IDS_MAXLEN_INVALID)
        LogMessage(run, resmodel::Format(LoadResString(IDS_MAXLEN_INVALID).c_str(), systemMax));
    else if (outcome.messageId)
        LogMessageId(run, outcome.messageId);
    piece->SetExtraText(outcome.stored);
    // The resource is marked modified only for a real change, so leaving the field untouched does
    // not mark it.
    if (outcome.changed) {
        const RowObject object = GetRowObject(*m_grid, row);
        if (auto* const* r = std::get_if<CResourceObject*>(&object)) (*r)->SetModified(true);
    }
    m_targetEdit->SetLimitText(outcome.limit);
    // The field shows the outcome and not the entry, and m_maxShown follows it, so the same entry
    // is not applied a second time.
    m_maxShown = QString::fromStdString(outcome.field);
    m_maxEdit->setText(m_maxShown);
}

void CStringEditor::SelectOnly(int row) {
    // Row -1 stands for all rows. The grid allows multiple selection, so rows selected before
    // would stay selected without this.
    m_grid->SelectRow(-1, false);
    m_grid->SetCaretRow(row);
    m_grid->SelectRow(row, true);
    m_grid->EnsureRowVisible(row);
}

bool CStringEditor::SelectItem(const CResourceKey& key, int column) {
    const int row = FindItemRow(&key);
    if (row == -1) return false;
    // The open edit ends before the selection moves, because its end may itself send the caret to
    // the next row. SelectOnly then has the last word. An unknown key returns above this and
    // leaves the editor open.
    if (GetInPlaceEditor()) FinishCellEdit();
    SelectOnly(row);
    m_grid->SetCurrentCell(row, column);
    UpdateEditFields();
    TakeSnapshot();
    return true;
}

void CStringEditor::MoveCaretRow(int direction) {
    // The target row is fixed before the open edit ends, since that end can move the caret as
    // well. Going from row 4 to row 5 thus lands on 5 and not on 6.
    const int target = editorrules::MoveTarget(direction, m_grid->GetCaretRow(), m_grid->GetRowCount());
    if (target < 0) return;
    if (GetInPlaceEditor()) FinishCellEdit();
    SelectOnly(target);
    UpdateEditFields();
    // The field keeps the focus: it shows the new row as it would on getting the focus.
    if (m_targetEdit->hasFocus())
        PrepareTargetEdit();
    else
        TakeSnapshot();
}

void CStringEditor::OnTargetKey(WPARAM key, LPARAM modifiers) {
    // Key 9 is Tab, and Shift turns the direction round. The modifiers arrive as Qt's own bits,
    // packed into the LPARAM.
    if (key == 9) {
        const bool back = (Qt::KeyboardModifiers(int(modifiers)) & Qt::ShiftModifier);
        if (QWidget* next = NextTabStop(m_targetEdit, !back)) next->setFocus(Qt::TabFocusReason);
        return;
    }
    if (m_targetEdit->hasFocus()) MoveCaretRow(0);
}

// ---- in-place editing ----------------------------------------------------------------------------

void CStringEditor::BeginCellEdit(int row, int column, bool selectOnly) {
    if (m_grid->GetRowCount() == 0 || row < 0 || row >= m_grid->GetRowCount()) return;
    if (selectOnly) m_grid->SelectRow(-1, false);
    CTransPiece* piece = GetRowPiece(row);
    const DWORD flags = GetRowFlags(row);
    if (!selectOnly && CFlags(flags).Test(Locked)) return;
    m_grid->SetCurrentCell(row, column);
    QRect rect;
    if (!m_grid->GetCellRect(row, column, rect)) return;
    if (selectOnly) {
        SelectOnly(row);
        m_grid->SetCurrentCell(row, column);
        UpdateEditFields();
        TakeSnapshot();
        return;
    }
    // CRowEditing keeps track of a single editor, so an earlier one must be finished before
    // OpenEditor replaces the pointer to it.
    if (GetInPlaceEditor()) FinishCellEdit();
    const int limit =
        editorrules::ShowMaxLength(piece ? piece->GetExtraText() : std::string(), GetSystemMaxLength()).limit;
    m_rows->OpenEditor(row, column, rect, m_targetFont, editorrules::StartsEmpty(KeepSourceText(), flags),
                       limit);
    if (row != m_grid->GetCaretRow()) SelectOnly(row);
    // The new snapshot starts a new session, so this edit does not merge into the undo command of
    // typing done before it.
    TakeSnapshot();
    m_rows->ShowEditor();
}

void CStringEditor::EditTargetCell() {
    const int caret = m_grid->GetCaretRow();
    if (m_grid->GetRowCount() == 0 || caret < 0) return;
    BeginCellEdit(caret, COL_TARGET, false);
}

void CStringEditor::EndCellEdit() {
    m_rows->EndEdit();
}

void CStringEditor::CancelCellEdit() {
    m_rows->CloseEditor();
}

void CStringEditor::FinishCellEdit() {
    EndCellEdit();
    CancelCellEdit();
}

// Checks the range alone. A locked row is turned away earlier, when BeginCellEdit is asked to open
// an editor on it.
bool CStringEditor::IsEditableRow(int row) const {
    return m_grid->GetRowCount() > 0 && row >= 0 && row < m_grid->GetRowCount();
}

void CStringEditor::ShowOnlyRow(int row) {
    SelectOnly(row);
    UpdateEditFields();
    TakeSnapshot();
}

QString CStringEditor::TargetFieldText() const {
    return m_targetEdit->GetText();
}

void CStringEditor::OnInputRefused(const QString& text) {
    (void)text;
    LogUnencodablePaste(TargetLcid());
}

// Commits what is typed but not yet stored. While the Max field still has the focus its
// editingFinished has not fired, so the entry is compared with the text last shown there.
void CStringEditor::StorePendingEdits() {
    // The Max first: it belongs to the caret row, which the end of the in-place edit may move.
    if (m_maxEdit->text() != m_maxShown) ApplyMaxLength();
    if (GetInPlaceEditor()) {
        EndCellEdit();
        CancelCellEdit();
    }
}

// ---- commands ------------------------------------------------------------------------------------------

std::vector<int> CStringEditor::CommandRows() const {
    return FlagCommandRows(*m_grid);
}

void CStringEditor::ToggleFinalized() {}
void CStringEditor::ToggleLocked() {}
void CStringEditor::Untranslate() {}
void CStringEditor::SetSourceEqualsTarget() {}

editorrules::CommandEnabling CStringEditor::GetEnabling() const {
    const int caret = m_grid->GetCaretRow();
    const QClipboard* clipboard = QGuiApplication::clipboard();
    // A missing clipboard or missing data counts as holding no text, and without a caret row the
    // flags are 0.
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    return editorrules::Enabling(m_grid->GetRowCount(), m_grid->GetSelectedCount(), caret >= 0,
                                 caret >= 0 ? GetRowFlags(caret) : 0, data && data->hasText());
}

bool CStringEditor::PutOnClipboard(const QString& text) {
    return PutTextOnClipboard(text);
}

// Calls one of three handlers by the focus: the target field's, the in-place editor's or the
// grid's. With the focus anywhere else, such as the Max field, none is called.
void CStringEditor::RouteEdit(const std::function<void(QPlainTextEdit&)>& field,
                              const std::function<void(QLineEdit&)>& line,
                              const std::function<void(int)>& grid) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return;
    if (focus == m_targetEdit) {
        field(*m_targetEdit);
    } else if (GetInPlaceEditor() && focus == GetInPlaceEditor()) {
        // Tested before the grid, because the in-place editor is a child of the grid's viewport
        // and would pass the ancestor test below.
        line(*GetInPlaceEditor());
    } else if (focus == m_grid || m_grid->isAncestorOf(focus)) {
        const int row = m_grid->GetCaretRow();
        // A grid command acts on one row: with three rows selected nothing happens here.
        if (m_grid->GetSelectedCount() == 1 && row >= 0) grid(row);
    }
}

QString CStringEditor::CopyTextOf(int row) const {
    const QString target = GetTargetText(row);
    // A row without a target gives its source text, so copying it still yields something to
    // translate from.
    return target.isEmpty() ? GetSourceText(row) : target;
}

void CStringEditor::OnEditCopy() {
    RouteEdit([](QPlainTextEdit& e) { e.copy(); }, [](QLineEdit& e) { e.copy(); },
              [this](int row) {
                  if (GetEnabling().copy) PutOnClipboard(CopyTextOf(row));
              });
}

void CStringEditor::OnEditCut() {
    RouteEdit([](QPlainTextEdit& e) { e.cut(); }, [](QLineEdit& e) { e.cut(); },
              [this](int row) {
                  // The text must have reached the clipboard before the target is cleared; if that
                  // fails, the row stays as it is.
                  if (!GetEnabling().cut || !PutOnClipboard(CopyTextOf(row))) return;
                  // ClearTarget runs inside RecordChange, so the cut can be undone.
                  m_rows->RecordChange(row, [&] { ClearTarget(row); });
                  UpdateEditFields();
              });
}

void CStringEditor::OnEditPaste() {
    RouteEdit([](QPlainTextEdit& e) { e.paste(); }, [](QLineEdit& e) { e.paste(); },
              [this](int row) { PasteIntoRow(row); });
}

void CStringEditor::PasteIntoRow(int row) {
    if (!GetEnabling().cut) return;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) {
        AfxMessageBox(LoadResString(IDS_CLIPBOARD_OPEN_FAILED), MB_OK);
        return;
    }
    const QMimeData* data = clipboard->mimeData();
    if (!data || !data->hasText()) return;
    const QString text = PastedLine(data->text());
    // A paste onto a grid row does not pass through the target field and its filter, so the same
    // check is made here, before anything is stored.
    if (!CanStoreTyped(text, TargetLcid(), GetRowPiece(row))) {
        OnInputRefused(text);
        return;
    }
    // After a successful store the cell is written from the model and not from the clipboard text.
    // UpdateEditFields then copies the cell into the field, so it has to come second.
    if (m_rows->StoreTarget(row, text)) m_grid->SetCellText(row, COL_TARGET, ShownTargetText(row));
    UpdateEditFields();
}

// In a text field this works as the Delete key does: it removes the selection or, without one, the
// character after the cursor. On a grid row it clears the whole target as one undoable change.
void CStringEditor::OnEditClear() {
    RouteEdit([](QPlainTextEdit& e) { e.textCursor().deleteChar(); }, [](QLineEdit& e) { e.del(); },
              [this](int row) {
                  if (!GetEnabling().erase) return;
                  m_rows->RecordChange(row, [&] { ClearTarget(row); });
                  UpdateEditFields();
              });
}

void CStringEditor::OnEditSelectAll() {
    // The grid is handled ahead of RouteEdit, whose grid branch asks for exactly one selected row.
    if (QApplication::focusWidget() == m_grid || m_grid->isAncestorOf(QApplication::focusWidget())) {
        m_grid->SelectRow(-1, true);
        return;
    }
    RouteEdit(
        [](QPlainTextEdit& e) {
            e.selectAll();
            e.ensureCursorVisible();
        },
        [](QLineEdit& e) { e.selectAll(); }, [](int) {});
}

void CStringEditor::FocusSourceEdit() {
    m_sourceEdit->setFocus(Qt::ShortcutFocusReason);
}

void CStringEditor::FocusTargetEdit() {
    m_targetEdit->setFocus(Qt::ShortcutFocusReason);
}

void CStringEditor::FocusMaxEdit() {
    m_maxEdit->setFocus(Qt::ShortcutFocusReason);
}

std::unique_ptr<CContextMenu> CStringEditor::MakeContextMenu() {
    return std::make_unique<CContextMenu>(FindResourceBlob("MENU", "3143"), 0, this);
}

void CStringEditor::ShowContextMenu(const QPoint& globalPos) {
    std::unique_ptr<CContextMenu> menu = MakeContextMenu();
    // Nothing is shown when the menu resource gives no menu. The menu object lives until this call
    // ends.
    if (menu->GetMenu()) menu->Track(globalPos);
}
