// The live-window objects offscreen in a real form view: the sample contents of the list, tree and tab
// windows, the tab control's header strip, hollow hit and page outline, the progress, scroll, up-down
// and custom windows; presses routed by Qt reach the view, never the control; the windows follow the
// object, the zoom and the scroll position; the icon placeholder; the stored forms.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QTest>

#include "dialogeditor/ui/customob.h"
#include "dialogeditor/ui/dividerstatic.h"
#include "dialogeditor/ui/graphicob.h"
#include "dialogeditor/ui/listctrlob.h"
#include "dialogeditor/ui/livewindows.h"
#include "dialogeditor/ui/progressob.h"
#include "dialogeditor/ui/scrollob.h"
#include "dialogeditor/ui/staticobjects.h"
#include "dialogeditor/ui/tabctrlob.h"
#include "dialogeditor/ui/treectrlob.h"
#include "dialogeditor/ui/updownob.h"
#include "formmodel/ui/hyperrunview.h"
#include "formmodel/viewob.h"
#include "platform/framework/classicstyle.h"
#include "platform/framework/gdi/syscolor.h"
#include "platform/framework/painterdc.h"
#include "tests/formmodel/fakeformview.h"
#include "tests/formmodel/ui/formtest.h"
#include "tests/support/qt/screenshots.h"

namespace {

// A form view in edit mode whose viewport records the presses it gets.
class CEditView : public CHyperRunView {
public:
    // The filter sits on the viewport widget because that is where mouse presses over the form
    // arrive; the view itself would not see them first.
    CEditView() {
        resize(520, 360);
        GetViewportWidget()->installEventFilter(&recorder);
        show();
    }
    BOOL IsEditMode() const override { return TRUE; }
    BOOL IsLayoutView() const override { return TRUE; }
    // Just stores the number and moves no window. A test that changes the zoom has to set the form
    // size and the object's rectangle again before checking geometry.
    void SetZoom(int zoom, BOOL) override { StoreZoom(zoom); }
    // The layout view's drawing, as far as these tests need it: every object in array order.
    void DrawForm(CDC& dc, const CRect&) override {
        // Array order is drawing order, so a later object covers an earlier one.
        for (const std::unique_ptr<CHyperOb>& object : GetObjectArray())
            object->Draw(dc);
    }

    // The view owns the object afterwards, and the returned pointer is for reading its state and
    // window. UpdateObject runs once the object has its rectangle, so the tests can ask for the
    // live window straight away.
    template <typename T> T* Add(std::unique_ptr<T> object, CRect rect) {
        T* added = static_cast<T*>(AddObject(std::move(object), &rect));
        added->UpdateObject(TRUE, FALSE);
        return added;
    }

    // Keeps the presses in viewport coordinates. As a member it is destroyed before the view's
    // base class, and Qt drops a destroyed filter by itself.
    struct Recorder : QObject {
        std::vector<QPoint> presses;
        bool eventFilter(QObject*, QEvent* event) override {
            // The type check comes before the cast, as other event types are not mouse events.
            if (event->type() == QEvent::MouseButtonPress)
                presses.push_back(static_cast<QMouseEvent*>(event)->position().toPoint());
            // False lets the event go on to the viewport, so recording changes nothing about how
            // it is handled.
            return false;
        }
    } recorder;
};

} // namespace

