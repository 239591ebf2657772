#pragma once
// Where the tests put their screenshots: <build>/screenshots/<area>, the build folder from
// TRAMVIK_BUILD (else the temporary folder); and a window grabbed into it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QWidget>

namespace testshots {

inline QString Folder(const QString& area) {
    const QByteArray build = qgetenv("TRAMVIK_BUILD");
    const QString folder =
        (build.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(build)) + "/screenshots/" + area;
    QDir().mkpath(folder);
    return folder;
}

inline void Save(QWidget& window, const QString& area, const QString& name) {
    QApplication::processEvents();
    EXPECT_TRUE(window.grab().save(Folder(area) + "/" + name + ".png"));
}

} // namespace testshots
