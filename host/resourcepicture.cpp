/*
 * Finds a PNG block by its decimal id and decodes it; missing or undecodable data leaves the
 * pixmap null.
 */
#include "host/resourcepicture.h"

#include <string>

#include "platform/core/resstrings.h"

QPixmap LoadResourcePicture(UINT id) {
    const std::string_view data = FindResourceBlob("BITMAP", std::to_string(id) + ".png");
    QPixmap picture;
    if (!data.empty())
        picture.loadFromData(reinterpret_cast<const uchar*>(data.data()), uint(data.size()), "PNG");
    return picture;
}
