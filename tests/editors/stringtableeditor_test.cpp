// The string table editor on a project built in code: filling, typing in the target field and in the
// cell, the flag and edit commands, sorting, and a screenshot of every row state.
#include <QClipboard>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QUndoStack>
#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <thread>

#include "editors/celltext.h"
#include "parsing/script/passprogress.h"
#include "platform/framework/menus.h"
#include "resources/stringids.h"
#include "tests/editors/editorfixture.h"
#include "tests/editors/screenshotfolder.h"

namespace {

std::vector<std::string> Ids(CSftTree& grid) {
    std::vector<std::string> ids;
    for (int row = 0; row < grid.GetRowCount(); ++row)
        ids.push_back(grid.GetCellText(row, 1).toStdString());
    return ids;
}

void DoubleClickCell(CSftTree& grid, int row, int column) {
    QRect rect;
    ASSERT_TRUE(grid.GetCellRect(row, column, rect));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, rect.center());
    QApplication::processEvents();
}

// A string table editor in a document of its own, in a child frame of a main window.
struct DocumentEditor {
    DocumentEditor() {
        winApp.SetMainWnd(&frame);
        frame.show();
    }
    // Opens the document and shows the first file's strings; false when no document opened.
    bool Open(CProject& project) {
        if (!tmpl.OpenNewDocument()) return false;
        editor->ShowStrings(&project, nullptr, 0, false, false, false);
        QApplication::processEvents();
        return true;
    }

    CWinApp winApp;
    CMDIFrameWnd frame;
    CStringTableEditor* editor = nullptr;
    CMultiDocTemplate tmpl{IDR_MAIN_ACCELERATORS, [] { return std::make_unique<CEditorDocument>(); },
                           [] { return new CMDIChildWnd; },
                           [this] { return editor = new CStringTableEditor; }};
};

} // namespace

TEST_F(EditorTest, FillRowsByFileConditionAndFilterSortedById) {
    Add("IDS_B", "Bee", 1, 1);
    Add("IDS_A", "Ant", 2, 2);
    Add("10", "Ten", 1, 3);
    Add("9", "Nine", 2, 4);
    Translate(Add("IDS_C", "Cat", 1, 5), "Katze", 0x407);
    // A conditional entry goes to the store's conditional list.
    Add("IDS_COND", "Maybe", 1, 6, true);

    struct Case {
        int file;
        bool conditional, filtered;
        std::vector<std::string> ids;
    };
    const Case cases[] = {
        {0, false, false, {"9", "10", "IDS_A", "IDS_B", "IDS_C"}}, // numbers by value, then names
        {1, false, false, {"10", "IDS_B", "IDS_C"}},
        {2, false, false, {"9", "IDS_A"}},
        {0, false, true, {"9", "10", "IDS_A", "IDS_B"}}, // the filter passes only Untranslated
        {0, true, false, {"IDS_COND"}},
    };
    Open();
    for (const Case& c : cases) {
        view->ShowStrings(&project, nullptr, c.file, c.conditional, c.filtered, false);
        EXPECT_EQ(Ids(Grid()), c.ids) << c.file << c.conditional << c.filtered;
    }
    view->ShowStrings(&project, nullptr, 0, false, false, false);
    const std::vector<SftColumn> columns = Grid().GetColumns();
    ASSERT_EQ(columns.size(), 4u);
    EXPECT_EQ(columns[0].title, "Status");
    // The status column shows its whole title, not "Stat".
    EXPECT_GE(columns[0].width, Grid().header()->fontMetrics().horizontalAdvance("Status"));
    EXPECT_GE(Grid().columnWidth(0), Grid().header()->fontMetrics().horizontalAdvance("Status"));
    EXPECT_EQ(columns[1].title, "ID");
    EXPECT_EQ(columns[2].title, "Original Text - English (USA)");
    EXPECT_EQ(columns[3].title.left(18), "Translated Text - ");
    // Texts without their quotes; an untranslated row shows its source as target.
    const int cat = RowOf("IDS_C"), bee = RowOf("IDS_B");
    EXPECT_EQ(Cell(cat, 2), "Cat");
    EXPECT_EQ(Cell(cat, 3), "Katze");
    EXPECT_EQ(Cell(bee, 3), "Bee");
    // Row 0 is the caret row and fills the fields.
    EXPECT_EQ(Grid().GetCaretRow(), 0);
    EXPECT_EQ(view->SourceField().toPlainText(), "Nine");
    EXPECT_EQ(view->SourceLengthLabel().text(), "4");
}

