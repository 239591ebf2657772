// The accelerator editor: the rules of its rows and controls, and the view on a table built in code
// (filling, the key handlers through the controls, the flag commands with their duplicate question, the
// context menu, its opening) with a screenshot.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <set>

#include "editors/acceleditor.h"
#include "editors/acceleditorregistration.h"
#include "editors/stringeditor.h"
#include "host/editoropener.h"
#include "model/accel.h"
#include "parsing/store/resourcestore.h"
#include "platform/core/resstrings.h"
#include "platform/framework/menus.h"
#include "platform/treegrid/sfttree.h"
#include "project/project.h"
#include "resources/stringids.h"
#include "tests/support/apprun.h"
#include "tests/support/fakes.h"
#include "tests/support/openproject.h"
#include "tests/support/qt/screenshots.h"
#include "tests/support/textpieces.h"

namespace {

using H = AccelKeyHandler;
using editorrules::RowPicture;

// Builds accelerator tables in memory, runs the editor's rules on them and compares pieces, cells,
// controls and prompts with the expected values. The plain tests call the rule functions on single
// entries. The fixture tests add entries first, then call Open, which shows the view and fills the
// grid from the table, and only then move the caret, click or choose a key. Questions and messages
// go to the fake prompts, which record each text and give back the scripted answers. The last test
// reaches the view through the opener and a document instead of creating it directly.
CAccelItem* AddEntry(CAccelResource& table, const std::string& id, const std::string& key,
                     const std::string& flags) {
    // The table takes the entry over; the plain pointer handed back is for the test to read and
    // change, and must not be deleted.
    auto* e = table.AddEntry(std::make_unique<CAccelItem>(&table, TextPiece(id)));
    e->SetSourcePieces(TextPiece(key), TextPiece(flags));
    return e;
}

class AccelEditorTest : public ::testing::Test {
protected:
    // The project goes from 0x409 (English, United States) to 0x407 (German, Germany). Target
    // pieces that name a language in these tests use the second value.
    void SetUp() override {
        project.SetProperties("P", "V", "1", 0x409, 0x407);
        // The fixture never deletes the table. It goes to the project's store, and the pointer is
        // kept so that tests can add entries before the view opens.
        table = new CAccelResource(0, TextPiece("IDR_MAIN"));
        project.GetStore().AddResource(table);
    }
    // The view goes first, and the events its end leaves behind are handled while the table, the
    // project and the application still exist.
    void TearDown() override {
        view.reset();
        QApplication::processEvents();
    }
    CAccelItem* Add(const std::string& id, const std::string& key, const std::string& flags) {
        return AddEntry(*table, id, key, flags);
    }
    // The order matters: the view gets its size and its initial update before it is given the
    // table. Entries have to be in the table before this call, because the rows are filled from it
    // here.
    CAccelEditor& Open() {
        view = std::make_unique<CAccelEditor>();
        view->resize(900, 520);
        view->show();
        view->OnInitialUpdate();
        view->resize(900, 420); // the controls follow their anchors
        QApplication::processEvents();
        view->ShowAccelerators(table);
        QApplication::processEvents();
        return *view;
    }
    CSftTree& Grid() { return view->Grid(); }
    std::string Cell(int row, int column) { return Grid().GetCellText(row, column).toStdString(); }
    // Finds a row by its identifier, so that a test need not know the order of the grid. The first
    // match wins; -1 means that no row has the identifier.
    int RowOf(const std::string& id) {
        for (int row = 0; row < Grid().GetRowCount(); ++row)
            if (Cell(row, COL_ID) == id) return row;
        return -1;
    }
    // Drops the old selection, so that the row becomes both the caret row and the only selected
    // one. The view's handler is then called by hand, which loads the controls without relying on
    // a notification from the grid.
    void Caret(int row) {
        Grid().SelectRow(-1, false);
        Grid().SetCaretRow(row);
        Grid().SelectRow(row, true);
        view->OnCaretRowChanged();
    }
    // Needs at least one row, because the first one of the list becomes the caret row. Unlike
    // Caret, it does not call the view's handler itself.
    void SelectRows(std::initializer_list<int> rows) {
        Grid().SelectRow(-1, false);
        for (int row : rows)
            Grid().SelectRow(row, true);
        Grid().SetCaretRow(*rows.begin());
    }
    // Sends a real press and release, so a checkable button changes its own state before the
    // handler runs. The tests of refused changes depend on this: the view has to set the button
    // back.
    void Click(H handler) {
        QAbstractButton* button = view->Button(handler);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QApplication::processEvents();
    }
    // Qt emits activated only when a person picks an item, not when code sets the index, so the
    // signal is sent by hand after the list has moved. The text has to match an item exactly,
    // including case. A failed assertion leaves only this helper, and the test goes on.
    void Choose(const QString& key) {
        QComboBox& list = view->KeyList();
        const int index = list.findText(key);
        ASSERT_GE(index, 0) << key.toStdString();
        list.setCurrentIndex(index);
        emit list.activated(index);
        QApplication::processEvents();
    }
    std::vector<std::string>& Shown() { return app.fakePrompts.shown; }
    // Gives the stored target text, not what the grid shows: it is empty for an untranslated
    // entry, whose target cell shows the source key instead.
    static std::string TargetKey(const CAccelItem* e) { return e->KeyPiece.GetTarget().GetText(); }

