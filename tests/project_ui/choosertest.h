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

// Texts in test messages.
inline std::ostream& operator<<(std::ostream& os, const QString& s) {
    return os << s.toStdString();
}

namespace choosertest {

inline QString ScreenshotDir() {
    const char* build = std::getenv("TRAMVIK_BUILD");
    QString dir = (build ? QString::fromLocal8Bit(build) : QDir::tempPath()) + "/screenshots/choosers";
    QDir().mkpath(dir);
    return dir;
}

inline void Screenshot(QWidget& window, const QString& name) {
    QApplication::processEvents();
    EXPECT_TRUE(window.grab().save(ScreenshotDir() + "/" + name + ".png"));
}

// The built-in languages in the program's list.
inline void LoadLanguages() {
    if (theLanguageList.GetCount() == 0) theLanguageList.LoadDefaults();
}

} // namespace choosertest
