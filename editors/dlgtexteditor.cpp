/*
 * Lists a dialog's caption and control texts in a grid and keeps the dialog view beside it in
 * step. Row 0 is the dialog itself and the controls follow from row 1; GetRowPiece hides this
 * difference from most methods. Edits, restored rows and flag commands all end in RefreshRow,
 * which redraws the cell and passes the new text to the view through the peer. Selection runs both
 * ways: SelectItem moves the caret here, and SyncDialogView selects the caret row's object there.
 * ShowDialog must have filled the grid before the rows can be used.
 */
#include "editors/dlgtexteditor.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <cstring>

#include "editors/celltext.h"
#include "model/dialogresource.h"
#include "model/resourcekey.h"
#include "model/runcontext.h"
#include "model/scriptquote.h"
#include "model/textfuncs.h"
#include "model/ui/celledit.h"
#include "model/ui/treecolumns.h"
#include "platform/core/appcontext.h"
#include "platform/treegrid/sfttree.h"

namespace {

// The text of a piece as the model holds it, without one pair of surrounding double quotes.
std::string BodyOf(const CTextPiece& piece) {
    std::string text = piece.GetText();
    StripQuotes(text);
    return text;
}

// A target equal to its source counts as source here, so the control is then drawn with the
// source's text, language and font.
bool ShowsTarget(DWORD flags) {
    const CFlags f(flags);
    return f.Test(Translated) && !f.Test(SourceEqualsTarget);
}

} // namespace

CDlgTextEditor::CDlgTextEditor(QWidget* parent) : CStringEditor(parent) {
    OnMessage(WM_DLGTEXT_SCROLL_HOME, [this](WPARAM, LPARAM) -> LRESULT {
        if (auto* scroll = findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly)) {
            scroll->horizontalScrollBar()->setValue(0);
            scroll->verticalScrollBar()->setValue(0);
        }
        return 0;
    });
    // Select All on the grid also selects the caret row's object in the dialog view.
    OnCommand(ID_CMD_SELECT_ALL, [this] {
        // The focus is read before the command runs, so the answer describes where the user was
        // when it was given.
        const bool onGrid = m_grid->hasFocus() || m_grid->isAncestorOf(QApplication::focusWidget());
        OnEditSelectAll();
        if (onGrid) SyncDialogView();
    });
}

// ---- rows --------------------------------------------------------------------------------------------

CDialogItem* CDlgTextEditor::GetItem(int row) const {
    // Row 0 belongs to the dialog and has no item, so callers take null as the sign to work on the
    // caption.
    if (!m_dialog || row < 1 || row >= m_grid->GetRowCount()) return nullptr;
    const RowObject object = GetRowObject(*m_grid, row);
    auto* const* item = std::get_if<CResourceItem*>(&object);
    // The cast relies on ShowDialog, which adds only the dialog's own items as CResourceItem rows.
    return item ? static_cast<CDialogItem*>(*item) : nullptr;
}

CTransPiece* CDlgTextEditor::GetRowPiece(int row) const {
    if (IsDialogRow(row)) return &m_dialog->GetCaption();
    CDialogItem* item = GetItem(row);
    return item ? &item->GetText() : nullptr;
}

DWORD CDlgTextEditor::GetRowFlags(int row) const {
    const CTransPiece* piece = GetRowPiece(row);
    return piece ? piece->GetFlags().GetBits() : 0;
}