    // Members are destroyed in reverse order, so the application outlives the project and the
    // view.
    CTestApp app;
    COpenTestProject project;
    CAccelResource* table = nullptr;
    std::unique_ptr<CAccelEditor> view;
};

} // namespace

TEST(AccelEditorRules, TheKeyListHoldsEachOf157KeysOnce) {
    const std::vector<std::string> items = AccelKeyListItems();
    EXPECT_EQ(items.size(), 157u);
    // A set drops repeated items, so one key listed twice would leave 156 here while the list
    // itself still counted 157.
    EXPECT_EQ(std::set<std::string>(items.begin(), items.end()).size(), 157u);
    for (const char* key : {"0", "9", "A", "Z", "^A", "^Z", "VK_LBUTTON", "VK_F24", "VK_OEM_CLEAR"})
        EXPECT_NE(std::find(items.begin(), items.end(), key), items.end()) << key;
}

// Locked, Finalized and Source = Target need the flag on both pieces, while Leveraged or
// Translated on one piece is enough. Where several fit, Locked goes before Translated and
// Finalized before Leveraged: a key piece with Finalized and Leveraged beside a Finalized flags
// piece shows Finalized. Only the Locked picture makes the row read-only.
TEST(AccelEditorRules, RowLookByTheTwoPieces) {
    CTestApp app;
    CAccelResource table(0, TextPiece("T"));
    const DWORD T = Translated;
    struct Case {
        DWORD key, flags;
        RowPicture picture;
        bool readOnly;
    } const cases[] = {
        {Locked | T, Locked, RowPicture::Locked, true},
        {Locked, 0, RowPicture::Default, false}, // one Locked piece: as unlocked
        {0, 0, RowPicture::Default, false},
        {T | Finalized, T | Finalized, RowPicture::Finalized, false},
        {T | Finalized, T, RowPicture::Translated, false},
        {T | SourceEqualsTarget, T | SourceEqualsTarget, RowPicture::SourceEqualsTarget, false},
        {T | SourceEqualsTarget, T, RowPicture::Translated, false},
        {T | Leveraged, T, RowPicture::Leveraged, false},
        {T | Finalized | Leveraged, T | Finalized, RowPicture::Finalized, false},
        {0, T, RowPicture::Translated, false},
    };
    for (const Case& c : cases) {
        // The look depends on the flags set below, so the entries can share one identifier and
        // key.
        CAccelItem* e = AddEntry(table, "ID", "A", "VIRTKEY");
        e->KeyPiece.SetFlags(c.key);
        e->FlagsPiece.SetFlags(c.flags);
        const editorrules::RowLook look = AccelRowLook(*e);
        EXPECT_EQ(look.picture, c.picture) << c.key << " " << c.flags;
        EXPECT_EQ(look.readOnly, c.readOnly) << c.key << " " << c.flags;
    }
}

