#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include "platform/treegrid/sfttree.h"
#include "tests/platform_gui/spy.h"
#include "tests/support/qt/screenshots.h"

namespace {

// A shown tree of 3 columns; rows "P<i>" at level 0 each followed by children "P<i>.<j>" at level 1.
struct TreeFixture {
    CSftTree tree;
    TreeFixture() {
        tree.SetColumns({{"Name", 120}, {"Value", 80}, {"Note", 80}});
        tree.resize(400, 300);
        tree.show();
    }
    int Add(const QString& text, int level, void* data = nullptr) {
        int r = tree.AddRow(text);
        tree.SetRowLevel(r, level);
        tree.SetRowData(r, data);
        return r;
    }
    std::vector<QString> Texts() const {
        std::vector<QString> out;
        for (int r = 0; r < tree.GetRowCount(); ++r)
            out.push_back(tree.GetRowText(r));
        return out;
    }
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(&tree, &press);
    }
    QWidget* Editor() const { return tree.GetEditor(); }
    void Click(int row, int column, Qt::MouseButton button = Qt::LeftButton, int dx = 30) {
        QRect rect;
        ASSERT_TRUE(tree.GetCellRect(row, column, rect));
        QPoint p(rect.left() + dx, rect.center().y());
        QMouseEvent press(QEvent::MouseButtonPress, p, tree.viewport()->mapToGlobal(p), button, button,
                          Qt::NoModifier);
        QApplication::sendEvent(tree.viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, p, tree.viewport()->mapToGlobal(p), button,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(tree.viewport(), &release);
    }
};

} // namespace

TEST(SftTree, RowsLevelsDataAndStructure) {
    TreeFixture f;
    int a = 1, b = 2;
    EXPECT_EQ(f.Add("A", 0, &a), 0);
    f.Add("A.1", 1, &b);
    f.Add("A.1.x", 2);
    f.Add("A.2", 1);
    f.Add("B", 0);
    EXPECT_EQ(f.tree.GetRowCount(), 5);
    EXPECT_EQ(f.tree.GetRowData(0), &a);
    EXPECT_EQ(f.tree.GetRowData(1), &b);
    EXPECT_EQ(f.tree.GetRowData(9), nullptr);
    EXPECT_TRUE(f.tree.HasChildRows(0));
    EXPECT_TRUE(f.tree.HasChildRows(1));
    EXPECT_FALSE(f.tree.HasChildRows(2));
    EXPECT_EQ(f.tree.GetParentRow(2), 1);
    EXPECT_EQ(f.tree.GetParentRow(3), 0);
    EXPECT_EQ(f.tree.GetParentRow(4), -1);
    EXPECT_EQ(f.tree.GetNextSibling(0), 4);
    EXPECT_EQ(f.tree.GetNextSibling(1), 3);
    EXPECT_EQ(f.tree.GetNextSibling(3), -1);
    EXPECT_EQ(f.tree.GetSubtreeEnd(0), 4);

    // Text columns: a missing column is refused and leaves the choice as it was.
    EXPECT_EQ(f.tree.SetTextColumn(5), -1);
    EXPECT_EQ(f.tree.SetTextColumn(1), 1);
    f.tree.SetRowText(0, "val");
    EXPECT_EQ(f.tree.GetCellText(0, 1), "val");
    EXPECT_EQ(f.tree.GetCellText(0, 0), "A");
    EXPECT_EQ(f.tree.GetCellText(0, 7), "");
    f.tree.SetTextColumn(0);

    // Deleting a row takes its subtree with it.
    f.tree.DeleteRow(1);
    EXPECT_EQ(f.Texts(), (std::vector<QString>{"A", "A.2", "B"}));
    f.tree.DeleteAllRows();
    EXPECT_EQ(f.tree.GetRowCount(), 0);
    EXPECT_EQ(f.tree.GetCaretRow(), -1);
}

