// The form view offscreen: zoom queries, form size and scroll ranges, the layout area, pulling objects
// back inside it, the conversions, the reset for edit mode, live controls (commands, palette, tab
// changes), tool tips, printing; and the form document and run frame (layout views, saving, recent
// files, the title, help).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPdfWriter>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolTip>
#include <QWheelEvent>

#include "formmodel/formsettings.h"
#include "formmodel/ui/hyperctrl.h"
#include "formmodel/ui/hyperdoc.h"
#include "formmodel/ui/hyperrunframe.h"
#include "formmodel/ui/hyperrunview.h"
#include "platform/framework/gdi/dc.h"
#include "platform/framework/gdi/syscolor.h"
#include "platform/nls/nls.h"
#include "tests/support/fakes.h"
#include "tests/support/qt/screenshots.h"

namespace {

// The layout view's side that the tests need: edit mode, a zoom that applies, a layout view.
class CTestLayoutView : public CHyperRunView {
public:
    BOOL IsEditMode() const override { return editMode; }
    BOOL IsLayoutView() const override { return TRUE; }
    // Only stores the number, so SetFormSize must follow before the total, line or scroll sizes
    // reflect a new zoom.
    void SetZoom(int zoom, BOOL) override { StoreZoom(zoom); }
    BOOL editMode = TRUE;
};

// A tab control object with a live tab bar; records its command hook.
class CCommandTabOb : public CHyperCtrl {
public:
    // Both tabs are added before MakeLiveWindow gets the bar, so the first tab becoming current is
    // not recorded as a command.
    BOOL CreateCtrlWindow(DWORD remove, DWORD add) override {
        auto* bar = new QTabBar;
        bar->addTab("General");
        bar->addTab("Advanced");
        return MakeLiveWindow(bar, ModifyStyleBits(GetStyle(), remove, add));
    }
    void OnControlCommand(UINT id) override { commands.push_back(id); }
    QTabBar* Bar() const { return qobject_cast<QTabBar*>(GetLiveWindow()); }
    std::vector<UINT> commands;
};

// The view owns the object, so the returned pointer lasts only as long as the object stays there.
// ToolTips relies on the order of calls: the first box added lies on top, and tip targets count
// from 0 in that order.
CHyperOb* AddBox(CHyperRunView& view, const CRect& rect, const std::string& tip = {}) {
    auto object = std::make_unique<CHyperOb>();
    object->ToolTipText = tip;
    return view.AddObject(std::move(object), &rect);
}

CRect RectOf(CHyperOb* object) {
    CRect rect;
    return object->GetRect(rect, nullptr);
}

// Writes fields and recalculates nothing in the view, so a test that reads scroll sizes calls
// SetFormSize afterwards.
void Map(CHyperRunView& view, LONG width, LONG height) {
    view.GetViewObject()->ScrollBars = 1;
    view.GetViewObject()->ScrollWidth = width;
    view.GetViewObject()->ScrollHeight = height;
}

} // namespace

TEST(FormView, NewViewAndZoomQueries) {
    CTestLayoutView view;
    EXPECT_EQ(view.GetFlags(), 6u);
    EXPECT_EQ(view.GetGridX(), 10);
    EXPECT_EQ(view.GetGridY(), 10);
    EXPECT_EQ(view.GetGuides(), CRect(10, 10, 10, 10));
    EXPECT_EQ(view.GetZoom(), 100);
    EXPECT_EQ(view.GetNextControlId(), 0);
    EXPECT_EQ(view.GetNextZoom(50), 100) << "no steps: every query answers 100";
    EXPECT_EQ(view.GetMaxZoom(), 100);

    view.SetZoomSteps({50, 100, 150, 200, 300, 400});
    struct Case {
        const char* name;
        int answer;
        int expected;
    } cases[] = {
        {"next of 100", view.GetNextZoom(100), 150},
        {"next of 400", view.GetNextZoom(400), 400},
        {"previous of 100", view.GetPreviousZoom(100), 50},
        {"previous of 50", view.GetPreviousZoom(50), 50},
        {"minimum", view.GetMinZoom(), 50},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.answer, c.expected) << c.name;
    // GetMaxZoom picks the largest step at which both sides stay within a limit. Width 20000 gives
    // 30000 at 150 but 40000 at 200, so 150; height 13108 gives 26216 at 200 but 39324 at 300, so
    // 200; 8000 still passes at 400 with 32000. Sizes of zero or below restrict nothing and give
    // the top step.
    struct Size {
        LONG width, height;
        int expected;
    } sizes[] = {{20000, 5000, 150}, {8000, 100, 400}, {0, 0, 400}, {-5, 0, 400}, {300, 13108, 200}};
    for (const Size& s : sizes) {
        Map(view, s.width, s.height);
        EXPECT_EQ(view.GetMaxZoom(), s.expected) << s.width << " x " << s.height;
    }
}

