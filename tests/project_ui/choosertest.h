#pragma once
// Helpers of the chooser tests: the language list, screenshots and the build folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QWidget>
#include <cstdlib>
#include <ostream>
#include <string>

#include "tests/support/apprun.h"
#include "tests/support/qt/screenshots.h"

// Texts in test messages.
inline std::ostream& operator<<(std::ostream& os, const QString& s) {
    return os << s.toStdString();
}

inline QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// `piece` written `times` times.
inline std::string Repeat(const std::string& piece, int times) {
    std::string all;
    for (int i = 0; i < times; ++i)
        all += piece;
    return all;
}

namespace choosertest {

inline QString ScreenshotDir() {
    return testshots::Folder("choosers");
}

inline void Screenshot(QWidget& window, const QString& name) {
    testshots::Save(window, "choosers", name);
}

// The window shown, then its picture.
inline void ShownScreenshot(QWidget& window, const QString& name) {
    window.show();
    Screenshot(window, name);
}

} // namespace choosertest