TEST(SftTree, ExpandCollapseAndVisibility) {
    TreeFixture f;
    f.Add("A", 0);
    f.Add("A.1", 1);
    f.Add("A.1.x", 2);
    f.Add("B", 0);
    f.Add("B.1", 1);
    QRect rect;
    EXPECT_TRUE(f.tree.GetCellRect(2, 0, rect)); // rows start expanded
    f.tree.CollapseRow(0);
    EXPECT_FALSE(f.tree.IsRowExpanded(0));
    EXPECT_FALSE(f.tree.GetCellRect(1, 0, rect));
    EXPECT_FALSE(f.tree.GetCellRect(2, 0, rect));
    EXPECT_TRUE(f.tree.GetCellRect(4, 0, rect));
    f.tree.ExpandRow(0);
    EXPECT_TRUE(f.tree.GetCellRect(2, 0, rect)); // A.1 kept its own expanded state
    f.tree.CollapseRow(-1);
    for (int r : {1, 2, 4})
        EXPECT_FALSE(f.tree.GetCellRect(r, 0, rect)) << r;
    f.tree.ExpandRow(0, true);
    EXPECT_TRUE(f.tree.IsRowExpanded(1));
    EXPECT_TRUE(f.tree.GetCellRect(2, 0, rect));
    EXPECT_FALSE(f.tree.GetCellRect(4, 0, rect));
    // Making a hidden row visible expands its ancestors.
    f.tree.EnsureRowVisible(4);
    EXPECT_TRUE(f.tree.IsRowExpanded(3));
    EXPECT_TRUE(f.tree.GetCellRect(4, 0, rect));
    // A row appended under a collapsed parent stays hidden.
    f.tree.CollapseRow(3);
    f.Add("B.2", 1);
    EXPECT_FALSE(f.tree.GetCellRect(5, 0, rect));
}

TEST(SftTree, SortingWithCallbackMovesSubtreesAndCaret) {
    TreeFixture f;
    int data[4] = {};
    f.Add("30", 0, &data[0]);
    f.Add("c", 1);
    f.Add("a", 1);
    f.Add("10", 0, &data[1]);
    f.Add("z", 1);
    f.Add("20", 0, &data[2]);
    f.tree.SetCaretRow(4); // "z"
    f.tree.SelectRow(3, true);
    std::vector<std::pair<QString, QString>> calls;
    auto numeric = [&](int a, int b) {
        calls.emplace_back(f.tree.GetRowText(a), f.tree.GetRowText(b));
        return f.tree.GetRowText(a).toInt() - f.tree.GetRowText(b).toInt();
    };
    f.tree.SortChildren(-1, numeric);
    EXPECT_EQ(f.Texts(), (std::vector<QString>{"10", "z", "20", "30", "c", "a"}));
    EXPECT_FALSE(calls.empty());
    for (auto& [a, b] : calls) { // the callback only ever sees siblings of the top level
        EXPECT_NE(a.toInt(), 0);
        EXPECT_NE(b.toInt(), 0);
    }
    EXPECT_EQ(f.tree.GetRowData(0), &data[1]);
    EXPECT_EQ(f.tree.GetRowData(3), &data[0]);
    EXPECT_EQ(f.tree.GetCaretRow(), 1);   // the caret followed "z"
    EXPECT_TRUE(f.tree.IsRowSelected(0)); // the selection followed "10"
    EXPECT_EQ(f.tree.GetSelectedCount(), 1);
    // Children of one row only.
    f.tree.SortRows(3, 0);
    EXPECT_EQ(f.Texts(), (std::vector<QString>{"10", "z", "20", "30", "a", "c"}));
    // Descending text sort of everything, stable for equal keys.
    f.tree.SortRows(-1, 0, false, true);
    EXPECT_EQ(f.Texts(), (std::vector<QString>{"30", "c", "a", "20", "10", "z"}));
}

