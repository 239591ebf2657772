// The Options dialog window, its pages, the Locale Details dialog and the filter dialog, driven headless.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <cstdlib>
#include <map>
#include <set>

#include "model/languagelist.h"
#include "model/settingswitches.h"
#include "platform/registry/profile.h"
#include "project/ui/fieldorderdialog.h"
#include "project/ui/filtersettingswindow.h"
#include "shell/glossaryfieldsopener.h"
#include "shell/localedetails.h"
#include "shell/optfontspage.h"
#include "shell/optionswindow.h"
#include "tests/shell/optionstest.h"

namespace {

// Fixture for the whole file. The registry member is declared before the application object, so
// the private file is open while that object is built and lives until after it is destroyed. A
// test works on three layers, which its checks keep apart: the controls of a window, the members
// of the COptionsStore behind them, and the profile section that is written on OK.
class OptionsWindowTest : public ::testing::Test {
protected:
    // Runs before each test. The QApplication has to exist before a test builds its first widget,
    // and the program folder has to be set before a store is built, since the default Folder value
    // is taken from it. The options section is emptied so that a store starts from defaults unless
    // the test writes values itself.
    void SetUp() override {
        optionstest::EnsureApplication();
        app.programFolder = "/opt/tramvik/";
        DeleteProfileSection(kOptionsSection);
        // EnumerateFamilies is static, so a change outlives the test that makes it; setting it
        // here again gives each test the same three families whatever ran before. The numbers are
        // character sets, and their order counts: the first one listed is the fallback when a
        // family lacks the wanted set.
        CLocaleDetailsDialog::EnumerateFamilies = [] {
            return std::vector<CFontFamilyEntry>{
                {"Tahoma", {0, 238, 204}}, {"Arial", {0, 161, 177}}, {"Noto Sans CJK", {128, 134}}};
        };
    }
    // Drops the languages a test added to the list, which the fonts page edits in place.
    void TearDown() override { app.languageList.LoadDefaults(); }
    optionstest::PrivateRegistry registry;
    CTestApp app;
};

// Types keys into a widget as the keyboard would.
void KeyClick(QWidget* w, int key, const QString& text = {}) {
    // sendEvent delivers the press before it returns, so the caller can check the result on its
    // next line without running an event loop. The key code and the text are separate: a key such
    // as Backspace comes with empty text.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}
// Sends one press and release per character. Qt's key codes for Latin letters are the upper-case
// ones, so 'a' goes out as key 'A' with the text "a", and the widget still sees the case that was
// typed.
void KeyClicks(QWidget* w, const QString& text) {
    for (QChar c : text)
        KeyClick(w, c.toUpper().unicode(), QString(c));
}

void Click(QAbstractButton* b) {
    // A fatal assertion leaves only this helper, not the test that called it. It prevents the null
    // dereference below, and the calling test runs on.
    ASSERT_NE(b, nullptr);
    // click() does nothing on a disabled button, so a test that clicks also depends on the button
    // being enabled at that moment.
    b->click();
}

// Accepts an untouched window and compares the profile with the store value by value, then pins a
// few values as literals, so that a wrong default shared by store and profile would still show.
TEST_F(OptionsWindowTest, OkOnAnEmptyProfileWritesEveryValueAndTheProjectDefaults) {
    COptionsStore store;
    COptionsWindow window(store);
    window.show();
    window.accept();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    // The LCID values are kept as profile integers and are read as such; the others are strings.
    // The defaults "<absent>" and -1 tell a value that was never written from one written empty,
    // as Project and Vendor are here.
    for (const std::string& name : store.ValueNames()) {
        if (name.ends_with("LCID"))
            EXPECT_EQ(std::to_string(GetProfileInt(kOptionsSection, name, -1)), store.GetValue(name)) << name;
        else
            EXPECT_EQ(GetProfileString(kOptionsSection, name, "<absent>"), store.GetValue(name)) << name;
    }
    EXPECT_EQ(GetProfileString(kOptionsSection, "RC Parser"), "11110");
    EXPECT_EQ(GetProfileInt(kOptionsSection, "Source LCID", 0), 1033u);
    EXPECT_EQ(GetProfileInt(kOptionsSection, "Target LCID", 0), 1036u);
    EXPECT_EQ(GetProfileString(kOptionsSection, "Folder"), "/opt/tramvik/");
}

// Each check box of the RC regeneration page stores the digit of the switch it names, the one the
// regeneration pass reads for that kind (model/settingswitches.h).
TEST_F(OptionsWindowTest, EachRcOutputCheckBoxStoresTheSwitchItNames) {
    namespace out = switches::RcOutput;
    // The keys are the full button texts including the '&' of the shortcut, because the search
    // below compares them with text() exactly. A relabelled box fails at the null check.
    const std::map<QString, SettingSwitchId> named = {
        {"D&ialogs", out::Dialogs},
        {"&Menus", out::Menus},
        {"&User resources", out::UserResources},
        {"&Version Info", out::VersionInfo},
        {"&String tables", out::StringTables},
        {"&Conditional resources", out::ConditionalResources},
        {"&# defines", out::Defines},
        {"&Graphics", out::Graphics},
        {"&Accelerators", out::Accelerators},
    };
    std::set<std::size_t> digits;
    for (const auto& [label, id] : named) {
        SCOPED_TRACE(label.toStdString());
        // The round before stored a group with one switch off. Without this deletion the next
        // store would load it, and the expected string would have two zeros.
        DeleteProfileSection(kOptionsSection);
        COptionsStore store;
        COptionsWindow window(store);
        QCheckBox* box = nullptr;
        for (QCheckBox* b : window.PageOf(store.m_pRcOutput)->findChildren<QCheckBox*>())
            if (b->text() == label) box = b;
        ASSERT_NE(box, nullptr);
        Click(box); // every switch starts on: this one goes off
        window.accept();
        // Builds the group with all switches on and puts a zero at the switch's own index. For
        // "&Menus", with index 1, that gives "101111111".
        std::string expected(out::Count, '1');
        expected[id.index] = '0';
        EXPECT_EQ(GetProfileString(kOptionsSection, out::Group), expected);
        // The set drops duplicates, so its size reaches Count only if the labels lead to that many
        // different digits. Two boxes naming the same switch would leave it short.
        digits.insert(id.index);
    }
    EXPECT_EQ(digits.size(), out::Count); // one box per switch
}

TEST_F(OptionsWindowTest, CancelAfterEditsOnThreePagesRestoresThem) {
    COptionsStore store;
    {
        // This first window writes a complete set of defaults to the profile and is gone before
        // the second opens, so Cancel below has stored values to go back to.
        COptionsWindow window(store);
        window.accept();
    }
    COptionsWindow window(store);
    Click(window.PageOf(store.m_pRcParser)->Button(&store.m_pRcParser->IgnoreIncludeFiles));
    window.PageOf(store.m_pStatistics)->Edit(&store.m_pStatistics->DialogMedium)->setText("3");
    Click(window.PageOf(store.m_pLeverage)->Button(&store.m_pLeverage->Dialogs));
    window.PageOf(store.m_pTranslating)->UpdateData(true);
    // UpdateData(true) brings the contents of the controls into the members, which is where
    // GetValue reads from; setText alone is no typing. The casts give the three pointers one
    // common type, which the braced list of the loop needs.
    for (COptTab* p : {static_cast<COptTab*>(store.m_pRcParser), static_cast<COptTab*>(store.m_pStatistics),
                       static_cast<COptTab*>(store.m_pLeverage)})
        window.PageOf(p)->UpdateData(true);
    // One digit differs from the default in each group: index 0 of "11110" for the include files
    // switch, and index 2 of "1111110110" for the leverage of dialogs.
    EXPECT_EQ(store.GetValue("RC Parser"), "01110");
    EXPECT_EQ(store.GetValue("StatsDlgMed"), "3");
    EXPECT_EQ(store.GetValue("Leverage"), "1101110110");
    window.reject();
    EXPECT_EQ(store.GetValue("RC Parser"), "11110");
    EXPECT_EQ(store.GetValue("StatsDlgMed"), "6");
    EXPECT_EQ(store.GetValue("Leverage"), "1111110110");
}

// The bad value sits on the statistics page while the RC output page is shown. The refusal must
// neither close the window nor change pages nor write any group, and correcting the value must let
// the same window finish.
TEST_F(OptionsWindowTest, ValidationFailureKeepsTheDialogOpenOnTheShownPage) {
    COptionsStore store;
    COptionsWindow window(store);
    window.show();
    window.ShowPage(store.m_pRcOutput);
    // Medium is 6 by default, so a complex value of 6 is equal and not greater, which is enough
    // for the refusal.
    window.PageOf(store.m_pStatistics)->Edit(&store.m_pStatistics->MenuComplex)->setText("6");
    Click(window.PageOf(store.m_pRcOutput)->Button(&store.m_pRcOutput->Menus));
    window.accept();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.CurrentPage()->Tab(), store.m_pRcOutput);
    ASSERT_EQ(app.fakePrompts.shown.size(), 1u);
    EXPECT_EQ(app.fakePrompts.shown[0], "The values for complex must be greater than the values for medium.");
    EXPECT_EQ(GetProfileString(kOptionsSection, "RC Output", "<absent>"), "<absent>"); // nothing stored
    // -6 breaks both rules, being negative and also below the medium 6. The message shows that the
    // check for negative values takes precedence.
    window.PageOf(store.m_pStatistics)->Edit(&store.m_pStatistics->MenuComplex)->setText("-6");
    window.accept();
    EXPECT_EQ(app.fakePrompts.shown.back(), "The values for medium and complex must not be negative.");
    window.PageOf(store.m_pStatistics)->Edit(&store.m_pStatistics->MenuComplex)->setText("12");
    window.accept();
    EXPECT_FALSE(window.isVisible());
    // The click on Menus made before the two refusals is still there: digit 1 is off in the group
    // that is finally written.
    EXPECT_EQ(GetProfileString(kOptionsSection, "RC Output"), "101111111");
}

TEST_F(OptionsWindowTest, EnterInAPageActsAsOk) {
    COptionsStore store;
    COptionsWindow window(store);
    // The window has to be shown first, otherwise isVisible() would be false from the start and
    // could not tell a refused OK from an accepted one.
    window.show();
    QLineEdit* e = window.PageOf(store.m_pStatistics)->Edit(&store.m_pStatistics->MenuMedium);
    // The default for complex is 11, so a medium of 11 is equal to it and the rule "complex above
    // medium" fails. With 5 the same key closes the window.
    e->setText("11"); // not below Complex: refused, the dialog stays
    KeyClick(e, Qt::Key_Return);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(app.fakePrompts.shown.size(), 1u);
    e->setText("5");
    KeyClick(e, Qt::Key_Return);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(GetProfileString(kOptionsSection, "StatsMenuMed"), "5");
}

// Follows one group through its three places. Defaults changes the member and the check box after
// a Yes, while the profile keeps "111" until OK; Cancel then loads that stored value again.
TEST_F(OptionsWindowTest, DefaultsAskFirstAndAreStoredOnlyOnOk) {
    WriteProfileString(kOptionsSection, "Translating", "111");
    COptionsStore store;
    COptionsWindow window(store);
    // The scripted answer for the question that OnDefaults asks. After No the member must be
    // unchanged, so the question has to come before any reset.
    app.fakePrompts.answers = {IDNO};
    window.OnDefaults();
    EXPECT_EQ(store.GetValue("Translating"), "111");
    app.fakePrompts.answers = {IDYES};
    window.OnDefaults();
    EXPECT_EQ(store.GetValue("Translating"), "000");
    EXPECT_FALSE(window.PageOf(store.m_pTranslating)
                     ->Button(&store.m_pTranslating->OverwriteTranslations)
                     ->isChecked());
    EXPECT_EQ(GetProfileString(kOptionsSection, "Translating"), "111");
    window.reject(); // Cancel after Defaults restores the stored values
    EXPECT_EQ(store.GetValue("Translating"), "111");
}

// Walks through the pages whose controls depend on each other. Most checks read the member or the
// enabled state right after a click, with no UpdateData call, so the rule and the transfer to the
// member both have to happen in the click itself.
TEST_F(OptionsWindowTest, PageRulesLinkTheirControls) {
    COptionsStore store;
    COptionsWindow window(store);
    // RC parsing: ignoring include files disables the four other switches, which keep their values.
    auto* rc = window.PageOf(store.m_pRcParser);
    // Ignoring include files is on by default, so the dependent switches start disabled and the
    // click below releases them. Their digits stay 1 throughout: "11110" becomes "01110".
    EXPECT_FALSE(rc->Button(&store.m_pRcParser->SearchIncludePaths)->isEnabled());
    Click(rc->Button(&store.m_pRcParser->IgnoreIncludeFiles));
    EXPECT_TRUE(rc->Button(&store.m_pRcParser->SearchIncludePaths)->isEnabled());
    EXPECT_EQ(store.GetValue("RC Parser"), "01110");
    // Binary regeneration: "Replace existing" clears "in place"; "in place" chooses "Add to existing".
    auto* bo = window.PageOf(store.m_pBinaryOutput);
    // The second argument of Button picks the radio button for that value of the field. The link
    // runs both ways: turning on "in place" moves TargetMode to 1, and choosing 0 turns "in place"
    // off again.
    Click(bo->Button(&store.m_pBinaryOutput->RegenerateInPlace));
    EXPECT_EQ(store.m_pBinaryOutput->TargetMode, 1);
    EXPECT_TRUE(bo->Button(&store.m_pBinaryOutput->TargetMode, 1)->isChecked());
    Click(bo->Button(&store.m_pBinaryOutput->TargetMode, 0));
    EXPECT_EQ(store.m_pBinaryOutput->RegenerateInPlace, 0);
    EXPECT_FALSE(bo->Button(&store.m_pBinaryOutput->RegenerateInPlace)->isChecked());
    // Leverage: coordinates only with dialogs.
    auto* lev = window.PageOf(store.m_pLeverage);
    // Dialogs is on by default, so this click turns it off and takes the coordinates switch with
    // it.
    Click(lev->Button(&store.m_pLeverage->Dialogs));
    EXPECT_FALSE(lev->Button(&store.m_pLeverage->LeverageCoordinates)->isEnabled());
    // Binary parsing: the folder only with "Specified Folder", nothing without a report.
    auto* bp = window.PageOf(store.m_pBinaryParser);
    EXPECT_FALSE(bp->Edit(&store.m_pBinaryParser->ReportFolder)->isEnabled());
    Click(bp->Button(&store.m_pBinaryParser->ReportFolderChoice, 1));
    EXPECT_TRUE(bp->Edit(&store.m_pBinaryParser->ReportFolder)->isEnabled());
    // CreateReport is on by default ("10Report.htm..."), so this click turns the report off. That
    // disables the file name and also the folder radio buttons, although a folder choice was made
    // just before.
    Click(bp->Button(&store.m_pBinaryParser->CreateReport));
    EXPECT_FALSE(bp->Edit(&store.m_pBinaryParser->ReportFileName)->isEnabled());
    EXPECT_FALSE(bp->Button(&store.m_pBinaryParser->ReportFolderChoice, 0)->isEnabled());
    // Pseudo-translation: a text edit only with "Other:".
    auto* ps = window.PageOf(store.m_pPseudoTranslate);
    EXPECT_FALSE(ps->Edit(&store.m_pPseudoTranslate->PrefixText)->isEnabled());
    Click(ps->Button(&store.m_pPseudoTranslate->PrefixChoice, 1));
    EXPECT_TRUE(ps->Edit(&store.m_pPseudoTranslate->PrefixText)->isEnabled());
    ps->Edit(&store.m_pPseudoTranslate->PrefixText)->setText("[");
    // setText alone leaves the "[" in the control. The click on a suffix radio button takes over
    // the whole page, which is how the prefix text reaches its member.
    Click(ps->Button(&store.m_pPseudoTranslate->SuffixChoice, 2));
    window.reject(); // values taken by the radio click stay: the prefix is never stored nor reloaded
    EXPECT_EQ(store.m_pPseudoTranslate->GetPrefixText(), "[");
    // Glossary export: the separators only for the delimited format; the combos follow the indexes.
    COptionsWindow again(store);
    auto* gl = again.PageOf(store.m_pGlossaryExport);
    auto combos = gl->findChildren<QComboBox*>();
    // The combos are addressed by position below, so a different count has to stop the test here.
    // The first one holds the field delimiter.
    ASSERT_EQ(combos.size(), 2);
    EXPECT_FALSE(combos[0]->isEnabled());
    Click(gl->Button(&store.m_pGlossaryExport->GlossaryFormat, 1));
    EXPECT_TRUE(combos[0]->isEnabled());
    EXPECT_EQ(combos[0]->count(), 4);
    // Index 3 is the line feed delimiter. After OK it is the first line of the stored custom field
    // list, followed by the qualifier index, hence the "3\n0\n" checked at the end.
    combos[0]->setCurrentIndex(3);
    auto* specify = gl->findChild<QPushButton*>();
    ASSERT_NE(specify, nullptr);
    EXPECT_FALSE(specify->isEnabled()); // no field dialog linked in
    again.accept();
    // GlossaryFieldsDialog() gives access to a function shared by the whole program. The one set
    // here cuts the custom list to a single field without opening a window, and the window created
    // afterwards has its button enabled.
    GlossaryFieldsDialog() = [](COptGlossaryExportTab& t, QWidget*) { t.CustomFields.Resize(1); };
    COptionsWindow third(store);
    auto* button = third.PageOf(store.m_pGlossaryExport)->findChild<QPushButton*>();
    ASSERT_TRUE(button->isEnabled());
    button->click();
    EXPECT_EQ(store.m_pGlossaryExport->CustomFields.size(), 1u);
    // The hook changed the member directly, so only Cancel's reload brings the list back, to the
    // six default fields stored by the OK before.
    third.reject();
    // The hook is not tied to the fixture. Left set, it would stay in place for the tests that run
    // later in this program.
    GlossaryFieldsDialog() = nullptr;
    EXPECT_EQ(store.m_pGlossaryExport->CustomFields.size(), 6u);
    EXPECT_EQ(GetProfileString(kOptionsSection, "Custom Field List").substr(0, 4), "3\n0\n");
    EXPECT_EQ(store.m_pGlossaryExport->GetFieldDelimiter(), "\n");
}

// Covers two cases where the control and the stored value may differ: a threshold cleaned up while
// it is typed, and a stored LCID that the project page cannot show.
TEST_F(OptionsWindowTest, StatisticsNormaliseWhileTypingAndProjectCombosFollowTheList) {
    WriteProfileInt(kOptionsSection, "Source LCID", 0x7777);
    COptionsStore store;
    COptionsWindow window(store);
    QLineEdit* e = window.PageOf(store.m_pStatistics)->Edit(&store.m_pStatistics->DialogMedium);
    e->clear();
    // Real key events are used because the clean-up belongs to typing. "007" loses its leading
    // zeros in the control, and of "12ab" the member gets only the leading number.
    KeyClicks(e, "007");
    EXPECT_EQ(e->text(), "7");
    e->clear();
    KeyClicks(e, "12ab");
    EXPECT_EQ(store.m_pStatistics->DialogMedium, "12");
    auto combos = window.PageOf(store.m_pProject)->findChildren<QComboBox*>();
    ASSERT_EQ(combos.size(), 2);
    EXPECT_EQ(combos[0]->currentIndex(), -1); // an LCID not in the list selects nothing
    EXPECT_EQ(combos[1]->currentData().toUInt(), 1036u);
    // The typed 12 is above the default complex value of 11 and would make OK refuse. Going back
    // to 6 lets the window reach the LCID check below.
    window.PageOf(store.m_pStatistics)->Edit(&store.m_pStatistics->DialogMedium)->setText("6");
    window.accept();
    // With nothing selected in the source combo, OK must not overwrite the number with zero or
    // with the first language of the list.
    EXPECT_EQ(GetProfileInt(kOptionsSection, "Source LCID", 0), 0x7777u); // kept unchanged
}

// Takes one added language through Cancel, OK and deletion. The page works directly on the
// application's language list, so an addition or deletion shows there at once, and Cancel has to
// load the list again to undo it.
TEST_F(OptionsWindowTest, FontsPageAddsChangesAndRefusesDeletes) {
    COptionsStore store;
    COptionsWindow window(store);
    auto* fonts = static_cast<COptFontsPage*>(window.PageOf(store.m_pFonts));
    const int builtIn = fonts->Grid()->topLevelItemCount();
    EXPECT_EQ(builtIn, 43);
    fonts->Grid()->setCurrentItem(fonts->Grid()->topLevelItem(0));
    EXPECT_FALSE(fonts->DeleteButton()->isEnabled());
    EXPECT_TRUE(fonts->ChangeButton()->isEnabled());
    // Calls the handler directly, past the disabled button, to show that the handler itself also
    // refuses to delete a built-in language.
    fonts->OnDelete();
    EXPECT_EQ(fonts->Grid()->topLevelItemCount(), builtIn);

    // Replaces the modal run of the details dialog: it fills the fields, accepts and returns the
    // result. Primary 1A and secondary 3 combine to (3 << 10) | 0x1A = 0x0C1A.
    COptFontsPage::RunDetails = [](CLocaleDetailsDialog& d) {
        d.Primary()->setText("1A");
        d.Secondary()->setText("3");
        // setText does not emit textEdited, so the signal is sent by hand to make the dialog
        // compute the LCID. Name and code come after it, because a typed LCID may fill those two
        // fields itself.
        d.Primary()->textEdited("1A");
        d.NameEdit()->setText("Serbian (Cyrillic)");
        d.HtmlEdit()->setText("SR");
        d.CharSetRadio(7)->setChecked(true); // Cyrillic
        d.accept();
        return d.result();
    };
    fonts->OnAdd();
    fonts->OnAdd(); // the same LCID again changes the record instead of adding a second one
    ASSERT_EQ(fonts->Grid()->topLevelItemCount(), builtIn + 1);
    const CLanguageRecord* added = app.languageList.Find(0x0C1A);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->CharSet, 204u);
    EXPECT_EQ(added->FaceName, "Tahoma");
    // The added language is the last row, and rows count from zero, so its index equals the number
    // of built-in ones. Unlike those, it can be deleted.
    QTreeWidgetItem* last = fonts->Grid()->topLevelItem(builtIn);
    fonts->Grid()->setCurrentItem(last);
    EXPECT_EQ(last->text(0), "0x0C1A");
    EXPECT_TRUE(fonts->DeleteButton()->isEnabled());
    window.reject(); // Cancel reloads the list: the addition is gone
    EXPECT_EQ(app.languageList.Find(0x0C1A), nullptr);