TEST(FormView, FormSizeLayoutAreaAndConversions) {
    CTestLayoutView view;
    view.resize(400, 300);
    view.show();
    Map(view, 650, 800);
    // Taken before SetFormSize, whose scroll bars can shrink the client area. The page size below
    // is worked out from this rectangle, the scroll range from the later one.
    const CRect before = view.GetClientRect();
    view.SetFormSize(650, 800);
    const CRect client = view.GetClientRect();
    EXPECT_EQ(view.GetTotalSize(), CSize(650, 800));
    int pageX = before.Width() / 2, pageY = before.Height() / 2;
    // Rounds half the client size to the nearest 10: 198 becomes 203 / 10 * 10 = 200, and 194
    // becomes 190.
    pageX = (pageX + 5) / 10 * 10, pageY = (pageY + 5) / 10 * 10;
    EXPECT_EQ(view.GetPageSize(), CSize(pageX, pageY));
    EXPECT_EQ(view.GetLineSize(), CSize(10, 10));
    EXPECT_EQ(view.GetScrollRange(), CSize(650 - client.Width(), 800 - client.Height()))
        << "a shown mapping view scrolls over the form size";
    EXPECT_TRUE(view.IsHorizontalBarShown() && view.IsVerticalBarShown());
    testshots::Save(view, "formmodel", "form-view-scroll-bars");

    view.SetZoom(200, FALSE);
    view.SetFormSize(650, 800);
    EXPECT_EQ(view.GetTotalSize(), CSize(1300, 1600));
    EXPECT_EQ(view.GetLineSize(), CSize(20, 20));
    CPoint point(10, 10);
    view.LPtoDP(point);
    EXPECT_EQ(point, CPoint(20, 20)) << "zoom 200 at scroll 0";
    // A logical point is scaled first and the scroll position subtracted after: 10 * 2 - 40 = -20
    // and 10 * 2 - 60 = -40. DPtoLP goes the other way, (-20 + 40) / 2 = 10.
    view.ScrollToPosition(CPoint(40, 60));
    point = CPoint(10, 10);
    view.LPtoDP(point);
    EXPECT_EQ(point, CPoint(-20, -40));
    view.DPtoLP(point);
    EXPECT_EQ(point, CPoint(10, 10));
    // The whole form, 650 x 800 less a guide of 10 on each side; zoom 200 and the scroll position
    // do not change it.
    EXPECT_EQ(view.GetLayoutRect(TRUE), CRect(10, 10, 640, 790));
    const CRect shown = view.GetClientRect();
    // The visible part: left is 40 / 2 + 10 = 30 and top 60 / 2 + 10 = 40. The guides are taken
    // off after scaling, so they stay 10 logical units wide at every zoom tried here.
    EXPECT_EQ(view.GetLayoutRect(FALSE), CRect(30, 40, MulDiv(shown.Width() + 40, 100, 200) - 10,
                                               MulDiv(shown.Height() + 60, 100, 200) - 10))
        << "the client area in logical units within the guides";
}

TEST(FormView, WithoutMappingNothingConvertsAndNothingScrolls) {
    CHyperRunView view;
    view.resize(300, 200);
    view.show();
    view.OnInitialUpdate();
    Map(view, 0, 0);
    view.GetViewObject()->ScrollBars = 0;
    view.SetFormSize(2000, 2000);
    // The first call asks for the size the view already has; the second is the real change. Its
    // 201 shows up below in the total size and, less the guide, as the layout bottom 191.
    view.resize(300, 200);
    view.resize(300, 201);
    EXPECT_EQ(view.GetScrollRange(), CSize(0, 0)) << "a view that does not map gets no scroll range";
    EXPECT_FALSE(view.IsHorizontalBarShown() || view.IsVerticalBarShown());
    CPoint point(10, 10);
    view.LPtoDP(point);
    EXPECT_EQ(point, CPoint(10, 10));
    EXPECT_EQ(view.GetLayoutRect(TRUE), CRect(10, 10, 290, 191)) << "the client area within the guides";
    EXPECT_EQ(view.GetTotalSize(), CSize(300, 201)) << "the scroll sizes follow the client size";
    auto& views = GetFormSettings()->OpenViews;
    EXPECT_NE(std::find(views.begin(), views.end(), static_cast<IFormView*>(&view)), views.end());
}

