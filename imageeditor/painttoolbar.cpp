// The image editor's "Tools" bar.
#include "imageeditor/painttoolbar.h"

#include <QPainter>
#include <algorithm>
#include <cstdio>

#include "formmodel/ui/colourpicker.h"
#include "formmodel/ui/coolcombo.h"
#include "imageeditor/paintctrl.h"
#include "imageeditor/paintmodes.h"
#include "imageeditor/paintpictures.h"
#include "imageeditor/standardcolours.h"
#include "platform/docking/notify.h"
#include "platform/framework/menus.h"

// Builds a tool bar over one paint control, turns its button and drop-down events into calls on
// that control, and reads the control back to set its own display. A row's position in this table
// is also the index of its picture in the button strip, so the table and the picture numbers in
// CreateDropDowns must change together. The constructor fills the bar, reserves room for the four
// drop-downs, lays out the rows and then places the drop-downs. From then on, with a control set,
// commands and notifications act on m_ctrl and end in Refresh.
const std::array<CPaintToolBar::SEntry, CPaintToolBar::kEntryCount> CPaintToolBar::kEntries = {{
    {ID_TOOL_CUT, "Cut"},
    {ID_TOOL_COPY, "Copy"},
    {ID_TOOL_PASTE, "Paste"},
    {ID_TOOL_CLEAR, "Clear"},
    {ID_TOOL_UNDO, "Undo"},
    {ID_TOOL_REDO, "Redo"},
    {ID_TOOL_MAGNIFY, "Magnify"},
    {ID_TOOL_FIT, "Size to fit window"},
    {ID_TOOL_RESIZE, "Resize"},
    {ID_TOOL_SELECT, "Select Area"},
    {ID_TOOL_PICK_COLOUR, "Select Color"},
    {ID_TOOL_FILL, "Flood Fill"},
    {ID_TOOL_TEXT, "Add Text"},
    {ID_TOOL_AIRBRUSH, "Air brush"},
    {ID_TOOL_UNUSED, ""},
    {ID_TOOL_ERASER, "Freehand Erase"},
    {ID_TOOL_PEN, "Freehand Draw"},
    {ID_TOOL_LINE, "Line"},
    {ID_TOOL_ERASER_WIDTH, "Eraser width"},
    {ID_TOOL_LINE_WIDTH, "Pen Width"},
    {0, ""},
    {ID_TOOL_RECTANGLE, "Rectangle"},
    {ID_TOOL_ROUND_RECT, "Rounded Rectangle"},
    {ID_TOOL_ELLIPSE, "Ellipse"},
    {ID_TOOL_FILLED_RECT, "Filled Rectangle"},
    {ID_TOOL_FILLED_ROUND_RECT, "Filled Rounded Rectangle"},
    {ID_TOOL_FILLED_ELLIPSE, "Filled Ellipse"},
    {ID_TOOL_FOREGROUND, "Foreground Color"},
    {ID_TOOL_TRANSPARENCY, "Transparency Color"},
}};

