/*
 * Keeps a bitmap in two forms: m_stored holds the DIB bytes and m_image the same picture as 32-bit
 * RGB, with m_format translating between them. SetBitmap decodes bytes into the image, and Create
 * starts from a blank image and encodes it. Drawing changes m_image alone, so m_stored lags behind
 * until GetBitmap merges the changed pixels into a copy. Colours are passed through Snap before
 * they are drawn, which keeps the image to colours the format can store. Operations that rebuild
 * the bitmap work on a temporary and replace this object only on success.
 */
#include "imageeditor/dibsection.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <cstdint>
#include <utility>

#include "imageeditor/standardcolours.h"
#include "platform/framework/qtgeometry.h"

namespace {
constexpr int kTableLimit = 256;

// COLORREF has red in its low byte and QRgb has it in bits 16 to 23: 0x0000FF becomes 0xFFFF0000,
// with qRgb adding the opaque alpha.
QRgb ToRgb(COLORREF c) {
    return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}
COLORREF FromRgb(QRgb c) {
    return graphic::MakeColour(BYTE(qRed(c)), BYTE(qGreen(c)), BYTE(qBlue(c)));
}

bool IsDepth(int bitsPerPixel) {
    return bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 || bitsPerPixel == 16 ||
           bitsPerPixel == 24 || bitsPerPixel == 32;
}

// A negative height marks a top-down bitmap and is judged by its magnitude; a negative width is
// refused. The 64-bit parameters let even the lowest int height be negated without overflow.
bool SizeFits(std::int64_t width, std::int64_t height) {
    if (height < 0) height = -height;
    return width > 0 && height > 0 && width <= graphic::kMaxDimension && height <= graphic::kMaxDimension;
}

// Colour table entries are stored as blue, green, red and a zero byte, so the COLORREF 0x0000FF
// (red) becomes 0, 0, 255, 0.
std::vector<BYTE> TableBytes(const std::vector<COLORREF>& colours) {
    std::vector<BYTE> bytes;
    for (COLORREF c : colours) {
        bytes.push_back(BYTE((c >> 16) & 0xFF));
        bytes.push_back(BYTE((c >> 8) & 0xFF));
        bytes.push_back(BYTE(c & 0xFF));
        bytes.push_back(0);
    }
    return bytes;
}

// The stored row that shows as picture row y.
std::size_t StoredRow(const CDibBitmap& bitmap, int y) {
    // A positive height means bottom-up storage: with 10 rows, picture row 0 is stored row 9.
    // Top-down rows keep their number.
    return bitmap.height > 0 ? bitmap.Rows() - 1 - std::size_t(y) : std::size_t(y);
}
} // namespace

void CDIBSection::Empty() {
    m_stored = CDibBitmap();
    m_format = CPixelFormat();
    m_opaqueAlpha = false;
    m_image = QImage();
}

// Gives 2 to the power of the depth, such as 256 for 8 bits and 16777216 for 24; 32 bits gives -1,
// since the shift would not fit an int.
int CDIBSection::GetColourCount() const {
    if (!IsValid()) return 0;
    return m_stored.bitCount == 32 ? -1 : 1 << m_stored.bitCount;
}

// Decodes into locals and assigns the members only at the end, so a refused bitmap leaves the
// present one untouched.
BOOL CDIBSection::SetBitmap(const CDibBitmap& bitmap) {
    if (!SizeFits(bitmap.width, bitmap.height)) return FALSE;
    CPixelFormat format;
    // The size check keeps the row pointers below inside the buffer.
    if (!format.Init(bitmap) || bitmap.bits.size() < bitmap.ImageSize()) return FALSE;
    QImage image(bitmap.width, int(bitmap.Rows()), QImage::Format_RGB32);
    if (image.isNull()) return FALSE;
    const std::size_t stride = bitmap.RowBytes();
    const DWORD alphaBits = format.AlphaBits();
    bool usesAlpha = false;
    for (int y = 0; y < image.height(); ++y) {
        const BYTE* row = bitmap.bits.data() + StoredRow(bitmap, y) * stride;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const DWORD value = format.ReadValue(row, std::size_t(x));
            COLORREF colour = 0;
            if (!format.Decode(value, colour)) return FALSE; // an index past the colour table
            // One pixel with alpha bits set is enough to turn the flag on for the whole bitmap; it
            // is handed to Encode whenever pixels are written.
            usesAlpha = usesAlpha || (value & alphaBits) != 0;
            line[x] = ToRgb(colour);
        }
    }
    m_stored = bitmap;
    m_format = std::move(format);
    m_opaqueAlpha = usesAlpha;
    m_image = std::move(image);
    return TRUE;
}

