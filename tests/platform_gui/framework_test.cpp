/*
 * Exercises the application framework from plain rectangles up to whole dialogs. Most of the
 * command tests watch a command travel from the active view to its document and on to the
 * application, with handlers that write into a shared log so that the order can be compared.
 * MdiFixture supplies a main frame and a document template for the tests that need documents.
 * Other tests cover registered messages, menus and accelerators built from text, message boxes and
 * template dialogs. Events are pumped by hand, as the tests run no main event loop.
 */
#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/framework/dialog.h"
#include "platform/framework/docview.h"
#include "platform/framework/geometry.h"
#include "platform/framework/menus.h"
#include "platform/framework/prompts.h"
#include "platform/framework/qtgeometry.h"
#include "tests/support/fakes.h"

namespace {

// The ids differ in who handles them: ID_VIEWCMD has handlers in the view, the document and the
// application, ID_DOCCMD and ID_APPCMD in one place each, ID_UNHANDLED in none, and ID_DECIDED
// also has an update handler.
enum : UINT {
    ID_VIEWCMD = 40001,
    ID_APPCMD = 40002,
    ID_UNHANDLED = 40003,
    ID_DECIDED = 40004,
    ID_DOCCMD = 40005
};

// Objects hold this by reference and documents write to it even while being destroyed, so it must
// outlive them all.
struct Log {
    std::vector<std::string> calls;
};

class TestDoc : public CDocument {
public:
    explicit TestDoc(Log& log) : m_log(log) {
        OnCommand(ID_DOCCMD, [this] { m_log.calls.push_back("doc"); });
        OnCommand(ID_VIEWCMD, [this] { m_log.calls.push_back("doc-view-cmd"); });
    }
    // Leaves a trace in the log, so a test can tell a document that was deleted from one merely
    // taken off the template's list.
    ~TestDoc() override { m_log.calls.push_back("doc deleted"); }

private:
    Log& m_log;
};

class TestView : public CView {
public:
    explicit TestView(Log& log) : m_log(log) {
        OnCommand(ID_VIEWCMD, [this] { m_log.calls.push_back("view"); });
    }
    void OnInitialUpdate() override {
        ++initialUpdates;
        CView::OnInitialUpdate();
    }
    // Keeps only the latest hint, so a test can see that an update reached the view.
    void OnUpdate(CView*, LPARAM hint, void*) override { lastHint = hint; }
    int initialUpdates = 0;
    LPARAM lastHint = -1;

private:
    Log& m_log;
};

class TestApp : public CWinApp {
public:
    explicit TestApp(Log& log) : m_log(log) {
        OnCommand(ID_VIEWCMD, [this] { m_log.calls.push_back("app-view-cmd"); });
        OnCommand(ID_APPCMD, [this] { m_log.calls.push_back("app"); });
        OnCommand(ID_DECIDED, [this] { m_log.calls.push_back("decided"); });
        // A single flag drives the enabled state, the check mark and the text, so one change lets
        // a test see all three follow.
        OnUpdateCommand(ID_DECIDED, [this](CCmdUI& ui) {
            ui.Enable(allow);
            ui.SetCheck(allow ? 1 : 0);
            ui.SetText(allow ? "On" : "Off");
        });
    }
    bool allow = false;

private:
    Log& m_log;
};

// The log is declared before the application, so it is built first and destroyed last. The frame
// is a plain pointer, because the destructor has to close the documents before deleting it.
struct MdiFixture {
    Log log;
    TestApp app{log};
    CMDIFrameWnd* frame = new CMDIFrameWnd;
    CMultiDocTemplate* tmpl = nullptr;
    TestView* lastView = nullptr;
    MdiFixture() {
        app.SetMainWnd(frame);
        auto t = std::make_unique<CMultiDocTemplate>(
            128, [this] { return std::make_unique<TestDoc>(log); }, [] { return new CMDIChildWnd; },
            [this] { return lastView = new TestView(log); });
        // The pointer is taken before the template moves into the application, which owns it from
        // then on.
        tmpl = t.get();
        app.AddDocTemplate(std::move(t));
        frame->resize(800, 600);
        frame->show();
    }
    ~MdiFixture() {
        for (auto& t : app.GetDocTemplates())
            t->CloseAllDocuments();
        delete frame;
    }
};

} // namespace

