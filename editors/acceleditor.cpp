/*
 * Builds the accelerator editor's form and keeps its grid, its controls and the stored entries in
 * step. ShowAccelerators fills the grid, whose rows hold plain pointers to the table's entries, so
 * the table must outlive them. A user's change goes from the controls into m_values, through
 * ApplyAccelKeyHandler into the caret entry, and back through OnCaretRowChanged to the controls.
 * The flag commands change entries directly and end in the same reload. m_keyMap, which the
 * duplicate tests read, has to be rebuilt after keys change, and m_loading holds back the handlers
 * while the view writes its own controls.
 */
#include "editors/acceleditor.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <algorithm>

#include "editors/editorcommon.h"
#include "editors/stringeditor.h"
#include "model/accel.h"
#include "model/projectinfo.h"
#include "model/runcontext.h"
#include "model/ui/treecolumns.h"
#include "platform/core/appcontext.h"
#include "platform/core/resstrings.h"
#include "platform/framework/menus.h"
#include "platform/framework/prompts.h"
#include "platform/treegrid/sfttree.h"
#include "resources/stringids.h"

using editorrules::RowPicture;

namespace {

// Form 3090 in dialog units.
constexpr int kFormWidth = 300, kFormHeight = 130;

// Case folding lets SelectKeyListText compare texts without regard to case on both sides.
QString CaseFolded(const QString& text) {
    return text.toCaseFolded();
}

// The entry's row: column 1 its identifier, 2 its source key, 3 its target key.
enum : int { COL_ACCEL_ID = COL_ID, COL_ACCEL_SOURCE = COL_SOURCE, COL_ACCEL_TARGET = COL_TARGET };

// A label that shows its mnemonic letter underlined; its key reaches the view's accelerator table
// (Alt+S, Alt+A), not the label.
QLabel* MnemonicLabel(QWidget* parent, QString text) {
    // The text is split around the ampersand: "T&arget:" has it at 1, giving "T", an underlined
    // "a" and "rget:". An ampersand in last place has no letter to underline, so the text then
    // stays whole.
    const int amp = int(text.indexOf(QLatin1Char('&')));
    if (amp >= 0 && amp + 1 < text.size())
        text = text.left(amp).toHtmlEscaped() + "<u>" + text.mid(amp + 1, 1).toHtmlEscaped() + "</u>" +
               text.mid(amp + 2).toHtmlEscaped();
    auto* label = new QLabel(text, parent);
    // The underline is markup, so the label must read its text as rich text; that is also why the
    // three parts are escaped one by one.
    label->setTextFormat(Qt::RichText);
    return label;
}

// Unchecks both radio buttons of an auto-exclusive pair.
void ClearRadio(QAbstractButton* button) {
    // Qt does not let the checked button of an auto-exclusive group be unchecked, so exclusivity
    // is lifted for the moment of the change and then restored for later clicks.
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(true);
}

} // namespace

CAccelEditor::CAccelEditor(QWidget* parent) : CFlexFormView(IDD_ACCEL_EDITOR, parent) {
    // BuildForm comes first because it sets m_grid, m_keyList and m_buttons, which the picture
    // loading and the signal connections below dereference.
    BuildForm();
    m_pictures = LoadRowPictures(*m_grid);
    ConnectControls();
    RegisterCommands();
    // The keys of the main accelerator table work inside this view.
    m_actions = MakeEditorActions(this, this);
}

// Defined here and not in the header, where CCommandActions is only declared and the unique_ptr
// could not destroy it.
CAccelEditor::~CAccelEditor() = default;

