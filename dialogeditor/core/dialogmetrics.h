#pragma once
// The measures from which the dialog editor lays out a dialog: the dialog base units of the target
// language's normal font, the classic frame and caption sizes, and the margins around the dialog.
#include <string>

#include "model/textmeasure.h"

// The classic dialog frame (SM_CXDLGFRAME, SM_CYDLGFRAME) and caption height (SM_CYCAPTION - 1).
constexpr int ClassicDialogFrame = 3;
constexpr int ClassicCaptionHeight = 18;
// Distance of the dialog's outer frame from the view's origin.
constexpr int DialogViewMargin = 5;

struct CDialogMetrics {
    int baseUnitX = 0;
    int baseUnitY = 0;
    int frameWidth = 0;
    int frameHeight = 0;
    int captionHeight = 0;
    int marginX = DialogViewMargin;
    int marginY = DialogViewMargin;
};

// True when the dialog's style text (its symbol or text) names "WS_CAPTION" anywhere.
bool HasCaptionStyle(const std::string& styleText);

// The metrics of a dialog shown in `targetNormalFont`: base units measured through `measurer` (a
// measurement of 0 counts 1, with a Log line), frame and caption only for a captioned dialog.
CDialogMetrics MeasureDialogMetrics(CTextMeasurer& measurer, const CFontSpec& targetNormalFont,
                                    bool hasCaption);