TEST(Geometry, RectanglesHaveExclusiveRightAndBottom) {
    CRect r(10, 20, 110, 70);
    EXPECT_EQ(r.Width(), 100);
    EXPECT_EQ(r.Height(), 50);
    EXPECT_TRUE(r.PtInRect({10, 20}));
    EXPECT_FALSE(r.PtInRect({110, 20}));
    EXPECT_FALSE(r.PtInRect({10, 70}));
    // The centre is the mean of opposite edges: (10 + 110) / 2 is 60 and (20 + 70) / 2 is 45.
    EXPECT_EQ(r.CenterPoint(), CPoint(60, 45));
    CRect i;
    // The overlap takes the larger left and top and the smaller right and bottom, which gives 100,
    // 60, 110, 70.
    EXPECT_TRUE(i.IntersectRect(r, CRect(100, 60, 200, 200)));
    EXPECT_EQ(i, CRect(100, 60, 110, 70));
    EXPECT_FALSE(i.IntersectRect(r, CRect(110, 20, 120, 30))); // touching edges do not overlap
    EXPECT_TRUE(i.IsRectNull());
    CRect u;
    // An empty rectangle adds nothing to a union; counting it as a point at the origin would
    // stretch the result to (0, 0).
    u.UnionRect(r, CRect());
    EXPECT_EQ(u, r);
    CRect n(5, 5, 1, 2);
    // Swaps the edges that are the wrong way round, here both pairs.
    n.NormalizeRect();
    EXPECT_EQ(n, CRect(1, 2, 5, 5));
    EXPECT_EQ(ToQRect(r), QRect(10, 20, 100, 50));
    EXPECT_EQ(FromQRect(QRect(10, 20, 100, 50)), r);
    EXPECT_EQ(ToQRect(r).right(), 109); // Qt's right is inclusive
}

TEST(Framework, CommandRoutingAndUpdateHandlers) {
    MdiFixture f;
    CDocument* doc = f.tmpl->OpenNewDocument();
    ASSERT_NE(doc, nullptr);
    // The route starts from the active child, so the checks below mean nothing unless the new
    // document's frame is active.
    ASSERT_EQ(f.frame->MDIGetActive(), f.lastView->GetParentFrame());

    // The view, the document and the application all handle ID_VIEWCMD: the view runs first.
    EXPECT_TRUE(f.frame->SendCommand(ID_VIEWCMD));
    EXPECT_TRUE(f.frame->SendCommand(ID_DOCCMD));
    EXPECT_TRUE(f.frame->SendCommand(ID_APPCMD));
    // One entry for each command shows that the route ends at the first handler: neither the
    // document nor the application adds its own entry for ID_VIEWCMD.
    EXPECT_EQ(f.log.calls, (std::vector<std::string>{"view", "doc", "app"}));

    // A command without a handler anywhere is disabled and does not run.
    EXPECT_FALSE(f.frame->UpdateCommand(ID_UNHANDLED).enabled);
    EXPECT_FALSE(f.frame->SendCommand(ID_UNHANDLED));
    EXPECT_TRUE(f.frame->UpdateCommand(ID_APPCMD).enabled);

    // An update handler decides, whatever the command handler.
    EXPECT_FALSE(f.frame->UpdateCommand(ID_DECIDED).enabled);
    // Sending asks the update handler first, so a disabled command does not run even though its
    // handler exists.
    EXPECT_FALSE(f.frame->SendCommand(ID_DECIDED));
    f.app.allow = true;
    EXPECT_TRUE(f.frame->SendCommand(ID_DECIDED));
    EXPECT_EQ(f.log.calls.back(), "decided");

    // Idle updating drives the actions of menus and tool bars.
    QAction* decided = f.frame->GetActions().Get(ID_DECIDED);
    QAction* unhandled = f.frame->GetActions().Get(ID_UNHANDLED);
    f.app.allow = false;
    // The flag alone changes nothing on screen; the idle step asks the update handlers and copies
    // their answers into the actions.
    f.app.OnIdle(0);
    EXPECT_FALSE(decided->isEnabled());
    EXPECT_FALSE(decided->isChecked());
    EXPECT_EQ(decided->text(), "Off");
    EXPECT_FALSE(unhandled->isEnabled());
    f.app.allow = true;
    f.app.OnIdle(0);
    EXPECT_TRUE(decided->isEnabled());
    EXPECT_TRUE(decided->isChecked());
    EXPECT_EQ(decided->text(), "On");
    // Triggering the action runs the command along the route.
    decided->trigger();
    EXPECT_EQ(f.log.calls.back(), "decided");

    // Without an active frame the view's command falls through to the application.
    f.tmpl->CloseAllDocuments();
    EXPECT_EQ(f.frame->MDIGetActive(), nullptr);
    // Closing the documents has written to the log, so it is emptied before the next comparison.
    f.log.calls.clear();
    EXPECT_TRUE(f.frame->SendCommand(ID_VIEWCMD));
    EXPECT_EQ(f.log.calls, (std::vector<std::string>{"app-view-cmd"}));
    // The only handler of this command went away with the document.
    EXPECT_FALSE(f.frame->UpdateCommand(ID_DOCCMD).enabled);
}

