/*
 * Shows the string blocks of a version resource as tree rows and writes edits back into the
 * resource's own objects. GetBlock and GetValue cast a row's item to tell the two kinds of row
 * apart; the row overrides branch on that and leave most work on value rows to CStringEditor. A
 * changed value is marked modified together with its resource, and its row is then redrawn, while
 * a block's key takes its own path through EditBlockKey. ShowVersionInfo sets m_resource and fills
 * the grid, and the other methods work on what it left there.
 */
#include "editors/verinfoeditor.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "editors/celltext.h"
#include "editors/versionrules.h"
#include "model/languagelist.h"
#include "model/resourcekey.h"
#include "model/runcontext.h"
#include "model/scriptquote.h"
#include "model/ui/celledit.h"
#include "model/ui/treecolumns.h"
#include "model/versioninfo.h"
#include "platform/core/appcontext.h"
#include "platform/core/resstrings.h"
#include "platform/framework/prompts.h"
#include "platform/treegrid/sfttree.h"
#include "resources/stringids.h"

namespace {

const QString kBlockId = QStringLiteral("StringFileInfo");
const QString kValueIndent = QStringLiteral("    ");
// The status column holds the tree's button and, a level further in, the value rows' pictures.
constexpr int kStatusWidth = 2 * 16 + 20;

// The standard columns with only the first one's width changed; the table is built on the first
// call and shared by later ones.
const std::vector<TreeColumnEntry>& VersionColumns() {
    static const std::vector<TreeColumnEntry> table = [] {
        std::vector<TreeColumnEntry> columns = StandardTreeColumns();
        columns[0].width = kStatusWidth;
        return columns;
    }();
    return table;
}

} // namespace

CVerInfoEditor::CVerInfoEditor(QWidget* parent)
    : CStringEditor(parent), m_askLanguage(ModalVersionLanguageAsker()) {
    // The tree stays expanded.
    connect(m_grid, &CSftTree::rowCollapsed, this, [this](int row) { m_grid->ExpandRow(row, true); });
}

CVersionStringBlock* CVerInfoEditor::GetBlock(int row) const {
    return dynamic_cast<CVersionStringBlock*>(GetRowItem(row));
}

CUserResourceString* CVerInfoEditor::GetValue(int row) const {
    return dynamic_cast<CUserResourceString*>(GetRowItem(row));
}

QString CVerInfoEditor::KeyDisplay(const std::string& key) const {
    return FromCodePage(versionrules::BlockKeyDisplay(key, LanguagesOf(*AfxGetAppContext())), SourceLcid());
}

void CVerInfoEditor::ShowVersionInfo(CVersionInfoResource* resource, const CResourceKey* selectKey) {
    // An open cell edit ends first, while m_resource and the rows still belong to the resource in
    // which it was begun.
    if (GetInPlaceEditor()) FinishCellEdit();
    m_resource = resource;
    SetupTreeColumns(*m_grid, VersionColumns());
    m_grid->SetRedraw(false);
    ClearRows();
    // A null resource is allowed and leaves the grid without rows.
    if (resource)
        for (auto& [keyText, block] : resource->Blocks)
            AddBlockRows(*block);
    ColourFixedColumns();
    SetupFonts();
    EndFill(selectKey);
}