TEST(LiveObjects, ListAndTreeSampleContents) {
    RegisterStaticObjectClasses();
    CEditView view;
    auto* list = view.Add(std::make_unique<CListCtrlObEx>(), CRect(10, 10, 211, 110));
    auto* tree = view.Add(std::make_unique<CTreeCtrlObEx>(), CRect(230, 10, 400, 200));
    EXPECT_EQ(list->GetStyle(), 0x50810001u);
    EXPECT_EQ(tree->GetStyle(), 0x50810017u);
    EXPECT_EQ(list->GetTypeName(), "ListCtrl");
    EXPECT_EQ(tree->GetTypeName(), "TreeCtrl");

    auto* listWindow = dynamic_cast<CLiveListCtrl*>(list->GetLiveWindow());
    ASSERT_NE(listWindow, nullptr);
    // CRect holds edges and QRect a size: right edge 211 less left edge 10 gives the width 201.
    EXPECT_EQ(Geometry(*list), QRect(10, 10, 201, 100));
    EXPECT_EQ(listWindow->headerItem()->text(0), "Column1");
    EXPECT_EQ(listWindow->headerItem()->text(1), "Column2");
    // Integer division: 201 / 2 - 1 is 99 for each column, so both together take 198 of the 201
    // pixels.
    EXPECT_EQ(listWindow->columnWidth(0), 201 / 2 - 1);
    EXPECT_EQ(listWindow->columnWidth(1), 201 / 2 - 1);

    auto* treeWindow = dynamic_cast<CLiveTreeCtrl*>(tree->GetLiveWindow());
    ASSERT_NE(treeWindow, nullptr);
    // The sample tree shows each state once: an expanded root with an expanded and a collapsed
    // child, both with two children of their own, and a leaf beside the root.
    ASSERT_EQ(treeWindow->topLevelItemCount(), 2);
    QTreeWidgetItem* root = treeWindow->topLevelItem(0);
    EXPECT_EQ(root->text(0), "Expanded Node");
    EXPECT_TRUE(root->isExpanded());
    ASSERT_EQ(root->childCount(), 2);
    EXPECT_TRUE(root->child(0)->isExpanded());
    EXPECT_EQ(root->child(0)->childCount(), 2);
    EXPECT_EQ(root->child(1)->text(0), "Collapsed Node");
    EXPECT_FALSE(root->child(1)->isExpanded());
    EXPECT_EQ(root->child(1)->childCount(), 2);
    EXPECT_EQ(treeWindow->topLevelItem(1)->text(0), "Leaf");

    for (QWidget* window : {static_cast<QWidget*>(listWindow), static_cast<QWidget*>(treeWindow)}) {
        // Without this, the sample window could take the keyboard away from the view being edited.
        EXPECT_EQ(window->focusPolicy(), Qt::NoFocus);
        EXPECT_TRUE(window->testAttribute(Qt::WA_TransparentForMouseEvents));
        // findChildren goes through all levels, so the header and viewport inside the list or tree
        // are checked along with the outer widget.
        for (QWidget* child : window->findChildren<QWidget*>())
            EXPECT_TRUE(child->testAttribute(Qt::WA_TransparentForMouseEvents)) << "the viewport too";
    }
}

TEST(LiveObjects, PressesReachTheViewNotTheList) {
    RegisterStaticObjectClasses();
    CEditView view;
    auto* list = view.Add(std::make_unique<CListCtrlObEx>(), CRect(10, 10, 211, 110));
    auto* window = qobject_cast<QTreeWidget*>(list->GetLiveWindow());
    ASSERT_NE(window, nullptr);
    // The row is what a press would select if the list received it, so it has to exist for the
    // last check to mean anything.
    window->addTopLevelItem(new QTreeWidgetItem(QStringList{"Row"}));
    QApplication::processEvents();
    const QPoint row = window->viewport()->mapTo(view.GetViewportWidget(),
                                                 window->visualItemRect(window->topLevelItem(0)).center());
    QWidget* top = view.window();
    // The click below goes through the native window, which must be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(top));
    const QPoint atTop = view.GetViewportWidget()->mapTo(top, row);
    // childAt skips widgets that are transparent for the mouse, so it shows the routing before any
    // click is sent.
    EXPECT_EQ(top->childAt(atTop), view.GetViewportWidget()) << "the list lets the mouse through";
    // Sent to the window system's window: Qt finds the widget under the point.
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, atTop);
    ASSERT_EQ(view.recorder.presses.size(), 1u) << "the view's viewport got the press";
    // Comparing the position also proves that the press came in viewport coordinates and was not
    // shifted on its way through the top window.
    EXPECT_EQ(view.recorder.presses[0], row);
    EXPECT_TRUE(window->selectedItems().isEmpty()) << "no list row is selected";
}

