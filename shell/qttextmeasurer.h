#pragma once
// The text measurer over the real fonts: the dialog quality checks (truncated texts) and Size to
// Content measure through it once the program has started. Fonts are sized as on a 96-dpi screen, the
// size a dialog of the translated program is laid out for.
#include <QFont>
#include <mutex>

#include "model/textmeasure.h"

class CQtTextMeasurer : public CTextMeasurer {
public:
    bool IsVariablePitch(const CFontSpec& font) override;
    int AverageCharWidth(const CFontSpec& font) override;
    int TextHeight(const CFontSpec& font) override;
    int TextExtent(const CFontSpec& font, const std::u16string& text) override;

    // The font a spec names: its face, its point size at 96 dpi in pixels, weight and slant.
    static QFont MakeFont(const CFontSpec& font);

private:
    std::mutex mutex_; // the checks may measure from a worker thread
};
