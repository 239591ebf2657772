// The drawing operations of CDIBSection: GDI's results, by hand where QPainter's differ, antialiasing off.
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "imageeditor/dibsection.h"
#include "imageeditor/drawtextflags.h"
#include "platform/framework/qtgeometry.h"

namespace {
// The colour that DrawText takes for "the system window-text colour".
constexpr COLORREF kSystemTextColour = 0xFF000000;

QColor ToQColor(COLORREF c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// A painter on the image with every kind of smoothing off.
class CAliasedPainter : public QPainter {
public:
    explicit CAliasedPainter(QImage* image) : QPainter(image) {
        setRenderHint(QPainter::Antialiasing, false);
        setRenderHint(QPainter::TextAntialiasing, false);
        setRenderHint(QPainter::SmoothPixmapTransform, false);
    }
    // A solid pen of `width` (round ends, as GDI's geometric pens) and no brush.
    void Outline(QColor colour, int width) {
        setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        setBrush(Qt::NoBrush);
    }
    // A solid brush and no pen.
    void Solid(QColor colour) {
        setPen(Qt::NoPen);
        setBrush(colour);
    }
};

// A round dot of diameter `width` on pixel (x, y).
void Dot(QImage* image, int x, int y, int width, QColor colour) {
    CAliasedPainter painter(image);
    painter.Solid(colour);
    painter.drawEllipse(QPointF(x + 0.5, y + 0.5), width / 2.0, width / 2.0);
}

// The inclusive rectangle of two corner pixels, as (left, top, right + 1, bottom + 1).
CRect Spanned(int x1, int y1, int x2, int y2) {
    CRect r(x1, y1, x2, y2);
    r.NormalizeRect();
    r.right += 1;
    r.bottom += 1;
    return r;
}

// Where a pen of `width` centred on the outline of `r` runs: pixel centres for wide pens, pixel edges for
// the one-pixel pen (which Qt draws to the right of and below its line).
QRectF OutlinePath(const CRect& r, int width) {
    const double inset = width > 1 ? 0.5 : 0.0;
    return QRectF(r.left + inset, r.top + inset, r.Width() - 1, r.Height() - 1);
}
} // namespace

BOOL CDIBSection::DrawPoint(int x, int y, int width, COLORREF colour) {
    if (!IsValid()) return FALSE;
    const COLORREF snapped = Snap(colour);
    if (width <= 1)
        SetPixelRaw(x, y, snapped);
    else
        Dot(&m_image, x, y, width, ToQColor(snapped));
    return TRUE;
}

BOOL CDIBSection::DrawLine(int x1, int y1, int x2, int y2, int width, COLORREF colour) {
    if (!IsValid()) return FALSE;
    const COLORREF snapped = Snap(colour);
    if (width <= 1) {
        // Bresenham with both ends: GDI's line without its end pixel, plus the end pixel set after it.
        const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
        const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
        int error = dx + dy;
        for (int x = x1, y = y1;;) {
            SetPixelRaw(x, y, snapped);
            if (x == x2 && y == y2) break;
            const int twice = 2 * error;
            if (twice >= dy) error += dy, x += sx;
            if (twice <= dx) error += dx, y += sy;
        }
        return TRUE;
    }
    if (x1 == x2 && y1 == y2) {
        Dot(&m_image, x1, y1, width, ToQColor(snapped));
    } else {
        CAliasedPainter painter(&m_image);
        painter.Outline(ToQColor(snapped), width);
        painter.drawLine(QPointF(x1 + 0.5, y1 + 0.5), QPointF(x2 + 0.5, y2 + 0.5));
    }
    SetPixelRaw(x2, y2, snapped);
    return TRUE;
}

BOOL CDIBSection::DrawRect(int x1, int y1, int x2, int y2, int width, COLORREF colour, BOOL filled,
                           BOOL rounded) {
    if (!IsValid()) return FALSE;
    const COLORREF snapped = Snap(colour);
    if (width <= 1 && x1 == x2 && y1 == y2) {
        SetPixelRaw(x1, y1, snapped);
        return TRUE;
    }
    const CRect r = Spanned(x1, y1, x2, y2);
    if (filled && !rounded) return FillRect(&r, snapped);
    if (!filled && !rounded && width <= 1) {
        for (int x = r.left; x < r.right; ++x)
            SetPixelRaw(x, r.top, snapped), SetPixelRaw(x, r.bottom - 1, snapped);
        for (int y = r.top; y < r.bottom; ++y)
            SetPixelRaw(r.left, y, snapped), SetPixelRaw(r.right - 1, y, snapped);
        return TRUE;
    }
    CAliasedPainter painter(&m_image);
    const double rx = (r.Width() / 3) / 2.0, ry = (r.Height() / 3) / 2.0;
    if (filled) {
        painter.Solid(ToQColor(snapped));
        painter.drawRoundedRect(ToQRect(r), rx, ry);
        return TRUE;
    }
    QPen pen(ToQColor(snapped), width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QRectF path = OutlinePath(r, width);
    if (path.width() == 0 && path.height() == 0) {
        painter.Solid(ToQColor(snapped)); // one pixel outlined with a wide pen: a square blot
        painter.drawRect(QRectF(r.left + 0.5 - width / 2.0, r.top + 0.5 - width / 2.0, width, width));
    } else if (rounded) {
        painter.drawRoundedRect(path, rx, ry);
    } else {
        painter.drawRect(path);
    }
    return TRUE;
}

BOOL CDIBSection::DrawEllipse(int x1, int y1, int x2, int y2, int width, COLORREF colour, BOOL filled) {
    if (!IsValid()) return FALSE;
    const COLORREF snapped = Snap(colour);
    if (width <= 1 && x1 == x2 && y1 == y2) {
        SetPixelRaw(x1, y1, snapped);
        return TRUE;
    }
    const CRect r = Spanned(x1, y1, x2, y2);
    CAliasedPainter painter(&m_image);
    if (filled) {
        painter.Solid(ToQColor(snapped));
        painter.drawEllipse(ToQRect(r));
    } else {
        painter.Outline(ToQColor(snapped), width);
        painter.drawEllipse(OutlinePath(r, width));
    }
    return TRUE;
}

BOOL CDIBSection::DrawText(const QString& text, const CRect& rect, UINT format, COLORREF colour,
                           const QFont* font) {
    if (text.isEmpty()) return TRUE;
    if (!IsValid()) return FALSE;
    CRect area = rect;
    area.NormalizeRect();
    const QColor system = QGuiApplication::palette().color(QPalette::WindowText);
    const COLORREF wanted =
        colour == kSystemTextColour
            ? graphic::MakeColour(BYTE(system.red()), BYTE(system.green()), BYTE(system.blue()))
            : colour;
    QFont face = font ? *font : QGuiApplication::font();
    face.setStyleStrategy(QFont::NoAntialias);
    CAliasedPainter painter(&m_image);
    painter.setFont(face);
    painter.setPen(ToQColor(Snap(wanted)));
    QRect drawn;
    painter.drawText(ToQRect(area), drawtext::ToQtFlags(format), text, &drawn);
    return drawn.height() > 0;
}

BOOL CDIBSection::FloodFill(int x, int y, COLORREF colour) {
    if (!IsValid() || !m_image.rect().contains(x, y)) return FALSE;
    const QRgb target = m_image.pixel(x, y);
    const QRgb fill = ToQColor(Snap(colour)).rgb();
    if (target == fill) return TRUE;
    const int width = m_image.width(), height = m_image.height();
    auto at = [this](int px, int py) -> QRgb& { return reinterpret_cast<QRgb*>(m_image.scanLine(py))[px]; };
    // Scan-line fill: each seed fills its run, then seeds the runs above and below (4-connected).
    std::vector<QPoint> seeds{QPoint(x, y)};
    while (!seeds.empty()) {
        const QPoint seed = seeds.back();
        seeds.pop_back();
        if (at(seed.x(), seed.y()) != target) continue;
        int left = seed.x(), right = seed.x();
        while (left > 0 && at(left - 1, seed.y()) == target)
            --left;
        while (right + 1 < width && at(right + 1, seed.y()) == target)
            ++right;
        for (int px = left; px <= right; ++px)
            at(px, seed.y()) = fill;
        for (int ny : {seed.y() - 1, seed.y() + 1}) {
            if (ny < 0 || ny >= height) continue;
            bool inRun = false;
            for (int px = left; px <= right; ++px) {
                const bool matches = at(px, ny) == target;
                if (matches && !inRun) seeds.emplace_back(px, ny);
                inRun = matches;
            }
        }
    }
    return TRUE;
}

BOOL CDIBSection::FillRect(const CRect* rect, COLORREF colour) {
    if (!rect || !IsValid()) return FALSE;
    CRect area = *rect;
    area.NormalizeRect();
    CRect inside;
    if (!inside.IntersectRect(area, GetBounds())) return TRUE;
    const QRgb fill = ToQColor(Snap(colour)).rgb();
    for (int y = inside.top; y < inside.bottom; ++y) {
        auto* line = reinterpret_cast<QRgb*>(m_image.scanLine(y));
        std::fill(line + inside.left, line + inside.right, fill);
    }
    return TRUE;
}

BOOL CDIBSection::Fill(COLORREF colour) {
    const CRect whole(0, 0, GetWidth() + 1, GetHeight() + 1);
    return FillRect(&whole, colour);
}
