// The layout frame offscreen, built as the dialog editor's frame builds it (ruler bars from the profile's
// units, hidden until the first activation; the auto-save timer from the profile): first activation,
// the Ruler Bars command, the units menu, resizing, the pointer marks and the origin fed by the layout
// view, Grid Settings from the view, and the auto-save copies.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <functional>

#include "formmodel/formsettings.h"
#include "formmodel/ui/hyperctrl.h"
#include "formmodel/viewob.h"
#include "formviews/gridsettingsdlg.h"
#include "formviews/hyperframe.h"
#include "formviews/layoutcommands.h"
#include "formviews/zedavuvez.h"
#include "platform/registry/profile.h"
#include "platform/registry/registry.h"
#include "tests/formmodel/ui/formtest.h"
#include "tests/support/fakes.h"
#include "tests/support/qt/screenshots.h"

namespace {

// The layout view with the Grid Settings dialog driven by the test.
class CScriptedLayoutView : public CZedavUvez {
public:
    // Stands in for the user: it fills in the created dialog and ends it with OnOK or OnCancel. If
    // it is empty, the result the dialog has after Create is returned.
    std::function<void(CGridSetupDlg&)> script;

protected:
    // Create comes before the script because the script reaches the edit controls through
    // dialog.Edit. No modal loop runs here, so the command returns to the test as soon as the
    // script has finished.
    int RunGridSettings(CGridSetupDlg& dialog) override {
        dialog.Create();
        if (script) script(dialog);
        return dialog.result();
    }
};

// What the dialog editor's frame does when it is created: the rulers and the auto-save timer.
class CTestLayoutFrame : public CHyperFrame {
public:
    // The rulers take their units and the timer its interval from the profile, so the profile
    // store and the values a test wants must be in place before a frame is constructed.
    CTestLayoutFrame() {
        created = CreateRulerBars();
        StartAutoSaveTimer();
    }
    // Keeps the result of CreateRulerBars, which a constructor cannot return, for the check in
    // Open. The initialiser runs before the constructor body, so it does not overwrite the result.
    BOOL created = FALSE;
};

// Gives each test its own data folder, registry file and main window, so neither auto-save copies
// nor profile values pass from one test to the next.
class LayoutFrame : public testing::Test {
protected:
    // XDG_DATA_HOME is pointed at the temporary folder because copies of documents without a path
    // are written below it. Copies() looks in that same place.
    void SetUp() override {
        m_oldData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(data.Path()));
        SetProfileStore(&registry);
        main.resize(900, 700);
        main.show();
    }
    // The windows go first, while the profile store and the redirected data folder are still in
    // place, since deleting a frame also deletes its auto-save copy. subWindowList returns a list
    // of its own, so deleting windows does not disturb the loop. The documents are locals of the
    // test bodies and are destroyed before these windows.
    void TearDown() override {
        for (QMdiSubWindow* window : main.GetMdiArea()->subWindowList())
            delete window;
        SetProfileStore(nullptr);
        qputenv("XDG_DATA_HOME", m_oldData);
    }

    // Takes a frame through the steps of opening a document, in an order that matters: it joins
    // the main window first, because that gives it the sub-window resized below, then it gets its
    // view, and activation comes last because it is what shows the rulers. The document must
    // outlive the test's use of the frame; TearDown deletes the frame with its sub-window.
    CTestLayoutFrame* Open(CHyperDoc& document) {
        auto* frame = new CTestLayoutFrame;
        EXPECT_TRUE(frame->created);
        main.AddChildFrame(frame);
        // The frame creates its view through this factory. It has to make a CScriptedLayoutView,
        // because ViewOf casts to that type without a check.
        CCreateContext context{&document, nullptr, [] { return new CScriptedLayoutView; }};
        EXPECT_TRUE(frame->OnCreateClient(context));
        frame->GetSubWindow()->resize(520, 420);
        frame->InitialUpdateFrame(&document, true);
        frame->MDIActivate();
        QApplication::processEvents();
        return frame;
    }
    // An open frame with its view and both ruler controls.
    struct RulerParts {
        // The tests unpack this struct with structured bindings, so the order of the fields is
        // part of its use.
        CHyperFrame* frame;
        CZedavUvez* view;
        CRulerCtrl* horz;
        CRulerCtrl* vert;
    };
    RulerParts OpenWithRulers(CHyperDoc& document) {
        CHyperFrame* frame = Open(document);
        return {frame, ViewOf(frame), frame->GetHorzRuler()->GetRulerCtrl(),
                frame->GetVertRuler()->GetRulerCtrl()};
    }
    // The cast is unchecked and holds just for frames made by Open, whose factory supplies this
    // class.
    static CScriptedLayoutView* ViewOf(CHyperFrame* frame) {
        return static_cast<CScriptedLayoutView*>(frame->GetLayoutView());
    }
    // Bare file names of the copies made for documents without a path. A folder that does not
    // exist yet gives an empty list, so "nothing written" needs no case of its own.
    QStringList Copies() const {
        return QDir(QString::fromStdString(data.Path() + "/Ostrel/Tramvik/autosave")).entryList(QDir::Files);
    }

