// The paint control's tools driven by synthesized mouse and key events on an offscreen control.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <set>

#include "imageeditor/paintmodes.h"
#include "paintsupport.h"
#include "tests/support/fakes.h"

using namespace painttest;

namespace {

// Drives the paint tools through synthesized presses, moves, releases and keys, and judges them by
// pixels, undo state and signals. The fixture gives a control a 24 x 24 white image and a
// recording text bar, which the control owns while `bar` only borrows it. A drawing test picks a
// mode and a colour, sends events and then compares single pixels, the extent of a colour or whole
// Bits() snapshots. An SSignals is constructed after the preparatory calls, so that its counters
// cover just the steps under test. Further tests without the fixture cover status texts, the
// clipboard and the display of transparent pixels.
class Tools : public ::testing::Test {
protected:
    void SetUp() override {
        ctrl.resize(300, 260);
        ASSERT_TRUE(ctrl.SetImage(WhiteBitmap(24, 24)));
        auto owned = std::make_unique<CRecordingTextBar>();
        // The plain pointer is taken before ownership moves to the control, because `owned` is
        // empty afterwards.
        bar = owned.get();
        ctrl.SetTextToolBar(std::move(owned));
    }
    COLORREF At(int x, int y) const { return ctrl.GetDib().GetPixel(x, y); }
    // Columns and rows holding the colour, as the smallest rectangle around them (right/bottom inclusive).
    CRect Extent(COLORREF colour) const {
        // Starts inside out, so the first matching pixel sets all four edges. If the colour is
        // absent, right stays -1, which the tests use as the sign for "not found".
        CRect r(1000, 1000, -1, -1);
        for (int y = 0; y < ctrl.GetDib().GetHeight(); ++y)
            for (int x = 0; x < ctrl.GetDib().GetWidth(); ++x)
                if (At(x, y) == colour)
                    r = CRect(std::min(r.left, x), std::min(r.top, y), std::max(r.right, x),
                              std::max(r.bottom, y));
        return r;
    }
    std::vector<BYTE> Bits() const { return ctrl.GetImage().bits; }

    CPntCtrl ctrl;
    CRecordingTextBar* bar = nullptr;
};
} // namespace

TEST_F(Tools, WidePenLeavesNoGapsAndNotifiesOncePerMove) {
    ctrl.SetMode(paintmode::kPen);
    ctrl.SetLineWidth(3);
    ctrl.SetForeColour(kRed);
    SSignals seen(ctrl);
    Drag(ctrl, {CPoint(2, 4), CPoint(20, 4), CPoint(20, 20)});
    EXPECT_EQ(seen.imageChanged, 3); // the button-down and two moves
    // Width 3 reaches one pixel to each side of the path: row 4 colours rows 3 to 5, column 20
    // colours columns 19 to 21. The events jump 18 pixels at a time, so checking each pixel shows
    // that the stretch between two moves is filled in.
    for (int x = 2; x <= 20; ++x)
        for (int dy : {-1, 0, 1})
            EXPECT_EQ(At(x, 4 + dy), kRed) << x << "," << 4 + dy;
    for (int y = 4; y <= 20; ++y)
        for (int dx : {-1, 0, 1})
            EXPECT_EQ(At(20 + dx, y), kRed) << 20 + dx << "," << y;
    EXPECT_EQ(At(10, 7), graphic::kWhite);
}

TEST_F(Tools, EraserPaintsWhiteOrTheTransparentColour) {
    ctrl.SetMode(paintmode::kEraser);
    ctrl.SetEraserWidth(1);
    ctrl.SetImage(WhiteBitmap(24, 24));
    CRect all(0, 0, 24, 24);
    // Clear fills with the transparent colour, so setting red for a moment yields a red canvas. On
    // the white image the eraser's white pixel could not be told from its surroundings.
    ctrl.SetTransparentColour(kRed);
    ctrl.Clear(&all, FALSE);
    ctrl.SetTransparentColour(graphic::kNoColour);
    Click(ctrl, CPoint(3, 3));
    EXPECT_EQ(At(3, 3), graphic::kWhite);
    ctrl.SetTransparentColour(kGreen);
    Click(ctrl, CPoint(5, 5));
    EXPECT_EQ(At(5, 5), kGreen);
}

