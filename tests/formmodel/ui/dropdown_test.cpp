// The drop-down button control and its popup, driven by real mouse and key events on offscreen windows:
// rectangles, face clicks, the indeterminate face, the popup's layout, keyboard, ending and tear-off.
#include <gtest/gtest.h>

#include <QTest>

#include "formmodel/ui/coolcombopopup.h"
#include "platform/framework/gdi/syscolor.h"
#include "tests/formmodel/ui/dropdownfixture.h"
#include "tests/formmodel/ui/formtest.h"

namespace {

// A control on its recording owner window, shown.
struct ComboScene {
    // The owner is the control's Qt parent and deletes it, so combo stays a raw pointer that
    // nothing here frees and that dies with the scene.
    NotifyRecorder owner;
    CCoolCombo* combo;
    explicit ComboScene(QSize size = QSize(60, 24)) {
        owner.resize(300, 200);
        combo = new CCoolCombo(&owner);
        SetDlgCtrlID(combo, 77);
        combo->setGeometry(QRect(QPoint(10, 10), size));
        owner.show();
    }
    // Both points use y = 12, the middle of the default 24-pixel height, and are in the control's
    // own coordinates.
    QPoint Face() const { return QPoint(combo->GetFaceRect().left + 5, 12); }
    // At 60 by 24 the button starts at x = 60 - 14 = 46, so the click lands on x = 49.
    QPoint Arrow() const { return QPoint(combo->GetButtonRect().left + 3, 12); }
    // Opens through a real click on the arrow, so the owner records CCN_DROPPED too. The result is
    // null if no popup appeared, which is why callers assert on it before use.
    CCoolComboPopup* Open() {
        QTest::mouseClick(combo, Qt::LeftButton, {}, Arrow());
        return combo->GetPopup();
    }
};

} // namespace

TEST(CoolCombo, ArrowWidthIsTheSmallerThirdOfHeightAndWidth) {
    // 60 x 24 and 30 x 24 share a height, so the drop from 14 to 9 comes from the width. 100 x 10
    // is wider than both yet gets 5, so there the height decides. At 3 x 3 the button is empty and
    // the face takes the whole control.
    struct Case {
        int w, h, arrow;
    } cases[] = {{60, 24, 14}, {30, 24, 9}, {100, 10, 5}, {3, 3, 0}};
    for (const Case& c : cases) {
        ComboScene scene(QSize(c.w, c.h));
        // Button and face must meet at x = w - arrow, leaving neither a gap nor an overlap between
        // them.
        EXPECT_EQ(scene.combo->GetButtonRect(), CRect(c.w - c.arrow, 0, c.w, c.h)) << c.w << "x" << c.h;
        EXPECT_EQ(scene.combo->GetFaceRect(), CRect(0, 0, c.w - c.arrow, c.h));
    }
}

TEST(CoolCombo, FaceClickCyclesThroughTheItems) {
    // Three items are numbered 0 to 2 and -2 stands for the Automatic entry. With Automatic
    // present the cycle runs 2, -2, 0; without it, 2 goes straight to 0. Selections -1 and -3 are
    // not part of the cycle, so a click neither moves them nor notifies. CCN_AUTOMATIC carries the
    // value 0 although the selection becomes -2.
    struct Case {
        int selection;
        bool automatic;
        std::vector<Notice> expected;
        int after;
    } cases[] = {
        {0, false, {{CCN_SELECT, 1}}, 1},
        {2, false, {{CCN_SELECT, 0}}, 0}, // the last item wraps to the first
        {2, true, {{CCN_AUTOMATIC, 0}}, -2},
        {-2, true, {{CCN_SELECT, 0}}, 0},
        {-1, true, {}, -1},
        {-3, false, {}, -3},
    };
    for (const Case& c : cases) {
        ComboScene scene;
        scene.combo->SetItemCount(3);
        if (c.automatic) scene.combo->SetAutomaticText("Automatic");
        scene.combo->SetCurSel(c.selection);
        QTest::mouseClick(scene.combo, Qt::LeftButton, {}, scene.Face());
        // The whole list is compared, so a face click that also opened the popup would fail here
        // through an extra CCN_DROPPED.
        EXPECT_EQ(scene.owner.notices, c.expected) << "selection " << c.selection;
        EXPECT_EQ(scene.combo->GetCurSel(), c.after);
    }
}