void CDlgTextEditor::ShowDialog(CDialogResource* dialog, const CResourceKey* selectKey) {
    // The grid is filled once, for the first dialog given. Later calls keep the rows and only
    // reload the fields, the focus and the selection.
    if (!m_dialog && dialog) {
        if (GetInPlaceEditor()) FinishCellEdit();
        m_dialog = dialog;
        SetupTreeColumns(*m_grid, StandardTreeColumns());
        m_grid->SetRedraw(false);
        ClearRows();
        // The dialog has to be added first: GetItem and SelectItem count on it being row 0.
        const int captionRow = AddObjectRow(RowObject(static_cast<CResourceObject*>(dialog)));
        m_grid->SetCellText(captionRow, COL_ID, QString::fromStdString(dialog->GetIdText()));
        for (const auto& item : dialog->GetItems()) {
            const int row = AddObjectRow(RowObject(static_cast<CResourceItem*>(item.get())));
            m_grid->SetCellText(row, COL_ID, QString::fromStdString(item->GetIdText()));
        }
        // The texts come in a second pass because they are looked up by row, which needs the row
        // objects and m_dialog in place.
        for (int row = 0; row < m_grid->GetRowCount(); ++row) {
            m_grid->SetCellText(row, COL_SOURCE, GetSourceText(row));
            m_grid->SetCellText(row, COL_TARGET, ShownTargetText(row));
            StyleRow(row);
        }
        NameShownLanguages();
        RebuildItemRowMap();
        ColourFixedColumns();
        SetupFonts();
        SelectOnly(0);
        m_grid->SetCurrentCell(0, COL_TARGET);
        RefreshCaptionCell();
        // Set at the end of the fill, so that focusInEvent does not select anything in the dialog
        // view before the rows are complete.
        m_filled = true;
    }
    if (!m_filled) return;
    LoadCaretRowFields();
    m_maxEdit->clear();
    m_maxShown.clear();
    m_grid->SetRedraw(true);
    m_grid->setFocus(Qt::OtherFocusReason);
    // The caret row keeps the look of its own state.
    if (m_grid->GetCaretRow() >= 0) StyleRow(m_grid->GetCaretRow());
    if (!selectKey) return;
    // Item number 0 stands for the dialog itself. A number that no item has leaves the selection
    // as it is.
    if (selectKey->KeyItem == 0) {
        SelectItem(nullptr);
        return;
    }
    for (const auto& item : m_dialog->GetItems())
        if (item->GetItemNumber() == selectKey->KeyItem) {
            SelectItem(item.get());
            return;
        }
}

void CDlgTextEditor::LoadCaretRowFields() {
    const int row = m_grid->GetCaretRow();
    if (row < 0) return;
    // Calls the base version on purpose: the override also selects the row's object in the dialog
    // view, which SelectItem may have been told to avoid.
    CStringEditor::UpdateEditFields();
    if (IsDialogRow(row)) RefreshCaptionCell();
    TakeSnapshot();
}

void CDlgTextEditor::SelectItem(CDialogItem* item, bool selectAll) {
    // The suppression holds for one call only. It is cleared before any return, so a select-all or
    // a search without a match uses it up too.
    const bool suppress = m_suppressSync;
    m_suppressSync = false;
    if (selectAll) {
        m_grid->SelectRow(-1, true);
        return;
    }
    int row = -1;
    if (!item) {
        row = m_dialog ? 0 : -1;
    } else {
        // The search stops at the first match. If the item has no row, the method returns with
        // caret and selection unchanged.
        for (int r = 1; r < m_grid->GetRowCount() && row < 0; ++r)
            if (GetItem(r) == item) row = r;
    }
    if (row < 0) return;
    // The open edit is finished before the caret moves, while its row is still the current one.
    if (GetInPlaceEditor()) FinishCellEdit();
    SelectOnly(row);
    m_grid->SetCurrentCell(row, COL_TARGET);
    if (!suppress) SyncDialogView();
    LoadCaretRowFields();
}

// Does nothing without a peer or a caret row, so callers need not test for either.
void CDlgTextEditor::SyncDialogView() {
    const int row = m_grid->GetCaretRow();
    if (!m_peer || row < 0) return;
    if (IsDialogRow(row))
        m_peer->SelectDialogFrame();
    else if (CDialogItem* item = GetItem(row))
        m_peer->SelectItemObject(item);
}

void CDlgTextEditor::OnPaneActivation(bool activate, const CView* other) {
    // Moving between this pane and its own dialog view is not reported to the property sheet; with
    // a null view the update is still sent.
    if (!m_peer || (other && m_peer->IsDialogView(other))) return;
    m_peer->PostSheetUpdate(activate);
}

void CDlgTextEditor::focusInEvent(QFocusEvent* event) {
    CStringEditor::focusInEvent(event);
    if (m_filled) SyncDialogView();
}

// ---- looks and fields ----------------------------------------------------------------------------------

void CDlgTextEditor::StyleRow(int row) {
    if (const CTransPiece* piece = GetRowPiece(row)) StyleStringRow(row, *piece);
}

