// Start-up, login, plug-in registration, placement, the worker thread behind its progress dialog, and
// the picture of the main window.
#include <gtest/gtest.h>

#include <QDockWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <unistd.h>

#include "model/languagelist.h"
#include "model/logging.h"
#include "parsing/script/passprogress.h"
#include "project/findreplace.h"
#include "resources/stringids.h"
#include "shell/mainframe.h"
#include "shell/optionsdialog.h"
#include "shell/outputbar.h"
#include "shell/pluginclass.h"
#include "shell/workerthread.h"
#include "tests/platform/comserver/testserver.h"
#include "tests/shell/shelltest.h"

using namespace shelltest;

namespace {

class AppTest : public ::testing::Test {
protected:
    void TearDown() override { Settle(); }
    // An application whose plug-in counts as registered, logging in as `name`.
    std::unique_ptr<CTramvikApp> MakeApp(const std::string& name = "Marta") {
        RegisterClassKeys(kParserPluginClass);
        auto app = std::make_unique<CTramvikApp>();
        app->showSplash = false;
        app->runLogin = ScriptedLogin(name);
        return app;
    }
    ScopedRegistry m_registry;
};

int CountKeys(const std::vector<std::string>& names) {
    return static_cast<int>(names.size());
}

} // namespace

TEST_F(AppTest, StartUpReachesTheMainWindowWithItsBarsAndTitle) {
    auto app = MakeApp("Marta Ilves");
    ASSERT_TRUE(app->InitInstance({}));
    CMainFrame* frame = app->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->windowTitle(), "Tramvik");
    EXPECT_EQ(app->GetTranslatorName(), "Marta Ilves");
    EXPECT_EQ(app->registrationRuns, 0);
    for (UINT id : {IDW_TOOLBAR_FILE, IDW_TOOLBAR_FLAGS, IDW_TOOLBAR_PROJECT_INFO, IDW_TOOLBAR_LAYOUT})
        ASSERT_NE(frame->GetToolBar(id), nullptr) << id;
    EXPECT_EQ(frame->GetToolBar(IDW_TOOLBAR_FILE)->windowTitle(), "File");
    EXPECT_EQ(frame->GetToolBar(IDW_TOOLBAR_LAYOUT)->actions().size(), 18);
    EXPECT_EQ(frame->GetOutputDock()->windowTitle(), "Output Window");
    EXPECT_EQ(frame->GetWorkspaceDock()->windowTitle(), "Project Workspace");
    EXPECT_EQ(frame->dockWidgetArea(frame->GetOutputDock()), Qt::BottomDockWidgetArea);
    EXPECT_EQ(frame->dockWidgetArea(frame->GetWorkspaceDock()), Qt::LeftDockWidgetArea);
    EXPECT_EQ(frame->GetStatusMessage(), "Ready");
    // The core reaches the output bar, the settings and the translator through the context.
    EXPECT_EQ(AfxGetAppContext(), app.get());
    EXPECT_EQ(AfxGetAppContext()->GetOutputSink(), app->GetOutputBar());
    ASSERT_NE(app->GetOptions(), nullptr);
    EXPECT_EQ(AfxGetAppContext()->GetSettings()->GetValue("RC Output"), "111111111");
    LogMessage(CAppRun(), "hello");
    EXPECT_EQ(app->GetOutputBar()->GetPane(OutputPane::Log)->GetRowCount(), 1);
    // The language list was written on this first start.
    EXPECT_EQ(CountKeys(CRegistry::Instance().EnumValueNames(std::string(kMakerKey) + "\\Font Locales")), 43);
    // View commands toggle the bars.
    frame->UpdateCommandUI();
    EXPECT_TRUE(frame->SendCommand(ID_VIEW_OUTPUT));
    EXPECT_FALSE(frame->GetOutputDock()->isVisible());
    EXPECT_TRUE(frame->SendCommand(ID_VIEW_OUTPUT));
    EXPECT_TRUE(frame->GetOutputDock()->isVisible());

    // A picture of the main window for the record.
    const std::string shots = BuildDir() + "/screenshots";
    std::filesystem::create_directories(shots);
    frame->resize(1000, 680);
    LogMessage(CAppRun(), "Tramvik started; translator Marta Ilves.");
    std::string loc = "dialogs.rc(42): IDD_ABOUT";
    ReportParseError(CAppRun(), "Unknown control style", sevWarning, nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(frame->grab().save(QString::fromStdString(shots + "/main-window.png")));
    frame->close();
    app->ExitInstance();
}

