// The menu editor on menus built in code: the rows of both grids, the row looks, typing into the target
// field and the cell, moving between rows, the edit commands, the preview and its hovering, and the
// screenshots of a translated menu and of an open preview menu.
#include <QAction>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QShortcut>
#include <QUndoStack>
#include <functional>
#include <iterator>

#include "editors/menueditor.h"
#include "editors/menupreview.h"
#include "editors/menurows.h"
#include "model/menu.h"
#include "model/resourcekey.h"
#include "model/ui/treecolumns.h"
#include "parsing/translate/replacelist.h"
#include "tests/editors/editorfixture.h"
#include "tests/parsing/windres_support.h"
#include "tests/support/qt/screenshots.h"
#include "tests/support/textpieces.h"

namespace {

// Whether the status cell of the row shows the picture (its opaque pixels, anywhere in the cell).
bool CellShows(CSftTree& grid, int row, const QPixmap& picture) {
    QRect rect;
    // A row without a cell rectangle counts as not showing the picture, so the row has to be on
    // screen for a useful answer.
    if (!grid.GetCellRect(row, 0, rect)) return false;
    // Both images are brought to the same 32-bit format, so that the pixel values can be compared
    // directly.
    const QImage cell = grid.viewport()->grab(rect).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage want = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    // Tries each position at which the whole picture fits. The bounds keep cell.pixel inside the
    // image, and a cell smaller than the picture gives false without a comparison.
    for (int y = 0; y + want.height() <= cell.height(); ++y)
        for (int x = 0; x + want.width() <= cell.width(); ++x) {
            bool same = true;
            for (int py = 0; py < want.height() && same; ++py)
                for (int px = 0; px < want.width() && same; ++px) {
                    const QRgb p = want.pixel(px, py);
                    // Pixels that are not fully opaque are skipped, because the cell's background
                    // shows through there and differs with the row's look.
                    if (qAlpha(p) == 255 && p != cell.pixel(x + px, y + py)) same = false;
                }
            if (same) return true;
        }
    return false;
}

std::vector<int> SelectedRows(CSftTree& grid) {
    std::vector<int> rows;
    // A range includes both of its ends, so a range from 2 to 4 gives the rows 2, 3 and 4.
    for (const auto& [first, last] : grid.GetSelectionRanges())
        for (int row = first; row <= last; ++row)
            rows.push_back(row);
    return rows;
}

// Fixture around one menu and one editor. The order is BuildMenu, then TranslatePart or flags set
// on the parts, then OpenMenu: ShowMenu builds the rows and the preview from the model, and
// changes made directly to a part before that are picked up there.
class MenuEditorTest : public EditorTest {
protected:
    // IDR_MAIN: "&File" {"&Open...\tCtrl+O", separator, "0", "&Recent" {"One"}}, "" {"Child"}, "&Help" {}.
    void BuildMenu() {
        menu = new CMenuResource(0, TextPiece("IDR_MAIN"));
        menu->SetFileId(1);
        CMenuPopup* root = menu->GetRootPopup();
        // The texts carry their quotes as in a script; the grids and the preview show them
        // without.
        file = root->AddPopup(TextPiece("\"&File\""));
        open = file->AddItem(TextPiece("ID_FILE_OPEN"), TextPiece("\"&Open...\\tCtrl+O\""));
        // An item with neither identifier nor text is a separator. It has no row in the grids but
        // does have an entry in the preview.
        file->AddItem(TextPiece(""), TextPiece(""));
        file->AddItem(TextPiece("ID_ZERO"), TextPiece("\"0\""));
        recent = file->AddPopup(TextPiece("\"&Recent\""));
        one = recent->AddItem(TextPiece("ID_ONE"), TextPiece("\"One\""));
        // The popup's text is a pair of quotes with nothing between them. It gets no row of its
        // own, while its child does.
        unnamed = root->AddPopup(TextPiece("\"\""));
        child = unnamed->AddItem(TextPiece("ID_CHILD"), TextPiece("\"Child\""));
        help = root->AddPopup(TextPiece("\"&Help\""));
        // Numbers run from 1 to 9 through the menu in order, parts without a row included, so a
        // number is not a row index: "One" has number 6 but stands in row 3.
        int number = 1;
        for (CMenuPart* part :
             {static_cast<CMenuPart*>(file), static_cast<CMenuPart*>(open), file->Children[1].get(),
              file->Children[2].get(), static_cast<CMenuPart*>(recent), static_cast<CMenuPart*>(one),
              static_cast<CMenuPart*>(unnamed), static_cast<CMenuPart*>(child),
              static_cast<CMenuPart*>(help)})
            part->SetItemNumber(number++);
        project.GetStore().AddResource(menu);
    }
    // Changes the model directly, without telling an open editor. SetTarget itself works out flags
    // such as SourceEqualsTarget from the text; the extra ones are added to them.
    static void TranslatePart(CMenuPart* part, const std::string& target, DWORD more = 0) {
        part->text.SetTarget(CAppRun(), TextPiece("\"" + target + "\"", 0x407));
        // The extra flags go on last, since a part that is already Locked refuses a new target.
        if (more) part->text.GetFlags().Set(more);
    }
    CMenuEditor& OpenMenu(const CResourceKey* key = nullptr) {
        // A previous editor is destroyed here, so a test can open the menu again with another key.
        editor = std::make_unique<CMenuEditor>();
        editor->resize(900, 560);
        editor->show();
        editor->activateWindow();
        editor->OnInitialUpdate();
        QApplication::processEvents();
        editor->resize(960, 640); // the form's controls follow the view's size from now on
        QApplication::processEvents();
        // The menu is shown once the view is initialized and has its size. A null key asks for no
        // particular item.
        editor->ShowMenu(menu, key);
        QApplication::processEvents();
        return *editor;
    }
    CSftTree& Source() { return editor->SourceGrid(); }
    CSftTree& Target() { return editor->TargetGrid(); }
    // One lookup serves both grids, because they hold the same parts in the same rows.
    int Row(const CMenuPart* part) { return editor->FindPartRow(part); }
    std::string Text(CSftTree& grid, int row, int column = MENU_COL_TEXT) {
        return grid.GetCellText(row, column).toStdString();
    }
    const QPixmap& Pic(editorrules::RowPicture p) { return editor->Picture(p); }
    void TearDown() override {
        // The editor goes first: its rows hold pointers to the menu's parts, which live in the
        // project that the base class tears down.
        editor.reset();
        QApplication::processEvents();
        EditorTest::TearDown();
    }