void CAccelEditor::BuildForm() {
    // Files each button under its handler's number, so that ConnectControls can turn an array
    // index back into the handler and Button can find the widget.
    auto button = [this](AccelKeyHandler handler, QAbstractButton* made) {
        // The key of the mnemonic runs the handler through the accelerator table, not a click.
        made->setShortcut(QKeySequence());
        m_buttons[std::size_t(handler)] = made;
        return made;
    };
    // The returned factory holds copies of button, handler and the literal's pointer, so it does
    // not depend on the locals of BuildForm; the radio factory below works the same way.
    auto check = [button](AccelKeyHandler handler, const char* text) {
        return [button, handler, text](QWidget* p) {
            return button(handler, new QCheckBox(QString::fromLatin1(text), p));
        };
    };
    auto radio = [button](AccelKeyHandler handler, const char* text) {
        return [button, handler, text](QWidget* p) {
            return button(handler, new QRadioButton(QString::fromLatin1(text), p));
        };
    };
    CDlgTemplate t;
    t.cx = kFormWidth;
    t.cy = kFormHeight;
    // The group boxes first, so that they lie below the buttons they frame.
    t.controls = {
        {IDC_ACCEL_MODIFIERS, CtlKind::GroupBox, QStringLiteral("Modifiers"), 76, 31, 133, 22, nullptr},
        {IDC_ACCEL_TYPE, CtlKind::GroupBox, QStringLiteral("Type"), 210, 31, 83, 22, nullptr},
        {0, CtlKind::Custom, QString(), 2, 13, 51, 8,
         [](QWidget* p) { return MnemonicLabel(p, QStringLiteral("&Source:")); }},
        {IDC_ACCEL_SOURCE, CtlKind::Custom, QString(), 55, 10, 235, 14,
         [this](QWidget* p) {
             m_sourceBox = new QLineEdit(p);
             m_sourceBox->setReadOnly(true);
             return m_sourceBox;
         }},
        {0, CtlKind::Custom, QString(), 2, 39, 51, 8,
         [](QWidget* p) { return MnemonicLabel(p, QStringLiteral("T&arget:")); }},
        {IDC_ACCEL_KEY_LIST, CtlKind::Custom, QString(), 55, 37, 16, 13,
         [this](QWidget* p) {
             m_keyList = new QComboBox(p);
             m_keyList->setEditable(false);
             m_keyList->setMaxVisibleItems(20);
             return m_keyList;
         }},
        {IDC_ACCEL_CTRL, CtlKind::Custom, QString(), 81, 40, 26, 10,
         check(AccelKeyHandler::Control, "&Ctrl")},
        {IDC_ACCEL_ALT, CtlKind::Custom, QString(), 109, 40, 24, 10, check(AccelKeyHandler::Alt, "A&lt")},
        {IDC_ACCEL_SHIFT, CtlKind::Custom, QString(), 134, 40, 30, 10,
         check(AccelKeyHandler::Shift, "S&hift")},
        {IDC_ACCEL_NOINVERT, CtlKind::Custom, QString(), 163, 40, 43, 10,
         check(AccelKeyHandler::NoInvert, "&NoInvert")},
        {IDC_ACCEL_ASCII, CtlKind::Custom, QString(), 216, 39, 34, 10,
         radio(AccelKeyHandler::Ascii, "ASC&II")},
        {IDC_ACCEL_VIRTKEY, CtlKind::Custom, QString(), 252, 39, 38, 10,
         radio(AccelKeyHandler::VirtKey, "VirtK&ey")},
        {IDC_ACCEL_GRID, CtlKind::Custom, QString(), 4, 59, 293, 66,
         [this](QWidget* p) {
             m_grid = new CSftTree(p);
             m_grid->SetMultiSelect(true);
             return m_grid;
         }},
    };
    SetFormTemplate(t);
}

void CAccelEditor::ConnectControls() {
    connect(m_grid, &CSftTree::caretRowChanged, this, [this](int) { OnCaretRowChanged(); });
    connect(m_grid, &CSftTree::rightClicked, this,
            [this](int, int, const QPoint& pos) { ShowContextMenu(pos); });
    // The activated signal comes from a user's choice, not from setCurrentIndex, and it also comes
    // when the same item is chosen again. The m_loading test additionally covers the view's own
    // writes.
    connect(m_keyList, &QComboBox::activated, this, [this](int) {
        if (!m_loading) RunKeyHandler(AccelKeyHandler::KeyChange);
    });
    // The index is the AccelKeyHandler value. The slot of KeyChange stays null, since the key list
    // is no button, and is skipped here.
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        if (QAbstractButton* b = m_buttons[i])
            connect(b, &QAbstractButton::clicked, this, [this, i] {
                if (!m_loading) RunKeyHandler(AccelKeyHandler(i));
            });
}