TEST_F(AppTest, CancelAtLoginEndsTheProgram) {
    auto app = MakeApp();
    app->runLogin = [](CLoginDialog& dialog) {
        dialog.Create();
        dialog.OnCancel();
        return dialog.result() == IDOK;
    };
    EXPECT_FALSE(app->InitInstance({}));
    EXPECT_EQ(app->GetOptions(), nullptr);
    app->ExitInstance();
}

TEST_F(AppTest, AnEmptyNameIsAcceptedAtLogin) {
    auto app = MakeApp("");
    EXPECT_TRUE(app->InitInstance({}));
    EXPECT_EQ(app->GetTranslatorName(), "");
    app->ExitInstance();
}

TEST_F(AppTest, UnregisteredPluginIsRegisteredByTheToolOnce) {
    const std::string tool = BuildDir() + "/tramvik-regsvr";
    const std::string server = BuildDir() + "/tests/test_com_server.so";
    if (access(tool.c_str(), X_OK) != 0 || access(server.c_str(), R_OK) != 0)
        GTEST_SKIP() << "tramvik-regsvr or the test server is not built";
    auto app = std::make_unique<CTramvikApp>();
    app->showSplash = false;
    app->runLogin = ScriptedLogin("x");
    app->pluginClass = CLSID_TestGreeter;
    app->registrationTool = tool;
    app->pluginLibrary = server;
    EXPECT_FALSE(app->IsPluginRegistered());
    ASSERT_TRUE(app->InitInstance({}));
    EXPECT_EQ(app->registrationRuns, 1);
    EXPECT_TRUE(app->IsPluginRegistered());
    EXPECT_EQ(com::FindInprocServer(CLSID_TestGreeter).value_or(com::ClassRegistration{}).serverPath, server);
    app->ExitInstance();
}

TEST_F(AppTest, WhenTheToolCannotRegisterThePluginTheMessageShowsAndTheProgramEnds) {
    const std::string tool = BuildDir() + "/tramvik-regsvr";
    if (access(tool.c_str(), X_OK) != 0) GTEST_SKIP() << "tramvik-regsvr is not built";
    auto app = std::make_unique<CTramvikApp>();
    app->showSplash = false;
    bool loginShown = false;
    app->runLogin = [&](CLoginDialog&) { return loginShown = true; };
    CScriptedPrompts prompts;
    app->prompts = &prompts;
    app->registrationTool = tool;
    // A library name with shell characters: passed as one argument, never read by a shell.
    app->pluginLibrary = m_registry.Dir().File("missing; touch pwned.kpz");
    EXPECT_FALSE(app->InitInstance({}));
    EXPECT_EQ(app->registrationRuns, 1);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_NE(prompts.shown[0].find("Unable to register binary parse dll."), std::string::npos);
    EXPECT_FALSE(loginShown);
    EXPECT_FALSE(std::filesystem::exists("pwned.kpz"));
    app->ExitInstance();
}

TEST_F(AppTest, PlacementIsWrittenAtCloseAndRestoredAtTheNextStart) {
    {
        auto app = MakeApp();
        ASSERT_TRUE(app->InitInstance({}));
        app->GetMainFrame()->setGeometry(40, 50, 700, 500);
        QApplication::processEvents();
        EXPECT_TRUE(app->GetMainFrame()->close());
        app->ExitInstance();
    }
    const std::string stored = GetProfileString("Options", "MainWindowPos");
    CWindowPlacement p;
    ASSERT_TRUE(CWindowPlacement::Parse(stored, p)) << stored;
    EXPECT_EQ(p.flags, 0u);
    EXPECT_EQ(p.showCmd, 1u);
    EXPECT_EQ(p.right - p.left, 700);
    EXPECT_EQ(p.bottom - p.top, 500);
    EXPECT_FALSE(GetProfileString(CMainFrame::kWorkspaceSection, "State").empty());
    Settle();
    {
        auto app = MakeApp();
        ASSERT_TRUE(app->InitInstance({}));
        const QRect g = app->GetMainFrame()->geometry();
        EXPECT_EQ(g.width(), 700);
        EXPECT_EQ(g.height(), 500);
        EXPECT_EQ(g.x(), p.left);
        app->GetMainFrame()->close();
        app->ExitInstance();
    }
}