TEST(FormView, KeepObjectsInside) {
    struct Case {
        const char* name;
        CRect first, second;
        CRect firstAfter, secondAfter;
        BOOL changed;
    } cases[] = {
        {"both out on the left move together",
         {5, 100, 50, 120},
         {-2, 200, 40, 220},
         {17, 100, 62, 120},
         {10, 200, 52, 220},
         TRUE},
        {"out on both sides: each by itself",
         {5, 100, 50, 120},
         {600, 200, 650, 220},
         {10, 100, 55, 120},
         {590, 200, 640, 220},
         TRUE},
        {"inside: nothing moves",
         {20, 20, 40, 40},
         {100, 100, 200, 200},
         {20, 20, 40, 40},
         {100, 100, 200, 200},
         FALSE},
    };
    // The guides leave 10 to 640 across in a form 650 wide. In the first case the leftmost edge is
    // -2, so both objects shift by 12 and keep their distance: 5 becomes 17 and -2 becomes 10. In
    // the second the objects span 5 to 650, wider than the 630 available, so no common shift fits:
    // one moves right by 5, the other left by 10.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLayoutView view;
        Map(view, 650, 800);
        CHyperOb* first = AddBox(view, c.first);
        CHyperOb* second = AddBox(view, c.second);
        EXPECT_EQ(view.KeepObjectsInside(view.GetObjects()), c.changed);
        EXPECT_EQ(RectOf(first), c.firstAfter);
        EXPECT_EQ(RectOf(second), c.secondAfter);
    }
}