void CAccelEditor::RegisterCommands() {
    OnCommand(ID_CMD_FINALIZED, [this] { ToggleFinalized(); });
    OnCommand(ID_CMD_LOCK_UNLOCK, [this] { ToggleLocked(); });
    OnCommand(ID_CMD_UNTRANSLATE, [this] { Untranslate(); });
    OnCommand(ID_CMD_SOURCE_EQUALS_TARGET, [this] { SetSourceEqualsTarget(); });
    OnUpdateCommand(ID_CMD_FINALIZED, [this](CCmdUI& ui) { ui.Enable(CanToggleFinalized()); });
    OnUpdateCommand(ID_CMD_LOCK_UNLOCK, [this](CCmdUI& ui) { ui.Enable(CanToggleLocked()); });
    // These two commands only move the focus: the labels are plain QLabels without a buddy, so the
    // mnemonic has to be routed to the control here.
    OnCommand(ID_FOCUS_SOURCE, [this] { m_sourceBox->setFocus(Qt::ShortcutFocusReason); });
    OnCommand(ID_FOCUS_TARGET, [this] { m_keyList->setFocus(Qt::ShortcutFocusReason); });
    // The keys of the buttons (Alt+C, Alt+L, Alt+H, Alt+N, Alt+I, Alt+E) run their handlers.
    const std::pair<UINT, AccelKeyHandler> buttons[] = {
        {IDC_ACCEL_CTRL, AccelKeyHandler::Control}, {IDC_ACCEL_ALT, AccelKeyHandler::Alt},
        {IDC_ACCEL_SHIFT, AccelKeyHandler::Shift},  {IDC_ACCEL_NOINVERT, AccelKeyHandler::NoInvert},
        {IDC_ACCEL_ASCII, AccelKeyHandler::Ascii},  {IDC_ACCEL_VIRTKEY, AccelKeyHandler::VirtKey},
    };
    // The init capture copies the handler, because C++17 does not allow a structured binding to be
    // captured by its bare name.
    for (const auto& [id, handler] : buttons)
        OnCommand(id, [this, handler = handler] { RunKeyHandler(handler); });
    // The editor has no clipboard: its entries do nothing and show disabled.
    for (UINT id : {UINT(ID_CMD_CUT), UINT(ID_CMD_COPY), UINT(ID_CMD_PASTE), UINT(ID_CMD_CLEAR)}) {
        OnCommand(id, [] {});
        OnUpdateCommand(id, [](CCmdUI& ui) { ui.Enable(false); });
    }
}

void CAccelEditor::OnInitialUpdate() {
    // The question is put before the base call, so that what the base does in its first update
    // cannot alter the answer. The anchors below are then added once and not again on later
    // updates.
    const bool first = IsFirstUpdatePending();
    CFlexFormView::OnInitialUpdate();
    if (!first) return;
    // The key list takes up the extra width in its line, so the boxes, radios and group frames to
    // its right move along instead of stretching. Only the grid also takes up extra height.
    AddControl(IDC_ACCEL_SOURCE, CFlexAnchorX::Stretch, CFlexAnchorY::Fixed);
    AddControl(IDC_ACCEL_KEY_LIST, CFlexAnchorX::Stretch, CFlexAnchorY::Fixed);
    AddControl(IDC_ACCEL_GRID, CFlexAnchorX::Stretch, CFlexAnchorY::Stretch);
    for (int id : {IDC_ACCEL_CTRL, IDC_ACCEL_ALT, IDC_ACCEL_SHIFT, IDC_ACCEL_NOINVERT, IDC_ACCEL_ASCII,
                   IDC_ACCEL_VIRTKEY, IDC_ACCEL_MODIFIERS, IDC_ACCEL_TYPE})
        AddControl(id, CFlexAnchorX::Move, CFlexAnchorY::Fixed);
}

