#pragma once
// Helpers of the chooser tests: the language list, screenshots and the build folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QWidget>
#include <cstdlib>
#include <ostream>
#include <string>

#include "model/languagelist.h"
#include "tests/support/qt/screenshots.h"

// Texts in test messages.
inline std::ostream& operator<<(std::ostream& os, const QString& s) {
    return os << s.toStdString();
}

namespace choosertest {

inline QString ScreenshotDir() {
    return testshots::Folder("choosers");
}

inline void Screenshot(QWidget& window, const QString& name) {
    testshots::Save(window, "choosers", name);
}

// The built-in languages in the program's list.
inline void LoadLanguages() {
    if (theLanguageList.GetCount() == 0) theLanguageList.LoadDefaults();
}

} // namespace choosertest
