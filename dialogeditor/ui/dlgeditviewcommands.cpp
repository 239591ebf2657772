// The dialog editor view's commands: Centre in View, Size to Content, Undo with the objects dressed
// again from their items, the clipboard commands kept grey, printing, the keys of the editor and the
// map of the layout kit's insert-tool commands (which nothing offers).
#include <QAction>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <algorithm>
#include <iterator>

#include "dialogeditor/core/controlclassifier.h"
#include "dialogeditor/ui/bitmapob.h"
#include "dialogeditor/ui/bmpbtnob.h"
#include "dialogeditor/ui/borderob.h"
#include "dialogeditor/ui/btnctrlob.h"
#include "dialogeditor/ui/checkob.h"
#include "dialogeditor/ui/checkobex.h"
#include "dialogeditor/ui/comboob.h"
#include "dialogeditor/ui/customob.h"
#include "dialogeditor/ui/dlgeditframe.h"
#include "dialogeditor/ui/dlgeditview.h"
#include "dialogeditor/ui/editctrll0.h"
#include "dialogeditor/ui/editctrlob.h"
#include "dialogeditor/ui/graphicob.h"
#include "dialogeditor/ui/listboxob.h"
#include "dialogeditor/ui/listctrlob.h"
#include "dialogeditor/ui/progressob.h"
#include "dialogeditor/ui/radioob.h"
#include "dialogeditor/ui/radioobex.h"
#include "dialogeditor/ui/rectob.h"
#include "dialogeditor/ui/scrollob.h"
#include "dialogeditor/ui/sliderob.h"
#include "dialogeditor/ui/tabctrlob.h"
#include "dialogeditor/ui/textob.h"
#include "dialogeditor/ui/treectrlob.h"
#include "dialogeditor/ui/updownob.h"
#include "formviews/layoutcommands.h"
#include "model/textfit.h"
#include "platform/core/resstrings.h"
#include "platform/framework/menus.h"
#include "platform/framework/prompts.h"
#include "resources/stringids.h"

namespace {

// One row of the tool table, which GetToolClass searches by command. The ids have gaps (60471 to
// 60473 and 60476 have no row), so a row's position cannot be computed from its command.
struct CToolEntry {
    UINT command;
    const CRuntimeClass* objectClass;
};

// Every form object class of the kit under one insert-tool command; the commands whose strings name an
// object type carry that type's class.
const CToolEntry kToolMap[] = {
    {60448, RUNTIME_CLASS(CTextOb)},      {60449, RUNTIME_CLASS(CBorderOb)},
    {60450, RUNTIME_CLASS(CGraphicOb)},   {60451, RUNTIME_CLASS(CRectOb)},
    {60452, RUNTIME_CLASS(CEditCtrlL0)},  {60453, RUNTIME_CLASS(CEditCtrlOb)},
    {60454, RUNTIME_CLASS(CBtnCtrlOb)},   {60455, RUNTIME_CLASS(CBmpBtnOb)},
    {60456, RUNTIME_CLASS(CCustomOb)},    {60457, RUNTIME_CLASS(CScrollOb)},
    {60458, RUNTIME_CLASS(CProgressOb)},  {60459, RUNTIME_CLASS(CUpdownOb)},
    {60460, RUNTIME_CLASS(CRadioObEx)},   {60461, RUNTIME_CLASS(CComboOb)},
    {60462, RUNTIME_CLASS(CBitmapOb)},    {60463, RUNTIME_CLASS(CCheckOb)},
    {60464, RUNTIME_CLASS(CSliderOb)},    {60465, RUNTIME_CLASS(CRadioOb)},
    {60466, RUNTIME_CLASS(CCheckObEx)},   {60467, RUNTIME_CLASS(CListBoxOb)},
    {60468, RUNTIME_CLASS(CListCtrlOb)},  {60469, RUNTIME_CLASS(CTabCtrlOb)},
    {60470, RUNTIME_CLASS(CTreeCtrlOb)},  {60474, RUNTIME_CLASS(CListCtrlObEx)},
    {60475, RUNTIME_CLASS(CTabCtrlObEx)}, {60477, RUNTIME_CLASS(CTreeCtrlObEx)},
};

// The weight FontSpecOf gives to the fonts used for measuring, whatever weight the font object
// itself has.
constexpr int kNormalWeight = 400;
// The layout view's align mode that moves the selection by a given offset (the form objects' headers
// also name the text alignments kAlign..., so the layout's names are not included here).
constexpr int kAlignByOffset = -1;

} // namespace

const CRuntimeClass* CDlgEditView::GetToolClass(UINT command) {
    // The first matching row wins, so a second row for the same command would never be reached. An
    // id inside the tool range but without a row, such as 60471, gives null.
    const auto found = std::find_if(std::begin(kToolMap), std::end(kToolMap),
                                    [command](const CToolEntry& entry) { return entry.command == command; });
    return found == std::end(kToolMap) ? nullptr : found->objectClass;
}