// The controls show the target when there is one, otherwise the source: the last case has A as its
// source and shows VK_F2 with NoInvert. An ASCII key with CONTROL is shown in its caret form, so
// "a" becomes "^A" while the Ctrl box stays checked as well. Flags that name no type, such as
// "ALT", count as ASCII.
TEST(AccelEditorRules, TheControlsShowTheCurrentKey) {
    CTestApp app;
    COpenTestProject project;
    project.SetProperties("P", "V", "1", 0x409, 0x407);
    CAccelResource table(0, TextPiece("T"));
    struct Case {
        const char *key, *flags, *targetKey, *targetFlags;
        const char* shown;
        bool control, alt, shift, noInvert;
        AccelKeyType type;
    } const cases[] = {
        {"VK_F1", "VIRTKEY, CONTROL", "", "", "VK_F1", true, false, false, false, AccelKeyType::VirtKey},
        {"a", "ASCII, CONTROL, SHIFT", "", "", "^A", true, false, true, false, AccelKeyType::Ascii},
        {"b", "ALT", "", "", "b", false, true, false, false, AccelKeyType::Ascii},
        {"A", "VIRTKEY", "VK_F2", "VIRTKEY, NOINVERT", "VK_F2", false, false, false, true,
         AccelKeyType::VirtKey},
    };
    for (const Case& c : cases) {
        CAccelItem* e = AddEntry(table, "ID", c.key, c.flags);
        // An empty target key in the case leaves the entry without a target, so that the source
        // pieces are what gets loaded.
        if (*c.targetKey) e->SetTargetPieces(CAppRun(), TextPiece(c.targetKey), TextPiece(c.targetFlags));
        const AccelControlValues v = LoadAccelEntry(*e);
        EXPECT_EQ(v.keyText, c.shown);
        EXPECT_EQ(v.control, c.control) << c.key;
        EXPECT_EQ(v.alt, c.alt) << c.key;
        EXPECT_EQ(v.shift, c.shift) << c.key;
        EXPECT_EQ(v.noInvert, c.noInvert) << c.key;
        EXPECT_EQ(v.type, c.type) << c.key;
    }
}

TEST(AccelEditorRules, UntranslateLeavesAFullyLockedEntryAndClearsBothFlagsOtherwise) {
    CTestApp app;
    COpenTestProject project;
    project.SetProperties("P", "V", "1", 0x409, 0x407);
    CAccelResource table(0, TextPiece("T"));
    CAccelItem* locked = AddEntry(table, "ID_L", "A", "VIRTKEY");
    locked->SetTargetPieces(CAppRun(), TextPiece("B"), TextPiece("VIRTKEY"));
    // Locked only after the target is stored, so that there is a translation for the refused call
    // to leave alone.
    locked->SetLocked(true);
    EXPECT_FALSE(UntranslateAccelEntry(*locked));
    EXPECT_TRUE(locked->KeyPiece.IsTranslated());
    EXPECT_EQ(locked->KeyPiece.GetTarget().GetText(), "B");

    // With one Locked piece the call goes through. The key loses its target "C", but the flags
    // piece ends up with a target text and no Translated flag, so the text alone does not tell
    // whether a piece is translated.
    CAccelItem* half = AddEntry(table, "ID_H", "A", "VIRTKEY");
    half->SetTargetPieces(CAppRun(), TextPiece("C"), TextPiece("VIRTKEY, ALT"));
    half->FlagsPiece.SetLocked(true);
    EXPECT_TRUE(UntranslateAccelEntry(*half));
    EXPECT_EQ(half->KeyPiece.GetTarget().GetText(), "");
    EXPECT_EQ(half->FlagsPiece.GetTarget().GetText(), "VIRTKEY, ALT"); // the Locked piece keeps it
    EXPECT_FALSE(half->KeyPiece.IsTranslated());
    EXPECT_FALSE(half->FlagsPiece.IsTranslated());
}

