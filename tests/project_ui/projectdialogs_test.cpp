// The project dialogs: Project Settings, Project Information, Remove Files From Project, Overwrite?
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "platform/core/resstrings.h"
#include "platform/registry/profile.h"
#include "platform/registry/registry.h"
#include "project/project.h"
#include "project/ui/overwritedialog.h"
#include "project/ui/projectinfodialog.h"
#include "project/ui/projectsettingsdialog.h"
#include "project/ui/removefilesdialog.h"
#include "tests/project_ui/choosertest.h"
#include "tests/support/fakes.h"
#include "tests/support/qt/screenshots.h"

namespace {

// The profile of one test, in a folder of its own.
class ScopedProfile {
public:
    // The old path is read in the initializer, before Open points the registry at the new file.
    // m_dir is declared first and so already exists when the body asks it for a path.
    ScopedProfile() : m_oldFile(CRegistry::Instance().FilePath()) {
        CRegistry::Instance().Open(m_dir.File("registry.dat"));
    }
    // Runs before the members are destroyed, so the registry has left the temporary folder by the
    // time that folder's object goes.
    ~ScopedProfile() { CRegistry::Instance().Open(m_oldFile); }

private:
    CTempDir m_dir;
    std::string m_oldFile;
};

void Shot(QWidget& window, const QString& name) {
    testshots::Save(window, "project", name);
}

LCID Selected(QComboBox* box) {
    // An index below 0 means that nothing is selected. It gives 0, which differs from each
    // language id the tests expect.
    return box->currentIndex() < 0 ? 0 : LCID(box->currentData().toUInt());
}

// Qt emits activated when a user picks an entry, not when code sets the index. The signal is sent
// by hand so that slots connected to it run as well.
void Choose(QComboBox* box, LCID lcid) {
    box->setCurrentIndex(box->findData(uint(lcid)));
    emit box->activated(box->currentIndex());
}

void PressKey(QWidget& window, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&window, &press);
}

} // namespace

// ---- Project Settings ------------------------------------------------------------------------------

TEST(ProjectSettingsDialog, NamesAreCheckedBeforeTheDialogCloses) {
    // Keeps the settings dialogs away from the profile in use before the test, so that stored
    // defaults cannot change the outcome.
    ScopedProfile profile;
    const std::string invalid = "File name \"a:b\" is invalid. File names may not contain the characters "
                                "\\ / : * ? \" < > |";
    const std::string tooLong = "Sorry a Filename can only be 128 characters Long .";
    struct Case {
        std::string name;
        std::string message; // empty: accepted
    };
    // Two limits apply, 128 characters and 255 bytes for the file name with its .loc extension.
    // 120 two-byte letters give 240 + 4 = 244 bytes and pass; 126 give 252 + 4 = 256 and fail,
    // although 126 is below 128.
    const Case cases[] = {
        {Repeat("a", 128), ""},
        {Repeat("\xC3\xA9", 120), ""},      // 120 characters, 240 bytes: the file name still fits
        {Repeat("a", 129), tooLong},        //
        {Repeat("\xC3\xA9", 126), tooLong}, // 126 characters whose file name would pass 255 bytes
        {Repeat(":", 129), tooLong},        // too long wins over the characters
        {"a:b", invalid},
        {"", "You must specify a project name"},
    };
    for (const Case& c : cases) {
        // A new app for each case starts with no recorded prompts, so the size check of 1 needs no
        // reset.
        CTestApp app;
        app.languageList.LoadDefaults();
        CProjectSettingsDialog dlg;
        dlg.Create();
        dlg.GetEdit(CProjectSettingsDialog::IDC_PROJECT_NAME)->setText(QString::fromStdString(c.name));
        dlg.OnOK();
        if (c.message.empty()) {
            EXPECT_TRUE(app.fakePrompts.shown.empty()) << c.name.size();
            EXPECT_EQ(dlg.result(), IDOK) << c.name.size();
            EXPECT_EQ(dlg.m_strName, c.name);
        } else {
            ASSERT_EQ(app.fakePrompts.shown.size(), 1u) << c.name;
            EXPECT_EQ(app.fakePrompts.shown[0], c.message);
            // A refused name leaves the dialog open, so the user can correct it.
            EXPECT_TRUE(dlg.isVisible()) << c.name;
        }
    }
}

