/*
 * Answers each measuring question from Qt font metrics: a query takes the mutex, turns the spec
 * into a new QFont through MakeFont and reads one figure from it, keeping nothing between calls.
 */
#include "shell/qttextmeasurer.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QString>
#include <cmath>

namespace {

constexpr int kScreenDpi = 96;
constexpr int kPointsPerInch = 72;
constexpr int kBoldWeight = 700;

} // namespace

QFont CQtTextMeasurer::MakeFont(const CFontSpec& font) {
    QFont f(QString::fromStdString(font.face));
    // A zero or negative size counts as 8 points.
    const int points = font.pointSize > 0 ? font.pointSize : 8;
    // At 72 points to the inch, 8 points give 8 * 96 / 72 = 10.67, rounded to 11 pixels.
    f.setPixelSize(static_cast<int>(std::lround(points * double(kScreenDpi) / kPointsPerInch)));
    f.setWeight(font.weight >= kBoldWeight ? QFont::Bold : QFont::Normal);
    f.setItalic(font.italic);
    return f;
}

bool CQtTextMeasurer::IsVariablePitch(const CFontSpec& font) {
    std::lock_guard lock(mutex_);
    return !QFontInfo(MakeFont(font)).fixedPitch();
}

int CQtTextMeasurer::AverageCharWidth(const CFontSpec& font) {
    std::lock_guard lock(mutex_);
    return QFontMetrics(MakeFont(font)).averageCharWidth();
}

int CQtTextMeasurer::TextHeight(const CFontSpec& font) {
    std::lock_guard lock(mutex_);
    return QFontMetrics(MakeFont(font)).height();
}

int CQtTextMeasurer::TextExtent(const CFontSpec& font, const std::u16string& text) {
    std::lock_guard lock(mutex_);
    return QFontMetrics(MakeFont(font)).horizontalAdvance(QString::fromStdU16String(text));
}