TEST(SftTree, SelectionRangesAndProgrammaticChangesAreQuiet) {
    TreeFixture f;
    for (int i = 0; i < 8; ++i)
        f.Add(QString::number(i), 0);
    SignalRecorder caret(&f.tree, &CSftTree::caretRowChanged);
    SignalRecorder sel(&f.tree, &CSftTree::selectionChangedByUser);
    SignalRecorder expanded(&f.tree, &CSftTree::rowExpanded);
    SignalRecorder collapsed(&f.tree, &CSftTree::rowCollapsed);
    SignalRecorder edited(&f.tree, &CSftTree::cellEdited);
    for (int r : {1, 2, 3, 6})
        f.tree.SelectRow(r, true);
    f.tree.BeginEdit(0, 1);
    f.tree.EndEdit(true);
    f.tree.SetCaretRow(5);
    f.tree.SetCurrentCell(6, 2);
    f.tree.SetRowText(2, "x");
    f.tree.SortRows(-1, 0);
    f.tree.SetRowLevel(7, 1);
    f.tree.CollapseRow(6);
    f.tree.ExpandRow(6);
    QApplication::processEvents();
    EXPECT_EQ(caret.count(), 0);
    EXPECT_EQ(sel.count(), 0);
    EXPECT_EQ(expanded.count() + collapsed.count() + edited.count(), 0);
    EXPECT_EQ(f.tree.GetSelectedCount(), 4);
    // Selection and caret followed their rows through the sort ("x" went last).
    EXPECT_EQ(f.tree.GetSelectionRanges(), (std::vector<std::pair<int, int>>{{1, 2}, {5, 5}, {7, 7}}));
    EXPECT_EQ(f.tree.GetCaretRow(), 5);
    EXPECT_EQ(f.tree.GetCurrentColumn(), 2);
    f.tree.SelectRow(-1, false);
    EXPECT_EQ(f.tree.GetSelectedCount(), 0);
    f.tree.SelectRow(-1, true);
    EXPECT_EQ(f.tree.GetSelectionRanges(), (std::vector<std::pair<int, int>>{{0, 7}}));
}

TEST(SftTree, UserActionsRaiseNotifications) {
    TreeFixture f;
    f.tree.SetMultiSelect(false);
    f.Add("A", 0);
    f.Add("A.1", 1);
    f.Add("B", 0);
    f.Add("C", 0);
    SignalRecorder caret(&f.tree, &CSftTree::caretRowChanged);
    SignalRecorder sel(&f.tree, &CSftTree::selectionChangedByUser);
    SignalRecorder button(&f.tree, &CSftTree::expandButtonClicked);
    SignalRecorder collapsed(&f.tree, &CSftTree::rowCollapsed);
    SignalRecorder right(&f.tree, &CSftTree::rightClicked);
    SignalRecorder activated(&f.tree, &CSftTree::rowActivated);
    f.Click(2, 1);
    ASSERT_EQ(caret.count(), 1);
    EXPECT_EQ(caret.arg<0>(0), 2);
    EXPECT_GE(sel.count(), 1);
    EXPECT_TRUE(f.tree.IsRowSelected(2));
    EXPECT_EQ(f.tree.GetCaretRow(), 2);
    EXPECT_EQ(f.tree.GetClickedColumn(), 1);
    f.Key(Qt::Key_Down);
    EXPECT_EQ(caret.count(), 2);
    EXPECT_EQ(f.tree.GetCaretRow(), 3);
    EXPECT_TRUE(f.tree.IsRowSelected(3));
    EXPECT_FALSE(f.tree.IsRowSelected(2));
    // The expand button of row 0 sits in the first indentation step of column 0.
    f.Click(0, 0, Qt::LeftButton, 8);
    EXPECT_EQ(button.count(), 1);
    EXPECT_EQ(collapsed.count(), 1);
    EXPECT_FALSE(f.tree.IsRowExpanded(0));
    f.Click(3, 0, Qt::RightButton);
    ASSERT_EQ(right.count(), 1);
    EXPECT_EQ(right.arg<0>(0), 3);
    f.Key(Qt::Key_Return);
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.arg<0>(0), 3);
}

