// The dialog editor view's canvas and hand-overs: the caption bar, the raised edge, the grid dots and the
// frame tracker as painted; the "Item Properties" sheet over the real view; the text grid's row shown
// in the view and the view's selection shown in the text grid.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <iterator>
#include <utility>

#include "dialogeditor/ui/dlgeditdoc.h"
#include "dialogeditor/ui/dlgeditframe.h"
#include "dialogeditor/ui/dlgeditview.h"
#include "dialogeditor/ui/dlgframetracker.h"
#include "dialogeditor/ui/dlgitemsheet.h"
#include "editors/dlgtexteditor.h"
#include "formmodel/hyperob.h"
#include "model/languagelist.h"
#include "model/projectinfo.h"
#include "platform/core/appcontext.h"
#include "platform/core/resstrings.h"
#include "platform/framework/gdi/syscolor.h"
#include "platform/nls/nls.h"
#include "platform/treegrid/sfttree.h"
#include "resources/stringids.h"
#include "tests/dialogeditor/ui/dlgeditfixture.h"
#include "tests/formmodel/ui/formtest.h"
#include "tests/formviews/layoutfixture.h"
#include "tests/support/qt/screenshots.h"

namespace {

// A captioned dialog and a caption-less one, each with a control of every kind the editor shows.
constexpr const char* kDrawScript = R"(
1 DIALOGEX 10, 20, 230, 160
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Connection Settings"
BEGIN
    LTEXT           "&Server name:",-1,7,9,50,8
    EDITTEXT        1001,60,7,100,12,ES_AUTOHSCROLL
    COMBOBOX        1002,60,24,100,80,CBS_DROPDOWNLIST | WS_VSCROLL
    LISTBOX         1003,7,42,60,40,LBS_NOINTEGRALHEIGHT | WS_VSCROLL
    GROUPBOX        "Options",1004,72,40,90,44
    AUTOCHECKBOX    "&Remember me",1005,78,52,70,10
    AUTORADIOBUTTON "&Secure",1006,78,66,70,10
    CTEXT           "Centred",1007,167,9,56,8
    RTEXT           "Right",1008,167,22,56,8
    ICON            1,1009,170,40,20,20
    SCROLLBAR       1010,200,40,10,44,SBS_VERT
    CONTROL         "",1011,"msctls_trackbar32",TBS_AUTOTICKS,7,88,100,15
    CONTROL         "",1012,"msctls_progress32",0,110,90,60,10
    CONTROL         "",1013,"msctls_updown32",0,172,90,10,14
    CONTROL         "",1014,"SysTreeView32",0,7,106,60,30
    CONTROL         "",1015,"SysListView32",LVS_REPORT,70,106,60,30
    CONTROL         "",1016,"SysTabControl32",0,134,106,88,30
    CONTROL         "Custom",1017,"MyClass",0,186,90,36,12
    DEFPUSHBUTTON   "OK",1,116,140,50,14
    PUSHBUTTON      "Cancel",2,172,140,50,14
END

2 DIALOGEX 0, 0, 200, 100
STYLE DS_CONTROL | WS_CHILD
BEGIN
    LTEXT           "&Path:",-1,7,9,30,8
    EDITTEXT        1101,40,7,150,12,ES_AUTOHSCROLL
    AUTOCHECKBOX    "&Overwrite",1102,7,26,80,10
    AUTORADIOBUTTON "&Copy",1103,100,26,80,10
    COMBOBOX        1104,7,42,90,60,CBS_DROPDOWN
    LISTBOX         1105,100,42,90,30,WS_VSCROLL
    GROUPBOX        "Mode",1106,7,58,90,36
    PUSHBUTTON      "&Browse...",1107,140,78,50,14
END
)";

constexpr COLORREF kCaptionStart = RGB(0x00, 0x00, 0x80);
constexpr COLORREF kCaptionEnd = RGB(0x10, 0x84, 0xD0);