TEST(CoolCombo, FacePressReleasedOutsideChoosesNothing) {
    ComboScene scene;
    scene.combo->SetItemCount(3);
    scene.combo->SetCurSel(0);
    // Press and release are sent separately because mouseClick would put both at the same point.
    QTest::mousePress(scene.combo, Qt::LeftButton, {}, scene.Face());
    // The point is relative to the control, which is only 60 by 24, so the pointer has clearly
    // left the face before the release.
    QTest::mouseMove(scene.combo, QPoint(100, 100));
    QTest::mouseRelease(scene.combo, Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_TRUE(scene.owner.notices.empty());
    EXPECT_EQ(scene.combo->GetCurSel(), 0);
}

TEST(CoolCombo, NewControlShowsTheDitheredFaceUntilASelectionIsSet) {
    ComboScene scene(QSize(60, 30));
    // All three images in the strip are blue, so the probes below test the dithering and not which
    // image was picked. Without a face image they would mean nothing, hence the assertion.
    ASSERT_TRUE(scene.combo->SetFaceImage(MakeStrip(3, 20, 20, {kBlue}, kMask), 20, 1, RGB(192, 192, 192)));
    const COLORREF light = GetSysColor(COLOR_3DLIGHT);
    // The image sits centred in the face (0,0)-(41,30) deflated by 1: its blue inside is (11,6)-(29,24).
    QImage face = scene.combo->grab().toImage();
    EXPECT_EQ(PixelColour(face, 20, 15), light); // x + y odd
    // Here x + y = 34 is even and the image shows; at (21, 14) the sum is 35 and the light colour
    // returns. One neighbour differs in y and the other in x, which tells a checkerboard from
    // stripes.
    EXPECT_EQ(PixelColour(face, 20, 14), RGB(0, 0, 255));
    EXPECT_EQ(PixelColour(face, 21, 14), light);
    scene.combo->SetCurSel(0);
    // The image is a snapshot, so the control has to be grabbed again after the selection changes.
    face = scene.combo->grab().toImage();
    EXPECT_EQ(PixelColour(face, 20, 15), RGB(0, 0, 255));
    face.save(DropDownScreenshotDir() + "/coolcombo-face.png");
}

TEST(CoolCombo, FlatArrowShowsHotAndDroppedEdges) {
    // Declared before the scene and so destroyed after it: the fixed metrics stay in force until
    // the windows are gone. The other tests that use them keep the same order.
    FixedMetrics metrics;
    ComboScene scene;
    scene.combo->SetCurSel(0);
    const CRect button = scene.combo->GetButtonRect();
    // Grabs the control afresh on every call, so each check sees the edge as it is drawn at that
    // moment.
    auto corner = [&] { return PixelColour(scene.combo->grab().toImage(), button.left, button.top); };
    EXPECT_EQ(corner(), GetSysColor(COLOR_BTNFACE));
    // The pointer is over the face, not the arrow, yet the arrow's edge must rise: hot is a state
    // of the whole control.
    QTest::mouseMove(scene.combo, scene.Face());
    EXPECT_TRUE(scene.combo->IsHot());
    EXPECT_EQ(corner(), GetSysColor(COLOR_BTNHIGHLIGHT)); // thin raised
    CCoolComboPopup* popup = scene.Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(corner(), GetSysColor(COLOR_BTNSHADOW)); // thin sunken while dropped
    QTest::keyClick(popup, Qt::Key_Escape);
    RunDeferredDeletes();
    EXPECT_FALSE(scene.combo->IsDropped());
}

TEST(CoolCombo, FaceImageIndexOutOfRangeIsRefusedAndTheOldFaceKept) {
    ComboScene scene(QSize(60, 30));
    // A selection is needed first, as a control without one dithers its face and pixel (20, 15)
    // would then be light whatever the image.
    scene.combo->SetCurSel(0);
    ASSERT_TRUE(scene.combo->SetFaceImage(MakeStrip(2, 20, 20, {kBlue}, kMask), 20, 0, RGB(192, 192, 192)));
    // A strip of two images has indexes 0 and 1, so 2 and -1 are the nearest values outside. The
    // refused strip is red, so a wrongly accepted one would show in the final probe.
    for (int index : {2, -1})
        EXPECT_FALSE(scene.combo->SetFaceImage(MakeStrip(2, 20, 20, {0xFFFF0000}, kMask), 20, index,
                                               RGB(192, 192, 192)));
    EXPECT_FALSE(scene.combo->SetFaceImage(QImage(), 20, 0, RGB(192, 192, 192)));
    EXPECT_EQ(PixelColour(scene.combo->grab().toImage(), 20, 15), RGB(0, 0, 255));
}

TEST(CoolCombo, NegativeSelectNotificationChangesNothingAndIsNotPassedOn) {
    ComboScene scene;
    scene.combo->SetCurSel(1);
    // The notification goes straight to the control with no popup open, so only the control's own
    // handling is tested.
    scene.combo->NotifySelf(CCN_SELECT, -4);
    EXPECT_EQ(scene.combo->GetCurSel(), 1);
    EXPECT_TRUE(scene.owner.notices.empty());
    // Extra rows are selected as 1000 + row, so row 1 becomes 1001, while the owner is told the
    // plain row number 1.
    scene.combo->NotifySelf(CCN_EXTRA, 1);
    EXPECT_EQ(scene.combo->GetCurSel(), 1001);
    EXPECT_EQ(scene.owner.notices, (std::vector<Notice>{{CCN_EXTRA, 1}}));
}

TEST(CoolComboPopup, OpensWithOnlyAnExistingElementSelected) {
    FixedMetrics metrics;
    // Five items allow 0 to 4, two extra texts allow 1000 and 1001, and the Automatic text allows
    // -2. The popup opens with -1, nothing selected, for the rest, including the near misses 5,
    // 1002 and -3.
    struct Case {
        int selection, expected;
    } cases[] = {{1001, 1001}, {1002, -1}, {-2, -2}, {-3, -1}, {-7, -1}, {4, 4}, {5, -1}, {1000 + 40, -1}};
    for (const Case& c : cases) {
        ComboScene scene;
        scene.combo->SetItemCount(5);
        scene.combo->SetAutomaticText("Automatic");
        scene.combo->SetExtraTexts({"One", "Two"});
        scene.combo->SetCurSel(c.selection);
        CCoolComboPopup* popup = scene.Open();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->GetSelected(), c.expected) << c.selection;
        QTest::keyClick(popup, Qt::Key_Escape);
        RunDeferredDeletes();
    }
}

