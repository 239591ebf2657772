#pragma once
// The normal and bold 8-point fonts of one language, made from the program's language list with
// "MS Sans Serif" as the fallback. Editors hold one pair for the source and one for the target language.
#include <QFont>
#include <memory>
#include <string>

#include "platform/core/win32types.h"

class CLanguageList;

class CLanguageFonts {
public:
    CLanguageFonts() = default;
    CLanguageFonts(const CLanguageFonts&) = delete;
    CLanguageFonts& operator=(const CLanguageFonts&) = delete;
    ~CLanguageFonts() = default;

    // (Re)makes both fonts for the language; false when no font could be made. The list searched is
    // the application's unless another is given. A face that is not installed falls back (with a Log line).
    bool Create(LCID lcid, const CLanguageList* list = nullptr);

    std::unique_ptr<QFont> NormalFont;
    std::unique_ptr<QFont> BoldFont;

    // The Windows character set the fonts were made for (0 ANSI, 128 Shift-JIS, ...).
    int CharSet() const { return m_charSet; }

private:
    bool CreateBoth(const std::string& face, int charSet);
    int m_charSet = 0;
};

// Makes one font: 8 points at the screen's logical resolution, the weight (400 normal, 700 bold), the
// first 31 characters of the face. False (and the slot left empty) when the font cannot be made.
bool CreateLanguageFont(std::unique_ptr<QFont>& slot, const std::string& face, int charSet, int weight);

// Whether the system can draw the face: installed, standing in through a font substitution, or one of
// the Windows dialog faces the program draws in a stand-in. Without a GUI application: true (nothing to
// ask). A language whose face is missing gets the "MS Sans Serif" fonts and one Log line per face.
bool IsFontFaceInstalled(const std::string& face);

// The pixel height of an 8-point font at the screen's logical resolution (96 without a screen).
int LanguageFontPixelHeight();
