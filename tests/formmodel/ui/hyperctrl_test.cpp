// Control objects with live windows, offscreen with real events: a tab bar made hidden and shown at
// the object's rectangle, following the zoom; clicks swallowed, keys and double-clicks re-sent to the
// view; styles, destruction, the printed image and the stored form.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QTabBar>
#include <QTest>

#include "formmodel/formdraw.h"
#include "formmodel/ui/formviewwindow.h"
#include "formmodel/ui/hyperctrl.h"
#include "formmodel/viewob.h"
#include "model/graphic.h"
#include "platform/framework/gdi/syscolor.h"
#include "platform/framework/painterdc.h"
#include "tests/formmodel/fakeformview.h"
#include "tests/formmodel/ui/formtest.h"
#include "tests/support/qt/screenshots.h"

namespace {

// The view widget: records what the live windows re-send.
class CRecordingWidget : public QWidget {
public:
    struct Key {
        int key;
        Qt::KeyboardModifiers modifiers;
        int count;
    };
    std::vector<Key> keys;
    int doubleClicks = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        keys.push_back({event->key(), event->modifiers(), event->count()});
    }
    void mouseDoubleClickEvent(QMouseEvent*) override { ++doubleClicks; }
};

class CWidgetFormView : public CFakeFormView, public IFormViewWindow {
public:
    // The viewport is a child that covers the whole view widget, so viewWidget deletes it, and
    // positions in the one are the same in the other.
    CWidgetFormView() {
        viewWidget.resize(400, 200);
        viewport = new QWidget(&viewWidget);
        viewport->resize(400, 200);
        viewObject = &object;
        viewWidget.show();
    }
    QWidget* GetViewport() const override { return viewport; }
    QWidget* GetViewWidget() const override { return const_cast<CRecordingWidget*>(&viewWidget); }
    UINT AllocateControlId() override { return nextId++; }
    // Returns the lock that was set before, so a caller can put it back, and records each new
    // value in order.
    int SetRedrawLock(int lock) override {
        locks.push_back(lock);
        return std::exchange(redrawLock, lock);
    }

    CZedavUvezOb object;
    CRecordingWidget viewWidget;
    QWidget* viewport = nullptr;
    UINT nextId = 0x6F00;
    int redrawLock = 0;
    std::vector<int> locks;
};

// A tab control object: its live window is a tab bar with two tabs.
class CTestTabOb : public CHyperCtrl {
public:
    BOOL CreateCtrlWindow(DWORD remove, DWORD add) override {
        auto* bar = new QTabBar;
        bar->addTab("General");
        bar->addTab("Advanced");
        const BOOL made = MakeLiveWindow(bar, ModifyStyleBits(GetStyle() | extraStyle, remove, add));
        // Read here because CreateControl shows the bar afterwards; once that returns, the hidden
        // state can no longer be seen.
        createdHidden = made && bar->isHidden();
        return made;
    }
    DWORD GetStyle() const override { return CHyperCtrl::GetStyle() | extraStyle; }
    int GetMnemonic() const override { return GetMnemonicChar(caption); }
    QTabBar* Bar() const { return qobject_cast<QTabBar*>(GetLiveWindow()); }

    DWORD extraStyle = 0;
    bool createdHidden = false;
    std::string caption = "Save &As...";
};

} // namespace

TEST(ControlObject, NewStyleMnemonicsAndStoredForm) {
    CHyperCtrl plain;
    EXPECT_EQ(plain.GetStyle(), 0x50010000u);
    EXPECT_TRUE(plain.IsControl);
    EXPECT_EQ(plain.GetDlgCtrlID(), -1);
    CTestTabOb tab;
    std::vector<WORD> mnemonics;
    // The result is the total gathered in the vector, not the number just added: the A (65) makes
    // 1, the accented letter makes 2, and a caption without an ampersand leaves it at 2.
    EXPECT_EQ(tab.CollectMnemonics(mnemonics), 1);
    EXPECT_EQ(mnemonics[0], 65);
    tab.caption = "&\xC9tat";
    EXPECT_EQ(tab.CollectMnemonics(mnemonics), 2) << "an accented letter counts";
    tab.caption = "None";
    EXPECT_EQ(tab.CollectMnemonics(mnemonics), 2);

    RegisterFormControlClasses();
    CHyperCtrl stored;
    // The two values differ, so a swap of the words in the stored bytes would show: Group is read
    // 8 bytes before the end, TabStop from the last 4.
    stored.Group = WS_GROUP;
    stored.TabStop = 0;
    CArchive out;
    stored.Serialize(out);
    const std::vector<BYTE>& bytes = out.GetBuffer();
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(graphic::Le32(&bytes[bytes.size() - 8]), DWORD(WS_GROUP)) << "the two style words come last";
    EXPECT_EQ(graphic::Le32(&bytes[bytes.size() - 4]), 0u);
    CArchive in(bytes);
    CHyperCtrl back;
    back.Serialize(in);
    EXPECT_EQ(back.Group, DWORD(WS_GROUP));
    EXPECT_EQ(back.TabStop, 0u);
    std::unique_ptr<CHyperOb> clone(back.Clone());
    EXPECT_EQ(static_cast<CHyperCtrl*>(clone.get())->Group, DWORD(WS_GROUP));
}