TEST(CoolComboPopup, ArrowKeysFollowTheNavigationTable) {
    FixedMetrics metrics;
    // Five cells in two columns (three rows); Automatic button and two extra rows as the case says.
    struct Case {
        bool automatic;
        int extras;
        // Cells lie as 0 1 / 2 3 / 4, -2 is Automatic, 1000 + k is extra row k and -1 means
        // nothing hot. Down from 3 would reach 5, which does not exist, so it goes to row 1000,
        // else to Automatic, else to cell 0. With neither extras nor Automatic, Right on cell 4
        // stays there, whereas Left on cell 0 goes round to 4.
        int from;
        Qt::Key key;
        int to;
    } cases[] = {
        {true, 2, 4, Qt::Key_Right, 1000},  {true, 0, 4, Qt::Key_Right, -2},
        {false, 0, 4, Qt::Key_Right, 4},    {false, 0, 1, Qt::Key_Right, 2},
        {false, 0, 0, Qt::Key_Right, 1},    {true, 2, -1, Qt::Key_Right, 0},
        {true, 2, 1001, Qt::Key_Right, -2}, {false, 2, 1001, Qt::Key_Right, 0},
        {true, 2, 3, Qt::Key_Down, 1000},   {true, 0, 3, Qt::Key_Down, -2},
        {false, 0, 3, Qt::Key_Down, 0},     {false, 0, 0, Qt::Key_Down, 2},
        {true, 2, -2, Qt::Key_Down, 0},     {true, 2, 1000, Qt::Key_Down, 1001},
        {true, 2, 0, Qt::Key_Up, -2},       {false, 2, 0, Qt::Key_Up, 1001},
        {false, 0, 1, Qt::Key_Up, 4},       {true, 2, 1000, Qt::Key_Up, 4},
        {true, 2, -2, Qt::Key_Up, 1001},    {false, 0, 3, Qt::Key_Up, 1},
        {true, 2, 0, Qt::Key_Left, -2},     {false, 2, 0, Qt::Key_Left, 1001},
        {false, 0, 0, Qt::Key_Left, 4},     {false, 0, 2, Qt::Key_Left, 1},
        {false, 0, 3, Qt::Key_Left, 2},     {true, 2, 1000, Qt::Key_Left, 4},
        {true, 0, -1, Qt::Key_Left, 4},
    };
    for (const Case& c : cases) {
        ComboScene scene;
        scene.combo->SetItemCount(5);
        scene.combo->SetColumns(2);
        scene.combo->SetTearOff(false);
        scene.combo->SetAutomaticText(c.automatic ? "Automatic" : "");
        QStringList extras;
        for (int k = 0; k < c.extras; ++k)
            extras << QString("Row %1").arg(k);
        scene.combo->SetExtraTexts(extras);
        CCoolComboPopup* popup = scene.Open();
        ASSERT_NE(popup, nullptr);
        // Setting the hot element directly lets each row of the table start anywhere, with a
        // single key to judge.
        popup->SetHot(c.from);
        QTest::keyClick(popup, c.key);
        EXPECT_EQ(popup->GetHot(), c.to) << "from " << c.from << " key " << c.key << " automatic "
                                         << c.automatic << " extras " << c.extras;
        popup->EndPopup(CCN_CANCEL);
        RunDeferredDeletes();
    }
}