TEST(Framework, IdleHandlerRunsWhenTheEventLoopWaits) {
    MdiFixture f;
    QAction* a = f.frame->GetActions().Get(ID_DECIDED);
    // The flag is set before the idle handler is installed, so the first idle pass can already
    // enable the action.
    f.app.allow = true;
    f.app.InstallIdleHandler();
    // Let the event loop go idle; poll with a generous bound so a loaded machine does not fail the test.
    for (int i = 0; i < 250 && !a->isEnabled(); ++i) {
        // The inner loop has nothing to do until its timer fires, which gives the idle handler its
        // chance. At 20 ms a round, 250 rounds make five seconds at most.
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    EXPECT_TRUE(a->isEnabled());
}

TEST(Framework, TemplateOpensDocumentWithViewInMdiChild) {
    MdiFixture f;
    CDocument* doc = f.tmpl->OpenNewDocument();
    ASSERT_NE(doc, nullptr);
    doc->SetTitle("Strings (General)");
    TestView* view = f.lastView;
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDocument(), doc);
    EXPECT_EQ(view->initialUpdates, 1);
    EXPECT_EQ(doc->GetDocTemplate(), f.tmpl);
    EXPECT_EQ(f.tmpl->GetDocuments(), std::vector<CDocument*>{doc});
    CMDIChildWnd* child = view->GetParentFrame();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetActiveView(), view);
    EXPECT_EQ(child->GetMDIFrame(), f.frame);
    ASSERT_NE(child->GetSubWindow(), nullptr);
    EXPECT_EQ(child->GetSubWindow()->mdiArea(), f.frame->GetMdiArea());
    EXPECT_EQ(child->GetSubWindow()->windowTitle(), "Strings (General)");
    EXPECT_TRUE(child->GetSubWindow()->isVisible());
    child->MDIMaximize();
    EXPECT_TRUE(child->GetSubWindow()->isMaximized());
    // The null argument names no sending view, so no view is left out of the update.
    doc->UpdateAllViews(nullptr, 7);
    EXPECT_EQ(view->lastHint, 7);

    // A second document gets its own frame; closing a frame closes and deletes its document.
    CDocument* doc2 = f.tmpl->OpenNewDocument();
    ASSERT_NE(doc2, nullptr);
    EXPECT_EQ(f.frame->GetChildFrames().size(), 2u);
    // The newest document is the active one, and lastView now points to its view because the
    // template's factory overwrites it.
    EXPECT_EQ(f.frame->MDIGetActive(), f.lastView->GetParentFrame());
    f.lastView->GetParentFrame()->GetSubWindow()->close();
    // Deletion after a close is deferred and no main loop is running, so the pending deletions are
    // carried out here before anything is counted.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(f.tmpl->GetDocuments(), std::vector<CDocument*>{doc});
    EXPECT_EQ(std::count(f.log.calls.begin(), f.log.calls.end(), "doc deleted"), 1);
    EXPECT_EQ(f.frame->GetChildFrames().size(), 1u);
}

TEST(Framework, RegisteredMessagesReachTheMessageMap) {
    UINT progress = RegisterWindowMessage("Global Progress Message");
    UINT status = RegisterWindowMessage("Global Status Message");
    // Windows hands out registered message numbers from 0xC000 upwards, which keeps them clear of
    // fixed message numbers.
    EXPECT_GE(progress, 0xC000u);
    EXPECT_NE(progress, status);
    // The same name gives the same number again, which lets separate parts of a program agree on a
    // message by name alone.
    EXPECT_EQ(RegisterWindowMessage("Global Progress Message"), progress);

    CWndT<QWidget> target;
    std::vector<std::pair<WPARAM, LPARAM>> got;
    target.OnMessage(progress, [&](WPARAM w, LPARAM l) {
        got.emplace_back(w, l);
        return LRESULT(42);
    });
    // SendMessage runs the handler before it returns and passes back its result.
    EXPECT_EQ(SendMessage(&target, progress, 5, 6), 42);
    EXPECT_EQ(SendMessage(&target, status, 1, 1), 0); // no handler
    // Posted from a worker thread, delivered on the target's thread.
    QThread* worker = QThread::create([&] { PostMessage(&target, progress, 50, -1); });
    worker->start();
    // After the wait the message is certainly queued and the worker no longer uses the captured
    // locals. The processEvents call further down then delivers it on this thread.
    worker->wait();
    delete worker;
    QApplication::processEvents();
    EXPECT_EQ(got, (std::vector<std::pair<WPARAM, LPARAM>>{{5, 6}, {50, -1}}));
}

