/*
 * Gathers the pixel measures for a dialog's layout from the measured font and, for a captioned
 * dialog, the classic frame sizes.
 */
#include "dialogeditor/core/dialogmetrics.h"

#include "model/logging.h"
#include "model/runcontext.h"
#include "model/textfit.h"

namespace {

// Base units of 0 would divide by zero on the way back from pixels: they count 1.
int UsableBaseUnit(int measured, const char* direction, const CFontSpec& font) {
    // Negative measurements are replaced as well, and each direction is checked and logged
    // separately, so one bad font can produce two Log lines.
    if (measured > 0) return measured;
    LogMessage(CRunContext(RunServicesOf(*AfxGetAppContext())),
               "The font \"" + font.face + "\" gives a " + direction + " dialog base unit of " +
                   std::to_string(measured) + " pixels; 1 pixel is used instead.");
    return 1;
}

} // namespace

bool HasCaptionStyle(const std::string& styleText) {
    return styleText.find("WS_CAPTION") != std::string::npos;
}

CDialogMetrics MeasureDialogMetrics(CTextMeasurer& measurer, const CFontSpec& targetNormalFont,
                                    bool hasCaption) {
    CDialogMetrics metrics;
    const auto [width, height] = GetDialogBaseUnits(measurer, targetNormalFont);
    metrics.baseUnitX = UsableBaseUnit(width, "horizontal", targetNormalFont);
    metrics.baseUnitY = UsableBaseUnit(height, "vertical", targetNormalFont);
    // Otherwise frame and caption stay at their default of 0; the margins keep their default of 5
    // either way.
    if (hasCaption) {
        metrics.frameWidth = ClassicDialogFrame;
        metrics.frameHeight = ClassicDialogFrame;
        metrics.captionHeight = ClassicCaptionHeight;
    }
    return metrics;
}