TEST(FormView, ResetForEditModeAndLiveControls) {
    CTestLayoutView view;
    view.resize(400, 200);
    view.show();
    CRect rect(10, 20, 190, 50);
    auto* tab = static_cast<CCommandTabOb*>(view.AddObject(std::make_unique<CCommandTabOb>(), &rect));
    // Sets the counter, 0 in a new view, to 0x6F00. This has to come before CreateControl, which
    // gives the tab object its identifier from there.
    view.ResetForMode(TRUE);
    EXPECT_EQ(view.GetNextControlId(), 0x6F00);
    ASSERT_TRUE(tab->CreateControl());
    // The QPointer turns null by itself when the tab bar is destroyed, which is how the end of the
    // test sees that the reset deleted it. A plain pointer would dangle there.
    QPointer<QTabBar> bar = tab->Bar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(tab->GetDlgCtrlID(), 0x6F00);
    EXPECT_EQ(view.FindControlObject(0x6F00), tab);
    QApplication::processEvents();

    // The palette of a live control takes the object's colours.
    tab->ForeColor = RGB(200, 0, 0);
    tab->BackColor = RGB(0, 0, 120);
    // Answers TRUE when it has set the palette: ForeColor goes to the text role, BackColor to both
    // Base and Window. With ColourLiveControls off it answers FALSE for the same bar. That setting
    // is shared, so the test puts it back to TRUE at once.
    EXPECT_TRUE(view.OnCtlColor(bar));
    EXPECT_EQ(bar->palette().color(QPalette::WindowText), QColor(200, 0, 0));
    EXPECT_EQ(bar->palette().color(QPalette::Base), QColor(0, 0, 120));
    EXPECT_EQ(bar->palette().color(QPalette::Window), QColor(0, 0, 120));
    GetFormSettings()->ColourLiveControls = FALSE;
    EXPECT_FALSE(view.OnCtlColor(bar));
    GetFormSettings()->ColourLiveControls = TRUE;

    // A tab change reaches the object only while the view's redraw lock is 0.
    EXPECT_TRUE(bar->property("formViewWatched").toBool()) << "the view watches its live tab bars";
    // The change to index 1 is lost for good: unlocking does not deliver it later. Going back to 0
    // is then a real change, which QTabBar needs before it signals, so exactly one command
    // arrives.
    view.SetRedrawLock(1);
    bar->setCurrentIndex(1);
    EXPECT_TRUE(tab->commands.empty());
    view.SetRedrawLock(0);
    bar->setCurrentIndex(0);
    EXPECT_EQ(tab->commands, std::vector<UINT>{0x6F00});

    // The live control's own commands are absorbed in edit mode; others take the route.
    int routed = 0, absorbedRan = 0;
    // 28416 is 0x6F00, the tab object's own identifier. OnCommand answers TRUE for both commands,
    // so only the two counters tell a command that was absorbed from one whose handler ran.
    view.OnCommand(57600, [&] { ++routed; });
    view.OnCommand(28416, [&] { ++absorbedRan; });
    EXPECT_TRUE(view.OnCommand(28416, 0));
    EXPECT_EQ(absorbedRan, 0);
    EXPECT_TRUE(view.OnCommand(57600, 0));
    EXPECT_EQ(routed, 1);
    // Edit mode or a lock of 1 is each enough to absorb a command. With the lock alone, 28543
    // (0x6F7F) still counts and 28544 (0x6F80) does not, so the range ends 128 identifiers after
    // 0x6F00.
    view.editMode = FALSE;
    EXPECT_FALSE(view.IsLiveControlCommand(28416, 0)) << "outside edit mode and unlocked";
    view.SetRedrawLock(1);
    EXPECT_TRUE(view.IsLiveControlCommand(28543, 0));
    EXPECT_FALSE(view.IsLiveControlCommand(28544, 0));
    view.SetRedrawLock(0);
    view.editMode = TRUE;
    testshots::Save(view, "formmodel", "form-view-live-control");

    // The second reset drops the live window and the map entry but keeps the object, which is
    // still queried below. Identifiers start over at 0x6F00, so one noted before a reset may later
    // belong to another control.
    view.ResetForMode(TRUE);
    EXPECT_FALSE(bar) << "live windows gone";
    EXPECT_FALSE(tab->HasLiveWindow());
    EXPECT_EQ(view.GetNextControlId(), 0x6F00);
    EXPECT_EQ(view.FindControlObject(0x6F00), nullptr) << "an empty control map";
    EXPECT_EQ(view.GetZoom(), 100);
}

TEST(FormView, ToolTips) {
    CTestLayoutView view;
    view.resize(300, 200);
    AddBox(view, CRect(10, 10, 100, 100));                  // no tip, above
    AddBox(view, CRect(50, 50, 150, 150), "Second object"); // overlaps it
    AddBox(view, CRect(200, 10, 250, 60), "Second object");
    AddBox(view, CRect(200, 100, 250, 150), std::string(100, 'x'));
    view.GetViewObject()->ToolTipText = "The form";
    struct Case {
        const char* name;
        CPoint at;
        BOOL shows;
        std::string tip;
        // The object's index in the order added, -1 when no tip shows, and 4, one past the last
        // object, for the view's own tip. It tells apart two objects with the same text.
        int target;
    } cases[] = {
        {"the tip of the object with a tip over one without", {60, 60}, TRUE, "Second object", 1},
        {"the same text on another object is another target", {210, 20}, TRUE, "Second object", 2},
        {"an object hit without a tip shows none", {20, 20}, FALSE, "", -1},
        {"the view's own tip over no object", {280, 190}, TRUE, "The form", 4},
        {"a long tip is cut at 79 characters", {210, 110}, TRUE, std::string(79, 'x'), 3},
    };
    view.show();
    QHelpEvent help(QEvent::ToolTip, QPoint(60, 60), view.GetViewportWidget()->mapToGlobal(QPoint(60, 60)));
    QApplication::sendEvent(view.GetViewportWidget(), &help);
    EXPECT_EQ(QToolTip::text(), "Second object") << "the tip event shows the text";
    QToolTip::hideText();
    // (60, 60) lies in the first two boxes, and the upper one is passed over because it has no
    // tip. (20, 20) hits only that box, and the view's own text does not step in: it needs a point
    // over no object.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(view.FindToolTip(c.at), c.shows);
        EXPECT_EQ(view.GetShownTipText(), c.tip);
        EXPECT_EQ(view.GetTipTarget(), c.target);
    }
}

