#pragma once
// The program's text measurer: Qt's font metrics over the fonts the model asks for. The application
// installs it once at start-up (InstallFontTextMeasurer); the dialog quality checks and the dialog
// editor's Size to Content then measure with the same fonts. Tests install fixed metrics instead.
#include <QFont>
#include <string>

#include "model/textmeasure.h"

class CFontTextMeasurer : public CTextMeasurer {
public:
    bool IsVariablePitch(const CFontSpec& font) override;
    int AverageCharWidth(const CFontSpec& font) override;
    int TextHeight(const CFontSpec& font) override;
    int TextExtent(const CFontSpec& font, const std::u16string& text) override;

    // The Qt font of a font description: its face (fontconfig substitutes a missing one), its point size at
    // the 96 dots per inch that dialog units assume, its weight and slant.
    static QFont MakeFont(const CFontSpec& fontSpec);
};

// Installs the one font measurer of the program (it lives until the program ends) and returns the
// measurer installed before; the dialog faces' stand-ins come with it. Needs a QGuiApplication.
CTextMeasurer* InstallFontTextMeasurer();

// The faces Windows dialogs name ("MS Sans Serif", "MS Shell Dlg", ...) are not on this system: they
// are drawn and measured in a face of nearly their widths (Liberation Sans, which has Arial's), else
// whatever fontconfig gives. At 8 points Liberation Sans gives the dialog base units 6 x 13 that these
// faces give on Windows (DejaVu Sans, fontconfig's default, gives 7 x 13). "Tahoma", the language
// list's default face, stands in the same way.
void InstallDialogFaceSubstitutes();
// Whether the face is one of those (compared without case).
bool IsDialogFace(const std::string& face);
