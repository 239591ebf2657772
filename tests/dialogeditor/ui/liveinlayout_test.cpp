// The live-window objects in the real layout view: a click routed by Qt over a live list selects the
// object and never a row; the windows take the new zoom; the move cursor over a selected window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include "dialogeditor/ui/customob.h"
#include "dialogeditor/ui/listctrlob.h"
#include "dialogeditor/ui/progressob.h"
#include "dialogeditor/ui/staticobjects.h"
#include "formmodel/viewob.h"
#include "formviews/zedavuvez.h"
#include "tests/formmodel/ui/formtest.h"

namespace {

// Runs live-window objects inside the real layout view and checks that mouse input and zoom treat
// them as form objects. The fixture shows the view first, Add then puts an object in it and
// updates it, and the tests compare the object's window with the rectangle it was given. Clicks go
// either through the window system's window, where Qt picks the receiver, or straight to the
// viewport. MapForm sets up a form larger than the view for the zoom test, and MoveMouse triggers
// the cursor choice.
class LiveLayout : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterStaticObjectClasses();
        view.resize(520, 360);
        view.show();
        // The click through windowHandle() needs a window that is really on screen, so the test
        // stops here if it is not exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    // The view takes ownership and Add hands back a plain pointer, valid as long as the object
    // stays in the view. The base class's AddObject is named explicitly, so the layout view's own
    // version is bypassed.
    template <typename T> T* Add(std::unique_ptr<T> object, CRect rect) {
        T* added = static_cast<T*>(view.CHyperRunView::AddObject(std::move(object), &rect));
        added->UpdateObject(TRUE, FALSE);
        return added;
    }
    // 1200 x 1000 is larger than the 520 x 360 view, so zooming may leave it scrolled.
    void MapForm(int width, int height) {
        view.GetViewObject()->ScrollBars = 1;
        view.GetViewObject()->ScrollWidth = width;
        view.GetViewObject()->ScrollHeight = height;
        view.SetZoom(100, nullptr);
    }
    // Sent straight to the viewport with no button down, so the view sees hovering and not a drag;
    // sendEvent returns after the event has been handled.
    void MoveMouse(QPoint at) {
        QMouseEvent move(QEvent::MouseMove, at, view.GetViewport()->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, {});
        QApplication::sendEvent(view.GetViewport(), &move);
    }

    CZedavUvez view;
};

} // namespace

TEST_F(LiveLayout, ClickOverTheListSelectsItsObjectAndNoRow) {
    auto* list = Add(std::make_unique<CListCtrlObEx>(), CRect(10, 10, 211, 110));
    auto* window = qobject_cast<QTreeWidget*>(list->GetLiveWindow());
    ASSERT_NE(window, nullptr);
    // Gives the click a row it could wrongly select; on an empty list the check for no selected
    // row would prove nothing.
    window->addTopLevelItem(new QTreeWidgetItem(QStringList{"Row"}));
    QApplication::processEvents();
    // The row's rectangle is in the list viewport's coordinates and has to be mapped to the view's
    // viewport before the click is aimed.
    const QPoint row = window->viewport()->mapTo(view.GetViewport(),
                                                 window->visualItemRect(window->topLevelItem(0)).center());
    QWidget* top = view.window();
    // Sent to the window system's window: Qt finds the widget under the point.
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, view.GetViewport()->mapTo(top, row));
    EXPECT_EQ(view.GetKeyObject(), list) << "the object is selected";
    EXPECT_TRUE(CZedavUvez::IsSelected(list));
    EXPECT_FALSE(view.HasMultiSelection());
    EXPECT_TRUE(window->selectedItems().isEmpty()) << "no list row is selected";
    CRect rect;
    EXPECT_EQ(list->GetRect(rect, nullptr), CRect(10, 10, 211, 110)) << "a click moves nothing";
}

TEST_F(LiveLayout, WindowsTakeTheNewZoom) {
    MapForm(1200, 1000);
    auto* list = Add(std::make_unique<CListCtrlObEx>(), CRect(100, 100, 300, 200));
    auto* progress = Add(std::make_unique<CProgressOb>(), CRect(100, 220, 300, 240));
    EXPECT_EQ(Geometry(*list), QRect(100, 100, 200, 100));
    // Ends at 100 again, so a size lost to rounding at 50 or 200 would show.
    for (int zoom : {50, 200, 100}) {
        view.SetZoom(zoom, nullptr);
        ASSERT_EQ(view.GetZoom(), zoom);
        // Read after the zoom changed, because the scroll position can change with it.
        const CPoint scroll = view.GetDeviceScrollPos();
        const QPoint shift(scroll.x, scroll.y);
        // Position and size are scaled first, then the scroll is taken off the position. At 50 the
        // list goes to (50, 50) with size 100 x 50; at 200 to (200, 200) with size 400 x 200, each
        // less the scroll.
        const auto scaled = [zoom, shift](QRect logical) {
            return QRect(logical.topLeft() * zoom / 100 - shift, logical.size() * zoom / 100);
        };
        EXPECT_EQ(Geometry(*list), scaled(QRect(100, 100, 200, 100))) << zoom << " %";
        EXPECT_EQ(Geometry(*progress), scaled(QRect(100, 220, 200, 20))) << zoom << " %";
    }
}

TEST_F(LiveLayout, MoveCursorOverASelectedProgressOrCustomWindow) {
    const QCursor move = CHyperRunView::LoadCursorResource(CHyperRunView::kLiveMoveCursor);
    EXPECT_EQ(move.shape(), Qt::BitmapCursor);
    EXPECT_EQ(move.hotSpot(), QPoint(15, 15));
    EXPECT_EQ(move.pixmap().size(), QSize(32, 32));
    EXPECT_EQ(CHyperRunView::LoadCursorResource(CHyperOb::kIBeamCursor).shape(), Qt::IBeamCursor);
    EXPECT_EQ(CHyperRunView::LoadCursorResource(1).shape(), Qt::ArrowCursor) << "an unknown id";

    auto* progress = Add(std::make_unique<CProgressOb>(), CRect(100, 100, 300, 120));
    auto* custom = Add(std::make_unique<CCustomOb>(), CRect(100, 200, 300, 240));
    // The move has to come first: the viewport's cursor is whatever the view chose for the last
    // mouse position.
    const auto cursorAt = [this](QPoint at) {
        MoveMouse(at);
        return view.GetViewport()->cursor();
    };
    EXPECT_NE(cursorAt({150, 110}).shape(), Qt::BitmapCursor) << "unselected: the view's own rule";
    for (CHyperCtrl* object : {static_cast<CHyperCtrl*>(progress), static_cast<CHyperCtrl*>(custom)}) {
        const QPoint inside = Geometry(*object).center();
        // This click goes straight to the viewport, since the test is about the cursor after
        // selecting and not about who receives the press.
        QTest::mouseClick(view.GetViewport(), Qt::LeftButton, {}, inside);
        ASSERT_EQ(view.GetKeyObject(), object);
        const QCursor shown = cursorAt(inside);
        EXPECT_EQ(shown.shape(), Qt::BitmapCursor);
        EXPECT_EQ(shown.hotSpot(), QPoint(15, 15));
    }
    // The loop ended by selecting the custom window, so the progress window is unselected again
    // and must lose the move cursor.
    EXPECT_NE(cursorAt(Geometry(*progress).center()).shape(), Qt::BitmapCursor) << "no longer selected";
}