// Starts from the stored bytes and rewrites only pixels whose colour has changed. An untouched
// pixel keeps its exact value: if table entries 2 and 5 hold the same colour, a stored 5 stays 5
// instead of being encoded afresh. m_stored itself is not updated.
CDibBitmap CDIBSection::GetBitmap() const {
    CDibBitmap out = m_stored;
    if (!IsValid()) return out;
    const std::size_t stride = out.RowBytes();
    for (int y = 0; y < m_image.height(); ++y) {
        const std::size_t offset = StoredRow(out, y) * stride;
        const BYTE* loaded = m_stored.bits.data() + offset;
        BYTE* row = out.bits.data() + offset;
        const auto* line = reinterpret_cast<const QRgb*>(m_image.constScanLine(y));
        for (int x = 0; x < m_image.width(); ++x) {
            COLORREF was = 0;
            m_format.Decode(m_format.ReadValue(loaded, std::size_t(x)), was);
            const COLORREF now = FromRgb(line[x]);
            if (now != was) m_format.WriteValue(row, std::size_t(x), m_format.Encode(now, m_opaqueAlpha));
        }
    }
    return out;
}

// Writes every image pixel into m_stored, whatever was there. Needs m_format, m_image and
// correctly sized bits in place, so Create calls it last.
void CDIBSection::EncodeAll() {
    const std::size_t stride = m_stored.RowBytes();
    for (int y = 0; y < m_image.height(); ++y) {
        BYTE* row = m_stored.bits.data() + StoredRow(m_stored, y) * stride;
        const auto* line = reinterpret_cast<const QRgb*>(m_image.constScanLine(y));
        for (int x = 0; x < m_image.width(); ++x)
            m_format.WriteValue(row, std::size_t(x), m_format.Encode(FromRgb(line[x]), m_opaqueAlpha));
    }
}

BOOL CDIBSection::Create(int width, int height, int planes, int bitsPerPixel,
                         const std::vector<COLORREF>* palette) {
    if (planes != 1 || !IsDepth(bitsPerPixel) || !SizeFits(width, height)) return FALSE;
    CDibBitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.bitCount = WORD(bitsPerPixel);
    if (bitsPerPixel <= 8) {
        const std::size_t count = std::size_t(1) << bitsPerPixel;
        const std::vector<COLORREF> given =
            palette && !palette->empty() ? *palette : DefaultPalette(int(count));
        std::vector<COLORREF> table(count);
        // A short palette repeats to fill the table: with 2 colours given for 16 entries, entry 5
        // takes colour 5 % 2 = 1. The default above stands in for an empty palette, so the divisor
        // is never 0.
        for (std::size_t i = 0; i < count; ++i)
            table[i] = given[i % given.size()] & 0xFFFFFF;
        bitmap.colours = TableBytes(table);
    }
    bitmap.bits.assign(bitmap.ImageSize(), 0);
    CPixelFormat format;
    QImage image(width, height, QImage::Format_RGB32);
    if (!format.Init(bitmap) || image.isNull()) return FALSE;
    // White may be absent from the table, so the background is the colour the format has for it.
    image.fill(ToRgb(format.Snap(graphic::kWhite)));
    m_stored = std::move(bitmap);
    m_format = std::move(format);
    m_opaqueAlpha = false;
    m_image = std::move(image);
    EncodeAll();
    return TRUE;
}

// Replaces this bitmap even when the source is invalid; the result then is FALSE.
BOOL CDIBSection::Copy(const CDIBSection& source) {
    *this = source;
    return IsValid();
}

