// Form objects on Qt: selection handles drawn on an image at each zoom (pixel probes), the device
// context's mapping on a painter, and a frame object applied to a real MDI sub-window.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QMdiArea>
#include <QPainter>

#include "formmodel/frameob.h"
#include "formmodel/hyperob.h"
#include "formmodel/ui/mdiframewindow.h"
#include "platform/framework/painterdc.h"
#include "tests/formmodel/fakeformview.h"
#include "tests/formmodel/ui/formtest.h"
#include "tests/support/qt/screenshots.h"

namespace {

// Draws form objects onto small images and probes single pixels to see what was painted and where.
// A Scene sets up a view at a given zoom, gives the tracker its style directly and draws the
// object once in its constructor, so tests only read the finished picture or ask for a hit test.
// Other tests check the device context's own mapping and clipping, an object turned by an angle,
// and a frame object whose fields are applied to an MDI sub-window.
struct Scene {
    CFakeFormView view;
    CHyperOb object;
    QImage image{300, 200, QImage::Format_RGB32};

    Scene(int zoom, UINT style) {
        view.zoom = zoom;
        view.mapping = zoom != 100;
        // In order: outline and fill of the key object's handles, outline and fill for the other
        // selected objects, and the marked handle's fill.
        view.handleColours = {RGB(0, 0, 0), RGB(0, 0, 255), RGB(0, 128, 0), RGB(255, 255, 0), RGB(255, 0, 0)};
        object.Initialize(&view, nullptr, FALSE);
        object.SetObjectRect(CRect(40, 40, 140, 90));
        object.GetTracker()->m_nStyle = style;
        image.fill(Qt::white);
        QPainter painter(&image);
        CPainterDC dc(painter);
        // The view's mapping must be in place before the object draws, or the zoom would have no
        // effect on the picture.
        view.OnPrepareDC(dc);
        object.Draw(dc);
    }
    QRgb At(int x, int y) const { return image.pixel(x, y); }
    int GetHit(int x, int y) { return object.GetTracker()->HitTest({x, y}); }
};

} // namespace

TEST(HandleDrawing, ColoursAndBoxesAtActualSize) {
    // The flag is shifted by the handle's number, so a shift of 2 marks handle 2, at the bottom
    // right.
    Scene primary(100, CObjectTracker::kPrimaryStyle | (CObjectTracker::kMarkedHandle << 2));
    EXPECT_EQ(primary.At(33, 33), kBlack); // handle 0 (33,33)-(40,40): outline
    EXPECT_EQ(primary.At(36, 36), kBlue);  // fill of the key object's pair
    EXPECT_EQ(primary.At(39, 39), kBlack);
    EXPECT_EQ(primary.At(40, 40), kWhite); // the object itself draws nothing
    // The handle sits outside the corner (140, 90), so its middle is about 3 pixels beyond it both
    // ways.
    EXPECT_EQ(primary.At(143, 93), kRed);  // handle 2 is marked
    EXPECT_EQ(primary.At(20, 20), kWhite);
    primary.image.save(ScreenshotDir() + "/handles-100.png");

    Scene secondary(100, CObjectTracker::kSecondaryStyle);
    EXPECT_EQ(secondary.At(33, 33), kGreen);
    EXPECT_EQ(secondary.At(36, 36), kYellow);
    Scene unselected(100, 0);
    // A style of zero stands for an unselected object, and no handles are drawn.
    EXPECT_EQ(unselected.At(36, 36), kWhite);
}

TEST(HandleDrawing, ZoomChangesBoxesAndHidesMiddleHandlesBelowActualSize) {
    Scene large(200, CObjectTracker::kPrimaryStyle);
    EXPECT_EQ(large.At(76, 76), kBlue);   // handle 0 beside the device rectangle (80,80)-(280,180)
    EXPECT_EQ(large.At(179, 76), kBlue);  // top middle handle drawn
    EXPECT_EQ(large.At(283, 183), kBlue); // bottom right
    large.image.save(ScreenshotDir() + "/handles-200.png");
    Scene small(50, CObjectTracker::kPrimaryStyle);
    EXPECT_EQ(small.At(16, 16), kBlue);  // handle 0 beside (20,20)-(70,45)
    EXPECT_EQ(small.At(44, 16), kWhite); // the top middle handle is not drawn at 50
    // The hit test takes unzoomed coordinates: (88, 32) at 50 percent is the pixel (44, 16).
    EXPECT_EQ(small.GetHit(88, 32), 4);  // but its place (44, 16) still answers a hit test
}