QAbstractButton* CAccelEditor::Button(AccelKeyHandler handler) const {
    return m_buttons[std::size_t(handler)];
}

const QPixmap& CAccelEditor::Picture(RowPicture picture) const {
    return m_pictures[std::size_t(picture)];
}

// ---- filling ----------------------------------------------------------------------------------------------

QString CAccelEditor::GetKeyText(const CAccelItem& entry, bool useTarget) {
    return QString::fromStdString(GetAccelKeyText(entry, useTarget));
}

CAccelItem* CAccelEditor::GetRowItem(int row) const {
    // Callers may pass the caret row unchecked: a negative row, or one past the end, gives null.
    // The pointer is the one AddEntryRow stored, and the grid does not own it.
    if (row < 0 || row >= m_grid->GetRowCount()) return nullptr;
    return static_cast<CAccelItem*>(m_grid->GetRowData(row));
}

void CAccelEditor::ShowAccelerators(CAccelResource* resource) {
    SetupTreeColumns(*m_grid, StandardTreeColumns());
    m_resource = resource;
    // Redrawing stays off until the rows, colours and fonts are all in place, and must be switched
    // on again below whether or not there are rows.
    m_grid->SetRedraw(false);
    m_grid->DeleteAllRows();
    m_keyMap.clear();
    // Null entries and those without an identifier or text get no row. BuildAccelKeyMap leaves out
    // the same ones, so the map and the grid cover the same entries.
    if (resource)
        for (const auto& entry : resource->Entries)
            if (entry && !entry->GetRowSymbolOrText().empty()) AddEntryRow(*entry);
    if (resource) NameSourceLanguages(*m_grid, {TextLanguageOf(*resource)});
    ColourFixedGridColumns(*m_grid);
    // Comes after the rows are added: AddEntryRow has styled them with the fonts of the previous
    // call, and SetupFonts styles them again with the new ones.
    SetupFonts();
    FillKeyList();
    const bool hasRows = m_grid->GetRowCount() > 0;
    if (hasRows) m_grid->EnsureRowVisible(0);
    m_grid->SetRedraw(true);
    // Drops the values of the previous table. With no rows, PushControls then shows these
    // defaults: no key selected, no box ticked and, as the type is None, neither radio chosen.
    m_values = AccelControlValues();
    if (hasRows) {
        m_grid->SetCaretRow(0);
        m_grid->SelectRow(0, true);
        // Called directly, so that the controls are filled even if setting the caret to row 0
        // signals no change, as when it already stood there.
        OnCaretRowChanged();
    } else {
        m_sourceBox->clear();
        PushControls();
    }
    m_grid->setFocus(Qt::OtherFocusReason);
}

void CAccelEditor::AddEntryRow(CAccelItem& entry) {
    const int row = m_grid->AddRow();
    m_grid->SetCellText(row, COL_ACCEL_ID, QString::fromStdString(entry.GetRowSymbolOrText()));
    m_grid->SetCellText(row, COL_ACCEL_SOURCE, GetKeyText(entry, false));
    m_grid->SetCellText(row, COL_ACCEL_TARGET, GetKeyText(entry, true));
    m_grid->SetRowData(row, &entry);
    // Keyed by the target text as in BuildAccelKeyMap, so of two entries with the same key the
    // later one stays in the map.
    m_keyMap[GetAccelKeyText(entry, true)] = &entry;
    StyleRow(row);
}

void CAccelEditor::FillKeyList() {
    std::vector<std::string> items = AccelKeyListItems();
    // The order is by character code: digits come before letters, and the caret sign follows "Z",
    // so "^A" to "^Z" stand after the single letters.
    std::sort(items.begin(), items.end());
    ++m_loading;
    m_keyList->clear();
    for (const std::string& item : items)
        m_keyList->addItem(QString::fromStdString(item));
    // Qt selects the first item added to an empty combo box. Resetting to -1 keeps the list from
    // showing a key that no entry has.
    m_keyList->setCurrentIndex(-1);
    --m_loading;
}