std::size_t CDlgEditView::GetToolCount() {
    // Counts the rows, 26, and not the 34 ids from kFirstToolCommand to kLastToolCommand; do not
    // use it as the end of a loop over ids.
    return std::size(kToolMap);
}

// ---- The command table --------------------------------------------------------------------------------

void CDlgEditView::RegisterDialogCommands() {
    namespace cmd = layoutcmd;
    OnCommand(cmd::kCentreHorizontal, [this] { OnCentreInView(TRUE); });
    OnCommand(cmd::kCentreVertical, [this] { OnCentreInView(FALSE); });
    // The same conditions that OnCentreInView tests again before it moves anything; change both
    // together.
    for (UINT id : {UINT(cmd::kCentreHorizontal), UINT(cmd::kCentreVertical)})
        OnUpdateCommand(id, [this](CCmdUI& ui) { ui.Enable(IsEditMode() && GetKeyObject()); });
    OnCommand(kSizeToContentCommand, [this] { OnSizeToContent(); });
    // Enabled even with nothing selected; the command then passes over every object and leaves no
    // undo step.
    OnUpdateCommand(kSizeToContentCommand, [](CCmdUI& ui) { ui.Enable(true); });
    // Undo must come through this handler and not straight from the layout view, or the objects
    // would not be dressed again afterwards.
    OnCommand(cmd::kUndo, [this] { OnDialogUndo(); });
    // No clipboard and no item deletion in this editor: the commands stay grey and do nothing here.
    for (UINT id : {UINT(kCopyCommand), UINT(kCutCommand), UINT(kPasteCommand), UINT(kDeleteItemCommand)}) {
        OnCommand(id, [] {});
        OnUpdateCommand(id, [](CCmdUI& ui) { ui.Enable(false); });
    }
    OnCommand(cmd::kPrint, [this] { OnFilePrint(TRUE); });
    OnCommand(kDirectPrintCommand, [this] { OnFilePrint(FALSE); });
    OnCommand(kPrintPreviewCommand, [this] { OnFilePrintPreview(); });
    for (UINT id : {UINT(cmd::kPrint), UINT(kDirectPrintCommand), UINT(kPrintPreviewCommand)})
        OnUpdateCommand(id, [](CCmdUI& ui) { ui.Enable(true); });
    // Alt+A and Alt+S move to the text grid's edit fields: the lower pane's commands.
    for (UINT id : {UINT(kFocusTargetCommand), UINT(kFocusSourceCommand)}) {
        // The id is captured by value because the loop variable is gone when the command runs.
        // Frame and pane are looked up at each call, since this registration runs in the
        // constructor, before the view need have a frame; without a dialog editor frame or a lower
        // pane the key does nothing.
        OnCommand(id, [this, id] {
            auto* frame = dynamic_cast<CDlgEditFrame*>(GetParentFrame());
            if (CView* pane = frame ? frame->GetLowerPane() : nullptr) pane->ExecuteCommand(id);
        });
    }

    std::vector<CAccelerator> keys = ParseAcceleratorTable(FindResourceBlob("ACCELERATOR", "128"));
    const std::vector<CAccelerator> own = ParseAcceleratorTable(AcceleratorText());
    keys.insert(keys.end(), own.begin(), own.end());
    m_editorActions = std::make_unique<CCommandActions>(this, this);
    ApplyAccelerators(*m_editorActions, keys);
    // The keys work only while the view or one of its child widgets has the focus. With Qt's
    // default, window-wide context, the same key on an action in the other pane would be ambiguous
    // and trigger neither.
    for (UINT id : m_editorActions->Ids())
        m_editorActions->Get(id)->setShortcutContext(Qt::WidgetWithChildrenShortcut);
}

// ---- Centre in View -----------------------------------------------------------------------------------

void CDlgEditView::OnCentreInView(BOOL horizontal) {
    CHyperOb* current = GetKeyObject();
    if (!IsEditMode() || !current || !m_layout) return;
    // Taken for the selection as a whole, so several selected objects move together and keep their
    // distances.
    const CRect selection = GetSelectionRect(current, TRUE);
    const CRect& client = m_layout->GetClientRect();
    CSize offset(0, 0);
    // The offset is the wanted left or top edge minus the present one. With a client area from 10
    // to 210 and a selection 50 wide at 30, it is (200 - 50) / 2 + 10 - 30 = 55: the selection
    // then spans 85 to 135, with 75 free on each side. A selection larger than the client area
    // gets a negative margin and sticks out on both sides.
    if (horizontal)
        offset.cx = (client.Width() - selection.Width()) / 2 + client.left - selection.left;
    else
        offset.cy = (client.Height() - selection.Height()) / 2 + client.top - selection.top;
    // The other axis still has offset 0, so the selection moves in one direction only.
    AlignSelection(kAlignByOffset, &offset);
    InvalidateAll();
}

// ---- Size to Content ----------------------------------------------------------------------------------