    COptionsWindow second(store);
    fonts = static_cast<COptFontsPage*>(second.PageOf(store.m_pFonts));
    fonts->OnAdd();
    second.accept();
    // Reads the list back from the registry, so the check below proves that OK stored the addition
    // and did not just leave it in memory.
    app.languageList.LoadFromRegistry();
    ASSERT_NE(app.languageList.Find(0x0C1A), nullptr);
    COptionsWindow third(store);
    fonts = static_cast<COptFontsPage*>(third.PageOf(store.m_pFonts));
    fonts->Grid()->setCurrentItem(fonts->Grid()->topLevelItem(builtIn));
    fonts->OnDelete();
    EXPECT_EQ(app.languageList.Find(0x0C1A), nullptr);
    EXPECT_EQ(fonts->Grid()->topLevelItemCount(), builtIn);
    // RunDetails is static, so the normal modal run has to be put back for whatever uses the page
    // next.
    COptFontsPage::RunDetails = [](CLocaleDetailsDialog& d) { return d.exec(); };
    // Cancel loads the list again, so the deletion just tested is not stored.
    third.reject();
}

TEST_F(OptionsWindowTest, LocaleDetailsComputesTheLcidAndRefusesBuiltInOnes) {
    app.languageList.LoadDefaults(); // the names and codes the dialog shows for a typed LCID
    CLocaleDetailsDialog add(true);
    add.Lcid = 0;
    add.FaceName = "tah";
    add.DisplayName = "(Unknown language)";
    add.HtmlLocale = "XX";
    // InitDialog fills the controls from the members, so Lcid, FaceName and the others have to be
    // set before it.
    add.InitDialog();
    EXPECT_EQ(add.FontList()->currentItem()->text(), "Tahoma"); // prefix, case-insensitive
    EXPECT_TRUE(add.CharSetRadio(14)->isChecked());             // Western is the preset set
    // The radio buttons are numbered by position, not by character set: 7 stands for 204, 8 for
    // 161 and 14 for 0. Those the selected family lacks are disabled; Tahoma lists 204, so 7 can
    // be chosen.
    EXPECT_TRUE(add.CharSetRadio(7)->isEnabled());
    EXPECT_FALSE(add.CharSetRadio(0)->isEnabled());
    // One row per typed LCID, and the order matters. A secondary part of 1 with primary 9 gives (1
    // << 10) | 9 = 0x0409, the same as a full 409 in the first field. The third row expects the
    // names left by the second, and the fourth falls back to the presets set above.
    struct {
        const char *primary, *secondary, *lcid, *name, *html, *primaryAfter;
    } cases[] = {
        {"409", "", "0409", "English (USA)", "EN-US", "409"},
        {"9", "1", "0409", "English (USA)", "EN-US", "9"},
        {"400", "", "0000", "English (USA)", "EN-US", ""}, // too big: cleared, names untouched
        {"7F", "", "007F", "(Unknown language)", "XX", "7F"},
    };
    for (const auto& c : cases) {
        add.Primary()->setText(c.primary);
        add.Secondary()->setText(c.secondary);
        emit add.Primary()->textEdited(c.primary);
        EXPECT_EQ(add.LcidLabel()->text().toStdString(), c.lcid) << c.primary;
        EXPECT_EQ(add.NameEdit()->text().toStdString(), c.name) << c.primary;
        EXPECT_EQ(add.HtmlEdit()->text().toStdString(), c.html) << c.primary;
        EXPECT_EQ(add.Primary()->text().toStdString(), c.primaryAfter);
    }
    // A built-in LCID in add mode is refused and the dialog stays open.
    add.Primary()->setText("409");
    add.Secondary()->setText("");
    add.accept();
    // A dialog that was never closed also reports Rejected, the initial result, so this shows that
    // accept() stopped before finishing.
    EXPECT_EQ(add.result(), QDialog::Rejected);
    ASSERT_FALSE(app.fakePrompts.shown.empty());
    EXPECT_EQ(app.fakePrompts.shown.back(),
              "LCID '0409' is a system default language and cannot be changed.");
    // An LCID that is no system locale needs the user's Yes.
    add.Primary()->setText("7F");
    // The parts combine to (0x3F << 10) | 0x7F = 0xFC7F. After No the dialog stays open with its
    // input, so the second accept() asks again with the same number.
    add.Secondary()->setText("3F");
    app.fakePrompts.answers = {IDNO};
    add.accept();
    EXPECT_EQ(add.result(), QDialog::Rejected);
    app.fakePrompts.answers = {IDYES};
    add.accept();
    EXPECT_EQ(add.result(), QDialog::Accepted);
    EXPECT_EQ(add.Lcid, 0xFC7Fu);
    // Name and code checks: each enables OK by its own field.
    add.NameEdit()->setText("");
    EXPECT_FALSE(add.OkButton()->isEnabled());
    add.HtmlEdit()->setText("XY");
    EXPECT_TRUE(add.OkButton()->isEnabled());

    // Change mode of a built-in language: only the font list; the preset set is checked when the
    // family has it, else the family's first supported set, with the radios disabled.
    CLocaleDetailsDialog change(false);
    change.Lcid = 0x0408;
    change.CharSet = 161;
    change.FaceName = "Arial";
    change.DisplayName = "Greek";
    change.HtmlLocale = "EL";
    change.InitDialog();
    EXPECT_FALSE(change.Primary()->isEnabled());
    EXPECT_FALSE(change.NameEdit()->isEnabled());
    EXPECT_TRUE(change.CharSetRadio(8)->isChecked());
    EXPECT_FALSE(change.CharSetRadio(8)->isEnabled());
    // Tahoma lists 0, 238 and 204 but not the preset 161, so the choice moves to its first set, 0.
    // OK then gives back the new face and set with the LCID unchanged.
    change.FontList()->setCurrentRow(
        change.FontList()->row(change.FontList()->findItems("Tahoma", Qt::MatchExactly)[0]));
    EXPECT_TRUE(change.CharSetRadio(14)->isChecked()); // Tahoma's first listed set (Western)
    change.accept();
    EXPECT_EQ(change.result(), QDialog::Accepted);
    EXPECT_EQ(change.Lcid, 0x0408u);
    EXPECT_EQ(change.FaceName, "Tahoma");
    EXPECT_EQ(change.CharSet, 0);

    // No family at all: no radio, and OK gives the character set 255 with the preset face.
    CLocaleDetailsDialog::EnumerateFamilies = [] { return std::vector<CFontFamilyEntry>{}; };
    CLocaleDetailsDialog empty(false);
    empty.Lcid = 0x0C1A;
    empty.FaceName = "Courier";
    empty.InitDialog();
    empty.accept();
    EXPECT_EQ(empty.CharSet, 255);
    EXPECT_EQ(empty.FaceName, "Courier");
}