TEST(Framework, MenusFromDescriptionsAndAccelerators) {
    CWinApp app;
    CMDIFrameWnd frame;
    app.SetMainWnd(&frame);
    bool ran = false;
    app.OnCommand(57600, [&] { ran = true; });
    // The raw string passes the backslash and the t to the parser as two characters, and the check
    // on the first item expects a real tab. The text also mixes BEGIN and END with braces, and
    // names one item by a string number.
    const char* description = R"(
        // the main menu
        POPUP "&File"
        BEGIN
            MENUITEM "&New\tCtrl+N", 57600
            MENUITEM SEPARATOR
            MENUITEM 3161, 57602
            POPUP "Align"
            {
                MENUITEM "&Single file...", 33009 GRAYED
            }
        END
        POPUP "&Help"
        BEGIN
            MENUITEM "&About", 57664
        END)";
    std::string error;
    ASSERT_TRUE(BuildMenuBar(frame.menuBar(), description, frame.GetActions(), &error)) << error;
    QList<QAction*> tops = frame.menuBar()->actions();
    ASSERT_EQ(tops.size(), 2);
    EXPECT_EQ(tops[0]->text(), "&File");
    QList<QAction*> file = tops[0]->menu()->actions();
    ASSERT_EQ(file.size(), 4);
    EXPECT_EQ(file[0]->text(), "&New\tCtrl+N");
    EXPECT_EQ(file[0]->iconText(), "New"); // what a tool bar button shows
    EXPECT_TRUE(file[1]->isSeparator());
    EXPECT_EQ(file[2]->text(), "7-bit ASCII"); // text from the string table
    EXPECT_EQ(file[2], frame.GetActions().Find(57602));
    // Items in a nested popup are registered in the same action list as those at the top.
    EXPECT_EQ(file[3]->menu()->actions().at(0), frame.GetActions().Find(33009));

    // Command 57600 has a handler and 57664 has none, which is what decides their states here.
    frame.UpdateCommandUI();
    EXPECT_TRUE(frame.GetActions().Find(57600)->isEnabled());
    EXPECT_FALSE(frame.GetActions().Find(57664)->isEnabled());
    frame.GetActions().Find(57600)->trigger();
    EXPECT_TRUE(ran);

    // Popups count from 0, so index 1 picks "&Help" out of the same description.
    auto popup = BuildPopupMenu(description, 1, frame.GetActions());
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->actions().at(0)->text(), "&About");

    // The four faults are an item without a command, a missing END, an unclosed string and an END
    // with nothing open. Each must fail and leave a message.
    for (const char* bad :
         {"POPUP \"x\" BEGIN MENUITEM \"y\" END", "POPUP \"x\" BEGIN", "MENUITEM \"a", "END"}) {
        QMenuBar bar;
        EXPECT_FALSE(BuildMenuBar(&bar, bad, frame.GetActions(), &error)) << bad;
        EXPECT_FALSE(error.empty());
    }

    std::vector<std::string> badLines;
    // The comment line is skipped, and a tab separates as well as a space. Lines that cannot be
    // read are collected in badLines without stopping the rest, so four entries remain.
    auto table = ParseAcceleratorTable(
        "# keys\nF7 33024\nCtrl+C 57634\nCtrl+Ins 57634\nShift+Del\t57635\nnonsense\nF8 x\n", &badLines);
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table[0].key, QKeySequence(Qt::Key_F7));
    EXPECT_EQ(table[0].command, 33024u);
    EXPECT_EQ(table[3].key, QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    EXPECT_EQ(badLines, (std::vector<std::string>{"nonsense", "F8 x"}));
    ApplyAccelerators(frame.GetActions(), table);
    // No menu here mentions 57634, so applying the table has to create its action. Ctrl+C and
    // Ctrl+Ins both lead to it, and the second key must not replace the first.
    EXPECT_EQ(frame.GetActions().Find(57634)->shortcuts().size(), 2);
}