namespace {
constexpr int kImageWidth = 16;
constexpr int kImageHeight = 15;
constexpr int kLinePictureWidth = 32;
// Serves both as the ground of the drawn strips and as the mask colour handed over with them; the
// two must stay equal for the ground to be masked out.
constexpr COLORREF kListMask = 0xC0C0C0;
// A COLORREF holds red in its low byte, so this is pure red, not blue.
constexpr COLORREF kPickerMask = 0x0000FF;
// Refresh copies up to this many entries from kStandardColours, so that table must hold at least
// as many.
constexpr int kSmallColourTable = 16;
// The last button of each row of the image editor's bar (the bar without Magnify, Fit and Resize).
constexpr std::array<UINT, 9> kRowEnds = {CPaintToolBar::ID_TOOL_PASTE,
                                          CPaintToolBar::ID_TOOL_REDO,
                                          CPaintToolBar::ID_TOOL_FILL,
                                          CPaintToolBar::ID_TOOL_UNUSED,
                                          CPaintToolBar::ID_TOOL_LINE,
                                          CPaintToolBar::ID_TOOL_LINE_WIDTH,
                                          0,
                                          CPaintToolBar::ID_TOOL_ELLIPSE,
                                          CPaintToolBar::ID_TOOL_FILLED_ELLIPSE};

struct SToolMode {
    UINT command;
    int mode;
};
// The commands that select a drawing mode. OnToolCommand and OnUpdateTool both look here, so a new
// tool needs a row to be selected by its button and to show a check mark.
constexpr std::array<SToolMode, 15> kToolModes = {
    {{CPaintToolBar::ID_TOOL_MAGNIFY, paintmode::kMagnify},
     {CPaintToolBar::ID_TOOL_SELECT, paintmode::kSelect},
     {CPaintToolBar::ID_TOOL_PICK_COLOUR, paintmode::kColourPicker},
     {CPaintToolBar::ID_TOOL_FILL, paintmode::kFill},
     {CPaintToolBar::ID_TOOL_TEXT, paintmode::kText},
     {CPaintToolBar::ID_TOOL_AIRBRUSH, paintmode::kAirbrush},
     {CPaintToolBar::ID_TOOL_ERASER, paintmode::kEraser},
     {CPaintToolBar::ID_TOOL_PEN, paintmode::kPen},
     {CPaintToolBar::ID_TOOL_LINE, paintmode::kLine},
     {CPaintToolBar::ID_TOOL_RECTANGLE, paintmode::kRectangle},
     {CPaintToolBar::ID_TOOL_ROUND_RECT, paintmode::kRoundRect},
     {CPaintToolBar::ID_TOOL_ELLIPSE, paintmode::kEllipse},
     {CPaintToolBar::ID_TOOL_FILLED_RECT, paintmode::kFilledRect},
     {CPaintToolBar::ID_TOOL_FILLED_ROUND_RECT, paintmode::kFilledRoundRect},
     {CPaintToolBar::ID_TOOL_FILLED_ELLIPSE, paintmode::kFilledEllipse}}};

int ModeOf(UINT command) {
    for (const SToolMode& t : kToolModes)
        if (t.command == command) return t.mode;
    // Callers test for mode >= 0, so no mode in the table may be negative.
    return -1;
}

// Takes the bytes in COLORREF order, 0x00BBGGRR: 0x0000FF gives red 255, green 0, blue 0.
QColor ToColor(COLORREF c) {
    return QColor(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF));
}

// The buttons' pictures on a light grey ground.
QImage ButtonStrip() {
    // One cell per table row, separators included: 29 cells of 16 pixels make 464 pixels. Leaving
    // out the empty cells would shift the pictures after them.
    QImage strip(kImageWidth * CPaintToolBar::kEntryCount, kImageHeight, QImage::Format_RGB32);
    strip.fill(ToColor(kListMask));
    QPainter painter(&strip);
    for (int n = 0; n < CPaintToolBar::kEntryCount; ++n)
        paintpictures::DrawToolPicture(painter, CPaintToolBar::kEntries[std::size_t(n)].command,
                                       n * kImageWidth, 0);
    return strip;
}

// The width lists' pictures: one line or square per width.
template <std::size_t N> QImage WidthStrip(const std::array<int, N>& widths, int pictureWidth, bool squares) {
    // Centres the marks in cells of the given width. An eraser width of 4 in a 16 x 15 cell gives
    // a square at x + 6, y 5; a line width of 3 in a 32-pixel cell gives a bar 28 wide at x + 2, y
    // 6.
    QImage strip(pictureWidth * int(N), kImageHeight, QImage::Format_RGB32);
    strip.fill(ToColor(kListMask));
    QPainter painter(&strip);
    for (std::size_t i = 0; i < N; ++i) {
        const int w = widths[i], x = int(i) * pictureWidth;
        if (squares)
            painter.fillRect(x + (pictureWidth - w) / 2, (kImageHeight - w) / 2, w, w, Qt::black);
        else
            painter.fillRect(x + 2, (kImageHeight - w) / 2, pictureWidth - 4, w, Qt::black);
    }
    return strip;
}
} // namespace