CFontSpec CDlgEditView::FontSpecOf(const CLanguageFonts& fonts) const {
    CFontSpec font;
    // Without a font object the fallback face stands in, while the character set still comes from
    // the language fonts.
    font.face =
        fonts.NormalFont ? fonts.NormalFont->family().toStdString() : std::string(kDialogFallbackFace);
    font.weight = kNormalWeight;
    font.charset = fonts.CharSet();
    return font;
}

// Takes each selected object from view to client coordinates, removes the layout's scale, has the
// item's text measured with both language fonts, and scales the result back to enlarge the
// object's rectangle.
void CDlgEditView::OnSizeToContent() {
    if (!m_layout) return;
    const CFontSpec sourceFont = FontSpecOf(m_sourceFonts);
    const CFontSpec targetFont = FontSpecOf(m_targetFonts);
    const CRunContext context(RunServicesOf(*AfxGetAppContext()));
    BOOL grew = FALSE;
    for (CHyperOb* object : GetObjects()) {
        CDialogItem* item = ItemOf(object);
        if (!item || !IsSelected(object)) continue;
        CRect rect;
        object->GetRect(rect, nullptr);
        // Converted on a copy, because ViewToClient changes its argument and the new rectangle is
        // built from the view coordinates in rect.
        CRect client = rect;
        m_layout->ViewToClient(client);
        // Position and size are unscaled separately and the far edges passed as their sum, so
        // rounding of the position does not alter the measured size.
        const int left = m_layout->UnscaleX(client.left), top = m_layout->UnscaleY(client.top);
        const auto [width, height] =
            MeasureControlText(context, *item, left, top, left + m_layout->UnscaleX(client.Width()),
                               top + m_layout->UnscaleY(client.Height()), &sourceFont, &targetFont);
        CRect grown = rect;
        // Only the bottom and right edges move, and only outwards. For an object from 10 to 60
        // across, a scaled text width of 72 moves the right edge to 82, while a width of 40 leaves
        // it at 60.
        grown.bottom = std::max(grown.bottom, grown.top + m_layout->ScaleY(height));
        grown.right = std::max(grown.right, grown.left + m_layout->ScaleX(width));
        // Skipped before the undo record is made, so a command that enlarges nothing adds no step.
        if (grown == rect) continue;
        // One step for the command, taken before the first change.
        if (!grew) AddUndoRecord(MakeUndoRecord(IDS_DLGEDIT_SIZE_TO_CONTENT), FALSE);
        // Keeps later objects in the same undo step and requests the repaint after the loop.
        grew = TRUE;
        object->SetObjectRect(grown);
        object->UpdateObject(TRUE, FALSE);
    }
    if (grew) InvalidateAll();
}

// ---- Undo ---------------------------------------------------------------------------------------------

void CDlgEditView::OnDialogUndo() {
    // The undo has to come first: it can replace the objects, and dressing must reach those that
    // are in the list afterwards.
    OnEditUndo();
    RedressObjects();
    InvalidateAll();
}

void CDlgEditView::RedressObjects() {
    for (CHyperOb* object : GetObjects())
        DressObject(*object);
}

void CDlgEditView::DressObject(CHyperOb& object) {
    CDialogItem* item = ItemOf(&object);
    if (!item) return;
    // Chosen afresh from the item, so the caption and font side follow the item's present texts
    // and not those at loading. The object keeps its class; only these two results are used.
    const CItemObjectChoice choice = ChooseItemObject(*item, m_sourceLcid, m_targetLcid);
    object.EnsureTracker()->m_nHandleSize = ObjectTrackerHandleSize;
    // These values are reset before the new caption and font go in, so nothing worked out for the
    // previous text stays with the object.
    object.TextRect.SetRectEmpty();
    object.ExtraRect.SetRectEmpty();
    object.Flag4 = FALSE;
    object.SetText(choice.caption);
    // The choice names the source or the target side, and LogFontOf turns that side's font into
    // the form the object takes.
    object.SetFontFromLog(LogFontOf(choice.font));
}

// ---- Printing -----------------------------------------------------------------------------------------

void CDlgEditView::PrintTo(QPrinter& printer) {
    Print(printer);
}

void CDlgEditView::OnFilePrint(BOOL withDialog) {
    QPrinter printer;
    if (withDialog) {
        // The dialog writes the user's settings into the local printer object; cancelling leaves
        // before anything is printed.
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() != QDialog::Accepted) return;
    } else if (!printer.isValid()) {
        // Without the dialog the printer is the system's default one, so a missing or unusable
        // printer is reported here instead of starting a job.
        AfxMessageBox(LoadResString(IDS_DLGEDIT_NO_PRINTER), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    PrintTo(printer);
}

void CDlgEditView::OnFilePrintPreview() {
    QPrintPreviewDialog preview(this);
    // The preview asks for its pages again whenever its settings change, so PrintTo can run
    // several times in one preview and must not alter the document. The preview is a local object,
    // and the connection ends with it after exec returns.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* printer) { PrintTo(*printer); });
    preview.exec();
}
