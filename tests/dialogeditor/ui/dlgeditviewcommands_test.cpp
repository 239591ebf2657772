// The dialog editor view's mouse and commands through the real view over a parsed dialog: the frame drag
// (top-left handle inert, the others change width and height only), Ctrl and Alt clicks, the context
// menu, Size to Content, Undo with the objects dressed again, the grey clipboard commands, the maps
// after Delete and Undo, the write-back after a drag, the editor's menus and keys, and printing.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPrinter>
#include <QTimer>
#include <QtTest/QTest>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>
#include <utility>

#include "dialogeditor/ui/dlgeditdoc.h"
#include "dialogeditor/ui/dlgeditview.h"
#include "dialogeditor/ui/dlgframetracker.h"
#include "dialogeditor/ui/textob.h"
#include "formviews/layoutcommands.h"
#include "parsing/store/resourcestore.h"
#include "parsing/store/storebuilder.h"
#include "parsing/translate/replacelist.h"
#include "platform/framework/menus.h"
#include "resources/stringids.h"
#include "tests/dialogeditor/ui/dlgeditfixture.h"
#include "tests/formviews/layoutfixture.h"
#include "tests/formviews/viewportmouse.h"
#include "tests/parsing/windres_support.h"
#include "tests/support/fakes.h"
#include "tests/support/qt/screenshots.h"
#include "tests/support/tools.h"

namespace {

// The first label is far too narrow for its text; the button holds its caption.
const std::string kCommandsScript = dlgedittest::SettingsDialog("1", dlgedittest::DialogFont::kShellDlg, R"(
    LTEXT           "A label much longer than its box",-1,7,9,30,8
    PUSHBUTTON      "OK",1,7,74,50,14
    EDITTEXT        1001,60,30,60,12,ES_AUTOHSCROLL
    AUTOCHECKBOX    "&Keep",1003,7,40,60,10
)");

enum Item { kLabel, kButton, kEdit, kCheck };

// The dialog in a new view of the document, shown (the document deletes nothing; the caller does).
CDlgEditView* OpenShown(CDlgEditDoc& document, CDialogResource* dialog) {
    CDlgEditView* view = dlgedittest::OpenInView(document, dialog);
    view->show();
    return view;
}

class DlgEditViewCommands : public dlgedittest::ViewFixture, public layouttest::CViewportMouse {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        ASSERT_TRUE(Parse(kCommandsScript, "dialog.rc"));
        view = OpenShown(document, dialog);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
        viewport = view->GetViewport();
    }
    static CRect RectOf(const CHyperOb* object) { return layouttest::RectOf(object); }
    std::string CaptionOf(Item item) {
        std::string text;
        ObjectOf(item)->GetText(text);
        return text;
    }
    bool Enabled(UINT id) {
        CCmdUI ui(id);
        view->OnCmdMsg(id, CmdCode::Update, &ui);
        return ui.enabled;
    }

    // A point over each handle of the frame tracker (the view is not scrolled).
    std::map<int, CPoint> FrameHandles() {
        std::map<int, CPoint> found;
        CRect around = view->GetOuterRect();
        around.InflateRect(12, 12);
        for (int y = around.top; y < around.bottom; ++y)
            for (int x = around.left; x < around.right; ++x) {
                const int hit = view->GetFrameTracker()->HitTestFrame(CPoint(x, y));
                if (hit >= CRectTracker::hitTopLeft && hit <= CRectTracker::hitLeft)
                    found.try_emplace(hit, x, y);
            }
        return found;
    }
};

} // namespace

