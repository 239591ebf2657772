// The painted objects of dialog statics and trackbars on real images: where a text block lands, its
// shrunk rendering below 100 percent, the group box's lowered frame and caption, the picture layouts,
// the slider's channel, thumb and ticks; hit tests and the stored forms.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <functional>
#include <limits>

#include "dialogeditor/ui/bitmapob.h"
#include "dialogeditor/ui/formtext.h"
#include "dialogeditor/ui/rectob.h"
#include "dialogeditor/ui/sliderob.h"
#include "dialogeditor/ui/staticobjects.h"
#include "dialogeditor/ui/textob.h"
#include "formmodel/serialtag.h"
#include "formmodel/ui/dibimage.h"
#include "formmodel/viewob.h"
#include "model/graphic.h"
#include "platform/core/resstrings.h"
#include "platform/framework/gdi/syscolor.h"
#include "platform/framework/painterdc.h"
#include "tests/formmodel/fakeformview.h"
#include "tests/formmodel/ui/formtest.h"
#include "tests/support/qt/screenshots.h"

namespace {

// A view at a zoom, drawing its objects on a white image.
struct Canvas {
    // Place hands the address of this member to every object it initialises, so a Canvas must stay
    // in scope for as long as its objects are drawn or measured.
    CFakeFormView view;
    // The constructor stores this member's address in the view. A copied Canvas would still have
    // its view pointing at the member of the one it was copied from.
    CZedavUvezOb viewObject;
    QImage image;

    // The size is in pixels and does not follow the zoom, so it has to be large enough for
    // whatever the scaled objects cover.
    explicit Canvas(int zoom = 100, QSize size = {300, 160}) : image(size, QImage::Format_RGB32) {
        view.zoom = zoom;
        // At 100 percent the mapping stays off, which lets the tests use the same numbers for
        // object rectangles and for image pixels.
        view.mapping = zoom != 100;
        view.viewObject = &viewObject;
        image.fill(Qt::white);
    }
    // The rectangle is in the view's logical units: at zoom 75 an object of 120 x 40 covers 90 x
    // 30 pixels. Calling it again on the same object moves the object.
    void Place(CHyperOb& object, const CRect& rect) { object.Initialize(&view, &rect, TRUE); }
    // Draws on top of what the image already holds. A test that counts pixels after a second draw
    // has to refill the image first.
    void Draw(CHyperOb& object) {
        view.drawsTrackers = FALSE;
        // The painter is declared before the dc that wraps it, so it is destroyed last. Both are
        // gone when Draw returns, and the image can then be read, filled or saved.
        QPainter painter(&image);
        CPainterDC dc(painter);
        // The view has to prepare the dc before the object draws, because the zoom is known to the
        // view and not to the dc.
        view.OnPrepareDC(dc);
        object.Draw(dc);
    }
    // Unlike Inked this does no bounds check, so the point must lie inside the image.
    QRgb At(int x, int y) const { return image.pixel(x, y); }
    // Pixels in the rectangle that are not white.
    int Inked(const QRect& area) const {
        // QRect::bottom and right are the last row and column inside the rectangle, hence the
        // inclusive loops: {20, 20, 100, 20} visits rows 20 to 39. Points beyond the image are
        // skipped, so an area may overhang it.
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (image.valid(x, y) && image.pixel(x, y) != kWhite) ++count;
        return count;
    }
};

// A text object dressed as the dialog editor dresses it: no frame, no fill, the whole rectangle.
void DressAsStatic(CTextOb& text) {
    text.PenWidth = -1;
    text.BorderStyle = 0x100;
}

// The caller supplies the object, so a field the stream does not carry keeps the value set
// beforehand, and a test can tell untouched from read. The optional count shows whether a word
// that was looked at has been put back.
template <typename T>
void LoadInto(T& object, const std::vector<BYTE>& bytes, std::size_t* remaining = nullptr) {
    CArchive in(bytes);
    object.Serialize(in);
    if (remaining) *remaining = in.GetRemaining();
}

// A solid picture of size in colour, with the left half in second when given.
void MakePicture(CExtDib& value, QSize size, QColor colour, QColor second = QColor()) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    // With a width of 32 the second colour takes columns 0 to 15 and the first keeps 16 to 31. The
    // transparency test picks its sample points from that split.
    if (second.isValid()) {
        QPainter painter(&image);
        painter.fillRect(0, 0, size.width() / 2, size.height(), second);
    }
    // A fatal assertion in a helper only leaves the helper. The calling test carries on with the
    // picture unset and is still reported as failed.
    ASSERT_TRUE(CreateFromBitmap(value, image, 24, FALSE));
}

} // namespace

