// The dialog editor view's hand-overs: with the dialog text editor of the frame's lower pane (its peer
// interface) and with the "Item Properties" sheet (the sheet's view interface).
#include <QMdiArea>
#include <QMdiSubWindow>

#include "dialogeditor/ui/dlgeditdoc.h"
#include "dialogeditor/ui/dlgeditframe.h"
#include "dialogeditor/ui/dlgeditview.h"
#include "dialogeditor/ui/dlgformobjectlink.h"
#include "dialogeditor/ui/dlgframetracker.h"
#include "dialogeditor/ui/dlgitemsheet.h"
#include "dialogeditor/ui/paintedtext.h"
#include "editors/dlgtexteditor.h"
#include "formmodel/hyperob.h"
#include "model/dialogitem.h"
#include "model/dialogresource.h"
#include "model/textfuncs.h"
#include "platform/framework/cmdtarget.h"
#include "platform/nls/nls.h"
#include "resources/stringids.h"

// ---- The form object link -------------------------------------------------------------------------

void CFormObjectLink::SetText(const std::string& text, LCID /*lcid*/) {
    // The link does nothing until Bind has given it an object, and the lcid is ignored because the
    // object draws the bytes in its own code page.
    if (m_object) m_object->SetText(text);
}

void CFormObjectLink::SetFont(const LOGFONT& font) {
    if (m_object) m_object->SetFontFromLog(font);
}

void CFormObjectLink::Invalidate() {
    if (m_object) m_object->Invalidate(nullptr);
}

namespace {

// Decides which language stands for an item. A translation flagged SourceEqualsTarget counts as
// source, so the source LCID, code page and fonts are then used for it.
bool ShowsTarget(const CTransPiece& text) {
    return text.IsTranslated() && !text.TestFlags(SourceEqualsTarget);
}

// CCoordinates is filled from text pieces, so each number travels as decimal text: {0, 0, 50, 14}
// becomes "0", "0", "50" and "14".
CCoordinates UnitCoordinates(const DlgUnitRect& units) {
    CCoordinates coordinates;
    const auto piece = [](int value) {
        CTextPiece piece;
        piece.SetText(std::to_string(value));
        return piece;
    };
    coordinates.SetValues(piece(units.x), piece(units.y), piece(units.width), piece(units.height));
    return coordinates;
}

} // namespace

// ---- The text editor ------------------------------------------------------------------------------

void CDlgEditView::SetTextEditor(CDlgTextEditor* editor) {
    m_textEditor = editor;
    if (editor) editor->SetPeer(this);
}

CDlgTextEditor* CDlgEditView::GetTextEditor() const {
    // An editor handed over through SetTextEditor wins over the frame's lower pane. The cast gives
    // null when there is no pane or the pane is some other kind of widget.
    return m_textEditor ? m_textEditor : dynamic_cast<CDlgTextEditor*>(GetLowerPane());
}

QWidget* CDlgEditView::GetLowerPane() const {
    auto* frame = dynamic_cast<CDlgEditFrame*>(GetParentFrame());
    return frame ? frame->GetLowerPane() : nullptr;
}

void CDlgEditView::UpdateCaption() {
    InvalidateAll();
}

// The view owns one link and rebinds it at each successful look-up, so a pointer from an earlier
// call then reaches the newest object. Use the result before looking up another item.
IDialogFormObject* CDlgEditView::FindObjectForItem(CDialogItem* item) {
    CDlgEditDoc* document = GetDialogDocument();
    CHyperOb* object = document && item ? document->FindObjectForItem(item) : nullptr;
    if (!object) return nullptr;
    if (!m_formLink) m_formLink = std::make_unique<CFormObjectLink>();
    m_formLink->Bind(object);
    return m_formLink.get();
}

void CDlgEditView::PostSheetUpdate(bool active) {
    if (m_sheet) m_sheet->PostShow(active);
}

// ---- The frame tracker and the sheet --------------------------------------------------------------

CDlgFrameTracker* CDlgEditView::GetFrameTracker() {
    // The rectangle is copied from the layout at creation only. Code that later changes the
    // dialog's size has to refresh m_rect itself, as ApplyDialogUnits does.
    if (!m_frameTracker && m_layout) {
        m_frameTracker = std::make_unique<CDlgFrameTracker>();
        m_frameTracker->m_nStyle = CDlgFrameTracker::kFrameStyle;
        m_frameTracker->m_rect = m_layout->GetOuterRect();
    }
    return m_frameTracker.get();
}