void CDlgTextEditor::RefreshCaptionCell() {
    if (!m_dialog || m_grid->GetRowCount() == 0) return;
    RefreshTargetCell(0);
    // The field is left alone while it has the focus, so a refresh does not overwrite what is
    // being typed.
    if (m_grid->GetCaretRow() == 0 && !m_targetEdit->hasFocus())
        LoadTargetField(m_grid->GetCellText(0, COL_TARGET));
}

void CDlgTextEditor::UpdateEditFields() {
    const int row = m_grid->GetCaretRow();
    if (row < 0 || !GetRowPiece(row)) return;
    CStringEditor::UpdateEditFields();
    if (IsDialogRow(row)) RefreshCaptionCell();
    SyncDialogView();
    // Puts the caret back on the row read at the start, in the target column, after the dialog
    // view has been told of the selection.
    m_grid->SetCurrentCell(row, COL_TARGET);
}

void CDlgTextEditor::ApplyMaxLength() {
    const int row = m_grid->GetCaretRow();
    const CTransPiece* piece = row >= 0 ? GetRowPiece(row) : nullptr;
    if (!piece) return;
    const std::string before = piece->GetExtraText();
    CStringEditor::ApplyMaxLength();
    // Only a limit that differs from the copy taken before marks the dialog modified.
    if (piece->GetExtraText() != before) m_dialog->SetModified(true);
}

LOGFONT CDlgTextEditor::LogFontOf(const QFont& font, bool target) const {
    LOGFONT lf{};
    // A negative height asks for a character height in pixels, so 13 gives -13. A Qt font sized in
    // points reports a pixel size of -1, and the language font's height is used instead.
    lf.lfHeight = -(font.pixelSize() > 0 ? font.pixelSize() : LanguageFontPixelHeight());
    lf.lfWeight = font.weight() >= QFont::Bold ? 700 : 400;
    lf.lfCharSet = BYTE((target ? m_targetFonts : m_sourceFonts).CharSet());
    const QByteArray face = font.family().toLatin1();
    // The structure starts zeroed and at most LF_FACESIZE - 1 bytes are copied, so the face name
    // keeps its terminating null even when it is cut.
    std::memcpy(lf.lfFaceName, face.constData(), std::min<std::size_t>(face.size(), LF_FACESIZE - 1));
    return lf;
}

void CDlgTextEditor::UpdateFormObject(int row, CDialogItem* item) {
    // Null without a peer, without an item, or when the view has no object for the item; the grid
    // cell is still refreshed below.
    IDialogFormObject* object = m_peer && item ? m_peer->FindObjectForItem(item) : nullptr;
    if (object) {
        const bool target = ShowsTarget(item->GetText().GetFlags().GetBits());
        const LCID lcid = target ? TargetLcid() : SourceLcid();
        std::string text = BodyOf(target ? item->GetText().GetTarget() : item->GetText().GetSource());
        // Multi-line and static controls use the general conversion, all others the dialog item's
        // own. Either way the escapes are converted before SetText, as the form object expects.
        if (item->IsMultiLine() || item->GetControlKind() == ControlStatic)
            ::UnescapeText(text, lcid);
        else
            CDialogItem::UnescapeText(text, lcid, 1);
        object->SetText(text, lcid);
        object->SetFont(LogFontOf(target ? m_targetFont : m_sourceFont, target));
        object->Invalidate();
    }
    RefreshTargetCell(row);
}

// ---- targets -------------------------------------------------------------------------------------------

bool CDlgTextEditor::SetTarget(int row, const QString& text) {
    CTransPiece* piece = GetRowPiece(row);
    if (!piece || piece->IsLocked()) return false;
    CTextPiece target(TargetLcid());
    // Encoding comes before the dialog is marked, so a refused text leaves both the piece and the
    // modified state alone.
    if (!TypedTarget(text, TargetLcid(), piece, target)) {
        OnInputRefused(text);
        return false;
    }
    m_dialog->SetModified(true);
    const CRunContext run(RunServicesOf(*AfxGetAppContext()));
    // The caption is a bare piece and is set directly, while a control takes the update through
    // its item.
    if (IsDialogRow(row))
        piece->SetTarget(run, target);
    else
        GetItem(row)->ApplyUpdate(run, target);
    RefreshRow(row);
    return true;
}