TEST(TextObject, BlockPlacementByAlignment) {
    // R is 100 wide and 20 high. With a block 13 high the vertical offset is (20 - 13) / 2 = 3 in
    // integer division, so the top is 5 + 3 = 8 for every alignment.
    const CRect inset(10, 5, 110, 25);
    const CSize block(40, 13);
    struct Case {
        int alignment;
        CRect expected;
    } cases[] = {
        {kTextAlignCentre, {41, 8, 81, 21}}, // R.left + 1 + 50 - 20, R.top + (20 - 13) / 2
        {kTextAlignRight, {70, 8, 110, 21}}, // ends at R.right
        {kTextAlignLeft, {11, 8, 51, 21}},   // starts at R.left + 1
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaceTextBlock(inset, block, c.alignment, FALSE), c.expected) << c.alignment;
    // The block is first cut to 100 x 20 and then moved to left + 1. Its right edge therefore
    // comes out at 111, one past R's own 110, and with equal heights the top stays at 5.
    EXPECT_EQ(PlaceTextBlock(inset, CSize(300, 40), kTextAlignLeft, FALSE), CRect(11, 5, 111, 25))
        << "a block larger than R is clipped to it first";
    // The last argument switches off vertical centring: the same block starts at R's top, 5,
    // instead of 8.
    EXPECT_EQ(PlaceTextBlock(inset, block, kTextAlignLeft, TRUE).top, 5);
}

TEST(TextObject, TextBytesAreReadInTheCodePageOfTheFontsCharacterSet) {
    // A translated Russian static holds code page 1251 bytes; it must not be measured or drawn as UTF-8.
    CTextOb text;
    LOGFONT font{};
    font.lfHeight = -11;
    // Character set 204 is the Windows Russian set, which goes with code page 1251. The text
    // itself carries no code page, so the font is the only place to learn it from.
    font.lfCharSet = 204;
    text.SetFontFromLog(font);
    // One byte per letter. The sequence is not valid UTF-8, since 0xCF opens a two-byte character
    // and 0xF0 cannot continue it.
    text.Text = "\xCF\xF0\xE8\xE2\xE5\xF2";
    ASSERT_EQ(ObjectTextCodePage(text), 1251u);
    const QFont shown = ObjectTextFont(text);
    // The expected width comes from Qt measuring the same six letters as Unicode in the same font.
    // A wrong code page would give other glyphs or replacement characters, and normally another
    // width.
    EXPECT_EQ(
        TextExtent(shown, text.Text, ObjectTextCodePage(text)).cx,
        QFontMetrics(shown).horizontalAdvance(QString::fromUtf8("\u041F\u0440\u0438\u0432\u0435\u0442")));
}

TEST(TextObject, DrawsWrapsClipsAndHits) {
    // Tests register the classes themselves because each can be run alone. In a full run the call
    // is repeated within one process, so it must tolerate repetition.
    RegisterStaticObjectClasses();
    Canvas canvas;
    CTextOb text;
    DressAsStatic(text);
    text.Text = "Hello";
    canvas.Place(text, CRect(20, 20, 120, 40));
    canvas.Draw(text);
    const CSize extent = TextExtent(ObjectTextFont(text), "Hello", ObjectTextCodePage(text));
    // No alignment was set, so this also fixes centred as the default. TextRect is compared with
    // the result of the same placement function the first test checks number by number.
    EXPECT_EQ(text.TextRect, PlaceTextBlock(CRect(20, 20, 120, 40), extent, kTextAlignCentre, FALSE));
    EXPECT_GT(canvas.Inked({20, 20, 100, 20}), 0);
    // The bands cover rows 0 to 18 and 41 to 140. The rows directly next to the object, 19 and 40,
    // are not looked at.
    EXPECT_EQ(canvas.Inked({0, 0, 300, 19}) + canvas.Inked({0, 41, 300, 100}), 0) << "no frame, no fill";

    text.Text = "one two three four five six seven eight nine ten eleven twelve";
    text.Alignment = kTextAlignLeft;
    // Without the refill the pixels of "Hello" would still be there and would be counted.
    canvas.image.fill(Qt::white);
    canvas.Place(text, CRect(20, 60, 80, 90));
    canvas.Draw(text);
    // The extent measured earlier is that of a single line in the same font, so a taller block
    // proves a line break.
    EXPECT_GT(text.TextRect.Height(), extent.cy) << "wrapped onto several lines";
    EXPECT_EQ(text.TextRect.bottom, 90) << "the block is clipped to the object";
    // Two strips are checked: below the object from row 91, and to its right from column 81. Each
    // leaves one pixel of slack at the edge.
    EXPECT_EQ(canvas.Inked({0, 91, 300, 60}) + canvas.Inked({81, 55, 200, 40}), 0) << "nothing outside R";

    // The points are the centre, one unit inside the top left corner and two units inside the
    // bottom right one. None of them has to fall on a letter, unlike the group box, whose hollow
    // middle is missed.
    for (CPoint point : {CPoint(50, 75), CPoint(21, 61), CPoint(78, 88)})
        EXPECT_EQ(text.HitTest(point.x, point.y), CRectTracker::hitMiddle) << "a text is hit anywhere inside";
}