// The top-left handle does nothing; the others change only the dialog's width and height (its frame
// stays at the margins, and the stored x and y never change).
TEST_F(DlgEditViewCommands, FrameDragChangesWidthAndHeightOnly) {
    ASSERT_NE(view->GetFrameTracker(), nullptr);
    const CRect outer = view->GetOuterRect();
    EXPECT_EQ(view->GetFrameTracker()->m_rect, outer);
    std::map<int, CPoint> handles = FrameHandles();
    ASSERT_EQ(handles.size(), 8u);
    // Off the dialog the frame tracker's own cursors show; inside it the layout view's.
    view->OnSetCursor(handles[CRectTracker::hitBottomRight]);
    EXPECT_EQ(viewport->cursor().shape(), Qt::BitmapCursor);
    view->OnSetCursor(outer.CenterPoint());
    EXPECT_NE(viewport->cursor().shape(), Qt::BitmapCursor);

    const CPoint topLeft = handles[CRectTracker::hitTopLeft];
    Drag(topLeft, {topLeft.x + 15, topLeft.y + 12});
    EXPECT_EQ(view->GetOuterRect(), outer);
    EXPECT_FALSE(view->IsFrameTracking());

    const CPoint corner = handles[CRectTracker::hitBottomRight];
    Drag(corner, {corner.x + 12, corner.y + 8});
    EXPECT_FALSE(view->IsFrameTracking());
    EXPECT_EQ(view->GetOuterRect(), CRect(outer.left, outer.top, outer.right + 12, outer.bottom + 8));
    EXPECT_EQ(view->GetFrameTracker()->m_rect, view->GetOuterRect());

    // Dragging the left edge outwards widens the dialog; it does not move it.
    const CRect wider = view->GetOuterRect();
    const CPoint left = FrameHandles()[CRectTracker::hitLeft];
    Drag(left, {left.x - 9, left.y});
    EXPECT_EQ(view->GetOuterRect(), CRect(wider.left, wider.top, wider.right + 9, wider.bottom));
    EXPECT_EQ(view->GetKeyObject(), nullptr);

    EXPECT_TRUE(view->StoreAllCoordinates());
    const CCoordinates& stored = dialog->GetCoordinates().GetTranslated();
    EXPECT_EQ(stored.GetX().GetSymbolOrText(), "10");
    EXPECT_EQ(stored.GetY().GetSymbolOrText(), "20");
    EXPECT_NE(stored.GetWidth().GetSymbolOrText(), "186");
    EXPECT_NE(stored.GetHeight().GetSymbolOrText(), "95");
    EXPECT_FALSE(view->StoreAllCoordinates()) << "the second store is a no-op";
}

// With an object current, a press on the frame's handles is the layout view's click (it deselects).
TEST_F(DlgEditViewCommands, NoFrameDragWhileAnObjectIsCurrent) {
    layouttest::SelectInView(*view, {ObjectOf(kButton)});
    const CRect outer = view->GetOuterRect();
    const CPoint corner = FrameHandles()[CRectTracker::hitBottomRight];
    Press(corner);
    EXPECT_FALSE(view->IsFrameTracking());
    Release(corner);
    EXPECT_EQ(view->GetOuterRect(), outer);
}

TEST_F(DlgEditViewCommands, CtrlAndAltClicksSelectNothing) {
    const CPoint centre = RectOf(ObjectOf(kButton)).CenterPoint();
    for (Qt::KeyboardModifiers keys :
         {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::KeyboardModifiers(Qt::AltModifier)}) {
        Click(centre, keys);
        EXPECT_EQ(view->GetKeyObject(), nullptr) << int(keys);
    }
    Click(centre);
    EXPECT_EQ(view->GetKeyObject(), ObjectOf(kButton));
    EXPECT_TRUE(view->IsActiveInFrame());
}

// A right press opens the first popup of the context menu at the click and leaves the selection; a
// command chosen there runs in the view.
TEST_F(DlgEditViewCommands, RightClickOpensTheLayoutMenuWithoutSelecting) {
    CHyperOb* button = ObjectOf(kButton);
    layouttest::SelectInView(*view, {button});
    const CRect before = RectOf(button);
    QStringList titles;
    bool shown = false;
    QTimer::singleShot(0, [&] {
        QMenu* popup = view->GetContextMenu() ? view->GetContextMenu()->GetMenu() : nullptr;
        if (!popup) return;
        shown = popup->isVisible();
        testshots::Save(*popup, "dialogeditor", "dialog-contextmenu");
        titles.append(popup->title());
        for (QAction* action : popup->actions())
            titles.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        for (QAction* action : popup->actions())
            if (QMenu* sub = action->menu())
                for (QAction* item : sub->actions())
                    if (item->text() == QLatin1String("&Horizontal")) item->trigger();
        popup->close();
    });
    Press(RectOf(ObjectOf(kEdit)).CenterPoint(), {}, Qt::RightButton);
    EXPECT_EQ(titles, QStringList({"&Layout", "&Align Objects", "Space &Evenly", "&Center in View",
                                   "&Make Same Size", "-", "&Properties...\tAlt+Enter", "&Grid Settings...",
                                   "Check &Hotkeys", "&Size to Content\tShift+F7", "&Ruler Bars"}));
    ASSERT_NE(view->GetContextMenu(), nullptr);
    EXPECT_TRUE(shown);
    EXPECT_EQ(view->GetKeyObject(), button) << "the right click selected nothing";
    EXPECT_FALSE(CZedavUvez::IsSelected(ObjectOf(kEdit)));
    // Centred across the client area, not moved down.
    const CRect& client = view->GetLayout()->GetClientRect();
    const CRect after = RectOf(button);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.Width(), before.Width());
    EXPECT_EQ(after.left, (client.Width() - before.Width()) / 2 + client.left);
}