QRgb Inverted(COLORREF colour) {
    return qRgb(255 - GetRValue(colour), 255 - GetGValue(colour), 255 - GetBValue(colour));
}
bool Near(QRgb a, QRgb b, int tolerance) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}
// The pixels of the caption text's colour where the caption's text starts (the caption bar's first 100
// pixels across, from 4 in).
int CaptionTextPixels(const QImage& canvas, const CRect& bar) {
    int white = 0;
    for (int x = bar.left + 4; x < bar.left + 100; ++x)
        for (int y = bar.top; y < bar.bottom; ++y)
            white += canvas.pixel(x, y) == Rgb(GetSysColor(COLOR_CAPTIONTEXT));
    return white;
}

class DlgEditViewDraw : public dlgedittest::ViewFixture {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        ASSERT_TRUE(Parse(kDrawScript, "dialogs.rc"));
        ASSERT_EQ(store.GetResources(TypeDialog).size(), 2u);
    }
    // Opens dialog `index` in a view of the given size, shown and active.
    void Open(std::size_t index, int width = 560, int height = 440) {
        dialog = DialogAt(index);
        OpenView(QSize(width, height));
        view->OnActivateView(true);
        view->show();
        QApplication::processEvents();
        view->clearFocus();
        QApplication::processEvents();
    }
    void Focus() {
        view->activateWindow();
        view->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view));
        QApplication::processEvents();
        ASSERT_TRUE(view->hasFocus());
    }
};

// The caption bar runs from navy to light blue and carries the caption in white; the frame has a raised
// edge (white inside its light top-left line, dark at its right).
TEST_F(DlgEditViewDraw, CaptionGradientTextAndRaisedEdge) {
    Open(0);
    const QImage canvas = view->PaintCanvas();
    const CRect bar = view->GetLayout()->GetCaptionRect();
    EXPECT_TRUE(Near(canvas.pixel(bar.left, bar.top + 1), Rgb(kCaptionStart), 8));
    EXPECT_TRUE(Near(canvas.pixel(bar.right - 1, bar.top + 1), Rgb(kCaptionEnd), 8));
    const int white = CaptionTextPixels(canvas, bar);
    EXPECT_GT(white, 20) << "the caption text";
    const CRect outer = view->GetOuterRect();
    const int y = (outer.top + outer.bottom) / 2;
    EXPECT_EQ(canvas.pixel(outer.left, y), Rgb(GetSysColor(COLOR_3DLIGHT)));
    EXPECT_EQ(canvas.pixel(outer.left + 1, y), Rgb(GetSysColor(COLOR_BTNHIGHLIGHT)));
    EXPECT_EQ(canvas.pixel(outer.right - 1, y), Rgb(GetSysColor(COLOR_3DDKSHADOW)));
    EXPECT_EQ(canvas.pixel(outer.right - 2, y), Rgb(GetSysColor(COLOR_BTNSHADOW)));
    EXPECT_EQ(canvas.pixel(outer.left - 2, y), Rgb(GetSysColor(COLOR_WINDOW)));
    testshots::Save(*view, "dialogeditor", "dlgeditview-captioned");
}

TEST_F(DlgEditViewDraw, CaptionLessDialogHasNoBar) {
    Open(1);
    EXPECT_FALSE(view->HasCaption());
    const QImage canvas = view->PaintCanvas();
    const CRect outer = view->GetOuterRect();
    EXPECT_EQ(canvas.pixel(outer.left + 10, outer.top + 4), Rgb(GetSysColor(COLOR_BTNFACE)));
    testshots::Save(*view, "dialogeditor", "dlgeditview-captionless");
}