TEST_F(OptionsWindowTest, HexEditTakesHexDigitsUpToItsLimit) {
    CHexEdit edit;
    edit.SetMaxLength(2);
    // 'Z' and '-' are dropped as they arrive and do not count towards the limit of two, so the 9
    // still fits.
    KeyClicks(&edit, "aZ-9");
    EXPECT_EQ(edit.text(), "a9");
    KeyClick(&edit, 'F', "F");
    EXPECT_EQ(edit.text(), "a9"); // full: dropped
    // The limit concerns only added text; editing keys have to work in a full field as well.
    KeyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), "a");
    CHexEdit unlimited;
    KeyClicks(&unlimited, "0123456789abcdefABCDEFg");
    EXPECT_EQ(unlimited.text(), "0123456789abcdefABCDEF");
}

TEST_F(OptionsWindowTest, FilterSettingsRules) {
    CFilterSettingsDialog filter;
    // A new filter has only FilterUntranslated on. An item passes when at least one of its flags
    // has its switch on, so an item without any flag never passes here.
    EXPECT_TRUE(filter.PassesFilter(CFlags(Untranslated)));
    EXPECT_FALSE(filter.PassesFilter(CFlags(Translated)));
    EXPECT_FALSE(filter.PassesFilter(CFlags()));
    filter.FilterUntranslated = 0;
    EXPECT_FALSE(filter.PassesFilter(CFlags(Untranslated)));
    filter.FilterLocked = 1;
    // One matching flag is enough: the Translated switch is off, yet the item passes through
    // Locked.
    EXPECT_TRUE(filter.PassesFilter(CFlags(Translated | Locked)));
    EXPECT_FALSE(filter.PassesFilter(CFlags()));
    // Both arrays must keep the same order, since the loops pair them by index. With a single
    // switch on, exactly the flag at the same position may pass, which makes a swapped pair
    // visible.
    const DWORD bits[] = {Translated, SourceEqualsTarget, Finalized, Locked, Leveraged, Untranslated};
    int CFilterSettingsDialog::*fields[] = {
        &CFilterSettingsDialog::FilterTranslated, &CFilterSettingsDialog::FilterSourceEqualsTarget,
        &CFilterSettingsDialog::FilterFinalized,  &CFilterSettingsDialog::FilterLocked,
        &CFilterSettingsDialog::FilterLeveraged,  &CFilterSettingsDialog::FilterUntranslated};
    for (int i = 0; i < 6; ++i) {
        CFilterSettingsDialog one;
        one.FilterUntranslated = 0;
        one.*fields[i] = 1;
        for (int j = 0; j < 6; ++j)
            EXPECT_EQ(one.PassesFilter(CFlags(bits[j])), i == j) << i << " " << j;
    }

    // The window edits this object, which is declared first and so outlives both windows. The
    // controls are found by object name, not by their label.
    CFilterSettingsDialog state;
    std::unique_ptr<QDialog> window(new CFilterSettingsWindow(state, nullptr));
    auto* translated = window->findChild<QCheckBox*>("Translated");
    auto* untranslated = window->findChild<QCheckBox*>("Untranslated");
    ASSERT_TRUE(translated && untranslated);
    EXPECT_TRUE(untranslated->isChecked());
    // Translated and Untranslated exclude each other: checking one clears the other, in both
    // directions.
    translated->click();
    EXPECT_FALSE(untranslated->isChecked());
    untranslated->click();
    EXPECT_FALSE(translated->isChecked());
    window->findChild<QCheckBox*>("Locked")->click();
    window->findChild<QRadioButton*>("Resource")->click();
    EXPECT_EQ(state.FilterLocked, 0); // nothing changes before OK
    window->reject();
    EXPECT_EQ(state.FilterLocked, 0);
    std::unique_ptr<QDialog> again(new CFilterSettingsWindow(state, nullptr));
    again->findChild<QCheckBox*>("Locked")->click();
    again->findChild<QRadioButton*>("Resource")->click();
    again->accept();
    EXPECT_EQ(state.FilterLocked, 1);
    EXPECT_EQ(state.BaseView, 1);
    // The second window starts from the state, not from the clicks of the cancelled one, so
    // Untranslated is still on and is stored as such.
    EXPECT_EQ(state.FilterUntranslated, 1);
}