// Size to Content on two controls grows only the one that is too small, as one undo step.
TEST_F(DlgEditViewCommands, SizeToContentGrowsOnlyWhatIsTooSmall) {
    CHyperOb* label = ObjectOf(kLabel);
    CHyperOb* button = ObjectOf(kButton);
    const CRect labelBefore = RectOf(label), buttonBefore = RectOf(button);
    layouttest::SelectInView(*view, {label, button});
    EXPECT_TRUE(Enabled(CDlgEditView::kSizeToContentCommand));
    view->ExecuteCommand(CDlgEditView::kSizeToContentCommand);
    const CRect labelAfter = RectOf(label);
    EXPECT_EQ(labelAfter.TopLeft(), labelBefore.TopLeft());
    EXPECT_NE(labelAfter, labelBefore);
    EXPECT_GE(labelAfter.Width(), labelBefore.Width()) << "never shrinks";
    EXPECT_GE(labelAfter.Height(), labelBefore.Height()) << "never shrinks";
    EXPECT_EQ(RectOf(button), buttonBefore);
    ASSERT_EQ(view->GetUndoDepth(), 1u);
    EXPECT_EQ(view->GetPendingUndo()->GetActionName(), UINT(IDS_DLGEDIT_SIZE_TO_CONTENT));

    // Nothing more to grow: no second step.
    view->ExecuteCommand(CDlgEditView::kSizeToContentCommand);
    EXPECT_EQ(view->GetUndoDepth(), 1u);
    view->ExecuteCommand(layoutcmd::kUndo);
    EXPECT_EQ(RectOf(ObjectOf(kLabel)), labelBefore);
}

// Undo brings the position back and dresses every object from its item again: caption and font.
TEST_F(DlgEditViewCommands, UndoRestoresPositionCaptionsAndFonts) {
    CHyperOb* check = ObjectOf(kCheck);
    LOGFONT original{};
    ASSERT_TRUE(check->GetFont(original, FALSE));
    const CRect before = RectOf(check);
    check->SetText("scribbled");
    LOGFONT other = original;
    std::strcpy(other.lfFaceName, "Courier");
    check->SetFontFromLog(other);

    layouttest::SelectInView(*view, {check});
    const CPoint centre = before.CenterPoint();
    Drag(centre, {centre.x + 7, centre.y + 4});
    ASSERT_NE(RectOf(check), before);
    ASSERT_TRUE(Enabled(layoutcmd::kUndo));
    view->ExecuteCommand(layoutcmd::kUndo);

    CHyperOb* restored = ObjectOf(kCheck);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(RectOf(restored), before);
    EXPECT_EQ(CaptionOf(kCheck), "&Keep");
    EXPECT_EQ(CaptionOf(kButton), "OK");
    LOGFONT font{};
    ASSERT_TRUE(restored->GetFont(font, FALSE));
    EXPECT_STREQ(font.lfFaceName, original.lfFaceName);
    EXPECT_EQ(restored->GetTracker()->m_nHandleSize, ObjectTrackerHandleSize);
    EXPECT_FALSE(restored->CanEditText());
    EXPECT_FALSE(Enabled(layoutcmd::kUndo));
}

// Cut, Copy, Paste and Delete Item stay grey with or without a selection; Delete works, and the maps
// follow Delete and Undo without ever leading to an object that is gone.
TEST_F(DlgEditViewCommands, ClipboardCommandsGreyAndMapsFollowDeleteAndUndo) {
    const UINT grey[] = {CDlgEditView::kCutCommand, CDlgEditView::kCopyCommand, CDlgEditView::kPasteCommand,
                         CDlgEditView::kDeleteItemCommand};
    for (UINT id : grey)
        EXPECT_FALSE(Enabled(id)) << id;
    CHyperOb* edit = ObjectOf(kEdit);
    layouttest::SelectInView(*view, {edit});
    for (UINT id : grey)
        EXPECT_FALSE(Enabled(id)) << id;

    CDialogItem* item = dialog->GetItem(kEdit);
    ASSERT_TRUE(Enabled(layoutcmd::kDelete));
    view->ExecuteCommand(layoutcmd::kDelete);
    EXPECT_EQ(view->GetObjects().size(), 3u);
    EXPECT_EQ(document.GetMappedObject(item), nullptr);
    EXPECT_EQ(document.FindObjectForItem(item), nullptr);

    view->ExecuteCommand(layoutcmd::kUndo);
    CHyperOb* back = document.GetMappedObject(item);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(CDlgEditView::ItemOf(back), item);
    EXPECT_EQ(document.GetMappedItem(back), item);
    for (CHyperOb* object : view->GetObjects())
        EXPECT_EQ(document.GetMappedObject(CDlgEditView::ItemOf(object)), object);
}