// Grid dots invert the face at every step from the client's top-left corner while short of the client's
// right and bottom less 2; a step under 5 draws none.
TEST_F(DlgEditViewDraw, GridDotsOnlyForStepsOfFiveOrMoreInsideTheClient) {
    Open(1);
    view->SetShowGrid(TRUE);
    const CRect client = view->GetLayout()->GetClientRect();
    const QRgb dot = Inverted(GetSysColor(COLOR_BTNFACE));
    const auto dotsIn = [&](const QImage& canvas, int step) {
        int dots = 0, misplaced = 0;
        for (int y = client.top; y < client.bottom; ++y)
            for (int x = client.left; x < client.right; ++x) {
                if (canvas.pixel(x, y) != dot) continue;
                ++dots;
                const bool onGrid = (x - client.left) % step == 0 && (y - client.top) % step == 0 &&
                                    x < client.right - 2 && y < client.bottom - 2;
                misplaced += !onGrid;
            }
        return std::pair{dots, misplaced};
    };
    view->SetGridSize(4 | (4 << 16));
    EXPECT_EQ(dotsIn(view->PaintCanvas(), 4).first, 0);
    for (int step : {5, 8}) {
        view->SetGridSize(DWORD(step) | (DWORD(step) << 16));
        const QImage canvas = view->PaintCanvas();
        // (The client's first row lies on the edge's white line: its dots there are black.)
        EXPECT_EQ(canvas.pixel(client.left + step, client.top + step), dot) << step;
        const auto [dots, misplaced] = dotsIn(canvas, step);
        EXPECT_GT(dots, 100) << step;
        EXPECT_EQ(misplaced, 0) << step;
        // The last column and row of dots end short of the client's edge less 2.
        const int lastX = client.left + (client.right - 3 - client.left) / step * step;
        EXPECT_EQ(canvas.pixel(lastX, client.top + step), dot) << step;
    }
}

// The frame tracker shows only while the active view has the focus and no object is current, and it is
// drawn at the dialog's frame whatever the scroll position.
TEST_F(DlgEditViewDraw, FrameTrackerAtTheFrameWhenScrolled) {
    Open(0, 520, 200);
    view->PaintCanvas();
    EXPECT_FALSE(view->IsFrameTrackerDrawn()) << "without the focus";
    Focus();
    CDlgFrameTracker* tracker = view->GetFrameTracker();
    ASSERT_NE(tracker, nullptr);
    EXPECT_EQ(tracker->m_rect, view->GetOuterRect());
    const QImage unscrolled = view->PaintCanvas();
    EXPECT_TRUE(view->IsFrameTrackerDrawn());
    view->ScrollToPosition(CPoint(0, 40));
    const CPoint scroll = view->GetDeviceScrollPos();
    ASSERT_NE(scroll, CPoint(0, 0));
    const QImage scrolled = view->PaintCanvas();
    CRect handles;
    tracker->GetTrueRect(&handles);
    // The right side's middle handle, black, moved by exactly the scroll offset.
    const QPoint handle(handles.right - 2, (handles.top + handles.bottom) / 2);
    EXPECT_EQ(unscrolled.pixel(handle), qRgb(0, 0, 0));
    EXPECT_EQ(scrolled.pixel(handle - QPoint(scroll.x, scroll.y)), qRgb(0, 0, 0));
    // A current object hides it.
    layouttest::SelectInView(*view, {ObjectOf(1)});
    view->PaintCanvas();
    EXPECT_FALSE(view->IsFrameTrackerDrawn());
}

// The captioned dialog with a Japanese target: the caption and the translated controls in the target
// language's font.
TEST_F(DlgEditViewDraw, JapaneseTargetTexts) {
    struct JapaneseProject : CProjectInfo {
        LCID GetSourceLcid() const override { return 0x409; }
        LCID GetTargetLcid() const override { return 0x411; }
    } project;
    app.languageList.LoadDefaults();
    const CProjectInfo* previous = std::exchange(AfxGetAppContext()->openProject, &project);
    auto* first = static_cast<CDialogResource*>(store.GetResources(TypeDialog).front());
    const auto translate = [](CTransPiece& piece, const char* utf8) {
        CTextPiece target(0x411);
        target.SetText("\"" + nls::FromUtf8(932, utf8).value_or(std::string()) + "\"");
        piece.SetTarget(CAppRun(), target);
    };
    translate(first->GetCaption(), "接続の設定");
    translate(first->GetItem(0)->GetText(), "サーバー名(&S):");
    translate(first->GetItem(4)->GetText(), "オプション");
    translate(first->GetItem(5)->GetText(), "記憶する(&R)");
    translate(first->GetItem(6)->GetText(), "安全な接続(&E)");
    translate(first->GetItem(19)->GetText(), "キャンセル");
    Open(0);
    const QImage canvas = view->PaintCanvas();
    const CRect bar = view->GetLayout()->GetCaptionRect();
    const int white = CaptionTextPixels(canvas, bar);
    EXPECT_GT(white, 20) << "the translated caption";
    testshots::Save(*view, "dialogeditor", "dlgeditview-japanese");
    AfxGetAppContext()->openProject = previous;
    app.languageList.RemoveAll();
}