    // Set by BuildMenu and null until then. A test that brings its own menu sets this pointer
    // itself and must leave the part pointers below alone.
    CMenuResource* menu = nullptr;
    CMenuPopup *file = nullptr, *recent = nullptr, *unnamed = nullptr, *help = nullptr;
    CMenuItem *open = nullptr, *one = nullptr, *child = nullptr;
    std::unique_ptr<CMenuEditor> editor;
};

} // namespace

TEST_F(MenuEditorTest, RowsSkipSeparatorsZeroAndEmptyPopupsButKeepTheirChildren) {
    BuildMenu();
    // The literal is split because f is a hex digit: written in one piece, \xD6 would swallow the
    // letters after it. The byte is the O umlaut of the target's code page, which the grid returns
    // as UTF-8.
    TranslatePart(open, "&\xD6"
                        "ffnen...\\tStrg+O");
    OpenMenu();
    struct Expected {
        CMenuPart* part;
        const char* id;
        const char* source;
        const char* target;
    };
    // Nine parts give six rows. Untranslated parts repeat their source in the target grid, and the
    // tab stays visible as a backslash and a t.
    const Expected rows[] = {
        {file, "Popup Menu", "&File", "&File"},
        {open, "ID_FILE_OPEN", "&Open...\\tCtrl+O", "&\u00D6ffnen...\\tStrg+O"},
        {recent, "Popup Menu", "&Recent", "&Recent"},
        {one, "ID_ONE", "One", "One"},
        {child, "ID_CHILD", "Child", "Child"},
        {help, "Popup Menu", "&Help", "&Help"},
    };
    ASSERT_EQ(Target().GetRowCount(), int(std::size(rows)));
    ASSERT_EQ(Source().GetRowCount(), int(std::size(rows)));
    for (int row = 0; row < int(std::size(rows)); ++row) {
        const Expected& e = rows[row];
        // The row data is the part itself, the same pointer in both grids, which is what lets a
        // row in one be matched with a row in the other.
        EXPECT_EQ(Target().GetRowData(row), e.part) << row;
        EXPECT_EQ(Source().GetRowData(row), e.part) << row;
        EXPECT_EQ(Text(Source(), row, MENU_COL_ID), e.id) << row;
        EXPECT_EQ(Text(Target(), row, MENU_COL_ID), e.id) << row;
        EXPECT_EQ(Text(Source(), row), e.source) << row;
        EXPECT_EQ(Text(Target(), row), e.target) << row;
    }
    // The Qt-free flattening gives the depths.
    const std::vector<MenuRow> flat = FlattenMenu(*menu->GetRootPopup());
    ASSERT_EQ(flat.size(), std::size(rows));
    EXPECT_EQ(flat[3].depth, 2); // "One" inside "&Recent" inside "&File"
    EXPECT_EQ(flat[4].depth, 1); // "Child" of the popup without a row
    // Three columns; the titles of column 2 name each grid's language.
    const std::vector<SftColumn> source = Source().GetColumns(), target = Target().GetColumns();
    ASSERT_EQ(source.size(), 3u);
    ASSERT_EQ(target.size(), 3u);
    EXPECT_EQ(source[2].title, "Original Text - English (USA)");
    // The fixed part of the title is 18 characters long; the next check makes sure that a language
    // name follows it.
    EXPECT_EQ(target[2].title.left(18), "Translated Text - ");
    EXPECT_NE(target[2].title, "Translated Text - ");
    // An item number shared by two parts: the later one wins.
    child->SetItemNumber(open->GetItemNumber());
    editor->ShowMenu(menu, nullptr);
    const CResourceKey key(0, open->GetItemNumber(), TypeMenu);
    EXPECT_EQ(editor->FindItemRow(&key), Row(child));
}