TEST_F(Tools, RectangleDraggedBackwardsCoversBothCorners) {
    ctrl.SetMode(paintmode::kRectangle);
    ctrl.SetForeColour(kRed);
    // The drag ends left of and below its start, so the corners (5, 5) and (2, 8) must be sorted
    // into left 2, top 5, right 5, bottom 8. The stop at (9, 14) must leave no trace: each move
    // replaces the outline drawn for the one before.
    Drag(ctrl, {CPoint(5, 5), CPoint(9, 14), CPoint(2, 8)});
    EXPECT_EQ(Extent(kRed), CRect(2, 5, 5, 8));
    EXPECT_EQ(At(3, 6), graphic::kWhite); // an outline
    EXPECT_TRUE(ctrl.CanUndo());
}

TEST_F(Tools, EscapeInALineDragLeavesImageAndHistory) {
    ctrl.SetMode(paintmode::kLine);
    const std::vector<BYTE> before = Bits();
    Press(ctrl, CPoint(1, 1));
    Move(ctrl, CPoint(15, 9));
    // Escape ends the drag although the button is still down, so the later move and release must
    // not start drawing again.
    Key(ctrl, Qt::Key_Escape);
    Move(ctrl, CPoint(20, 20));
    Release(ctrl, CPoint(20, 20));
    EXPECT_EQ(Bits(), before);
    EXPECT_FALSE(ctrl.CanUndo());
}

TEST_F(Tools, EscapeInAnAirbrushDragRemovesTheSpray) {
    ctrl.SetMode(paintmode::kAirbrush);
    ctrl.SetForeColour(kRed);
    int n = 0;
    // A counter in place of the random source makes the spray the same on every run.
    ctrl.SetRandomSource([&n] { return n += 7; });
    const std::vector<BYTE> before = Bits();
    Press(ctrl, CPoint(12, 12));
    Move(ctrl, CPoint(13, 12));
    Move(ctrl, CPoint(12, 13));
    // Proves that paint reached the image; otherwise the comparison after Escape would hold for a
    // tool that does nothing.
    ASSERT_NE(Bits(), before);
    Key(ctrl, Qt::Key_Escape);
    EXPECT_EQ(Bits(), before);
    Release(ctrl, CPoint(12, 13));
    EXPECT_EQ(Bits(), before);
}

TEST_F(Tools, AirbrushWithALineWidthOfZeroSpraysOnItsPoint) {
    ctrl.SetMode(paintmode::kAirbrush);
    ctrl.SetLineWidth(0);
    ctrl.SetForeColour(kRed);
    Press(ctrl, CPoint(6, 6));
    Move(ctrl, CPoint(6, 7));
    Release(ctrl, CPoint(6, 7));
    // The press at (6, 6) leaves no mark, and the move to (6, 7) colours exactly that one pixel. A
    // zero width thus means a spray radius of nothing, not an error.
    EXPECT_EQ(Extent(kRed), CRect(6, 7, 6, 7));
}

TEST_F(Tools, ColourPickerSetsBothColoursAndReturnsToTheTool) {
    ctrl.SetMode(paintmode::kPen);
    ctrl.SetForeColour(kRed);
    Click(ctrl, CPoint(4, 4));
    // The foreground must differ from the red dot before sampling, or the check could not tell a
    // sampled colour from the old one.
    ctrl.SetForeColour(0);
    ctrl.SetMode(paintmode::kColourPicker);
    SSignals seen(ctrl);
    Click(ctrl, CPoint(4, 4));
    EXPECT_EQ(ctrl.GetForeColour(), kRed);
    EXPECT_EQ(ctrl.GetFillColour(), kRed);
    EXPECT_EQ(seen.colourSampled, 1);
    // The one mode change counted is the return to the pen; entering the picker happened before
    // `seen` existed.
    EXPECT_EQ(seen.modeChanged, 1);
    EXPECT_EQ(ctrl.GetMode(), paintmode::kPen);
}