// The order of the steps matters: buttons exist before their pictures are assigned, the drop-downs
// set the widths of their placeholders before the layout is computed, and they are placed only
// once the layout has settled their rectangles.
CPaintToolBar::CPaintToolBar(bool imageEditor, QWidget* parent)
    : CToolBarEx(parent), m_imageEditor(imageEditor) {
    setWindowTitle(tr("Tools"));
    std::vector<UINT> ids;
    for (const SEntry& e : kEntries)
        if (!imageEditor ||
            (e.command != ID_TOOL_MAGNIFY && e.command != ID_TOOL_FIT && e.command != ID_TOOL_RESIZE))
            ids.push_back(e.command);
    SetButtons(ids);
    SetBitmap(ButtonStrip(), kListMask);
    // Button index and picture index differ once buttons are left out: without Magnify, Fit and
    // Resize, Select is button 6 but still picture 9. The picture is therefore found by command,
    // and separators are skipped.
    for (int i = 0; i < GetCount(); ++i) {
        const UINT id = GetItemID(i);
        if (id == 0) continue;
        for (int n = 0; n < kEntryCount; ++n)
            if (kEntries[std::size_t(n)].command == id) SetButtonInfo(i, id, TBSTYLE_BUTTON, n);
    }
    m_actions = std::make_unique<CCommandActions>(this, this);
    SetCommandActions(m_actions.get());
    // The range covers the drop-downs' ids too, since those are the commands of their placeholder
    // buttons.
    OnCommandRange(ID_TOOL_FIRST, ID_TOOL_LAST, [this](UINT id) { OnToolCommand(id); });
    OnUpdateCommandRange(ID_TOOL_FIRST, ID_TOOL_LAST, [this](CCmdUI& ui) { OnUpdateTool(ui); });
    // A WM_NOTIFY arriving here is read as an NMCOOLCOMBO without looking at its code first, so a
    // control that sends another record must not be given this bar as owner.
    OnMessage(WM_NOTIFY, [this](WPARAM, LPARAM lParam) {
        const auto& record = *reinterpret_cast<const NMCOOLCOMBO*>(lParam);
        return OnDropDownNotify(record.hdr, record.value);
    });
    // Has to follow the picture loop, which makes the placeholders ordinary buttons; run earlier,
    // their separator style and width would be overwritten.
    CreateDropDowns();
    SetWraps();
    SetFlat(true);
    RecalcLayout();
    PlaceDropDowns();
    UpdateCommands();
}

// m_actions is destroyed before the base class part, so the base has to let go of its pointer
// first.
CPaintToolBar::~CPaintToolBar() {
    SetCommandActions(nullptr);
}

// Separators share the command 0, which is excluded from the match and so yields "" like an
// unknown command.
const char* CPaintToolBar::TipOf(UINT command) {
    for (const SEntry& e : kEntries)
        if (e.command == command && command != 0) return e.tip;
    return "";
}

// Sets or clears the wrap bit on each button and keeps its other state bits. The separator has id
// 0, which is among the row ends, so it takes a row to itself and leaves a gap above the shapes.
void CPaintToolBar::SetWraps() {
    for (int i = 0; i < GetCount(); ++i) {
        const UINT id = GetItemID(i);
        const TBBUTTON b = GetButton(i);
        bool wrap = false;
        for (UINT end : kRowEnds)
            wrap = wrap || end == id;
        // The full bar has the row Magnify, Fit, Resize after Redo, which needs a row end of its
        // own.
        if (!m_imageEditor) wrap = wrap || id == ID_TOOL_RESIZE || id == ID_TOOL_REDO;
        SetButtonState(i, BYTE(wrap ? b.fsState | TBSTATE_WRAP : b.fsState & ~TBSTATE_WRAP));
    }
}

