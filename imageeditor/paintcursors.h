#pragma once
// The paint control's tool cursors: 32 x 32 pictures of our own with the hot spots of the cursor
// resources they stand for.
#include <QCursor>

namespace paintcursor {
constexpr int kCrosshair = 28145;
constexpr int kDropper = 28146;
constexpr int kPencil = 28147;
constexpr int kMagnifier = 28148;
constexpr int kSprayCan = 28149;
constexpr int kPaintBucket = 28150;
constexpr int kEraser = 28151;

// The cursor of a resource id above; the arrow for any other id.
QCursor Load(int id);
} // namespace paintcursor