TEST(SftTree, InPlaceEditCommitsAndCancels) {
    TreeFixture f;
    f.Add("one", 0);
    f.Add("two", 0);
    f.tree.SetCellText(0, 2, "target");
    f.tree.SetRowReadOnly(1, true);
    SignalRecorder edited(&f.tree, &CSftTree::cellEdited);
    SignalRecorder cancelled(&f.tree, &CSftTree::editCancelled);
    EXPECT_EQ(f.tree.BeginEdit(1, 2), nullptr); // read-only row
    QLineEdit* ed = f.tree.BeginEdit(0, 2);
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(ed->text(), "target");
    EXPECT_EQ(ed->selectedText(), "target");
    QRect cell;
    ASSERT_TRUE(f.tree.GetCellRect(0, 2, cell));
    EXPECT_EQ(ed->geometry(), cell);
    ed->setText("changed");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(ed, &enter);
    EXPECT_FALSE(f.tree.IsEditing());
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited.arg<2>(0), "changed");
    EXPECT_EQ(f.tree.GetCellText(0, 2), "changed");

    ed = f.tree.BeginEdit(0, 2);
    ASSERT_NE(ed, nullptr);
    ed->setText("discarded");
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(ed, &esc);
    EXPECT_FALSE(f.tree.IsEditing());
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_EQ(edited.count(), 1);
    EXPECT_EQ(f.tree.GetCellText(0, 2), "changed");

    // An explicit text replaces the cell's in the editor; F2 asks the owner to edit.
    QString start;
    ed = f.tree.BeginEdit(0, 1, &start);
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(ed->text(), "");
    f.tree.EndEdit(false);
    SignalRecorder requested(&f.tree, &CSftTree::editRequested);
    f.tree.SetCurrentCell(0, 2);
    f.Key(Qt::Key_F2);
    ASSERT_EQ(requested.count(), 1);
    EXPECT_EQ(requested.arg<1>(0), 2);
    QApplication::processEvents();
}

TEST(SftTree, CellLookAndPictures) {
    TreeFixture f;
    f.Add("a", 0);
    f.tree.SetCellColors(0, 1, Qt::red, Qt::yellow, Qt::white, Qt::blue);
    SftCellAttributes a = f.tree.GetCellAttributes(0, 1);
    EXPECT_EQ(a.text, QColor(Qt::red));
    EXPECT_EQ(a.selectedBackground, QColor(Qt::blue));
    EXPECT_FALSE(f.tree.GetCellAttributes(0, 0).background.isValid());
    f.tree.SetCellText(0, 1, "  ");
    QApplication::processEvents();
    QRect cell;
    ASSERT_TRUE(f.tree.GetCellRect(0, 1, cell));
    QImage img = f.tree.viewport()->grab().toImage();
    EXPECT_EQ(img.pixelColor(cell.center()), QColor(Qt::yellow));
    f.tree.SelectRow(0, true);
    img = f.tree.viewport()->grab().toImage();
    EXPECT_EQ(img.pixelColor(cell.center()), QColor(Qt::blue));
    QPixmap pm(16, 16);
    pm.fill(Qt::green);
    f.tree.SetRowPicture(0, pm);
    ASSERT_TRUE(f.tree.GetCellRect(0, 0, cell));
    img = f.tree.viewport()->grab().toImage();
    EXPECT_EQ(img.pixelColor(cell.left() + 5, cell.center().y()), QColor(Qt::green));
}