// Works on parts alone, without an editor or a project: PreviewEntryOf derives an entry from the
// part, its depth and the two languages.
TEST(MenuPreviewEntries, TextFontAndKindOfEachEntry) {
    CMenuResource menu(0, TextPiece("IDR_M"));
    CMenuPopup* root = menu.GetRootPopup();
    CMenuPopup* top = root->AddPopup(TextPiece("\"&Edit\""));
    CMenuItem* plain = top->AddItem(TextPiece("ID_A"), TextPiece("\"&Copy\\tCtrl+C\""));
    CMenuItem* translated = top->AddItem(TextPiece("ID_B"), TextPiece("\"Paste\""));
    translated->text.SetTarget(CAppRun(), TextPiece("\"Einf\xFCgen\"", 0x407));
    CMenuItem* same = top->AddItem(TextPiece("ID_C"), TextPiece("\"OK\""));
    same->text.SetTarget(CAppRun(), TextPiece("\"OK\"", 0x407));
    CMenuItem* separator = top->AddItem(TextPiece(""), TextPiece(""));
    // An unnamed popup gets no row in the grids, but in the preview it needs something to click
    // on, hence the placeholder text expected below.
    CMenuPopup* empty = top->AddPopup(TextPiece("\"\""));
    struct Case {
        CMenuPart* part;
        int depth;
        MenuEntryKind kind;
        std::string text;
        LCID lcid;
        // targetMode is separate from the language: a target equal to its source has the target's
        // LCID 0x407 but keeps the source font, so the flag is false.
        bool targetMode, topLevel;
    };
    const Case cases[] = {
        {top, 0, MenuEntryKind::Popup, "&Edit", 0x409, false, true},
        {plain, 1, MenuEntryKind::Item, "&Copy\tCtrl+C", 0x409, false, false}, // the escape resolved
        {translated, 1, MenuEntryKind::Item, "Einf\xFCgen", 0x407, true, false},
        {same, 1, MenuEntryKind::Item, "OK", 0x407, false, false}, // Source = Target: the source font
        {separator, 1, MenuEntryKind::Separator, "", 0x409, false, false},
        {empty, 1, MenuEntryKind::Popup, "_POPUP_", 0x409, false, false},
    };
    for (const Case& c : cases) {
        // The depth decides topLevel: 0 is an entry of the menu bar, 1 an entry inside a popup.
        const MenuPreviewEntry entry = PreviewEntryOf(*c.part, c.depth, 0x409, 0x407);
        EXPECT_EQ(entry.kind, c.kind) << c.text;
        EXPECT_EQ(entry.text, c.text);
        EXPECT_EQ(entry.lcid, c.lcid) << c.text;
        EXPECT_EQ(entry.targetMode, c.targetMode) << c.text;
        EXPECT_EQ(entry.topLevel, c.topLevel) << c.text;
    }
}

// A menu read from a German module of an English project: the source grid's title names German, the
// target grid's stays the target language.
TEST_F(MenuEditorTest, TheSourceTitleOfAMenuFromAModuleNamesItsLanguage) {
    BuildMenu();
    // For a menu that does not come from a script, the title follows the menu's binary word, here
    // 0x0407 for German, instead of the project's source language.
    menu->SetFromScript(false);
    menu->SetBinaryWord(0x0407);
    OpenMenu();
    const QString target = Target().GetColumns()[2].title;
    EXPECT_EQ(Source().GetColumns()[2].title, "Original Text - German (Germany)");
    menu->SetBinaryWord(0x0409);
    // The title is set when the menu is shown, so a changed language word needs another ShowMenu.
    editor->ShowMenu(menu, nullptr);
    EXPECT_EQ(Source().GetColumns()[2].title, "Original Text - English (USA)");
    EXPECT_EQ(Target().GetColumns()[2].title, target);
}

TEST_F(MenuEditorTest, PicturesAndTheReadOnlyLookInBothGrids) {
    BuildMenu();
    TranslatePart(open,
                  "\xD6"
                  "ffnen",
                  Finalized);
    // This part is translated and Locked at once; the picture expected for it is the padlock, so
    // Locked outranks Translated.
    TranslatePart(one, "Eins", Locked);
    TranslatePart(child, "Child"); // Source = Target
    TranslatePart(help, "&Hilfe");
    recent->text.SetLocked(true); // a Locked popup with an empty target
    OpenMenu();
    using editorrules::RowPicture;
    struct Case {
        CMenuPart* part;
        RowPicture picture;
        bool readOnly;
    };
    // Finalized has its own picture but stays editable; the read-only look goes with Locked alone.
    const Case cases[] = {
        {file, RowPicture::Default, false},
        {open, RowPicture::Finalized, false},
        {recent, RowPicture::Locked, true},
        {one, RowPicture::Locked, true},
        {child, RowPicture::SourceEqualsTarget, false},
        {help, RowPicture::Translated, false},
    };
    // Read-only rows are recognized by this background, the palette's colour for an inactive
    // caption.
    const QColor inactive = GetPaletteColor(COLOR_INACTIVECAPTION);
    for (const Case& c : cases) {
        const int row = Row(c.part);
        editor->SourceField().setFocus(); // no focus frame over the caret row's picture
        QApplication::processEvents();
        for (CSftTree* grid : {&Source(), &Target()}) {
            grid->SelectRow(-1, false); // the pictures as an unselected row shows them
            EXPECT_TRUE(CellShows(*grid, row, Pic(c.picture))) << row;
            EXPECT_EQ(grid->IsRowReadOnly(row), c.readOnly) << row;
            EXPECT_EQ(grid->GetCellAttributes(row, MENU_COL_TEXT).background == inactive, c.readOnly) << row;
        }
        // With true the row becomes current and its text goes to the field below the grids; with
        // false, further down, the edit opens inside the cell.
        editor->BeginCellEdit(row, MENU_COL_TEXT, true);
        EXPECT_EQ(editor->TargetField().isReadOnly(), c.readOnly) << row;
        // A Locked part opens no in-place editor.
        editor->BeginCellEdit(row, MENU_COL_TEXT, false);
        EXPECT_EQ(editor->GetInPlaceEditor() == nullptr, c.readOnly) << row;
        // Closes the in-place editor of the writable rows without storing, so the next case starts
        // with none open.
        editor->CancelCellEdit();
    }
    // Unlocking restores the writable look; the translated target shows in the target font.
    editor->BeginCellEdit(Row(one), MENU_COL_TEXT, true);
    // The command acts on the current row, so BeginCellEdit has to select the part first.
    editor->ToggleLocked();
    EXPECT_FALSE(Target().IsRowReadOnly(Row(one)));
    EXPECT_FALSE(editor->TargetField().isReadOnly());
    // The selection and the focus are moved away again, because the picture is compared as an
    // unselected row draws it.
    Target().SelectRow(-1, false);
    editor->SourceField().setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(CellShows(Target(), Row(one), Pic(RowPicture::Translated)));
    EXPECT_EQ(Target().GetCellAttributes(Row(one), MENU_COL_TEXT).font, editor->TargetFont());
    // Changing a flag counts as a change to the menu, even though no text was edited.
    EXPECT_TRUE(menu->IsModified());
}