// Texts read from a module in another language than the project's source name their language in the
// source column's title, every language of the shown rows when they are several; the target column's
// title stays the project's.
TEST_F(EditorTest, TheSourceTitleNamesTheLanguagesOfTheShownTexts) {
    auto fromModule = [](CStringTableString* entry, LANGID language) {
        entry->SetFromScript(false);
        entry->SetBinaryWord(language);
    };
    Add("1", "Open", 1, 1);
    fromModule(Add("2", "Save", 1, 2), 0x0409);
    fromModule(Add("4117",
                   "Datei \xF6"
                   "ffnen",
                   2, 3),
               0x0407);
    fromModule(Add("4118", "Speichern unter", 2, 4), 0x0407);
    fromModule(Add("4119", "Otkryt'", 3, 5), 0x0419);
    struct Case {
        int file;
        const char* title;
    };
    const Case cases[] = {
        {1, "Original Text - English (USA)"}, // a script's and a module's rows in the source language
        {2, "Original Text - German (Germany)"},
        {0, "Original Text - German (Germany), English (USA), Russian"},
        {1, "Original Text - English (USA)"}, // and back
    };
    Open();
    const QString target = Grid().GetColumns()[3].title;
    std::vector<int> widths;
    for (const Case& c : cases) {
        view->ShowStrings(&project, nullptr, c.file, false, false, false);
        const std::vector<SftColumn> columns = Grid().GetColumns();
        EXPECT_EQ(columns[2].title, c.title) << c.file;
        EXPECT_EQ(columns[3].title, target) << c.file;
        widths.push_back(Grid().columnWidth(2));
    }
    // The source column widened for a long title is as wide as before once the title is short again.
    EXPECT_EQ(widths.back(), widths.front());

    // As the translator sees it: the whole title in the header.
    view->ShowStrings(&project, nullptr, 0, false, false, false);
    QApplication::processEvents();
    const QString title = Grid().GetColumns()[2].title;
    EXPECT_GE(Grid().columnWidth(2), Grid().header()->fontMetrics().horizontalAdvance(title));
    testshots::Save(*view, "editors", "stringtable_german_module");
}

TEST_F(EditorTest, TypingIntoTheTargetFieldStoresAtOnceAndCtrlZRestoresTheRow) {
    CStringTableString* entry = Add("IDS_HELLO", "Hello", 1, 1);
    CStringTableString* locked = Add("IDS_LOCKED", "Fixed", 1, 2);
    Translate(locked, "Fest", 0x407, Locked);
    Open();
    ASSERT_EQ(Grid().GetCaretRow(), RowOf("IDS_HELLO"));
    CCellEdit& field = view->TargetField();
    field.setFocus();
    QApplication::processEvents();
    EXPECT_EQ(field.GetText(), ""); // an untranslated row's field starts empty
    QTest::keyClicks(&field, "Hallo \"Welt\"");
    const int row = RowOf("IDS_HELLO");
    // The cell shows the stored text the way the source column shows its text (quotes doubled), not
    // the typed form.
    EXPECT_EQ(Cell(row, 3), "Hallo \"\"Welt\"\"");
    EXPECT_EQ(view->TargetLengthLabel().text(), "12");
    EXPECT_EQ(Target(entry), "\"Hallo \"\"Welt\"\"\""); // a valid script string
    EXPECT_TRUE(entry->GetText().IsTranslated());
    EXPECT_TRUE(entry->IsModified());
    // Undo back to what the field showed: the entry is untranslated again.
    for (int i = 0; i < 12 && !field.GetText().isEmpty(); ++i)
        QTest::keyClick(&field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field.GetText(), "");
    EXPECT_FALSE(entry->GetText().IsTranslated());
    EXPECT_TRUE(entry->GetFlags().Test(Untranslated));
    EXPECT_EQ(Cell(row, 3), "Hello");

    // A Locked row: the target and Max fields are read-only and typing stores nothing.
    view->MoveCaretRow(0);
    ASSERT_EQ(Grid().GetCaretRow(), RowOf("IDS_LOCKED"));
    EXPECT_TRUE(field.isReadOnly());
    EXPECT_TRUE(view->MaxField().isReadOnly());
    QTest::keyClicks(&field, "x");
    EXPECT_EQ(Target(locked), "\"Fest\"");
    // Shift with the keypad's '-' goes back; with its '+' on the last row it stays.
    QTest::keyClick(&field, Qt::Key_Minus, kRowMove);
    EXPECT_EQ(Grid().GetCaretRow(), RowOf("IDS_HELLO"));
    EXPECT_FALSE(field.isReadOnly());
    QTest::keyClick(&field, Qt::Key_Minus, kRowMove);
    EXPECT_EQ(Grid().GetCaretRow(), RowOf("IDS_HELLO"));
}