TEST(LiveObjects, TabStripHollowHitOutlineAndRebuild) {
    RegisterStaticObjectClasses();
    CEditView view;
    auto* tab = view.Add(std::make_unique<CTabCtrlObEx>(), CRect(20, 20, 220, 150));
    auto* bar = dynamic_cast<CLiveTabCtrl*>(tab->GetLiveWindow());
    ASSERT_NE(bar, nullptr);
    LOGFONT logFont{};
    // Fills in the font the object uses, so the expected height comes from the real font and not
    // from a fixed number.
    tab->GetFont(logFont, TRUE);
    // The header strip is one line of text plus 8 pixels. The object's full height of 130 does not
    // enter into it.
    const int header = QFontMetrics(FontFromLogFont(logFont)).height() + 8;
    EXPECT_EQ(tab->HeaderHeight, header);
    EXPECT_EQ(Geometry(*tab), QRect(20, 20, 200, header)) << "the window covers only the header strip";
    ASSERT_EQ(bar->count(), 2);
    EXPECT_EQ(bar->tabText(0), "Tab");
    EXPECT_EQ(bar->tabText(1), "Tab");

    // The point is 100 pixels from the sides and 65 from the bottom, well inside the page. A miss
    // here lets objects lying on the tab page be reached.
    EXPECT_EQ(tab->HitTest(120, 85), CRectTracker::hitNothing) << "more than 8 inside: a miss";
    // 5 pixels inside the left edge; the next point is 5 above the bottom. Both are within the
    // 8-pixel rim that still counts as the tab control.
    EXPECT_EQ(tab->HitTest(25, 85), CRectTracker::hitMiddle);
    EXPECT_EQ(tab->HitTest(120, 145), CRectTracker::hitMiddle);

    // The page outline, framed only when the page is more than 5 pixels high.
    auto outline = [&](CRect rect) {
        tab->SetObjectRect(rect);
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        CPainterDC dc(painter);
        tab->DrawObject(dc);
        return image.pixel(rect.left + 50, rect.bottom - 1) == qRgb(0, 0, 0);
    };
    // The page is the height less the header: 10 pixels here, so it is framed, and 4 in the next
    // check, so it is not.
    EXPECT_TRUE(outline(CRect(20, 20, 220, 20 + header + 10)));
    EXPECT_FALSE(outline(CRect(20, 20, 220, 20 + header + 4)));

    // A new font rebuilds the window and its header height.
    QPointer<QWidget> old = tab->GetLiveWindow();
    // A negative lfHeight asks for a character height, here 24, which makes the header taller than
    // before.
    logFont.lfHeight = -24;
    tab->SetFontFromLog(logFont);
    // Setting the font is followed by an update, and the checks below expect the new window and
    // header height after both.
    tab->UpdateObject(TRUE, FALSE);
    QApplication::processEvents();
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(tab->HeaderHeight, QFontMetrics(FontFromLogFont(logFont)).height() + 8);
    EXPECT_GT(tab->HeaderHeight, header);
    EXPECT_EQ(Geometry(*tab).height(), tab->HeaderHeight);
}

TEST(LiveObjects, TabStoredFormsKeepButtonShape) {
    RegisterStaticObjectClasses();
    CTabCtrlOb tab;
    tab.ButtonShape = TCS_BUTTONS;
    tab.ListItems.AddNew().text = "General";
    CArchive out;
    // Written and read back through the same Serialize, first in the current form; the two older
    // forms below are put together by hand.
    tab.Serialize(out);
    CTabCtrlOb back;
    CArchive in(out.GetBuffer());
    back.Serialize(in);
    EXPECT_EQ(back.ButtonShape, DWORD(TCS_BUTTONS));
    ASSERT_EQ(back.ListItems.GetSize(), 1u);
    EXPECT_EQ(back.ListItems.GetItem(0)->text, "General");

    // Schema 0: no ButtonShape word; the object keeps its own.
    CArchive older;
    // The pieces must be written in the order Serialize reads them: base class data, tag, font,
    // items. The button shape is simply left out.
    tab.CHyperCtrl::Serialize(older);
    older << DWORD(0xBACDCD00);
    tab.Font.Serialize(older);
    tab.ListItems.Serialize(older);
    CTabCtrlOb read;
    // Set before reading, so the check can tell a value that was left alone from one that was
    // reset.
    read.ButtonShape = TCS_BUTTONS;
    CArchive in2(older.GetBuffer());
    read.Serialize(in2);
    EXPECT_EQ(read.ButtonShape, DWORD(TCS_BUTTONS));
    EXPECT_EQ(read.ListItems.GetSize(), 1u);
    // Nothing may be left over: in a stored form the next object follows directly, and a wrong
    // count would spoil its reading.
    EXPECT_EQ(in2.GetRemaining(), 0u);
    // Untagged: the next word (the font value's own tag) is taken for the tag; whatever the rest
    // reads as, ButtonShape stays.
    CArchive untagged;
    tab.CHyperCtrl::Serialize(untagged);
    tab.Font.Serialize(untagged);
    tab.ListItems.Serialize(untagged);
    CTabCtrlOb plain;
    plain.ButtonShape = TCS_BUTTONS;
    CArchive in3(untagged.GetBuffer());
    // Reading may succeed or throw a CArchiveException, and both are accepted, because the misread
    // tag makes the remaining bytes unpredictable. Any other exception still fails the test.
    try {
        plain.Serialize(in3);
    } catch (const CArchiveException&) {
    }
    EXPECT_EQ(plain.ButtonShape, DWORD(TCS_BUTTONS));
}