TEST_F(OptionsWindowTest, Screenshots) {
    const char* build = std::getenv("TRAMVIK_BUILD");
    // Writes picture files, so it runs only when the environment names a build folder; otherwise
    // it is reported as skipped.
    if (!build) GTEST_SKIP() << "TRAMVIK_BUILD is not set";
    const QString dir = QString::fromUtf8(build) + "/screenshots";
    QDir().mkpath(dir);
    CLocaleDetailsDialog::EnumerateFamilies = nullptr;
    COptionsStore store;
    COptionsWindow window(store);
    window.show();
    window.Tree()->expandAll();
    int n = 0;
    for (COptTab* tab : store.Pages()) {
        window.ShowPage(tab);
        // Lets pending layout and paint events run, so that the picture shows the page just
        // selected.
        QApplication::processEvents();
        // The counter is padded to two digits, so the first file name starts with "options_01_"
        // and the files sort in page order.
        const QString name =
            QString("%1/options_%2_%3.png").arg(dir).arg(++n, 2, 10, QChar('0')).arg(tab->TemplateId);
        EXPECT_TRUE(window.grab().save(name)) << name.toStdString();
    }
    CLocaleDetailsDialog::EnumerateFamilies = [] {
        return std::vector<CFontFamilyEntry>{{"DejaVu Sans", {0, 238, 204, 161}},
                                             {"Noto Sans CJK JP", {128, 134, 136, 129}}};
    };
    CLocaleDetailsDialog details(true);
    details.FaceName = "DejaVu";
    details.DisplayName = "(Unknown language)";
    details.HtmlLocale = "XX";
    details.InitDialog();
    details.show();
    QApplication::processEvents();
    EXPECT_TRUE(details.grab().save(dir + "/options_locale_details.png"));
    CFilterSettingsDialog filter;
    std::unique_ptr<QDialog> fw(new CFilterSettingsWindow(filter, nullptr));
    fw->show();
    QApplication::processEvents();
    EXPECT_TRUE(fw->grab().save(dir + "/options_filter_settings.png"));
}

} // namespace

