// The flat tool bar painted offscreen and probed per pixel: separators, hot tracking with its hover
// timer, checked buttons, custom draw answered by the parent, the gripper; and a screenshot with
// drop-down controls over wide separators.
#include <gtest/gtest.h>

#include <QPainter>
#include <QTest>
#include <map>

#include "formmodel/ui/colourpicker.h"
#include "formmodel/ui/toolbarex.h"
#include "platform/framework/gdi/syscolor.h"
#include "tests/formmodel/ui/dropdownfixture.h"
#include "tests/formmodel/ui/formtest.h"

namespace {

// These are QRgb values, with red in the higher byte, while the probes compare COLORREF values
// built by RGB. The second entry, 0xFF00A000, is therefore expected as RGB(0, 0xA0, 0).
const std::vector<QRgb> kImageColours = {0xFF0000FF, 0xFF00A000, 0xFFFF0000, 0xFF800080};

// Buttons 100, 101, a 24-pixel separator, 102, a 6-pixel separator, 103: in client coordinates the
// buttons are (0,2)-(23,24), (23,2)-(46,24), (70,2)-(93,24) and (99,2)-(122,24).
struct BarScene {
    NotifyRecorder parent;
    CToolBarEx* bar;
    std::vector<DWORD> stages;
    // Button widths add up from the left: 23 + 23 puts the first separator at 46, its 24 pixels
    // put button 102 at 70, and 23 + 6 more put 103 at 99. The separator is widened before
    // sizeHint is read, so the bar gets its size from the final layout.
    BarScene() {
        parent.resize(300, 60);
        bar = new CToolBarEx(&parent);
        bar->SetButtons({100, 101, ID_SEPARATOR, 102, ID_SEPARATOR, 103});
        bar->SetSizes(CSize(23, 22), CSize(16, 15));
        EXPECT_TRUE(bar->SetBitmap(MakeStrip(4, 16, 15, kImageColours, kMask), RGB(192, 192, 192)));
        bar->SetButtonInfo(2, ID_SEPARATOR, TBSTYLE_SEP, 24);
        bar->setGeometry(QRect(QPoint(0, 0), bar->sizeHint()));
        parent.show();
    }
    // A client point of the bar in widget coordinates.
    QPoint At(int x, int y) const { return QPoint(x + bar->ClientOrigin().x, y + bar->ClientOrigin().y); }
    // Takes a fresh picture on every call, so the result shows the bar's present state. Each call
    // also paints the whole bar again, which matters to a test that records paint notifications.
    COLORREF Pixel(int x, int y) const {
        const QPoint p = At(x, y);
        return PixelColour(bar->grab().toImage(), p.x(), p.y());
    }
};

const COLORREF kFace = GetSysColor(COLOR_BTNFACE);
const COLORREF kHighlight = GetSysColor(COLOR_BTNHIGHLIGHT);
const COLORREF kShadow = GetSysColor(COLOR_BTNSHADOW);

} // namespace

TEST(ToolBarEx, WideSeparatorStaysEmptyAndNarrowOneIsEtched) {
    BarScene scene;
    EXPECT_EQ(scene.bar->GetItemRect(2), CRect(46, 2, 70, 24));
    // One picture serves all 528 probes of the loop; calling Pixel would repaint the bar for each
    // of them. Right and bottom edges of an item rectangle are exclusive, hence the loop limits.
    const QImage image = scene.bar->grab().toImage();
    for (int x = 46; x < 70; ++x)
        for (int y = 2; y < 24; ++y) {
            const QPoint p = scene.At(x, y);
            ASSERT_EQ(PixelColour(image, p.x(), p.y()), kFace) << x << "," << y;
        }
    const QPoint line = scene.At(95, 12); // the 6-pixel separator (93..99): columns 95 and 96
    EXPECT_EQ(PixelColour(image, line.x(), line.y()), kShadow);
    EXPECT_EQ(PixelColour(image, line.x() + 1, line.y()), kHighlight);
    EXPECT_EQ(PixelColour(image, line.x() - 1, line.y()), kFace);
}