TEST(LiveObjects, ProgressScrollUpDownAndCustomWindows) {
    RegisterStaticObjectClasses();
    CEditView view;
    auto* progress = view.Add(std::make_unique<CProgressOb>(), CRect(10, 10, 150, 30));
    auto* bar = qobject_cast<QProgressBar*>(progress->GetLiveWindow());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->minimum(), 0);
    // A range of 0 to 2 with the value 1 puts the bar at 1 / 2.
    EXPECT_EQ(bar->maximum(), 2);
    EXPECT_EQ(bar->value(), 1) << "half full";
    EXPECT_EQ(progress->GetStyle(), 0x50810000u);

    // With both styles vertical wins, and with neither the bar is horizontal.
    struct ScrollCase {
        const char* style;
        Qt::Orientation orientation;
    } scrollCases[] = {{"SBS_VERT", Qt::Vertical},
                       {"SBS_HORZ", Qt::Horizontal},
                       {"SBS_HORZ | SBS_VERT", Qt::Vertical},
                       {"", Qt::Horizontal}};
    for (const ScrollCase& c : scrollCases) {
        // The rectangle is 20 wide and 100 high in each case, so the horizontal results show that
        // the style decides and not the shape.
        auto* scroll = view.Add(std::make_unique<CScrollOb>(c.style, ""), CRect(10, 40, 30, 140));
        auto* window = qobject_cast<QScrollBar*>(scroll->GetLiveWindow());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->orientation(), c.orientation) << c.style;
        EXPECT_FALSE(window->isEnabled()) << c.style;
    }

    auto* spin = view.Add(std::make_unique<CUpdownOb>(), CRect(160, 10, 176, 40));
    EXPECT_NE(dynamic_cast<CLiveSpinButtonCtrl*>(spin->GetLiveWindow()), nullptr);

    auto rich = std::make_unique<CCustomOb>();
    // The class name is given before Add, so that the window made for the object already has it.
    rich->SetClassName("RichEdit20A");
    auto* richOb = view.Add(std::move(rich), CRect(200, 10, 320, 40));
    auto* richWindow = dynamic_cast<CCustomCtrlWnd*>(richOb->GetLiveWindow());
    ASSERT_NE(richWindow, nullptr);
    EXPECT_EQ(richWindow->GetShownText(), "RichEdit20A");
    QApplication::processEvents();
    const QImage face = richWindow->grab().toImage();
    // 5 pixels in from the bottom-right corner, away from the class name written in the window.
    EXPECT_EQ(face.pixel(face.width() - 5, face.height() - 5), qRgb(255, 255, 255)) << "the window colour";
    // With no class name set, the window shows a default text and not an empty box.
    auto* unnamed = view.Add(std::make_unique<CCustomOb>(), CRect(200, 50, 320, 80));
    EXPECT_EQ(dynamic_cast<CCustomCtrlWnd*>(unnamed->GetLiveWindow())->GetShownText(), "Custom");
    auto* picture =
        view.Add(std::make_unique<CCustomOb>("SS_BITMAP", "", "Static", kStaticPicturePlaceholder),
                 CRect(200, 90, 320, 140));
    EXPECT_TRUE(dynamic_cast<CCustomCtrlWnd*>(picture->GetLiveWindow())->HasPicture());
    // A static with neither picture nor text: the centre pixel must not be white, which sets it
    // apart from the rich edit window above.
    auto* empty = view.Add(std::make_unique<CCustomOb>("", "", "Static"), CRect(200, 150, 320, 180));
    QApplication::processEvents();
    const QImage blank = empty->GetLiveWindow()->grab().toImage();
    EXPECT_NE(blank.pixel(blank.width() / 2, blank.height() / 2), qRgb(255, 255, 255))
        << "an empty static paints nothing of its own";
}