TEST(SftTree, CellsWithoutTextsOfTheirOwnAskTheTextSource) {
    TreeFixture f;
    int data[3] = {2, 0, 1};
    // Without a source a cell never set is empty.
    f.Add(QString(), 0, &data[0]);
    EXPECT_EQ(f.tree.GetCellText(0, 1), "");
    int asked = 0;
    f.tree.SetCellTextSource([&](int row, int column) {
        ++asked;
        return QString("%1:%2").arg(*static_cast<int*>(f.tree.GetRowData(row))).arg(column);
    });
    f.Add(QString(), 0, &data[1]);
    f.Add("own", 0, &data[2]); // a row added with a text owns its text column's text
    EXPECT_EQ(f.tree.GetCellText(0, 1), "2:1");
    EXPECT_EQ(f.tree.GetCellText(1, 0), "0:0");
    EXPECT_EQ(f.tree.GetCellText(2, 0), "own");
    EXPECT_EQ(f.tree.GetCellText(2, 2), "1:2");
    EXPECT_GT(asked, 0);
    // A text set, even an empty one, is the cell's own until it is given back.
    f.tree.SetCellText(1, 1, "");
    EXPECT_EQ(f.tree.GetCellText(1, 1), "");
    f.tree.ResetCellText(1, 1);
    EXPECT_EQ(f.tree.GetCellText(1, 1), "0:1");
    // A sort by the source's texts moves the rows; their cells follow them. The view shows the same.
    f.tree.SortRows(-1, 1);
    EXPECT_EQ(f.tree.GetRowData(0), &data[1]);
    EXPECT_EQ(f.tree.GetCellText(0, 1), "0:1");
    EXPECT_EQ(f.tree.GetCellText(2, 1), "2:1");
    f.tree.Sync();
    EXPECT_EQ(f.tree.model()->index(2, 1).data().toString(), "2:1");
    EXPECT_EQ(f.tree.model()->index(1, 0).data().toString(), "own");
    // Rows added in one go are top-level rows whose cells all come from the source; the view shows them.
    EXPECT_EQ(f.tree.AddRows(2), 3);
    ASSERT_EQ(f.tree.GetRowCount(), 5);
    f.tree.SetRowData(3, &data[2]);
    f.tree.SetRowData(4, &data[0]);
    EXPECT_EQ(f.tree.GetRowLevel(4), 0);
    EXPECT_EQ(f.tree.GetCellText(4, 0), "2:0");
    f.tree.Sync();
    ASSERT_EQ(f.tree.model()->rowCount(), 5);
    EXPECT_EQ(f.tree.model()->index(3, 2).data().toString(), "1:2");
}

TEST(SftTree, RowsOfOneLookShareItAndAChangeOfOneRowLeavesTheOthers) {
    TreeFixture f;
    for (int i = 0; i < 3; ++i)
        f.Add("r", 0);
    EXPECT_EQ(f.tree.GetRowLook(0), 0);
    for (int row : {0, 1})
        f.tree.SetCellColors(row, 1, Qt::red, Qt::yellow);
    EXPECT_NE(f.tree.GetRowLook(0), 0);
    EXPECT_EQ(f.tree.GetRowLook(0), f.tree.GetRowLook(1));
    EXPECT_EQ(f.tree.GetRowLook(2), 0);

    QFont bold;
    bold.setBold(true);
    f.tree.SetCellFont(1, 2, bold);
    EXPECT_NE(f.tree.GetRowLook(1), f.tree.GetRowLook(0));
    EXPECT_FALSE(f.tree.GetCellAttributes(0, 2).font.has_value());
    EXPECT_EQ(f.tree.GetCellAttributes(0, 1).background, QColor(Qt::yellow));
    EXPECT_EQ(f.tree.GetCellAttributes(1, 2).font, bold);
    EXPECT_EQ(f.tree.GetCellAttributes(1, 1).text, QColor(Qt::red));
    // A cell given the plain look again: the row looks as row 0 does.
    f.tree.SetCellAttributes(1, 2, SftCellAttributes{});
    EXPECT_EQ(f.tree.GetRowLook(1), f.tree.GetRowLook(0));

    // A row takes another's whole look; a look number the grid does not have changes nothing.
    QPixmap picture(16, 16);
    picture.fill(Qt::green);
    f.tree.SetCellFont(0, 2, bold);
    f.tree.SetRowPicture(0, picture);
    f.tree.SetRowReadOnly(0, true);
    f.tree.CopyRowLook(0, 2);
    EXPECT_EQ(f.tree.GetCellAttributes(2, 2).font, bold);
    EXPECT_EQ(f.tree.GetCellAttributes(2, 1).background, QColor(Qt::yellow));
    EXPECT_TRUE(f.tree.IsRowReadOnly(2));
    f.tree.Sync();
    QRect cell;
    ASSERT_TRUE(f.tree.GetCellRect(2, 0, cell));
    const QImage image = f.tree.viewport()->grab().toImage();
    EXPECT_EQ(image.pixelColor(cell.left() + 5, cell.center().y()), QColor(Qt::green));
    f.tree.SetRowLook(2, 1000);
    EXPECT_EQ(f.tree.GetRowLook(2), f.tree.GetRowLook(0));
    f.tree.SetRowLook(2, 0);
    EXPECT_FALSE(f.tree.GetCellAttributes(2, 1).background.isValid());
}