TEST_F(AccelEditorTest, RowsOfEntriesWithIdentifiersAndTheCaretEntryInTheControls) {
    Add("ID_HELP", "VK_F1", "VIRTKEY, CONTROL");
    Add("", "X", "VIRTKEY"); // no identifier: no row
    CAccelItem* open = Add("ID_OPEN", "o", "ASCII, ALT");
    open->SetTargetPieces(CAppRun(), TextPiece("p", 0x407), TextPiece("ASCII, ALT"));
    Open();
    ASSERT_EQ(Grid().GetRowCount(), 2);
    EXPECT_EQ(Cell(0, COL_ID), "ID_HELP");
    EXPECT_EQ(Cell(0, COL_SOURCE), "Ctrl+VK_F1 ( VIRTKEY )");
    EXPECT_EQ(Cell(0, COL_TARGET), "Ctrl+VK_F1 ( VIRTKEY )"); // no target: the source
    EXPECT_EQ(Cell(1, COL_SOURCE), "Alt+o ( ASCII )");
    EXPECT_EQ(Cell(1, COL_TARGET), "Alt+p ( ASCII )");
    EXPECT_EQ(view->KeyList().count(), 157);
    EXPECT_EQ(view->SourceBox().text(), "Ctrl+VK_F1 ( VIRTKEY )");
    EXPECT_EQ(view->KeyList().currentText(), "VK_F1");
    EXPECT_TRUE(view->Button(H::Control)->isChecked());
    EXPECT_FALSE(view->Button(H::Alt)->isChecked());
    EXPECT_TRUE(view->Button(H::VirtKey)->isChecked());
    // The table holds three entries but the map only two: an entry without an identifier is left
    // out of it, just as it gets no row.
    EXPECT_EQ(view->GetKeyMap().size(), 2u);

    // The source box keeps showing the source key "o", while the key list and the buttons follow
    // the target key "p".
    Caret(1);
    EXPECT_EQ(view->SourceBox().text(), "Alt+o ( ASCII )");
    EXPECT_EQ(view->KeyList().currentText(), "P"); // the list item that begins with the key
    EXPECT_TRUE(view->Button(H::Alt)->isChecked());
    EXPECT_TRUE(view->Button(H::Ascii)->isChecked());
}

// A character typed while the view itself has the focus shows the key list's text in the caret row's
// target cell; the entry does not change.
// A table read from a Russian module of an English project: the source column's title names Russian,
// the target column's the target language.
TEST_F(AccelEditorTest, TheSourceTitleOfATableFromAModuleNamesItsLanguage) {
    // The project's own source language is English, so the Russian title can only come from the
    // language word set on the table here.
    table->SetFromScript(false);
    table->SetBinaryWord(0x0419);
    Add("ID_HELP", "VK_F1", "VIRTKEY, CONTROL");
    Open();
    EXPECT_EQ(Grid().GetColumns()[2].title, "Original Text - Russian");
    EXPECT_EQ(Grid().GetColumns()[3].title, "Translated Text - German (Germany)");
}

TEST_F(AccelEditorTest, ACharacterTypedOnTheViewShowsTheKeyListTextOnly) {
    CAccelItem* help = Add("ID_HELP", "VK_F1", "VIRTKEY, CONTROL");
    Open();
    view->setFocus();
    QTest::keyClick(view.get(), Qt::Key_Q);
    // The cell takes the key list's bare text, without the modifiers and the type in brackets. The
    // Q that was pressed appears nowhere.
    EXPECT_EQ(Cell(0, COL_TARGET), "VK_F1");
    EXPECT_TRUE(TargetKey(help).empty());
    EXPECT_FALSE(help->IsTranslated());
}

