/*
 * Calls the chooser functions for files, languages and a file name, which block in a modal dialog
 * until it is closed. Each call is preceded by AnswerModal, which queues the code that will
 * operate the dialog. Each test first accepts the dialog and checks what comes back through the
 * reference arguments, then cancels and checks that the function returns false and leaves the
 * caller's values alone.
 */
#include <QComboBox>
#include <QFileDialog>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>

#include "project/ui/choosers.h"
#include "project/ui/selectfilesdialog.h"
#include "project/ui/selectlanguagesdialog.h"
#include "resources/stringids.h"
#include "tests/project_ui/choosertest.h"
#include "tests/support/fakes.h"

namespace fs = std::filesystem;

namespace {

// Runs `answer` on the modal dialog of type T once it is shown.
template <class T, class F> void AnswerModal(F answer) {
    // The timer fires only when the dialog's own event loop runs, so this must be queued before
    // the blocking call. The answer is captured by value because this function has returned by
    // then, and it must close the dialog or the call never returns.
    QTimer::singleShot(0, [answer] {
        auto* dlg = qobject_cast<T*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        answer(*dlg);
    });
}

} // namespace

TEST(Choosers, SelectFilesGivesTheSortedFilesTheFolderAndTheLanguage) {
    CTempDir tmp;
    WriteFileBytes(tmp.File("b.rc"), "x");
    WriteFileBytes(tmp.File("a.dll"), "x");
    AnswerModal<CSelectFilesDialog>([](CSelectFilesDialog& dlg) {
        EXPECT_EQ(dlg.windowTitle(), "Select files");
        EXPECT_EQ(dlg.GetFilters().size(), 4u);
        dlg.OnSelectAll();
        dlg.OnAddToList();
        dlg.OnOK();
    });
    std::vector<std::string> files;
    std::string folder = tmp.Path();
    LCID lcid = 1031;
    // Starts outside the enum's values, so the check below shows that the call wrote the mode.
    BinaryParseMode mode = static_cast<BinaryParseMode>(-1);
    ASSERT_TRUE(SelectFiles(files, folder, lcid, mode, IDS_SELECT_FILES, IDS_FILTER_LOCALIZABLE_FILES));
    EXPECT_EQ(files, (std::vector<std::string>{tmp.File("a.dll"), tmp.File("b.rc")}));
    EXPECT_EQ(folder, tmp.Path() + "/");
    EXPECT_EQ(lcid, LCID(1031));
    EXPECT_EQ(mode, BinaryParseMode::AnyLanguage);

    AnswerModal<CSelectFilesDialog>([](CSelectFilesDialog& dlg) { dlg.OnCancel(); });
    files.clear();
    EXPECT_FALSE(SelectFiles(files, folder, lcid, mode, IDS_SELECT_FILES, IDS_FILTER_LOCALIZABLE_FILES));
    EXPECT_TRUE(files.empty());
}

TEST(Choosers, SelectLanguagesProposesTheDefaultsAndLocksTheFixedSide) {
    const CTestLanguageList languages;
    AnswerModal<CSelectLanguagesDialog>([](CSelectLanguagesDialog& dlg) {
        EXPECT_FALSE(dlg.GetSourceBox()->isEnabled());
        EXPECT_EQ(dlg.GetTargetBox()->currentData().toUInt(), 1036u);
        dlg.OnOK();
    });
    // The target of 0 makes the dialog propose the default, 1036, while the fixed source keeps
    // 1031.
    LCID source = 1031, target = 0;
    ASSERT_TRUE(SelectLanguages(source, target, true, false));
    EXPECT_EQ(source, LCID(1031));
    EXPECT_EQ(target, LCID(1036));

    AnswerModal<CSelectLanguagesDialog>([](CSelectLanguagesDialog& dlg) { dlg.OnCancel(); });
    EXPECT_FALSE(SelectLanguages(source, target, false, false));
    EXPECT_EQ(source, LCID(1031));
}

TEST(Choosers, PromptForFileNameAddsTheExtensionAndStartsAtTheGivenFilter) {
    CTempDir tmp;
    AnswerModal<QFileDialog>([&tmp](QFileDialog& dlg) {
        EXPECT_EQ(dlg.windowTitle(), "Specify glossary file");
        EXPECT_EQ(dlg.selectedNameFilter(), "All Files (*.*) (*)");
        EXPECT_EQ(dlg.nameFilters().front(), "Text Files (*.txt) (*.txt)");
        dlg.selectFile(QString::fromStdString(tmp.File("terms")));
        // QFileDialog::accept is protected, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(&dlg, "accept");
    });
    std::string path = tmp.File("old.txt");
    // The filter index counts from zero: 1 selects the second filter, All Files. The extension is
    // added although that filter does not ask for one.
    ASSERT_TRUE(PromptForFileName(path, IDS_SPECIFY_GLOSSARY_FILE, IDS_FILTER_TEXT_FILES, 1, "txt"));
    EXPECT_EQ(path, tmp.File("terms.txt"));

    AnswerModal<QFileDialog>([](QFileDialog& dlg) { dlg.reject(); });
    EXPECT_FALSE(PromptForFileName(path, IDS_SPECIFY_GLOSSARY_FILE, IDS_FILTER_TEXT_FILES, 0, "txt"));
    EXPECT_EQ(path, tmp.File("terms.txt"));
}