TEST_F(AppTest, MalformedOrMaximisedPlacement) {
    struct Case {
        const char* stored;
        bool maximised;
    } cases[] = {
        {"0,1,-1,-1,-1,-1,10,10", false}, {"2,3,-1,-1,-1,-1,10,20,610,420", true}, {"garbage", false}};
    for (const Case& c : cases) {
        WriteProfileString("Options", "MainWindowPos", c.stored);
        auto app = MakeApp();
        ASSERT_TRUE(app->InitInstance({}));
        EXPECT_TRUE(app->GetMainFrame()->isVisible()) << c.stored;
        EXPECT_EQ(app->GetMainFrame()->isMaximized(), c.maximised) << c.stored;
        if (c.maximised) {
            app->GetMainFrame()->close();
            CWindowPlacement p;
            ASSERT_TRUE(CWindowPlacement::Parse(GetProfileString("Options", "MainWindowPos"), p));
            EXPECT_EQ(p.flags, 2u);
            EXPECT_EQ(p.showCmd, 3u);
        }
        app->ExitInstance();
        Settle();
    }
}

TEST_F(AppTest, CommandLineUnregisterRemovesTheSettingsAndEnds) {
    auto app = MakeApp();
    CScriptedPrompts prompts;
    app->prompts = &prompts;
    WriteProfileString("Options", "RC Parser", "10101");
    EXPECT_FALSE(app->InitInstance({"/unregister"}));
    EXPECT_EQ(GetProfileString("Options", "RC Parser"), "");
    ASSERT_EQ(prompts.shown.size(), 1u);
    app->ExitInstance();
}

// ---- worker thread --------------------------------------------------------------------------------

namespace {

// Counts the input that reaches it.
class CInputCounter : public QWidget {
public:
    int keys = 0, clicks = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++keys; }
    void mousePressEvent(QMouseEvent*) override { ++clicks; }
};

// Counts the plain events of the first user type it receives.
class CUserEventCounter : public QObject {
public:
    int events = 0;

protected:
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User) return QObject::event(e);
        ++events;
        return true;
    }
};

} // namespace

// A long step of the user-interface thread without a dialog of its own turns the event loop holding
// input back: calls handed to the thread run, input to a window is thrown away, a posted event waits
// until the turn is over, and the main window does not close meanwhile; after the turn all is as usual.
TEST_F(AppTest, ATurnHoldingInputBackRunsCallsDropsInputDefersEventsAndKeepsTheWindow) {
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance({}));
    CMainFrame* frame = app->GetMainFrame();
    CInputCounter other;
    other.show();
    CUserEventCounter receiver;
    QApplication::processEvents();
    bool ran = false, closed = true;
    int eventsDuringTurn = -1;
    QCoreApplication::postEvent(&other, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier));
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    QMetaObject::invokeMethod(
        frame,
        [&] {
            ran = true;
            eventsDuringTurn = receiver.events;
            closed = frame->close();
        },
        Qt::QueuedConnection);
    const int discardedBefore = CInputDiscarder::DiscardedCount();
    app->DispatchHoldingInput(CPassProgress::kPumpMilliseconds);
    EXPECT_TRUE(ran);
    EXPECT_EQ(eventsDuringTurn, 0);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_GT(CInputDiscarder::DiscardedCount(), discardedBefore);
    EXPECT_FALSE(CInputDiscarder::IsHolding());
    QApplication::processEvents();
    EXPECT_EQ(other.keys, 0);
    EXPECT_EQ(receiver.events, 1);
    EXPECT_TRUE(frame->close());
    app->ExitInstance();
}

