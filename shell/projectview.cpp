/*
 * Shows the project's resources as a tree and runs the status commands on a row. ApplyRows fills
 * the tree from prepared rows and gives each resource row a key; opening and changing a resource
 * both look that key up in the project again, so no row holds a pointer to a resource. Function
 * keys and the context menu both end in RunStatusCommand, which opens the editor, stores pending
 * edits, applies the change and updates the editors concerned. The row of a context menu is
 * remembered in m_rememberedRow, because it can differ from the caret row.
 */
#include "shell/projectview.h"

#include <QKeyEvent>

#include <QApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QMenu>
#include <algorithm>
#include <array>
#include <limits>
#include <variant>
#include <vector>

#include "host/editoropener.h"
#include "host/itemorder.h"
#include "host/resourcedoc.h"
#include "model/graphicresource.h"
#include "model/resourcekinds.h"
#include "model/resourceobject.h"
#include "model/runcontext.h"
#include "platform/core/appcontext.h"
#include "platform/core/resstrings.h"
#include "project/project.h"
#include "resources/stringids.h"
#include "shell/app.h"

namespace {

// For these kinds the project's lookup yields a number that stands for a table, not a single
// resource object, so they are opened and changed along a separate path.
bool IsEntryKind(int kind) {
    return kind == TypeStringTable || kind == TypeHashDefine;
}

bool Confirmed() {
    CAppContext* context = AfxGetAppContext();
    CPrompts* prompts = context ? context->GetPrompts() : nullptr;
    // Without an application context or prompts there is nobody to ask, and the answer counts as
    // No.
    return prompts && prompts->MessageBox(LoadResString(IDS_CONFIRM_OPERATION), MB_YESNO) == IDYES;
}

// Recomputes a modified object's flags from its pieces.
void Refresh(CResourceObject& object) {
    if (object.IsModified()) object.UpdateFlags();
}

// One status change on one object; `entry` for the entries of a string-table or #define group.
void ApplyChange(const CRunContext& run, UINT id, CResourceObject& object, bool entry) {
    switch (id) {
    case ID_WORKSPACE_FINALIZED:
        // The flags are brought up to date before the toggle reads them; a stale flag would turn
        // the state the wrong way.
        Refresh(object);
        object.SetFinalized(!object.GetFlags().Test(Finalized));
        break;
    case ID_WORKSPACE_LOCK_UNLOCK:
        Refresh(object);
        object.SetLocked(!object.GetFlags().Test(Locked));
        break;
    case ID_WORKSPACE_SOURCE_EQUALS_TARGET:
        if (entry) Refresh(object);
        // A locked entry returns before SetModified, so it is neither changed nor marked, while
        // the other entries of its group go on.
        if (entry && object.GetFlags().Test(Locked)) return;
        object.SetSourceEqualsTarget(run);
        break;
    case ID_WORKSPACE_UNTRANSLATE:
        if (entry) Refresh(object);
        if (entry && object.GetFlags().Test(Locked)) return;
        object.Untranslate(run);
        break;
    default:
        return;
    }
    object.SetModified(true);
}

} // namespace

CProjectView::CProjectView(QWidget* parent) : CSftTree(parent) {
    SetAutoExpand(false);
    SetDefaultRowPictures(Picture(IDB_FOLDER_CLOSED), Picture(IDB_FOLDER_OPEN), Picture(IDB_SHEET));
    // The signal carries only the row and column, so the modifiers are read from the application
    // to let Ctrl reach ExpandRow.
    connect(this, &CSftTree::rowActivated, this,
            [this](int row, int) { OnActivated(row, QApplication::keyboardModifiers()); });
    connect(this, &CSftTree::expandButtonClicked, this, &CProjectView::OnActivated);
    connect(this, &CSftTree::rightClicked, this,
            [this](int row, int, const QPoint& globalPos) { OnRightClicked(row, globalPos); });
    for (UINT id : {ID_WORKSPACE_FINALIZED, ID_WORKSPACE_LOCK_UNLOCK, ID_WORKSPACE_SOURCE_EQUALS_TARGET,
                    ID_WORKSPACE_UNTRANSLATE})
        OnCommand(id, [this, id] { RunStatusCommand(id); });
}

CProjectView::~CProjectView() = default;

const QPixmap& CProjectView::Picture(UINT id) {
    // Each picture is loaded on its first use and then served from the map, as thousands of rows
    // share a few pictures.
    auto found = m_pictures.find(id);
    if (found == m_pictures.end()) found = m_pictures.emplace(id, LoadResourcePicture(id)).first;
    return found->second;
}

