// The Find & Replace and Interactive Replace dialogs, headless: the input checks and their order against
// the histories, the Replace with / Look in interplay, the history lists in the profile, the status boxes,
// and screenshots of both dialogs.
#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "host/checklist.h"
#include "platform/registry/profile.h"
#include "platform/registry/registry.h"
#include "shell/findreplacedialog.h"
#include "shell/historycombo.h"
#include "shell/interactivereplacedialog.h"
#include "tests/shell/shelltest.h"
#include "tests/support/qt/screenshots.h"

namespace {

// Exercises the find dialog and the interactive replace dialog by calling their handlers and
// clicking their widgets from code, then compares what they leave behind. Outcomes are read from
// the widgets, from the messages collected in app.fakePrompts.shown and from the history sections
// of the profile. The fixture gives each find test its own registry, application and created
// dialog, so histories do not carry over between tests. The interactive replace tests build their
// own dialog and hand it the match before Create, because the fields and boxes are checked right
// after creation.
class FindReplaceDialogTest : public ::testing::Test {
protected:
    void SetUp() override { dialog.Create(); }
    // A value that does not exist comes back as "(none)", so a test can tell a dropped entry from
    // one stored with other text.
    static std::string Entry(const char* section, int i) {
        return GetProfileString(section, CHistoryCombo::EntryName(i), "(none)");
    }
    // Gives -1 when the section has no NumObjs value. That separates a history never written (-1)
    // from one written with no entries (0).
    static int Count(const char* section) { return int(GetProfileInt(section, "NumObjs", -1)); }
    void UncheckAllTypes() {
        for (int i = 0; i < dialog.TypeList()->count(); ++i)
            dialog.TypeList()->item(i)->setCheckState(Qt::Unchecked);
    }

    // Members are built in this order and destroyed in reverse, so the registry outlives both the
    // application and the dialog that use it.
    shelltest::ScopedRegistry registry;
    CTestApp app;
    CDlgFindReplace dialog;
};

} // namespace