// Check Hotkeys reads the translated captions in the target language's code page: a capital and its
// small letter are one mnemonic, two letters that share a case pair only in another page are two, and
// the list shows the letter itself.
TEST_F(DlgEditViewDraw, CheckHotkeysReadsTheTargetLanguagesCodePage) {
    struct Case {
        const char* name;
        LCID target;
        const char* first;
        const char* second;
        const char* list; // empty: no duplicate
    };
    const Case cases[] = {
        {"Russian capital and small", 0x419, "&Язык", "&язык", " 'я'"},
        {"Russian ef", 0x419, "&Фото", "&фон", " 'ф'"},
        {"Russian ya and dzhe", 0x419, "&явный", "&џак", ""},
        {"Polish", 0x415, "&Łódź", "&łąka", " 'ł'"},
        {"Greek", 0x408, "&Άλφα", "&άλλο", " 'ά'"},
    };
    struct Project : CProjectInfo {
        LCID target = 0;
        LCID GetSourceLcid() const override { return 0x409; }
        LCID GetTargetLcid() const override { return target; }
    } project;
    app.languageList.LoadDefaults();
    const CProjectInfo* previous = std::exchange(AfxGetAppContext()->openProject, &project);
    const std::string question = LoadResString(IDS_HOTKEYS_SELECT);
    for (const Case& c : cases) {
        project.target = c.target;
        const UINT page = nls::GetLocaleAnsiCodePage(c.target);
        auto* second = static_cast<CDialogResource*>(store.GetResources(TypeDialog).at(1));
        const auto translate = [&](CTransPiece& piece, const char* utf8) {
            CTextPiece target(c.target);
            target.SetText("\"" + nls::FromUtf8(page, utf8).value_or(std::string()) + "\"");
            piece.SetTarget(CAppRun(), target);
        };
        translate(second->GetItem(2)->GetText(), c.first);
        translate(second->GetItem(7)->GetText(), c.second);
        Open(1);
        app.fakePrompts.shown.clear();
        app.fakePrompts.answers = {IDNO};
        view->OnCheckHotkeys();
        ASSERT_EQ(app.fakePrompts.shown.size(), 1u) << c.name;
        if (*c.list)
            EXPECT_EQ(app.fakePrompts.shown[0],
                      "Duplicate mnemonic(s) have been found:" + std::string(c.list) + question)
                << c.name;
        else
            EXPECT_EQ(app.fakePrompts.shown[0], LoadResString(IDS_HOTKEYS_NONE)) << c.name;
        delete view;
        view = nullptr;
    }
    AfxGetAppContext()->openProject = previous;
    app.languageList.RemoveAll();
}

// ---- Item Properties through the real view -------------------------------------------------------

class DlgEditViewSheet : public DlgEditViewDraw {
protected:
    CDlgEdPropertySheet& OpenSheet() {
        view->OnProperties();
        QApplication::processEvents();
        return view->GetPropertySheet();
    }
    QLineEdit* Edit(int id) { return view->GetPropertySheet().GetPage().Edit(id); }
    void Enter(int id, const char* text) {
        QLineEdit* edit = Edit(id);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
    }
    QString Text(int id) { return Edit(id)->text(); }
};

