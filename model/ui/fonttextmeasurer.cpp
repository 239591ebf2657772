#include "model/ui/fonttextmeasurer.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QString>

namespace {

constexpr int kDialogDpi = 96;
constexpr int kPointsPerInch = 72;

} // namespace

QFont CFontTextMeasurer::MakeFont(const CFontSpec& fontSpec) {
    QFont font(QString::fromStdString(fontSpec.face));
    // As the system makes a font of a point size: its pixel height rounded, at the dialog resolution.
    const int points = fontSpec.pointSize > 0 ? fontSpec.pointSize : 8;
    font.setPixelSize((points * kDialogDpi + kPointsPerInch / 2) / kPointsPerInch);
    font.setWeight(fontSpec.weight >= 600 ? QFont::Bold : QFont::Normal);
    font.setItalic(fontSpec.italic);
    return font;
}

bool CFontTextMeasurer::IsVariablePitch(const CFontSpec& font) {
    return !QFontInfo(MakeFont(font)).fixedPitch();
}

int CFontTextMeasurer::AverageCharWidth(const CFontSpec& font) {
    return QFontMetrics(MakeFont(font)).averageCharWidth();
}

int CFontTextMeasurer::TextHeight(const CFontSpec& font) {
    return QFontMetrics(MakeFont(font)).height();
}

int CFontTextMeasurer::TextExtent(const CFontSpec& font, const std::u16string& text) {
    return QFontMetrics(MakeFont(font))
        .horizontalAdvance(QString::fromUtf16(text.data(), qsizetype(text.size())));
}

CTextMeasurer* InstallFontTextMeasurer() {
    static CFontTextMeasurer measurer;
    return SetTextMeasurer(&measurer);
}