void CAccelEditor::SetupFonts() {
    m_gridFont = MakeGridFont();
    m_grid->SetControlFont(m_gridFont);
    const CProjectInfo* project = AfxGetAppContext()->openProject;
    // Without an open project both languages are passed as 0, and a side that yields no normal
    // font falls back to the grid's font.
    m_sourceFonts.Create(project ? project->GetSourceLcid() : 0);
    m_targetFonts.Create(project ? project->GetTargetLcid() : 0);
    m_sourceFont = m_sourceFonts.NormalFont ? *m_sourceFonts.NormalFont : m_gridFont;
    m_targetFont = m_targetFonts.NormalFont ? *m_targetFonts.NormalFont : m_gridFont;
    // Rows carry their own cell fonts, so each must be styled again for the new fonts to show.
    for (int row = 0; row < m_grid->GetRowCount(); ++row)
        StyleRow(row);
    m_sourceBox->setFont(m_sourceFont);
    m_keyList->setFont(m_targetFont);
}

// ---- rows and controls --------------------------------------------------------------------------------

void CAccelEditor::StyleRow(int row) {
    const CAccelItem* entry = GetRowItem(row);
    if (!entry) return;
    const editorrules::RowLook look = AccelRowLook(*entry);
    SetTreeColumnColors(*m_grid, row, look.readOnly);
    m_grid->SetRowReadOnly(row, true); // keys change through the controls only
    // The default look is drawn as no picture at all: the empty pixmap also removes one left from
    // an earlier state of the row.
    m_grid->SetRowPicture(row, look.picture == RowPicture::Default ? QPixmap() : Picture(look.picture));
    m_grid->SetCellFont(row, COL_ACCEL_SOURCE, m_sourceFont);
    m_grid->SetCellFont(row, COL_ACCEL_TARGET, IsAccelTranslated(*entry) ? m_targetFont : m_sourceFont);
}

void CAccelEditor::LoadEntry(int row) {
    // Fills only m_values; PushControls must follow before the controls show the entry.
    if (const CAccelItem* entry = GetRowItem(row)) m_values = LoadAccelEntry(*entry);
}

void CAccelEditor::SelectKeyListText(const std::string& text) {
    const QString wanted = CaseFolded(QString::fromStdString(text));
    int index = -1;
    // An empty text selects nothing. Without this test the prefix search would take the first
    // item, since every text starts with the empty one.
    if (!wanted.isEmpty()) {
        // A full match anywhere in the list wins over an item that merely begins with the text:
        // the second loop runs only while index is still -1. For example "^c" folds to the same
        // text as "^C" and is found in the first pass.
        for (int i = 0; i < m_keyList->count() && index < 0; ++i)
            if (CaseFolded(m_keyList->itemText(i)) == wanted) index = i;
        for (int i = 0; i < m_keyList->count() && index < 0; ++i)
            if (CaseFolded(m_keyList->itemText(i)).startsWith(wanted)) index = i;
    }
    m_keyList->setCurrentIndex(index);
}

void CAccelEditor::PushControls() {
    // A counter and not a flag, so that nested writes keep the handlers off until the outermost
    // one ends. Each increment needs its decrement, or user changes would be ignored from then on.
    ++m_loading;
    SelectKeyListText(m_values.keyText);
    Button(AccelKeyHandler::Control)->setChecked(m_values.control);
    Button(AccelKeyHandler::Alt)->setChecked(m_values.alt);
    Button(AccelKeyHandler::Shift)->setChecked(m_values.shift);
    Button(AccelKeyHandler::NoInvert)->setChecked(m_values.noInvert);
    QAbstractButton* ascii = Button(AccelKeyHandler::Ascii);
    QAbstractButton* virtKey = Button(AccelKeyHandler::VirtKey);
    // Checking one radio unchecks the other, but showing neither needs ClearRadio on both.
    if (m_values.type == AccelKeyType::None) {
        ClearRadio(ascii);
        ClearRadio(virtKey);
    } else {
        (m_values.type == AccelKeyType::Ascii ? ascii : virtKey)->setChecked(true);
    }
    --m_loading;
}