TEST_F(Tools, MagnifierSteps) {
    ctrl.SetMode(paintmode::kMagnify);
    SSignals seen(ctrl);
    // Alt with the left button steps down just as the right button does: from 100 to 50, then to
    // 10. There is no step below 10, so the third click changes nothing and sends no signal, which
    // keeps the count at 2.
    Click(ctrl, CPoint(2, 2), Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(ctrl.GetZoom(), 50);
    Click(ctrl, CPoint(2, 2), Qt::RightButton);
    EXPECT_EQ(ctrl.GetZoom(), 10);
    Click(ctrl, CPoint(0, 0), Qt::RightButton);
    EXPECT_EQ(ctrl.GetZoom(), 10);
    EXPECT_EQ(seen.magnification, 2);
    // 600 is the highest step, so a plain click, which would zoom in, has nowhere to go.
    ctrl.SetZoom(600);
    Click(ctrl, CPoint(1, 1));
    EXPECT_EQ(ctrl.GetZoom(), 600);
}

TEST_F(Tools, TypedTextIsRedrawnEachTimeAndUndoneInOneStep) {
    ctrl.SetImage(WhiteBitmap(60, 30));
    ctrl.SetMode(paintmode::kText);
    EXPECT_TRUE(bar->shown);
    ctrl.SetForeColour(kRed);
    const std::vector<BYTE> before = Bits();
    // In text mode a drag paints nothing; it sets the selection that frames the text.
    Drag(ctrl, {CPoint(1, 1), CPoint(30, 10), CPoint(58, 28)});
    EXPECT_EQ(ctrl.GetSelection(), CRect(1, 1, 58, 28));
    SSignals seen(ctrl);
    std::vector<std::vector<BYTE>> renderings;
    for (const char* text : {"W", "WW", "WWW"}) {
        ctrl.SetText(text);
        renderings.push_back(Bits());
    }
    EXPECT_EQ(seen.imageChanged, 5); // one rendering, then an undo and a rendering per further key
    EXPECT_NE(renderings[0], before);
    EXPECT_NE(renderings[1], renderings[0]);
    EXPECT_NE(renderings[2], renderings[1]);
    // Each further key first undoes the previous rendering, so the history holds one text step. A
    // single Undo therefore reaches the blank image and not "WW".
    EXPECT_TRUE(ctrl.Undo());
    EXPECT_EQ(Bits(), before);
}

TEST_F(Tools, AClickOutsideTheTextKeepsItAndStartsANewFrame) {
    ctrl.SetImage(WhiteBitmap(60, 40));
    ctrl.SetMode(paintmode::kText);
    ctrl.SetForeColour(kRed);
    Drag(ctrl, {CPoint(1, 1), CPoint(40, 15)});
    ctrl.SetText("Hi");
    const std::vector<BYTE> withText = Bits();
    // Forgets the calls of the first frame, so that a "clear" found below must come from the
    // second drag.
    bar->calls.clear();
    Drag(ctrl, {CPoint(5, 20), CPoint(50, 38)});
    EXPECT_EQ(Bits(), withText);
    EXPECT_EQ(ctrl.GetSelection(), CRect(5, 20, 50, 38));
    EXPECT_EQ(ctrl.GetText(), "");
    EXPECT_NE(std::find(bar->calls.begin(), bar->calls.end(), "clear"), bar->calls.end());
    ctrl.SetText("Yo");
    EXPECT_NE(Bits(), withText);
    // The two texts are separate steps: this takes back "Yo" and leaves "Hi", which became final
    // when the new frame was started.
    EXPECT_TRUE(ctrl.Undo());
    EXPECT_EQ(Bits(), withText);
}

TEST_F(Tools, KeysInTextModeGoToTheBar) {
    ctrl.SetMode(paintmode::kText);
    Drag(ctrl, {CPoint(1, 1), CPoint(20, 10)});
    Key(ctrl, Qt::Key_A, Qt::NoModifier, "a");
    EXPECT_EQ(bar->keys, std::vector<std::string>{"a"});
    // Leaving text mode hides the bar again.
    ctrl.SetMode(paintmode::kPen);
    EXPECT_FALSE(bar->shown);
}

TEST_F(Tools, DeleteClearsTheWholeImage) {
    ctrl.SetMode(paintmode::kPen);
    ctrl.SetForeColour(kRed);
    // A red diagonal from corner to corner gives Delete something to remove at both ends of the
    // image.
    Drag(ctrl, {CPoint(0, 0), CPoint(23, 23)});
    Key(ctrl, Qt::Key_Delete);
    EXPECT_EQ(Extent(graphic::kWhite), CRect(0, 0, 23, 23));
    EXPECT_EQ(Extent(kRed).right, -1);
    ctrl.SetTransparentColour(kGreen);
    Key(ctrl, Qt::Key_Delete);
    EXPECT_EQ(Extent(kGreen), CRect(0, 0, 23, 23));
    // The selection excludes its right and bottom edges while Extent includes them, hence 24 here
    // and 23 above for the same area.
    EXPECT_EQ(ctrl.GetSelection(), CRect(0, 0, 24, 24));
}

TEST_F(Tools, HotspotPickReportsThePixelAndChangesNothing) {
    ctrl.SetMode(paintmode::kPen);
    SSignals seen(ctrl);
    const std::vector<BYTE> before = Bits();
    // While a pick is pending it takes the click ahead of the active tool, so the pen does not
    // draw; that one click also ends the pick.
    ASSERT_TRUE(ctrl.BeginHotspotPick());
    Click(ctrl, CPoint(3, 7));
    ASSERT_EQ(seen.picks.size(), 1u);
    EXPECT_EQ(seen.picks[0], QPoint(3, 7));
    EXPECT_EQ(Bits(), before);
    EXPECT_EQ(seen.imageChanged, 0);
    EXPECT_FALSE(ctrl.IsHotspotPickPending());
}

TEST_F(Tools, ReadOnlyRefusesEveryChange) {
    ctrl.SetMode(paintmode::kPen);
    ctrl.SetForeColour(kRed);
    Click(ctrl, CPoint(2, 2));
    Click(ctrl, CPoint(3, 3));
    // Two clicks and one undo leave a step in each direction. Without them Undo and Redo would
    // fail on an empty history and say nothing about the read-only state.
    ASSERT_TRUE(ctrl.Undo());
    const std::vector<BYTE> before = Bits();
    ctrl.SetReadOnly(TRUE);
    Click(ctrl, CPoint(5, 5));
    Key(ctrl, Qt::Key_Delete);
    Key(ctrl, Qt::Key_Z, Qt::ControlModifier);
    Key(ctrl, Qt::Key_Y, Qt::ControlModifier);
    Key(ctrl, Qt::Key_Escape);
    EXPECT_FALSE(ctrl.Clear(nullptr, TRUE));
    EXPECT_FALSE(ctrl.Undo());
    EXPECT_FALSE(ctrl.Redo());
    EXPECT_EQ(Bits(), before);
    ctrl.SetReadOnly(FALSE);
    // The redo step survived the lock: refused commands leave the history as it was.
    EXPECT_TRUE(ctrl.Redo());
}

TEST_F(Tools, NoToolPutsASeventeenthColourIntoASixteenColourImage) {
    ctrl.SetImage(WhiteBitmap(40, 40, 4));
    const std::vector<COLORREF> table = ctrl.GetDib().GetColorTable();
    ctrl.SetForeColour(0x3366CC);
    ctrl.SetFillColour(0x7F1F5F);
    ctrl.SetLineWidth(2);
    for (int mode : {paintmode::kPen, paintmode::kLine, paintmode::kRectangle, paintmode::kRoundRect,
                     paintmode::kEllipse, paintmode::kFilledRect, paintmode::kFilledRoundRect,
                     paintmode::kFilledEllipse, paintmode::kAirbrush}) {
        ctrl.SetMode(mode);
        // The mode number shifts the drag so that the shapes do not all coincide. The pen, mode 5,
        // goes from (5, 2) over (20, 20) to (35, 25).
        Drag(ctrl, {CPoint(mode, 2), CPoint(20, 20), CPoint(35, 30 - mode)});
    }
    ctrl.SetMode(paintmode::kFill);
    Click(ctrl, CPoint(39, 0));
    ctrl.SetMode(paintmode::kText);
    Drag(ctrl, {CPoint(0, 0), CPoint(39, 39)});
    ctrl.SetText("Text");
    std::set<COLORREF> seen;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            seen.insert(At(x, y));
    for (COLORREF c : seen)
        EXPECT_NE(std::find(table.begin(), table.end(), c), table.end()) << std::hex << c;
    // Guards the loop above against passing emptily: if no tool had drawn, white alone would be
    // found, and that is in the table too.
    EXPECT_GT(seen.size(), 2u);
}

TEST_F(Tools, ResizeThatFailsTakesItsSnapshotBack) {
    // The undo snapshot is taken before the resize is tried, so a refused size such as a width of
    // 0 must remove it again, or CanUndo would offer a step that changes nothing.
    EXPECT_FALSE(ctrl.ResizeImage(0, 10));
    EXPECT_FALSE(ctrl.CanUndo());
    EXPECT_FALSE(ctrl.IsModified());
    EXPECT_TRUE(ctrl.ResizeImage(30, 10));
    EXPECT_EQ(ctrl.GetImageSize(), CSize(30, 10));
    EXPECT_TRUE(ctrl.IsModified());
    // A snapshot covers the dimensions as well as the pixels.
    EXPECT_TRUE(ctrl.Undo());
    EXPECT_EQ(ctrl.GetImageSize(), CSize(24, 24));
}

TEST_F(Tools, WithoutAnImageADrawingToolChangesNothing) {
    // The fixture's control already has an image, so this needs one of its own that never got any.
    CPntCtrl empty;
    empty.resize(100, 100);
    empty.SetMode(paintmode::kPen);
    SSignals seen(empty);
    Drag(empty, {CPoint(1, 1), CPoint(5, 5)});
    EXPECT_EQ(seen.imageChanged, 0);
    EXPECT_FALSE(empty.CanUndo());
    EXPECT_EQ(empty.GetImageSize(), CSize(0, 0));
}

namespace {
// The status texts the control shows.
class CStatusRecorder : public CTestApp {
public:
    void ShowStatusText(const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};
} // namespace

TEST(PaintStatus, EveryModeShowsItsTextAndTheControlEndsOnReady) {
    CStatusRecorder app;
    {
        // The inner scope destroys the control while `app` still exists to record it; the final
        // "Ready" comes from that destruction, the empty text from kNone.
        CPntCtrl ctrl;
        ctrl.SetMode(paintmode::kPen);
        ctrl.SetMode(paintmode::kColourPicker);
        ctrl.SetMode(paintmode::kNone);
    }
    EXPECT_EQ(app.texts, (std::vector<std::string>{"Draws using a pen with the current width.",
                                                   "Select a colour from the image", "", "Ready"}));
}

TEST(PaintClipboard, CopiedPixelsComeBackSnappedAndCroppedToTheTarget) {
    CDIBSection source;
    ASSERT_TRUE(source.Create(100, 50, 1, 24, nullptr));
    source.Fill(0x3366CC);
    // The target below begins at (10, 10) and ends before (50, 50). This point therefore lands on
    // (49, 49), the last pixel inside, and the next one would land on (50, 20), just past the
    // right edge.
    source.DrawPoint(39, 39, 1, 0x0000FF);
    source.DrawPoint(40, 10, 1, 0x00FF00); // outside a 40 x 40 target
    ASSERT_TRUE(source.CopyToClipboard(nullptr));
    ASSERT_TRUE(CDIBSection::IsClipboardImageAvailable());
    EXPECT_EQ(CDIBSection::GetClipboardImageSize(), CSize(100, 50));

    CDIBSection sixteen;
    ASSERT_TRUE(sixteen.Create(60, 60, 1, 4, nullptr));
    const CRect target(10, 10, 50, 50);
    ASSERT_TRUE(sixteen.PasteFromClipboard(&target));
    // A 4-bit image can hold only colours of its table, so the pasted fill is compared with its
    // snapped value. Pure red comes back unchanged.
    EXPECT_EQ(sixteen.GetPixel(10, 10), sixteen.Snap(0x3366CC));
    EXPECT_EQ(sixteen.GetPixel(49, 49), 0x0000FFu);
    EXPECT_EQ(sixteen.GetPixel(50, 20), graphic::kWhite); // cropped by the target
    EXPECT_EQ(sixteen.GetPixel(9, 9), graphic::kWhite);

    CDIBSection keyed;
    ASSERT_TRUE(keyed.Create(60, 60, 1, 24, nullptr));
    keyed.Fill(0x00FF00);
    // The key is the colour that fills the clipboard image, so the red point is copied and the
    // rest of the green image stays.
    ASSERT_TRUE(keyed.PasteTransparent(nullptr, 0x3366CC));
    EXPECT_EQ(keyed.GetPixel(0, 0), 0x00FF00u); // transparent clipboard pixels leave the image
    EXPECT_EQ(keyed.GetPixel(39, 39), 0x0000FFu);
}

TEST(PaintTransparency, TransparentPixelsShowTheBackground) {
    CDIBSection picture;
    ASSERT_TRUE(picture.Create(10, 10, 1, 24, nullptr));
    // The other pixels stay white, the colour of a newly created section; the last check relies on
    // that.
    picture.DrawPoint(0, 0, 1, 0x00FF00);
    CPntCtrl ctrl;
    ctrl.resize(100, 100);
    ASSERT_TRUE(ctrl.SetImage(picture.GetBitmap()));
    ctrl.SetTransparentColour(0x00FF00);
    QImage shown(ctrl.viewport()->size(), QImage::Format_RGB32);
    ctrl.viewport()->render(&shown);
    // The picture starts 5 pixels in from the client's corner, so at 100 percent its pixel (0, 0)
    // is shown at (5, 5).
    EXPECT_EQ(shown.pixelColor(5, 5), QColor(0, 255, 0));
    ctrl.SetTransparency(TRUE);
    ctrl.viewport()->render(&shown);
    EXPECT_EQ(shown.pixelColor(5, 5), QColor(128, 128, 128));
    EXPECT_EQ(shown.pixelColor(6, 5), QColor(255, 255, 255));
}

TEST_F(Tools, MaskMarksThePixelsOfTheTransparentColour) {
    ctrl.SetImage(WhiteBitmap(10, 3));
    ctrl.SetMode(paintmode::kPen);
    ctrl.SetForeColour(kGreen);
    Click(ctrl, CPoint(9, 0));
    Click(ctrl, CPoint(0, 2));
    ctrl.SetTransparentColour(kGreen);
    const CDibBitmap mask = ctrl.CreateMaskBitmap();
    ASSERT_EQ(mask.bitCount, 1);
    // Ten pixels need 10 bits, or 2 bytes, padded to a multiple of 4; three such rows make 12.
    // Within a byte the leftmost pixel is the highest bit: x = 0 in row 2 gives 0x80 in byte 0,
    // and x = 9 in row 0, the last one stored, gives 0x40 in byte 8 + 1 = 9.
    ASSERT_EQ(mask.ImageSize(), 12u);
    // Bottom-up rows of 4 bytes: row 2 first.
    EXPECT_EQ(mask.bits, (std::vector<BYTE>{0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0x40, 0, 0}));
    CPntCtrl empty;
    EXPECT_EQ(empty.CreateMaskBitmap().width, 0);
}

TEST_F(Tools, AirbrushKeepsSprayingWhileTheButtonIsHeld) {
    ctrl.SetMode(paintmode::kAirbrush);
    ctrl.SetForeColour(kRed);
    int n = 0;
    ctrl.SetRandomSource([&n] { return n += 13; });
    SSignals seen(ctrl);
    Press(ctrl, CPoint(12, 12));
    QElapsedTimer clock;
    clock.start();
    // Timers fire only while events are processed, so the loop pumps them until three changes are
    // seen. The limit of 5 seconds turns a timer that never fires into a failure instead of a
    // hang.
    while (seen.imageChanged < 3 && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_GE(seen.imageChanged, 3); // timer steps without any move
    EXPECT_NE(Extent(kRed).right, -1);
    Release(ctrl, CPoint(12, 12));
    const int afterRelease = seen.imageChanged;
    // Pumps events for another 60 ms, in which a timer still running could show itself by further
    // changes.
    clock.restart();
    while (clock.elapsed() < 60)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(seen.imageChanged, afterRelease);
    EXPECT_TRUE(ctrl.Undo());
    EXPECT_EQ(Extent(kRed).right, -1); // one undo step takes the whole spray
}
