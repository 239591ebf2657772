#pragma once
// The paint control's tools: the value of CPntCtrl::SetMode.
namespace paintmode {
constexpr int kNone = 0;
constexpr int kSelect = 1;
constexpr int kMoveSelection = 2;
constexpr int kMagnify = 3;
constexpr int kFill = 4;
constexpr int kPen = 5;
constexpr int kEraser = 6;
constexpr int kColourPicker = 7;
constexpr int kLine = 8;
constexpr int kText = 9;
constexpr int kAirbrush = 10;
constexpr int kRectangle = 11;
constexpr int kRoundRect = 12;
constexpr int kEllipse = 13;
constexpr int kFilledRect = 14;
constexpr int kFilledRoundRect = 15;
constexpr int kFilledEllipse = 16;
constexpr int kLast = kFilledEllipse;

// The status text of a mode ("" for no tool or an unknown mode).
const char* Description(int mode);
// Line and the six shapes: drawn as a rubber band from the drag start.
bool IsRubberBand(int mode);
} // namespace paintmode