void CAccelEditor::ReadControls() {
    // No selection is read as an empty key text.
    m_values.keyText =
        m_keyList->currentIndex() >= 0 ? m_keyList->currentText().toStdString() : std::string();
    m_values.control = Button(AccelKeyHandler::Control)->isChecked();
    m_values.alt = Button(AccelKeyHandler::Alt)->isChecked();
    m_values.shift = Button(AccelKeyHandler::Shift)->isChecked();
    m_values.noInvert = Button(AccelKeyHandler::NoInvert)->isChecked();
    m_values.type = Button(AccelKeyHandler::VirtKey)->isChecked() ? AccelKeyType::VirtKey
                    : Button(AccelKeyHandler::Ascii)->isChecked() ? AccelKeyType::Ascii
                                                                  : AccelKeyType::None;
}

void CAccelEditor::keyPressEvent(QKeyEvent* event) {
    // The default handling runs first. Keys that yield no text, such as the arrows or a lone
    // Shift, then leave the cell alone.
    CFlexFormView::keyPressEvent(event);
    const int row = m_grid->GetCaretRow();
    if (event->text().isEmpty() || row < 0) return;
    ReadControls();
    m_grid->SetCellText(row, COL_ACCEL_TARGET, QString::fromStdString(m_values.keyText));
}

void CAccelEditor::RebuildKeyMap() {
    m_keyMap = m_resource ? BuildAccelKeyMap(*m_resource) : AccelKeyMap();
}

bool CAccelEditor::HasModifiedEntries() const {
    if (!m_resource) return false;
    // One modified entry is enough, and null entries are passed over. Without a table the answer
    // is false, which OnCaretRowChanged relies on before it uses m_resource.
    return std::any_of(m_resource->Entries.begin(), m_resource->Entries.end(),
                       [](const auto& entry) { return entry && entry->modified; });
}

void CAccelEditor::RewriteRow(int row) {
    const CAccelItem* entry = GetRowItem(row);
    if (!entry) return;
    const QString target = GetKeyText(*entry, true);
    // The cell is compared with the entry, not with m_values, so text that keyPressEvent put there
    // is replaced by the stored key.
    if (m_grid->GetCellText(row, COL_ACCEL_TARGET) != target)
        m_grid->SetCellText(row, COL_ACCEL_TARGET, target);
    StyleRow(row);
}

void CAccelEditor::OnCaretRowChanged() {
    const int row = m_grid->GetCaretRow();
    if (row < 0) return;
    if (const CAccelItem* entry = GetRowItem(row)) {
        m_sourceBox->setText(m_grid->GetCellText(row, COL_ACCEL_SOURCE));
        // LoadEntry must precede PushControls, which writes m_values; in the other order the
        // controls would show the previous entry.
        LoadEntry(row);
        m_keyList->setFont(ShowsAccelTargetFont(*entry) ? m_targetFont : m_sourceFont);
        RewriteRow(row);
        PushControls();
    }
    // Rebuilt even when the caret row has no entry, because the commands that end here may have
    // changed keys in other rows.
    RebuildKeyMap();
    if (HasModifiedEntries()) {
        m_resource->SetModified(true);
        m_resource->UpdateFlags();
    }
}

// ---- key editing ------------------------------------------------------------------------------------------

void CAccelEditor::RunKeyHandler(AccelKeyHandler handler) {
    const int row = m_grid->GetCaretRow();
    if (row < 0) return;
    // Read before the call because the list already holds the user's new choice while the entry
    // still has the old key. Only the key text is passed on; which box or radio was used is told
    // by the handler.
    ReadControls();
    if (CAccelItem* entry = GetRowItem(row)) {
        const AccelKeyResult result = ApplyAccelKeyHandler(*entry, handler, m_values.keyText, m_keyMap);
        if (result.outcome == AccelKeyResult::Refused) AfxMessageBox(result.message, MB_OK);
    }
    // Runs for every outcome. After a refusal it puts the controls back: a Ctrl box just ticked
    // returns to what the entry stores.
    OnCaretRowChanged();
}