// Crops or extends without scaling: sourceOrigin lands at (0, 0), and any area the old picture
// does not cover keeps the background from Create. On an invalid section it just creates a blank
// bitmap.
BOOL CDIBSection::Resize(int width, int height, int planes, int bitsPerPixel, CPoint sourceOrigin) {
    std::vector<COLORREF> palette = IsValid() ? GetLogPalette() : std::vector<COLORREF>();
    // Depths 1 and 4 take the standard colours at the front of the palette instead of the old
    // ones; other depths pass the old palette on.
    if (bitsPerPixel == 1 || bitsPerPixel == 4) {
        const std::size_t standard = bitsPerPixel == 1 ? 2 : kStandardColours.size();
        if (palette.size() < standard) palette.resize(standard);
        for (std::size_t i = 0; i < standard; ++i)
            palette[i] = kStandardColours[i].colour;
    }
    CDIBSection resized;
    if (!resized.Create(width, height, planes, bitsPerPixel, palette.empty() ? nullptr : &palette))
        return FALSE;
    if (IsValid()) {
        resized.DrawFrom(*this, 0, 0, sourceOrigin, CSize(width, height));
        resized.EncodeAll();
    }
    *this = std::move(resized);
    return TRUE;
}

std::vector<COLORREF> CDIBSection::GetColorTable() const {
    if (!IsValid() || m_stored.bitCount > 8) return {};
    return m_format.Table();
}

// Recolours the picture by changing what its indices mean. Surplus colours are ignored, and a
// short list leaves the later entries as they are.
BOOL CDIBSection::SetColorTable(const std::vector<COLORREF>& colours) {
    if (!IsValid() || m_stored.bitCount > 8 || colours.empty() || colours.size() > kTableLimit) return FALSE;
    CDibBitmap stored = GetBitmap(); // the drawn pixels as indices of the present table
    std::vector<COLORREF> table = m_format.Table();
    for (std::size_t i = 0; i < table.size() && i < colours.size(); ++i)
        table[i] = colours[i] & 0xFFFFFF;
    stored.colours = TableBytes(table);
    CDIBSection updated;
    if (!updated.SetBitmap(stored)) return FALSE;
    *this = std::move(updated);
    return TRUE;
}

std::vector<COLORREF> CDIBSection::GetLogPalette() const {
    if (!IsValid()) return {};
    if (m_stored.bitCount <= 8) return m_format.Table();
    return DefaultPalette(GetColourCount());
}

// Lists the standard colours, a 6 x 6 x 6 cube in steps of 51 with red changing fastest, then 24
// greys from 0 to 255. A negative or large count, as GetColourCount gives for deep bitmaps, means
// 256 entries.
std::vector<COLORREF> CDIBSection::DefaultPalette(int colourCount) {
    const std::size_t wanted =
        colourCount < 0 || colourCount > kTableLimit ? kTableLimit : std::size_t(colourCount);
    std::vector<COLORREF> entries;
    for (const SNamedColour& named : kStandardColours)
        entries.push_back(named.colour);
    for (int k = 0; k < 6; ++k)
        for (int l = 0; l < 6; ++l)
            for (int m = 0; m < 6; ++m)
                entries.push_back(
                    graphic::MakeColour(BYTE(m * 255 / 5), BYTE(l * 255 / 5), BYTE(k * 255 / 5)));
    for (int n = 0; n < 24; ++n) {
        const BYTE grey = BYTE(n * 255 / 23);
        entries.push_back(graphic::MakeColour(grey, grey, grey));
    }
    // Cuts the list to the wanted length, or pads it with black.
    entries.resize(wanted);
    return entries;
}

COLORREF CDIBSection::Snap(COLORREF colour) const {
    return IsValid() ? m_format.Snap(colour) : colour & 0xFFFFFF;
}

// Outside the picture the result is 0, which cannot be told from a black pixel.
COLORREF CDIBSection::GetPixel(int x, int y) const {
    if (!IsValid() || !m_image.rect().contains(x, y)) return 0;
    return FromRgb(m_image.pixel(x, y));
}

// Clips to the image but does not snap, so the caller must pass a colour from Snap. scanLine
// detaches shared image data, so copies of this section keep their pixels.
void CDIBSection::SetPixelRaw(int x, int y, COLORREF snapped) {
    if (x < 0 || y < 0 || x >= m_image.width() || y >= m_image.height()) return;
    reinterpret_cast<QRgb*>(m_image.scanLine(y))[x] = ToRgb(snapped);
}