// The table is not really empty: its one entry has no identifier and so no row. Without a caret
// row there is nothing to work on, and the entry is read at the end to show that no handler
// reached it.
TEST_F(AccelEditorTest, AnEmptyTableShowsNothingAndTheHandlersDoNothing) {
    Add("", "A", "VIRTKEY");
    Open();
    EXPECT_EQ(Grid().GetRowCount(), 0);
    EXPECT_TRUE(view->SourceBox().text().isEmpty());
    EXPECT_EQ(view->KeyList().currentIndex(), -1);
    for (H h : {H::Control, H::Alt, H::Shift, H::NoInvert, H::Ascii, H::VirtKey}) {
        EXPECT_FALSE(view->Button(h)->isChecked());
        view->RunKeyHandler(h);
    }
    view->Untranslate();
    view->SetSourceEqualsTarget();
    view->ToggleFinalized();
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(TargetKey(table->Entries[0].get()), "");
    EXPECT_FALSE(view->CanToggleFinalized());
    EXPECT_FALSE(view->CanToggleLocked());
}

// The first click stores "VIRTKEY, CONTROL" as a target. The second takes CONTROL out again, which
// leaves the same key and flags as the source, so both target pieces are cleared instead of
// keeping a copy of the source.
TEST_F(AccelEditorTest, ClickingCtrlTwiceOnAnUntranslatedEntryLeavesItUntranslated) {
    CAccelItem* e = Add("ID_HELP", "VK_F1", "VIRTKEY");
    Open();
    Click(H::Control);
    EXPECT_TRUE(e->KeyPiece.IsTranslated());
    EXPECT_EQ(Cell(0, COL_TARGET), "Ctrl+VK_F1 ( VIRTKEY )");
    EXPECT_TRUE(view->Button(H::Control)->isChecked());
    EXPECT_TRUE(table->IsModified());
    Click(H::Control);
    EXPECT_FALSE(e->KeyPiece.IsTranslated());
    EXPECT_FALSE(e->FlagsPiece.IsTranslated());
    EXPECT_EQ(e->FlagsPiece.GetTarget().GetText(), "");
    EXPECT_EQ(Cell(0, COL_TARGET), "VK_F1 ( VIRTKEY )");
    EXPECT_FALSE(view->Button(H::Control)->isChecked());
    EXPECT_TRUE(Shown().empty());
}

TEST_F(AccelEditorTest, RefusedKeysShowTheirMessageAndTheControlsShowTheStoredEntry) {
    Add("ID_FIND", "VK_F3", "VIRTKEY, CONTROL");
    CAccelItem* help = Add("ID_HELP", "VK_F1", "VIRTKEY");
    CAccelItem* letter = Add("ID_LETTER", "a", "ASCII");
    Open();
    Caret(RowOf("ID_HELP"));
    // This click stores a target with the key VK_F1 and CONTROL. With Ctrl kept, choosing VK_F3
    // next asks for exactly the combination that ID_FIND has as its source.
    Click(H::Control); // Ctrl+VK_F1
    Choose("VK_F3");   // Ctrl+VK_F3 belongs to ID_FIND
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0],
              "Accelerator Key \"Ctrl+VK_F3 ( VIRTKEY )\" already used in resource.\nChange not allowed.");
    EXPECT_EQ(TargetKey(help), "VK_F1");
    // The list had already moved to VK_F3 when the change was refused, so the view has to load the
    // stored entry into the controls again.
    EXPECT_EQ(view->KeyList().currentText(), "VK_F1");
    EXPECT_EQ(Cell(RowOf("ID_HELP"), COL_TARGET), "Ctrl+VK_F1 ( VIRTKEY )");

    Caret(RowOf("ID_LETTER"));
    Click(H::Shift); // an ASCII entry takes only Alt
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_EQ(Shown()[1], LoadResString(IDS_ACCEL_ASCII_ONLY_ALT));
    EXPECT_FALSE(view->Button(H::Shift)->isChecked());
    // The entry is of the ASCII type, which takes characters but no VK_ names. The refusal comes
    // from the type, not from a duplicate, and the list returns to "A" for the stored "a".
    Choose("VK_F5");
    ASSERT_EQ(Shown().size(), 3u);
    EXPECT_EQ(Shown()[2], LoadResString(IDS_ACCEL_KEY_NEEDS_VIRTKEY));
    EXPECT_FALSE(letter->IsTranslated());
    EXPECT_EQ(view->KeyList().currentText(), "A");
}