// ---- flag commands ----------------------------------------------------------------------------------------

std::vector<int> CAccelEditor::CommandRows() const {
    return FlagCommandRows(*m_grid);
}

bool CAccelEditor::CanToggleFinalized() const {
    // Looks at the caret row alone, even when the command will act on several selected rows.
    const CAccelItem* entry = GetRowItem(m_grid->GetCaretRow());
    return entry && IsAccelTranslated(*entry);
}

bool CAccelEditor::CanToggleLocked() const {
    return m_grid->GetCaretRow() >= 0;
}

void CAccelEditor::ToggleFinalized() {
    for (int row : CommandRows()) {
        CAccelItem* entry = GetRowItem(row);
        if (!entry) continue;
        // Each row switches by its own state, and a half-finalized entry counts as not finalized:
        // with only KeyPiece Finalized the argument is !(true && false), so it is set and not
        // cleared.
        entry->SetFinalized(!(entry->KeyPiece.IsFinalized() && entry->FlagsPiece.IsFinalized()));
        RewriteRow(row);
    }
    OnCaretRowChanged();
}

void CAccelEditor::ToggleLocked() {
    for (int row : CommandRows()) {
        CAccelItem* entry = GetRowItem(row);
        if (!entry) continue;
        // An entry with just one locked piece is locked here; only one with both pieces locked is
        // unlocked.
        entry->SetLocked(!IsAccelFullyLocked(*entry));
        RewriteRow(row);
    }
    OnCaretRowChanged();
}

template <class Fn> void CAccelEditor::ForRowsAskingDuplicates(Fn&& change) {
    for (int row : CommandRows()) {
        CAccelItem* entry = GetRowItem(row);
        // A row whose two pieces are Locked does not change: nothing to ask.
        if (!entry || IsAccelFullyLocked(*entry)) continue;
        // Any answer but Yes skips this row only, and the loop goes on to the next. The question
        // comes before the change, since afterwards the entry would already hold the disputed key.
        if (WouldDuplicateSource(*entry, m_keyMap) &&
            AfxMessageBox(IDS_ACCEL_DUPLICATE_QUESTION, MB_YESNO) != IDYES)
            continue;
        change(*entry);
        RewriteRow(row);
        // The next row's question sees this row's new key.
        RebuildKeyMap();
    }
    // Needed even if every row was skipped or refused, so that the controls, key map and table
    // flags end in the same state as after the other commands.
    OnCaretRowChanged();
}

void CAccelEditor::Untranslate() {
    ForRowsAskingDuplicates([](CAccelItem& entry) { UntranslateAccelEntry(entry); });
}

void CAccelEditor::SetSourceEqualsTarget() {
    // One run context serves all rows. The lambda holds it by reference, which works because the
    // loop finishes before this method returns.
    const CRunContext run(RunServicesOf(*AfxGetAppContext()));
    ForRowsAskingDuplicates([&run](CAccelItem& entry) { entry.SetSourceEqualsTarget(run); });
}

void CAccelEditor::OnUpdate(CView* sender, LPARAM hint, void* hintObject) {
    CFlexFormView::OnUpdate(sender, hint, hintObject);
    // Every row is compared with its entry, whatever the hint says, so changes made outside this
    // view reach the grid.
    for (int row = 0; row < m_grid->GetRowCount(); ++row)
        RewriteRow(row);
}

// ---- context menu -----------------------------------------------------------------------------------------

std::unique_ptr<CContextMenu> CAccelEditor::MakeContextMenu() {
    return std::make_unique<CContextMenu>(FindResourceBlob("MENU", "3143"), 0, this);
}

void CAccelEditor::ShowContextMenu(const QPoint& globalPos) {
    std::unique_ptr<CContextMenu> menu = MakeContextMenu();
    // Tracking is skipped when no menu was loaded; the local pointer keeps the menu alive until
    // Track returns.
    if (menu->GetMenu()) menu->Track(globalPos);
}