TEST(ProjectSettingsDialog, ProposesTheStoredDefaultsOrItsOwn) {
    const CTestLanguageList languages;
    ScopedProfile profile;
    {
        // Nothing has been written to the new profile yet, so these are the dialog's own
        // proposals: US English to French, the home folder and an empty name.
        CProjectSettingsDialog dlg;
        dlg.Create();
        Shot(dlg, "project_settings");
        EXPECT_EQ(Selected(dlg.GetSourceBox()), 1033u);
        EXPECT_EQ(Selected(dlg.GetTargetBox()), 1036u);
        EXPECT_EQ(dlg.m_strFolder, QDir::homePath().toStdString() + "/");
        EXPECT_TRUE(dlg.GetEdit(CProjectSettingsDialog::IDC_PROJECT_NAME)->text().isEmpty());
        // The languages show sorted by name.
        QComboBox* box = dlg.GetSourceBox();
        ASSERT_EQ(box->count(), int(languages.GetCount()));
        // Comparing each neighbouring pair proves the whole order. The comparison is the locale's,
        // so accented names are not judged by their code points.
        for (int i = 1; i < box->count(); ++i)
            EXPECT_LE(box->itemText(i - 1).localeAwareCompare(box->itemText(i)), 0) << i;
    }
    // Written before the second dialog is built, which has to pick these values up as its
    // proposals.
    WriteProfileString("Options", "Project", "Atlas");
    WriteProfileString("Options", "Vendor", "Ostrel");
    WriteProfileString("Options", "Version", "2.1");
    WriteProfileString("Options", "Folder", "/srv/projects");
    WriteProfileInt("Options", "Source LCID", 1031);
    WriteProfileInt("Options", "Target LCID", 1049);
    CTestApp app;
    app.languageList.LoadDefaults();
    CProjectSettingsDialog dlg;
    dlg.Create();
    EXPECT_EQ(Selected(dlg.GetSourceBox()), 1031u);
    EXPECT_EQ(Selected(dlg.GetTargetBox()), 1049u);
    // The folder was stored without a closing slash. The dialog adds it, so a file name can be
    // appended directly.
    EXPECT_EQ(dlg.m_strFolder, "/srv/projects/");
    // OK is pressed with nothing edited, so the values checked below come from the profile alone.
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), IDOK);
    EXPECT_EQ(dlg.m_strName, "Atlas");
    EXPECT_EQ(dlg.m_strVendor, "Ostrel");
    EXPECT_EQ(dlg.m_strVersion, "2.1");
    EXPECT_EQ(dlg.m_sourceLcid, 1031u);
    EXPECT_EQ(dlg.m_targetLcid, 1049u);
}