CDlgEdPropertySheet& CDlgEditView::GetPropertySheet() {
    if (!m_sheet) m_sheet = std::make_unique<CDlgEdPropertySheet>(*this, this);
    return *m_sheet;
}

void CDlgEditView::OnProperties() {
    GetPropertySheet().Open(GetLowerPane());
    FollowFrameActivation();
}

// ---- What the sheet asks --------------------------------------------------------------------------

CHyperOb* CDlgEditView::GetCurrentItemObject(int* selectedCount) {
    // The count is reported even when null is returned, which lets the caller tell no selection
    // (0) from several objects (2 or more).
    CHyperOb* single = nullptr;
    int count = 0;
    for (CHyperOb* object : GetObjects()) {
        if (!IsSelected(object)) continue;
        single = object;
        ++count;
    }
    if (selectedCount) *selectedCount = count;
    return count == 1 ? single : nullptr;
}

// Converts through a local record, so reading the units of a rectangle changes no item. The result
// is taken from the record's translated side, which is where RectToCoordinates writes.
DlgUnitRect CDlgEditView::UnitsOfClientRect(const CRect& clientRect) const {
    // A scratch record with a source set (a target is only written where the source has a value).
    const CCoordinates zero = UnitCoordinates({});
    CTransCoord scratch(zero.GetX(), zero.GetY(), zero.GetWidth(), zero.GetHeight());
    RectToCoordinates(clientRect, scratch);
    const CCoordinates& units = scratch.GetTranslated();
    return {units.GetXValue(), units.GetYValue(), units.GetWidthValue(), units.GetHeightValue()};
}

// An object without an item still gets a caption, font and units, with the source language assumed
// and the identifier left blank. A null object gives default fields.
DlgItemFields CDlgEditView::DescribeObject(CHyperOb* object) {
    DlgItemFields fields;
    if (!object) return fields;
    const CDialogItem* item = ItemOf(object);
    const bool target = item && ShowsTarget(item->GetText());
    const LCID lcid = target ? m_targetLcid : m_sourceLcid;
    std::string caption;
    object->GetText(caption);
    EscapeText(caption, lcid);
    fields.caption = painted::DisplayText(caption, nls::GetLocaleAnsiCodePage(lcid));
    if (item) fields.identifier = QString::fromStdString(item->GetIdText());
    const CLanguageFonts& fonts = target ? m_targetFonts : m_sourceFonts;
    if (fonts.NormalFont) fields.captionFont = *fonts.NormalFont;
    CRect rect;
    object->GetRect(rect, nullptr);
    // Objects stand in view pixels whether or not the dialog has a caption (the margin is always there).
    ViewToClient(rect);
    fields.units = UnitsOfClientRect(rect);
    return fields;
}

// With drawn set, a translation flagged as equal to the source counts as source; without it, any
// translation is taken. The target flag tells the caller which code page and fonts fit the
// returned bytes, and is left untouched when there is no dialog.
std::string CDlgEditView::CaptionText(bool drawn, bool* target) const {
    if (!m_dialog) return {};
    const CTransPiece& caption = m_dialog->GetCaption();
    const bool translated = drawn ? ShowsTarget(caption) : caption.IsTranslated();
    if (target) *target = translated;
    std::string text = translated ? caption.GetTarget().GetSymbolOrText() : caption.GetSymbolOrText();
    StripQuotes(text);
    return text;
}

DlgItemFields CDlgEditView::DescribeDialog() {
    DlgItemFields fields;
    if (!m_dialog || !m_layout) return fields;
    bool target = false;
    const std::string caption = CaptionText(false, &target);
    fields.caption =
        painted::DisplayText(caption, nls::GetLocaleAnsiCodePage(target ? m_targetLcid : m_sourceLcid));
    fields.identifier = QString::fromStdString(m_dialog->GetIdText());
    const CLanguageFonts& fonts = target ? m_targetFonts : m_sourceFonts;
    if (fonts.NormalFont) fields.captionFont = *fonts.NormalFont;
    fields.units = UnitsOfClientRect(m_layout->DialogClientRect(m_layout->GetOuterRect()));
    return fields;
}

