/*
 * Turns a paint tool's number into its status text and tells which tools draw by rubber band. Both
 * functions depend only on their argument and the paintmode constants, so they need no set-up or
 * order of calls.
 */
#include "imageeditor/paintmodes.h"

#include <array>

namespace {
// The mode value is the index, so the texts must keep the order of the constants: entry 7 is
// kColourPicker's. A text too many fails to compile, but a text too few leaves a null pointer at
// the end.
constexpr std::array<const char*, paintmode::kLast + 1> kDescriptions = {
    "",
    "Adjusts the selection rectangle for the image.",
    "Drag and drop the selected area within the image.",
    "Increases or decreases the magnification of the image.",
    "Fills an area.",
    "Draws using a pen with the current width.",
    "Erases using an eraser with the current width.",
    "Select a colour from the image",
    "Draws a line using the current pen width and colour.",
    "Draws text using the current pen colour.",
    "Paints with the airbrush in the current colour.",
    "Draws a rectangle using the current pen width and colour.",
    "Draws a rounded rectangle using the current pen width and colour.",
    "Draws an ellipse using the current pen width and colour.",
    "Draws a filled rectangle using the current pen width and colour.",
    "Draws a filled rounded rectangle using the current pen width and colour.",
    "Draws a filled ellipse using the current pen width and colour.",
};
} // namespace

const char* paintmode::Description(int mode) {
    // The lower bound is tested before the cast, which would turn -1 into a huge index; 17 also
    // falls out and gives "".
    return mode >= 0 && mode <= kLast ? kDescriptions[std::size_t(mode)] : "";
}

bool paintmode::IsRubberBand(int mode) {
    // Relies on the shapes being numbered without a gap: 11 to 16 pass, while text (9) and
    // airbrush (10) lie between the line and the shapes and fail.
    return mode == kLine || (mode >= kRectangle && mode <= kFilledEllipse);
}