// Counts the distinct top edges of the item rectangles, so the result follows the current layout
// and not the table of row ends.
int CPaintToolBar::GetRowCount() const {
    std::vector<int> tops;
    for (int i = 0; i < GetCount(); ++i) {
        const int top = GetItemRect(i).top;
        if (std::find(tops.begin(), tops.end(), top) == tops.end()) tops.push_back(top);
    }
    return int(tops.size());
}

void CPaintToolBar::CreateDropDowns() {
    // The two widths add up to exactly three buttons even when the halving truncates: for w = 23
    // they are 34 and 35, together 69. Each pair of drop-downs thus fills a row.
    const int w = GetButtonSize().cx, wide = 3 * w / 2, narrow = 3 * w - wide;
    const QImage strip = ButtonStrip();
    m_eraserList = new CCoolCombo(this);
    m_lineList = new CCoolCombo(this);
    m_foreground = new CColourPicker(this);
    m_transparency = new CColourPicker(this);
    // The colour pickers are handled here through their CCoolCombo base, which lets one loop set
    // up the four controls.
    struct SDrop {
        CCoolCombo* control;
        UINT command;
        int width;
        int image;
        COLORREF mask;
        const char* caption;
    };
    // The image numbers are row positions in kEntries: 18 is the eraser width, 19 the pen width,
    // 27 the foreground and 28 the transparency colour.
    const std::array<SDrop, 4> drops = {
        {{m_eraserList, ID_TOOL_ERASER_WIDTH, wide, 18, kListMask, "Eraser Width"},
         {m_lineList, ID_TOOL_LINE_WIDTH, narrow, 19, kListMask, "Line Width"},
         {m_foreground, ID_TOOL_FOREGROUND, wide, 27, kPickerMask, "Foreground Color"},
         {m_transparency, ID_TOOL_TRANSPARENCY, narrow, 28, kPickerMask, "Transparency Color"}}};
    for (const SDrop& d : drops) {
        // For a separator the last argument is a width in pixels; for the buttons set in the
        // constructor it is a picture index.
        SetButtonInfo(CommandToIndex(d.command), d.command, TBSTYLE_SEP, d.width);
        // The control takes the id of its placeholder command. PlaceDropDowns finds the
        // placeholder by it, and OnDropDownNotify tells the senders apart by it.
        SetDlgCtrlID(d.control, int(d.command));
        d.control->SetOwner(this);
        d.control->SetFaceImage(strip, kImageWidth, d.image, d.mask);
        d.control->SetTitle(tr(d.caption));
        d.control->SetDisplayStyle(false);
        d.control->resize(d.width, GetButtonSize().cy);
    }
    m_eraserList->SetItemCount(int(kEraserWidths.size()));
    m_lineList->SetItemCount(int(kLineWidths.size()));
    // The pictures follow the order of the width arrays, so a list index is also an index into the
    // array, which OnDropDownNotify relies on.
    m_lineList->LoadImages(WidthStrip(kLineWidths, kLinePictureWidth, false), kLinePictureWidth, kListMask);
    m_eraserList->LoadImages(WidthStrip(kEraserWidths, kImageWidth, true), kImageWidth, kListMask);
    m_transparency->SetAutomaticText(tr("None"));
    m_foreground->SetAutomaticText(QString());
}

// Moves each drop-down onto its placeholder's rectangle, shifted by the client origin. The
// rectangles are valid only after RecalcLayout.
void CPaintToolBar::PlaceDropDowns() {
    const CPoint origin = ClientOrigin();
    for (CCoolCombo* control :
         std::initializer_list<CCoolCombo*>{m_eraserList, m_lineList, m_foreground, m_transparency}) {
        const CRect r = GetItemRect(CommandToIndex(UINT(GetDlgCtrlID(control))));
        control->move(r.left + origin.x, r.top + origin.y);
        control->show();
    }
}