// One control dragged 3 pixels and the frame closed: only its translated x changes and the dialog is
// Modified; closed again unchanged, nothing more changes; File Save stores too.
TEST_F(DlgEditViewCommands, DraggedControlStoresOnlyItsX) {
    CHyperOb* button = ObjectOf(kButton);
    layouttest::SelectInView(*view, {button});
    const CRect before = RectOf(button);
    const CPoint centre = before.CenterPoint();
    Drag(centre, {centre.x + 3, centre.y});
    ASSERT_EQ(RectOf(button), CRect(before.left + 3, before.top, before.right + 3, before.bottom));
    EXPECT_EQ(view->GetUndoDepth(), 1u);
    EXPECT_TRUE(document.SaveModified());
    EXPECT_TRUE(dialog->IsModified());
    for (int i = 0; i < int(dialog->GetItems().size()); ++i) {
        const CTransCoord& c = dialog->GetItem(i)->GetCoordinates();
        const CCoordinates& t = c.GetTranslated();
        const CCoordinates& s = c.GetSource();
        if (i == kButton)
            EXPECT_EQ(t.GetX().GetSymbolOrText(), "9");
        else
            EXPECT_EQ(t.GetX().GetSymbolOrText(), s.GetX().GetSymbolOrText()) << i;
        EXPECT_EQ(t.GetY().GetSymbolOrText(), s.GetY().GetSymbolOrText()) << i;
        EXPECT_EQ(t.GetWidth().GetSymbolOrText(), s.GetWidth().GetSymbolOrText()) << i;
        EXPECT_EQ(t.GetHeight().GetSymbolOrText(), s.GetHeight().GetSymbolOrText()) << i;
    }
    EXPECT_FALSE(view->StoreAllCoordinates()) << "the second store is a no-op";

    const CRect moved = RectOf(ObjectOf(kEdit));
    ObjectOf(kEdit)->SetObjectRect(CRect(moved.left, moved.top + 6, moved.right, moved.bottom + 6));
    document.ExecuteCommand(CHyperDoc::kSaveCommand);
    EXPECT_NE(dialog->GetItem(kEdit)->GetCoordinates().GetTranslated().GetY().GetSymbolOrText(), "30");
}

// The editor's keys, its frame menu, and the tool map of the layout kit's insert commands.
TEST_F(DlgEditViewCommands, MenusKeysAndToolMap) {
    CCommandActions* actions = view->GetEditorActions();
    ASSERT_NE(actions, nullptr);
    const std::pair<UINT, const char*> keys[] = {
        {CDlgEditView::kSizeToContentCommand, "Shift+F7"},
        {CDlgEditView::kFocusTargetCommand, "Alt+A"},
        {CDlgEditView::kFocusSourceCommand, "Alt+S"},
        {CDlgEditView::kPropertiesCommand, "Alt+Return"},
    };
    for (const auto& [id, key] : keys) {
        QAction* action = actions->Find(id);
        ASSERT_NE(action, nullptr) << id;
        EXPECT_TRUE(action->shortcuts().contains(QKeySequence(QString::fromLatin1(key)))) << id;
    }

    QMenuBar bar;
    std::string error;
    CCommandActions barActions(view, nullptr);
    ASSERT_TRUE(BuildMenuBar(&bar, CDlgEditView::FrameMenuText(), barActions, &error)) << error;
    QStringList menus;
    for (QAction* action : bar.actions())
        menus.append(action->text());
    EXPECT_EQ(menus, QStringList({"&Edit", "&Resource", "&Draw"}));
    ASSERT_NE(barActions.Find(CDlgEditView::kSizeToContentCommand), nullptr);
    EXPECT_EQ(barActions.Find(CDlgEditView::kSizeToContentCommand)->text(), "&Size to Content\tShift+F7");

    std::set<const CRuntimeClass*> classes;
    for (UINT id = CDlgEditView::kFirstToolCommand; id <= CDlgEditView::kLastToolCommand; ++id)
        if (const CRuntimeClass* objectClass = CDlgEditView::GetToolClass(id)) classes.insert(objectClass);
    EXPECT_EQ(CDlgEditView::GetToolCount(), 26u);
    EXPECT_EQ(classes.size(), 26u) << "every command names its own class";
    EXPECT_EQ(CDlgEditView::GetToolClass(60448), RUNTIME_CLASS(CTextOb));
    EXPECT_EQ(CDlgEditView::GetToolClass(CDlgEditView::kLastToolCommand + 1), nullptr);
}