TEST_F(AppTest, PassOnTheWorkerUpdatesItsDialogDiscardsOtherInputAndCloseOnlyCancels) {
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance({}));
    CMainFrame* frame = app->GetMainFrame();
    CInputCounter other;
    other.show();

    std::vector<int> positions, phases;
    std::vector<QString> statuses;
    bool closedDuringPass = false;
    QTimer watcher;
    watcher.setInterval(5);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        CDlgProgress* d = app->GetProgressDialog();
        if (!d) return;
        positions.push_back(d->GetBarPosition());
        phases.push_back(d->GetAnimationPhase());
        statuses.push_back(d->GetStatusText());
        if (!closedDuringPass) {
            // Input to another window while the pass runs (only before the close: once the pass is
            // asked to stop, a tick may come after its filter is gone).
            QCoreApplication::postEvent(&other, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier));
            closedDuringPass = true;
            frame->close();
        }
    });
    watcher.start();
    // The watcher stands for the user: the filter of a pass holds back every other timer.
    CInputDiscarder::AllowDuringPass(&watcher);

    std::atomic<bool> sawCancel{false};
    int result = 0;
    std::vector<void*> args{&result, &sawCancel};
    CWorkerThread worker;
    worker.Start(
        [](std::vector<void*>* a) {
            CProgressSink* progress = AfxGetAppContext()->GetProgress();
            progress->SetRange(10);
            progress->PostStatus(IDS_OPENING_PROJECT);
            for (int step = 1; step <= 10; ++step) {
                progress->PostProgress(step);
                LogMessage(CAppRun(), "step " + std::to_string(step));
                std::this_thread::sleep_for(std::chrono::milliseconds(15));
            }
            for (int i = 0; i < 200 && !progress->IsCancelled(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            *static_cast<std::atomic<bool>*>((*a)[1]) = progress->IsCancelled();
            *static_cast<int*>((*a)[0]) = 42;
        },
        args, IDS_OPENING_PROJECT);
    watcher.stop();
    CInputDiscarder::EndAllowDuringPass(&watcher);
    EXPECT_TRUE(worker.RanCallback());
    EXPECT_EQ(result, 42);
    EXPECT_EQ(app->GetProgressDialog(), nullptr);

    // The dialog showed the status and the steps.
    ASSERT_FALSE(positions.empty());
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), QString("Opening project...")), statuses.end());
    EXPECT_TRUE(std::any_of(positions.begin(), positions.end(), [](int p) { return p >= 5; }));
    // The waiting pump moves the bar's animation.
    EXPECT_TRUE(std::any_of(phases.begin(), phases.end(), [&](int p) { return p != phases.front(); }));
    // Closing the main window during the pass only asked the pass to stop.
    EXPECT_TRUE(closedDuringPass);
    EXPECT_TRUE(sawCancel.load());
    EXPECT_TRUE(frame->isVisible());
    // Input to other windows was thrown away, not kept for later.
    QApplication::processEvents();
    EXPECT_EQ(other.keys, 0);
    EXPECT_GT(CInputDiscarder::DiscardedCount(), 0);
    QCoreApplication::postEvent(&other, new QKeyEvent(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier));
    QApplication::processEvents();
    EXPECT_EQ(other.keys, 1);
    // The log lines of the pass arrived in order.
    COutputPane* log = app->GetOutputBar()->GetPane(OutputPane::Log);
    ASSERT_EQ(log->GetRowCount(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(log->GetRowText(i).toStdString(), "step " + std::to_string(i + 1));
    // After the pass the window closes normally.
    EXPECT_TRUE(frame->close());
    EXPECT_FALSE(frame->isVisible());
    app->ExitInstance();
}

TEST_F(AppTest, AMessageBoxAskedByThePassIsShownByTheUserInterfaceThread) {
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance({}));
    // The program's prompts hand the question to the user-interface thread; the answer is scripted there.
    class CThreadCheckingPrompts : public CPrompts {
    public:
        int MessageBox(const std::string& text, UINT) override {
            shownOn = QThread::currentThread();
            this->text = text;
            return IDYES;
        }
        QThread* shownOn = nullptr;
        std::string text;
    } inner;
    int answer = 0;
    std::vector<void*> args{&answer};
    app->SetUiPrompts(&inner);
    CWorkerThread worker;
    worker.Start(
        [](std::vector<void*>* a) {
            *static_cast<int*>((*a)[0]) =
                AfxGetAppContext()->GetPrompts()->MessageBox("from the pass", MB_YESNO);
        },
        args, IDS_OPENING_PROJECT);
    EXPECT_EQ(answer, IDYES);
    EXPECT_EQ(inner.text, "from the pass");
    EXPECT_EQ(inner.shownOn, QCoreApplication::instance()->thread());
    app->ExitInstance();
}