TEST_F(DlgEditViewSheet, ShowsTheSelectionInDialogUnitsAndMovesItAsOneUndoStep) {
    Open(0);
    CHyperOb* edit = ObjectOf(1);
    layouttest::SelectInView(*view, {edit});
    CDlgEdPropertySheet& sheet = OpenSheet();
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(Text(CDlgEdGeneralPage::kXPosEdit), "60");
    EXPECT_EQ(Text(CDlgEdGeneralPage::kYPosEdit), "7");
    EXPECT_EQ(Text(CDlgEdGeneralPage::kWidthEdit), "100");
    EXPECT_EQ(Text(CDlgEdGeneralPage::kHeightEdit), "12");
    EXPECT_EQ(Text(CDlgEdGeneralPage::kIdEdit), "1001");
    CRect before;
    edit->GetRect(before, nullptr);
    const CRect original = before;
    Enter(CDlgEdGeneralPage::kXPosEdit, "70");
    CRect after;
    edit->GetRect(after, nullptr);
    EXPECT_GT(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.Width(), before.Width());
    EXPECT_EQ(view->GetUndoDepth(), 1u);
    // The same numbers again, a caption typed: no further step.
    Enter(CDlgEdGeneralPage::kXPosEdit, "70");
    QTest::keyClicks(Edit(CDlgEdGeneralPage::kCaptionEdit), "x");
    QApplication::processEvents();
    EXPECT_EQ(view->GetUndoDepth(), 1u);
    // Width 0 is refused with one message and applies nothing.
    app.fakePrompts.shown.clear();
    Enter(CDlgEdGeneralPage::kWidthEdit, "0");
    EXPECT_EQ(app.fakePrompts.shown.size(), 1u);
    edit->GetRect(before, nullptr);
    EXPECT_EQ(before, after);
    EXPECT_EQ(view->GetUndoDepth(), 1u);
    view->OnEditUndo();
    CRect undone;
    ObjectOf(1)->GetRect(undone, nullptr);
    EXPECT_EQ(undone, original);
    EXPECT_EQ(view->GetUndoDepth(), 0u);
}

TEST_F(DlgEditViewSheet, TheDialogWithPositionGreyAtZeroResizedByItsWidth) {
    Open(0);
    OpenSheet();
    EXPECT_FALSE(Edit(CDlgEdGeneralPage::kXPosEdit)->isEnabled());
    EXPECT_FALSE(Edit(CDlgEdGeneralPage::kYPosEdit)->isEnabled());
    EXPECT_EQ(Text(CDlgEdGeneralPage::kXPosEdit), "0");
    EXPECT_EQ(Text(CDlgEdGeneralPage::kYPosEdit), "0");
    EXPECT_EQ(Text(CDlgEdGeneralPage::kWidthEdit), "230");
    EXPECT_EQ(Text(CDlgEdGeneralPage::kHeightEdit), "160");
    EXPECT_EQ(Text(CDlgEdGeneralPage::kCaptionEdit), "Connection Settings");
    const CRect before = view->GetOuterRect();
    Enter(CDlgEdGeneralPage::kWidthEdit, "260");
    const CRect after = view->GetOuterRect();
    EXPECT_GT(after.right, before.right);
    EXPECT_EQ(after.TopLeft(), before.TopLeft());
    EXPECT_EQ(after.bottom, before.bottom);
    EXPECT_EQ(view->GetFrameTracker()->m_rect, after);
    EXPECT_EQ(view->GetUndoDepth(), 0u);
    EXPECT_EQ(Text(CDlgEdGeneralPage::kWidthEdit), "260");
}