void CVerInfoEditor::AddBlockRows(CVersionStringBlock& block) {
    const int blockRow = AddObjectRow(RowObject(static_cast<CResourceItem*>(&block)));
    m_grid->SetCellText(blockRow, COL_ID, kBlockId);
    m_grid->SetCellText(blockRow, COL_SOURCE, KeyDisplay(block.KeyPiece.GetSymbolOrText()));
    m_grid->SetCellText(blockRow, COL_TARGET, ShownTargetText(blockRow));
    StyleRow(blockRow);
    // Rows follow the slot order, but an empty slot gets no row, so a row's distance from its
    // block is not its slot number. With text in slots 0 and 2 and none in slot 1, slot 2 becomes
    // the second child row.
    for (int slot = 0; slot < kVersionStringSlots; ++slot) {
        CUserResourceString& value = *block.Values[std::size_t(slot)];
        if (CellTextOf(value.piece.GetSymbolOrText(), 0).isEmpty()) continue; // "" is empty too
        const int row = AddObjectRow(RowObject(static_cast<CResourceItem*>(&value)));
        m_grid->SetRowLevel(row, 1);
        m_grid->SetCellText(row, COL_ID,
                            kValueIndent + CellTextOf(block.Names[std::size_t(slot)].GetSymbolOrText(), 0));
        m_grid->SetCellText(row, COL_SOURCE, GetSourceText(row));
        m_grid->SetCellText(row, COL_TARGET, ShownTargetText(row));
        StyleRow(row);
    }
    m_grid->ExpandRow(blockRow, true);
}

// ---- rows ------------------------------------------------------------------------------------------

CTransPiece* CVerInfoEditor::GetRowPiece(int row) const {
    // Null for a block row although its key is a piece too, which is why GetRowFlags and StyleRow
    // read KeyPiece themselves.
    CUserResourceString* value = GetValue(row);
    return value ? &value->piece : nullptr;
}

DWORD CVerInfoEditor::GetRowFlags(int row) const {
    if (const CTransPiece* piece = GetRowPiece(row)) return piece->GetFlags().GetBits();
    if (const CVersionStringBlock* block = GetBlock(row)) return block->KeyPiece.GetFlags().GetBits();
    return 0;
}

// For a block this is the key as the script has it; the source cell filled by AddBlockRows shows
// the KeyDisplay form instead.
QString CVerInfoEditor::GetSourceText(int row) const {
    if (const CVersionStringBlock* block = GetBlock(row))
        return CellTextOf(block->KeyPiece.GetSymbolOrText(), SourceLcid());
    return CStringEditor::GetSourceText(row);
}

// Empty for a block row even though its target cell shows a key; the visible text comes from
// ShownTargetText.
QString CVerInfoEditor::GetTargetText(int row) const {
    return GetValue(row) ? CStringEditor::GetTargetText(row) : QString();
}

QString CVerInfoEditor::ShownTargetText(int row) const {
    if (const CVersionStringBlock* block = GetBlock(row)) {
        const CTransPiece& key = block->KeyPiece;
        // An untranslated key shows its source key in the target column, so the cell is filled
        // before any language was chosen.
        return KeyDisplay(key.IsTranslated() ? key.GetTarget().GetSymbolOrText() : key.GetSymbolOrText());
    }
    return CStringEditor::ShownTargetText(row);
}

int CVerInfoEditor::GetSystemMaxLength() const {
    return versionrules::TextMaxLength(TargetLcid());
}

void CVerInfoEditor::StyleRow(int row) {
    if (const CVersionStringBlock* block = GetBlock(row))
        StyleStringRow(row, block->KeyPiece);
    else
        CStringEditor::StyleRow(row);
}

// The common end of SetTarget and ClearTarget. The cell text is read back after the update, so the
// row shows what the value now holds rather than what was typed.
void CVerInfoEditor::StoreValueTarget(int row, CUserResourceString& value, const CTextPiece& piece) {
    value.ApplyUpdate(CRunContext(RunServicesOf(*AfxGetAppContext())), piece);
    value.modified = 1;
    if (m_resource) m_resource->SetModified(true);
    StyleRow(row);
    m_grid->SetCellText(row, COL_TARGET, ShownTargetText(row));
    RefreshTargetCell(row);
}

bool CVerInfoEditor::SetTarget(int row, const QString& text) {
    CUserResourceString* value = GetValue(row);
    if (!value || value->piece.IsLocked()) return false;
    // Retyping the present target is no change. The same text on an untranslated value does go on,
    // since storing it is what gives the value a target.
    if (value->piece.IsTranslated() && text == GetTargetText(row)) return false;
    CTextPiece target(TargetLcid());
    // Refused input is reported through OnInputRefused and leaves the value and the modified marks
    // as they were.
    if (!TypedTarget(text, TargetLcid(), &value->piece, target)) {
        OnInputRefused(text);
        return false;
    }
    StoreValueTarget(row, *value, target);
    return true;
}

