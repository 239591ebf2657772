#pragma once
// The image of a bitmap, icon or cursor resource that the image editor works on: one image of the
// resource's target image object handed to the paint control, and the edited pixels written back.
// The write-back is exact: a pixel whose colour is still the loaded one keeps its stored colour bits and
// mask bit; a changed pixel gets its colour as the image stores it and a mask bit set exactly when it
// has the transparent colour (its colour bits black then).
#include <memory>
#include <string>
#include <vector>

#include "model/graphic.h"

class CDIBSection;
class CGraphicResource;
class CIconCursor;
class CBMP;

class CEditedImage {
public:
    enum Kind { kNone, kBitmap, kIcon, kCursor };

    // Takes the resource's target image; FALSE, with the problem text, when there is none or it fails its
    // checks.
    BOOL Attach(CGraphicResource& resource);
    Kind GetKind() const { return m_kind; }
    // The number of images: 1 for a bitmap.
    int GetImageCount() const;
    // The bitmap of image `number` (from 1) for the paint control; none, with the problem text, when it
    // cannot be shown. It becomes the current image.
    std::unique_ptr<CDibBitmap> Load(int number);
    int GetCurrent() const { return m_current; }
    // The colour the loaded image shows its transparent pixels in; kNoColour for none.
    COLORREF GetTransparentColour() const { return m_transparent; }
    // Writes the control's image back into the current image; FALSE, changing nothing, with the problem
    // text, when the image object refuses it.
    BOOL Store(const CDIBSection& edited);
    const std::string& GetProblem() const { return m_problem; }

    // The line of the image list: "ICO: 32x32, 16 Colors".
    std::string DescribeImage(int number) const;
    // The name of a colour depth ("16 Colors"); false for a depth the editor cannot show.
    static bool ColourDepthName(int bitCount, std::string& name);
    int GetBitCount(int number) const;

    // The exact merge, for icon and cursor images: `loaded` is the bitmap the control was given,
    // `colour` and `mask` the image's stored colour bits (with its format) and mask, updated in place.
    static BOOL Merge(const CDibBitmap& loaded, const CDIBSection& edited, COLORREF transparent,
                      CDibBitmap& colour, std::vector<BYTE>& mask);

private:
    BOOL Fail(const std::string& problem);

    CGraphic* m_image = nullptr;
    Kind m_kind = kNone;
    int m_current = 0;
    CDibBitmap m_loaded;
    COLORREF m_transparent = graphic::kNoColour;
    std::string m_problem;
};