    // The order of these members matters. The application must exist before the main window and
    // outlive it, and the registry opens a file in the config folder declared above it.
    CTestApp app;
    CTempDir data;
    CTempDir config;
    CRegistry registry{config.File("registry.dat")};
    CMDIFrameWnd main;

private:
    QByteArray m_oldData;
};

// Paints the widget afresh into an image, so the result shows its present state without waiting
// for a paint event.
QRgb Pixel(QWidget* widget, int x, int y) {
    return widget->grab().toImage().pixel(x, y);
}

// Sends a move with no button held, which the view takes as plain hovering. Events are processed
// afterwards so that posted work is done before the test looks at the rulers.
void Move(QWidget* viewport, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QApplication::processEvents();
}

TEST_F(LayoutFrame, FirstActivationShowsRulersAndPutsTheViewInEditMode) {
    CHyperDoc document;
    CHyperFrame* frame = Open(document);
    CZedavUvez* view = ViewOf(frame);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(frame->GetPrimaryView(), view);
    EXPECT_TRUE(view->IsEditMode());
    EXPECT_TRUE(frame->GetHorzRuler()->isVisible());
    EXPECT_TRUE(frame->GetVertRuler()->isVisible());
    EXPECT_EQ(frame->GetHorzRuler()->height(), 19);
    EXPECT_EQ(frame->GetVertRuler()->width(), 16);
    EXPECT_EQ(GetDlgCtrlID(frame->GetHorzRuler()), 28552);
    EXPECT_EQ(GetDlgCtrlID(frame->GetVertRuler()), 28553);
    EXPECT_EQ(GetDlgCtrlID(frame->GetHorzRuler()->GetRulerCtrl()), 27959);
    const CRect inner = frame->GetInnerClientRect();
    // The vertical ruler takes its 16 pixels from the width and the horizontal one its 19 from the
    // height. Left and top are 0 whether the rulers are shown or not.
    EXPECT_EQ(inner, CRect(0, 0, frame->width() - 16, frame->height() - 19));
    EXPECT_EQ(view->size(), QSize(inner.Width(), inner.Height())) << "the view area is the inner client";
    // A new form takes its size from the inner client area. That first sizing is part of opening
    // and must not count as an edit, hence the check of the modified flag.
    EXPECT_EQ(frame->GetFrameObject()->Width, inner.Width());
    EXPECT_EQ(frame->GetFrameObject()->Height, inner.Height());
    EXPECT_FALSE(document.IsModified());
    const auto& open = GetFormSettings()->OpenFrames;
    EXPECT_NE(std::find(open.begin(), open.end(), frame), open.end());
    EXPECT_FALSE(frame->GetAutoSaveTimer().isActive()) << "no \"AutoSave\" value: no timer";

    // Minimising hides the form kit's bars, restoring and maximising show them again.
    QMdiSubWindow* window = frame->GetSubWindow();
    window->showMinimized();
    EXPECT_FALSE(frame->AreToolBarsShown());
    window->showNormal();
    EXPECT_TRUE(frame->AreToolBarsShown());
    // Minimised a second time so that maximising starts from hidden bars; otherwise the bars shown
    // by showNormal would already satisfy the check.
    window->showMinimized();
    window->showMaximized();
    EXPECT_TRUE(frame->AreToolBarsShown());
    EXPECT_EQ(frame->GetHorzRuler()->GetRulerCtrl()->GetUnits(), 100u);
}

