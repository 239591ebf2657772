// Fuzz target: the image objects. The first byte picks a bitmap, an icon or a cursor file image; the
// rest is the file's bytes. Whatever validates is shown (every image of an icon or cursor).
#include <cstdint>
#include <vector>

#include "model/bmp.h"
#include "model/cursor.h"
#include "model/icon.h"
#include "model/runcontext.h"

namespace {

void ShowIconOrCursor(CIconCursor& image) {
    if (!image.Validate()) return;
    for (int index = 1; index <= image.GetImageCount(); ++index) {
        LONG width = 0, height = 0;
        image.GetImageSize(index, width, height);
        image.CreateImageBitmap(CRunContext(), index);
        image.GetTransparentColour(index);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::vector<BYTE> bytes(data + 1, data + size);
    switch (data[0] % 3) {
    case 0: {
        CBMP bitmap(std::move(bytes));
        if (bitmap.Validate()) {
            if (auto shown = bitmap.CreateBitmapInfo(CRunContext())) bitmap.SetBitmap(*shown);
        }
        break;
    }
    case 1: {
        CIcon icon(std::move(bytes));
        ShowIconOrCursor(icon);
        break;
    }
    default: {
        CCursor cursor(std::move(bytes));
        ShowIconOrCursor(cursor);
        break;
    }
    }
    return 0;
}