TEST(ProjectSettingsDialog, EqualLanguagesAreRefusedAndTheChosenFolderIsKept) {
    ScopedProfile profile;
    CTestApp app;
    app.languageList.LoadDefaults();
    CProjectSettingsDialog dlg;
    QString offered;
    // The parameter works both ways: it comes in with the current folder and goes out with the
    // chosen one. The first value is kept in offered for the check further down.
    dlg.chooseFolder = [&](QString& folder) {
        offered = folder;
        folder = QStringLiteral("/data/atlas");
        return true;
    };
    dlg.Create();
    dlg.GetEdit(CProjectSettingsDialog::IDC_PROJECT_NAME)->setText("Atlas");
    // The source language is still the default 1033, so choosing 1033 as the target makes the two
    // equal.
    Choose(dlg.GetTargetBox(), 1033);
    dlg.OnOK();
    ASSERT_EQ(app.fakePrompts.shown.size(), 1u);
    EXPECT_EQ(app.fakePrompts.shown[0],
              "Source LCID and target LCID can not be the same.\nPlease choose different LCID values.");
    EXPECT_TRUE(dlg.isVisible());

    QLineEdit* shown = dlg.GetEdit(CProjectSettingsDialog::IDC_PROJECT_FOLDER);
    ASSERT_NE(shown, nullptr);
    // The field cannot be typed into, so the folder is changed through the button beside it.
    EXPECT_TRUE(shown->isReadOnly());
    EXPECT_EQ(shown->text().toStdString(), QDir::homePath().toStdString() + "/");
    qobject_cast<QPushButton*>(dlg.GetDlgItem(CProjectSettingsDialog::IDC_SELECT_FOLDER))->click();
    EXPECT_EQ(offered.toStdString(), QDir::homePath().toStdString() + "/");
    // The chooser gave /data/atlas. Both the member and the field get the form with the closing
    // slash.
    EXPECT_EQ(dlg.m_strFolder, "/data/atlas/");
    EXPECT_EQ(shown->text(), QStringLiteral("/data/atlas/")) << "the chosen folder is shown";
    Shot(dlg, "project_settings_folder");
    // The same dialog is used again after the refusal. German as target differs from the source,
    // so this OK goes through.
    Choose(dlg.GetTargetBox(), 1031);
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), IDOK);
    EXPECT_EQ(dlg.m_targetLcid, 1031u);
}

// ---- Project Information ---------------------------------------------------------------------------

TEST(ProjectInfoDialog, ShowsTheProjectReadOnly) {
    const CTestLanguageList languages;
    CProject project;
    project.SetProperties("Atlas", "Ostrel", "2.1", 1033, 1031);
    project.m_strFolder = "/data/atlas/";
    CProjectInfoDialog dlg(project);
    dlg.Create();
    Shot(dlg, "project_information");
    // The file name is not a property of its own: it is put together from folder, project name and
    // .loc, here /data/atlas/ + Atlas + .loc.
    const std::pair<int, std::string> fields[] = {
        {CProjectInfoDialog::IDC_NAME, "Atlas"},
        {CProjectInfoDialog::IDC_FILE_NAME, "/data/atlas/Atlas.loc"},
        {CProjectInfoDialog::IDC_VERSION, "2.1"},
        {CProjectInfoDialog::IDC_VENDOR, "Ostrel"},
        {CProjectInfoDialog::IDC_SOURCE_LANGUAGE, languages.GetLanguageName(1033)},
        {CProjectInfoDialog::IDC_TARGET_LANGUAGE, languages.GetLanguageName(1031)}};
    for (const auto& [id, text] : fields) {
        EXPECT_EQ(dlg.GetField(id)->text().toStdString(), text) << id;
        EXPECT_FALSE(dlg.GetField(id)->isEnabled()) << id;
    }
    // Entry 4 is the source language. Were its name empty, an empty field would match it and the
    // comparison above would prove nothing.
    EXPECT_FALSE(fields[4].second.empty());
}

// ---- Remove Files From Project ---------------------------------------------------------------------