TEST_F(LayoutFrame, RulerBarsCommandHidesAndRestoresKeepingTheFormArea) {
    CHyperDoc document;
    CHyperFrame* frame = Open(document);
    CZedavUvez* view = ViewOf(frame);
    // The form size is set first and the window fitted round it, which gives the view exactly 320
    // by 200 for the comparisons below.
    frame->GetFrameObject()->Width = 320;
    frame->GetFrameObject()->Height = 200;
    frame->FitFrameWindow();
    QApplication::processEvents();
    QMdiSubWindow* window = frame->GetSubWindow();
    const QSize outer = window->size();
    EXPECT_EQ(view->size(), QSize(320, 200));
    EXPECT_EQ(frame->UpdateCommand(CHyperFrame::kRulerBarsCommand).checked, std::optional<bool>(true));

    EXPECT_TRUE(frame->ExecuteCommand(CHyperFrame::kRulerBarsCommand));
    QApplication::processEvents();
    EXPECT_FALSE(frame->GetHorzRuler()->isVisible());
    EXPECT_FALSE(frame->GetVertRuler()->isVisible());
    // The window gives up the space of the rulers, 16 across and 19 down, so that the view inside
    // keeps its size.
    EXPECT_EQ(window->size(), outer - QSize(16, 19));
    EXPECT_EQ(view->size(), QSize(320, 200));
    EXPECT_EQ(frame->GetInnerClientRect(), CRect(0, 0, frame->width(), frame->height()));
    // The command stays enabled while the rulers are hidden, as it is also the way to bring them
    // back.
    const CCmdUI off = frame->UpdateCommand(CHyperFrame::kRulerBarsCommand);
    EXPECT_TRUE(off.enabled);
    EXPECT_EQ(off.checked, std::optional<bool>(false));

    EXPECT_TRUE(frame->ExecuteCommand(CHyperFrame::kRulerBarsCommand));
    QApplication::processEvents();
    EXPECT_TRUE(frame->GetHorzRuler()->isVisible());
    EXPECT_EQ(window->size(), outer);
    EXPECT_EQ(view->size(), QSize(320, 200));
    EXPECT_FALSE(document.IsModified()) << "the form area kept its size";
}

TEST_F(LayoutFrame, UnitsMenuSetsBothRulersAndTheProfile) {
    WriteProfileInt("Settings", "RulerUnits", 0); // damaged: read as inches
    CHyperDoc document;
    CHyperFrame* frame = Open(document);
    CRulerBar* horz = frame->GetHorzRuler();
    EXPECT_EQ(horz->GetRulerCtrl()->GetUnits(), 100u);
    // The caller owns the menu that CreateUnitsMenu returns.
    std::unique_ptr<QMenu> menu(horz->CreateUnitsMenu());
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), "&Inches");
    EXPECT_TRUE(menu->actions()[0]->isChecked());
    menu->actions()[1]->trigger(); // Centimeters: posted to the frame
    QApplication::processEvents();
    EXPECT_EQ(horz->GetRulerCtrl()->GetUnits(), 254u);
    EXPECT_EQ(frame->GetVertRuler()->GetRulerCtrl()->GetUnits(), 254u);
    // The default passed here is 0, so a value that had not been stored would fail the check
    // instead of passing as a default.
    EXPECT_EQ(GetProfileInt("Settings", "RulerUnits", 0), 254u);
    // The second menu comes from the other ruler, to show that a choice made on the horizontal one
    // is reflected in both.
    menu.reset(frame->GetVertRuler()->CreateUnitsMenu());
    EXPECT_FALSE(menu->actions()[0]->isChecked());
    EXPECT_TRUE(menu->actions()[1]->isChecked());
    // Puts pointer marks on the rulers for the screenshot.
    Move(ViewOf(frame)->GetViewportWidget(), QPoint(100, 80));
    testshots::Save(main, "formviews", "layoutframe-centimetres");
    // This time the command enters through the vertical ruler. It too must reach both rulers and
    // the profile, and again takes effect once events are processed.
    EXPECT_TRUE(frame->GetVertRuler()->OnCmdMsg(CRulerBar::kInchesCommand, CmdCode::Command, nullptr));
    QApplication::processEvents();
    EXPECT_EQ(horz->GetRulerCtrl()->GetUnits(), 100u);
    EXPECT_EQ(frame->GetVertRuler()->GetRulerCtrl()->GetUnits(), 100u);
    EXPECT_EQ(GetProfileInt("Settings", "RulerUnits", 0), 100u);
}