UINT CProjectView::GetKindPicture(int typeCode) {
    const CResourceKindInfo* kind = FindResourceKind(typeCode);
    // 0 means that the kind is unknown or has no picture; ApplyRows then leaves the row its
    // default folder or sheet.
    return kind ? kind->picture : 0;
}

void CProjectView::Clear() {
    // The rows go first because their data points into m_keys. The remembered row is an index into
    // the old rows and would name a different resource after a refill.
    DeleteAllRows();
    m_keys.clear();
    m_rememberedRow = -1;
}

void CProjectView::ApplyRows(const CWorkspaceRows& rows) {
    // Redrawing is off while the rows are added, so the tree is not repainted for each of them.
    SetRedraw(false);
    Clear();
    m_keys.reserve(rows.size());
    const bool twoColumns = GetColumnCount() > 1;
    for (const CWorkspaceRow& source : rows) {
        const int row = AddRow(QString::fromStdString(source.text));
        if (twoColumns && !source.path.empty()) SetCellText(row, 1, QString::fromStdString(source.path));
        SetRowLevel(row, source.level);
        SetParentMark(row, source.parent);
        if (const UINT picture = GetKindPicture(source.kind)) SetRowPicture(row, Picture(picture));
        if (source.hasKey) {
            // The row keeps a bare pointer to its key. Each key is allocated separately, so its
            // address holds when the vector grows, and it stays valid until Clear.
            m_keys.push_back(std::make_unique<CResourceKey>(source.key));
            SetRowData(row, m_keys.back().get());
        }
    }
    CollapseRow(-1);
    SetRedraw(true);
    FitFirstColumn(rows);
}

