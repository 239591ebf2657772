#pragma once
// The DrawText format flags the text tool stores, and their Qt alignment and text flags.
#include "platform/core/win32types.h"

namespace drawtext {
constexpr UINT kLeft = 0x000;
constexpr UINT kCenter = 0x001;
constexpr UINT kRight = 0x002;
constexpr UINT kVCenter = 0x004;
constexpr UINT kBottom = 0x008;
constexpr UINT kWordBreak = 0x010;
constexpr UINT kSingleLine = 0x020;
constexpr UINT kNoClip = 0x100;
constexpr UINT kNoPrefix = 0x800;
// The text tool's format at start: word-wrapped, without prefix processing.
constexpr UINT kDefaultFormat = kWordBreak | kNoPrefix;

// Qt::AlignmentFlag and Qt::TextFlag bits for a format.
int ToQtFlags(UINT format);
} // namespace drawtext