TEST(RemoveFilesDialog, GivesTheSelectedFilesInTheCallersOrder) {
    const std::vector<std::string> files{"/src/zeta.rc", "/src/alpha.rc", "/src/mid.dll"};
    {
        CRemoveFilesDialog dlg(files);
        dlg.Create();
        QListWidget* list = dlg.GetList();
        ASSERT_EQ(list->count(), 3);
        // The rows are sorted, so alpha comes first although the caller listed zeta first.
        EXPECT_EQ(list->item(0)->text(), "/src/alpha.rc");
        Shot(dlg, "remove_files");
        // OK with nothing selected still closes the dialog with IDOK, so a caller has to expect an
        // empty list.
        dlg.OnOK();
        EXPECT_EQ(dlg.result(), IDOK);
        EXPECT_TRUE(dlg.m_files.empty());
    }
    {
        CRemoveFilesDialog dlg(files);
        dlg.Create();
        // Selects two of the three rows, going by their text because the row order differs from
        // the caller's.
        for (int row = 0; row < dlg.GetList()->count(); ++row)
            if (dlg.GetList()->item(row)->text() != "/src/mid.dll")
                dlg.GetList()->item(row)->setSelected(true);
        dlg.OnOK();
        // The rows read alpha, then zeta, but the result follows the caller's list: zeta, then
        // alpha.
        EXPECT_EQ(dlg.m_files, (std::vector<std::string>{"/src/zeta.rc", "/src/alpha.rc"}));
    }
    {
        CRemoveFilesDialog dlg(files);
        dlg.Create();
        dlg.GetList()->item(0)->setSelected(true);
        // A row is selected at this point, and cancelling must not hand it over.
        PressKey(dlg, Qt::Key_Escape);
        EXPECT_EQ(dlg.result(), IDCANCEL);
        EXPECT_TRUE(dlg.m_files.empty());
    }
}

TEST(RemoveFilesDialog, TheListGrowsWithTheDialogAndTheButtonsFollowTheRightEdge) {
    CRemoveFilesDialog dlg({"/src/a.rc"});
    dlg.Create();
    // Lets the pending layout work finish, so that the geometry recorded next is the settled one.
    // The same is needed after the resize.
    QApplication::processEvents();
    QWidget* list = dlg.GetList();
    QWidget* remove = dlg.GetDlgItem(IDOK);
    const QRect listBefore = list->geometry(), removeBefore = remove->geometry();
    dlg.resize(dlg.width() + 120, dlg.height() + 60);
    QApplication::processEvents();
    // The list takes up the full growth, 120 in width and 60 in height.
    EXPECT_EQ(list->geometry().width(), listBefore.width() + 120);
    EXPECT_EQ(list->geometry().height(), listBefore.height() + 60);
    // The button moves 120 to the right and not at all downwards: it keeps its distance to the
    // right edge and its place from the top.
    EXPECT_EQ(remove->geometry().topLeft(), removeBefore.topLeft() + QPoint(120, 0));
    EXPECT_GT(dlg.GetMinWidth(), 0);
}

// ---- Overwrite? ------------------------------------------------------------------------------------

TEST(OverwriteDialog, EachButtonGivesItsChoiceAndEscapeCancels) {
    struct Case {
        int button; // 0: the Escape key
        int choice;
    };
    // The choices are written as plain numbers to pin their values: 6, 7 and 2 are the Windows ids
    // for Yes, No and Cancel, and the two other buttons give their own control ids.
    for (Case c :
         {Case{IDYES, 6}, Case{IDNO, 7}, Case{4071, 4071}, Case{4073, 4073}, Case{IDCANCEL, 2}, Case{0, 2}}) {
        COverwriteDialog dlg("The file /out/atlas.rc already exists. Do you want to overwrite it?");
        dlg.Create();
        if (c.button == IDYES) Shot(dlg, "overwrite");
        EXPECT_EQ(qobject_cast<QLabel*>(dlg.GetDlgItem(COverwriteDialog::IDC_QUESTION))->text(),
                  "The file /out/atlas.rc already exists. Do you want to overwrite it?");
        if (c.button == 0)
            PressKey(dlg, Qt::Key_Escape);
        else
            qobject_cast<QPushButton*>(dlg.GetDlgItem(c.button))->click();
        EXPECT_EQ(dlg.GetChoice(), c.choice) << c.button;
        // The dialog result is IDOK even for Cancel and Escape, so it says nothing about the
        // answer. A caller has to read GetChoice.
        EXPECT_EQ(dlg.result(), IDOK) << c.button;
    }
}