TEST_F(AccelEditorTest, ChoosingTheOwnSourceKeyReturnsToUntranslated) {
    CAccelItem* e = Add("ID_HELP", "VK_F1", "VIRTKEY");
    Open();
    Choose("VK_F2");
    EXPECT_EQ(TargetKey(e), "VK_F2");
    EXPECT_EQ(Cell(0, COL_TARGET), "VK_F2 ( VIRTKEY )");
    // The flags never changed, so with VK_F1 back the whole entry equals its source and the target
    // is dropped, as after a second click on a modifier.
    Choose("VK_F1");
    EXPECT_EQ(TargetKey(e), "");
    EXPECT_FALSE(e->IsTranslated());
    EXPECT_EQ(Cell(0, COL_TARGET), "VK_F1 ( VIRTKEY )");
    EXPECT_TRUE(Shown().empty());
}

// The steps build on each other: each one adds a modifier to the target the step before has
// stored. The words keep a fixed order whatever the order of the clicks, so CONTROL, added last,
// still comes right after VIRTKEY.
TEST_F(AccelEditorTest, TheButtonKeysRunTheHandlers) {
    CAccelItem* e = Add("ID_HELP", "VK_F1", "VIRTKEY");
    Open();
    const std::pair<UINT, const char*> steps[] = {
        {IDC_ACCEL_ALT, "VIRTKEY, ALT"},
        {IDC_ACCEL_SHIFT, "VIRTKEY, ALT, SHIFT"},
        {IDC_ACCEL_NOINVERT, "VIRTKEY, ALT, SHIFT, NOINVERT"},
        {IDC_ACCEL_CTRL, "VIRTKEY, CONTROL, ALT, SHIFT, NOINVERT"},
    };
    // An action that is switched off ignores trigger(), so the states are brought up to date
    // before the first one is used.
    view->Actions().UpdateAll(); // as the idle time does
    for (const auto& [id, flags] : steps) {
        QAction* action = view->Actions().Find(id);
        ASSERT_NE(action, nullptr) << id;
        action->trigger();
        EXPECT_EQ(e->FlagsPiece.GetTarget().GetText(), flags);
    }
}