TEST_F(DlgEditViewSheet, AControlLeftOfTheDialogTakesANewWidth) {
    Open(0);
    CHyperOb* edit = ObjectOf(1);
    view->ApplyObjectUnits(edit, {-10, 7, 100, 12});
    layouttest::SelectInView(*view, {edit});
    OpenSheet();
    EXPECT_EQ(Text(CDlgEdGeneralPage::kXPosEdit), "-10");
    app.fakePrompts.shown.clear();
    Enter(CDlgEdGeneralPage::kWidthEdit, "120");
    EXPECT_TRUE(app.fakePrompts.shown.empty());
    EXPECT_EQ(view->DescribeObject(edit).units, (DlgUnitRect{-10, 7, 120, 12}));
}

// A dialog without a caption (a child dialog, a property page) is laid out from the same margin: the
// sheet shows and applies the control's own units, and a width typed alone leaves its position.
TEST_F(DlgEditViewSheet, ACaptionLessDialogsControlShowsAndTakesItsOwnUnits) {
    Open(1);
    ASSERT_FALSE(view->HasCaption());
    constexpr std::size_t kBrowse = 7;
    CHyperOb* button = ObjectOf(kBrowse);
    layouttest::SelectInView(*view, {button});
    OpenSheet();
    EXPECT_EQ(Text(CDlgEdGeneralPage::kXPosEdit), "140");
    EXPECT_EQ(Text(CDlgEdGeneralPage::kYPosEdit), "78");
    Enter(CDlgEdGeneralPage::kWidthEdit, "56");
    ASSERT_TRUE(view->StoreAllCoordinates());
    const CCoordinates& widened = dialog->GetItems()[kBrowse]->GetCoordinates().GetTranslated();
    EXPECT_EQ(widened.GetXValue(), 140);
    EXPECT_EQ(widened.GetYValue(), 78);
    EXPECT_EQ(widened.GetWidthValue(), 56);
    Enter(CDlgEdGeneralPage::kXPosEdit, "20");
    Enter(CDlgEdGeneralPage::kYPosEdit, "30");
    EXPECT_EQ(Text(CDlgEdGeneralPage::kXPosEdit), "20");
    EXPECT_EQ(Text(CDlgEdGeneralPage::kYPosEdit), "30");
    ASSERT_TRUE(view->StoreAllCoordinates());
    const CCoordinates& moved = dialog->GetItems()[kBrowse]->GetCoordinates().GetTranslated();
    EXPECT_EQ(moved.GetXValue(), 20);
    EXPECT_EQ(moved.GetYValue(), 30);
    EXPECT_EQ(moved.GetWidthValue(), 56);
    EXPECT_EQ(moved.GetHeightValue(), 14);
    testshots::Save(view->GetPropertySheet(), "dialogeditor", "itemproperties-captionless");
}

TEST_F(DlgEditViewSheet, TwoSelectedGreyEveryField) {
    Open(0);
    layouttest::SelectInView(*view, {ObjectOf(1), ObjectOf(2)});
    OpenSheet();
    for (int id :
         {CDlgEdGeneralPage::kIdEdit, CDlgEdGeneralPage::kCaptionEdit, CDlgEdGeneralPage::kXPosEdit,
          CDlgEdGeneralPage::kYPosEdit, CDlgEdGeneralPage::kWidthEdit, CDlgEdGeneralPage::kHeightEdit})
        EXPECT_FALSE(Edit(id)->isEnabled()) << id;
}

// ---- The text grid --------------------------------------------------------------------------------