TEST_F(LayoutFrame, ResizingTheRestoredFrameResizesTheForm) {
    CHyperDoc document;
    CHyperFrame* frame = Open(document);
    QMdiSubWindow* window = frame->GetSubWindow();
    window->resize(window->size() + QSize(40, 30));
    QApplication::processEvents();
    const CRect inner = frame->GetInnerClientRect();
    EXPECT_EQ(frame->GetFrameObject()->Width, inner.Width());
    EXPECT_EQ(frame->GetFrameObject()->Height, inner.Height());
    EXPECT_TRUE(document.IsModified());

    // Cleared so that the check at the end judges maximising alone, not the resize above.
    document.SetModifiedFlag(false);
    const LONG width = frame->GetFrameObject()->Width;
    const LONG height = frame->GetFrameObject()->Height;
    window->showMaximized();
    QApplication::processEvents();
    // Makes sure the maximised frame really has more room than the form; without that, an
    // unchanged form size would prove nothing.
    EXPECT_GT(frame->width() - 16, width);
    EXPECT_EQ(frame->GetFrameObject()->Width, width) << "a maximised frame leaves the form's size";
    EXPECT_EQ(frame->GetFrameObject()->Height, height);
    EXPECT_FALSE(document.IsModified());
}

TEST_F(LayoutFrame, MouseMovesMarkTheRulersFocusLossClearsThemScrollingMovesTheOrigin) {
    CHyperDoc document;
    const auto [frame, view, horz, vert] = OpenWithRulers(document);
    QWidget* viewport = view->GetViewportWidget();
    // The strip is white here before any mark, so the black pixel found later can only come from
    // the mark.
    EXPECT_EQ(Pixel(horz, 71, 6), kWhite);
    Move(viewport, QPoint(53, 43));
    // A pointer mark is one pixel wide. The horizontal ruler adds 18 to the viewport's x, so 53
    // gives 71 to 72; the vertical one adds 2 to y, so 43 gives 45 to 46.
    EXPECT_EQ(horz->GetMarkRect(), CRect(71, 5, 72, 17));
    EXPECT_EQ(vert->GetMarkRect(), CRect(2, 45, 14, 46));
    EXPECT_EQ(Pixel(horz, 71, 6), kBlack) << "the mark inverts the white strip";
    frame->GetFrameObject()->Title = "Form1";
    // The title changes while the marks are up. The pixels read next show the vertical mark still
    // drawn and the pixels beside both marks still white.
    frame->GetFrameObject()->UpdateObject(FALSE, FALSE);
    EXPECT_EQ(Pixel(horz, 72, 6), kWhite);
    EXPECT_EQ(Pixel(vert, 3, 45), kBlack);
    EXPECT_EQ(Pixel(vert, 3, 46), kWhite);
    testshots::Save(main, "formviews", "layoutframe-inches");
    // y stays at 43 while x goes to 60, so the horizontal mark moves to 60 + 18 = 78 and the pixel
    // at 71 must turn white again.
    Move(viewport, QPoint(60, 43));
    EXPECT_EQ(Pixel(horz, 71, 6), kWhite) << "the old mark goes";
    EXPECT_EQ(Pixel(horz, 78, 6), kBlack);

    QFocusEvent focusOut(QEvent::FocusOut);
    // The focus event goes to the view itself, not to its viewport, which receives the mouse
    // events.
    QApplication::sendEvent(view, &focusOut);
    QApplication::processEvents();
    EXPECT_FALSE(horz->IsMarkShown());
    EXPECT_FALSE(vert->IsMarkShown());
    EXPECT_EQ(Pixel(horz, 78, 6), kWhite);

    // The form is made much larger than the window so that the scroll bars get a range. A scroll
    // bar limits setValue to its range, so without this the origin would stay at 0.
    view->GetViewObject()->ScrollBars = 1;
    view->GetViewObject()->ScrollWidth = 3000;
    view->GetViewObject()->ScrollHeight = 3000;
    view->SetFormSize(3000, 3000);
    QApplication::processEvents();
    view->GetHorizontalBar()->setValue(150);
    QApplication::processEvents();
    EXPECT_EQ(horz->GetOrigin(), 150u);
    // At 100 units to the inch an origin of 150 is 1.5 inches, so the first whole inch in sight,
    // and the first label, is 2.
    const ruler::Picture picture = horz->LayoutPicture(horz->GetStripRect());
    ASSERT_FALSE(picture.labels.empty());
    EXPECT_EQ(picture.labels[0].text, "2");
    view->GetVerticalBar()->setValue(40);
    QApplication::processEvents();
    EXPECT_EQ(vert->GetOrigin(), 40u);
}

