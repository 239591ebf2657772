/*
 * Operates the two language dialogs directly, without a modal loop: a test creates the dialog,
 * works its controls, calls OnOK or OnCancel and reads the result from the dialog. Each test first
 * sets up a language list, which fills the boxes. The checks cover how parse modes map to the
 * check boxes and back, what is selected on opening, LCIDs that the list does not hold, and what
 * cancelling gives back.
 */
#include <QCheckBox>
#include <QComboBox>

#include "project/ui/selectlanguagesdialog.h"
#include "project/ui/selectlciddialog.h"
#include "tests/project_ui/choosertest.h"
#include "tests/support/fakes.h"

namespace {

// The row of the LCID, or -1 if the box does not hold it.
int IndexOf(QComboBox* box, LCID lcid) {
    return box->findData(uint(lcid));
}

} // namespace

// ---- Select LCID to Parse
// ----------------------------------------------------------------------------------

TEST(SelectLcidDialog, ModesSetTheBoxesAndTheBoxesGiveTheMode) {
    const CTestLanguageList languages;
    struct Case {
        int mode;
        bool ignoreLanguage, ignoreSub, listEnabled;
    };
    // Mode 0 ignores the language and turns off the list and the sublanguage box, 1 ignores
    // sublanguages and 2 ignores nothing. The unknown mode 7 opens like 2 and comes back as 2.
    for (Case c : {Case{0, true, false, false}, Case{1, false, true, true}, Case{2, false, false, true},
                   Case{7, false, false, true}}) {
        CSelectLcidDialog dlg(1033, static_cast<BinaryParseMode>(c.mode));
        dlg.Create();
        EXPECT_EQ(dlg.GetIgnoreLanguageBox()->isChecked(), c.ignoreLanguage) << c.mode;
        EXPECT_EQ(dlg.GetIgnoreSublanguagesBox()->isChecked(), c.ignoreSub) << c.mode;
        EXPECT_EQ(dlg.GetLanguageBox()->isEnabled(), c.listEnabled) << c.mode;
        EXPECT_EQ(dlg.GetIgnoreSublanguagesBox()->isEnabled(), c.listEnabled) << c.mode;
        if (c.mode == 0) choosertest::Screenshot(dlg, "select_lcid");
        dlg.OnOK();
        EXPECT_EQ(static_cast<int>(dlg.GetParseMode()), c.mode == 7 ? 2 : c.mode);
    }
}

TEST(SelectLcidDialog, UncheckingIgnoreLanguageEnablesTheListAndBothBoxesGiveModeZero) {
    const CTestLanguageList languages;
    CSelectLcidDialog dlg(1033, BinaryParseMode::AnyLanguage);
    dlg.Create();
    // click() acts as the user does and emits clicked, which setChecked would not.
    dlg.GetIgnoreLanguageBox()->click();
    EXPECT_TRUE(dlg.GetLanguageBox()->isEnabled());
    EXPECT_TRUE(dlg.GetIgnoreSublanguagesBox()->isEnabled());
    dlg.GetIgnoreSublanguagesBox()->click();
    // The comma makes OnOK run before the mode is read.
    EXPECT_EQ((dlg.OnOK(), dlg.GetParseMode()), BinaryParseMode::PrimaryLanguage);

    CSelectLcidDialog both(1033, BinaryParseMode::PrimaryLanguage);
    both.Create();
    // Now both boxes are checked, and ignoring the language wins over ignoring sublanguages.
    both.GetIgnoreLanguageBox()->click();
    both.OnOK();
    EXPECT_EQ(both.GetParseMode(), BinaryParseMode::AnyLanguage);
}

TEST(SelectLcidDialog, ListIsSortedByNameAndSelectsTheLcid) {
    const CTestLanguageList languages;
    CSelectLcidDialog dlg(1036, BinaryParseMode::ExactLanguage);
    dlg.Create();
    QComboBox* box = dlg.GetLanguageBox();
    ASSERT_EQ(box->count(), int(languages.GetCount()));
    // Compares neighbours with the locale's order; equal names may stand side by side.
    for (int i = 1; i < box->count(); ++i)
        EXPECT_LE(box->itemText(i - 1).localeAwareCompare(box->itemText(i)), 0) << i;
    EXPECT_EQ(box->currentIndex(), IndexOf(box, 1036));

    // An LCID that is not in the list selects no row, yet OK hands it back unchanged.
    CSelectLcidDialog unknown(0x7777, BinaryParseMode::ExactLanguage);
    unknown.Create();
    EXPECT_EQ(unknown.GetLanguageBox()->currentIndex(), -1);
    unknown.OnOK();
    EXPECT_EQ(unknown.m_lcid, LCID(0x7777));
}