void CVerInfoEditor::ClearTarget(int row) {
    CUserResourceString* value = GetValue(row);
    if (!value) return;
    CTextPiece empty(TargetLcid());
    // Clearing stores a quoted empty string as the target, by the same path as typed text; it does
    // not go through Untranslate.
    empty.SetText(QuoteScriptString(std::string(), TargetLcid()));
    StoreValueTarget(row, *value, empty);
}

// ---- fields ------------------------------------------------------------------------------------------

void CVerInfoEditor::UpdateEditFields() {
    const int row = m_grid->GetCaretRow();
    if (row >= 0 && GetBlock(row)) {
        // A key is never typed: the fields of a block row stay empty and read-only.
        m_sourceEdit->clear();
        LoadTargetField(QString());
        m_sourceLength->setText(QString::fromStdString(editorrules::LengthText(0)));
        m_maxShown.clear();
        m_maxEdit->clear();
        m_targetEdit->setReadOnly(true);
        m_maxEdit->setReadOnly(true);
        StyleRow(row);
    } else {
        CStringEditor::UpdateEditFields();
    }
    if (m_resource) m_resource->CheckModified();
}

void CVerInfoEditor::ApplyMaxLength() {
    CUserResourceString* value = GetValue(m_grid->GetCaretRow());
    // The base method returns nothing, so the extra text is copied before the call and compared
    // after it; only a real difference marks the value and the resource modified.
    const std::string before = value ? value->piece.GetExtraText() : std::string();
    CStringEditor::ApplyMaxLength();
    if (!value || value->piece.GetExtraText() == before) return;
    value->modified = 1;
    if (m_resource) m_resource->SetModified(true);
}

// ---- in-place editing and the block key -----------------------------------------------------------

void CVerInfoEditor::BeginCellEdit(int row, int column, bool selectOnly) {
    if (!GetBlock(row)) {
        // A value row is edited in its target column whichever column was asked for.
        CStringEditor::BeginCellEdit(row, COL_TARGET, selectOnly);
        (void)column;
        return;
    }
    // A block row is made current much as a value row would be, but ends in the language dialog
    // instead of a text field; with selectOnly it stops before the dialog.
    if (GetInPlaceEditor()) FinishCellEdit();
    if (row != m_grid->GetCaretRow() || m_grid->GetSelectedCount() != 1) SelectOnly(row);
    m_grid->SetCurrentCell(row, COL_TARGET);
    UpdateEditFields();
    TakeSnapshot();
    if (!selectOnly) EditBlockKey(row);
}