BOOL CDIBSection::DrawFrom(const CDIBSection& source, int x, int y, CPoint sourceOrigin, CSize size,
                           COLORREF transparent) {
    if (!IsValid() || !source.IsValid()) return FALSE;
    // Remembers the last conversion, since neighbouring pixels often share a colour and Snap need
    // not run again; the pair starts out valid for black.
    COLORREF lastIn = 0, lastOut = Snap(0);
    for (int j = 0; j < size.cy; ++j) {
        const int sy = sourceOrigin.y + j, dy = y + j;
        if (sy < 0 || sy >= source.GetHeight() || dy < 0 || dy >= GetHeight()) continue;
        for (int i = 0; i < size.cx; ++i) {
            // Source and target are clipped pixel by pixel, which keeps them aligned: with
            // sourceOrigin.x = -2 and x = 0, source column 0 still lands in column 2.
            const int sx = sourceOrigin.x + i, dx = x + i;
            if (sx < 0 || sx >= source.GetWidth() || dx < 0 || dx >= GetWidth()) continue;
            const COLORREF colour = FromRgb(source.m_image.pixel(sx, sy));
            // Compared before snapping, so the colour to leave out is the source's own, not its
            // nearest match here.
            if (colour == transparent) continue;
            if (colour != lastIn) lastIn = colour, lastOut = Snap(colour);
            SetPixelRaw(dx, dy, lastOut);
        }
    }
    return TRUE;
}

BOOL CDIBSection::Draw(QPainter& painter, int x, int y) const {
    if (!IsValid()) return FALSE;
    painter.drawImage(QPoint(x, y), m_image);
    return TRUE;
}

BOOL CDIBSection::StretchDraw(QPainter& painter, int x, int y, int cx, int cy) const {
    if (!IsValid()) return FALSE;
    painter.drawImage(QRect(x, y, cx, cy), m_image);
    return TRUE;
}

// Both the converted pixels and the key have alpha 255, so whole values can be compared. Matches
// become 0, fully transparent.
QImage CDIBSection::Transparent(COLORREF transparent) const {
    QImage masked = m_image.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = ToRgb(transparent);
    for (int y = 0; y < masked.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
        for (int x = 0; x < masked.width(); ++x)
            if (line[x] == key) line[x] = 0;
    }
    return masked;
}

BOOL CDIBSection::DrawTransparent(QPainter& painter, int x, int y, COLORREF transparent) const {
    if (!IsValid()) return FALSE;
    painter.drawImage(QPoint(x, y), Transparent(transparent));
    return TRUE;
}

BOOL CDIBSection::StretchDrawTransparent(QPainter& painter, int x, int y, int cx, int cy,
                                         COLORREF transparent) const {
    if (!IsValid()) return FALSE;
    // The colour is masked out before scaling, so smoothing cannot first blend it into shades that
    // no longer match.
    painter.drawImage(QRect(x, y, cx, cy), Transparent(transparent));
    return TRUE;
}

BOOL CDIBSection::IsClipboardImageAvailable() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasImage();
}

CSize CDIBSection::GetClipboardImageSize() {
    if (!IsClipboardImageAvailable()) return CSize();
    return FromQSize(QGuiApplication::clipboard()->image().size());
}

BOOL CDIBSection::CopyToClipboard(const CRect* source) const {
    if (!IsValid()) return FALSE;
    CRect part;
    // A null source means the whole picture. When nothing overlaps, the clipboard keeps its
    // contents.
    if (!part.IntersectRect(source ? *source : GetBounds(), GetBounds())) return FALSE;
    QGuiApplication::clipboard()->setImage(m_image.copy(ToQRect(part)));
    return TRUE;
}

BOOL CDIBSection::PasteFromClipboard(const CRect* target) {
    return PasteTransparent(target, graphic::kNoColour);
}

// Pastes at the target's top left corner without stretching: a 100 x 40 picture in a 60 x 60
// target draws 60 x 40 pixels, and the rest of the target stays as it was.
BOOL CDIBSection::PasteTransparent(const CRect* target, COLORREF transparent) {
    if (!IsValid() || !IsClipboardImageAvailable()) return FALSE;
    const QImage pasted = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    if (pasted.isNull()) return FALSE;
    CRect area = target ? *target : GetBounds();
    area.NormalizeRect();
    CDIBSection source;
    // Only the image is filled in, as DrawFrom takes the source's pixels from there and snaps them
    // to this bitmap's format.
    source.m_image = pasted;
    const CSize size(std::min(area.Width(), pasted.width()), std::min(area.Height(), pasted.height()));
    return DrawFrom(source, area.left, area.top, CPoint(0, 0), size, transparent);
}