TEST(ControlObject, LiveWindowFollowsTheObjectAndSendsInputToTheView) {
    CWidgetFormView view;
    auto tab = std::make_unique<CTestTabOb>();
    tab->Initialize(&view, nullptr, FALSE);
    tab->SetObjectRect(CRect(10, 20, 190, 50));
    ASSERT_TRUE(tab->CreateControl());
    QPointer<QTabBar> bar = tab->Bar();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(tab->createdHidden) << "made hidden";
    EXPECT_FALSE(bar->isHidden()) << "then shown";
    EXPECT_EQ(bar->parentWidget(), view.viewport);
    EXPECT_EQ(bar->geometry(), QRect(10, 20, 180, 30));
    EXPECT_EQ(tab->GetDlgCtrlID(), 0x6F00);

    view.zoom = 200;
    view.mapping = TRUE;
    // Zoom and mapping are plain fields of the fake and move nothing, so the same rectangle is set
    // again to place the bar. Each value doubles: left 10 becomes 20, width 180 becomes 360.
    tab->SetObjectRect(CRect(10, 20, 190, 50));
    EXPECT_EQ(bar->geometry(), QRect(20, 40, 360, 60)) << "zoom 200";

    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    EXPECT_EQ(bar->currentIndex(), 0) << "a click does not change the tab";
    QTest::mouseDClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Right, Qt::ShiftModifier, QString(), false, 3);
    QApplication::sendEvent(bar, &key);
    // Lets posted events arrive before the records are read, whichever way the live window passes
    // its input on.
    QApplication::processEvents();
    EXPECT_EQ(bar->currentIndex(), 0) << "nor does a key";
    ASSERT_EQ(view.viewWidget.keys.size(), 1u);
    EXPECT_EQ(view.viewWidget.keys[0].key, Qt::Key_Right);
    EXPECT_EQ(view.viewWidget.keys[0].modifiers, Qt::ShiftModifier);
    EXPECT_EQ(view.viewWidget.keys[0].count, 3) << "the repeat count reaches the view";
    EXPECT_EQ(view.viewWidget.doubleClicks, 1);

    // Styles: bits the class does not want are removed, bits it wants are added.
    bar->setEnabled(false);
    // The live style follows the widget's real state, so disabling the bar directly shows up here.
    // OnUpdateStyle then brings the widget back to what GetStyle asks for: 0x50010000 without
    // extra bits, and with WS_DISABLED 0x50010000 + 0x08000000 = 0x58010000.
    EXPECT_TRUE(tab->GetLiveWindowStyle() & WS_DISABLED);
    tab->OnUpdateStyle();
    EXPECT_TRUE(bar->isEnabled());
    tab->extraStyle = WS_DISABLED;
    tab->OnUpdateStyle();
    EXPECT_FALSE(bar->isEnabled());
    EXPECT_EQ(tab->GetLiveWindowStyle(), 0x58010000u);
    tab->extraStyle = 0;
    tab->OnUpdateStyle();

    // The automation entries: the identifier, and a style word whose change restyles the window.
    const std::vector<DispatchEntry> table = tab->GetDispatchTable();
    EXPECT_STREQ(table.back().name, "Group");
    CVariant id;
    ASSERT_TRUE(tab->InvokeDispatchMethod(FindDispatchEntry(table, "GetDlgCtrlID")->id, {}, id));
    EXPECT_EQ(id, CVariant::FromLong(0x6F00));
    // No call to OnUpdateStyle follows, so setting the property must restyle the live window by
    // itself.
    ASSERT_TRUE(
        tab->SetDispatchProperty(FindDispatchEntry(table, "Group")->id, CVariant::FromLong(WS_GROUP)));
    EXPECT_TRUE(tab->GetLiveWindowStyle() & WS_GROUP);

    // Printing draws the image even with a live window; the screen leaves it to the window.
    const auto draw = [&](bool printing) {
        QImage image(400, 200, QImage::Format_RGB32);
        // Green marks the pixels that DrawObject leaves alone, which is how the screen drawing is
        // shown to paint nothing inside the tab.
        image.fill(Qt::green);
        QPainter painter(&image);
        CPainterDC dc(painter);
        dc.SetPrinting(printing);
        view.OnPrepareDC(dc);
        tab->DrawObject(dc);
        return image;
    };
    const QImage printed = draw(true);
    // At zoom 200 the object covers x 20 to 380 and y 40 to 100, so (100, 50) lies inside it and
    // (20, 50) on its left edge.
    EXPECT_EQ(printed.pixel(100, 50), ToQColor(GetSysColor(COLOR_WINDOW)).rgb());
    EXPECT_EQ(printed.pixel(20, 50), ToQColor(GetSysColor(COLOR_BTNTEXT)).rgb()) << "the frame";
    EXPECT_EQ(view.locks, (std::vector<int>{1, 0})) << "the redraw lock around the drawing";
    EXPECT_EQ(draw(false).pixel(100, 50), qRgb(0, 255, 0));
    printed.save(ScreenshotDir() + "/control-image.png");
    view.viewWidget.grab().save(ScreenshotDir() + "/live-control.png");

    tab->ClearData(FALSE);
    EXPECT_TRUE(bar) << "kept without all";
    tab->ClearData(TRUE);
    EXPECT_FALSE(bar) << "ClearData(TRUE) destroys the live window";
    EXPECT_FALSE(tab->HasLiveWindow());

    // The view's widgets destroyed first: the object holds no dangling pointer.
    tab->UpdateObject(0, FALSE);
    ASSERT_TRUE(tab->HasLiveWindow()) << "edit mode makes it again";
    // Deleting the viewport also deletes the tab bar, its Qt child. The object has to notice this
    // without a ClearData call. The fake's pointer is cleared next because GetViewport would still
    // hand it out.
    delete view.viewport;
    view.viewport = nullptr;
    EXPECT_FALSE(tab->HasLiveWindow());
    // Destroys the object when its window is already gone, so its destructor has to cope without
    // one.
    tab.reset();
}