// Runs the field dialog four times, Cancel for both formats and then OK for both. The page's
// format decides which of its two lists the dialog edits.
TEST_F(OptionsWindowTest, SpecifyFieldsEditsTheListOfThePagesFormatAndTakesItOnOk) {
    COptGlossaryExportTab page;
    page.SetDefaults();
    const std::size_t custom = page.CustomFields.size(), termbase = page.QuoralexFields.size();
    for (int result : {IDCANCEL, IDOK}) {
        for (int format : {GlossaryTermbase, GlossaryDelimited}) {
            page.GlossaryFormat = format;
            // The callback takes the place of the modal run: it edits the dialog and returns the
            // button that ended it. The reference cast throws if another kind of dialog arrives.
            RunGlossaryFieldsDialog(page, nullptr, [format, result](CDialog& dialog) {
                auto& fields = dynamic_cast<CFieldOrderDialog&>(dialog);
                EXPECT_EQ(fields.m_bQuoralexMode, format == GlossaryTermbase);
                fields.Create();
                fields.SelectRow(0);
                fields.OnDeleteField();
                return result;
            });
        }
    }
    // Cancel left both lists; OK took one field off each.
    EXPECT_EQ(page.CustomFields.size(), custom - 1);
    // Each list was edited twice but lost one field. Had Cancel also counted, it would be two; had
    // the formats shared a list, one of them would be unchanged.
    EXPECT_EQ(page.QuoralexFields.size(), termbase - 1);
}