TEST_F(FindReplaceDialogTest, StartsOnSourceWithEveryTextKindChecked) {
    EXPECT_TRUE(dialog.Radio(CDlgFindReplace::IDC_LOOK_IN_SOURCE)->isChecked());
    EXPECT_FALSE(dialog.Check(CDlgFindReplace::IDC_REPLACE_WITH)->isChecked());
    EXPECT_FALSE(dialog.Check(CDlgFindReplace::IDC_IGNORE_HOTKEYS)->isChecked());
    // isHidden reports the hide flag of this one widget. isVisible would also be false merely
    // because the parent window is not on screen.
    EXPECT_TRUE(dialog.Check(CDlgFindReplace::IDC_WHOLE_WORD)->isHidden());
    EXPECT_FALSE(dialog.ReplaceCombo()->isEnabled());
    EXPECT_FALSE(dialog.Button(CDlgFindReplace::IDC_REPLACE_ALL)->isEnabled());
    EXPECT_TRUE(dialog.Button(CDlgFindReplace::IDC_FIND)->isEnabled());
    std::string types;
    GetCheckedList(*dialog.TypeList(), types);
    // The checked list is compared as a set of type numbers, so the order inside the string does
    // not matter.
    EXPECT_EQ(ParseFindTypes(types), (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
    testshots::Save(dialog, "findreplace", "find_replace_dialog");
}

TEST_F(FindReplaceDialogTest, InputChecksKeepTheDialogOpen) {
    // an empty find text: 3193, and no history is written
    dialog.OnFind();
    // The size is asserted before the element is read; without that, a missing message would index
    // past the end of the list.
    ASSERT_EQ(app.fakePrompts.shown.size(), 1u);
    EXPECT_EQ(app.fakePrompts.shown[0],
              "You cannot perform a find or replace on empty text. Please enter the "
              "characters you want to find or replace.");
    // Still -1: the empty text is rejected before either history is stored.
    EXPECT_EQ(Count(CDlgFindReplace::kFindSection), -1);
    EXPECT_EQ(dialog.GetAction(), CDlgFindReplace::Action::None);

    // no type checked: both histories are written first, then 3450
    dialog.FindCombo()->setEditText("Cancel");
    UncheckAllTypes();
    dialog.OnFind();
    ASSERT_EQ(app.fakePrompts.shown.size(), 2u);
    EXPECT_EQ(app.fakePrompts.shown[1], "Please select one or more resource types to find or replace in.");
    EXPECT_EQ(Count(CDlgFindReplace::kFindSection), 1);
    EXPECT_EQ(Entry(CDlgFindReplace::kFindSection, 0), "Cancel");
    // Zero rather than -1: the replace history was written too, but its empty text made no entry.
    EXPECT_EQ(Count(CDlgFindReplace::kReplaceSection), 0);
    EXPECT_EQ(dialog.GetAction(), CDlgFindReplace::Action::None);

    // With one type checked again the same find text passes both checks, so the action, the dialog
    // result and the request are all filled.
    dialog.TypeList()->item(0)->setCheckState(Qt::Checked);
    dialog.OnFind();
    EXPECT_EQ(dialog.GetAction(), CDlgFindReplace::Action::Find);
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_EQ(dialog.GetRequest().findText, "Cancel");
    EXPECT_EQ(ParseFindTypes(dialog.GetRequest().types).size(), 1u);
}

TEST_F(FindReplaceDialogTest, ReplaceWithKeepsLookInOnTarget) {
    QCheckBox* replaceWith = dialog.Check(CDlgFindReplace::IDC_REPLACE_WITH);
    QRadioButton* source = dialog.Radio(CDlgFindReplace::IDC_LOOK_IN_SOURCE);
    QRadioButton* target = dialog.Radio(CDlgFindReplace::IDC_LOOK_IN_TARGET);
    // click runs the handlers a user's click would. setChecked would change the state without
    // emitting clicked.
    replaceWith->click();
    EXPECT_TRUE(target->isChecked());
    EXPECT_TRUE(dialog.ReplaceCombo()->isEnabled());
    EXPECT_TRUE(dialog.Button(CDlgFindReplace::IDC_REPLACE)->isEnabled());
    EXPECT_TRUE(dialog.Button(CDlgFindReplace::IDC_REPLACE_ALL)->isEnabled());
    EXPECT_FALSE(dialog.Button(CDlgFindReplace::IDC_FIND)->isEnabled());
    // A click on a radio button normally moves the check to it, so the dialog has to put it back
    // on the target and explain why.
    source->click();
    EXPECT_TRUE(target->isChecked());
    ASSERT_EQ(app.fakePrompts.shown.size(), 1u);
    EXPECT_EQ(app.fakePrompts.shown[0], "You can only perform replacements in the translated text.");
    // Switching Replace with off also returns Look in to the source, although the target was the
    // last one checked.
    replaceWith->click();
    EXPECT_TRUE(source->isChecked());
    EXPECT_FALSE(dialog.ReplaceCombo()->isEnabled());
    EXPECT_TRUE(dialog.Button(CDlgFindReplace::IDC_FIND)->isEnabled());
    // The source is allowed again now, so the message count stays at the one from the refused
    // click.
    source->click();
    EXPECT_EQ(app.fakePrompts.shown.size(), 1u);
}

TEST_F(FindReplaceDialogTest, HistoryIsNewestFirstCappedAndReadBack) {
    // a full history as an earlier run left it: "find 19" newest, "find 0" oldest
    const char* find = CDlgFindReplace::kFindSection;
    // The values are written straight to the profile before a second dialog is made, since the
    // fixture's own dialog was already created on an empty history.
    WriteProfileInt(find, "NumObjs", CHistoryCombo::kMaxEntries);
    for (int i = 0; i < CHistoryCombo::kMaxEntries; ++i)
        WriteProfileString(find, CHistoryCombo::EntryName(i), "find " + std::to_string(19 - i));
    CDlgFindReplace again;
    again.Create();
    ASSERT_EQ(again.FindCombo()->count(), CHistoryCombo::kMaxEntries);
    EXPECT_EQ(again.FindCombo()->itemText(0), "find 19");

    again.Check(CDlgFindReplace::IDC_REPLACE_WITH)->click();
    again.ReplaceCombo()->setEditText("with");
    for (const char* text : {"find 20", "find 5"}) { // a new text drops the oldest; a repeated one moves up
        again.FindCombo()->setEditText(text);
        for (int i = 0; i < again.TypeList()->count(); ++i)
            again.TypeList()->item(i)->setCheckState(Qt::Unchecked); // the dialog stays open
        // With no type checked OnReplaceAll stops at the type check, which comes after the
        // histories are stored. The difference of 2 is therefore one write for the find list and
        // one for the replace list.
        const std::size_t writes = GetProfileStore().WriteCount();
        again.OnReplaceAll();
        // Each list goes to the settings file in one write (the file is flushed at every write).
        EXPECT_EQ(GetProfileStore().WriteCount() - writes, 2u) << text;
    }
    EXPECT_EQ(Count(find), CHistoryCombo::kMaxEntries);
    const std::vector<std::string> expected = {"find 5", "find 20", "find 19"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Entry(find, i), expected[std::size_t(i)]) << i;
    // The list starts as 19 down to 0. "find 20" pushes out "find 0", then "find 5" moves from the
    // middle to the front, giving 5, 20, 19 to 6, 4 to 1. That is still 20 entries, so index 19
    // holds "find 1" and index 20 does not exist.
    EXPECT_EQ(Entry(find, 19), "find 1");
    EXPECT_EQ(Entry(find, 20), "(none)");
    // the value names keep their backslash
    EXPECT_EQ(GetProfileString(find, "StrObj \\1"), "find 20");
    // Both rounds stored the same replace text, and a repeated text does not make a second entry.
    EXPECT_EQ(Count(CDlgFindReplace::kReplaceSection), 1);
    EXPECT_EQ(Entry(CDlgFindReplace::kReplaceSection, 0), "with");
}

TEST(InteractiveReplaceDialog, StatusBoxesSetFlagsAndGovernTargetAndReplaceAll) {
    CTestApp app;
    CDlgInteractiveReplace dialog;
    dialog.SetMatch(u"&Cancel", u"&Abort", 0);
    dialog.Create();
    EXPECT_EQ(dialog.Edit(CDlgInteractiveReplace::IDC_SOURCE_TEXT)->toPlainText(), "&Cancel");
    EXPECT_TRUE(dialog.Edit(CDlgInteractiveReplace::IDC_SOURCE_TEXT)->isReadOnly());
    EXPECT_EQ(dialog.Edit(CDlgInteractiveReplace::IDC_TARGET_TEXT)->toPlainText(), "&Abort");
    testshots::Save(dialog, "findreplace", "interactive_replace_dialog");
    QWidget* target = dialog.Edit(CDlgInteractiveReplace::IDC_TARGET_TEXT);
    QWidget* replaceAll = dialog.Button(CDlgInteractiveReplace::IDC_REPLACE_ALL);
    // Each box is paired with the one status bit it must set.
    const std::pair<int, DWORD> boxes[] = {
        {CDlgInteractiveReplace::IDC_LOCKED, Locked},
        {CDlgInteractiveReplace::IDC_SOURCE_EQUALS_TARGET, SourceEqualsTarget},
        {CDlgInteractiveReplace::IDC_FINALIZED, Finalized}};
    for (const auto& [id, flag] : boxes) {
        dialog.Check(id)->click();
        // Compared for equality, not by mask, so a box that set a second bit would fail. The
        // second click must bring the status back to 0, which is also the starting point for the
        // next box.
        EXPECT_EQ(dialog.GetStatus(), flag) << id;
        EXPECT_FALSE(target->isEnabled()) << id;
        EXPECT_FALSE(replaceAll->isEnabled()) << id;
        dialog.Check(id)->click();
        EXPECT_EQ(dialog.GetStatus(), 0u) << id;
        EXPECT_TRUE(target->isEnabled()) << id;
        EXPECT_TRUE(replaceAll->isEnabled()) << id;
    }
    // the edited proposal and the result of Find Next
    dialog.Edit(CDlgInteractiveReplace::IDC_TARGET_TEXT)->setPlainText("Ab&ort");
    dialog.OnFindNext();
    EXPECT_EQ(dialog.GetResult(), CDlgInteractiveReplace::ResultFindNext);
    EXPECT_EQ(dialog.GetProposed(), u"Ab&ort");
}

TEST(InteractiveReplaceDialog, PresetBoxesStartChecked) {
    CTestApp app;
    CDlgInteractiveReplace dialog;
    dialog.SetMatch(u"a", u"b", Finalized | Translated);
    dialog.Create();
    EXPECT_TRUE(dialog.Check(CDlgInteractiveReplace::IDC_FINALIZED)->isChecked());
    EXPECT_FALSE(dialog.Check(CDlgInteractiveReplace::IDC_LOCKED)->isChecked());
    // The preset Finalized box locks the target text at creation, without any click.
    EXPECT_FALSE(dialog.Edit(CDlgInteractiveReplace::IDC_TARGET_TEXT)->isEnabled());
    // The Translated bit given to SetMatch does not come back; only Finalized does.
    EXPECT_EQ(dialog.GetStatus(), DWORD(Finalized));
}
