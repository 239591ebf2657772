// Loading the images of a graphic resource for the paint control and writing them back exactly.
#include "imageeditor/editedimage.h"

#include <array>
#include <cstdlib>

#include "imageeditor/dibsection.h"
#include "imageeditor/pixelformat.h"
#include "model/bmp.h"
#include "model/graphicresource.h"
#include "model/iconcursor.h"
#include "model/runcontext.h"

namespace {
// One row of the depth table: ColourDepthName hands out `name` and returns `shown`.
struct SDepthName {
    int bitCount;
    const char* name;
    bool shown;
};
constexpr std::array<SDepthName, 7> kDepthNames = {{{0, "Invalid Color", false},
                                                    {1, "Monochrome", true},
                                                    {2, "Invalid Color", false},
                                                    {4, "16 Colors", true},
                                                    {8, "256 Colors", true},
                                                    {16, "Unsupported Color", false},
                                                    {24, "24-bit Color", true}}};
constexpr int kTrueColour = 32;
constexpr const char* kTrueColourName = "32-bit Color";
constexpr const char* kOtherName = "Unsupported Color";

// Maps picture row y, counted from the top, to its row in the stored bits. A positive height means
// bottom-up storage, so with height 32 row 0 lies at index 31; a negative height means top-down
// storage, where y is the index itself.
std::size_t StoredRow(const CDibBitmap& b, int y) {
    return b.height < 0 ? std::size_t(y) : std::size_t(b.height - 1 - y);
}
} // namespace

BOOL CEditedImage::Fail(const std::string& problem) {
    m_problem = problem;
    return FALSE;
}

// m_kind leaves kNone only when the type code and the dynamic_cast agree, and the static_casts in
// the other methods rest on that. The image is held as a plain pointer and not freed here, so it
// must outlive its use by this object.
BOOL CEditedImage::Attach(CGraphicResource& resource) {
    m_image = resource.GetTargetImage();
    m_kind = kNone;
    m_current = 0;
    m_problem.clear();
    if (!m_image) return Fail("The resource has no image.");
    if (resource.GetTypeCode() == TypeBitmap && dynamic_cast<CBMP*>(m_image))
        m_kind = kBitmap;
    else if (resource.GetTypeCode() == TypeIcon && dynamic_cast<CIconCursor*>(m_image))
        m_kind = kIcon;
    else if (resource.GetTypeCode() == TypeCursor && dynamic_cast<CIconCursor*>(m_image))
        m_kind = kCursor;
    else
        return Fail("The resource is no bitmap, icon or cursor.");
    if (!m_image->Validate()) return Fail(m_image->GetProblem());
    return TRUE;
}

int CEditedImage::GetImageCount() const {
    if (m_kind == kBitmap) return 1;
    if (m_kind == kIcon || m_kind == kCursor) return static_cast<CIconCursor*>(m_image)->GetImageCount();
    return 0;
}

// `number` matters only for icons and cursors; a bitmap has a single depth.
int CEditedImage::GetBitCount(int number) const {
    if (m_kind == kBitmap) return static_cast<CBMP*>(m_image)->GetBitCount();
    if (m_kind == kIcon || m_kind == kCursor)
        return static_cast<CIconCursor*>(m_image)->GetImageBitCount(number);
    return 0;
}

// m_current, m_loaded and m_transparent are set together, and only after the bitmap has proved
// displayable. A failed load therefore leaves the previous image current, and a later Store still
// pairs the right number with the right reference bitmap.
std::unique_ptr<CDibBitmap> CEditedImage::Load(int number) {
    m_problem.clear();
    std::unique_ptr<CDibBitmap> bitmap;
    COLORREF transparent = graphic::kNoColour;
    // The application context is dereferenced, so it must exist before an image is loaded.
    const CRunContext run(RunServicesOf(*AfxGetAppContext()));
    if (m_kind == kBitmap) {
        bitmap = static_cast<CBMP*>(m_image)->CreateBitmapInfo(run);
    } else if (m_kind == kIcon || m_kind == kCursor) {
        auto* images = static_cast<CIconCursor*>(m_image);
        bitmap = images->CreateImageBitmap(run, number);
        // Teal is the marker of masked pixels; the corner pixel's colour, which shows them where the palette
        // has no teal, is a colour of the image itself and marks nothing.
        transparent = images->GetTransparentColour(number);
        if (transparent != graphic::kTeal) transparent = graphic::kNoColour;
    }
    // A trial load into a scratch section: SetBitmap refuses a bitmap that does not hold together,
    // before the caller or the members get it.
    CDIBSection check;
    if (!bitmap || !check.SetBitmap(*bitmap)) {
        Fail(m_image && !m_image->GetProblem().empty()
                 ? m_image->GetProblem()
                 : "image " + std::to_string(number) + " cannot be shown");
        return nullptr;
    }
    m_current = number;
    // Our own copy, since the caller takes the other one. Merge compares the edited picture with
    // it to find the changed pixels.
    m_loaded = *bitmap;
    m_transparent = transparent;
    return bitmap;
}

