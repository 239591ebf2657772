/*
 * Translates a DrawText format word into one Qt flag set, with a single alignment per axis;
 * kDefaultFormat becomes left, top and word wrap.
 */
#include "imageeditor/drawtextflags.h"

#include <Qt>

int drawtext::ToQtFlags(UINT format) {
    int flags = Qt::AlignLeft | Qt::AlignTop;
    if (format & kCenter)
        flags = (flags & ~Qt::AlignLeft) | Qt::AlignHCenter;
    else if (format & kRight)
        flags = (flags & ~Qt::AlignLeft) | Qt::AlignRight;
    // Vertical centring and bottom alignment count only together with kSingleLine; other text
    // stays at the top.
    if (format & kSingleLine) {
        flags |= Qt::TextSingleLine;
        if (format & kVCenter)
            flags = (flags & ~Qt::AlignTop) | Qt::AlignVCenter;
        else if (format & kBottom)
            flags = (flags & ~Qt::AlignTop) | Qt::AlignBottom;
    }
    if (format & kWordBreak) flags |= Qt::TextWordWrap;
    if (format & kNoClip) flags |= Qt::TextDontClip;
    // Inverted sense: mnemonics are processed unless kNoPrefix is set.
    if (!(format & kNoPrefix)) flags |= Qt::TextShowMnemonic;
    return flags;
}