TEST(TextObject, BelowActualSizeIsTheFullRenderingShrunk) {
    RegisterStaticObjectClasses();
    // Each zoom gets a new canvas and a new object, so nothing measured at one zoom can carry over
    // to the other.
    auto render = [](int zoom) {
        Canvas canvas(zoom, {200, 40});
        CTextOb text;
        DressAsStatic(text);
        text.Text = "Shrunk &text, wrapped";
        canvas.Place(text, CRect(0, 0, 120, 40));
        canvas.Draw(text);
        return canvas.image;
    };
    const QImage full = render(100).copy(0, 0, 120, 40);
    // 120 x 40 at 75 percent is 90 x 30, so the crop holds exactly the object and none of the
    // white around it.
    const QImage shrunk = render(75).copy(0, 0, 90, 30);
    // FastTransformation picks the nearest pixel and blends nothing, which is what makes an exact
    // comparison possible. Drawing with a smaller font would break lines elsewhere and fail here,
    // and so would smooth scaling.
    EXPECT_EQ(shrunk, full.scaled(90, 30, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

TEST(BorderObject, DisabledStyleDrawsNothingAndStoredForm) {
    RegisterStaticObjectClasses();
    Canvas canvas;
    CBorderOb border;
    border.BackColor = RGB(255, 0, 0);
    border.ShadowStyle = 2;
    // Fill and shadow are set first on purpose: the disabled style has to win over both.
    border.BorderStyle = kBorderDisabled;
    canvas.Place(border, CRect(20, 20, 100, 60));
    canvas.Draw(border);
    EXPECT_EQ(canvas.Inked({0, 0, 300, 160}), 0);
    border.BorderStyle = 0;
    // The image needs no refill, because the check above has just shown it to be entirely white.
    canvas.Draw(border);
    EXPECT_EQ(canvas.At(50, 40), qRgb(255, 0, 0));
    // The point lies 5 units beyond the object's corner at (100, 60). The shadow is painted
    // outside the object's rectangle, which matters to anyone working out the area to repaint.
    EXPECT_EQ(canvas.At(105, 65), Rgb(GetSysColor(COLOR_BTNSHADOW))) << "shadow style 2: bottom right";

    border.HatchStyle = CHyperDrawOb::kNoHatch;
    border.HiliteColor = RGB(1, 2, 3);
    const std::vector<BYTE> bytes = Store(border);
    // Guards the subtraction below: with fewer than 12 bytes the unsigned index would wrap round
    // to a huge value.
    ASSERT_GE(bytes.size(), 12u);
    // The word is the third from the end. Its low half is the hatch, 99 = 0x63, and its high half
    // the shadow style 2, giving 0x00020063.
    EXPECT_EQ(graphic::Le32(&bytes[bytes.size() - 12]), 0x00020063u) << "hatch and shadow in one word";
    CBorderOb back;
    LoadInto(back, bytes);
    EXPECT_EQ(back.HatchStyle, 99);
    EXPECT_EQ(back.ShadowStyle, 2);
    EXPECT_EQ(back.BackColor, RGB(255, 0, 0));
    EXPECT_EQ(back.HiliteColor, RGB(1, 2, 3));

    // Untagged: the form object's part followed by a word that is no tag.
    CBorderOb older;
    CArchive out;
    // The qualified call bypasses the virtual one, so only the base part is written and none of
    // the border's own fields.
    older.CHyperOb::Serialize(out);
    out << DWORD(0x12345678);
    CBorderOb read;
    // A colour set beforehand shows that the reader leaves its own fields alone when no tag
    // follows, instead of filling them from foreign data.
    read.HiliteColor = RGB(9, 9, 9);
    std::size_t remaining = 0;
    LoadInto(read, out.GetBuffer(), &remaining);
    EXPECT_EQ(remaining, 4u) << "the word is given back";
    EXPECT_EQ(read.HiliteColor, RGB(9, 9, 9));
}

TEST(TextObject, StoredFormRoundTripAndOlderLayout) {
    RegisterStaticObjectClasses();
    CTextOb text;
    text.Text = "&Name:";
    text.Alignment = kTextAlignRight;
    // lfEscapement counts tenths of a degree, so 900 is a quarter turn.
    text.Font.GetLogFont()->lfEscapement = 900;
    CTextOb back;
    LoadInto(back, Store(text));
    EXPECT_EQ(back.Text, "&Name:");
    EXPECT_EQ(back.Alignment, kTextAlignRight);
    EXPECT_EQ(back.Font.GetLogFont()->lfEscapement, 900);

    // Clone returns a bare pointer to the base class that the caller owns. The cast then checks
    // that the copy really has the derived type.
    std::unique_ptr<CHyperOb> copy(text.Clone());
    auto* cloned = dynamic_cast<CTextOb*>(copy.get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->Text, "&Name:");
    EXPECT_EQ(cloned->GetTypeName(), "Text");
}

TEST(TextObject, RotatedTextIsDrawnTurned) {
    Canvas canvas;
    CTextOb text;
    DressAsStatic(text);
    text.Text = "Upwards";
    text.Font.GetLogFont()->lfEscapement = CTextOb::kVerticalUp;
    canvas.Place(text, CRect(20, 20, 50, 120));
    canvas.Draw(text);
    const int inked = canvas.Inked({20, 20, 30, 100});
    // Needed for the comparison at the end to mean anything: with nothing drawn the limits keep
    // their start values, and -1 - 200 > -1 - 300 would hold.
    EXPECT_GT(inked, 0);
    // Turned text is taller than wide.
    int top = 200, bottom = -1, left = 300, right = -1;
    // The limits start outside the scanned area of columns 20 to 49 and rows 20 to 119, so the
    // first inked pixel replaces all four.
    for (int y = 20; y < 120; ++y)
        for (int x = 20; x < 50; ++x)
            if (canvas.At(x, y) != kWhite) {
                top = std::min(top, y), bottom = std::max(bottom, y);
                left = std::min(left, x), right = std::max(right, x);
            }
    EXPECT_GT(bottom - top, right - left);
}

TEST(GroupBox, LoweredFrameCaptionAndHollowHit) {
    RegisterStaticObjectClasses();
    // A caption of 40 in an object 120 wide starts at (120 - 40) / 2 = 40 when centred and 9 units
    // in when aligned left. Its box begins 2 units above the object's top.
    const CRect object(0, 0, 120, 60);
    EXPECT_EQ(GroupCaptionBox(object, CSize(40, 13), kTextAlignLeft).left, 9);
    EXPECT_EQ(GroupCaptionBox(object, CSize(40, 13), kTextAlignCentre).left, 40);
    EXPECT_EQ(GroupCaptionBox(object, CSize(40, 13), kTextAlignLeft).top, -2);

    Canvas canvas;
    CRectOb frame;
    frame.Text = "Options";
    canvas.Place(frame, CRect(20, 30, 220, 130));
    canvas.Draw(frame);
    const CSize extent = TextExtent(ObjectTextFont(frame), "Options", ObjectTextCodePage(frame));
    // The frame drops by three eighths of the caption's height so that its top line runs behind
    // the letters. A caption 13 high gives 39 / 8 = 4, so the line is at row 34. Multiplying
    // before dividing keeps the precision.
    const int frameTop = 30 + extent.cy * 3 / 8;
    // Column 24 lies between the object's edge at 20 and the caption's start at 29, where the line
    // is not interrupted.
    EXPECT_EQ(canvas.At(24, frameTop), Rgb(GetSysColor(COLOR_BTNSHADOW))) << "etched top line";
    EXPECT_EQ(canvas.At(24, frameTop - 1), kWhite);
    EXPECT_EQ(frame.TextRect.left, 29);
    EXPECT_NE(canvas.At(frame.TextRect.left + 1, frameTop), Rgb(GetSysColor(COLOR_BTNSHADOW)))
        << "the line is erased behind the caption";

    CRectOb empty;
    // Cleared explicitly so that the check does not depend on the caption a new group box starts
    // with.
    empty.Text.clear();
    Canvas bare;
    bare.Place(empty, CRect(20, 30, 220, 130));
    bare.Draw(empty);
    // Without a caption the line is at the object's own top, row 30, with no drop of three
    // eighths. Column 40 would be behind a caption if there were one.
    EXPECT_EQ(bare.At(40, 30), Rgb(GetSysColor(COLOR_BTNSHADOW)))
        << "the frame starts at the top, nothing erased";
    EXPECT_EQ(empty.HitTest(120, 80), CRectTracker::hitNothing) << "transparent: missed in the middle";
    EXPECT_EQ(empty.HitTest(25, 80), CRectTracker::hitMiddle) << "hit 5 units inside the left edge";
    // A fill colour makes the box opaque to the mouse: the point missed two lines above now counts
    // as a hit. Objects inside an unfilled box can be clicked because of this difference.
    empty.BackColor = RGB(0, 0, 255);
    EXPECT_EQ(empty.HitTest(120, 80), CRectTracker::hitMiddle);
}

TEST(GroupBox, StoredFormWithAndWithoutMarker) {
    RegisterStaticObjectClasses();
    CRectOb frame;
    frame.Text = "Box";
    frame.HiliteColor = RGB(1, 2, 3);
    frame.Alignment = kTextAlignCentre;
    CRectOb back;
    LoadInto(back, Store(frame));
    EXPECT_EQ(back.Text, "Box");
    EXPECT_EQ(back.HiliteColor, RGB(1, 2, 3));
    EXPECT_EQ(back.Alignment, kTextAlignCentre);

    // Untagged data: the fields without the tag, with and without the marker before HiliteColor.
    auto untagged = [&](bool marker) {
        // Writes the fields in the order the reader expects when there is no tag. The order is the
        // format here, so these statements must not be rearranged.
        CArchive out;
        frame.CHyperOb::Serialize(out);
        out << DWORD(frame.BackColor) << DWORD(frame.BorderColor) << LONG(2) << LONG(1);
        out.WriteString("Old");
        out << LONG(0) << DWORD(frame.ForeColor);
        frame.Font.Serialize(out);
        if (marker) out << DWORD(0x22222222) << DWORD(RGB(7, 7, 7));
        return out.GetBuffer();
    };
    CRectOb plain;
    // The stream ends right after the font. The reader must notice that nothing is left before it
    // looks for the marker, and the colour stays at its default.
    LoadInto(plain, untagged(false));
    EXPECT_EQ(plain.Text, "Old");
    EXPECT_EQ(plain.HiliteColor, CHyperOb::kDefaultColour);
    CRectOb marked;
    // The marker announces one more word, and that word becomes HiliteColor.
    LoadInto(marked, untagged(true));
    EXPECT_EQ(marked.HiliteColor, RGB(7, 7, 7));
}

TEST(BitmapObject, LayoutsAndSizeToFit) {
    RegisterStaticObjectClasses();
    // The two points lie on either side of an edge of the drawn picture. At the bottom right a 32
    // x 32 picture in 100 x 50 starts at (68, 18), so (67, 17) is the first white pixel on the
    // diagonal.
    struct Case {
        int layout;
        CRect object;
        QPoint inside, outside;
    } cases[] = {
        {kLayoutCentred, {0, 0, 100, 50}, {34, 9}, {33, 9}},       // drawn at (left + 34, top + 9)
        {kLayoutCentred, {0, 0, 20, 20}, {19, 19}, {20, 20}},      // top-left 20 x 20 part, clipped
        {kLayoutBottomRight, {0, 0, 100, 50}, {99, 49}, {67, 17}}, // corners meet
        {kLayoutTopLeft, {0, 0, 100, 50}, {0, 0}, {32, 0}},
        {kLayoutStretched, {0, 0, 100, 50}, {99, 49}, {100, 50}}, // fills the rectangle
    };
    for (const Case& c : cases) {
        Canvas canvas;
        CBitmapOb picture;
        picture.Layout = c.layout;
        MakePicture(picture.Bitmap, {32, 32}, Qt::red);
        canvas.Place(picture, c.object);
        canvas.Draw(picture);
        EXPECT_EQ(canvas.At(c.inside.x(), c.inside.y()), qRgb(255, 0, 0)) << c.layout;
        EXPECT_EQ(canvas.At(c.outside.x(), c.outside.y()), kWhite) << c.layout;
        // GetRect fills a rectangle supplied by the caller. The temporary one lives until the
        // whole comparison is finished.
        EXPECT_EQ(picture.GetRect(*std::make_unique<CRect>(), nullptr), c.object) << "painting never resizes";
    }

    Canvas canvas;
    CBitmapOb fitted;
    MakePicture(fitted.Bitmap, {32, 32}, Qt::red);
    canvas.Place(fitted, CRect(10, 10, 60, 30));
    // This call, not Draw, adapts the object to its picture. The top left corner stays, so the far
    // corner becomes 10 + 32 = 42 both ways, narrower and taller than before.
    fitted.UpdateObject(TRUE, FALSE);
    CRect rect;
    EXPECT_EQ(fitted.GetRect(rect, nullptr), CRect(10, 10, 42, 42))
        << "50 x 20 becomes 32 x 32 at the corner";

    CBitmapOb empty;
    canvas.Place(empty, CRect(10, 10, 60, 30));
    empty.UpdateObject(TRUE, FALSE);
    canvas.image.fill(Qt::white);
    canvas.Draw(empty);
    EXPECT_EQ(empty.GetRect(rect, nullptr), CRect(10, 10, 60, 30)) << "no image: the size stays";
    EXPECT_EQ(canvas.Inked({0, 0, 300, 160}), 0) << "no image: nothing drawn";
}

TEST(BitmapObject, TransparentColourAndPreparingOnlyOnChange) {
    RegisterStaticObjectClasses();
    Canvas canvas;
    CBitmapOb picture;
    picture.Layout = kLayoutTopLeft;
    MakePicture(picture.Bitmap, {32, 32}, Qt::red, Qt::green);
    // The colour is the one MakePicture gave the left half, so column 5 must show the white canvas
    // and column 25 the red.
    picture.Bitmap.SetTransparentColour(RGB(0, 255, 0));
    canvas.Place(picture, CRect(0, 0, 40, 40));
    canvas.Draw(picture);
    EXPECT_EQ(canvas.At(5, 5), kWhite) << "the view shows through the transparent colour";
    EXPECT_EQ(canvas.At(25, 5), qRgb(255, 0, 0));

    picture.UpdateObject(TRUE, FALSE);
    // The count is taken after a first update, which may itself have prepared the picture. Only
    // differences from here on are checked.
    const int prepared = picture.GetPrepareCount();
    picture.UpdateObject(TRUE, FALSE);
    EXPECT_EQ(picture.GetPrepareCount(), prepared) << "unchanged: not prepared again";
    // Loading another picture into the same value has to be noticed by the next update. It costs
    // exactly one preparation, and the update after it costs none.
    ASSERT_TRUE(picture.Bitmap.Load("*3726", CExtDib::KindProgram));
    picture.UpdateObject(TRUE, FALSE);
    EXPECT_EQ(picture.GetPrepareCount(), prepared + 1);
    EXPECT_EQ(picture.GetPreparedSize(), CSize(48, 48));
    picture.UpdateObject(TRUE, FALSE);
    EXPECT_EQ(picture.GetPrepareCount(), prepared + 1);

    CBitmapOb back;
    // Only the link is stored, so the object read back knows which picture it wants but has no
    // pixels yet.
    LoadInto(back, Store(picture));
    EXPECT_EQ(back.Bitmap.GetLink(), "*3726");
    EXPECT_TRUE(back.Bitmap.IsEmpty()) << "a value the program set is not stored with its image";
    EXPECT_EQ(back.Layout, kLayoutTopLeft);
}

TEST(SliderObject, ChannelThumbTicksAndMarks) {
    RegisterStaticObjectClasses();
    Canvas canvas;
    CSliderOb slider;
    canvas.Place(slider, CRect(0, 0, 100, 30));
    // The channel keeps 8 units free at either end and is 4 high, centred at (30 - 4) / 2 = 13.
    // The thumb is 11 x 22 and shares the same centre line, row 15.
    EXPECT_EQ(slider.GetChannelRect(), CRect(8, 13, 92, 17));
    EXPECT_EQ(slider.GetThumbRect(), CRect(45, 4, 56, 26));
    canvas.Draw(slider);
    EXPECT_EQ(canvas.At(8, 13), Rgb(GetSysColor(COLOR_BTNSHADOW))) << "groove";
    EXPECT_EQ(canvas.At(2, 2), Rgb(GetSysColor(COLOR_BTNFACE)));

    // Ticks: 11 marks above and 11 below at frequency 10.
    Canvas ticked(100, {300, 100});
    CSliderOb marks;
    marks.AutoTicks = kAutoTicks;
    ticked.Place(marks, CRect(0, 0, 200, 60));
    ticked.Draw(marks);
    const CRect channel = marks.GetChannelRect();
    auto columns = [&](int y) {
        // Counts the black pixels in one row. A tick is one column wide, so the result is the
        // number of ticks that reach this row.
        int count = 0;
        for (int x = 0; x < 200; ++x)
            if (ticked.At(x, y) == qRgb(0, 0, 0)) ++count;
        return count;
    };
    // Positions 0, 10 and so on up to 100 make 11 marks, both ends included.
    EXPECT_EQ(columns(channel.top - 14 + 1), 11);
    EXPECT_EQ(columns(channel.top + 14 + 1), 11);
    // One row higher only the first and the last mark are left, as the nine between them begin a
    // row lower.
    EXPECT_EQ(columns(channel.top - 14), 2) << "the inner marks above are one unit shorter at the top";

    struct MarkCase {
        // dy is the sampled row, counted from the top of the thumb: 3 lies near its upper end and
        // 16 towards the lower one. With ticks on both sides no mark is expected at row 3.
        DWORD tickStyle;
        int dy;
        bool marked;
    } markCases[] = {{kTicksTopLeft, 3, true}, {kTicksBottomRight, 16, true}, {kTicksBoth, 3, false}};
    for (const MarkCase& c : markCases) {
        Canvas one;
        CSliderOb pointer;
        pointer.TickStyle = c.tickStyle;
        one.Place(pointer, CRect(0, 0, 100, 30));
        one.Draw(pointer);
        const CRect thumb = pointer.GetThumbRect();
        // The comparison's result is itself compared with the flag, so a missing mark and an
        // unwanted one both fail.
        EXPECT_EQ(one.At(thumb.left + 4, thumb.top + c.dy) == Rgb(GetSysColor(COLOR_BTNTEXT)), c.marked)
            << c.tickStyle;
    }

    CSliderOb vertical;
    vertical.Orientation = kSliderVertical;
    canvas.Place(vertical, CRect(0, 0, 30, 100));
    // Value is changed without placing the object again. GetThumbRect therefore has to work from
    // the current fields, not from something remembered at the last drawing.
    vertical.Value = 100;
    const int atMaximum = vertical.GetThumbRect().top;
    vertical.Value = 0;
    EXPECT_LT(atMaximum, vertical.GetThumbRect().top) << "100 at the top";
    EXPECT_EQ(atMaximum, vertical.GetChannelRect().top);

    CSliderOb hotkey;
    hotkey.Accelerator = 'S';
    std::vector<WORD> mnemonics;
    EXPECT_EQ(hotkey.CollectMnemonics(mnemonics), 1);
    EXPECT_EQ(mnemonics[0], WORD('S'));
    EXPECT_EQ(hotkey.GetTypeName(), "Slider");
    EXPECT_FALSE(hotkey.CreateControl());
    EXPECT_FALSE(hotkey.HasLiveWindow());

    hotkey.TickStyle = kTicksTopLeft;
    hotkey.Value = 70;
    CSliderOb back;
    LoadInto(back, Store(hotkey));
    EXPECT_EQ(back.Accelerator, 'S');
    EXPECT_EQ(back.TickStyle, DWORD(kTicksTopLeft));
    EXPECT_EQ(back.Value, 70);
}

// No pixels are compared here. The test passes when the pictures load and the images can be
// written, and judging their look is left to whoever opens them.
TEST(StaticObjects, ScreenshotSheet) {
    RegisterStaticObjectClasses();
    for (int zoom : {100, 60}) {
        Canvas canvas(zoom, {460, 300});
        canvas.image.fill(ToQColor(GetSysColor(COLOR_BTNFACE)));
        std::vector<std::unique_ptr<CHyperOb>> objects;
        auto text = std::make_unique<CTextOb>();
        DressAsStatic(*text);
        text->Text = "&Left text that wraps onto a second line";
        text->Alignment = kTextAlignLeft;
        objects.push_back(std::move(text));
        auto centred = std::make_unique<CTextOb>();
        DressAsStatic(*centred);
        centred->Text = "Centred";
        objects.push_back(std::move(centred));
        auto right = std::make_unique<CTextOb>();
        DressAsStatic(*right);
        right->Text = "Right:";
        right->Alignment = kTextAlignRight;
        objects.push_back(std::move(right));
        // The group box is added before the two borders whose rectangles lie inside its own, so
        // they are painted over it.
        auto group = std::make_unique<CRectOb>();
        group->Text = "&Options";
        objects.push_back(std::move(group));
        auto sunken = std::make_unique<CBorderOb>();
        sunken->BorderStyle = kBorderSunken;
        sunken->BackColor = RGB(255, 255, 255);
        sunken->PenWidth = 2;
        objects.push_back(std::move(sunken));
        auto shadowed = std::make_unique<CBorderOb>();
        shadowed->BackColor = RGB(255, 255, 200);
        shadowed->ShadowStyle = 2;
        objects.push_back(std::move(shadowed));
        auto picture = std::make_unique<CBitmapOb>();
        picture->Bitmap.Load("*3726", CExtDib::KindProgram);
        picture->Layout = kLayoutCentred;
        objects.push_back(std::move(picture));
        auto slider = std::make_unique<CSliderOb>();
        slider->AutoTicks = kAutoTicks;
        objects.push_back(std::move(slider));
        auto pointer = std::make_unique<CSliderOb>();
        pointer->TickStyle = kTicksTopLeft;
        pointer->AutoTicks = kAutoTicks;
        pointer->Value = 20;
        objects.push_back(std::move(pointer));
        auto vertical = std::make_unique<CSliderOb>();
        vertical->Orientation = kSliderVertical;
        vertical->Value = 80;
        objects.push_back(std::move(vertical));
        // Matched to the objects by index. The loop runs over the objects, so a new one needs its
        // rectangle at the same position here or the loop reads past the array.
        const CRect places[] = {{10, 10, 130, 40},   {10, 50, 130, 70},   {10, 80, 130, 100},
                                {150, 10, 300, 110}, {160, 40, 220, 90},  {230, 40, 280, 80},
                                {320, 10, 440, 110}, {10, 130, 210, 175}, {10, 190, 210, 230},
                                {230, 130, 270, 280}};
        for (std::size_t i = 0; i < objects.size(); ++i) {
            canvas.Place(*objects[i], places[i]);
            canvas.Draw(*objects[i]);
        }
        EXPECT_TRUE(
            canvas.image.save(testshots::Folder("dialogeditor") + QString("/statics-%1.png").arg(zoom)));
    }
    // The program's own pictures, enlarged.
    for (const char* name : {"3715", "3726"}) {
        CExtDib value;
        ASSERT_TRUE(value.Load(std::string("*") + name, CExtDib::KindProgram)) << name;
        const QImage picture = DibToImage(value);
        // Scaled without smoothing, which is the default, so each pixel becomes a 4 x 4 block and
        // can be examined singly.
        EXPECT_TRUE(picture.scaled(picture.size() * 4)
                        .save(testshots::Folder("dialogeditor") + "/bitmap-" + name + ".png"));
    }
    const std::string_view cursor = FindResourceBlob("CURSOR", "5004.cur");
    ASSERT_FALSE(cursor.empty());
    // The byte array copies the resource. Naming the format calls for Qt's icon plugin, and
    // without it the image is null and the next check fails.
    const QImage arrow = QImage::fromData(QByteArray(cursor.data(), qsizetype(cursor.size())), "CUR");
    ASSERT_FALSE(arrow.isNull());
    EXPECT_EQ(arrow.size(), QSize(32, 32));
    QImage shown(arrow.size() * 4, QImage::Format_RGB32);
    // A new QImage has undefined contents, so it must be filled before the cursor's transparent
    // parts leave any of it visible.
    shown.fill(Qt::gray);
    QPainter painter(&shown);
    painter.drawImage(shown.rect(), arrow);
    // The painter is still in scope when the image is saved, so it has to be ended by hand first.
    painter.end();
    EXPECT_TRUE(shown.save(testshots::Folder("dialogeditor") + "/cursor-5004.png"));
}

TEST(StaticObjects, StoredExtremesDrawInBoundedTime) {
    // Values only a damaged form file holds: every drawing ends and stays on the object.
    Canvas canvas;
    CBorderOb border;
    // No clock is read. A drawing that looped once per unit of this width would in effect hang the
    // test.
    border.PenWidth = std::numeric_limits<int>::max();
    border.BorderStyle = kBorderSunken | kBorderRaised;
    canvas.Place(border, CRect(10, 10, 60, 40));
    canvas.Draw(border);
    CTextOb text;
    // The smallest int has no positive counterpart, so code that simply negates the width would
    // overflow.
    text.PenWidth = std::numeric_limits<int>::min();
    canvas.Place(text, CRect(70, 10, 120, 40));
    canvas.Draw(text);
    CRectOb frame;
    frame.BorderWidth = std::numeric_limits<int>::max();
    frame.BorderStyle = 2;
    canvas.Place(frame, CRect(130, 10, 180, 40));
    canvas.Draw(frame);
    CSliderOb slider;
    slider.AutoTicks = kAutoTicks;
    // Stepping from tick to tick by adding this frequency would overflow int after the first step.
    slider.TickFrequency = std::numeric_limits<int>::max();
    canvas.Place(slider, CRect(10, 60, 210, 120));
    canvas.Draw(slider);
    // The lowest object ends at row 120. Everything from row 125 down must still be white,
    // whatever widths were stored.
    EXPECT_EQ(canvas.Inked({0, 125, 300, 35}), 0);
}

TEST(SliderObject, PositionOutsideTheRangeStaysOnTheChannel) {
    Canvas canvas;
    CSliderOb slider;
    canvas.Place(slider, CRect(0, 0, 100, 30));
    // Multiplying such a value by the length of the channel would overflow int, so it has to be
    // limited to the range first. The thumb then stops with its right edge on the channel's right
    // edge, not half beyond it.
    slider.Value = std::numeric_limits<int>::max();
    EXPECT_EQ(slider.GetThumbRect().right, slider.GetChannelRect().right);
    slider.Value = std::numeric_limits<int>::min();
    EXPECT_EQ(slider.GetThumbRect().left, slider.GetChannelRect().left);
}
