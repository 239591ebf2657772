/*
 * Puts a complete workbook frame together and checks its parts, then watches a splash window
 * delete itself. The frame is built in stages that lean on each other: command handlers and a
 * document template first, then a menu bar whose actions the tool bars share, then the status bar
 * and two docked bars filled with tree grids. After that, documents are opened, layouts are saved
 * and restored, and the window is grabbed into a picture. Documents are closed before the frame
 * that shows them is deleted.
 */
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "platform/docking/docking.h"
#include "platform/framework/menus.h"
#include "platform/treegrid/sfttree.h"

namespace {

// A view holding a string grid, as the text editors have.
class GridView : public CView {
public:
    // The layout has no margins, so the grid covers the whole view. Column 0 is narrow and gets no
    // text from this code, which is why the cell loop fills columns 1 to 3.
    GridView() {
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        grid = new CSftTree(this);
        l->addWidget(grid);
        grid->SetColumns(
            {{"", 20}, {"ID", 120}, {"Source - English (USA)", 220}, {"Target - French (France)", 220}});
        grid->SetGridLines(true);
        QPixmap t(16, 16);
        t.fill(Qt::transparent);
        QPainter p(&t);
        p.setPen(Qt::blue);
        p.drawText(t.rect(), Qt::AlignCenter, "T");
        // Painting is finished before the rows are given the pixmap, since a pixmap should not be
        // copied while a painter is active on it.
        p.end();
        const char* rows[][3] = {{"IDS_OPEN", "Open", "Ouvrir"},
                                 {"IDS_SAVE", "Save", "Enregistrer"},
                                 {"IDS_CLOSE", "Close", ""},
                                 {"IDS_EXIT", "Exit", "Quitter"}};
        for (auto& r : rows) {
            int row = grid->AddRow();
            grid->SetCellText(row, 1, r[0]);
            grid->SetCellText(row, 2, r[1]);
            grid->SetCellText(row, 3, r[2]);
            // Only rows with a non-empty third text get the picture, so IDS_CLOSE stays without
            // one.
            if (*r[2]) grid->SetRowPicture(row, t);
            grid->SetCellColors(row, 2, QColor(0, 0, 0), QColor(212, 208, 200));
        }
        // Selection and caret are separate states of the grid, so both are set to the same row.
        grid->SelectRow(1, true);
        grid->SetCaretRow(1);
    }
    CSftTree* grid;
};

QPixmap Folder(QColor c) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setBrush(c);
    p.setPen(Qt::darkGray);
    p.drawRect(1, 4, 13, 9);
    return pm;
}

} // namespace