TEST_F(AccelEditorTest, UntranslateAndSourceEqualsTargetAskBeforeADuplicate) {
    CAccelItem* open = Add("ID_OPEN", "O", "VIRTKEY, CONTROL");
    CAccelItem* other = Add("ID_OTHER", "P", "VIRTKEY, CONTROL");
    CAccelItem* save = Add("ID_SAVE", "S", "VIRTKEY, CONTROL");
    CAccelItem* locked = Add("ID_LOCKED", "L", "VIRTKEY, CONTROL");
    CAccelItem* mail = Add("ID_MAIL", "M", "VIRTKEY, CONTROL");
    // Ctrl+O went to ID_OTHER and Ctrl+M to the Locked ID_LOCKED.
    const std::pair<CAccelItem*, const char*> targets[] = {
        {open, "Q"}, {other, "O"}, {save, "T"}, {locked, "M"}, {mail, "N"}};
    for (const auto& [entry, key] : targets)
        entry->SetTargetPieces(CAppRun(), TextPiece(key, 0x407), TextPiece("VIRTKEY, CONTROL", 0x407));
    // Locked after its target is stored. From here on it holds Ctrl+M, the source key of ID_MAIL,
    // and will not give it up.
    locked->SetLocked(true);
    Open();

    // Back to its source key ID_OPEN would take ID_OTHER's key: No leaves that row only; ID_MAIL asks
    // again and goes on with Yes.
    SelectRows({RowOf("ID_OPEN"), RowOf("ID_OTHER"), RowOf("ID_SAVE"), RowOf("ID_LOCKED"), RowOf("ID_MAIL")});
    // ID_OPEN wants O while ID_OTHER still holds it, so it takes the No and keeps Q. ID_OTHER and
    // ID_SAVE go back to P and S, which are free, and use up no answer. ID_MAIL wants M, held by
    // the Locked entry, and takes the Yes.
    app.fakePrompts.answers = {IDNO, IDYES};
    view->Untranslate();
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_EQ(Shown()[0], LoadResString(IDS_ACCEL_DUPLICATE_QUESTION));
    EXPECT_EQ(TargetKey(open), "Q");
    EXPECT_FALSE(other->IsTranslated());
    EXPECT_FALSE(save->IsTranslated());
    EXPECT_FALSE(mail->IsTranslated());
    EXPECT_EQ(TargetKey(locked), "M"); // a fully Locked entry keeps its translation
    EXPECT_TRUE(locked->KeyPiece.IsTranslated());
    EXPECT_EQ(Cell(RowOf("ID_LOCKED"), COL_TARGET), "Ctrl+M ( VIRTKEY )");
    EXPECT_EQ(Cell(RowOf("ID_OTHER"), COL_TARGET), "Ctrl+P ( VIRTKEY )");
    // After the Yes two rows show the same key, Ctrl+M: the question warns of a duplicate but does
    // not rule it out, unlike the key handlers, which refuse one.
    EXPECT_EQ(Cell(RowOf("ID_MAIL"), COL_TARGET), "Ctrl+M ( VIRTKEY )");

    // Source = Target on one row: ID_OTHER holds Ctrl+O again, so ID_OPEN asks; Yes changes it.
    other->SetTargetPieces(CAppRun(), TextPiece("O", 0x407), TextPiece("VIRTKEY, CONTROL", 0x407));
    // Moving the caret also reduces the selection to this row, so the command below works on one
    // entry and one answer is enough.
    Caret(RowOf("ID_OPEN"));
    app.fakePrompts.answers = {IDYES};
    view->SetSourceEqualsTarget();
    ASSERT_EQ(Shown().size(), 3u);
    // Unlike Untranslate, this command writes the source key into the target and marks it, so the
    // target text is "O" and not empty.
    EXPECT_EQ(TargetKey(open), "O");
    EXPECT_TRUE(open->IsSourceEqualsTarget());
    EXPECT_EQ(Cell(RowOf("ID_OPEN"), COL_TARGET), "Ctrl+O ( VIRTKEY )");
    EXPECT_EQ(AccelRowLook(*open).picture, RowPicture::SourceEqualsTarget);
}