// The text columns share the width the status and identifier columns leave, in the proportion of their
// widths in the table, also after the editor grows.
TEST_F(EditorTest, TheTextColumnsShareTheFreeWidth) {
    Add("IDS_A", "A text long enough to need more than the table's width of the column", 1, 1);
    Open();
    for (int width : {900, 1400}) {
        view->resize(width, 520);
        QApplication::processEvents();
        const int free = Grid().viewport()->width() - Grid().columnWidth(0) - Grid().columnWidth(1);
        EXPECT_GT(free, 220 + 300) << width;
        EXPECT_EQ(Grid().columnWidth(2) + Grid().columnWidth(3), free) << width;
        EXPECT_NEAR(Grid().columnWidth(2) * 300.0 / 220.0, Grid().columnWidth(3), 2.0) << width;
    }
}

// On a US or UK keyboard '+' needs Shift: it is typed. Only the keypad's '+' and '-' move.
TEST_F(EditorTest, ShiftWithPlusTypesThePlusAndTheKeypadMoves) {
    CStringTableString* count = Add("IDS_COUNT", "%d+", 1, 1);
    CStringTableString* next = Add("IDS_NEXT", "Next", 1, 2);
    Open();
    ASSERT_EQ(Grid().GetCaretRow(), RowOf("IDS_COUNT"));
    CCellEdit& field = view->TargetField();
    field.setFocus();
    QApplication::processEvents();
    QTest::keyClicks(&field, "%d");
    QTest::keyClick(&field, '+', Qt::ShiftModifier);
    QTest::keyClick(&field, '_', Qt::ShiftModifier);
    EXPECT_EQ(Target(count), "\"%d+_\"");
    EXPECT_EQ(Grid().GetCaretRow(), RowOf("IDS_COUNT"));
    QTest::keyClick(&field, Qt::Key_Plus, kRowMove);
    EXPECT_EQ(Grid().GetCaretRow(), RowOf("IDS_NEXT"));
    EXPECT_FALSE(next->GetText().IsTranslated());
    EXPECT_EQ(Target(count), "\"%d+_\""); // the move typed nothing
    QTest::keyClick(&field, Qt::Key_Minus, kRowMove);
    EXPECT_EQ(Grid().GetCaretRow(), RowOf("IDS_COUNT"));
}

TEST_F(EditorTest, TypedBackToTheSourceATranslatedRowBecomesSourceEqualsTarget) {
    CStringTableString* entry = Add("IDS_OK", "OK", 1, 1);
    Translate(entry, "Gut", 0x407);
    Open();
    CCellEdit& field = view->TargetField();
    field.setFocus();
    QApplication::processEvents();
    EXPECT_EQ(field.GetText(), "Gut");
    field.selectAll();
    QTest::keyClicks(&field, "OK");
    EXPECT_TRUE(entry->GetText().TestFlags(Translated | SourceEqualsTarget));
    EXPECT_EQ(Target(entry), "\"OK\"");
}

TEST_F(JapaneseEditorTest, MaxLengthAppliesOnLeavingTheFieldAndLogs) {
    CStringTableString* entry = Add("IDS_A", "Some source", 1, 1);
    Open();
    struct Case {
        const char* typed;
        const char* stored;
        const char* shown;
        int limit;
        bool logs;
    };
    const Case cases[] = {
        {"100", "100", "100", 100, false},
        {"3000", "2048", "", 2048, true},
        {"", "2048", "", 2048, false},
        {"5", "5", "5", 5, true}, // below the source length
    };
    for (const Case& c : cases) {
        const std::size_t before = app.output.rows.size();
        view->MaxField().setText(c.typed);
        view->ApplyMaxLength();
        EXPECT_EQ(entry->GetText().GetExtraText(), c.stored) << c.typed;
        EXPECT_EQ(view->MaxField().text(), c.shown) << c.typed;
        EXPECT_EQ(view->TargetField().GetLimitText(), c.limit) << c.typed;
        EXPECT_EQ(app.output.rows.size() > before, c.logs) << c.typed;
    }
    EXPECT_EQ(
        app.output.Texts(OutputPane::Log)[0],
        "An invalid maximum length was specified. Setting the maximum length to the OS-defined max: 2048.");
    // The limit refuses input; it never cuts the text already there.
    CCellEdit& field = view->TargetField();
    field.setFocus();
    QTest::keyClicks(&field, "abcdefg");
    EXPECT_EQ(field.GetText(), "abcde");
    view->MaxField().setText("2");
    view->ApplyMaxLength();
    EXPECT_EQ(field.GetText(), "abcde");
    // Characters the Japanese code page cannot hold are refused.
    field.clear();
    TypeCharacter(&field, QString::fromUtf8("é"));
    EXPECT_EQ(field.GetText(), "");
}