TEST(PainterDC, DrawsAtTheMappedPixels) {
    QImage image(60, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        CPainterDC dc(painter);
        // In GDI this mode is what lets both extents be set freely; 200 over 100 then gives a
        // scale of 2.
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(100, 100);
        dc.SetViewportExt(200, 200);
        CPoint p(10, 10);
        dc.LPtoDP(&p);
        EXPECT_EQ(p, CPoint(20, 20));
        dc.FillSolidRect(CRect(10, 10, 20, 20), RGB(255, 0, 0));
        // The clip is in logical units too, so it covers pixels 0 to 9, and the larger blue
        // rectangle stops short of pixel 10.
        dc.IntersectClipRect(CRect(0, 0, 5, 5));
        dc.FillSolidRect(CRect(0, 0, 30, 30), RGB(0, 0, 255));
    }
    EXPECT_EQ(image.pixel(20, 20), kRed);
    // The right and bottom edges are exclusive: 10 to 20 becomes pixels 20 to 39, and 40 stays
    // white.
    EXPECT_EQ(image.pixel(39, 39), kRed);
    EXPECT_EQ(image.pixel(40, 40), kWhite);
    EXPECT_EQ(image.pixel(5, 5), kBlue);
    EXPECT_EQ(image.pixel(10, 10), kWhite); // clipped
}

TEST(FrameObject, AppliesFlagsAndClientSizeToAnMdiSubWindow) {
    QMdiArea area;
    area.resize(900, 700);
    QMdiSubWindow* sub = area.addSubWindow(new QWidget);
    area.show();
    sub->show();
    CMdiFrameWindow window(sub);
    CHyperFrameOb frame;
    frame.SetFrameWindow(&window);
    frame.Width = 320;
    frame.Height = 200;
    frame.MinimizeBox = 0;
    frame.WhatsThisHelp = WS_EX_CONTEXTHELP;
    frame.Title = "Form";
    frame.UpdateObject(TRUE, 0);
    // Width and Height give the area inside the frame, so the sub-window itself is larger than 320
    // by 200.
    EXPECT_EQ(sub->contentsRect().size(), QSize(320, 200));
    EXPECT_FALSE(sub->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(sub->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(sub->windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_EQ(sub->maximumWidth(), QWIDGETSIZE_MAX);
    EXPECT_EQ(sub->windowTitle(), "Form");
    // Qt hides a widget when its window flags change, so the window must have been shown again
    // afterwards.
    EXPECT_TRUE(sub->isVisible());

    frame.BorderStyle = 0;
    frame.Height = 150;
    frame.ApplyToWindow(SWP_NOMOVE | SWP_NOACTIVATE);
    EXPECT_EQ(sub->contentsRect().size(), QSize(320, 150));
    // Without a sizing border the window is fixed by making its smallest and largest sizes equal.
    EXPECT_EQ(sub->minimumSize(), sub->maximumSize());
    EXPECT_EQ(window.GetStyle() & WS_THICKFRAME, 0u);

    frame.BorderStyle = WS_THICKFRAME;
    sub->showMaximized();
    const QSize maximized = sub->size();
    // A width that differs from the current one, so that a resize of the maximized window would be
    // noticed.
    frame.Width = 100;
    frame.MaximizeBox = 0;
    frame.ApplyToWindow(SWP_NOMOVE | SWP_NOACTIVATE);
    EXPECT_EQ(sub->size(), maximized); // styles change, the size does not
    EXPECT_FALSE(sub->windowFlags() & Qt::WindowMaximizeButtonHint);
}

namespace {
class CTurnableOb : public CHyperOb {
public:
    BOOL CanRotate() const override { return Flag3; }
    void DrawObject(CDC& dc) override { DrawOutline(dc); }
};
} // namespace

TEST(OutlineDrawing, RotatedObjectFillsItsTurnedOutline) {
    CFakeFormView view;
    // Keeps the selection handles out of the picture, so the probes see only the outline.
    view.drawsTrackers = FALSE;
    CTurnableOb object;
    object.Initialize(&view, nullptr, FALSE);
    object.SetObjectRect(CRect(40, 40, 140, 60));
    object.SetRotateAngle(90.0);
    // Comes after both the rectangle and the angle: 100 by 20 around (90, 50) turned by 90 degrees
    // covers x 80 to 100 and y 0 to 100.
    object.RecalcRect();
    object.BackColor = RGB(255, 0, 0);
    QImage image(200, 160, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        CPainterDC dc(painter);
        object.Draw(dc);
    }
    EXPECT_EQ(image.pixel(90, 50), kRed);   // the centre
    EXPECT_EQ(image.pixel(90, 5), kRed);    // turned: now reaches up to 0
    EXPECT_EQ(image.pixel(50, 50), kWhite); // the unturned rectangle's left end is empty now
    image.save(ScreenshotDir() + "/rotated-outline.png");
}