void CProjectView::FitFirstColumn(const CWorkspaceRows& rows) {
    // Per level and for the expand button the tree indents 16 pixels; the picture takes 16 and its gaps.
    constexpr int kLevelIndent = 16, kPictureAndMargins = 16 + 12;
    auto indentOf = [](const CWorkspaceRow& row) {
        // A row at level 0 takes 1 * 16 + 28 = 44 pixels before its text, one at level 2 takes 3 *
        // 16 + 28 = 76.
        return (row.level + 1) * kLevelIndent + kPictureAndMargins;
    };
    // Measuring a text shapes it, which tens of thousands of rows make slow. A text of 7-bit characters is
    // first estimated by its characters' own advances, and only the rows whose estimate comes near the
    // widest row measured so far are measured; any other text is always measured.
    const QFontMetricsF estimates(font());
    constexpr int kSevenBit = 128;
    std::array<double, kSevenBit> advances{};
    for (int c = 0; c < kSevenBit; ++c)
        advances[std::size_t(c)] = estimates.horizontalAdvance(QChar(c));
    std::vector<std::pair<double, const CWorkspaceRow*>> estimated;
    estimated.reserve(rows.size());
    for (const CWorkspaceRow& row : rows) {
        double width = indentOf(row);
        for (const unsigned char c : row.text)
            width += c < kSevenBit ? advances[c] : std::numeric_limits<double>::infinity();
        estimated.emplace_back(width, &row);
    }
    // Widest estimate first: once one row is too narrow to matter, all those after it are too, and
    // the loop can stop.
    std::sort(estimated.begin(), estimated.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    // Kerning and rounding may make a measured text a little wider than its estimate.
    constexpr double kEstimateFactor = 1.05, kEstimatePixels = 4;
    const QFontMetrics metrics(font());
    int width = kMinimumColumnWidth;
    for (const auto& [estimate, row] : estimated) {
        // With a width of 300 so far, an estimate of 280 gives 280 * 1.05 + 4 = 298 and ends the
        // loop, while 282 gives 300.1 and is still measured.
        if (estimate * kEstimateFactor + kEstimatePixels < width) break;
        width =
            std::max(width, indentOf(*row) + metrics.horizontalAdvance(QString::fromStdString(row->text)));
    }
    setColumnWidth(0, width);
}

const CResourceKey* CProjectView::GetRowKey(int row) const {
    // Callers may pass any row, including -1 for none; a row that was given no key, such as a
    // plain folder, also yields null.
    if (row < 0 || row >= GetRowCount()) return nullptr;
    return static_cast<const CResourceKey*>(GetRowData(row));
}

CEditorOpener* CProjectView::GetEditorOpener() const {
    // An opener set on the view takes precedence over the application's.
    if (m_opener) return m_opener;
    CTramvikApp* app = TramvikApp();
    return app ? &app->GetEditors() : nullptr;
}

void CProjectView::OpenResource(const CResourceKey* key) {
    CProject* project = AppProject();
    CEditorOpener* opener = GetEditorOpener();
    if (!key || !project || !opener || key->KeyType < 0 || key->KeyType > TypeAccelerator) return;
    const std::optional<CIndexValue> found = project->FindResource(*key);
    if (!found) return;
    if (IsEntryKind(key->KeyType)) {
        const auto* number = std::get_if<std::int32_t>(&*found);
        // The number packs two values: the low bit is a flag and the rest an index, so 7 opens
        // index 3 with the flag set and 6 opens index 3 without it.
        if (number) opener->OpenTable(key->KeyType, key, *number >> 1, (*number & 1) != 0, OpensFiltered());
        return;
    }
    if (auto* const* resource = std::get_if<CResourceObject*>(&*found)) opener->OpenResource(*resource, key);
}

void CProjectView::SortChildren(int start) {
    SortByItemOrder(*this, start, 0, true);
}

void CProjectView::OnActivated(int row, Qt::KeyboardModifiers modifiers) {
    if (row < 0 || row >= GetRowCount()) return;
    // A parent row is only opened or closed, even if it has a key; just rows without children lead
    // to an editor.
    if (GetParentMark(row)) {
        if (IsRowExpanded(row))
            CollapseRow(row);
        else
            ExpandRow(row, (modifiers & Qt::ControlModifier) != 0);
        return;
    }
    OpenResource(GetRowKey(row));
}

void CProjectView::AddStatusItems(QMenu& menu) {
    static const std::pair<UINT, const char*> items[] = {
        {ID_WORKSPACE_UNTRANSLATE, "&Untranslate\tF7"},
        {ID_WORKSPACE_LOCK_UNLOCK, "&Lock/Unlock\tF8"},
        {ID_WORKSPACE_SOURCE_EQUALS_TARGET, "&Source = Target\tF9"},
        {ID_WORKSPACE_FINALIZED, "&Finalized\tF10"},
    };
    for (const auto& [id, text] : items) {
        // Qt shows the text after the tab as the shortcut but does not bind it; the keys
        // themselves are handled in keyPressEvent.
        QAction* action = menu.addAction(QString::fromUtf8(text));
        action->setData(id);
        connect(action, &QAction::triggered, this, [this, id = id] { ExecuteCommand(id); });
    }
}

UINT CProjectView::StatusCommandOfKey(const QKeyEvent& event) {
    // Any modifier except the keypad's rules the key out, so Shift+F10, the usual context menu
    // key, does not toggle Finalized.
    if (event.modifiers() & ~Qt::KeypadModifier) return 0;
    switch (event.key()) {
    case Qt::Key_F7:
        return ID_WORKSPACE_UNTRANSLATE;
    case Qt::Key_F8:
        return ID_WORKSPACE_LOCK_UNLOCK;
    case Qt::Key_F9:
        return ID_WORKSPACE_SOURCE_EQUALS_TARGET;
    case Qt::Key_F10:
        return ID_WORKSPACE_FINALIZED;
    default:
        return 0;
    }
}

bool CProjectView::ExpandFromKey(const QKeyEvent& event) {
    const int row = GetCaretRow();
    if (row < 0 || row >= GetRowCount()) return false;
    const int key = event.key();
    const bool parent = GetParentMark(row);
    if (key == Qt::Key_Right || key == Qt::Key_Plus) {
        if (parent && !IsRowExpanded(row)) ExpandRow(row, (event.modifiers() & Qt::ControlModifier) != 0);
        // The key counts as handled even when there was nothing to expand, so the base class does
        // not act on it as well.
        return true;
    }
    if (key == Qt::Key_Left || key == Qt::Key_Minus) {
        if (parent && IsRowExpanded(row))
            CollapseRow(row);
        else if (const int up = GetParentRow(row); key == Qt::Key_Left && up >= 0)
            SetCaretRow(up);
        return true;
    }
    return false;
}

void CProjectView::keyPressEvent(QKeyEvent* event) {
    if (const UINT id = StatusCommandOfKey(*event)) {
        // A key acts on the caret row, so a row remembered from an earlier context menu must not
        // take precedence.
        m_rememberedRow = -1;
        if (GetRowKey(GetCaretRow())) ExecuteCommand(id);
        return;
    }
    if (ExpandFromKey(*event)) return;
    CSftTree::keyPressEvent(event);
}

bool CProjectView::event(QEvent* event) {
    // The keys the tree acts on are its own while it has the focus (not the frame's shortcuts).
    if (event->type() == QEvent::ShortcutOverride && StatusCommandOfKey(*static_cast<QKeyEvent*>(event))) {
        // Accepting the override makes Qt send the key to this widget as an ordinary key press,
        // which keyPressEvent then handles.
        event->accept();
        return true;
    }
    return CSftTree::event(event);
}

std::unique_ptr<QMenu> CProjectView::MakeContextMenu(int row) {
    if (!GetRowKey(row)) return nullptr;
    auto menu = std::make_unique<QMenu>(this);
    AddStatusItems(*menu);
    return menu;
}

void CProjectView::OnRightClicked(int row, const QPoint& globalPos) {
    std::unique_ptr<QMenu> menu = MakeContextMenu(row);
    if (!menu) return;
    // Set before exec, which returns only after the menu is closed: a chosen command runs inside
    // it and reads the remembered row.
    if (GetRowKey(row)) m_rememberedRow = row;
    menu->exec(globalPos);
}

std::vector<CDocument*> CProjectView::TakeEditorsOfChange(int typeCode,
                                                          const CResourceObject* resource) const {
    CEditorOpener* opener = GetEditorOpener();
    if (!opener) return {};
    std::vector<CDocument*> documents = opener->DocumentsShowing(typeCode, resource);
    // Edits still held in an editor are stored before the change; stored afterwards, they could
    // overwrite it.
    for (CDocument* document : documents)
        if (auto* resourceDoc = dynamic_cast<CResourceDoc*>(document)) resourceDoc->StorePendingEdits();
    return documents;
}

CResourceObject* CProjectView::ChangeEntries(CProject& project, UINT id, const CResourceKey& key,
                                             std::int32_t number, std::vector<CDocument*>& editors) {
    // The question comes before the table is opened, so a refusal leaves no new editor behind.
    if (id == ID_WORKSPACE_UNTRANSLATE && !Confirmed()) return nullptr;
    if (CEditorOpener* opener = GetEditorOpener()) {
        const CResourceKey group(key.KeyNumber, 0, key.KeyType);
        opener->OpenTable(key.KeyType, &group, number >> 1, (number & 1) != 0, false);
    }
    // Collected after the table was opened, so that its editor is among those updated at the end.
    editors = TakeEditorsOfChange(key.KeyType, nullptr);
    CResourceObject* last = nullptr;
    const CRunContext run(RunServicesOf(*AfxGetAppContext()));
    if (auto entries = project.GetSubItems(key))
        for (CResourceObject* entry : *entries) {
            ApplyChange(run, id, *entry, true);
            // Locked entries count here too: the result is null only when the group yields no
            // entries, not when each of them was skipped.
            last = entry;
        }
    return last;
}

CResourceObject* CProjectView::ChangeResource(CProject& project, UINT id, const CResourceKey& key,
                                              CResourceObject* resource, std::vector<CDocument*>& editors) {
    // Here the editor opens before the question, so it stays open when the user refuses to
    // untranslate.
    OpenResource(&key);
    if (!resource) return nullptr;
    if (id == ID_WORKSPACE_UNTRANSLATE && !Confirmed()) return nullptr;
    editors = TakeEditorsOfChange(key.KeyType, resource);
    ApplyChange(CRunContext(RunServicesOf(*AfxGetAppContext())), id, *resource, false);
    // An untranslated image gets its target again: a fresh copy of the source image.
    if (auto* graphic = dynamic_cast<CGraphicResource*>(resource); graphic && id == ID_WORKSPACE_UNTRANSLATE)
        graphic->GetImage(&project.GetDatabase(), CGraphicResource::Target);
    return resource;
}

void CProjectView::RunStatusCommand(UINT id) {
    const int row = m_rememberedRow >= 0 ? m_rememberedRow : GetCaretRow();
    const CResourceKey* key = GetRowKey(row);
    CProject* project = AppProject();
    if (!key || !project || key->KeyType < 0 || key->KeyType > TypeAccelerator) return;
    const std::optional<CIndexValue> found = project->FindResource(*key);
    if (!found) return;
    // A copy, because the key belongs to the tree: if the rows were refilled while an editor opens
    // or a question is shown, the pointer would dangle.
    const CResourceKey rowKey = *key;
    CResourceObject* last = nullptr;
    std::vector<CDocument*> editors;
    if (IsEntryKind(rowKey.KeyType)) {
        const auto* number = std::get_if<std::int32_t>(&*found);
        if (!number) return;
        last = ChangeEntries(*project, id, rowKey, *number, editors);
    } else {
        auto* const* resource = std::get_if<CResourceObject*>(&*found);
        last = ChangeResource(*project, id, rowKey, resource ? *resource : nullptr, editors);
    }
    if (!last) return; // refused: the remembered row stays
    // Every open editor of the change shows it (a Locked text read-only, an untranslated one's target
    // again, a hex view the bytes the resource holds now).
    for (CDocument* document : editors)
        document->UpdateAllViews(nullptr);
    m_rememberedRow = -1;
}
