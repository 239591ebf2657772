#pragma once
// Where the editors' tests put their screenshots: <build>/screenshots/editors (made when missing).
#include "tests/support/qt/screenshots.h"
#include <QByteArray>
#include <QDir>
#include <QString>

inline QString EditorScreenshotFolder() {
    return testshots::Folder("editors");
}
