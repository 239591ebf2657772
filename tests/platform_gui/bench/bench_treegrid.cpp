// Benchmark of the tree-grid (not a test): fills 50,000 rows of 4 columns in two levels, sorts them with
// a compare callback and scrolls through them page by page, printing the time of each step.
#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <cstdio>

#include "platform/treegrid/sfttree.h"

int main(int argc, char** argv) {
    // Must come before QApplication, which loads the platform plugin in its constructor. A
    // platform set by the user is left alone.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CSftTree tree;
    tree.SetColumns({{"Name", 200}, {"Source", 200}, {"Target", 200}, {"State", 80}});
    tree.resize(800, 600);
    tree.show();
    QApplication::processEvents();

    // 5000 groups, each one row plus 9 children, make the 50,000 rows.
    constexpr int kParents = 5000, kChildren = 9;
    QElapsedTimer t;
    t.start();
    // The fixed seed gives the same texts on each run, so times can be compared. Unsigned
    // arithmetic wraps on overflow, which this generator relies on.
    unsigned seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int p = 0; p < kParents; ++p) {
        int r = tree.AddRow(QStringLiteral("Group %1").arg(next() % 100000));
        tree.SetParentMark(r, true);
        for (int c = 0; c < kChildren; ++c) {
            int row = tree.AddRow(QStringLiteral("IDS_%1").arg(next() % 1000000));
            tree.SetRowLevel(row, 1);
            tree.SetCellText(row, 1, QStringLiteral("Source text number %1").arg(row));
            tree.SetCellText(row, 2, QStringLiteral("Texte cible %1").arg(row));
            tree.SetCellText(row, 3, QStringLiteral("T"));
        }
    }
    // Syncing and handling events before the clock is read counts any work put off until then.
    tree.Sync();
    QApplication::processEvents();
    double fill = t.nsecsElapsed() / 1e9;

    t.restart();
    // The callback fetches both texts for each comparison, so that cost is part of the sort time.
    tree.SortChildren(
        -1, [&tree](int a, int b) { return QString::compare(tree.GetRowText(a), tree.GetRowText(b)); }, true);
    tree.Sync();
    QApplication::processEvents();
    double sort = t.nsecsElapsed() / 1e9;

    t.restart();
    QScrollBar* bar = tree.verticalScrollBar();
    int pages = 0;
    // The step of at least 1 keeps the loop moving if the page step is 0.
    for (int v = 0; v <= bar->maximum(); v += std::max(1, bar->pageStep()), ++pages) {
        bar->setValue(v);
        // Paints at once; update() would only queue the paint.
        tree.viewport()->repaint();
    }
    double scroll = t.nsecsElapsed() / 1e9;

    std::printf("rows: %d\n", tree.GetRowCount());
    std::printf("fill: %.3f s\n", fill);
    std::printf("sort: %.3f s\n", sort);
    std::printf("scroll: %.3f s for %d pages (%.2f ms a page)\n", scroll, pages,
                pages ? scroll * 1000 / pages : 0.0);
    // Scrolling is reported but does not affect the exit code.
    return (fill < 0.5 && sort < 0.5) ? 0 : 1;
}