TEST(FormView, PrintingIsWhiteAndRestoresTheScreenColour) {
    CTestLayoutView view;
    view.GetViewObject()->Color = RGB(255, 0, 0);
    QImage page(200, 100, QImage::Format_RGB32);
    // Green differs from the form's red and from the expected white, so a pixel that Print leaves
    // alone would show. The two pixels read are opposite corners of the page.
    page.fill(Qt::green);
    view.Print(page);
    EXPECT_EQ(page.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(page.pixel(199, 99), qRgb(255, 255, 255));
    EXPECT_EQ(view.GetViewObject()->Color, RGB(255, 0, 0));

    QTemporaryDir folder;
    QPdfWriter pdf(folder.filePath("form.pdf"));
    view.Print(pdf);
    EXPECT_GT(QFile(folder.filePath("form.pdf")).size(), 0);

    class CThrowingView : public CTestLayoutView {
    public:
        // Print calls this to draw, so the exception leaves from the middle of printing. The
        // checks afterwards show that it reaches the caller and that the colour and the print
        // device are both reset on the way.
        void DrawForm(CDC&, const CRect&) override { throw std::runtime_error("drawing failed"); }
    } throwing;
    throwing.GetViewObject()->Color = RGB(1, 2, 3);
    EXPECT_THROW(throwing.Print(page), std::runtime_error);
    EXPECT_EQ(throwing.GetViewObject()->Color, RGB(1, 2, 3)) << "restored even when drawing throws";
    EXPECT_EQ(throwing.GetPrintDevice(), nullptr);
}

TEST(FormDocument, LayoutViewsSavingAndRecentFiles) {
    RegisterFormControlClasses(); // what the program does at start-up: the reader creates classes by name
    CTestApp app;
    QTemporaryDir folder;
    auto* frame = new CHyperRunFrame;
    // Owns the frame and, through Qt's parent links, both views. It is declared before the
    // document, so the document is destroyed first, while its views still exist.
    std::unique_ptr<CHyperRunFrame> owner(frame);
    auto* layout = new CTestLayoutView;
    layout->setParent(frame);
    auto* other = new CHyperRunView(frame);
    frame->RegisterView(layout);
    frame->RegisterView(other);
    CHyperDoc document;
    document.AddView(other);
    document.AddView(layout);
    EXPECT_EQ(document.GetLayoutView(), layout) << "the layout view is found among the views";
    EXPECT_TRUE(document.GetExtraViews().empty());
    EXPECT_EQ(document.GetLayoutView(), layout) << "and kept";
    EXPECT_EQ(document.GetFrame(), frame);
    EXPECT_EQ(frame->GetPrimaryView(), layout);
    EXPECT_EQ(frame->GetExtraViews(), std::vector<CHyperRunView*>{other});

    std::vector<std::string> saved;
    frame->OnMessage(CHyperDoc::kSavedMessage, [&](WPARAM, LPARAM path) {
        saved.push_back(*reinterpret_cast<const std::string*>(path));
        return LRESULT(0);
    });
    std::vector<std::string> recent;
    // The hook is static and captures the local vector by reference, so the test clears it with
    // nullptr before the vector goes out of scope.
    CHyperDoc::SetRecentFileHook([&](const std::string& path) { recent.push_back(path); });

    const std::string good = folder.filePath("Form.frm").toStdString();
    document.SetModifiedFlag(true);
    EXPECT_TRUE(document.DoSave(good));
    EXPECT_EQ(saved, std::vector<std::string>{good});
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(recent, std::vector<std::string>{good});
    QFile written(QString::fromStdString(good));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // 0x0B is 11, the length of the text after it, so 1 + 11 = 12 bytes are compared. The escape
    // ends before the S, which is no hex digit.
    EXPECT_EQ(bytes.left(12), QByteArray("\x0BStatic Text"));

    const std::string copy = folder.filePath("~Form.frm").toStdString();
    EXPECT_TRUE(document.DoSave(copy));
    EXPECT_EQ(saved.back(), copy);
    EXPECT_EQ(recent.size(), 1u) << "an auto-save copy stays out of the recent files";

    const std::string missing = folder.filePath("no such folder/Form.frm").toStdString();
    // The failed save answers FALSE, shows one prompt and creates no folder. The two files counted
    // below are Form.frm and ~Form.frm from the saves above.
    EXPECT_FALSE(document.DoSave(missing));
    EXPECT_EQ(saved.size(), 2u) << "a failed save sends nothing";
    EXPECT_FALSE(QDir(folder.filePath("no such folder")).exists());
    ASSERT_EQ(app.fakePrompts.shown.size(), 1u);
    EXPECT_NE(app.fakePrompts.shown[0].find("could not be saved"), std::string::npos);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 2) << "no partial file";

    // Reopened, the file holds the same form.
    CHyperDoc reopened;
    auto* second = new CTestLayoutView;
    std::unique_ptr<CTestLayoutView> secondOwner(second);
    reopened.AddView(second);
    EXPECT_TRUE(reopened.OnOpenDocument(good));
    EXPECT_TRUE(app.fakePrompts.shown.size() == 1u) << "a whole file reads without a message";

    // A damaged copy opens with what could be read and says where it stopped.
    const std::string cut = folder.filePath("Cut.frm").toStdString();
    QFile cutFile(QString::fromStdString(cut));
    ASSERT_TRUE(cutFile.open(QIODevice::WriteOnly));
    // Without its last 40 bytes the file starts well and breaks off partway. OnOpenDocument still
    // answers TRUE: the damage costs a second prompt, not the whole document.
    cutFile.write(bytes.left(bytes.size() - 40));
    cutFile.close();
    CHyperDoc damaged;
    auto* third = new CTestLayoutView;
    std::unique_ptr<CTestLayoutView> thirdOwner(third);
    damaged.AddView(third);
    EXPECT_TRUE(damaged.OnOpenDocument(cut));
    ASSERT_EQ(app.fakePrompts.shown.size(), 2u);
    EXPECT_NE(app.fakePrompts.shown[1].find("is damaged: reading stopped at byte"), std::string::npos)
        << app.fakePrompts.shown[1];
    EXPECT_NE(third->GetViewObject(), nullptr);

    // Save is offered for a modified form in edit mode, Save As whenever the layout view edits.
    EXPECT_FALSE(damaged.UpdateCommand(CHyperDoc::kSaveCommand).enabled);
    damaged.SetModifiedFlag(true);
    EXPECT_TRUE(damaged.UpdateCommand(CHyperDoc::kSaveCommand).enabled);
    EXPECT_TRUE(damaged.UpdateCommand(CHyperDoc::kSaveAsCommand).enabled);
    third->editMode = FALSE;
    EXPECT_FALSE(damaged.UpdateCommand(CHyperDoc::kSaveAsCommand).enabled);
    CHyperDoc::SetRecentFileHook(nullptr);
}