TEST(Docking, WorkbookBarsToolBarsStatusAndLayout) {
    CWinApp app;
    auto* frame = new CWorkbook;
    app.SetMainWnd(frame);
    frame->setWindowTitle("Tramvik");
    // The handlers do nothing; they exist because a command counts as enabled only when something
    // on its route handles it.
    app.OnCommand(57600, [] {});
    app.OnCommand(57664, [] {});
    auto tmpl = std::make_unique<CMultiDocTemplate>(
        128, [] { return std::make_unique<CDocument>(); }, [] { return new CMDIChildWnd; },
        [] { return new GridView; });
    // The application takes ownership of the template in the next call, so a plain pointer is kept
    // for opening and closing documents later.
    CMultiDocTemplate* t = tmpl.get();
    app.AddDocTemplate(std::move(tmpl));

    std::string error;
    // The tool bars and later checks look up actions that the menu creates, so the test stops here
    // if the description does not parse.
    ASSERT_TRUE(BuildMenuBar(
        frame->menuBar(),
        "POPUP \"&File\" BEGIN MENUITEM \"&New\\tCtrl+N\", 57600\n MENUITEM \"&Print\", 57607 END\n"
        "POPUP \"&Edit\" BEGIN MENUITEM \"Cu&t\", 57635 END\n"
        "POPUP \"&Help\" BEGIN MENUITEM \"&About Tramvik\", 57664 END",
        frame->GetActions(), &error))
        << error;
    // A 0 in the list stands for a separator, so the eight entries give eight actions with
    // separators at positions 2 and 6.
    QToolBar* file = frame->DefineToolBar("File", 59392, {57600, 57607, 0, 57635, 57634, 57637, 0, 57664});
    frame->DefineToolBar("Flags", 59403, {33022, 33023, 33021, 33024});
    EXPECT_EQ(file->actions().size(), 8);
    // The button is the menu's own QAction, not a copy, so enabling or disabling the command shows
    // in both places.
    EXPECT_EQ(file->actions().at(0), frame->GetActions().Find(57600));
    EXPECT_TRUE(file->actions().at(2)->isSeparator());
    CStatusBar* status = frame->CreateStatusBar({"CAP", "NUM", "SCRL"});
    status->SetIdleText("Ready");
    // Pane 0 holds the idle text and the indicators follow from 1, so index 2 is "NUM". Pane 1,
    // "CAP", stays blank because it was never switched on.
    status->SetIndicator(2, true);
    EXPECT_EQ(status->GetPaneText(0), "Ready");
    EXPECT_EQ(status->GetPaneText(2), "NUM");
    EXPECT_EQ(status->GetPaneText(1), "");

    auto* output = new CControlBar("Output Window", 3915, frame);
    const char* panes[] = {"Log", "Parse Errors", "QA Errors", "Find & Replace"};
    CSftTree* log = nullptr;
    for (const char* title : panes) {
        auto* pane = new CSftTree;
        pane->SetShowHeader(false);
        output->GetTabWnd()->AddTab(pane, title);
        if (!log) log = pane;
    }
    log->SetColumns({{"", 2000}});
    for (const char* line :
         {"Parsing file C:\\work\\sample.rc", "Warning: Unknown control class \"SysIPAddress32\"",
          "2 file(s) parsed, 0 error(s)."})
        log->AddRow(line);
    auto* workspace = new CControlBar("Project Workspace", 3474, frame);
    auto* files = new CSftTree;
    files->SetShowHeader(false);
    files->SetColumns({{"", 400}});
    files->SetDefaultRowPictures(Folder(QColor(240, 220, 120)), Folder(QColor(255, 240, 160)), QPixmap());
    const std::pair<const char*, int> tree[] = {{"sample.rc", 0}, {"Dialogs", 1},       {"IDD_ABOUTBOX", 2},
                                                {"Menus", 1},     {"IDR_MAINFRAME", 2}, {"String Table", 1}};
    // Rows are added in reading order and then given a depth, so a row belongs under the nearest
    // earlier row of a lower level: "IDD_ABOUTBOX" at level 2 falls under "Dialogs" at level 1.
    for (auto& [text, level] : tree)
        files->SetRowLevel(files->AddRow(text), level);
    // Rows count from 0, so row 3 is "Menus".
    files->SetParentMark(3, true);
    workspace->GetTabWnd()->AddTab(files, "File View");
    workspace->GetTabWnd()->AddTab(new CSftTree, "Resource View");
    workspace->GetTabWnd()->AddTab(new CSftTree, "Filter View");
    frame->DockControlBar(output, Qt::BottomDockWidgetArea, 130);
    frame->DockControlBar(workspace, Qt::LeftDockWidgetArea, 220);
    EXPECT_EQ(frame->GetControlBars().size(), 2u);
    EXPECT_EQ(frame->dockWidgetArea(output), Qt::BottomDockWidgetArea);
    EXPECT_EQ(frame->dockWidgetArea(workspace), Qt::LeftDockWidgetArea);

    frame->SetWorkbookMode(true);
    EXPECT_TRUE(frame->IsWorkbookMode());
    frame->resize(1000, 700);
    frame->show();
    CDocument* d1 = t->OpenNewDocument();
    d1->SetTitle("String Table (General)");
    CDocument* d2 = t->OpenNewDocument();
    d2->SetTitle("IDR_MAINFRAME (Menu), sample.rc");
    ASSERT_NE(d1, nullptr);
    ASSERT_NE(d2, nullptr);
    // The second document was opened last, so the first is brought to the front explicitly.
    d1->GetFirstView()->GetParentFrame()->MDIActivate();
    // The idle step is called directly, so the actions are up to date without waiting for the
    // event loop to run dry.
    app.OnIdle(0);
    EXPECT_TRUE(frame->GetActions().Find(57600)->isEnabled());
    EXPECT_FALSE(frame->GetActions().Find(57635)->isEnabled()); // no handler anywhere
    QApplication::processEvents();

    // The layout round trip: a hidden bar comes back hidden.
    QString saved0 = frame->SaveWorkspace();
    frame->ShowControlBar(output, false);
    QString saved1 = frame->SaveWorkspace();
    // The bar is shown again before the restore, so finding it hidden afterwards can only come
    // from the saved layout.
    frame->ShowControlBar(output, true);
    EXPECT_TRUE(frame->RestoreWorkspace(saved1));
    EXPECT_FALSE(output->IsVisible());
    EXPECT_TRUE(frame->RestoreWorkspace(saved0));
    EXPECT_TRUE(output->IsVisible());
    // Text that is not a saved layout is refused with false.
    EXPECT_FALSE(frame->RestoreWorkspace("not a layout!"));
    EXPECT_FALSE(frame->RestoreWorkspace(""));
    QApplication::processEvents();

    // The screenshot of the whole window goes to the build folder.
    QByteArray build = qgetenv("TRAMVIK_BUILD");
    QString dir = (build.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(build)) + "/screenshots";
    // mkpath creates missing parent folders and also succeeds when the folder already exists, so
    // repeated runs work.
    QDir().mkpath(dir);
    QPixmap shot = frame->grab();
    EXPECT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(dir + "/platform_workbook.png"));

    frame->SetWorkbookMode(false);
    EXPECT_FALSE(frame->IsWorkbookMode());
    // The views live in child windows of the frame, so the documents go first. The test created
    // the frame with new and deletes it itself.
    t->CloseAllDocuments();
    delete frame;
}

TEST(Docking, SplashClosesItself) {
    QPixmap pm(40, 20);
    pm.fill(Qt::white);
    // QPointer turns null when its object is destroyed, so the test can tell a deleted splash from
    // one that is only hidden.
    QPointer<CSplashWnd> splash = new CSplashWnd(pm, 20);
    splash->show();
    EXPECT_TRUE(splash->isVisible());
    // Wait for it to go (with a generous bound, so a loaded machine does not fail the test).
    QElapsedTimer waited;
    waited.start();
    while (!splash.isNull() && waited.elapsed() < 5000) {
        // A short inner loop lets the splash's timer fire; the outer loop then looks at the
        // pointer again about every 10 ms, for five seconds at most.
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
        // A deleteLater request may still be waiting when the short loop quits, and no main loop
        // runs here to carry it out.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(splash.isNull());
}