TEST(CoolComboPopup, EnterChoosesTheHotCellAndTheOwnerHearsEveryStepInOrder) {
    FixedMetrics metrics;
    ComboScene scene;
    CCoolComboPopup* popup = scene.Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(scene.combo->IsDropped());
    // Nothing is hot at first, so the first Right lands on cell 0 and the second on cell 1, each
    // with its own CCN_HOTITEM.
    QTest::keyClick(popup, Qt::Key_Right);
    QTest::keyClick(popup, Qt::Key_Right);
    QTest::keyClick(popup, Qt::Key_Return);
    // The popup is deleted by a deferred delete, so the pointer is still valid for this key. Sent
    // after RunDeferredDeletes, it would go to a destroyed widget.
    QTest::keyClick(popup, Qt::Key_Return); // a second end of an ended popup does nothing
    RunDeferredDeletes();
    // Compares the full notices, hot items included, because the order matters: the choice is
    // reported before CCN_CLOSED.
    EXPECT_EQ(scene.owner.notices,
              (std::vector<Notice>{
                  {CCN_DROPPED, 0}, {CCN_HOTITEM, 0}, {CCN_HOTITEM, 1}, {CCN_SELECT, 1}, {CCN_CLOSED, 0}}));
    EXPECT_EQ(scene.combo->GetCurSel(), 1);
    EXPECT_EQ(scene.combo->GetPopup(), nullptr);
    EXPECT_FALSE(scene.combo->IsDropped());
}

TEST(CoolComboPopup, EscapeReleaseOutsideAndReleaseOverAGridGapCancel) {
    FixedMetrics metrics;
    enum How { Escape, ReleaseOutside, ReleaseOverGap, FocusLost };
    for (How how : {Escape, ReleaseOutside, ReleaseOverGap, FocusLost}) {
        ComboScene scene;
        scene.combo->SetItemCount(5); // 8 columns: cells 5 to 7 of the row are a gap
        scene.combo->SetCurSel(2);
        // QPointer becomes null when the popup is destroyed, which lets the end of each case check
        // that it is really gone.
        QPointer<CCoolComboPopup> popup = scene.Open();
        ASSERT_NE(popup, nullptr);
        const CRect grid = popup->GetGridRect();
        // Cells are taken as 18 pixels wide, so 6 * 18 + 9 = 117 is the middle of column 6 in the
        // first row, inside the gap.
        const QPoint gap(grid.left + 6 * 18 + 9, grid.top + 9);
        switch (how) {
        case Escape:
            QTest::keyClick(popup, Qt::Key_Escape);
            break;
        case ReleaseOutside:
            // The press starts on a real cell, so the test shows that the release point decides:
            // cell 1 must not be chosen.
            QTest::mousePress(popup, Qt::LeftButton, {}, Centre(popup->GetElementRect(1)));
            QTest::mouseRelease(popup, Qt::LeftButton, {}, QPoint(-20, -20));
            break;
        case ReleaseOverGap:
            QTest::mouseMove(popup, gap);
            QTest::mouseClick(popup, Qt::LeftButton, {}, gap);
            break;
        case FocusLost: {
            // sendEvent delivers at once and does not take ownership, so the event can live on the
            // stack.
            QEvent deactivate(QEvent::WindowDeactivate);
            QCoreApplication::sendEvent(popup, &deactivate);
        } break;
        }
        RunDeferredDeletes();
        // Events() leaves out the hot-item reports, which depend on the way the pointer moved, so
        // one expected list serves all four endings.
        EXPECT_EQ(scene.owner.Events(), (std::vector<UINT>{CCN_DROPPED, CCN_CANCEL, CCN_CLOSED})) << how;
        EXPECT_EQ(scene.combo->GetCurSel(), 2);
        EXPECT_TRUE(popup.isNull());
    }
}

