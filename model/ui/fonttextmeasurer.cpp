#include "model/ui/fonttextmeasurer.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QString>
#include <QStringList>
#include <utility>

#include "platform/core/appcontext.h"

namespace {

constexpr int kDialogDpi = 96;
constexpr int kPointsPerInch = 72;
const char* const kDialogFaces[] = {"MS Sans Serif", "MS Shell Dlg", "MS Shell Dlg 2",
                                    "Microsoft Sans Serif"};
// The face the language list gives every language by default; its dialog metrics are those above.
const char* const kDefaultLanguageFace = "Tahoma";
const char* const kDialogFaceStandIns[] = {"Liberation Sans", "Arimo", "Arial"};

} // namespace

QFont CFontTextMeasurer::MakeFont(const CFontSpec& fontSpec) {
    QFont font(QString::fromStdString(fontSpec.face));
    // As the system makes a font of a point size: its pixel height rounded, at the dialog resolution.
    const int points = fontSpec.pointSize > 0 ? fontSpec.pointSize : 8;
    // Adding half the divisor rounds to the nearest pixel: 8 points give (768 + 36) / 72 = 11,
    // where plain division would give 10. A size of zero or less has already become 8 points.
    font.setPixelSize((points * kDialogDpi + kPointsPerInch / 2) / kPointsPerInch);
    // Only two weights are made: 500 becomes Normal, 600 and above Bold.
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

bool IsDialogFace(const std::string& face) {
    const QString name = QString::fromStdString(face);
    if (name.compare(QLatin1String(kDefaultLanguageFace), Qt::CaseInsensitive) == 0) return true;
    for (const char* dialogFace : kDialogFaces)
        if (name.compare(QLatin1String(dialogFace), Qt::CaseInsensitive) == 0) return true;
    return false;
}

void InstallDialogFaceSubstitutes() {
    QStringList standIns;
    for (const char* face : kDialogFaceStandIns)
        standIns << QString::fromLatin1(face);
    // Each face gets the whole list, which Qt tries in order when the face itself is missing.
    for (const char* face : kDialogFaces)
        QFont::insertSubstitutions(QString::fromLatin1(face), standIns);
    QFont::insertSubstitutions(QString::fromLatin1(kDefaultLanguageFace), standIns);
}

CTextMeasurer* InstallFontTextMeasurer() {
    static CFontTextMeasurer measurer;
    InstallDialogFaceSubstitutes();
    CAppContext* app = AfxGetAppContext();
    // The caller may keep the returned pointer to put the earlier measurer back; a second call
    // returns this same static measurer.
    return std::exchange(app->textMeasurer, &measurer);
}