// Forgetting the colour count makes Refresh load the pickers' table for a control with a non-zero
// count even if the previous control had the same count. With a null control, Refresh leaves the
// drop-downs' contents alone and the tool buttons are disabled.
void CPaintToolBar::SetPaintCtrl(CPntCtrl* ctrl) {
    m_ctrl = ctrl;
    m_colourCount = 0;
    Refresh();
}

// Refresh calls this with the control's own flag, so a value set from outside lasts only until the
// next Refresh with a control.
void CPaintToolBar::SetReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    for (QWidget* w : std::initializer_list<QWidget*>{m_eraserList, m_lineList, m_foreground, m_transparency})
        w->setEnabled(!readOnly);
}

void CPaintToolBar::Refresh() {
    if (m_ctrl) {
        const int count = m_ctrl->GetDib().GetColourCount();
        // The table is rebuilt only when the count changes, as Refresh runs after each command and
        // selection.
        if (count != m_colourCount) {
            m_colourCount = count;
            std::vector<COLOURTABLEENTRY> table;
            // The unsigned comparison also rejects a negative count, which turns into a huge
            // value. A count of 16 gives 16 named entries; 256 gives an empty table.
            if (unsigned(count) <= unsigned(kSmallColourTable))
                for (int i = 0; i < count; ++i) {
                    COLOURTABLEENTRY entry{kStandardColours[std::size_t(i)].colour, {}};
                    // snprintf cuts a name that is too long for the entry and still terminates it.
                    std::snprintf(entry.szName, sizeof entry.szName, "%s",
                                  kStandardColours[std::size_t(i)].name);
                    table.push_back(entry);
                }
            for (CColourPicker* picker : {m_foreground, m_transparency})
                picker->SetColourTable(table.data(), int(table.size()));
        }
        m_foreground->SetColour(m_ctrl->GetForeColour());
        m_transparency->SetColour(m_ctrl->GetTransparentColour());
        // Turns a width into its list index: eraser width 6 gives 1, while a width the list
        // doesn't offer gives -1.
        const auto indexOf = [](const auto& list, int value) {
            const auto it = std::find(list.begin(), list.end(), value);
            return it == list.end() ? -1 : int(it - list.begin());
        };
        m_lineList->SetCurSel(indexOf(kLineWidths, m_ctrl->GetLineWidth()));
        m_eraserList->SetCurSel(indexOf(kEraserWidths, m_ctrl->GetEraserWidth()));
        SetReadOnly(m_ctrl->IsReadOnly());
    }
    UpdateCommands();
}

// Commands with a mode switch the tool; the others act at once. Ids in the range with neither,
// such as the placeholders, fall to the default and only cause a refresh.
void CPaintToolBar::OnToolCommand(UINT id) {
    if (!m_ctrl) return;
    const int mode = ModeOf(id);
    if (mode >= 0) {
        m_ctrl->SetMode(mode);
    } else {
        switch (id) {
        case ID_TOOL_CUT:
            m_ctrl->Cut();
            break;
        case ID_TOOL_COPY:
            m_ctrl->Copy();
            break;
        case ID_TOOL_PASTE:
            m_ctrl->Paste();
            break;
        case ID_TOOL_CLEAR:
            m_ctrl->Clear(nullptr, TRUE);
            break;
        case ID_TOOL_UNDO:
            m_ctrl->UndoCommand();
            break;
        case ID_TOOL_REDO:
            m_ctrl->Redo();
            break;
        case ID_TOOL_FIT:
            m_ctrl->FitToWindow();
            break;
        case ID_TOOL_RESIZE:
            m_ctrl->ShowDimensionsDialog();
            break;
        default:
            break;
        }
    }
    // An action can change colours, widths or history, so the bar is read back from the control
    // even after a plain edit command.
    Refresh();
}