TEST_F(MenuEditorTest, CaretFollowsFromEitherGridAndTheHoveredPreviewEntry) {
    BuildMenu();
    OpenMenu();
    // A click in the source grid moves the target grid and the fields.
    QRect rect;
    // A row scrolled out of view has no rectangle to click on.
    Source().EnsureRowVisible(Row(one));
    ASSERT_TRUE(Source().GetCellRect(Row(one), MENU_COL_TEXT, rect));
    QTest::mouseClick(Source().viewport(), Qt::LeftButton, {}, rect.center());
    QApplication::processEvents();
    EXPECT_EQ(Target().GetCaretRow(), Row(one));
    // The source field shows the text of the current row, so it proves that the fields followed as
    // well as the other grid.
    EXPECT_EQ(editor->SourceField().text(), "One");
    Target().EnsureRowVisible(Row(help));
    ASSERT_TRUE(Target().GetCellRect(Row(help), MENU_COL_TEXT, rect));
    QTest::mouseClick(Target().viewport(), Qt::LeftButton, {}, rect.center());
    QApplication::processEvents();
    EXPECT_EQ(Source().GetCaretRow(), Row(help));
    // The mirrored grid must select the new row and drop the old one, not merely move its caret.
    EXPECT_EQ(SelectedRows(Source()), std::vector<int>{Row(help)});

    // Hovering a menu-bar entry, an item and a nested popup selects its row in both grids.
    for (CMenuPart* part : {static_cast<CMenuPart*>(file), static_cast<CMenuPart*>(open),
                            static_cast<CMenuPart*>(recent), static_cast<CMenuPart*>(one)}) {
        // ActionOf and PartOf are the two directions of one mapping between parts and preview
        // entries; the hovering depends on the way back from the action to the part.
        QAction* action = editor->Preview().ActionOf(part);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(CMenuPreview::PartOf(action), part);
        // Sends the hovered signal directly, so neither an open popup nor a mouse position is
        // needed.
        action->hover();
        QApplication::processEvents();
        EXPECT_EQ(Target().GetCaretRow(), Row(part));
        EXPECT_EQ(Source().GetCaretRow(), Row(part));
        EXPECT_EQ(SelectedRows(Target()), std::vector<int>{Row(part)});
    }
    // The empty popup shows "_POPUP_", the separator is one; choosing an entry changes nothing.
    EXPECT_EQ(editor->Preview().ActionOf(unnamed)->text(), "_POPUP_");
    EXPECT_TRUE(editor->Preview().ActionOf(file->Children[1].get())->isSeparator());
    // The preview's entries are real actions and can be triggered, but that must not reach the
    // model.
    editor->Preview().ActionOf(open)->trigger();
    EXPECT_FALSE(open->text.IsTranslated());
}