// Stores the chosen language and code page as the target of the key, then carries the pair to the
// matching entries of Translations. Nothing is written until the asker has returned true.
void CVerInfoEditor::EditBlockKey(int row) {
    CVersionStringBlock* block = GetBlock(row);
    if (!block || block->KeyPiece.IsLocked()) return;
    const std::string sourceKey = block->KeyPiece.GetSymbolOrText();
    const std::optional<versionrules::BlockKey> shown = versionrules::ParseBlockKey(
        block->KeyPiece.IsTranslated() ? block->KeyPiece.GetTarget().GetSymbolOrText() : sourceKey);
    if (!shown) {
        AfxMessageBox(LoadResString(IDS_INVALID_BLOCK_KEY), MB_OK);
        return;
    }
    // The dialog starts on the editor's target language, not on the language in the shown key;
    // only the code page is taken from that key.
    DWORD language = TargetLcid(), codePage = shown->codePage;
    if (!m_askLanguage || !m_askLanguage(this, language, codePage)) return;
    // A block key holds a 16-bit language identifier, so the sort bits of a locale identifier are
    // dropped: 0x00010407 becomes 0x0407.
    language &= 0xFFFF;
    CTextPiece key(TargetLcid());
    key.SetText(versionrules::FormatBlockKey(language, codePage));
    key.AddQuotes();
    const CRunContext run(RunServicesOf(*AfxGetAppContext()));
    block->KeyPiece.SetTarget(run, key);
    // Entries are matched by the source key, not the shown one, because the comparison is with
    // their source text. That way a second change of language still finds the same entries. A
    // source key that does not parse changes only the block.
    if (const std::optional<versionrules::BlockKey> source = versionrules::ParseBlockKey(sourceKey)) {
        const std::string from = versionrules::TranslationText(source->language, source->codePage);
        CTextPiece to(TargetLcid());
        to.SetText(versionrules::TranslationText(language, codePage));
        for (auto& translation : m_resource->Translations)
            if (translation->piece.GetSource().GetSymbolOrText() == from) translation->modified = 1;
        m_resource->SetTranslationTarget(run, from, to);
    }
    m_resource->SetModified(true);
    m_grid->SetCellText(row, COL_TARGET, ShownTargetText(row));
    StyleRow(row);
    UpdateEditFields();
}

// ---- flag commands ------------------------------------------------------------------------------------

template <class Fn> void CVerInfoEditor::ForValueRows(Fn&& change) {
    // SetTarget refuses a locked value, so text in an open cell edit has to be dealt with before a
    // command can set the lock.
    if (GetInPlaceEditor()) FinishCellEdit();
    bool changed = false;
    for (int row : CommandRows()) {
        CUserResourceString* value = GetValue(row);
        // The result of `change` decides whether the row counts as changed; false leaves the value
        // unmarked and its row as it was.
        if (!value || !change(row, value->piece)) continue;
        value->modified = 1;
        changed = true;
        StyleRow(row);
        m_grid->SetCellText(row, COL_TARGET, ShownTargetText(row));
        RefreshTargetCell(row);
    }
    if (changed && m_resource) m_resource->SetModified(true);
    UpdateEditFields();
    TakeSnapshot();
}

void CVerInfoEditor::ToggleFinalized() {
    ForValueRows([](int, CTransPiece& piece) {
        // Each row flips its own flag, so a selection of one finalized and one open value ends
        // with the two swapped.
        piece.SetFinalized(!piece.IsFinalized());
        return true;
    });
}

void CVerInfoEditor::ToggleLocked() {
    ForValueRows([](int, CTransPiece& piece) {
        piece.SetLocked(!piece.IsLocked());
        return true;
    });
}

void CVerInfoEditor::Untranslate() {
    ForValueRows([](int, CTransPiece& piece) {
        // Locked and finalized values are passed over, and returning false keeps them from being
        // marked modified.
        if (piece.IsLocked() || piece.IsFinalized()) return false;
        piece.Untranslate();
        return true;
    });
}

void CVerInfoEditor::SetSourceEqualsTarget() {
    const CRunContext run(RunServicesOf(*AfxGetAppContext()));
    ForValueRows([&run](int, CTransPiece& piece) {
        if (piece.IsLocked() || piece.IsFinalized()) return false;
        piece.SetSourceEqualsTarget(run);
        return true;
    });
}

editorrules::CommandEnabling CVerInfoEditor::GetEnabling() const {
    // Only the caret row decides here. A block elsewhere in the selection does not matter, since
    // ForValueRows skips it.
    const int caret = m_grid->GetCaretRow();
    if (caret < 0 || GetBlock(caret)) return {};
    return CStringEditor::GetEnabling();
}

void CVerInfoEditor::OnUpdate(CView* sender, LPARAM hint, void* hintObject) {
    // With no rows the hint does not reach the base class either.
    if (m_grid->GetRowCount() == 0) return;
    CStringEditor::OnUpdate(sender, hint, hintObject);
    // Comes after the base class has handled the hint, so the shown targets are brought up to date
    // last.
    RefreshShownTargets();
}