// The states build on each other: a modifier click translates the entry, which makes Finalized
// available, and the lock comes on top of that. The Locked picture then hides the Finalized one,
// although both pieces are still Finalized.
TEST_F(AccelEditorTest, FinalizedAndLockFollowTheCaretRowAndTheClipboardEntriesAreDisabled) {
    CAccelItem* e = Add("ID_HELP", "VK_F1", "VIRTKEY");
    Open();
    EXPECT_FALSE(view->CanToggleFinalized()); // not translated
    Click(H::Alt);
    EXPECT_TRUE(view->CanToggleFinalized());
    view->ToggleFinalized();
    EXPECT_TRUE(e->KeyPiece.IsFinalized() && e->FlagsPiece.IsFinalized());
    view->ToggleLocked();
    EXPECT_TRUE(IsAccelFullyLocked(*e));
    EXPECT_EQ(AccelRowLook(*e).picture, RowPicture::Locked);
    Click(H::Shift); // both pieces Locked: no change, no message
    EXPECT_EQ(e->FlagsPiece.GetTarget().GetText(), "VIRTKEY, ALT");
    EXPECT_TRUE(Shown().empty());

    std::unique_ptr<CContextMenu> menu = view->MakeContextMenu();
    ASSERT_NE(menu->GetMenu(), nullptr);
    // Counts the items that were recognised, because the loop alone would also pass on a menu that
    // lacks them. Four clipboard items and two commands make 6.
    int checked = 0;
    for (QAction* action : menu->GetMenu()->actions()) {
        const QString text = action->text();
        if (text.contains("Cu&t") || text.contains("&Copy") || text.contains("&Paste") ||
            text.contains("&Delete")) {
            EXPECT_FALSE(action->isEnabled()) << text.toStdString();
            ++checked;
        }
        // Both commands stay enabled although the caret entry is fully Locked at this point.
        if (text.contains("&Untranslate") || text.contains("&Finalized")) {
            EXPECT_TRUE(action->isEnabled()) << text.toStdString();
            ++checked;
        }
    }
    EXPECT_EQ(checked, 6);
}

// The rows are chosen for their different looks: untranslated, translated, Locked and Finalized.
// The caret is on a translated row, so that the controls show a target that differs from its
// source. The test itself compares nothing.
TEST_F(AccelEditorTest, Screenshot) {
    Add("ID_FILE_OPEN", "O", "VIRTKEY, CONTROL");
    CAccelItem* save = Add("ID_FILE_SAVE", "S", "VIRTKEY, CONTROL");
    save->SetTargetPieces(CAppRun(), TextPiece("P", 0x407), TextPiece("VIRTKEY, CONTROL, SHIFT", 0x407));
    CAccelItem* help = Add("ID_HELP", "VK_F1", "VIRTKEY");
    help->SetTargetPieces(CAppRun(), TextPiece("VK_F1", 0x407), TextPiece("VIRTKEY", 0x407));
    help->SetLocked(true);
    CAccelItem* quit = Add("ID_APP_EXIT", "x", "ASCII, ALT");
    quit->SetTargetPieces(CAppRun(), TextPiece("b", 0x407), TextPiece("ASCII, ALT", 0x407));
    quit->SetFinalized(true);
    Add("ID_EDIT_UNDO", "VK_BACK", "VIRTKEY, ALT");
    Open();
    Caret(RowOf("ID_FILE_SAVE"));
    testshots::Save(*view, "editors", "acceleditor");
}

TEST(AccelEditorOpening, AnAcceleratorTableOpensInTheEditorOnce) {
    CTestApp app;
    COpenTestProject project;
    project.SetProperties("P", "V", "1", 0x409, 0x407);
    auto* table = new CAccelResource(0, TextPiece("IDR_MAIN"));
    AddEntry(*table, "ID_HELP", "VK_F1", "VIRTKEY");
    project.GetStore().AddResource(table);
    CWinApp winApp;
    CMDIFrameWnd frame;
    winApp.SetMainWnd(&frame);
    frame.resize(900, 600);
    frame.show();
    // The opener asks for the project through the function each time it needs it. The editor has
    // to be registered before a table is opened.
    CEditorOpener opener(winApp, [&] { return &project; });
    RegisterAcceleratorEditor(opener);
    CResourceDoc* document = opener.OpenResource(table, nullptr);
    ASSERT_NE(document, nullptr);
    auto* view = dynamic_cast<CAccelEditor*>(document->GetFirstView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetResource(), table);
    EXPECT_EQ(view->Grid().GetRowCount(), 1);
    // Opening the same table again gives back the document that is already open, not a second one.
    EXPECT_EQ(opener.OpenResource(table, nullptr), document);
    // The documents are closed, and the events that follow are handled, before the opener, the
    // frame and the project go out of scope, since the open view still shows a table of that
    // project.
    for (const auto& t : winApp.GetDocTemplates())
        t->CloseAllDocuments();
    QApplication::processEvents();
}