TEST_F(MenuEditorTest, TypingAnUntranslatedItemStoresAtOnceAndCtrlZRestoresIt) {
    BuildMenu();
    OpenMenu();
    editor->BeginCellEdit(Row(one), MENU_COL_TEXT, true);
    CCellEdit& field = editor->TargetField();
    field.setFocus();
    QApplication::processEvents();
    EXPECT_EQ(field.GetText(), ""); // an untranslated row's field starts empty
    // A single key without Enter or a change of row is enough to store the target, so the checks
    // below follow directly.
    QTest::keyClicks(&field, "E");
    EXPECT_TRUE(one->text.IsTranslated());
    // "E" differs from "One", so the flag must be off although the part has just become
    // Translated.
    EXPECT_FALSE(one->text.TestFlags(SourceEqualsTarget));
    EXPECT_EQ(one->text.GetTarget().GetText(), "\"E\"");
    EXPECT_TRUE(one->modified);
    EXPECT_TRUE(menu->IsModified());
    for (CSftTree* grid : {&Source(), &Target()})
        EXPECT_TRUE(CellShows(*grid, Row(one), Pic(editorrules::RowPicture::Translated)));
    EXPECT_EQ(Text(Target(), Row(one)), "E");
    // The action is fetched once and stays in use for the rest of the test: the preview has to
    // update this entry in place, not replace it with a new one.
    QAction* action = editor->Preview().ActionOf(one);
    EXPECT_EQ(action->text(), "E");
    EXPECT_EQ(action->font(), editor->TargetFont());
    // The rows and the preview follow each character; a quote becomes a valid script string.
    QTest::keyClicks(&field, "\"ins");
    // The typed quote is doubled in the stored script text, while the preview shows it once: the
    // field holds E"ins, the model "E""ins".
    EXPECT_EQ(one->text.GetTarget().GetText(), "\"E\"\"ins\"");
    EXPECT_EQ(action->text(), "E\"ins");
    // Ctrl+Z back to the empty field: untranslated again, the source in the source font.
    for (int i = 0; i < 8 && !field.GetText().isEmpty(); ++i)
        QTest::keyClick(&field, Qt::Key_Z, Qt::ControlModifier);
    // Eight presses are the limit for the five typed characters, so the test does not depend on
    // how keystrokes are grouped, and an undo without effect ends here instead of looping for
    // ever.
    EXPECT_EQ(field.GetText(), "");
    // Going back to the empty field restores the untranslated state. It does not store an empty
    // target, which is what Delete in the grid does.
    EXPECT_FALSE(one->text.IsTranslated());
    EXPECT_FALSE(one->modified);
    EXPECT_EQ(Text(Target(), Row(one)), "One");
    EXPECT_EQ(action->text(), "One");
    EXPECT_EQ(action->font(), editor->SourceFont());
    // A text typed equal to the source is stored as Source = Target.
    QTest::keyClicks(&field, "One");
    EXPECT_TRUE(one->text.TestFlags(Translated | SourceEqualsTarget));
}

// An in-place edit and a field's typing are one undo command each; undo puts the part back as it was,
// its modified mark and the preview entry included.
TEST_F(MenuEditorTest, EachEditIsOneUndoCommandThatPutsThePartBack) {
    BuildMenu();
    OpenMenu();
    // The stack belongs to the editor and takes edits from the cell as well as from the field, so
    // one undo order covers both.
    QUndoStack& stack = editor->RowEditing().UndoStack();
    editor->BeginCellEdit(Row(open), MENU_COL_TEXT, false);
    ASSERT_NE(editor->GetInPlaceEditor(), nullptr);
    QTest::keyClicks(editor->GetInPlaceEditor(), "Auf");
    QTest::keyClick(editor->GetInPlaceEditor(), Qt::Key_Return);
    QApplication::processEvents();
    // Three typed characters and Return make one command, not one for each key.
    EXPECT_EQ(stack.count(), 1);
    editor->BeginCellEdit(Row(one), MENU_COL_TEXT, true);
    CCellEdit& field = editor->TargetField();
    field.setFocus();
    QApplication::processEvents();
    QTest::keyClicks(&field, "Eins");
    EXPECT_EQ(one->text.GetTarget().GetText(), "\"Eins\"");
    // The four keystrokes in the field reach the model one by one but are merged into a second
    // command, so a single undo takes back the whole word.
    EXPECT_EQ(stack.count(), 2);

    // The newest command goes first, so "One" is restored while "Open" keeps its translation until
    // the second undo.
    stack.undo();
    EXPECT_FALSE(one->text.IsTranslated());
    // The modified mark is part of what a command restores; if it stayed set, an undone part would
    // still count as changed.
    EXPECT_FALSE(one->modified);
    EXPECT_EQ(Text(Target(), Row(one)), "One");
    EXPECT_EQ(editor->Preview().ActionOf(one)->text(), "One");
    EXPECT_EQ(field.GetText(), "One");
    stack.undo();
    EXPECT_FALSE(open->text.IsTranslated());
    EXPECT_FALSE(open->modified);
    // Redo runs in the original order: "Open" comes back before "One".
    stack.redo();
    EXPECT_EQ(open->text.GetTarget().GetText(), "\"Auf\"");
    EXPECT_TRUE(open->modified);
    EXPECT_EQ(editor->Preview().ActionOf(open)->text(), "Auf");
    stack.redo();
    EXPECT_EQ(one->text.GetTarget().GetText(), "\"Eins\"");
    EXPECT_EQ(Text(Target(), Row(one)), "Eins");
}

TEST_F(MenuEditorTest, EnterAndShiftPlusMinusLeaveExactlyOneSelectedRow) {
    BuildMenu();
    OpenMenu();
    // The menu gives six rows, so this is 5. The last steps below check that moving on from there
    // does not wrap to the top.
    const int last = Target().GetRowCount() - 1;
    CCellEdit& field = editor->TargetField();
    field.setFocus();
    QApplication::processEvents();
    // The steps are callables, so a direct jump to a row fits in the same list as key presses.
    struct Step {
        std::function<void()> key;
        int expected;
    };
    // Each step starts from the row the previous one left: 0 stays 0, Return goes to 1, Plus to 2,
    // Minus back to 1, then the jump to the last row.
    const Step steps[] = {
        {[&] { QTest::keyClick(&field, Qt::Key_Minus, kRowMove); }, 0}, // first row: stays
        {[&] { QTest::keyClick(&field, Qt::Key_Return); }, 1},
        {[&] { QTest::keyClick(&field, Qt::Key_Plus, kRowMove); }, 2},
        {[&] { QTest::keyClick(&field, Qt::Key_Minus, kRowMove); }, 1},
        {[&] { editor->BeginCellEdit(last, MENU_COL_TEXT, true); }, last},
        {[&] { QTest::keyClick(&field, Qt::Key_Return); }, last}, // last row: stays
        {[&] { QTest::keyClick(&field, Qt::Key_Plus, kRowMove); }, last},
    };
    for (const Step& step : steps) {
        // The keys are sent to the field, and a step before may have moved the focus elsewhere.
        field.setFocus();
        step.key();
        QApplication::processEvents();
        EXPECT_EQ(Target().GetCaretRow(), step.expected);
        EXPECT_EQ(Source().GetCaretRow(), step.expected);
        // Comparing the whole list also catches an old row that stayed selected next to the new
        // one.
        EXPECT_EQ(SelectedRows(Target()), std::vector<int>{step.expected});
        EXPECT_EQ(SelectedRows(Source()), std::vector<int>{step.expected});
        EXPECT_TRUE(editor->GetEnabling().cut);
    }
    EXPECT_FALSE(menu->GetRootPopup()->Children[0]->text.IsTranslated()); // moving stored nothing
}

