/*
 * Exercises the file chooser and what it is built on: filter parsing, name matching, locale
 * formatting, the subfolder scan, the chosen list and the layout. A dialog test typically writes
 * small files into a temporary folder, opens the dialog there through OpenFilesDialog, calls its
 * handlers directly and compares the row names in order. Where a modal loop or a running scan
 * would block the test, the actions are queued on a zero timer first and run from inside the
 * blocking call. The filter text and the enum of its entries are shared, so a change to one has to
 * be carried into the other.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>

#include "project/ui/fileformat.h"
#include "project/ui/filetypefilter.h"
#include "project/ui/foldertree.h"
#include "project/ui/selectfilesdialog.h"
#include "project/ui/selectfolderdialog.h"
#include "project/ui/selectlciddialog.h"
#include "tests/project_ui/choosertest.h"
#include "tests/support/fakes.h"

namespace fs = std::filesystem;

namespace {

// Descriptions and pattern lists alternate, split by '|', with ';' between patterns; an empty
// entry closes the text.
const QString kLocalizable =
    "All Localizable Files (all below)|*.rc;*.dlg;*.mnu;*.str;*.exe;*.dll|Binary Files (*.exe, "
    "*.dll)|*.exe;*.dll|"
    "RC Files (*.rc, *.dlg, *.mnu, *.str)|*.rc;*.dlg;*.mnu;*.str|All Files (*.*)|*.*||";
// Positions of the entries in kLocalizable, used both as indexes into the parsed filters and as
// rows of the type box, so the order must follow the text.
enum { kAllLocalizable = 0, kBinary = 1, kRcFiles = 2, kAllFiles = 3 };

// Makes the parent folders first, so a test can name a deep path in one call. The size matters to
// the tests that sort by it.
void Touch(const std::string& path, std::size_t size = 1) {
    fs::create_directories(fs::path(path).parent_path());
    WriteFileBytes(path, std::string(size, 'x'));
}

// Keeps the order of the rows, so comparing the result checks the sorting as well as the contents.
// It takes shownName, which after a scan holds the path relative to the scanned folder, not the
// bare name.
QStringList Shown(const std::vector<const CSelectFileEntry*>& rows) {
    QStringList names;
    for (const CSelectFileEntry* e : rows)
        names << e->shownName;
    return names;
}

// The dialog opened at `folder` with the localizable filter (not run modally).
struct OpenFilesDialog {
    // Filter and folder are set before Create, so the file list is already filled when the
    // constructor returns and a test can read FileRows at once.
    explicit OpenFilesDialog(const std::string& folder, LCID lcid = 1033) : dlg(lcid) {
        dlg.SetFilter(kLocalizable);
        dlg.SetFolder(Q(folder));
        dlg.Create();
    }
    // Setting the index from code does not make Qt send activated, which stands for a choice by
    // the user, so the signal is sent by hand.
    void ChooseType(int index) {
        dlg.GetTypeBox()->setCurrentIndex(index);
        emit dlg.GetTypeBox()->activated(index);
    }
    // Replaces the selection. Names are compared with the text in the list, so after a scan a file
    // in a subfolder must be given as "sub/c.rc"; a name that is not listed is skipped silently.
    void SelectFileRows(const QStringList& names) {
        QTreeWidget* list = dlg.GetFileList();
        list->clearSelection();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (names.contains(list->topLevelItem(i)->text(CSelectFilesDialog::FileName)))
                list->topLevelItem(i)->setSelected(true);
    }
    CSelectFilesDialog dlg;
};

} // namespace

TEST(FileTypeFilter, ParsesTheFilterText) {
    auto filters = CFileTypeFilter::Parse(kLocalizable);
    ASSERT_EQ(filters.size(), 4u);
    EXPECT_EQ(filters[kBinary].description, "Binary Files (*.exe, *.dll)");
    EXPECT_EQ(filters[kAllLocalizable].patterns,
              (QStringList{"*.rc", "*.dlg", "*.mnu", "*.str", "*.exe", "*.dll"}));
    EXPECT_EQ(filters[kAllFiles].patterns, QStringList{"*.*"});

    struct Case {
        const char* text;
        std::size_t count;
        QStringList firstPatterns;
    };
    // Blanks around patterns are trimmed. An empty part ends the reading: "A|*.a;;*.c|" keeps just
    // "*.a", and "A||B|*.b|" gives no filter at all, because A has no patterns and B is not
    // reached. An empty description ends it in the same way.
    for (const Case& c : {Case{"A| *.a ; *.b |B||", 1, {"*.a", "*.b"}}, Case{"A|*.a;;*.c|", 1, {"*.a"}},
                          Case{"A||B|*.b|", 0, {}}, Case{"|*.a|", 0, {}}, Case{"", 0, {}}}) {
        auto parsed = CFileTypeFilter::Parse(c.text);
        EXPECT_EQ(parsed.size(), c.count) << c.text;
        // The size check above does not stop the test when it fails, and several cases expect no
        // filters, so the first one is read only if it exists.
        if (!parsed.empty()) {
            EXPECT_EQ(parsed[0].patterns, c.firstPatterns) << c.text;
        }
    }
}

TEST(FileTypeFilter, MatchesNamesAndExtensions) {
    struct Case {
        const char *pattern, *name;
        bool matches;
    };
    // Case is ignored, '*' may span dots ("a.b.rc" matches "*.rc"), and '?' takes exactly one
    // character, so "*.r?" refuses "a.rcx". "*.*" also takes a name without a dot, unlike a
    // literal reading of the pattern.
    for (Case c : {Case{"*.rc", "a.RC", true}, Case{"*.rc", "x.rcx", false}, Case{"*.rc", "rc", false},
                   Case{"*.rc", "a.b.rc", true}, Case{"*.*", "noext", true}, Case{"*.*", "x.rcx", true},
                   Case{"*.r?", "a.rc", true}, Case{"*.r?", "a.rcx", false}, Case{"a*", "abc.dll", true},
                   Case{"*.dll", "A.DLL", true}})
        EXPECT_EQ(CFileTypeFilter::Matches(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

TEST(FileFormats, SizesAndTimesFollowTheLocalePieces) {
    // Without a locale the format is day first, with slashes between the date parts and commas
    // between groups of three digits.
    CFileFormatLocale fallback;
    EXPECT_EQ(fallback.Size(0), "0");
    EXPECT_EQ(fallback.Size(999), "999");
    EXPECT_EQ(fallback.Size(1234567), "1,234,567");
    // Day and month differ, so a swapped order shows up: 04/03 in the fallback, 03/04 for the
    // United States. One-digit values also show the padding with zeros.
    const QDateTime t(QDate(2026, 3, 4), QTime(7, 8, 9));
    EXPECT_EQ(fallback.Time(t), "04/03/2026 07:08:09");
    CFileFormatLocale us = CFileFormatLocale::From(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(us.Time(t), "03/04/2026 07:08:09");
    EXPECT_EQ(us.Size(1234), "1,234");
    CFileFormatLocale de = CFileFormatLocale::From(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(de.Time(t), "04.03.2026 07:08:09");
    EXPECT_EQ(de.Size(1234567), "1.234.567");
}

TEST(SelectFilesDialog, TypeChoicesListTheMatchingFiles) {
    CTempDir tmp;
    for (const char* name : {"a.RC", "x.rcx", "b.dll", "noext", "m.mnu"})
        Touch(tmp.File(std::string("in/") + name));
    // A folder whose name fits the RC patterns. It must not turn up among the files under any of
    // the choices below.
    fs::create_directories(tmp.File("in/folder.rc"));
    OpenFilesDialog open(tmp.File("in"));
    struct Case {
        int type;
        QStringList names;
    };
    // The names come back sorted, not in the order they were written. "x.rcx" and "noext" appear
    // just under All Files, which shows that an extension has to match as a whole.
    for (const Case& c : {Case{kRcFiles, {"a.RC", "m.mnu"}}, Case{kBinary, {"b.dll"}},
                          Case{kAllFiles, {"a.RC", "b.dll", "m.mnu", "noext", "x.rcx"}},
                          Case{kAllLocalizable, {"a.RC", "b.dll", "m.mnu"}}}) {
        open.ChooseType(c.type);
        EXPECT_EQ(Shown(open.dlg.FileRows()), c.names) << c.type;
    }
    // OK stays enabled though no file has been chosen; it is OnOK that refuses to close the dialog
    // in that state.
    EXPECT_TRUE(open.dlg.GetDlgItem(IDOK)->isEnabled());
}

TEST(SelectFilesDialog, TheTypeBoxShowsEveryChoiceWhole) {
    CTempDir tmp;
    OpenFilesDialog open(tmp.Path());
    QComboBox* types = open.dlg.GetTypeBox();
    const QFontMetrics metrics(types->font());
    QStyleOptionComboBox option;
    option.initFrom(types);
    // The style's edit field is the part of the box left for text, without the frame and the
    // arrow. Comparing with the full width of the box would let a cut text pass.
    const QRect textArea =
        types->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, types);
    for (int i = 0; i < types->count(); ++i)
        EXPECT_LE(metrics.horizontalAdvance(types->itemText(i)), textArea.width())
            << types->itemText(i).toStdString();
}

TEST(SelectFilesDialog, ScanListsSubfoldersFirstWithRelativeNamesAndEndsOnALoop) {
    CTempDir tmp;
    Touch(tmp.File("top/z.rc"));
    Touch(tmp.File("top/sub/a.rc"));
    Touch(tmp.File("top/sub/deeper/b.rc"));
    // The link leads back to the folder being scanned. A scan that kept following it would list
    // the same files again under "sub/loop/", or not come to an end.
    fs::create_directory_symlink(tmp.File("top"), tmp.File("top/sub/loop"));
    OpenFilesDialog open(tmp.File("top"));
    // Before the scan the list holds the files of the opened folder itself, not those below it.
    EXPECT_EQ(Shown(open.dlg.FileRows()), QStringList{"z.rc"});
    open.dlg.OnScanSubfolders();
    EXPECT_FALSE(open.dlg.IsScanning());
    // FoundOrder is the order of the walk: a folder's subfolders come before its own files, so the
    // deepest file is first. FileRows holds the same entries sorted by shown name, which puts
    // "sub/a.rc" ahead of "sub/deeper/b.rc".
    EXPECT_EQ(Shown(open.dlg.FoundOrder()), (QStringList{"sub/deeper/b.rc", "sub/a.rc", "z.rc"}));
    EXPECT_EQ(Shown(open.dlg.FileRows()), (QStringList{"sub/a.rc", "sub/deeper/b.rc", "z.rc"}));
    // The name shown is relative, but the entry keeps the full folder, ending in a separator.
    EXPECT_EQ(open.dlg.FileRows()[1]->folder, Q(tmp.File("top/sub/deeper/")));
    EXPECT_TRUE(open.dlg.GetDlgItem(CSelectFilesDialog::IDC_FOLDER_TREE)->isEnabled());
}

TEST(SelectFilesDialog, AddingTheSameFileAgainOnlyBeepsAndRemovingUnmarks) {
    CTempDir tmp;
    Touch(tmp.File("top/a.rc"));
    Touch(tmp.File("top/b.rc"));
    Touch(tmp.File("top/sub/c.rc"));
    OpenFilesDialog open(tmp.File("top"));
    open.SelectFileRows({"a.rc"});
    EXPECT_TRUE(open.dlg.GetDlgItem(CSelectFilesDialog::IDC_ADD_TO_LIST)->isEnabled());
    open.dlg.OnAddToList();
    EXPECT_EQ(open.dlg.GetBeepCount(), 0);
    open.dlg.OnScanSubfolders(); // a second listing of the same file
    // One file is in the chosen list already and one is new: the first causes the single beep, the
    // second is still added, which makes two chosen rows.
    open.SelectFileRows({"a.rc", "sub/c.rc"});
    open.dlg.OnAddToList();
    EXPECT_EQ(open.dlg.GetBeepCount(), 1);
    ASSERT_EQ(open.dlg.ChosenRows().size(), 2u);
    // The mark is found by bare name here, so "c.rc" stands for the row shown as "sub/c.rc". The
    // row of a.rc was listed anew by the scan and must still carry its mark.
    for (const CSelectFileEntry* row : open.dlg.FileRows())
        EXPECT_EQ(row->chosen, row->name != "b.rc") << row->name;

    QTreeWidget* chosen = open.dlg.GetChosenList();
    // Row 0 is a.rc. Once it is removed, the row that moves into its place becomes selected, and
    // the mark in the file list goes as well.
    chosen->topLevelItem(0)->setSelected(true);
    open.dlg.OnRemoveFromList();
    ASSERT_EQ(open.dlg.ChosenRows().size(), 1u);
    EXPECT_EQ(open.dlg.ChosenRows()[0]->name, "c.rc");
    EXPECT_TRUE(chosen->topLevelItem(0)->isSelected());
    for (const CSelectFileEntry* row : open.dlg.FileRows())
        EXPECT_EQ(row->chosen, row->name == "c.rc") << row->name;
}

TEST(SelectFilesDialog, OkNeedsAChosenFileAndGivesThemSortedWithTheirCommonFolder) {
    CTempDir tmp;
    Touch(tmp.File("top/b.rc"));
    Touch(tmp.File("top/a.rc"));
    Touch(tmp.File("top/sub/0.rc"));
    CSelectFilesDialog dlg(1033);
    dlg.SetFilter(kLocalizable);
    dlg.SetTitle("Select files");
    // Queued before Browse, which blocks in its own event loop until the dialog closes; the timer
    // fires inside that loop.
    QTimer::singleShot(0, &dlg, [&] {
        // Nothing is chosen yet, so this OK must leave the dialog open. The later one closes it.
        dlg.OnOK();
        EXPECT_TRUE(dlg.isVisible());
        dlg.OnScanSubfolders();
        dlg.GetFileList()->selectAll();
        dlg.OnAddToList();
        choosertest::Screenshot(dlg, "select_files");
        dlg.OnOK();
    });
    QString folder = Q(tmp.File("top/sub"));
    EXPECT_EQ(dlg.Browse(folder), IDOK);
    EXPECT_EQ(dlg.windowTitle(), "Select files");
    // Browse writes back the folder common to the chosen files, with a separator at the end. Here
    // the single file lies in "sub"; in the second dialog the files lie in both "top" and "sub",
    // so the result is "top/".
    EXPECT_EQ(folder, Q(tmp.File("top/sub/")));

    CSelectFilesDialog two(1033);
    two.SetFilter(kLocalizable);
    QTimer::singleShot(0, &two, [&] {
        two.OnScanSubfolders();
        two.OnSelectAll();
        two.OnAddToList();
        two.OnOK();
    });
    folder = Q(tmp.File("top"));
    EXPECT_EQ(two.Browse(folder), IDOK);
    EXPECT_EQ(folder, Q(tmp.File("top/")));
    // The old entry shows that GetSelectedFiles replaces the contents of the list instead of
    // adding to them.
    QStringList files{"stale"};
    two.GetSelectedFiles(files);
    // Sorted by full path: "top/sub/0.rc" comes last, although "0.rc" would be first if bare names
    // were compared.
    EXPECT_EQ(files,
              (QStringList{Q(tmp.File("top/a.rc")), Q(tmp.File("top/b.rc")), Q(tmp.File("top/sub/0.rc"))}));
}

TEST(SelectFilesDialog, HeaderClicksToggleAndSwitchTheSort) {
    CTempDir tmp;
    Touch(tmp.File("top/a.rc"), 30);
    Touch(tmp.File("top/b.rc"), 10);
    Touch(tmp.File("top/c.rc"), 20);
    OpenFilesDialog open(tmp.File("top"));
    struct Case {
        int column;
        QStringList names;
    };
    // The list starts sorted by name, ascending, so the first click on that column reverses it. A
    // click on another column starts ascending again: sizes 10, 20, 30 give b, c, a. Going back to
    // the name column also starts ascending and does not recall the earlier direction.
    for (const Case& c : {Case{CSelectFilesDialog::FileName, {"c.rc", "b.rc", "a.rc"}},
                          Case{CSelectFilesDialog::FileName, {"a.rc", "b.rc", "c.rc"}},
                          Case{CSelectFilesDialog::FileSize, {"b.rc", "c.rc", "a.rc"}},
                          Case{CSelectFilesDialog::FileSize, {"a.rc", "c.rc", "b.rc"}},
                          Case{CSelectFilesDialog::FileName, {"a.rc", "b.rc", "c.rc"}}}) {
        emit open.dlg.GetFileList()->header()->sectionClicked(c.column);
        EXPECT_EQ(Shown(open.dlg.FileRows()), c.names) << c.column;
    }
    open.dlg.GetFileList()->selectAll();
    open.dlg.OnAddToList();
    QStringList chosenNames;
    // The chosen list has a sort of its own, and its first click on the size column gives
    // ascending sizes.
    emit open.dlg.GetChosenList()->header()->sectionClicked(CSelectFilesDialog::ChosenSize);
    for (const CSelectFileEntry* e : open.dlg.ChosenRows())
        chosenNames << e->name;
    EXPECT_EQ(chosenNames, (QStringList{"b.rc", "c.rc", "a.rc"}));
}

TEST(SelectFilesDialog, ParseLcidKeepsWhatTheLanguageDialogReturns) {
    const CTestLanguageList languages;
    CTempDir tmp;
    fs::create_directories(tmp.File("top"));
    OpenFilesDialog open(tmp.File("top"), 1033);
    // Must be called before OnParseLcid, which blocks while the language dialog is open. The flag
    // is captured by value because the timer fires after this lambda has returned.
    auto answer = [](bool ok) {
        QTimer::singleShot(0, [ok] {
            auto* lcid = qobject_cast<CSelectLcidDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(lcid, nullptr);
            QComboBox* box = lcid->GetLanguageBox();
            lcid->GetIgnoreLanguageBox()->click();
            box->setCurrentIndex(box->findData(1031u));
            // As with the type box, a new index set from code does not count as a choice by the
            // user until activated is sent.
            emit box->activated(box->currentIndex());
            ok ? lcid->OnOK() : lcid->OnCancel();
        });
    };
    answer(true);
    open.dlg.OnParseLcid();
    EXPECT_EQ(open.dlg.GetLcid(), LCID(1031));
    EXPECT_EQ(open.dlg.GetParseMode(), BinaryParseMode::ExactLanguage);
    // The reply changes the controls once more and then cancels, so both values must stay as the
    // accepted answer left them.
    answer(false);
    open.dlg.OnParseLcid();
    EXPECT_EQ(open.dlg.GetLcid(), LCID(1031));
    EXPECT_EQ(open.dlg.GetParseMode(), BinaryParseMode::ExactLanguage);
}

TEST(SelectFilesDialog, MissingStartFolderSelectsItsParentAndListsNothing) {
    CTempDir tmp;
    Touch(tmp.File("top/a.rc"));
    OpenFilesDialog open(tmp.File("top/missing/deeper"));
    ASSERT_NE(open.dlg.GetTree()->currentItem(), nullptr);
    // Two levels of the path are missing, and the nearest folder that exists gets selected. Its
    // a.rc is nevertheless not listed, so a mistyped path does not pass for a valid choice.
    EXPECT_EQ(CFolderTree::ItemPath(open.dlg.GetTree()->currentItem()), Q(tmp.File("top/")));
    EXPECT_TRUE(open.dlg.FileRows().empty());
    open.dlg.OnOK();
    EXPECT_TRUE(open.dlg.isVisible());
}

TEST(SelectFilesDialog, AScanDisablesTheOtherControlsAndCanBeCancelled) {
    CTempDir tmp;
    for (int i = 0; i < 40; ++i)
        Touch(tmp.File("top/d" + std::to_string(i) + "/f.rc"));
    OpenFilesDialog open(tmp.File("top"));
    bool seenDisabled = false;
    // Fires while OnScanSubfolders is still running, because the scan lets events through. Queued
    // after that call, it would find no scan to cancel.
    QTimer::singleShot(0, &open.dlg, [&] {
        ASSERT_TRUE(open.dlg.IsScanning());
        // The scan button is the exception and stays enabled during the scan. The result is kept
        // in a variable and checked after the scan, so a timer that did not fire fails the test
        // too.
        seenDisabled = !open.dlg.GetDlgItem(IDOK)->isEnabled() && !open.dlg.GetTree()->isEnabled() &&
                       open.dlg.GetDlgItem(CSelectFilesDialog::IDC_SCAN_SUBFOLDERS)->isEnabled();
        open.dlg.OnCancel(); // ends the scan, not the dialog
    });
    open.dlg.OnScanSubfolders();
    EXPECT_TRUE(seenDisabled);
    EXPECT_FALSE(open.dlg.IsScanning());
    EXPECT_TRUE(open.dlg.isVisible());
    // There are 40 folders with one file in each, so fewer rows prove that the scan stopped early.
    EXPECT_LT(open.dlg.FileRows().size(), 40u);
    EXPECT_TRUE(open.dlg.GetTree()->isEnabled());
    EXPECT_TRUE(open.dlg.GetDlgItem(IDOK)->isEnabled());
}

TEST(ChooserLayouts, ControlsFollowTheirAnchorsWhenTheDialogGrows) {
    CTempDir tmp;
    OpenFilesDialog open(tmp.Path());
    // Pending layout events must be handled before the geometry is read, both here and after
    // resizing.
    QApplication::processEvents();
    auto at = [&](int id) { return open.dlg.GetDlgItem(id)->geometry(); };
    using D = CSelectFilesDialog;
    const QRect tree = at(D::IDC_FOLDER_TREE), files = at(D::IDC_FILE_LIST), chosen = at(D::IDC_CHOSEN_LIST),
                add = at(D::IDC_ADD_TO_LIST), ok = at(IDOK), lcid = at(D::IDC_PARSE_LCID),
                type = at(D::IDC_TYPE);
    open.dlg.resize(open.dlg.size() + QSize(100, 200));
    QApplication::processEvents();
    // Growth is shared in thirds, rounded down: 100 by 200 gives the tree 33 by 66. The file list
    // starts 33 further right and takes the rest of the width, while the chosen list starts 66
    // lower and takes the rest of the height. Buttons keep their size and just move.
    EXPECT_EQ(at(D::IDC_FOLDER_TREE), tree.adjusted(0, 0, 33, 66));
    EXPECT_EQ(at(D::IDC_FILE_LIST), files.adjusted(33, 0, 100, 66));
    EXPECT_EQ(at(D::IDC_CHOSEN_LIST), chosen.adjusted(0, 66, 100, 200));
    EXPECT_EQ(at(D::IDC_ADD_TO_LIST), add.translated(33, 66));
    EXPECT_EQ(at(IDOK), ok.translated(100, 200));
    EXPECT_EQ(at(D::IDC_PARSE_LCID), lcid.translated(0, 200));
    EXPECT_EQ(at(D::IDC_TYPE).left(), type.left());
    EXPECT_EQ(at(D::IDC_TYPE).top(), type.top() + 66);

    CSelectFolderDialog folder;
    folder.Create();
    QApplication::processEvents();
    const QRect folderTree = folder.GetTree()->geometry(),
                create = folder.GetDlgItem(CSelectFolderDialog::IDC_CREATE)->geometry();
    folder.resize(folder.size() + QSize(50, 40));
    QApplication::processEvents();
    // In the folder dialog the tree takes the whole growth, and the create button keeps to the
    // bottom left.
    EXPECT_EQ(folder.GetTree()->geometry(), folderTree.adjusted(0, 0, 50, 40));
    EXPECT_EQ(folder.GetDlgItem(CSelectFolderDialog::IDC_CREATE)->geometry(), create.translated(0, 40));
}