TEST_F(EditorTest, InPlaceEditingStoresOnEnterAndMovesOn) {
    CStringTableString* a = Add("IDS_A", "Apple", 1, 1);
    CStringTableString* b = Add("IDS_B", "Banana", 1, 2);
    CStringTableString* c = Add("IDS_C", "Cherry", 1, 3);
    Open();
    DoubleClickCell(Grid(), 0, 3);
    CStringEdit* editor = view->GetInPlaceEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), ""); // untranslated: opened empty
    QTest::keyClicks(editor, "Apfel");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Target(a), "\"Apfel\"");
    EXPECT_EQ(Cell(0, 3), "Apfel");
    EXPECT_EQ(view->GetInPlaceEditor(), nullptr);
    EXPECT_EQ(Grid().GetCaretRow(), 1);

    // Untouched Enter stores nothing.
    view->EditTargetCell();
    ASSERT_NE(view->GetInPlaceEditor(), nullptr);
    QTest::keyClick(view->GetInPlaceEditor(), Qt::Key_Return);
    EXPECT_FALSE(b->GetText().IsTranslated());
    EXPECT_FALSE(b->IsModified());
    EXPECT_EQ(Cell(1, 3), "Banana");
    EXPECT_EQ(Grid().GetCaretRow(), 1);

    // Escape cancels.
    view->EditTargetCell();
    QTest::keyClicks(view->GetInPlaceEditor(), "Banane");
    QTest::keyClick(view->GetInPlaceEditor(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(view->GetInPlaceEditor(), nullptr);
    EXPECT_FALSE(b->GetText().IsTranslated());

    // The last row stays selected.
    view->MoveCaretRow(0);
    view->EditTargetCell();
    QTest::keyClicks(view->GetInPlaceEditor(), "Kirsche");
    QTest::keyClick(view->GetInPlaceEditor(), Qt::Key_Return);
    EXPECT_EQ(Target(c), "\"Kirsche\"");
    EXPECT_EQ(Grid().GetCaretRow(), 2);

    // A view destroyed with an open editor: the editor calls it no more.
    view->EditTargetCell();
    QTest::keyClicks(view->GetInPlaceEditor(), "!");
    view.reset();
    QApplication::processEvents();
}

TEST_F(EditorTest, ClosingTheDocumentStoresAnOpenEditAndATypedMax) {
    CStringTableString* a = Add("IDS_A", "Apple", 1, 1);
    DocumentEditor open;
    ASSERT_TRUE(open.Open(project));
    CStringTableEditor* editor = open.editor;
    CMultiDocTemplate& tmpl = open.tmpl;
    editor->MaxField().setText("50");
    editor->EditTargetCell();
    ASSERT_NE(editor->GetInPlaceEditor(), nullptr);
    QTest::keyClicks(editor->GetInPlaceEditor(), "Apfel");
    tmpl.CloseAllDocuments();
    QApplication::processEvents();
    EXPECT_EQ(Target(a), "\"Apfel\"");
    EXPECT_EQ(a->GetText().GetExtraText(), "50");
}

// Every edit of a row is one command on the document's undo stack: the characters typed while the field
// has the row merge into one, a text typed back to what the field showed leaves none, and undo and redo
// put the row's target and flags back.
TEST_F(EditorTest, EachEditOfARowIsOneUndoCommandOnTheDocumentsStack) {
    CStringTableString* a = Add("IDS_A", "Apple", 1, 1);
    CStringTableString* b = Add("IDS_B", "Banana", 1, 2);
    Translate(b, "Banane", 0x407);
    DocumentEditor open;
    ASSERT_TRUE(open.Open(project));
    CStringTableEditor* editor = open.editor;
    CMultiDocTemplate& tmpl = open.tmpl;
    auto* document = dynamic_cast<CEditorDocument*>(editor->GetDocument());
    ASSERT_NE(document, nullptr);
    QUndoStack& stack = document->UndoStack();
    EXPECT_EQ(&editor->RowEditing().UndoStack(), &stack);
    CSftTree& grid = editor->Grid();
    const int rowA = 0, rowB = 1;
    ASSERT_EQ(grid.GetCellText(rowB, 1), "IDS_B");

    // Typing into the field: one command however many characters.
    CCellEdit& field = editor->TargetField();
    field.setFocus();
    QApplication::processEvents();
    QTest::keyClicks(&field, "Apfel");
    EXPECT_EQ(Target(a), "\"Apfel\"");
    EXPECT_EQ(stack.count(), 1);
    // Typed back to the empty field: the row as it was, and no command.
    for (int i = 0; i < 5 && !field.GetText().isEmpty(); ++i)
        QTest::keyClick(&field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(a->GetText().IsTranslated());
    EXPECT_EQ(stack.count(), 0);
    QTest::keyClicks(&field, "Apfel");
    ASSERT_EQ(stack.count(), 1);

    // An in-place edit of the translated row, then a grid Delete of it: two commands more.
    editor->BeginCellEdit(rowB, COL_TARGET, false);
    ASSERT_NE(editor->GetInPlaceEditor(), nullptr);
    QTest::keyClicks(editor->GetInPlaceEditor(), "Bananen");
    QTest::keyClick(editor->GetInPlaceEditor(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Target(b), "\"Bananen\"");
    EXPECT_EQ(stack.count(), 2);
    editor->BeginCellEdit(rowB, COL_TARGET, true);
    grid.setFocus();
    QApplication::processEvents();
    editor->OnEditClear();
    EXPECT_EQ(Target(b), "\"\"");
    EXPECT_EQ(stack.count(), 3);

    // Undo goes back edit by edit, in the cells and the fields too; redo comes forward again.
    stack.undo();
    EXPECT_EQ(Target(b), "\"Bananen\"");
    EXPECT_EQ(grid.GetCellText(rowB, COL_TARGET), "Bananen");
    EXPECT_EQ(field.GetText(), "Bananen");
    stack.undo();
    EXPECT_EQ(Target(b), "\"Banane\"");
    EXPECT_TRUE(b->GetText().IsTranslated());
    stack.undo();
    EXPECT_FALSE(a->GetText().IsTranslated());
    EXPECT_TRUE(a->GetFlags().Test(Untranslated));
    EXPECT_EQ(grid.GetCellText(rowA, COL_TARGET), "Apple");
    stack.redo();
    EXPECT_EQ(Target(a), "\"Apfel\"");
    EXPECT_TRUE(a->GetText().IsTranslated());
    EXPECT_EQ(grid.GetCellText(rowA, COL_TARGET), "Apfel");
    stack.redo();
    stack.redo();
    EXPECT_EQ(Target(b), "\"\"");

    // Rows filled anew: the commands of the old rows go.
    editor->ShowStrings(&project, nullptr, 0, false, false, false);
    EXPECT_EQ(stack.count(), 0);
    tmpl.CloseAllDocuments();
    QApplication::processEvents();
}

TEST_F(JapaneseEditorTest, ClipboardRoundTripWithAJapaneseTarget) {
    CStringTableString* a = Add("IDS_A", "File", 1, 1);
    CStringTableString* b = Add("IDS_B", "Open", 1, 2);
    const std::string japanese = "\x83\x74\x83\x40\x83\x43\x83\x8B"; // "ファイル" in code page 932
    Translate(a, japanese, 0x411);
    Open();
    Grid().setFocus();
    QApplication::processEvents();
    view->OnEditCopy();
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("ファイル"));
    view->MoveCaretRow(0);
    Grid().setFocus();
    view->OnEditPaste();
    EXPECT_EQ(Target(b), "\"" + japanese + "\"");
    EXPECT_EQ(Cell(1, 3), "ファイル");
    // A text the code page cannot hold is not pasted, and the Log says why.
    QApplication::clipboard()->setText(QString::fromUtf8("café"));
    view->OnEditPaste();
    EXPECT_EQ(Target(b), "\"" + japanese + "\"");
    ASSERT_FALSE(app.output.Texts(OutputPane::Log).empty());
    EXPECT_NE(app.output.Texts(OutputPane::Log).back().find("932"), std::string::npos);
    // Delete stores an empty translated target; Finalized disables Cut and Delete, not Copy.
    view->OnEditClear();
    EXPECT_EQ(Target(b), "\"\"");
    EXPECT_TRUE(b->GetText().IsTranslated());
    b->GetText().SetFinalized(true);
    EXPECT_FALSE(view->GetEnabling().cut);
    EXPECT_FALSE(view->GetEnabling().erase);
    EXPECT_TRUE(view->GetEnabling().copy);
}

TEST_F(EditorTest, FlagCommandsToggleEachSelectedRowByItsOwnState) {
    CStringTableString* a = Add("IDS_A", "A", 1, 1);
    CStringTableString* b = Add("IDS_B", "B", 1, 2);
    CStringTableString* c = Add("IDS_C", "C", 1, 3);
    Translate(a, "a", 0x407);
    Translate(b, "b", 0x407, Finalized | Locked);
    Translate(c, "c", 0x407);
    Open();
    Grid().SelectRow(-1, true);
    Grid().setFocus();
    QApplication::processEvents();
    view->Actions().UpdateAll();
    QTest::keyClick(&Grid(), Qt::Key_F8);
    EXPECT_TRUE(a->GetText().IsLocked());
    EXPECT_FALSE(b->GetText().IsLocked());
    EXPECT_TRUE(c->GetText().IsLocked());
    EXPECT_TRUE(a->IsModified() && b->IsModified() && c->IsModified());
    view->ToggleFinalized();
    EXPECT_TRUE(a->GetText().IsFinalized());
    EXPECT_FALSE(b->GetText().IsFinalized());
    EXPECT_TRUE(c->GetText().IsFinalized());
    // Untranslate skips Locked (b) and Finalized (a) rows.
    view->ToggleLocked(); // a and c unlocked, b locked
    Grid().SelectRow(-1, false);
    Grid().SetCaretRow(RowOf("IDS_C"));
    Grid().SelectRow(RowOf("IDS_C"), true);
    view->ToggleFinalized(); // c no longer finalized
    Grid().SelectRow(-1, true);
    view->Untranslate();
    EXPECT_TRUE(a->GetText().IsTranslated());
    EXPECT_TRUE(b->GetText().IsTranslated());
    EXPECT_FALSE(c->GetText().IsTranslated());
    EXPECT_EQ(Cell(RowOf("IDS_C"), 3), "C");
    // The context menu holds the edit and flag commands.
    std::unique_ptr<CContextMenu> menu = view->MakeContextMenu();
    ASSERT_NE(menu->GetMenu(), nullptr);
    EXPECT_EQ(menu->GetMenu()->actions().size(), 9);
}

TEST_F(EditorTest, SortingByAHeaderKeepsFindItemRowRight) {
    Translate(Add("IDS_A", "One", 1, 11), "Zwei", 0x407);
    Translate(Add("IDS_B", "Two", 1, 12), "Drei", 0x407);
    Translate(Add("IDS_C", "Three", 1, 13), "Eins", 0x407);
    Open();
    view->OnHeaderClicked(3);
    EXPECT_EQ(Ids(Grid()), (std::vector<std::string>{"IDS_B", "IDS_C", "IDS_A"}));
    for (int number = 11; number <= 13; ++number) {
        const CResourceKey key(2, number, TypeStringTable);
        const int row = view->FindItemRow(&key);
        ASSERT_GE(row, 0);
        EXPECT_EQ(std::get<CResourceObject*>(GetRowObject(Grid(), row))->GetNumber(), number);
    }
    const CResourceKey missing(2, 99, TypeStringTable);
    EXPECT_EQ(view->FindItemRow(&missing), -1);
    EXPECT_EQ(view->FindItemRow(nullptr), -1);
    // A select key selects its row.
    const CResourceKey select(2, 12, TypeStringTable);
    view->ShowStrings(&project, &select, 0, false, false, true);
    EXPECT_EQ(Cell(Grid().GetCaretRow(), 1), "IDS_B");
}

TEST_F(EditorTest, ScreenshotOfEveryRowState) {
    Add("IDS_UNTRANSLATED", "Untranslated text", 1, 1);
    Translate(Add("IDS_TRANSLATED", "Translated text", 1, 2),
              "\xDC"
              "bersetzter Text",
              0x407);
    Translate(Add("IDS_LEVERAGED", "Leveraged text", 1, 3), "Wiederverwendeter Text", 0x407, Leveraged);
    Translate(Add("IDS_SAME", "Same text", 1, 4), "Same text", 0x407);
    Translate(Add("IDS_FINALIZED", "Finalized text", 1, 5),
              "Endg\xFC"
              "ltiger Text",
              0x407, Finalized);
    Translate(Add("IDS_LOCKED", "Locked text", 1, 6), "Gesperrter Text", 0x407, Locked);
    Open();
    view->resize(900, 420);
    QApplication::processEvents();
    const QString folder = EditorScreenshotFolder();
    const QImage shot = view->grab().toImage();
    ASSERT_TRUE(shot.save(folder + "/stringtable_states.png"));
    EXPECT_FALSE(view->Picture(editorrules::RowPicture::Locked).isNull());
    EXPECT_FALSE(view->Picture(editorrules::RowPicture::Default).isNull());
}

// A table of thousands of entries: the rows of one state share one look, each row shows its entry's
// texts wherever the grid is scrolled, and a target the model took shows once the views are told.
TEST_F(EditorTest, ABigTableSharesTheLooksOfItsStatesAndShowsEveryEntrysTexts) {
    constexpr int kEntries = 3000;
    const std::vector<CStringTableString*> entries = AddEntriesInThreeStates(kEntries);
    Open();
    ASSERT_EQ(Grid().GetRowCount(), kEntries);
    std::map<int, int> lookOfState; // the id's state (id % 3) -> the look of its rows
    for (int row = 0; row < kEntries; ++row) {
        const int id = row + 1;
        ASSERT_EQ(Cell(row, COL_ID), std::to_string(id));
        lookOfState.try_emplace(id % 3, Grid().GetRowLook(row));
        EXPECT_EQ(Grid().GetRowLook(row), lookOfState[id % 3]) << id;
        EXPECT_EQ(Grid().IsRowReadOnly(row), id % 3 == 2) << id;
    }
    EXPECT_NE(lookOfState[2], lookOfState[0]); // a locked row is greyed
    const int middle = kEntries / 2, middleId = middle + 1;
    EXPECT_EQ(Cell(middle, COL_SOURCE), "Text " + std::to_string(middleId));
    EXPECT_EQ(Cell(middle, COL_TARGET), "Text " + std::to_string(middleId) + " de");
    EXPECT_EQ(Cell(middle + 1, COL_TARGET), "Fest " + std::to_string(middleId + 1));
    EXPECT_EQ(Cell(middle + 2, COL_TARGET), "Text " + std::to_string(middleId + 2));

    CStringTableString* untranslated = entries[std::size_t(kEntries - (middleId + 2))];
    Translate(untranslated, "Neu", 0x407);
    view->OnUpdate(nullptr, 0, nullptr);
    EXPECT_EQ(Cell(middle + 2, COL_TARGET), "Neu");
    Grid().SetTopRow(middle - 2);
    QApplication::processEvents();
    const QImage shot = view->grab().toImage();
    ASSERT_TRUE(shot.save(EditorScreenshotFolder() + "/stringtable_big.png"));
}

// A table long enough that its fill turns the event loop between stretches of rows (every look whether a
// turn is due finds one here: each turn takes the pump interval). The turns see the grid part filled and
// let it show what it has; the filled table is row for row the one a fill with idle turns makes, row 0
// the only selected caret row, every entry found by its key, and an edit lands on its row's entry.
// Nothing the user did just before the open (the release of the double-click on the table's row, a key
// typed at once) is thrown away: a table shorter than a stretch handles no event while it fills.
TEST_F(EditorTest, ATableShorterThanAStretchOfRowsFillsWithoutHoldingInputBack) {
    AddEntriesInThreeStates(100);
    app.progress = nullptr;
    Open();
    EXPECT_EQ(Grid().GetRowCount(), 100);
    EXPECT_EQ(app.holdingTurns, 0);
}

TEST_F(EditorTest, ATableFilledBetweenTurnsOfTheEventLoopEndsAsOneFilledAtOnce) {
    constexpr int kEntries = 12501; // over three stretches of rows between two looks whether a turn is due
    const std::vector<CStringTableString*> entries = AddEntriesInThreeStates(kEntries);
    // What each row shows: its cells' texts and looks and its read-only mark.
    struct CShownRow {
        std::vector<std::string> texts;
        std::vector<SftCellAttributes> looks;
        bool readOnly = false;
        bool operator==(const CShownRow&) const = default;
    };
    const auto shownRows = [&] {
        std::vector<CShownRow> rows(std::size_t(Grid().GetRowCount()));
        for (int row = 0; row < Grid().GetRowCount(); ++row) {
            for (int column = COL_STATUS; column <= COL_TARGET; ++column) {
                rows[std::size_t(row)].texts.push_back(Cell(row, column));
                rows[std::size_t(row)].looks.push_back(Grid().GetCellAttributes(row, column));
            }
            rows[std::size_t(row)].readOnly = Grid().IsRowReadOnly(row);
        }
        return rows;
    };
    // No pass's dialog is up: the fill's turns hold input back themselves.
    app.progress = nullptr;
    Open();
    EXPECT_GE(app.holdingTurns, 1);
    const std::vector<CShownRow> filledAtOnce = shownRows();
    ASSERT_EQ(filledAtOnce.size(), std::size_t(kEntries));

    std::vector<int> rowsAtTurns;
    app.onHoldingInput = [&] {
        rowsAtTurns.push_back(Grid().GetRowCount());
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(CPassProgress::kPumpMilliseconds));
    };
    Open();
    app.onHoldingInput = nullptr;
    EXPECT_TRUE(std::any_of(rowsAtTurns.begin(), rowsAtTurns.end(),
                            [](int rows) { return rows > 0 && rows < kEntries; }));
    EXPECT_TRUE(shownRows() == filledAtOnce);
    EXPECT_EQ(Grid().GetCaretRow(), 0);
    EXPECT_EQ(Grid().GetSelectedCount(), 1);
    EXPECT_TRUE(Grid().IsRowSelected(0));
    for (const int number : {1, kEntries / 2, kEntries}) {
        const CResourceKey key(2, number, TypeStringTable);
        const int row = view->FindItemRow(&key);
        ASSERT_GE(row, 0) << number;
        EXPECT_EQ(view->GetEntry(row)->GetNumber(), number);
    }
    // The last row shows the first entry added (its identifier a multiple of 3: untranslated).
    const int last = kEntries - 1;
    ASSERT_EQ(view->GetEntry(last), entries.front());
    EXPECT_TRUE(view->SetTarget(last, "Zuletzt"));
    EXPECT_EQ(Target(entries.front()), "\"Zuletzt\"");
    EXPECT_EQ(Cell(last, COL_TARGET), "Zuletzt");
}

// An English project's UTF-8 script with Chinese and Japanese texts, and a Shift-JIS part: the cells
// show the characters the script wrote, not its bytes read in the English page.
TEST_F(EditorTest, TextsKeptInTheScriptsPageShowTheirCharacters) {
    ASSERT_TRUE(project.AddFiles(CAppRun(), {FixturePath("translated/cjk/cjk.rc")}, 0x409,
                                 BinaryParseMode::AnyLanguage));
    Open();
    const std::pair<const char*, const char*> cases[] = {
        {"1", "打开文件"}, {"2", "ファイルを開く"}, {"3", "Open 文件 %s"},
        {"4", "保存する"}, {"5", "表示"},           {"6", "Close"},
    };
    for (const auto& [id, text] : cases) {
        SCOPED_TRACE(id);
        const int row = RowOf(id);
        ASSERT_GE(row, 0);
        EXPECT_EQ(Cell(row, COL_SOURCE), text);
        EXPECT_EQ(Cell(row, COL_TARGET), text); // untranslated: the target cell shows the source
    }
    const QImage shot = view->grab().toImage();
    ASSERT_TRUE(shot.save(EditorScreenshotFolder() + "/stringtable_cjk.png"));
}

// A target of a text kept in its script's page (Chinese in an English project's UTF-8 script) may use
// that page's characters, typed in the field, in the cell or pasted; one the German page holds goes back
// to it, and a text in the language's page still refuses what the German page cannot hold.
TEST_F(EditorTest, TargetsOfTextsKeptInTheScriptsPageAreTypedInThatPage) {
    ASSERT_TRUE(project.AddFiles(CAppRun(), {FixturePath("translated/cjk/cjk.rc")}, 0x409,
                                 BinaryParseMode::AnyLanguage));
    Open();
    const int kept = RowOf("1"), plain = RowOf("6");
    ASSERT_GE(kept, 0);
    ASSERT_GE(plain, 0);
    const QString chinese = QString::fromUtf8("\u6253\u5f00 Datei");
    for (const int row : {kept, plain}) {
        SCOPED_TRACE(row);
        const auto expected = row == kept ? CTextInputRules::Accept : CTextInputRules::Unencodable;
        Grid().SetCaretRow(row);
        EXPECT_EQ(view->TargetField().Rules().Check(0, 0, chinese), expected);
        view->EditTargetCell();
        ASSERT_NE(view->GetInPlaceEditor(), nullptr);
        EXPECT_EQ(view->GetInPlaceEditor()->Rules().Check(0, 0, chinese), expected);
        view->CancelCellEdit();
        const bool stored = view->SetTarget(row, chinese);
        EXPECT_EQ(stored, row == kept);
    }
    const CTextPiece& target = view->GetEntry(kept)->GetText().GetTarget();
    EXPECT_EQ(target.GetText(), "\"\xE6\x89\x93\xE5\xBC\x80 Datei\"");
    EXPECT_EQ(target.GetTextPage(), 65001u);
    EXPECT_EQ(Cell(kept, COL_TARGET), chinese.toStdString());
    EXPECT_FALSE(view->GetEntry(plain)->GetText().IsTranslated());
    EXPECT_TRUE(view->SetTarget(kept, QString::fromUtf8("Datei \u00f6ffnen")));
    EXPECT_EQ(view->GetEntry(kept)->GetText().GetTarget().GetText(), "\"Datei \xF6"
                                                                     "ffnen\"");
    EXPECT_EQ(view->GetEntry(kept)->GetText().GetTarget().GetTextPage(), 0u);
}