// Ids with special rules return from the switch; what is left is decided by whether the command
// has a mode.
void CPaintToolBar::OnUpdateTool(CCmdUI& ui) {
    const UINT id = ui.m_nID;
    if (!m_ctrl) {
        ui.Enable(false);
        return;
    }
    const bool writable = !m_ctrl->IsReadOnly();
    const int mode = ModeOf(id);
    switch (id) {
    case ID_TOOL_CUT:
    case ID_TOOL_CLEAR:
    case ID_TOOL_RESIZE:
        ui.Enable(writable);
        return;
    case ID_TOOL_COPY:
    case ID_TOOL_FIT:
        ui.Enable(true);
        return;
    case ID_TOOL_PASTE:
        ui.Enable(writable && m_ctrl->CanPaste());
        return;
    case ID_TOOL_UNDO:
        ui.Enable(writable && m_ctrl->CanUndo());
        return;
    case ID_TOOL_REDO:
        ui.Enable(writable && m_ctrl->CanRedo());
        return;
    // Magnify and Select stay available on a read-only control, so they must be caught before the
    // general mode rule below, which would disable them.
    case ID_TOOL_MAGNIFY:
        ui.Enable(true);
        ui.SetCheck(m_ctrl->GetMode() == paintmode::kMagnify);
        return;
    case ID_TOOL_SELECT:
        ui.Enable(true);
        // Moving a selection is a separate mode without a button, so Select stays checked during
        // it.
        ui.SetCheck(m_ctrl->GetMode() == paintmode::kSelect ||
                    m_ctrl->GetMode() == paintmode::kMoveSelection);
        return;
    case ID_TOOL_UNUSED:
        ui.Enable(false);
        return;
    default:
        break;
    }
    if (mode >= 0) {
        ui.Enable(writable);
        ui.SetCheck(m_ctrl->GetMode() == mode);
        return;
    }
    // Reached by ids without a mode or a case of their own, such as the drop-downs' placeholders,
    // which follow the flag kept by SetReadOnly.
    ui.Enable(!m_readOnly);
}

// The value is a list index from the width lists but a COLORREF from the colour pickers, so only
// the former is checked against an array's size. Eraser index 2 sets width 8; an index of -1
// changes nothing.
LRESULT CPaintToolBar::OnDropDownNotify(const NMHDR& header, int value) {
    if (!m_ctrl) return 0;
    const UINT id = UINT(header.idFrom);
    if (header.code == CCN_SELECT) {
        if (id == ID_TOOL_ERASER_WIDTH && value >= 0 && std::size_t(value) < kEraserWidths.size())
            m_ctrl->SetEraserWidth(kEraserWidths[std::size_t(value)]);
        else if (id == ID_TOOL_LINE_WIDTH && value >= 0 && std::size_t(value) < kLineWidths.size())
            m_ctrl->SetLineWidth(kLineWidths[std::size_t(value)]);
        else if (id == ID_TOOL_FOREGROUND)
            m_ctrl->SetForeColour(COLORREF(value)), m_ctrl->SetFillColour(COLORREF(value));
        else if (id == ID_TOOL_TRANSPARENCY)
            m_ctrl->SetTransparentColour(COLORREF(value));
    } else if (header.code == CCN_AUTOMATIC) {
        // The automatic choice means black for the foreground, set for lines and fills alike, and
        // no colour at all for the transparency.
        if (id == ID_TOOL_FOREGROUND)
            m_ctrl->SetForeColour(graphic::kBlack), m_ctrl->SetFillColour(graphic::kBlack);
        else if (id == ID_TOOL_TRANSPARENCY)
            m_ctrl->SetTransparentColour(graphic::kNoColour);
    }
    // Shows what the control holds now, which need not be what was asked for.
    Refresh();
    return 0;
}