TEST_F(AppTest, APassUnderItsProgressDialogSeesTheCancelButton) {
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance({}));
    {
        CPassProgressGuard guard(IDS_REPLACING);
        CDlgProgress* dialog = app->GetProgressDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->IsCreated());
        EXPECT_TRUE(dialog->IsCancelShown());
        EXPECT_TRUE(dialog->IsDeterminate());
        // A second pass inside this one reports to the same dialog.
        EXPECT_FALSE(app->BeginPassProgress(IDS_LEVERAGING));
        EXPECT_EQ(app->GetProgressDialog(), dialog);
        CPassProgress progress(*app, IDS_PSEUDO_TRANSLATING);
        progress.SetRange(4);
        progress.Step(3);
        EXPECT_EQ(dialog->GetBarPosition(), 3);
        EXPECT_EQ(dialog->GetStatusText(), "Pseudo-translating...");
        const std::string shots = BuildDir() + "/screenshots/passes";
        std::filesystem::create_directories(shots);
        EXPECT_TRUE(dialog->grab().save(QString::fromStdString(shots + "/pass-progress.png")));
        // The click reaches the dialog while the pass handles the waiting events.
        auto* cancel = qobject_cast<QPushButton*>(dialog->GetDlgItem(IDCANCEL));
        ASSERT_NE(cancel, nullptr);
        EXPECT_TRUE(cancel->isVisible());
        EXPECT_FALSE(progress.Cancelled());
        QTest::mouseClick(cancel, Qt::LeftButton);
        dialog->PumpMessages(5);
        EXPECT_TRUE(progress.Cancelled());
    }
    EXPECT_EQ(app->GetProgressDialog(), nullptr);
    EXPECT_EQ(app->GetMainFrame()->GetStatusMessage(), "Ready");
    app->ExitInstance();
}

// A pass that comes to a point from which it can no longer stop (an update once its new store replaces
// the project's) takes Cancel away: the button is disabled, and neither a click nor the frame's close
// request is seen as a Cancel any more.
TEST_F(AppTest, APassThatCanNoLongerStopTakesItsDialogsCancelAway) {
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance({}));
    {
        CCommandProgress command(IDS_UPDATING);
        CDlgProgress* dialog = app->GetProgressDialog();
        ASSERT_NE(dialog, nullptr);
        auto* cancel = qobject_cast<QPushButton*>(dialog->GetDlgItem(IDCANCEL));
        ASSERT_NE(cancel, nullptr);
        CPassProgress progress(*app, 0);
        EXPECT_TRUE(cancel->isEnabled());
        progress.WithdrawCancel();
        EXPECT_TRUE(dialog->IsCancelWithdrawn());
        EXPECT_FALSE(cancel->isEnabled());
        EXPECT_TRUE(cancel->isVisible());
        QTest::mouseClick(cancel, Qt::LeftButton);
        dialog->PumpMessages(5);
        EXPECT_FALSE(progress.Cancelled());
        dialog->RequestCancel();
        EXPECT_FALSE(progress.Cancelled());
    }
    EXPECT_EQ(app->GetProgressDialog(), nullptr);
    app->ExitInstance();
}

// A pass under its progress dialog changes texts as it goes, and its dialog moves the focus as it
// comes and goes: the Find & Replace pane reads its rows' Status once the pass is over, not at the
// turns of the dialog (a read walks every text of the project).
TEST_F(AppTest, TheFindPaneReadsTheStatusOnceAPassIsOver) {
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance({}));
    app->GetMainFrame()->show();
    COutputControlBar* bar = app->GetOutputBar();
    ASSERT_NE(bar, nullptr);
    int reads = 0;
    bar->SetFindStatusSource([&reads](const std::vector<const CResourceKey*>& keys) {
        ++reads;
        return std::vector<std::string>(keys.size(), "Locked");
    });
    COutputTable table{6, {"app.rc", "IDS_OPEN", "String Table", "Translated", "Open", ""}, {COutputKey{}}};
    bar->AddCellsRows(OutputPane::FindReplace, std::move(table));
    bar->ActivateTab(OutputPane::FindReplace);
    QApplication::processEvents();
    COutputPane* pane = bar->GetPane(OutputPane::FindReplace);
    ASSERT_TRUE(pane->isVisible());
    reads = 0;
    {
        CPassProgressGuard guard(IDS_REPLACING);
        bar->ActivateTab(OutputPane::Log);
        bar->ActivateTab(OutputPane::FindReplace);
        app->GetProgressDialog()->PumpMessages(5);
        QTest::qWait(2 * CFindReplacePane::kPassPollMilliseconds);
        EXPECT_EQ(reads, 0);
    }
    QTest::qWait(2 * CFindReplacePane::kPassPollMilliseconds);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(pane->GetCellText(0, FindColStatus), "Locked");
    app->ExitInstance();
}