void CDlgTextEditor::ClearTarget(int row) {
    // An empty text takes the usual path, including the lock test and the refresh of the dialog
    // view.
    SetTarget(row, QString());
}

void CDlgTextEditor::RefreshRow(int row) {
    m_grid->SetCellText(row, COL_TARGET, ShownTargetText(row));
    StyleRow(row);
    if (IsDialogRow(row)) {
        // The view redraws its caption from the piece, so the new target must already be stored
        // when this runs.
        if (m_peer) m_peer->UpdateCaption();
        RefreshCaptionCell();
    } else {
        UpdateFormObject(row, GetItem(row));
    }
}

void CDlgTextEditor::RowRestored(int row, bool modified) {
    CStringEditor::RowRestored(row, modified);
    // The dialog is marked whatever the row's own state is, and the refresh also brings the
    // restored text to the dialog view.
    m_dialog->SetModified(true);
    RefreshRow(row);
}

// ---- flag commands -------------------------------------------------------------------------------------

template <class Fn> void CDlgTextEditor::ForCommandRows(Fn&& change) {
    if (!m_dialog) return;
    // Stores a text still being typed before any piece is changed.
    if (GetInPlaceEditor()) FinishCellEdit();
    for (int row : CommandRows()) {
        CTransPiece* piece = GetRowPiece(row);
        if (!piece || !change(row, *piece, GetItem(row))) continue;
        m_dialog->SetModified(true);
        RefreshRow(row);
    }
    // The base version loads the fields without moving the selection in the dialog view, so a
    // command on several rows leaves it alone.
    CStringEditor::UpdateEditFields();
    if (IsDialogRow(m_grid->GetCaretRow())) RefreshCaptionCell();
    TakeSnapshot();
}

void CDlgTextEditor::ToggleFinalized() {
    ForCommandRows([](int, CTransPiece& piece, CDialogItem* item) {
        // A row without a translation cannot be finalized, and a locked one keeps its state.
        if (piece.IsLocked() || !piece.IsTranslated()) return false;
        // Controls go through their item and only the caption is changed on its piece; Untranslate
        // and SetSourceEqualsTarget make the same split.
        if (item)
            item->SetFinalized(!item->IsFinalized());
        else
            piece.SetFinalized(!piece.IsFinalized());
        return true;
    });
}

void CDlgTextEditor::ToggleLocked() {
    ForCommandRows([](int, CTransPiece& piece, CDialogItem*) {
        // Works on locked rows too, as this is the command that unlocks them.
        piece.SetLocked(!piece.IsLocked());
        return true;
    });
}

void CDlgTextEditor::Untranslate() {
    ForCommandRows([](int, CTransPiece& piece, CDialogItem* item) {
        // A finalized row must be released first before its translation can be dropped.
        if (piece.IsLocked() || piece.IsFinalized()) return false;
        if (item)
            item->Untranslate();
        else
            piece.Untranslate();
        return true;
    });
}

void CDlgTextEditor::SetSourceEqualsTarget() {
    const CRunContext run(RunServicesOf(*AfxGetAppContext()));
    // Captures this because the source text is afterwards stored through SetTarget, which encodes
    // it for the target language and can refuse it.
    ForCommandRows([this, &run](int row, CTransPiece& piece, CDialogItem* item) {
        if (piece.IsLocked() || piece.IsFinalized()) return false;
        if (item)
            item->SetSourceEqualsTarget(run);
        else
            piece.SetSourceEqualsTarget(run);
        // The target becomes the source text as shown: Translated and Source = Target.
        SetTarget(row, GetSourceText(row));
        return true;
    });
}

void CDlgTextEditor::OnUpdate(CView* sender, LPARAM hint, void* hintObject) {
    if (!m_dialog) return;
    CStringEditor::OnUpdate(sender, hint, hintObject);
    // Drawing stays off during the loop, as each RefreshRow changes a cell and its style and also
    // updates the caption or a form object.
    m_grid->SetRedraw(false);
    for (int row = 0; row < m_grid->GetRowCount(); ++row)
        RefreshRow(row);
    // Here the override is wanted: it reloads the fields and selects the caret row's object in the
    // dialog view again.
    UpdateEditFields();
    m_grid->SetRedraw(true);
}