TEST_F(LayoutFrame, ADragMarksItsRectangleOnTheRulersAndAZoomReachesThem) {
    CHyperDoc document;
    const auto [frame, view, horz, vert] = OpenWithRulers(document);
    QWidget* viewport = view->GetViewportWidget();
    view->SetFlags(0); // no snapping: the rectangle follows the pointer
    const CRect start(40, 40, 80, 60);
    // The qualified call picks the base class's AddObject, which takes a rectangle; the layout
    // view has an overload of its own that hides it.
    CHyperOb* object = view->CHyperRunView::AddObject(std::make_unique<CHyperOb>(), &start);
    // The press at 60,50 lies inside the object, so it starts a move. The pointer then goes to
    // 73,58, which is 13 across and 8 down.
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(60, 50));
    // Built by hand because the event must report the left button as held; Move sends none, which
    // would be hovering and not a drag.
    QMouseEvent drag(QEvent::MouseMove, QPointF(73, 58), viewport->mapToGlobal(QPointF(73, 58)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drag);
    CRect moved = start;
    moved.OffsetRect(13, 8);
    view->LPtoDPRect(moved, nullptr);
    // The horizontal ruler marks the left edge and width, the vertical one the top edge and height.
    EXPECT_EQ(horz->GetMarkRect(), CRect(moved.left + 18, 5, moved.right + 18, 17));
    EXPECT_EQ(vert->GetMarkRect(), CRect(2, moved.top + 2, 14, moved.bottom + 2));
    EXPECT_TRUE(horz->IsMarkShown());
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(73, 58));
    CRect placed;
    // After the release the object itself has moved by the same 13 and 8 and kept its size of 40
    // by 20.
    EXPECT_EQ(object->GetRect(placed, nullptr), CRect(53, 48, 93, 68));

    view->GetViewObject()->ScrollBars = 1;
    view->GetViewObject()->ScrollWidth = 3000;
    view->GetViewObject()->ScrollHeight = 3000;
    view->SetZoom(150, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(horz->GetZoom(), 150u);
    EXPECT_EQ(vert->GetZoom(), 150u);
    CPoint origin(0, 0);
    // Turns the view's top left pixel into form units, which tells how far the zoom has scrolled
    // the form. It has to be above 0 across, or the origin check below would hold for an
    // unscrolled view too.
    view->DPtoLP(origin);
    EXPECT_GT(origin.x, 0);
    // The ruler's origin is in zoomed pixels: a form x of 40 at 150 percent gives 60. The division
    // truncates, so 41 gives 61.
    EXPECT_EQ(horz->GetOrigin(), unsigned(150 * origin.x / 100));
    EXPECT_EQ(vert->GetOrigin(), unsigned(150 * origin.y / 100));
}

