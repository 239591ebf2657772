// The image editor opened through the shell's editor opener: its frame with docking bars, opening the
// same icon again, and closing an edited editor, which stores the image without asking.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QMdiSubWindow>

#include "host/editoropener.h"
#include "icotoolsupport.h"
#include "imageeditor/painterdialogbar.h"
#include "imageeditor/painterframe.h"
#include "imageeditor/painterregistration.h"
#include "imageeditor/painterview.h"
#include "imageeditor/paintmodes.h"
#include "imageeditor/painttoolbar.h"
#include "model/flags.h"
#include "model/graphicresource.h"
#include "model/resourcekey.h"
#include "model/textpiece.h"
#include "paintsupport.h"
#include "parsing/store/resourcestore.h"
#include "platform/docking/docking.h"
#include "project/project.h"
#include "tests/support/fakes.h"
#include "tests/support/qt/screenshots.h"
#include "tests/support/tools.h"

using namespace painttest;

namespace {

// A 32 x 32 icon of 16 colours made by icotool: red, with a transparent corner.
std::string IconFile(const CTempDir& dir) {
    // The format needs an alpha channel for the 4 x 4 transparent corner at the top left.
    QImage image(kSide, kSide, QImage::Format_ARGB32);
    image.fill(qRgb(255, 0, 0));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            image.setPixel(x, y, qRgba(0, 0, 0, 0));
    image.save(QString::fromStdString(dir.File("red.png")));
    // The option "-b 4" asks for 4 bits per pixel, which gives the 16 colours the image list shows
    // later. A failed run yields an empty string, which the caller asserts against.
    const ToolRun run = RunWithTimeout(
        {"icotool", "-c", "-b", "4", "-o", dir.File("red.ico"), dir.File("red.png")}, kIcotoolSeconds);
    return run.exitCode == 0 ? ReadFileBytes(dir.File("red.ico")) : std::string();
}

CTextPiece Name(const std::string& text) {
    CTextPiece piece;
    piece.SetText(text);
    return piece;
}
} // namespace