TEST(ToolBarEx, HotButtonIsRaisedUnderTheMouseAndFlatAgainAfterTheHoverTime) {
    BarScene scene;
    EXPECT_EQ(scene.Pixel(0, 2), kFace); // flat: a face-coloured frame
    QTest::mouseMove(scene.bar, scene.At(10, 10));
    EXPECT_EQ(scene.bar->GetHotButton(), 0);
    EXPECT_EQ(scene.Pixel(0, 2), kHighlight);
    // The last pixel inside the button, as its rectangle ends before 23,24. Light at the upper
    // left and shadow at the lower right make the frame look raised.
    EXPECT_EQ(scene.Pixel(22, 23), kShadow);
    EXPECT_TRUE(scene.bar->IsHoverTimerRunning());
    QTest::mouseMove(&scene.parent, QPoint(250, 50)); // off the bar
    // The wait keeps the event loop running, so the hover timer can fire; the extra 100
    // milliseconds leave room for a late tick.
    QTest::qWait(CToolBarEx::kHoverMilliseconds + 100);
    EXPECT_EQ(scene.bar->GetHotButton(), -1);
    EXPECT_EQ(scene.Pixel(0, 2), kFace);
}

TEST(ToolBarEx, CheckedButtonHasTheLightBackgroundAndAnInnerRing) {
    BarScene scene;
    // The first argument is a position in the bar, not a command id: 1 is button 101, which starts
    // at 23,2.
    scene.bar->SetButtonState(1, TBSTATE_ENABLED | TBSTATE_CHECKED);
    // The light colour equals the face in the classic scheme, so the highlight stands in for it.
    EXPECT_EQ(scene.Pixel(23, 2), kShadow); // sunken frame
    EXPECT_EQ(scene.Pixel(45, 23), kHighlight);
    EXPECT_EQ(scene.Pixel(24, 3), kFace);                                   // inner ring
    EXPECT_EQ(scene.Pixel(25, 4), kHighlight);                              // light background
    // The button starts at 23,2 and a 16 x 15 image centred in 23 x 22 has a margin of 3. The
    // checked state moves it by 1, and the probe goes 5 further in, to 32,11, where the second
    // image's green is expected.
    EXPECT_EQ(scene.Pixel(23 + 3 + 1 + 5, 2 + 3 + 1 + 5), RGB(0, 0xA0, 0)); // image one pixel in
    QTest::mouseMove(scene.bar, scene.At(30, 10));
    EXPECT_EQ(scene.Pixel(25, 4), kFace); // hovering shows the face background
    EXPECT_EQ(scene.Pixel(24, 3), kFace);
}

TEST(ToolBarEx, DisabledButtonIsEmbossedWithoutFrame) {
    BarScene scene;
    // Separators count as positions, so 3 is button 102 at 70,2. A state of 0 lacks
    // TBSTATE_ENABLED, which is what disables it.
    scene.bar->SetButtonState(3, 0);
    QTest::mouseMove(scene.bar, scene.At(80, 10));
    EXPECT_EQ(scene.bar->GetHotButton(), -1);
    EXPECT_EQ(scene.Pixel(70, 2), kFace);
    EXPECT_EQ(scene.Pixel(70 + 3 + 5, 2 + 3 + 5), kShadow);
    // Offsets 15 and 14 are the last column and row of the 16 x 15 image, whose upper left corner
    // is at 73,5.
    EXPECT_EQ(scene.Pixel(70 + 3 + 15, 2 + 3 + 14), kHighlight); // the lower right edge of the relief
}