TEST_F(LayoutFrame, GridSettingsFromTheView) {
    CHyperDoc document;
    CHyperFrame* frame = Open(document);
    CScriptedLayoutView* view = ViewOf(frame);
    view->GetViewObject()->ScrollBars = 1;
    view->GetViewObject()->ScrollWidth = 300;
    view->GetViewObject()->ScrollHeight = 200;
    view->SetFormSize(300, 200);
    auto box = std::make_unique<CHyperOb>();
    // The right edge at 330 lies 30 units beyond the form's width of 300, which gives the dialog's
    // OK something to pull inside.
    const CRect outside(280, 10, 330, 40);
    CHyperOb* object = static_cast<CHyperRunView*>(view)->AddObject(std::move(box), &outside);
    // Changes the property without applying it through SetFormSize. If cancelling applied
    // anything, the total width would become 400 instead of staying 300.
    view->GetViewObject()->ScrollWidth = 400;
    document.SetModifiedFlag(false);

    view->script = [](CGridSetupDlg& dialog) { dialog.OnCancel(); };
    // The command returns TRUE after a cancel as well: it reports that the command was handled,
    // not that something changed.
    EXPECT_TRUE(view->ExecuteCommand(layoutcmd::kGridSettings));
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(view->GetTotalSize().cx, 300);

    view->script = [](CGridSetupDlg& dialog) {
        dialog.Edit(CGridSetupDlg::kWidthEdit)->setText("16");
        dialog.Edit(CGridSetupDlg::kHeightEdit)->setText("8");
        dialog.OnOK();
    };
    view->GetViewObject()->ScrollWidth = 320;
    EXPECT_TRUE(view->ExecuteCommand(layoutcmd::kGridSettings));
    // The grid is packed into one number, the height 8 in the high word and the width 16,
    // hexadecimal 10, in the low word.
    EXPECT_EQ(view->GetGridSize(), 0x00080010u);
    EXPECT_EQ(view->GetTotalSize().cx, 320) << "the form size is set again";
    CRect rect;
    object->GetRect(rect, nullptr);
    EXPECT_LE(rect.right, 320) << "objects are pulled inside";
    EXPECT_TRUE(document.IsModified());
}

TEST(AutoSaveName, TildeBeforeTheFileName) {
    CHyperFrame frame;
    // The tilde goes after the last separator, be it a slash or a backslash, even when both occur
    // in one path. With no separator it goes to the very front, so an empty path gives the tilde
    // alone.
    const std::pair<std::string, std::string> cases[] = {
        {"form1", "~form1"},
        {"/x/y/form1", "/x/y/~form1"},
        {"C:\\x\\y\\form1", "C:\\x\\y\\~form1"},
        {"/x\\y/form1", "/x\\y/~form1"},
        {"", "~"},
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(frame.GetAutoSaveName(&path), name) << path;
    // Without an argument the name is taken from the active document, which this bare frame does
    // not have.
    EXPECT_EQ(frame.GetAutoSaveName(), "") << "no active document";
}

TEST_F(LayoutFrame, AutoSaveWritesACopyOfAModifiedDocumentOnly) {
    WriteProfileInt("Settings", "AutoSave", 1);
    CHyperDoc document;
    CHyperFrame* frame = Open(document);
    EXPECT_TRUE(frame->GetAutoSaveTimer().isActive());
    // The profile value is in seconds and the timer's interval in milliseconds.
    EXPECT_EQ(frame->GetAutoSaveTimer().interval(), 1000);
    WriteProfileInt("Settings", "AutoSave", 3000000); // longer than a timer runs: the longest it can
    frame->StartAutoSaveTimer();
    // 3000000 seconds would be 3000000000 milliseconds, more than an int holds (2147483647). The
    // value is therefore cut to 2147483 whole seconds before it is multiplied.
    EXPECT_EQ(frame->GetAutoSaveTimer().interval(), 2147483 * 1000);
    WriteProfileInt("Settings", "AutoSave", 1);
    // Calling this again rereads the profile and replaces the interval, so the timer is back at
    // one second for the waits below.
    frame->StartAutoSaveTimer();
    // Longer than the interval, so the timer has fired by now and the empty folder is due to the
    // document being unmodified.
    QTest::qWait(1200);
    EXPECT_TRUE(Copies().isEmpty()) << "an unmodified document writes nothing";

    document.SetModifiedFlag(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Copies().isEmpty(); }, 3000));
    ASSERT_EQ(Copies().size(), 1);
    EXPECT_TRUE(Copies()[0].startsWith('~'));
    EXPECT_TRUE(document.IsModified()) << "a copy is not a save";
    // The copy's name must not become the document's path, or the next ordinary save would go to
    // the copy.
    EXPECT_EQ(document.GetPathName(), "");
    EXPECT_EQ(QString::fromStdString(frame->GetWrittenCopy()).section('/', -1), Copies()[0]);

    RegisterFormControlClasses(); // what the program does at start-up: the reader creates classes by name
    CHyperDoc reread;
    auto* view = new CZedavUvez;
    // Declared after the document, so the view is destroyed before the document it was added to.
    std::unique_ptr<CZedavUvez> owner(view);
    reread.AddView(view);
    EXPECT_TRUE(reread.OnOpenDocument(frame->GetWrittenCopy()));
    EXPECT_TRUE(app.fakePrompts.shown.empty())
        << "the copy reads back as a whole form file: " << testing::PrintToString(app.fakePrompts.shown);
}