// A long fill is shown a screen first, the rest at the next turn of the event loop; a short one at once.
// A row made visible before the rest is shown is among the shown rows, and stays in view after.
TEST(SftTree, ALongFillShowsItsFirstScreenAtOnceAndTheRestAtTheNextTurn) {
    TreeFixture f;
    constexpr int kShort = 100, kLong = 20000, kMadeVisible = 12000;
    const auto shownRows = [&f] { return f.tree.model()->rowCount(); };
    const auto showRest = [&] {
        QElapsedTimer waited;
        waited.start();
        while (shownRows() < f.tree.GetRowCount() && waited.elapsed() < 2000)
            QApplication::processEvents();
    };
    for (int i = 0; i < kShort; ++i)
        f.Add(QString("S%1").arg(i), 0);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(shownRows(), kShort);

    f.tree.DeleteAllRows();
    for (int i = 0; i < kLong; ++i)
        f.Add(QString("R%1").arg(i), i % 10 == 0 ? 0 : 1);
    QCoreApplication::sendPostedEvents();
    // The view's own delayed layout, whose timer was started before the rest's, lays out the first screen.
    f.tree.doItemsLayout();
    QCoreApplication::sendPostedEvents();
    f.tree.viewport()->repaint();
    EXPECT_EQ(f.tree.GetRowCount(), kLong);
    const int firstShown = shownRows();
    EXPECT_LT(firstShown, kLong);
    // The shown rows fill the window, in order.
    const QModelIndex bottom = f.tree.indexAt(QPoint(1, f.tree.viewport()->height() - 2));
    ASSERT_TRUE(bottom.isValid());
    EXPECT_EQ(f.tree.model()->index(0, 0).data().toString(), "R0");
    EXPECT_EQ(bottom.data().toString(), QString("R%1").arg(bottom.row()));
    // What the window shows before the rest: the first screen of rows (its scroll bar yet short).
    EXPECT_TRUE(f.tree.grab().save(testshots::Folder("platform") + "/sfttree_first_screen.png"));

    f.tree.EnsureRowVisible(kMadeVisible);
    EXPECT_LT(shownRows(), kLong);
    const QString madeVisible = QString("R%1").arg(kMadeVisible);
    const auto topText = [&f] { return f.tree.indexAt(QPoint(1, 1)).data().toString(); };
    const auto bottomText = [&f] {
        return f.tree.indexAt(QPoint(1, f.tree.viewport()->height() - 2)).data().toString();
    };
    const QModelIndex shown = f.tree.model()->index(kMadeVisible, 0);
    EXPECT_EQ(shown.data().toString(), madeVisible);
    EXPECT_TRUE(f.tree.viewport()->rect().intersects(f.tree.visualRect(shown))) << topText().toStdString();

    showRest();
    EXPECT_EQ(shownRows(), kLong);
    EXPECT_TRUE(f.tree.grab().save(testshots::Folder("platform") + "/sfttree_after_the_rest.png"));
    EXPECT_EQ(f.tree.model()->index(kLong - 1, 0).data().toString(), QString("R%1").arg(kLong - 1));
    EXPECT_TRUE(
        f.tree.viewport()->rect().intersects(f.tree.visualRect(f.tree.model()->index(kMadeVisible, 0))))
        << topText().toStdString() << " .. " << bottomText().toStdString();
}