TEST(LiveObjects, ScreenshotOfEveryKind) {
    RegisterStaticObjectClasses();
    CEditView view;
    view.resize(640, 420);
    view.Add(std::make_unique<CListCtrlObEx>(), CRect(10, 10, 230, 130));
    view.Add(std::make_unique<CTreeCtrlObEx>(), CRect(240, 10, 420, 190));
    auto tab = std::make_unique<CTabCtrlObEx>();
    // Added before the tab goes into the view, so its first window is built with this item.
    tab->ListItems.AddNew().text = "General";
    view.Add(std::move(tab), CRect(430, 10, 630, 190));
    view.Add(std::make_unique<CProgressOb>(), CRect(10, 140, 230, 160));
    view.Add(std::make_unique<CScrollOb>("SBS_HORZ", ""), CRect(10, 170, 230, 187));
    view.Add(std::make_unique<CScrollOb>("SBS_VERT", ""), CRect(10, 200, 27, 300));
    view.Add(std::make_unique<CUpdownOb>(), CRect(40, 200, 56, 230));
    auto rich = std::make_unique<CCustomOb>();
    rich->SetClassName("RichEdit20A");
    view.Add(std::move(rich), CRect(70, 200, 230, 240));
    view.Add(std::make_unique<CCustomOb>("SS_BITMAP", "", "Static", kStaticPicturePlaceholder),
             CRect(70, 250, 230, 300));
    auto icon = std::make_unique<CGraphicOb>(&view);
    CGraphicOb* placed = view.Add(std::move(icon), CRect(250, 210, 300, 230));
    placed->LoadPlaceholder();
    // Add already updated the icon once, but before the placeholder was loaded; this second update
    // lets it take the picture's size.
    placed->UpdateObject(TRUE, FALSE);
    QApplication::processEvents();
    testshots::Save(view, "dialogeditor", "live-windows");
}

TEST(LiveObjects, WindowsFollowObjectZoomAndScroll) {
    RegisterStaticObjectClasses();
    CEditView view;
    view.GetViewObject()->ScrollBars = 1;
    // Much larger than the 520 x 360 view, otherwise there would be nothing to scroll.
    view.SetFormSize(2000, 2000);
    auto* list = view.Add(std::make_unique<CListCtrlObEx>(), CRect(100, 100, 300, 200));
    auto* progress = view.Add(std::make_unique<CProgressOb>(), CRect(100, 220, 300, 240));
    EXPECT_EQ(Geometry(*list), QRect(100, 100, 200, 100));
    // The geometry is checked straight after this call, with no events processed: the window must
    // move together with the object.
    list->SetObjectRect(CRect(120, 110, 320, 210));
    EXPECT_EQ(Geometry(*list), QRect(120, 110, 200, 100)) << "moved with the object";

    view.ScrollToPosition(CPoint(30, 50));
    QApplication::processEvents();
    // The scroll is taken off the object's place: 120 - 30 = 90 and 110 - 50 = 60. The progress
    // bar goes from (100, 220) to (70, 170), and neither size changes.
    EXPECT_EQ(Geometry(*list), QRect(90, 60, 200, 100)) << "scrolling moves the window";
    EXPECT_EQ(Geometry(*progress), QRect(70, 170, 200, 20));

    // A new zoom: the view applies it to its objects again.
    view.ScrollToPosition(CPoint(0, 0));
    view.SetZoom(50, FALSE);
    view.SetFormSize(2000, 2000);
    // The same rectangle as before, set again so that the window is placed with the stored zoom:
    // half of (120, 110) and of 200 x 100 is (60, 55) and 100 x 50.
    list->SetObjectRect(CRect(120, 110, 320, 210));
    EXPECT_EQ(Geometry(*list), QRect(60, 55, 100, 50)) << "zoomed";
}

