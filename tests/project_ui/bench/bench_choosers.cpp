// Benchmark of the Select Files dialog: a tree of 200 folders holding 10,000 files, scanned with
// "&Scan Subfolders >>" and re-sorted by header clicks, offscreen. The reference beside each figure is
// a plain recursive listing of the same tree (QDirIterator), measured in the same run.
// Targets: the scan under 1 s, a re-sort under 0.2 s.
#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <cstdio>

#include "project/ui/selectfilesdialog.h"

namespace {

constexpr int kFolders = 200;
constexpr int kFilesPerFolder = 50;

void BuildTree(const QString& top) {
    for (int f = 0; f < kFolders; ++f) {
        // Ten branches of twenty nested levels.
        QString folder = top;
        for (int level = 0; level <= f % 20; ++level)
            folder += QStringLiteral("/d%1_%2").arg(f / 20).arg(level);
        QDir().mkpath(folder);
        for (int i = 0; i < kFilesPerFolder; ++i) {
            QFile file(folder + QStringLiteral("/file%1_%2.rc").arg(f).arg(i));
            if (file.open(QIODevice::WriteOnly)) file.write(QByteArray((i * 37) % 500 + 1, 'x'));
        }
    }
}

double Ms(QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString top = dir.path() + "/tree";
    BuildTree(top);

    QElapsedTimer t;
    t.start();
    int listed = 0;
    for (QDirIterator it(top, QDir::Files, QDirIterator::Subdirectories); it.hasNext(); it.next())
        ++listed;
    const double reference = Ms(t);

    CSelectFilesDialog dlg(1033);
    dlg.SetFilter("All Files (*.*)|*.*||");
    dlg.SetFolder(top);
    dlg.Create();
    t.restart();
    dlg.OnScanSubfolders();
    const double scan = Ms(t);
    const std::size_t rows = dlg.FileRows().size();

    double worstSort = 0;
    for (int column : {CSelectFilesDialog::FileSize, CSelectFilesDialog::FileSize,
                       CSelectFilesDialog::FileModified, CSelectFilesDialog::FileName}) {
        t.restart();
        emit dlg.GetFileList()->header()->sectionClicked(column);
        worstSort = std::max(worstSort, Ms(t));
    }
    std::printf("tree: %d folders, %d files (reference listing %.1f ms)\n", kFolders, listed, reference);
    std::printf("scan subfolders: %.1f ms for %zu rows (target < 1000 ms)\n", scan, rows);
    std::printf("header click re-sort, slowest of 4: %.1f ms (target < 200 ms)\n", worstSort);
    return rows == std::size_t(listed) && scan < 1000 && worstSort < 200 ? 0 : 1;
}
