// The classic drawing stand-ins: the system metrics table, 3-D edges and control faces probed pixel by
// pixel on an image, and the fonts that LOGFONTs ask for.
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <cstring>
#include <gtest/gtest.h>

#include "platform/framework/classicstyle.h"
#include "platform/framework/gdi/syscolor.h"
#include "platform/framework/gdi/sysmetrics.h"
#include "platform/framework/painterdc.h"

namespace {

// QImage::pixel returns a QRgb, and rgb() sets the alpha to 255 as an RGB32 image does, so
// expected system colours and drawn pixels compare directly.
QRgb Sys(int index) {
    return ToQColor(GetSysColor(index)).rgb();
}

// The magenta fill marks untouched pixels: one that no drawing call reached still reads qRgb(255,
// 0, 255), and the tests use that to show where drawing stops.
struct Canvas {
    QImage image{40, 40, QImage::Format_RGB32};
    Canvas() { image.fill(Qt::magenta); }
    QRgb At(int x, int y) const { return image.pixel(x, y); }
};

} // namespace

// The last three rows ask for indexes without a value and expect 0, so a caller cannot tell an
// unknown index from a metric that is really 0.
TEST(SystemMetrics, ClassicValuesAndUnknownIndexes) {
    const struct {
        int index;
        int value;
    } cases[] = {{SM_CXVSCROLL, 16},
                 {SM_CYHSCROLL, 16},
                 {SM_CXEDGE, 2},
                 {SM_CYEDGE, 2},
                 {SM_CXBORDER, 1},
                 {SM_CYCAPTION, 18},
                 {SM_CXICON, 32},
                 {SM_CXSMICON, 16},
                 {SM_CXFRAME, 4},
                 {SM_CXDLGFRAME, 3},
                 {SM_CXMENUCHECK, 13},
                 {SM_CMOUSEBUTTONS, 3},
                 {SM_MOUSEWHEELPRESENT, 1},
                 {24, 0},
                 {-1, 0},
                 {1000, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(GetSystemMetrics(c.index), c.value) << c.index;
}

TEST(ClassicDraw, EdgesLightAndShadeEachBorder) {
    // Each row gives the border as two rings, one pixel wide each. An etched edge joins the outer
    // ring of a sunken edge to an inner ring lit the other way round, which makes it look like a
    // groove.
    const struct {
        UINT edge;
        QRgb outerTopLeft, innerTopLeft, outerBottomRight, innerBottomRight;
    } cases[] = {
        {EDGE_RAISED, Sys(COLOR_3DLIGHT), Sys(COLOR_BTNHIGHLIGHT), Sys(COLOR_3DDKSHADOW),
         Sys(COLOR_BTNSHADOW)},
        {EDGE_SUNKEN, Sys(COLOR_BTNSHADOW), Sys(COLOR_3DDKSHADOW), Sys(COLOR_BTNHIGHLIGHT),
         Sys(COLOR_3DLIGHT)},
        {EDGE_ETCHED, Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNHIGHLIGHT), Sys(COLOR_BTNHIGHLIGHT),
         Sys(COLOR_BTNSHADOW)},
    };
    for (const auto& c : cases) {
        Canvas canvas;
        QPainter painter(&canvas.image);
        CPainterDC dc(painter);
        CRect rect(10, 10, 20, 20);
        // BF_MIDDLE fills the inside with the face colour, and BF_ADJUST writes the remaining
        // inner rectangle back to the caller: two pixels off each side turn 10..20 into 12..18.
        EXPECT_TRUE(dc.DrawEdge(&rect, c.edge, BF_RECT | BF_MIDDLE | BF_ADJUST));
        painter.end();
        EXPECT_EQ(rect, CRect(12, 12, 18, 18)) << c.edge;
        EXPECT_EQ(canvas.At(10, 10), c.outerTopLeft) << c.edge;
        EXPECT_EQ(canvas.At(11, 11), c.innerTopLeft) << c.edge;
        // Right and bottom are exclusive, so for an edge at 20 the outer ring lies on pixel 19 and
        // the inner ring on 18.
        EXPECT_EQ(canvas.At(19, 19), c.outerBottomRight) << c.edge;
        EXPECT_EQ(canvas.At(18, 18), c.innerBottomRight) << c.edge;
        EXPECT_EQ(canvas.At(19, 10), c.outerBottomRight) << "top-right corner takes the right side";
        EXPECT_EQ(canvas.At(10, 19), c.outerBottomRight) << "bottom-left corner takes the bottom side";
        EXPECT_EQ(canvas.At(15, 15), Sys(COLOR_BTNFACE)) << c.edge;
        EXPECT_EQ(canvas.At(20, 20), qRgb(255, 0, 255)) << "right and bottom stay outside";
    }
}

// All four edges go into separate corners of one canvas and are probed together at the end, so the
// rectangles must not overlap.
TEST(ClassicDraw, EdgeSidesFlatMonoAndZoom) {
    Canvas canvas;
    QPainter painter(&canvas.image);
    CPainterDC dc(painter);
    CRect top(0, 0, 10, 10);
    dc.DrawEdge(&top, EDGE_RAISED, BF_TOP);
    CRect flat(20, 0, 30, 10);
    // A flat edge ignores the sunken colours: the probes below expect a shadow ring, then a face
    // ring, then the window colour in the middle.
    dc.DrawEdge(&flat, EDGE_SUNKEN, BF_RECT | BF_FLAT | BF_MIDDLE);
    CRect mono(0, 20, 10, 30);
    dc.DrawEdge(&mono, EDGE_RAISED, BF_RECT | BF_MONO);
    // In GDI the extents count only in a scalable mapping mode, so the mode is set first. A window
    // of 100 on a viewport of 200 makes one logical unit two device pixels.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(100, 100);
    dc.SetViewportExt(200, 200);
    CRect zoomed(10, 10, 15, 15); // device (20, 20)-(30, 30)
    dc.DrawEdge(&zoomed, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    painter.end();
    EXPECT_EQ(canvas.At(5, 0), Sys(COLOR_3DLIGHT));
    EXPECT_EQ(canvas.At(5, 1), Sys(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(canvas.At(0, 5), qRgb(255, 0, 255)) << "only the top side";
    EXPECT_EQ(canvas.At(29, 9), Sys(COLOR_BTNSHADOW));
    EXPECT_EQ(canvas.At(21, 1), Sys(COLOR_BTNFACE));
    EXPECT_EQ(canvas.At(25, 5), Sys(COLOR_WINDOW));
    EXPECT_EQ(canvas.At(9, 29), Sys(COLOR_WINDOWFRAME));
    // The border keeps its pixel width under zoom. Logical 10 is device 20, where the outer ring
    // starts, and the rectangle's end at device 30 puts the last ring pixel on 29.
    EXPECT_EQ(canvas.At(20, 20), Sys(COLOR_BTNSHADOW));
    EXPECT_EQ(canvas.At(29, 29), Sys(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(zoomed, CRect(11, 11, 14, 14)) << "device (22, 22)-(28, 28) back in logical units";
}

TEST(ClassicDraw, ScrollArrowFaces) {
    // Draws one scroll button on a fresh canvas, so no state leaks from one face to the next. The
    // optional pointer receives the rectangle as the call left it, which matters only with
    // DFCS_ADJUSTRECT.
    const auto draw = [](UINT state, CRect* rect = nullptr) {
        Canvas canvas;
        QPainter painter(&canvas.image);
        CPainterDC dc(painter);
        CRect r(0, 0, 16, 16);
        EXPECT_TRUE(dc.DrawFrameControl(&r, DFC_SCROLL, state));
        if (rect) *rect = r;
        return canvas.image.copy(0, 0, 16, 16);
    };
    const auto count = [](const QImage& image, QRgb colour) {
        int n = 0;
        // The comparison binds tighter than the addition, so each matching pixel adds 1 and any
        // other adds 0.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) == colour;
        return n;
    };
    const QImage up = draw(DFCS_SCROLLUP);
    EXPECT_EQ(up.pixel(0, 0), Sys(COLOR_3DLIGHT)) << "raised face";
    EXPECT_EQ(up.pixel(15, 15), Sys(COLOR_3DDKSHADOW));
    // Only a minimum number of arrow pixels is asked for, so the exact shape of the arrow may
    // change without breaking the test.
    EXPECT_GT(count(up, Sys(COLOR_BTNTEXT)), 3) << "a black arrow";
    EXPECT_NE(draw(DFCS_SCROLLDOWN), up) << "the arrow points the other way";
    const QImage pushed = draw(DFCS_SCROLLUP | DFCS_PUSHED);
    EXPECT_EQ(pushed.pixel(0, 0), Sys(COLOR_BTNSHADOW)) << "flat when pushed";
    EXPECT_EQ(draw(DFCS_SCROLLUP | DFCS_FLAT).pixel(15, 15), Sys(COLOR_BTNSHADOW));
    const QImage inactive = draw(DFCS_SCROLLUP | DFCS_INACTIVE);
    EXPECT_EQ(count(inactive, Sys(COLOR_BTNTEXT)), 0) << "a greyed arrow";
    EXPECT_GT(count(inactive, Sys(COLOR_BTNSHADOW)), 3);
    // QImage compares pixel contents, so the combo box button has to match the down arrow exactly.
    EXPECT_EQ(draw(DFCS_SCROLLCOMBOBOX), draw(DFCS_SCROLLDOWN));
    CRect adjusted;
    draw(DFCS_SCROLLUP | DFCS_ADJUSTRECT, &adjusted);
    // The two-pixel edge comes off each side of the 16 by 16 button, which leaves 2..14.
    EXPECT_EQ(adjusted, CRect(2, 2, 14, 14));
}

TEST(ClassicDraw, ButtonFacesAndKindsNotDrawn) {
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    CRect push(0, 0, 20, 20);
    EXPECT_TRUE(DrawFrameControl(painter, &push, DFC_BUTTON, DFCS_BUTTONPUSH));
    EXPECT_EQ(image.pixel(10, 10), Sys(COLOR_BTNFACE));
    CRect menu(0, 0, 20, 20);
    // Menu glyphs are a kind that is not drawn, and the false return is how a caller learns this.
    EXPECT_FALSE(DrawFrameControl(painter, &menu, DFC_MENU, 0));
    // Left and right are both 5, so the width is 0 although the height is 4; one empty direction
    // is enough for a refusal.
    CRect empty(5, 5, 5, 9);
    EXPECT_FALSE(DrawFrameControl(painter, &empty, DFC_SCROLL, DFCS_SCROLLUP));
    QImage check(13, 13, QImage::Format_RGB32);
    QImage checked(13, 13, QImage::Format_RGB32);
    // The cast gives both pairs the same type, which the braced list needs to deduce its element
    // type. Each pass ends its own painter before the two images are compared.
    for (auto [target, state] : {std::pair{&check, 0u}, std::pair{&checked, UINT(DFCS_CHECKED)}}) {
        target->fill(Qt::magenta);
        QPainter p(target);
        CRect r(0, 0, 13, 13);
        EXPECT_TRUE(DrawFrameControl(p, &r, DFC_BUTTON, DFCS_BUTTONCHECK | state));
    }
    EXPECT_NE(check, checked);
}

TEST(ClassicDraw, FontsFromLogFonts) {
    // The structure starts zeroed and at most LF_FACESIZE - 1 characters are copied, so the face
    // name keeps its terminating zero however long the argument is.
    const auto make = [](LONG height, LONG weight, const char* face, BYTE pitchAndFamily = 0) {
        LOGFONT lf{};
        lf.lfHeight = height;
        lf.lfWeight = weight;
        lf.lfPitchAndFamily = pitchAndFamily;
        std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
        return lf;
    };
    // A negative height is the character height in pixels, so -11 gives 11. Height 0 falls back to
    // 11 and weight 0 to normal, while 1500 is cut to 1000, the heaviest weight QFont accepts.
    const struct {
        LOGFONT lf;
        int pixelSize;
        int weight;
    } cases[] = {
        {make(-11, 400, "MS Sans Serif"), 11, QFont::Normal},
        {make(-13, 700, "Tahoma"), 13, QFont::Bold},
        {make(0, 0, ""), 11, QFont::Normal},
        {make(-20, 1500, "Arial"), 20, 1000},
    };
    for (const auto& c : cases) {
        const QFont font = FontFromLogFont(c.lf);
        EXPECT_EQ(font.pixelSize(), c.pixelSize) << c.lf.lfFaceName;
        EXPECT_EQ(font.weight(), c.weight) << c.lf.lfFaceName;
        // With no face name the family is left to the conversion, so there is no name to compare.
        if (c.lf.lfFaceName[0]) {
            EXPECT_EQ(font.families().value(0), QString(c.lf.lfFaceName));
        }
    }
    const QFont cell = FontFromLogFont(make(16, 400, "Tahoma"));
    EXPECT_LE(QFontMetrics(cell).height(), 16) << "a positive height is the cell height";
    EXPECT_GT(cell.pixelSize(), 8);

    LOGFONT styled = make(-12, 400, "Courier New", 0x31); // fixed pitch, modern family
    styled.lfItalic = styled.lfUnderline = styled.lfStrikeOut = 1;
    // The quality has to come out as the NoAntialias strategy flag tested below.
    styled.lfQuality = 3;
    const QFont font = FontFromLogFont(styled);
    EXPECT_TRUE(font.italic() && font.underline() && font.strikeOut());
    EXPECT_TRUE(font.fixedPitch());
    EXPECT_EQ(font.styleHint(), QFont::Monospace);
    EXPECT_TRUE(font.styleStrategy() & QFont::NoAntialias);

    LOGFONT full = make(-12, 400, "");
    // With the whole array filled, reading the name as a C string would run past its end. The
    // expected length of exactly LF_FACESIZE shows that the conversion stops at the array bound.
    std::memset(full.lfFaceName, 'A', LF_FACESIZE); // no terminating zero
    EXPECT_EQ(FontFromLogFont(full).families().value(0).size(), LF_FACESIZE);
}
