// The dialog bar's owner-drawn buttons and the "Tools" bar's pictures, as drawn on screen.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <set>

#include "imageeditor/painterbarbutton.h"
#include "imageeditor/painterdialogbar.h"
#include "imageeditor/paintpictures.h"
#include "imageeditor/painttoolbar.h"
#include "platform/framework/gdi/syscolor.h"
#include "tests/support/fakes.h"
#include "tests/support/qt/screenshots.h"

namespace {
// COLORREF keeps red in its low byte and QRgb keeps it in bits 16 to 23, so the channels are moved
// one by one. qRgb sets alpha to 255, which lets the result compare equal to pixels of a
// Format_RGB32 image.
QRgb Sys(int index) {
    const COLORREF c = GetSysColor(index);
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

// The fixed format gives every shot opaque pixels and one byte layout, so shots can be compared by
// pixel or by raw bytes.
QImage Shot(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The points of a picture that it shows (not transparent).
std::vector<QPoint> Shown(const QImage& picture) {
    std::vector<QPoint> points;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(picture.pixel(x, y))) points.emplace_back(x, y);
    return points;
}
} // namespace

TEST(PainterBarButton, DisabledIsFlatAndEmbossedPressedIsSunkenAndShifted) {
    CTestApp app;
    CPainterBarButton button(paintpictures::IDB_ZOOM_IN, "+");
    button.resize(button.sizeHint());
    const QImage picture = paintpictures::BarPicture(paintpictures::IDB_ZOOM_IN);
    const std::vector<QPoint> shown = Shown(picture);
    // Guards the loops below: with few or no shown points they would pass without checking
    // anything.
    ASSERT_GT(shown.size(), 20u);

    button.setEnabled(false);
    // Taken while the button is up. The pressed state is later measured against this point.
    const QPoint at = button.PictureOrigin();
    QImage disabled = Shot(button);
    EXPECT_EQ(disabled.pixel(0, 0), Sys(COLOR_BTNFACE)); // flat: no frame
    EXPECT_EQ(disabled.pixel(button.width() - 1, button.height() - 1), Sys(COLOR_BTNFACE));
    std::set<QRgb> colours;
    for (const QPoint& p : shown) {
        EXPECT_EQ(disabled.pixel(at + p), Sys(COLOR_BTNSHADOW)) << p.x() << "," << p.y();
        // The pixel one step right and down of a shown point is either shown itself, and so drawn
        // in shadow, or lies outside the shape, where the highlight can appear. Hence the colours
        // are only collected, and the highlight has to turn up at least once.
        colours.insert(disabled.pixel(at + p + QPoint(1, 1)));
    }
    EXPECT_TRUE(colours.count(Sys(COLOR_BTNHIGHLIGHT))); // the outline's lower right edge

    button.setEnabled(true);
    const QImage up = Shot(button);
    EXPECT_EQ(up.pixel(0, 0), Sys(COLOR_BTNFACE));
    for (const QPoint& p : shown) {
        // Partly transparent pixels blend with the button face, so only opaque ones can be
        // compared exactly.
        if (qAlpha(picture.pixel(p)) == 255) {
            ASSERT_EQ(up.pixel(at + p), picture.pixel(p) | 0xFF000000u);
        }
    }
    // setDown changes the drawn state without emitting a click.
    button.setDown(true);
    const QImage down = Shot(button);
    EXPECT_EQ(button.PictureOrigin(),
              at + QPoint(CPainterBarButton::kPressShift, CPainterBarButton::kPressShift));
    EXPECT_NE(down.pixel(0, 0), Sys(COLOR_BTNFACE)); // the sunken frame's edge
    for (const QPoint& p : shown) {
        if (qAlpha(picture.pixel(p)) == 255) {
            ASSERT_EQ(down.pixel(button.PictureOrigin() + p), picture.pixel(p) | 0xFF000000u);
        }
    }
}

TEST(PainterBarButton, EveryPictureIsDrawnAndTheTextGivesTheAltKey) {
    CTestApp app;
    CPainterDialogBar bar;
    const std::vector<std::pair<CPainterBarButton*, QString>> buttons = {
        {bar.ZoomIn(), "+"}, {bar.ZoomOut(), "-"}, {bar.Resize(), "&Resize"}, {bar.Hotspot(), "&Hotspot"}};
    std::set<QByteArray> pictures;
    for (const auto& [button, text] : buttons) {
        EXPECT_EQ(button->text(), text);
        // Qt derives the Alt shortcut from the ampersand in the text. "+" and "-" have none, so an
        // empty shortcut is accepted for them.
        EXPECT_FALSE(button->shortcut().isEmpty() && text.startsWith('&')) << text.toStdString();
        const QImage shot = Shot(*button);
        // QByteArray copies the pixels, since the shot ends with this pass. Equal shots collapse
        // into one set entry.
        pictures.insert(QByteArray(reinterpret_cast<const char*>(shot.constBits()), int(shot.sizeInBytes())));
    }
    EXPECT_EQ(pictures.size(), buttons.size()); // four different pictures
    EXPECT_TRUE(paintpictures::BarPicture(paintpictures::IDB_ZOOM_MASK).isNull());
}

TEST(PaintToolBarPictures, EveryButtonHasItsOwnPicture) {
    CTestApp app;
    std::set<QByteArray> seen;
    int drawn = 0;
    for (const CPaintToolBar::SEntry& entry : CPaintToolBar::kEntries) {
        // Entries without a command or a tip have no picture to check and stay out of the count.
        if (entry.command == 0 || entry.tip[0] == 0) continue;
        QImage cell(paintpictures::kToolWidth, paintpictures::kToolHeight, QImage::Format_RGB32);
        // The background also serves as the reference for counting ink below, so a pixel drawn in
        // this same grey would not count.
        cell.fill(qRgb(192, 192, 192));
        QPainter painter(&cell);
        paintpictures::DrawToolPicture(painter, entry.command, 0, 0);
        // Drawing has to be finished before the cell's pixels are read.
        painter.end();
        int ink = 0;
        for (int y = 0; y < cell.height(); ++y)
            for (int x = 0; x < cell.width(); ++x) {
                const QRgb c = cell.pixel(x, y);
                ink += c != qRgb(192, 192, 192);
                EXPECT_NE(c, qRgb(255, 255, 255)) << entry.tip; // white would not emboss
            }
        EXPECT_GT(ink, 8) << entry.tip;
        seen.insert(QByteArray(reinterpret_cast<const char*>(cell.constBits()), int(cell.sizeInBytes())));
        ++drawn;
    }
    // Two commands sharing a picture would leave fewer entries in the set than pictures drawn.
    EXPECT_EQ(int(seen.size()), drawn);
}