TEST(LiveObjects, IconPlaceholderByLayoutRule) {
    RegisterStaticObjectClasses();
    CFakeFormView view;
    CZedavUvezOb viewObject;
    view.viewObject = &viewObject;
    CGraphicOb icon(&view);
    // 50 x 20, deliberately not the placeholder's size, so the later 32 x 32 result must come from
    // the picture.
    CRect rect(10, 10, 60, 30);
    icon.Initialize(&view, &rect, TRUE);
    ASSERT_TRUE(icon.LoadPlaceholder());
    EXPECT_EQ(icon.Bitmap.GetKind(), int(CExtDib::KindProgram));
    icon.UpdateObject(TRUE, FALSE);
    // The top-left corner stays at (10, 10) and the other one moves to 10 + 32 = 42 both ways.
    EXPECT_EQ(icon.GetRect(rect, nullptr), CRect(10, 10, 42, 42)) << "sized to the 32 x 32 placeholder";
    // Starts at -1, so the 0 checked below must have been written by the call.
    int width = -1;
    EXPECT_TRUE(icon.GetPenWidth(&width));
    EXPECT_EQ(width, 0);
    EXPECT_EQ(icon.GetView(), &view);

    icon.Layout = kLayoutCentred;
    // Centring a 32 x 32 picture in 100 x 50 leaves (100 - 32) / 2 = 34 on the left and (50 - 32)
    // / 2 = 9 at the top.
    icon.SetObjectRect(CRect(0, 0, 100, 50));
    QImage image(120, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read and the image is saved.
        QPainter painter(&image);
        CPainterDC dc(painter);
        icon.DrawObject(dc);
    }
    EXPECT_EQ(image.pixel(34, 9), qRgb(128, 128, 128))
        << "the placeholder's frame corner at (left + 34, top + 9)";
    // One pixel further left is still background, so the picture starts exactly at 34.
    EXPECT_EQ(image.pixel(33, 9), qRgb(255, 255, 255));
    image.save(testshots::Folder("dialogeditor") + "/icon-placeholder.png");

    // The caller owns the clone, hence the unique_ptr. The copy keeps the same view and an equal
    // bitmap.
    std::unique_ptr<CHyperOb> copy(icon.Clone());
    EXPECT_EQ(copy->GetView(), &view);
    EXPECT_FALSE(static_cast<CGraphicOb*>(copy.get())->Bitmap.IsDifferent(icon.Bitmap));
}

TEST(DividerStatic, EtchedLineAndCaption) {
    // The colours come from the system palette, so the test holds whatever shades the platform
    // layer supplies.
    const QRgb shadow = ToQColor(GetSysColor(COLOR_BTNSHADOW)).rgb();
    const QRgb highlight = ToQColor(GetSysColor(COLOR_BTNHIGHLIGHT)).rgb();
    CDividerStatic horizontal(SS_RIGHT);
    horizontal.SetText("Details");
    horizontal.resize(200, 16);
    const QImage line = horizontal.grab().toImage();
    // The etched line is a dark row with a light one below it, around the middle of the height: 16
    // / 2 is 8, so rows 7 and 8.
    EXPECT_EQ(line.pixel(5, 7), shadow) << "left of the right-placed caption";
    EXPECT_EQ(line.pixel(5, 8), highlight);
    EXPECT_NE(line.pixel(195, 7), shadow) << "the caption covers the line at the right";
    CDividerStatic vertical;
    vertical.resize(10, 100);
    const QImage column = vertical.grab().toImage();
    // The same pair turned upright: 10 / 2 is 5, so the dark column is 4 and the light one 5.
    EXPECT_EQ(column.pixel(4, 50), shadow);
    EXPECT_EQ(column.pixel(5, 50), highlight);
}