TEST(Framework, ContextMenuRoutesToItsTargetFirst) {
    CWinApp app;
    CMDIFrameWnd frame;
    app.SetMainWnd(&frame);
    CCmdTarget view;
    std::vector<std::string> calls;
    view.OnCommand(33022, [&] { calls.push_back("view"); });
    app.OnCommand(33022, [&] { calls.push_back("app"); });
    app.OnCommand(33021, [&] { calls.push_back("app21"); });
    // The states are already right after construction, without an idle step. The target is asked
    // first and the application second, so "&Fin" is enabled through the application while the
    // last item finds no handler.
    CContextMenu menu(
        "POPUP \"x\" BEGIN MENUITEM \"&Lock\", 33022\nMENUITEM \"&Fin\", 33021\nMENUITEM \"U\", 33024 END", 0,
        &view);
    QList<QAction*> items = menu.GetMenu()->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_TRUE(items[0]->isEnabled());
    EXPECT_TRUE(items[1]->isEnabled());
    EXPECT_FALSE(items[2]->isEnabled());
    items[0]->trigger();
    items[1]->trigger();
    EXPECT_EQ(calls, (std::vector<std::string>{"view", "app21"}));
}

TEST(Framework, MessageBoxesGoThroughThePrompts) {
    CTestApp ctx;
    // Only one answer is queued, and the second box, which finds none left, gets IDOK.
    ctx.fakePrompts.answers = {IDNO};
    EXPECT_EQ(AfxMessageBox("Do you want to save?", MB_YESNOCANCEL), IDNO);
    EXPECT_EQ(AfxMessageBox(3161u), IDOK);
    EXPECT_EQ(ctx.fakePrompts.shown, (std::vector<std::string>{"Do you want to save?", "7-bit ASCII"}));

    // Off the user-interface thread the Qt prompts show nothing and answer cautiously.
    CQtPrompts qt;
    int answers[3] = {};
    QThread* worker = QThread::create([&] {
        answers[0] = qt.MessageBox("x", MB_YESNOCANCEL);
        answers[1] = qt.MessageBox("x", MB_YESNO);
        answers[2] = qt.MessageBox("x", MB_OK);
    });
    worker->start();
    // The answers are read only after the worker has ended, so the two threads never touch the
    // array together.
    worker->wait();
    delete worker;
    EXPECT_EQ(answers[0], IDCANCEL);
    EXPECT_EQ(answers[1], IDNO);
    EXPECT_EQ(answers[2], IDOK);
}

TEST(Framework, DialogFromTemplateRunsOkAndCancel) {
    class Dlg : public CDialog {
    public:
        Dlg() : CDialog(3085) {
            CDlgTemplate t;
            t.caption = "Test";
            t.cx = 200;
            t.cy = 100;
            // The ids 1 and 2 are IDOK and IDCANCEL, so these buttons close the dialog without any
            // handler in the class.
            t.controls = {{1, CtlKind::DefButton, "OK", 140, 80, 50, 14, {}},
                          {2, CtlKind::Button, "Cancel", 80, 80, 50, 14, {}},
                          {1000, CtlKind::Edit, "abc", 10, 10, 100, 12, {}}};
            SetTemplate(t);
        }
        bool OnInitDialog() override {
            ++inits;
            return true;
        }
        // The value is copied before the verdict is returned, so it changes even when the exchange
        // is refused. Returning false keeps the dialog open.
        bool DoDataExchange(bool save) override {
            if (save) value = static_cast<QLineEdit*>(GetDlgItem(1000))->text();
            return valid;
        }
        int inits = 0;
        bool valid = true;
        QString value;
    } dlg;
    dlg.Create();
    EXPECT_EQ(dlg.inits, 1);
    EXPECT_EQ(dlg.windowTitle(), "Test");
    CDialogUnits du(dlg.font());
    QWidget* edit = dlg.GetDlgItem(1000);
    ASSERT_NE(edit, nullptr);
    // Positions are converted from dialog units by the dialog's font. The width is the difference
    // between two converted edges, 110 and 10, not a converted 100, so the rounding falls on the
    // edges.
    EXPECT_EQ(edit->geometry(), QRect(du.X(10), du.Y(10), du.X(110) - du.X(10), du.Y(22) - du.Y(10)));
    dlg.valid = false;
    static_cast<QPushButton*>(dlg.GetDlgItem(1))->click(); // refused by data exchange: stays open
    EXPECT_TRUE(dlg.isVisible());
    dlg.valid = true;
    static_cast<QPushButton*>(dlg.GetDlgItem(1))->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), IDOK);
    EXPECT_EQ(dlg.value, "abc");
    // The same object is opened again after closing, and the result of the first run is replaced
    // when Cancel is clicked.
    dlg.Create();
    EXPECT_EQ(dlg.inits, 1); // initialised once
    static_cast<QPushButton*>(dlg.GetDlgItem(2))->click();
    EXPECT_EQ(dlg.result(), IDCANCEL);
}