TEST_F(LayoutFrame, EachFrameDeletesOnlyItsOwnCopy) {
    CHyperDoc first, second;
    CHyperFrame* one = Open(first);
    CHyperFrame* two = Open(second);
    first.SetModifiedFlag(true);
    second.SetModifiedFlag(true);
    // Called directly instead of waiting for the timer. Neither document has a path, so the two
    // copies land in the same folder and need different names.
    one->OnAutoSave();
    two->OnAutoSave();
    ASSERT_EQ(Copies().size(), 2) << "two documents, two copies";
    const std::string kept = two->GetWrittenCopy();
    // The copies already exist when the setting goes to 0; removing a copy when its frame closes
    // must not depend on auto-saving still being on.
    WriteProfileInt("Settings", "AutoSave", 0); // turned off meanwhile
    // Deleting the sub-window takes its frame along, and with it the copy the frame wrote. The
    // second frame stays open, so its copy has to remain.
    delete one->GetSubWindow();
    EXPECT_EQ(Copies(), QStringList{QString::fromStdString(kept).section('/', -1)});
}

TEST_F(LayoutFrame, AnOrdinarySaveDeletesTheCopyAndAFailedCopyLeavesNoFile) {
    QDir folder(QString::fromStdString(data.Path()));
    folder.mkdir("forms");
    const std::string path = data.Path() + "/forms/form1.frm";
    const std::string users = data.Path() + "/forms/~mine";
    // A file of the user's that also starts with a tilde, in the same folder. It must survive, so
    // a frame has to delete exactly the file it wrote and not go by the tilde.
    WriteFileBytes(users, "the user's own file");
    CHyperDoc document;
    CHyperFrame* frame = Open(document);
    // The save gives the document a path. From then on its copy goes beside the file as
    // ~form1.frm, not to the data folder.
    ASSERT_TRUE(document.DoSave(path));
    document.SetModifiedFlag(true);
    frame->OnAutoSave();
    const std::string copy = data.Path() + "/forms/~form1.frm";
    EXPECT_EQ(frame->GetWrittenCopy(), copy);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(copy)));
    EXPECT_EQ(document.GetPathName(), path);
    ASSERT_TRUE(document.DoSave(path));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(copy)));
    EXPECT_EQ(ReadFileBytes(users), "the user's own file");

    // A folder that cannot be written: nothing is left, the failure is told, the document stays modified.
    document.SetPathName(data.Path() + "/gone/form2.frm", false);
    document.SetModifiedFlag(true);
    frame->OnAutoSave();
    // A failed copy must not create the missing folder either.
    EXPECT_FALSE(QDir(QString::fromStdString(data.Path() + "/gone")).exists());
    EXPECT_TRUE(document.IsModified());
    ASSERT_EQ(app.fakePrompts.shown.size(), 1u);
    EXPECT_NE(app.fakePrompts.shown[0].find("could not be saved"), std::string::npos);

    CHyperDoc pathless;
    CHyperFrame* other = Open(pathless);
    // A plain file takes the place of the data folder. No folder can be created below a file,
    // whatever the permissions, so writing the copy is bound to fail.
    WriteFileBytes(data.Path() + "/notafolder", "x");
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(data.Path() + "/notafolder"));
    pathless.SetModifiedFlag(true);
    other->OnAutoSave();
    EXPECT_EQ(other->GetWrittenCopy(), "");
    EXPECT_TRUE(pathless.IsModified());
    // The count includes the message from the first failure, so this failure adds exactly one.
    EXPECT_EQ(app.fakePrompts.shown.size(), 2u);
}

} // namespace