TEST(FormDocument, TemporaryFormFileGoesWithItsDocument) {
    QTemporaryDir folder;
    const std::string path = folder.filePath("~QMT1234.frm").toStdString();
    {
        CHyperDoc document;
        auto* view = new CTestLayoutView;
        std::unique_ptr<CTestLayoutView> owner(view);
        document.AddView(view);
        // The save has to succeed first, or the missing file at the end would prove nothing. The
        // inner block ends the document while the temporary folder still stands, so the folder's
        // own clean-up cannot be what removed the file.
        ASSERT_TRUE(document.DoSave(path));
        EXPECT_TRUE(QFile::exists(QString::fromStdString(path)));
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
}

TEST(FormDocument, TitleFromTheFrameObjectAndHelp) {
    CTestApp app;
    // The code page is remembered here and put back once the title has been read, so that later
    // tests do not inherit 1252. In 1252 the byte E9 is an e with an acute accent, which UTF-8
    // writes as C3 A9.
    const UINT codePage = nls::GetSystemCodePage();
    ASSERT_TRUE(nls::SetSystemCodePage(1252));
    auto* frame = new CHyperRunFrame;
    std::unique_ptr<CHyperRunFrame> owner(frame);
    auto* view = new CTestLayoutView;
    view->setParent(frame);
    frame->RegisterView(view);
    frame->SetActiveView(view);
    CHyperDoc document;
    document.AddView(view);
    frame->GetFrameObject()->Title = "Caf\xE9";
    document.SetTitle("ignored");
    EXPECT_EQ(document.GetTitle(), QString::fromUtf8("Caf\xC3\xA9"));
    nls::SetSystemCodePage(codePage);

    std::vector<DWORD> helped;
    CHyperRunFrame::SetHelpHandler([&](DWORD id) { helped.push_back(id); });
    frame->resize(300, 200);
    frame->show();
    AddBox(*view, CRect(10, 10, 100, 100));
    const QPoint over = view->GetViewportWidget()->mapToGlobal(QPoint(50, 50));
    // Takes a screen position; (50, 50) falls inside the box from 10 to 100, so the 0 belongs to
    // that object. The list then holds one entry with the value 0, which is not the same as an
    // empty list: the handler ran once.
    EXPECT_EQ(frame->OnHelpInfo(over), 0u) << "the object's help id is 0";
    EXPECT_EQ(helped, std::vector<DWORD>{0}) << "the shell's Help";
    CHyperRunFrame::SetHelpHandler(nullptr);
}

TEST(FormDocument, NewFrameOpensAtTheTopLeftAndCountsActivations) {
    CMDIFrameWnd main;
    main.resize(600, 400);
    main.show();
    struct CCountingFrame : CHyperRunFrame {
        void ActivateFrame(bool first) override { activations.push_back(first); }
        std::vector<bool> activations;
    };
    auto* frame = new CCountingFrame;
    main.AddChildFrame(frame);
    // Moved away before it is shown, so the position (0, 0) afterwards can only come from the
    // showing itself.
    frame->GetSubWindow()->move(80, 60);
    frame->GetSubWindow()->show();
    EXPECT_EQ(frame->GetSubWindow()->pos(), QPoint(0, 0));
    frame->MDIActivate();
    QApplication::processEvents();
    ASSERT_FALSE(frame->activations.empty());
    EXPECT_TRUE(frame->activations.front());
    EXPECT_FALSE(frame->IsFirstActivation());
}

TEST(ScrollView, BarsReportTheirCodesAndOnlyTheViewScrollsByWheel) {
    struct CRecordingScrollView : CScrollView {
        // Records without calling the base class. The position still reaches 107 below, so the
        // scrolling does not depend on this hook.
        void OnHScroll(UINT code, int position) override { codes.push_back({code, position}); }
        void OnWheelEvent(QWheelEvent*) override { ++wheels; }
        void OnDraw(CDC& dc) override { origins.push_back(dc.GetViewportOrg()); }
        std::vector<std::pair<UINT, int>> codes;
        std::vector<CPoint> origins;
        int wheels = 0;
    } view;
    view.resize(200, 100);
    view.show();
    view.SetScrollSizes(MM_TEXT, CSize(500, 50), CSize(100, 0), CSize(7, 0));
    ASSERT_TRUE(view.IsHorizontalBarShown());
    EXPECT_FALSE(view.IsVerticalBarShown());
    view.GetHorizontalBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    view.GetHorizontalBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    using Code = std::pair<UINT, int>;
    // Each action gives its own code and then SB_ENDSCROLL, both with the position already
    // reached: 0 + 7 = 7, then 7 + 100 = 107.
    EXPECT_EQ(view.codes, (std::vector<Code>{
                              {SB_LINEDOWN, 7}, {SB_ENDSCROLL, 7}, {SB_PAGEDOWN, 107}, {SB_ENDSCROLL, 107}}));
    EXPECT_EQ(view.GetScrollPosition(), CPoint(107, 0));

    // An angle of -120 is one wheel notch down. The override only counts it, so any movement would
    // have to come from the base class.
    QWheelEvent wheel(QPointF(50, 20), QPointF(50, 20), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.GetViewportWidget(), &wheel);
    EXPECT_EQ(view.wheels, 1);
    EXPECT_EQ(view.GetScrollPosition(), CPoint(107, 0)) << "the wheel scrolls only when the view does";

    (void)view.grab();
    ASSERT_FALSE(view.origins.empty());
    EXPECT_EQ(view.origins.back(), CPoint(-107, 0)) << "painting starts at minus the scroll position";
    // 9999 is cut to the total width less the visible width, which is 500 - 200 = 300 when the
    // client area is the full 200 wide.
    view.ScrollToPosition(CPoint(9999, 0));
    EXPECT_EQ(view.GetScrollPosition(), CPoint(500 - view.GetClientRect().Width(), 0)) << "kept in range";
}