TEST(SelectLcidDialog, CancelGivesBackTheInputs) {
    const CTestLanguageList languages;
    CSelectLcidDialog dlg(1033, BinaryParseMode::PrimaryLanguage);
    dlg.Create();
    QComboBox* box = dlg.GetLanguageBox();
    box->setCurrentIndex(IndexOf(box, 1031));
    // Setting the index in code does not emit activated, which Qt sends only for a user's choice,
    // so it is emitted by hand here and in the tests below.
    emit box->activated(box->currentIndex());
    // The choice reaches m_lcid at once, before OK, so cancelling has to put back 1033 as well as
    // the mode.
    EXPECT_EQ(dlg.m_lcid, LCID(1031));
    dlg.GetIgnoreLanguageBox()->click();
    dlg.OnCancel();
    EXPECT_EQ(dlg.result(), IDCANCEL);
    EXPECT_EQ(dlg.m_lcid, LCID(1033));
    EXPECT_EQ(dlg.GetParseMode(), BinaryParseMode::PrimaryLanguage);
}

// ---- Select languages
// ------------------------------------------------------------------------------------------

TEST(SelectLanguagesDialog, EqualLanguagesShowTheMessageAndStayOpen) {
    CTestApp app;
    app.languageList.LoadDefaults();
    CSelectLanguagesDialog dlg;
    dlg.SetSourceLcid(1031);
    dlg.Create();
    choosertest::Screenshot(dlg, "select_languages");
    QComboBox* target = dlg.GetTargetBox();
    // No target was set, so the dialog proposes 1036.
    EXPECT_EQ(target->currentIndex(), IndexOf(target, 1036));
    target->setCurrentIndex(IndexOf(target, 1031));
    emit target->activated(target->currentIndex());
    // Source and target are both 1031 now, so OK is refused and the dialog can be corrected and
    // confirmed again.
    dlg.OnOK();
    ASSERT_EQ(app.fakePrompts.shown.size(), 1u);
    EXPECT_EQ(app.fakePrompts.shown[0],
              "Source LCID and target LCID can not be the same.\nPlease choose different LCID values.");
    EXPECT_TRUE(dlg.isVisible());
    target->setCurrentIndex(IndexOf(target, 1034));
    emit target->activated(target->currentIndex());
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), IDOK);
    EXPECT_EQ(dlg.GetSourceLcid(), LCID(1031));
    EXPECT_EQ(dlg.GetTargetLcid(), LCID(1034));
}

TEST(SelectLanguagesDialog, CancelGivesZeroAndAnUnlistedPairComesBackUnchanged) {
    CTestApp app;
    app.languageList.LoadDefaults();
    CSelectLanguagesDialog cancelled;
    cancelled.Create();
    cancelled.OnCancel();
    // Cancelling gives 0 for both languages, even for the proposed defaults.
    EXPECT_EQ(cancelled.GetSourceLcid(), 0u);
    EXPECT_EQ(cancelled.GetTargetLcid(), 0u);

    CSelectLanguagesDialog unlisted;
    unlisted.SetSourceLcid(0x7001);
    unlisted.SetTargetLcid(0x7002);
    // Locking turns off the source box alone; the target can still be chosen.
    unlisted.LockSource(true);
    unlisted.Create();
    EXPECT_EQ(unlisted.GetSourceBox()->currentIndex(), -1);
    EXPECT_EQ(unlisted.GetTargetBox()->currentIndex(), -1);
    EXPECT_FALSE(unlisted.GetSourceBox()->isEnabled());
    EXPECT_TRUE(unlisted.GetTargetBox()->isEnabled());
    unlisted.OnOK();
    EXPECT_EQ(unlisted.result(), IDOK);
    EXPECT_EQ(unlisted.GetSourceLcid(), LCID(0x7001));
    EXPECT_EQ(unlisted.GetTargetLcid(), LCID(0x7002));
}

TEST(SelectLanguagesDialog, AnEntryWithoutSublanguageIsCompletedAndReselected) {
    CTestApp app;
    app.languageList.LoadDefaults();
    // The entry has a primary language but sublanguage 0. The sublanguage starts at bit 10 of an
    // LCID, so completing 0x0077 with sublanguage 1 adds 0x0400 and gives 0x0477.
    app.languageList.Add({0x0077, 0, "Tahoma", "Neutral test language", "XX"});
    for (LCID opened : {LCID(0x0077), LCID(0x0477)}) {
        CSelectLanguagesDialog dlg;
        dlg.SetTargetLcid(opened);
        dlg.Create();
        QComboBox* target = dlg.GetTargetBox();
        // Both forms select the same row: 0x0477 is not in the list itself, but is found again
        // through its entry 0x0077.
        EXPECT_EQ(target->currentIndex(), IndexOf(target, 0x0077)) << opened;
        emit target->activated(target->currentIndex());
        dlg.OnOK();
        EXPECT_EQ(dlg.GetTargetLcid(), LCID(0x0477));
    }
    // Takes out the entry added above, which is the last one.
    app.languageList.RemoveAt(app.languageList.GetCount() - 1);
}