BOOL CEditedImage::Store(const CDIBSection& edited) {
    m_problem.clear();
    // m_current is 0 from Attach until the first successful Load, because images are numbered from
    // 1.
    if (m_current == 0 || !edited.IsValid()) return Fail("There is no image to write back.");
    if (m_kind == kBitmap) {
        if (!static_cast<CBMP*>(m_image)->SetBitmap(edited.GetBitmap()))
            return Fail("The bitmap's format was changed: it takes only edits of the same colour depth.");
        return TRUE;
    }
    // Merge works on the local `colour` and `mask`, and SetImageBits runs only once it has
    // succeeded, so a refused merge never reaches the resource's image.
    auto* images = static_cast<CIconCursor*>(m_image);
    CDibBitmap colour;
    std::vector<BYTE> mask;
    if (!images->GetImageBits(m_current, colour, mask))
        return Fail("Image " + std::to_string(m_current) + " cannot be written back.");
    if (!Merge(m_loaded, edited, m_transparent, colour, mask) ||
        !images->SetImageBits(m_current, colour.bits, mask))
        return Fail("The size or colour depth of image " + std::to_string(m_current) +
                    " was changed: an icon or cursor image keeps its format.");
    return TRUE;
}

// Finds changed pixels by comparing displayed colours, not stored bits, then writes only those
// into `colour` and `mask`. FALSE is returned before the first write, so the two buffers are
// either fully merged or untouched.
BOOL CEditedImage::Merge(const CDibBitmap& loaded, const CDIBSection& edited, COLORREF transparent,
                         CDibBitmap& colour, std::vector<BYTE>& mask) {
    CDIBSection before;
    CPixelFormat format;
    // `before` shows the loaded bitmap exactly as the control first showed it, while `format`
    // describes the stored colour bits, which is where the encoded values go.
    if (!before.SetBitmap(loaded) || !format.Init(colour)) return FALSE;
    const int width = int(colour.width), height = int(colour.Rows());
    // The loops index all the images with the same x and y, so the sizes must agree; the edited
    // depth must still be the loaded one.
    if (edited.GetWidth() != width || edited.GetHeight() != height || before.GetWidth() != width ||
        before.GetHeight() != height || edited.GetBitsPerPixel() != loaded.bitCount)
        return FALSE;
    const std::size_t stride = colour.RowBytes(), maskStride = CDibBitmap::RowBytes(colour.width, 1);
    // The loops write through raw row pointers, so both buffers must hold all their rows first.
    if (colour.bits.size() < stride * std::size_t(height) || mask.size() < maskStride * std::size_t(height))
        return FALSE;
    const bool alpha = format.AlphaBits() != 0;
    for (int y = 0; y < height; ++y) {
        BYTE* row = colour.bits.data() + StoredRow(colour, y) * stride;
        // Mask rows are taken as bottom-up whatever the sign of the colour height, so StoredRow is
        // not used here.
        BYTE* maskRow = mask.data() + std::size_t(height - 1 - y) * maskStride;
        for (int x = 0; x < width; ++x) {
            const COLORREF now = edited.GetPixel(x, y);
            // Skipping equal colours preserves what the picture cannot show, such as a masked
            // pixel whose stored colour bits are not black.
            if (now == before.GetPixel(x, y)) continue;
            // The leftmost pixel is the highest bit: x = 10 falls in byte 1 with bit 0x80 >> 2 =
            // 0x20.
            const BYTE bit = BYTE(0x80 >> (x % 8));
            const bool masked = transparent != graphic::kNoColour && now == transparent;
            if (masked) {
                // Black under a set mask bit leaves the screen unchanged when an icon is drawn by
                // AND and then XOR; another colour would invert parts of the background.
                format.WriteValue(row, std::size_t(x), format.Encode(graphic::kBlack, false));
                maskRow[x / 8] |= bit;
            } else {
                format.WriteValue(row, std::size_t(x), format.Encode(now, alpha));
                // A pixel painted over a transparent place becomes opaque, so its mask bit has to
                // go.
                maskRow[x / 8] &= BYTE(~bit);
            }
        }
    }
    return TRUE;
}

bool CEditedImage::ColourDepthName(int bitCount, std::string& name) {
    for (const SDepthName& d : kDepthNames)
        if (d.bitCount == bitCount) {
            name = d.name;
            return d.shown;
        }
    name = bitCount == kTrueColour ? kTrueColourName : kOtherName;
    return true;
}

// With nothing attached the defaults give "BMP: 0x0, Invalid Color". The height is taken without
// its sign, which tells only the row order: 32 by -32 reads "32x32".
std::string CEditedImage::DescribeImage(int number) const {
    LONG width = 0, height = 0;
    const char* tag = "BMP";
    if (m_kind == kBitmap) {
        static_cast<CBMP*>(m_image)->GetSize(width, height);
    } else if (m_kind == kIcon || m_kind == kCursor) {
        static_cast<CIconCursor*>(m_image)->GetImageSize(number, width, height);
        tag = m_kind == kIcon ? "ICO" : "CUR";
    }
    std::string depth;
    ColourDepthName(GetBitCount(number), depth);
    return std::string(tag) + ": " + std::to_string(width) + "x" + std::to_string(std::abs(height)) + ", " +
           depth;
}