TEST(PainterOpening, AnIconOpensInADockingFrameAndClosingStoresTheEditWithoutAQuestion) {
    // The icon is both made and read back with icotool, so nothing here can be checked without it.
    if (FindTool("icotool").empty()) GTEST_SKIP() << "icotool is not installed";
    CTestApp app;
    CTempDir dir;
    const std::string source = IconFile(dir);
    ASSERT_FALSE(source.empty());
    CProject project;
    project.SetProperties("P", "V", "1", 0x409, 0x407);
    auto* icon = new CIconResource(0, Name("IDI_MAIN"));
    icon->SetSourceData(std::vector<BYTE>(source.begin(), source.end()));
    project.GetStore().AddResource(icon);
    CWinApp winApp;
    CMDIFrameWnd main;
    winApp.SetMainWnd(&main);
    main.resize(900, 700);
    main.show();
    // The opener asks for the project through this callback, which captures it by reference. The
    // project is declared earlier and therefore outlives the opener.
    CEditorOpener opener(winApp, [&] { return &project; });
    // Has to come before the first OpenResource, which relies on the registered editor to produce
    // the document and its view.
    RegisterImageEditor(opener);

    CResourceDoc* document = opener.OpenResource(icon, nullptr);
    ASSERT_NE(document, nullptr);
    auto* view = dynamic_cast<CPainterView*>(document->GetFirstView());
    ASSERT_NE(view, nullptr);
    auto* frame = dynamic_cast<CPainterFrame*>(view->GetParentFrame());
    ASSERT_NE(frame, nullptr);
    // Opening the same icon again returns the existing document instead of a second one.
    EXPECT_EQ(opener.OpenResource(icon, nullptr), document);
    QApplication::processEvents();

    // The bars dock in the frame: Tools on the left, Painter Tools at the top; both move and float.
    QMainWindow& site = frame->GetDockSite();
    CControlBar* tools = frame->GetToolBarDock();
    CControlBar* painterTools = frame->GetDialogBarDock();
    ASSERT_TRUE(tools && painterTools);
    // The docks hold the view's own bars, not copies, so what the view does to its bars shows in
    // the frame.
    EXPECT_EQ(tools->widget(), &view->GetToolBar());
    EXPECT_EQ(painterTools->widget(), &view->GetDialogBar());
    EXPECT_EQ(painterTools->windowTitle(), "Painter Tools");
    EXPECT_EQ(site.dockWidgetArea(tools), Qt::LeftDockWidgetArea);
    EXPECT_EQ(site.dockWidgetArea(painterTools), Qt::TopDockWidgetArea);
    EXPECT_EQ(site.centralWidget(), view);
    EXPECT_EQ(view->GetDialogBar().ImageList()->currentText(), "ICO: 32x32, 16 Colors");
    testshots::Save(*frame, "imageeditor", "painter_frame");
    // Adding a dock that is already placed moves it to the new area.
    site.addDockWidget(Qt::RightDockWidgetArea, tools);
    EXPECT_EQ(site.dockWidgetArea(tools), Qt::RightDockWidgetArea);
    tools->setFloating(true);
    EXPECT_TRUE(tools->isFloating());
    // Docked again, so the frame is closed with both bars in place.
    tools->setFloating(false);

    // A stroke, then the frame closes: the image is stored, nothing is asked, the document is gone.
    CPntCtrl& ctrl = view->GetPaintCtrl();
    ctrl.SetMode(paintmode::kPen);
    ctrl.SetForeColour(0x000000);
    // The drag runs from x = 8 to x = 10 in row 8 and so paints three pixels: (8, 8), (9, 8) and
    // (10, 8).
    Drag(ctrl, {CPoint(8, 8), CPoint(10, 8)});
    // Without a recorded change, closing would have nothing to store and the checks below would
    // prove nothing.
    ASSERT_TRUE(ctrl.IsModified());
    // Answers are queued in case a question does come up. It would then be recorded in the list of
    // shown prompts, which has to stay empty.
    app.fakePrompts.answers = {IDNO, IDNO};
    ASSERT_NE(frame->GetSubWindow(), nullptr);
    frame->GetSubWindow()->close();
    QApplication::processEvents();
    // processEvents does not reliably deliver deferred deletions, so they are sent explicitly.
    // From here on the frame, view and control pointers must not be used.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(app.fakePrompts.shown.empty());
    EXPECT_EQ(CEditorOpener::FindResourceDocument(opener.GetTemplate(TypeIcon), icon), nullptr);
    EXPECT_TRUE(icon->GetFlags().Test(Translated));
    EXPECT_TRUE(project.IsModified());

    const CGraphic& stored = *icon->GetTargetImage();
    // The stored image goes to a file so that icotool, a reader independent of the editor, can
    // unpack it next to the source icon.
    WriteFileBytes(dir.File("stored.ico"),
                   std::string(reinterpret_cast<const char*>(stored.GetData()), stored.GetDataSize()));
    const std::vector<SIcotoolView> views =
        Icotool({{dir.File("red.ico"), dir.File("in")}, {dir.File("stored.ico"), dir.File("out")}});
    ASSERT_FALSE(views[1].image.isNull());
    // An equal listing means that the stroke changed pixels but not the properties icotool reports
    // for the image.
    EXPECT_EQ(views[1].list, views[0].list);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const bool stroke = y == 8 && x >= 8 && x <= 10;
            // Pixels outside the stroke are compared with icotool's view of the source, not with a
            // literal red. This covers the transparent corner as well, so the mask has to survive
            // the store.
            EXPECT_EQ(views[1].image.pixel(x, y), stroke ? qRgba(0, 0, 0, 255) : views[0].image.pixel(x, y))
                << x << "," << y;
        }
    // Documents still open are closed while the application, the main window and the project
    // exist.
    for (const auto& t : winApp.GetDocTemplates())
        t->CloseAllDocuments();
    QApplication::processEvents();
}