// The dialog printed through a PDF printer gives a page.
TEST_F(DlgEditViewCommands, PrintsToAPdfFile) {
    CTempDir dir;
    const QString path = QString::fromStdString(dir.Path() + "/dialog.pdf");
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    view->PrintTo(printer);
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    EXPECT_TRUE(Enabled(layoutcmd::kPrint));
}

namespace {

// The lines that differ between two texts of as many lines, as (before, after) pairs; one pair with an
// empty second member when the line counts differ.
std::vector<std::pair<std::string, std::string>> ChangedLines(const std::string& before,
                                                              const std::string& after) {
    std::istringstream a(before), b(after);
    std::vector<std::pair<std::string, std::string>> changed;
    std::string x, y;
    while (true) {
        const bool moreA = bool(std::getline(a, x)), moreB = bool(std::getline(b, y));
        if (moreA != moreB) return {{"line counts differ", ""}};
        if (!moreA) return changed;
        if (x != y) changed.push_back({x, y});
    }
}

} // namespace

// The resource compiler sees the editor's write-back: after the OK button of the fixture dialog is
// dragged 3 pixels in the real view and the frame closed, the regenerated script differs in that line
// alone.
TEST(DlgEditViewWindres, DraggedButtonIsTheOnlyChange) {
    const std::string windres = FindTool("x86_64-w64-mingw32-windres");
    if (windres.empty()) GTEST_SKIP() << "x86_64-w64-mingw32-windres is not installed";
    CTestApp app;
    app.fakeSettings.values["RC Output"] = "100000000"; // dialogs only
    CTempDir dir;
    const std::string source = dir.Path() + "/src/editor.rc";
    std::filesystem::create_directories(dir.Path() + "/src");
    WriteFileBytes(source, ReadFileBytes(FixturePath("dialogeditor/editor.rc")));
    CResourceStore store{0x409, false};
    ASSERT_TRUE(CStoreBuilder(CAppRun(), store).ParseRCFile(source));
    const auto regenerate = [&](const std::string& name) {
        CAppRun run;
        CReplaceListSet set(run, nullptr, dir.Path() + "/src");
        store.AddReplacements(set);
        const std::string out = dir.Path() + "/" + name;
        EXPECT_EQ(set.WriteFiles(out), 1);
        std::filesystem::create_directories(dir.Path() + "/work-" + name);
        std::string decompiled;
        EXPECT_TRUE(
            WindresRoundTrip(windres, out + "/editor.rc", out, dir.Path() + "/work-" + name, decompiled))
            << decompiled;
        return decompiled;
    };
    const std::string before = regenerate("before");

    CFixedTextMeasurer measurer{6, 13};
    CTextMeasurer* previous = std::exchange(AfxGetAppContext()->textMeasurer, &measurer);
    auto* dialog = static_cast<CDialogResource*>(store.GetResources(TypeDialog).front());
    ASSERT_EQ(dialog->GetIdText(), "100");
    CDlgEditDoc document;
    CDlgEditView* view = OpenShown(document, dialog);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    CHyperOb* ok = document.GetMappedObject(dialog->GetItem(3));
    layouttest::SelectInView(*view, {ok});
    QWidget* viewport = view->GetViewport();
    const QPoint from = [&] {
        const CPoint c = layouttest::RectOf(ok).CenterPoint();
        return QPoint(c.x, c.y);
    }();
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, from + QPoint(3, 0), viewport->mapToGlobal(from + QPoint(3, 0)),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, from + QPoint(3, 0));
    EXPECT_TRUE(document.SaveModified());
    delete view;
    AfxGetAppContext()->textMeasurer = previous;

    const auto changed = ChangedLines(before, regenerate("after"));
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_NE(changed[0].first.find("DEFPUSHBUTTON \"OK\", 1, 7, 74, 50, 14"), std::string::npos)
        << changed[0].first;
    EXPECT_NE(changed[0].second.find("DEFPUSHBUTTON \"OK\", 1, 9, 74, 50, 14"), std::string::npos)
        << changed[0].second;
}