// Runs DescribeObject's conversion backwards: units to client pixels, then client to view pixels,
// the space in which objects keep their rectangles.
void CDlgEditView::ApplyObjectUnits(CHyperOb* object, const DlgUnitRect& units) {
    if (!object || !m_layout) return;
    CRect rect = CoordinatesToRect(UnitCoordinates(units));
    ClientToView(rect);
    CRect before;
    object->GetRect(before, nullptr);
    // The undo record has to be made while the object still has its old rectangle, so it comes
    // before SetObjectRect.
    AddUndoRecord(MakeUndoRecord(IDS_DLGEDIT_SIZE_TO_CONTENT), FALSE);
    object->SetObjectRect(rect);
    object->UpdateObject(TRUE, FALSE);
    if (m_focusLost) SelectItemObject(ItemOf(object));
    if (rect != before) InvalidateAll();
}

void CDlgEditView::ApplyDialogUnits(int width, int height) {
    if (!m_layout) return;
    const CRect before = m_layout->GetOuterRect();
    // Only the size is given, so the position is passed as 0, 0. The outer rectangle is then read
    // back from the layout, both for the tracker and to decide whether a repaint is needed.
    SetDialogRect(CoordinatesToRect(UnitCoordinates({0, 0, width, height})));
    if (CDlgFrameTracker* tracker = GetFrameTracker()) tracker->m_rect = m_layout->GetOuterRect();
    if (m_focusLost) SelectDialogFrame();
    if (m_layout->GetOuterRect() != before) InvalidateAll();
}

// ---- The selection from the text grid -------------------------------------------------------------

void CDlgEditView::SelectItemObject(CDialogItem* item) {
    // While the view has the keyboard focus, its own selection stands and requests from outside
    // are dropped.
    if (hasFocus()) return;
    // The dialog's frame loses its selection even when the item turns out to have no object.
    if (m_dialogSelected) {
        m_dialogSelected = false;
        InvalidateAll();
    }
    CDlgEditDoc* document = GetDialogDocument();
    CHyperOb* object = document && item ? document->FindObjectForItem(item) : nullptr;
    bool scrolled = false;
    if (object) {
        ClearSelection(FALSE);
        CRect rect;
        object->GetRect(rect, nullptr);
        ScrollRectIntoSight(rect);
        scrolled = m_scrollNeeded;
        m_highlighted = object;
        InvalidateAll();
    }
    if (m_layout) {
        const CSize size = m_layout->GetScrollSize();
        SetFormSize(size.cx, size.cy);
    }
    // The flag was saved right after ScrollRectIntoSight, before SetFormSize. The sheet's page is
    // refreshed here only when no scrolling was pending.
    if (!scrolled && m_sheet) m_sheet->UpdatePage();
}

void CDlgEditView::SelectDialogFrame() {
    if (hasFocus()) return;
    ClearSelection(FALSE);
    m_highlighted = nullptr;
    // The jump to the origin happens only when the frame becomes selected, so a repeated call does
    // not pull the view back after the user has scrolled.
    if (!m_dialogSelected) {
        ScrollToPosition(CPoint(0, 0));
        m_dialogSelected = true;
    }
    InvalidateAll();
    if (m_sheet) m_sheet->UpdatePage();
}

// ---- The sheet's command and its frame ------------------------------------------------------------

void CDlgEditView::RegisterSheetCommands() {
    OnCommand(kPropertiesCommand, [this] { OnProperties(); });
    OnUpdateCommand(kPropertiesCommand, [](CCmdUI& ui) { ui.Enable(true); });
}

void CDlgEditView::FollowFrameActivation() {
    CMDIChildWnd* frame = GetParentFrame();
    QMdiSubWindow* window = frame ? frame->GetSubWindow() : nullptr;
    QMdiArea* area = window ? window->mdiArea() : nullptr;
    // The flag is set only once an MDI area is found. A call made too early can therefore be
    // repeated, while later calls add no second connection.
    if (m_sheetFollowsFrames || !area) return;
    m_sheetFollowsFrames = true;
    // Passing this as the context ends the connection with the view. The captured window is only
    // compared, never dereferenced. Qt sends null when no subwindow is active, and that leaves the
    // sheet as it is.
    connect(area, &QMdiArea::subWindowActivated, this, [this, window](QMdiSubWindow* activated) {
        if (activated && m_sheet) m_sheet->PostShow(activated == window);
    });
}