// A row chosen in the text grid highlights its object (selecting nothing) and scrolls it into sight; the
// dialog's row highlights the frame; a click on an object in the focused view selects the object's row.
TEST_F(DlgEditViewDraw, TextGridRowHighlightsItsObjectAndAClickSelectsTheRow) {
    Open(0, 240, 170);
    CDlgTextEditor editor;
    editor.resize(600, 300);
    editor.show();
    editor.OnInitialUpdate();
    view->SetTextEditor(&editor);
    editor.ShowDialog(dialog, nullptr);
    QApplication::processEvents();
    CDialogItem* ok = dialog->GetItem(18);
    CHyperOb* okObject = ObjectOf(18);
    editor.SelectItem(ok);
    EXPECT_EQ(view->GetHighlightedItemObject(), okObject);
    EXPECT_EQ(view->GetKeyObject(), nullptr);
    const CPoint scroll = view->GetDeviceScrollPos();
    EXPECT_GT(scroll.y, 0) << "the button lay below the visible area";
    CRect rect;
    okObject->GetRect(rect, nullptr);
    EXPECT_LE(rect.bottom - scroll.y, view->GetClientRect().bottom);
    // The highlight band above the button shows the pattern's black and white.
    const QImage canvas = view->PaintCanvas();
    int black = 0, white = 0;
    for (int x = rect.left; x < rect.right; ++x) {
        const QRgb pixel = canvas.pixel(x - scroll.x, rect.top - 1 - scroll.y);
        black += pixel == qRgb(0, 0, 0);
        white += pixel == qRgb(255, 255, 255);
    }
    EXPECT_GT(black, 4);
    EXPECT_GT(white, 4);
    editor.SelectItem(nullptr);
    EXPECT_TRUE(view->IsDialogSelected());
    EXPECT_EQ(view->GetHighlightedItemObject(), nullptr);
    EXPECT_EQ(view->GetDeviceScrollPos(), CPoint(0, 0));

    Focus();
    EXPECT_FALSE(view->IsDialogSelected());
    CHyperOb* check = ObjectOf(5);
    check->GetRect(rect, nullptr);
    QTest::mouseClick(view->GetViewportWidget(), Qt::LeftButton, {}, QPoint(rect.left + 3, rect.top + 3));
    QApplication::processEvents();
    ASSERT_EQ(view->GetKeyObject(), check);
    view->PaintCanvas();
    EXPECT_EQ(editor.GetItem(editor.Grid().GetCaretRow()), dialog->GetItem(5));
    // A text typed in the grid reaches the control's object.
    IDialogFormObject* linked = view->FindObjectForItem(dialog->GetItem(5));
    ASSERT_NE(linked, nullptr);
    linked->SetText("&Keep me", 0x409);
    std::string caption;
    EXPECT_TRUE(check->GetText(caption));
    EXPECT_EQ(caption, "&Keep me");
    view->SetTextEditor(nullptr);
}

// ---- The sheet and the frames ---------------------------------------------------------------------

class DlgEditViewFrames : public dlgedittest::FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        ASSERT_TRUE(Parse(kDrawScript, "dialogs.rc"));
    }
};

TEST_F(DlgEditViewFrames, TheSheetFollowsFrameActivationNotPaneSwitches) {
    CDlgEditDoc document;
    auto* frame = new CDlgEditFrame;
    main.AddChildFrame(frame);
    CCreateContext context{&document, nullptr, nullptr};
    ASSERT_TRUE(frame->OnCreateClient(context));
    frame->InitialUpdateFrame(&document, true);
    frame->MDIActivate();
    CDlgEditView* view = frame->GetDialogView();
    view->SetDialogResource(static_cast<CDialogResource*>(store.GetResources(TypeDialog).front()));
    frame->SetActiveView(view);
    QApplication::processEvents();
    view->OnProperties();
    QApplication::processEvents();
    CDlgEdPropertySheet& sheet = view->GetPropertySheet();
    ASSERT_TRUE(sheet.isVisible());
    EXPECT_EQ(sheet.GetLowerPane(), frame->GetLowerPane());
    frame->SetActiveView(frame->GetLowerPane());
    QApplication::processEvents();
    EXPECT_TRUE(sheet.isVisible()) << "a switch to the frame's own lower pane";
    frame->SetActiveView(view);
    QApplication::processEvents();
    EXPECT_TRUE(sheet.isVisible());

    auto* other = new CMDIChildWnd;
    main.AddChildFrame(other);
    other->show();
    other->MDIActivate();
    QApplication::processEvents();
    EXPECT_FALSE(sheet.isVisible()) << "another frame became active";
    frame->MDIActivate();
    QApplication::processEvents();
    EXPECT_TRUE(sheet.isVisible());
}

} // namespace