TEST(ToolBarEx, ParentAnsweringCustomDrawTakesOverOneButton) {
    BarScene scene;
    std::vector<std::pair<DWORD, std::uintptr_t>> stages;
    std::map<std::uintptr_t, UINT> states;
    scene.bar->SetButtonState(3, TBSTATE_CHECKED);
    scene.parent.answer = [&](const NMHDR& header) -> LRESULT {
        // NMCUSTOMDRAW begins with its NMHDR, so the reference to the header can be read as the
        // whole structure.
        const auto& draw = reinterpret_cast<const NMCUSTOMDRAW&>(header);
        EXPECT_EQ(header.hwndFrom, scene.bar);
        stages.emplace_back(draw.dwDrawStage, draw.dwItemId);
        if (draw.dwDrawStage == CDDS_ITEMPREPAINT) states[draw.dwItemId] = draw.uItemState;
        // The bar sends the later stages only if this first answer asks for them: one flag brings
        // the notifications for single buttons, the other the closing one.
        if (draw.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
        if (draw.dwDrawStage == CDDS_ITEMPREPAINT && draw.dwItemId == 101) {
            draw.hdc->fillRect(QRect(draw.rc.left, draw.rc.top, draw.rc.Width(), draw.rc.Height()),
                               Qt::yellow);
            // Tells the bar to leave out its own drawing of this button, so that frame and image
            // do not cover the yellow.
            return CDRF_SKIPDEFAULT;
        }
        return CDRF_DODEFAULT;
    };
    EXPECT_EQ(scene.Pixel(23, 2), RGB(255, 255, 0));
    EXPECT_EQ(scene.Pixel(34, 12), RGB(255, 255, 0)); // no image either
    EXPECT_EQ(scene.Pixel(11, 12), RGB(0, 0, 255));   // the others as usual
    const std::vector<std::pair<DWORD, std::uintptr_t>> expected = {
        {CDDS_PREPAINT, 0},       {CDDS_ITEMPREPAINT, 100}, {CDDS_ITEMPREPAINT, 101},
        {CDDS_ITEMPREPAINT, 102}, {CDDS_ITEMPREPAINT, 103}, {CDDS_POSTPAINT, 0}};
    // Each of the three Pixel calls above paints the bar and adds a full round of stages, so only
    // the last six entries are compared. Separators have no entry, and buttons appear under their
    // command id, not their position.
    EXPECT_EQ(std::vector(stages.end() - 6, stages.end()), expected);
    // Button 102 was given TBSTATE_CHECKED without TBSTATE_ENABLED, so it reports both disabled
    // and checked.
    EXPECT_EQ(states, (std::map<std::uintptr_t, UINT>{
                          {100, 0}, {101, 0}, {102, CDIS_DISABLED | CDIS_CHECKED}, {103, 0}}));
}

TEST(ToolBarEx, DockedBarHasAGripperAndAFloatingOneHasNone) {
    BarScene scene;
    QImage image = scene.bar->grab().toImage();
    // The gripper is probed in widget coordinates, without At, because it lies outside the client
    // area that holds the buttons.
    EXPECT_EQ(PixelColour(image, 4, 10), kHighlight);
    EXPECT_EQ(PixelColour(image, 6, 10), kShadow);
    EXPECT_EQ(PixelColour(image, 7, 10), kHighlight);
    // Floating turns the bar into a window of its own, so a new picture is needed for the second
    // set of probes.
    scene.bar->SetFloating(true);
    EXPECT_TRUE(scene.bar->isWindow());
    image = scene.bar->grab().toImage();
    EXPECT_EQ(PixelColour(image, 4, 10), kFace);
    EXPECT_EQ(PixelColour(image, 6, 10), kFace);
}

TEST(ToolBarEx, ScreenshotWithDropDownsOverWideSeparators) {
    NotifyRecorder parent;
    auto* bar = new CToolBarEx(&parent);
    bar->SetButtons({100, 101, 102, ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR, 103});
    bar->SetSizes(CSize(23, 22), CSize(16, 15));
    bar->SetBitmap(MakeStrip(4, 16, 15, kImageColours, kMask), RGB(192, 192, 192));
    // Positions 3 and 5 become 40 pixels wide to make room for controls, while the separator
    // between them keeps its narrow width.
    bar->SetButtonInfo(3, ID_SEPARATOR, TBSTYLE_SEP, 40);
    bar->SetButtonInfo(5, ID_SEPARATOR, TBSTYLE_SEP, 40);
    bar->SetButtonState(1, TBSTATE_ENABLED | TBSTATE_CHECKED);
    bar->setGeometry(QRect(QPoint(0, 0), bar->sizeHint()));
    const CPoint o = bar->ClientOrigin();
    // Item rectangles are in client coordinates but child widgets are placed in widget
    // coordinates, hence the added origin. Two pixels stay free on either side, so a 40-pixel
    // separator holds a 36-pixel control. The separators must have their final width before this
    // is called.
    auto place = [&](QWidget* control, int index) {
        const CRect r = bar->GetItemRect(index);
        control->setGeometry(r.left + o.x + 2, r.top + o.y, r.Width() - 4, r.Height());
    };
    auto* widths = new CCoolCombo(bar);
    widths->SetFaceImage(MakeStrip(1, 24, 14, {0xFF000000}, kMask), 24, 0, RGB(192, 192, 192));
    widths->SetCurSel(0);
    widths->SetDisplayStyle(false);
    place(widths, 3);
    auto* colour = new CColourPicker(bar);
    colour->SetColour(RGB(255, 0, 0));
    place(colour, 5);
    parent.resize(bar->sizeHint() + QSize(10, 10));
    parent.show();
    QTest::mouseMove(bar, QPoint(o.x + 10, o.y + 10));
    const QImage image = bar->grab().toImage();
    EXPECT_EQ(PixelColour(image, o.x, o.y + 2), kHighlight); // the hot first button
    image.save(DropDownScreenshotDir() + "/toolbarex.png");
}