TEST(CoolComboPopup, MouseClickOnACellChoosesIt) {
    FixedMetrics metrics;
    ComboScene scene;
    scene.combo->LoadImages(MakeStrip(6, 16, 16, {kBlue, 0xFF00FF00, 0xFFFF0000}, kMask), 16,
                            RGB(192, 192, 192));
    // The item count follows from the strip: 6 images of 16 pixels make it 96 wide, and 96 / 16 =
    // 6.
    EXPECT_EQ(scene.combo->GetItemCount(), 6);
    CCoolComboPopup* popup = scene.Open();
    ASSERT_NE(popup, nullptr);
    const QPoint cell = Centre(popup->GetElementRect(4));
    QTest::mouseMove(popup, cell);
    QTest::mouseClick(popup, Qt::LeftButton, {}, cell);
    RunDeferredDeletes();
    EXPECT_EQ(scene.owner.Events(), (std::vector<UINT>{CCN_DROPPED, CCN_SELECT, CCN_CLOSED}));
    EXPECT_EQ(scene.combo->GetCurSel(), 4);
}

TEST(CoolComboPopup, TearOffFloatsKeepsTheWindowAfterAChoiceAndIgnoresFocusLoss) {
    FixedMetrics metrics;
    ComboScene scene;
    scene.combo->SetTitle("Widths");
    scene.combo->LoadImages(MakeStrip(6, 16, 16, {kBlue, 0xFF00FF00, 0xFFFF0000}, kMask), 16,
                            RGB(192, 192, 192));
    QPointer<CCoolComboPopup> popup = scene.Open();
    ASSERT_NE(popup, nullptr);
    const CRect bar = popup->GetTearOffRect();
    ASSERT_FALSE(bar.IsRectEmpty());
    QTest::mousePress(popup, Qt::LeftButton, {}, Centre(bar));
    // Dragging from the bar to 10 pixels below its lower edge is what tears the popup off.
    QTest::mouseMove(popup, QPoint(Centre(bar).x(), bar.bottom + 10));
    ASSERT_TRUE(popup->IsTornOff());
    EXPECT_TRUE(popup->windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(popup->windowTitle(), "Widths");
    EXPECT_TRUE(popup->GetTearOffRect().IsRectEmpty()); // the floating window has no bar
    // Torn off, the popup lives on while the control already counts as closed.
    EXPECT_FALSE(scene.combo->IsDropped());
    QTest::mouseRelease(popup, Qt::LeftButton, {}, QPoint(-5, -5)); // ends the drag, not the window
    // The same event cancels an attached popup; a floating one has to ignore it.
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(popup, &deactivate);
    popup->SetHot(3);
    QTest::keyClick(popup, Qt::Key_Return);
    // Runs any pending delete before the check, so a popup that had wrongly scheduled its own end
    // would be caught.
    RunDeferredDeletes();
    ASSERT_FALSE(popup.isNull());
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(scene.combo->GetCurSel(), 3);
    // Neither CCN_CANCEL nor CCN_CLOSED may appear yet; the latter comes only with the explicit
    // close below.
    EXPECT_EQ(scene.owner.Events(), (std::vector<UINT>{CCN_DROPPED, CCN_TORNOFF, CCN_SELECT}));
    popup->grab().save(DropDownScreenshotDir() + "/coolcombo-tornoff.png");
    popup->close();
    RunDeferredDeletes();
    EXPECT_TRUE(popup.isNull());
    EXPECT_EQ(scene.owner.Events().back(), CCN_CLOSED);
    EXPECT_EQ(scene.combo->GetPopup(), nullptr);
}

TEST(CoolComboPopup, TornOffPopupOutlivesItsControlWithoutTouchingIt) {
    FixedMetrics metrics;
    // Held by pointer so that the owner and the control can be destroyed in the middle of the
    // test.
    auto scene = std::make_unique<ComboScene>();
    QPointer<CCoolComboPopup> popup = scene->Open();
    ASSERT_NE(popup, nullptr);
    popup->TearOff();
    scene.reset();
    ASSERT_FALSE(popup.isNull());
    popup->SetHot(2);
    QTest::keyClick(popup, Qt::Key_Return); // reports to nobody
    // With the control gone nobody else ends the popup, so closing it must also free it.
    popup->close();
    RunDeferredDeletes();
    EXPECT_TRUE(popup.isNull());
}

TEST(CoolComboPopup, AttachedPopupGoesWithItsControl) {
    FixedMetrics metrics;
    auto scene = std::make_unique<ComboScene>();
    QPointer<CCoolComboPopup> popup = scene->Open();
    ASSERT_NE(popup, nullptr);
    scene.reset();
    // The popup may go at once or by a deferred delete; running the pending ones first accepts
    // both.
    RunDeferredDeletes();
    EXPECT_TRUE(popup.isNull());
}