TEST_F(MenuEditorTest, InPlaceEditAndGridCommands) {
    BuildMenu();
    OpenMenu();
    // Changed: stored, the next row becomes current.
    editor->BeginCellEdit(Row(open), MENU_COL_TEXT, false);
    ASSERT_NE(editor->GetInPlaceEditor(), nullptr);
    // The row is untranslated, so the cell opens empty although the grid shows the source text
    // there.
    EXPECT_EQ(editor->GetInPlaceEditor()->text(), "");
    QTest::keyClicks(editor->GetInPlaceEditor(), "Auf");
    QTest::keyClick(editor->GetInPlaceEditor(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(open->text.GetTarget().GetText(), "\"Auf\"");
    // Return on a changed cell moves on by one row, so translating down the list needs no other
    // key.
    EXPECT_EQ(Target().GetCaretRow(), Row(open) + 1);
    EXPECT_EQ(editor->Preview().ActionOf(open)->text(), "Auf");
    // Unchanged: nothing stored, the same row.
    editor->BeginCellEdit(Row(recent), MENU_COL_TEXT, false);
    QTest::keyClick(editor->GetInPlaceEditor(), Qt::Key_Return);
    QApplication::processEvents();
    // The cell opened empty and stayed empty. That must count as unchanged, or Return would store
    // an empty translation for an untouched part.
    EXPECT_FALSE(recent->text.IsTranslated());
    EXPECT_FALSE(recent->modified);
    EXPECT_EQ(Target().GetCaretRow(), Row(recent));
    // The last row: stored, the row stays.
    editor->BeginCellEdit(Row(help), MENU_COL_TEXT, false);
    QTest::keyClicks(editor->GetInPlaceEditor(), "&Hilfe");
    QTest::keyClick(editor->GetInPlaceEditor(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(help->text.GetTarget().GetText(), "\"&Hilfe\"");
    // There is no next row to move to, but the text still has to be stored.
    EXPECT_EQ(Target().GetCaretRow(), Row(help));
    // Makes sure that no in-place editor is left open before the commands on the grid follow.
    editor->CancelCellEdit();

    // Grid Copy of an untranslated row copies the source without its quotes.
    editor->BeginCellEdit(Row(one), MENU_COL_TEXT, true);
    // The edit commands go by the focus: with a grid focused they work on the row, with the field
    // focused on its text. That is why the focus is set before the copy.
    Target().setFocus();
    QApplication::processEvents();
    editor->OnEditCopy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "One");
    // Grid Delete stores an empty Translated target.
    editor->OnEditClear();
    EXPECT_TRUE(one->text.IsTranslated());
    // A pair of quotes is a real, empty translation. The part stays Translated and its row shows
    // nothing, where an untranslated one would show the source.
    EXPECT_EQ(one->text.GetTarget().GetText(), "\"\"");
    EXPECT_EQ(Text(Target(), Row(one)), "");
    // Paste on a Locked row is refused by the model; the row shows the model's text again.
    QGuiApplication::clipboard()->setText("Zwei");
    // Locked is set on the part directly, without the editor's command, so the editor has to
    // consult the model when the next commands run.
    one->text.SetLocked(true);
    editor->OnUntranslate(); // a Locked part stays as it is
    EXPECT_TRUE(one->text.IsTranslated());
    editor->OnEditPaste(); // disabled by the enabling rules, and the model refuses it anyway
    // Called directly, this passes by the enabling rules, so the refusal tested here is the
    // model's own.
    editor->SetTarget(Row(one), "Zwei");
    // What remains is the empty target that Delete stored above, not "Zwei".
    EXPECT_EQ(one->text.GetTarget().GetText(), "\"\"");
    EXPECT_EQ(Text(Target(), Row(one)), "");
    // Select All in the grid selects every row.
    Target().setFocus();
    QApplication::processEvents();
    editor->OnEditSelectAll();
    EXPECT_EQ(Target().GetSelectedCount(), Target().GetRowCount());
    // Copy takes the text of one row, so with several rows selected it has to be disabled.
    EXPECT_FALSE(editor->GetEnabling().copy);
}

TEST_F(MenuEditorTest, EmptyMenusAndKeysWithoutAnItem) {
    // The root popup has no children, so there is neither a row nor a caret for the commands to
    // work on.
    menu = new CMenuResource(0, TextPiece("IDR_EMPTY"));
    project.GetStore().AddResource(menu);
    OpenMenu();
    EXPECT_EQ(Target().GetRowCount(), 0);
    EXPECT_EQ(Source().GetRowCount(), 0);
    // The commands have the same signature and can run from one list of member pointers. Each must
    // return without touching the menu when no row is current.
    for (auto command : {&CMenuEditor::ToggleFinalized, &CMenuEditor::ToggleLocked,
                         &CMenuEditor::OnUntranslate, &CMenuEditor::SetSourceEqualsTarget,
                         &CMenuEditor::OnEditCopy, &CMenuEditor::OnEditPaste, &CMenuEditor::EditTargetCell})
        (editor.get()->*command)();
    EXPECT_FALSE(menu->IsModified());
    EXPECT_TRUE(editor->Preview().actions().isEmpty());

    // Points menu at a new resource; the empty one stays in the store beside it.
    BuildMenu();
    // Item number 0 names no item, so the caret goes to the first row. The number of "One" is 6,
    // which leads to row 3.
    const CResourceKey noItem(0, 0, TypeMenu), item(0, one->GetItemNumber(), TypeMenu);
    OpenMenu(&noItem);
    EXPECT_EQ(Target().GetCaretRow(), 0);
    OpenMenu(&item);
    EXPECT_EQ(Target().GetCaretRow(), Row(one));
    EXPECT_EQ(editor->SourceField().text(), "One");
}

TEST_F(MenuEditorTest, PreviewMnemonicsLeaveAltKeysToTheWindow) {
    BuildMenu();
    // Added before OpenMenu so that it gets a row and a preview entry. It keeps no item number
    // from BuildMenu's list, which this test does not need.
    CMenuPopup* view = menu->GetRootPopup()->AddPopup(TextPiece("\"&View\""));
    OpenMenu();
    // The window's own Alt+V (as the main menu's "&View" would be), while the preview shows "&View".
    QApplication::setActiveWindow(editor.get()); // window shortcuts need the active window
    // Qt reports a key that two active shortcuts claim as ambiguous and runs neither. If the
    // preview's "&View" held Alt+V too, the second counter would rise instead of the first.
    QShortcut windowView(QKeySequence(Qt::ALT | Qt::Key_V), editor.get());
    int activated = 0, ambiguous = 0;
    QObject::connect(&windowView, &QShortcut::activated, [&] { ++activated; });
    QObject::connect(&windowView, &QShortcut::activatedAmbiguously, [&] { ++ambiguous; });
    ASSERT_EQ(editor->Preview().ActionOf(view)->text(), "&View");
    Target().setFocus();
    QApplication::processEvents();
    // Sent to the window, not to one widget, so the key is resolved among the window's shortcuts.
    QTest::keyClick(editor->windowHandle(), Qt::Key_V, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_EQ(activated, 1);
    EXPECT_EQ(ambiguous, 0);
    // The preview must not have reacted either: an active action would mean that the key had
    // opened its menu.
    EXPECT_EQ(editor->Preview().activeAction(), nullptr);
    // Also after the entry's text changed (the bar takes its mnemonics anew).
    editor->BeginCellEdit(Row(view), MENU_COL_TEXT, true);
    editor->TargetField().setFocus();
    QApplication::processEvents();
    // The new text has V as its mnemonic again, so the conflict would come back if the bar
    // registered it on a text change.
    QTest::keyClicks(&editor->TargetField(), "&Vue");
    // This time the key goes to the field, so the case with the focus in a text field is covered
    // too.
    QTest::keyClick(&editor->TargetField(), Qt::Key_V, Qt::AltModifier);
    QApplication::processEvents();
    // The counter runs on from the first press, so 2 means one activation for each.
    EXPECT_EQ(activated, 2);
    EXPECT_EQ(ambiguous, 0);
}

TEST_F(MenuEditorTest, ScreenshotsOfATranslatedMenuAndAnOpenPreviewMenu) {
    BuildMenu();
    TranslatePart(file, "&Datei");
    TranslatePart(open,
                  "\xD6"
                  "&ffnen...\\tStrg+O",
                  Finalized);
    TranslatePart(recent, "&Zuletzt");
    TranslatePart(one, "Eins", Locked);
    // The same text as the source, so the picture includes a row whose source equals its target.
    TranslatePart(help, "&Help");
    OpenMenu();
    editor->BeginCellEdit(Row(open), MENU_COL_TEXT, true);
    testshots::Save(*editor, "editors", "menueditor");
    // A popup's preview action carries its submenu, and the template argument asks for it as a
    // QMenu.
    QMenu* popup = editor->Preview().ActionOf(file)->menu<QMenu*>();
    ASSERT_NE(popup, nullptr);
    // popup() returns at once, where exec() would wait for a choice, so the open menu can be
    // measured and saved. It opens at the lower left corner of the bar, as a real menu does.
    popup->popup(editor->Preview().mapToGlobal(QPoint(0, editor->Preview().height())));
    QApplication::processEvents();
    // The separator stands between the item and the next entry.
    const QRect separator = popup->actionGeometry(editor->Preview().ActionOf(file->Children[1].get()));
    EXPECT_GT(separator.height(), 0);
    // The separator may touch the item's bottom edge but must not start above it.
    EXPECT_GE(separator.top(), popup->actionGeometry(editor->Preview().ActionOf(open)).bottom());
    testshots::Save(*popup, "editors", "menupreview");
    // An open popup holds on to mouse and keyboard, so it is closed before the next test.
    popup->close();
}

// Takes a menu the whole way from script to editor and back to a script, which windres then has to
// compile. It builds on EditorTest because the menu comes from a file and the editor is a local
// object.
TEST_F(EditorTest, AMenuTranslatedInTheEditorRegeneratesIntoACompilingScript) {
    const std::string windres = "x86_64-w64-mingw32-windres";
    // Without the resource compiler the result could not be checked, so the test is skipped before
    // it creates any files.
    if (!RunTool({windres, "--version"})) GTEST_SKIP() << windres << " is not installed";
    CTempDir dir;
    const std::string script = dir.File("menu.rc");
    WriteFileBytes(script, "IDR_MAIN MENU\r\nBEGIN\r\n    POPUP \"&File\"\r\n    BEGIN\r\n"
                           "        MENUITEM \"&Open...\\tCtrl+O\", 101\r\n        MENUITEM SEPARATOR\r\n"
                           "        MENUITEM \"E&xit\", 102\r\n    END\r\nEND\r\n");
    ASSERT_TRUE(project.AddFiles(CAppRun(), {script}, 0x409, BinaryParseMode::AnyLanguage));
    ASSERT_EQ(project.GetStore().GetResources(TypeMenu).size(), 1u);
    auto* menu = static_cast<CMenuResource*>(project.GetStore().GetResources(TypeMenu).front());
    CMenuEditor editor;
    editor.resize(800, 500);
    editor.show();
    editor.activateWindow();
    editor.OnInitialUpdate();
    QApplication::processEvents();
    editor.ShowMenu(menu, nullptr);
    // The popup, "Open" and "Exit"; the separator has no row. The three texts typed below match
    // these rows in order.
    ASSERT_EQ(editor.TargetGrid().GetRowCount(), 3);
    CCellEdit& field = editor.TargetField();
    // The second text has the tab as a backslash and a t, as a script would. The third has quotes
    // and a backslash at its end, which would escape the closing quote if it were written out
    // unchanged.
    const char* typed[] = {"&Datei", "&Oeffnen...\\tStrg+O", "Sag \"Ende\"\\"};
    for (const char* text : typed) {
        field.setFocus();
        QTest::keyClicks(&field, text);
        // Typing has already stored the text, so this just goes on to the next row; without it the
        // second text would land in the first row.
        editor.MoveCaretRow(0);
    }

    CAppRun run;
    CReplaceListSet set(run, nullptr, dir.Path());
    set.AddFile(script);
    // The replacements are collected after the script is added and before WriteFiles, which puts
    // them into the copy in the out folder.
    menu->AddReplacements(set);
    ASSERT_EQ(set.WriteFiles(dir.Path() + "/out"), 1);
    std::string decompiled;
    // Compiles the written script and turns the result back into text, so a badly quoted string
    // shows up as a failure here.
    ASSERT_TRUE(
        WindresRoundTrip(windres, dir.Path() + "/out/menu.rc", dir.Path() + "/out", dir.Path(), decompiled))
        << decompiled;
    EXPECT_NE(decompiled.find("&Datei"), std::string::npos) << decompiled;
    EXPECT_NE(decompiled.find("Strg+O"), std::string::npos) << decompiled;
    // A quote inside a string may come back as \" or doubled; both forms stand for the same text,
    // so either is accepted.
    const bool quoteShown = decompiled.find("Sag \\\"Ende\\\"") != std::string::npos ||
                            decompiled.find("Sag \"\"Ende\"\"") != std::string::npos;
    EXPECT_TRUE(quoteShown) << decompiled;
}

// The Chinese texts of an English project's UTF-8 script show as characters in both grids and in the
// preview, with the escape of the item's tab resolved.
TEST_F(MenuEditorTest, TextsKeptInTheScriptsPageShowTheirCharacters) {
    ASSERT_TRUE(project.AddFiles(CAppRun(), {FixturePath("translated/cjk/cjk.rc")}, 0x409,
                                 BinaryParseMode::AnyLanguage));
    ASSERT_EQ(project.GetStore().GetResources(TypeMenu).size(), 1u);
    // The fixture's pointer is set to the loaded menu so that OpenMenu and the helpers work on it;
    // the part pointers stay null here.
    menu = static_cast<CMenuResource*>(project.GetStore().GetResources(TypeMenu).front());
    OpenMenu();
    // The first popup and its first item. With at(), a menu that was read without children fails
    // with an exception instead of reading past the end.
    const CMenuPart* popup = menu->GetRootPopup()->Children.at(0).get();
    const CMenuPart* item = static_cast<const CMenuPopup*>(popup)->Children.at(0).get();
    EXPECT_EQ(Text(Source(), Row(popup)), "文件(&F)");
    // The popup has no translation, so the target grid shows the source, and its characters have
    // to come through there as well.
    EXPECT_EQ(Text(Target(), Row(popup)), "文件(&F)");
    // The grid keeps the tab escape as it is typed in a script, while the preview below has a real
    // tab, which sets the shortcut apart from the text.
    EXPECT_EQ(Text(Source(), Row(item)), "新建(&N)\\tCtrl+N");
    EXPECT_EQ(editor->Preview().ActionOf(popup)->text().toStdString(), "文件(&F)");
    EXPECT_EQ(editor->Preview().ActionOf(item)->text().toStdString(), "新建(&N)\tCtrl+N");
    ASSERT_TRUE(editor->grab().toImage().save(EditorScreenshotFolder() + "/menueditor_cjk.png"));
}