TEST_F(AppTest, ParsingDialogFollowsFilesAndDropsTheBarBetweenThem) {
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance({}));
    std::vector<std::string> scripts{"/src/a.rc", "/src/b.rc", "/src/c.rc"};
    auto* dialog = new CFileProgress(&scripts, app->GetMainFrame(), IDS_OPENING_PROJECT);
    app->SetProgressDialog(dialog);
    ASSERT_TRUE(dialog->IsCreated());
    ASSERT_EQ(dialog->GetFileList()->GetRowCount(), 3);
    EXPECT_EQ(dialog->GetFileCountPosition(), 0);

    const UINT msg = FileProgressParsingStatusMessage();
    EXPECT_EQ(msg, RegisterWindowMessage("FileProgress Parsing Status Message"));
    PostMessage(dialog, msg, 1, 0);
    dialog->PostProgress(60);
    dialog->PumpMessages(5);
    EXPECT_EQ(dialog->GetStatusText(), "/src/a.rc is being parsed");
    EXPECT_EQ(dialog->GetRowState(0), 2);
    EXPECT_EQ(dialog->GetBarPosition(), 60);
    PostMessage(dialog, msg, 0, 0); // a failed file
    dialog->PumpMessages(5);
    EXPECT_EQ(dialog->GetRowState(0), 0);
    EXPECT_EQ(dialog->GetBarPosition(), 0);
    PostMessage(dialog, msg, 1, 1);
    PostMessage(dialog, msg, 0, 1);
    dialog->PumpMessages(5);
    EXPECT_EQ(dialog->GetRowState(1), 1);
    EXPECT_EQ(dialog->GetRowState(2), -1);
    EXPECT_EQ(dialog->GetFileCountPosition(), 2);
    EXPECT_EQ(dialog->GetCurrentRow(), 1);
    // Cancel only asks.
    dialog->OnCancel();
    EXPECT_TRUE(dialog->IsCancelled());
    EXPECT_TRUE(dialog->isVisible());
    app->EndProgress();
    EXPECT_EQ(app->GetProgressDialog(), nullptr);
    EXPECT_EQ(app->GetMainFrame()->GetStatusMessage(), "Ready");
    app->ExitInstance();
}

// The progress dialog of a command that runs its steps on the user-interface thread: it has Cancel, is the
// current dialog whenever no dialog of a step is and hides behind one, and a nested command shares it.
TEST_F(AppTest, ACommandsProgressStandsBehindTheDialogsOfItsSteps) {
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance({}));
    {
        CCommandProgress command(IDS_UPDATING);
        CDlgProgress* dialog = app->GetProgressDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(app->GetProgress(), dialog);
        EXPECT_TRUE(dialog->IsCreated());
        EXPECT_TRUE(dialog->IsCancelShown());
        EXPECT_TRUE(dialog->isVisible());
        dialog->PumpMessages(5);
        EXPECT_EQ(dialog->GetStatusText(), "Updating...");
        const std::string shots = BuildDir() + "/screenshots/shell";
        std::filesystem::create_directories(shots);
        EXPECT_TRUE(dialog->grab().save(QString::fromStdString(shots + "/command-progress.png")));
        {
            CCommandProgress nested(IDS_SAVING_PROJECT);
            EXPECT_EQ(app->GetProgressDialog(), dialog);
        }
        EXPECT_EQ(app->GetProgressDialog(), dialog);

        const std::vector<std::string> scripts{"/src/a.rc"};
        app->BeginFileProgress(scripts, IDS_PARSING_NEW_SOURCE_FILES);
        EXPECT_NE(app->GetProgressDialog(), dialog);
        EXPECT_FALSE(dialog->isVisible());
        app->EndFileProgress();
        EXPECT_EQ(app->GetProgressDialog(), dialog);
        EXPECT_TRUE(dialog->isVisible());

        CProgressSink* duringPass = nullptr;
        app->RunWorkerPass([&] { duringPass = AfxGetAppContext()->GetProgress(); }, IDS_UPDATING_WORKSPACE);
        EXPECT_NE(duringPass, nullptr);
        EXPECT_NE(duringPass, dialog);
        EXPECT_EQ(app->GetProgressDialog(), dialog);

        dialog->OnCancel();
        EXPECT_TRUE(app->GetProgress()->IsCancelled());
    }
    EXPECT_EQ(app->GetProgressDialog(), nullptr);
    EXPECT_EQ(app->GetProgress(), nullptr);
    app->ExitInstance();
}
