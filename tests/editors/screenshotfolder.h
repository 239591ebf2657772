#pragma once
// Where the editors' tests put their screenshots: <build>/screenshots/editors (made when missing).
#include <QByteArray>
#include <QDir>
#include <QString>

inline QString EditorScreenshotFolder() {
    const QByteArray build = qgetenv("TRAMVIK_BUILD");
    const QString folder =
        (build.isEmpty() ? QDir::currentPath() : QString::fromLocal8Bit(build)) + "/screenshots/editors";
    QDir().mkpath(folder);
    return folder;
}
