/*
 * Exercises the folder chooser: how a start path is resolved to a tree item, what OK and Cancel
 * hand back, how new folders are named in place, and how the tree rereads the disk. The tests set
 * up real folders in a temporary directory and compare the tree, the disk and the prompts caught
 * by the fake application. In-place naming runs from OnCreate, which opens an edit window, to a
 * key press or a closing dialog that ends it. The kinds and the order of the volume roots are
 * checked apart from the dialog.
 */
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>

#include "project/ui/chooserimages.h"
#include "project/ui/folderroots.h"
#include "project/ui/foldertree.h"
#include "project/ui/selectfolderdialog.h"
#include "resources/stringids.h"
#include "tests/project_ui/choosertest.h"
#include "tests/support/fakes.h"

namespace fs = std::filesystem;

namespace {

// sendEvent delivers the key before it returns, so the next line of a test can already check the
// effect.
void Press(QWidget* w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// Goes one level deep and keeps the order of the tree.
QStringList ChildNames(QTreeWidgetItem* item) {
    QStringList names;
    for (int i = 0; i < item->childCount(); ++i)
        names << item->child(i)->text(0);
    return names;
}

// The dialog opened at `folder` (not run modally).
struct OpenFolderDialog {
    explicit OpenFolderDialog(const QString& folder) {
        dlg.SetInitialFolder(folder);
        dlg.Create();
    }
    QTreeWidgetItem* Current() const { return dlg.GetTree()->currentItem(); }
    CSelectFolderDialog dlg;
};

} // namespace

TEST(SelectFolderDialog, StartFolderIsTrimmedAndMatchedExactlyThenWithoutCase) {
    CTempDir tmp;
    fs::create_directories(tmp.File("Data/Inner"));
    fs::create_directories(tmp.File("Both/Case"));
    fs::create_directories(tmp.File("Both/case"));
    fs::create_directories(tmp.File("Dat"));
    struct Case {
        std::string given, chosen;
    };
    // Blanks and trailing separators are cut first. A path with other letter case finds
    // "Data/Inner", but where "Case" and "case" both exist the exact spelling has to win over the
    // one that differs in case.
    const Case cases[] = {
        {"  " + tmp.File("Data") + "///  ", tmp.File("Data")},
        {tmp.File("data/inner") + "/", tmp.File("Data/Inner")},
        {tmp.File("Both/case"), tmp.File("Both/case")},
        {tmp.File("Both/Case"), tmp.File("Both/Case")},
        {tmp.File("Data/Missing/Deeper"), tmp.File("Data")}, // deepest existing parent
    };
    for (const Case& c : cases) {
        CSelectFolderDialog dlg;
        dlg.SetInitialFolder(Q(c.given));
        dlg.Create();
        ASSERT_NE(dlg.GetTree()->currentItem(), nullptr) << c.given;
        // ItemPath ends in a separator while GetFolder does not, which is why one comparison adds
        // "/" and the other leaves it out.
        EXPECT_EQ(CFolderTree::ItemPath(dlg.GetTree()->currentItem()), Q(c.chosen) + "/") << c.given;
        dlg.OnOK();
        EXPECT_EQ(dlg.result(), IDOK);
        EXPECT_EQ(dlg.GetFolder(), Q(c.chosen)) << c.given;
    }
}

TEST(SelectFolderDialog, BrowseGivesTheFolderWithOneSeparatorAndCancelKeepsIt) {
    CTempDir tmp;
    fs::create_directories(tmp.File("Out"));
    for (bool ok : {true, false}) {
        CSelectFolderDialog dlg(IDS_SELECT_PROJECT_FOLDER);
        // Browse blocks until the dialog closes, so the answer has to be waiting before it is
        // called.
        QTimer::singleShot(0, &dlg, [&] {
            choosertest::Screenshot(dlg, "select_folder");
            ok ? dlg.OnOK() : dlg.OnCancel();
        });
        // Blank, lower case and doubled separators together: OK turns them into the real spelling
        // "Out" with one separator, while Cancel must leave the caller's string exactly as it was,
        // blank included.
        QString folder = " " + Q(tmp.File("out")) + "//";
        EXPECT_EQ(dlg.Browse(folder), ok ? IDOK : IDCANCEL);
        EXPECT_EQ(folder, ok ? Q(tmp.File("Out")) + "/" : " " + Q(tmp.File("out")) + "//");
        EXPECT_EQ(dlg.windowTitle(), "Select folder for the project");
    }
}

TEST(SelectFolderDialog, RootAndEmptyStartFolders) {
    CSelectFolderDialog root;
    // Cutting trailing separators must not eat the root itself: "///" comes down to "/", not to an
    // empty path, which would mean the home folder as below.
    root.SetInitialFolder(" /// ");
    EXPECT_EQ(root.GetInitialFolder(), "/");
    root.Create();
    root.OnOK();
    EXPECT_EQ(root.GetFolder(), "/");

    CSelectFolderDialog empty;
    empty.SetInitialFolder("  ");
    EXPECT_EQ(empty.GetInitialFolder(), QDir::homePath());
}

TEST(SelectFolderDialog, OkIsDisabledWhileNothingIsSelected) {
    OpenFolderDialog open("/");
    EXPECT_TRUE(open.dlg.GetDlgItem(IDOK)->isEnabled());
    // Dropping the current item disables both buttons, since there is neither a folder to return
    // nor one to create in.
    open.dlg.GetTree()->setCurrentItem(nullptr);
    EXPECT_FALSE(open.dlg.GetDlgItem(IDOK)->isEnabled());
    EXPECT_FALSE(open.dlg.GetDlgItem(CSelectFolderDialog::IDC_CREATE)->isEnabled());
}

TEST(SelectFolderDialog, CreateNumbersNewFoldersAndEscapeCreatesNothing) {
    CTestApp app;
    CTempDir tmp;
    // "New folder" is taken from the start, so numbering begins at (2).
    fs::create_directories(tmp.File("Base/New folder"));
    OpenFolderDialog open(Q(tmp.File("Base")));
    // Kept because a finished creation selects the new folder.
    QTreeWidgetItem* base = open.Current();
    for (const char* expected : {"New folder (2)", "New folder (3)"}) {
        open.dlg.OnCreate();
        ASSERT_NE(open.dlg.GetEditWindow(), nullptr);
        EXPECT_EQ(open.dlg.GetEditWindow()->text(), expected);
        Press(open.dlg.GetEditWindow(), Qt::Key_Return);
        EXPECT_EQ(open.dlg.GetEditWindow(), nullptr);
        EXPECT_TRUE(fs::is_directory(tmp.File(std::string("Base/") + expected)));
        EXPECT_EQ(open.Current()->text(0), expected);
        // Without going back to the base, the next folder would be made inside the one just
        // created, and its name would need no number.
        open.dlg.GetTree()->setCurrentItem(base);
    }
    open.dlg.OnCreate();
    open.dlg.GetEditWindow()->setText("Renamed");
    // Escape goes to the edit window and ends the naming, not the dialog. The item shown during
    // the edit must vanish from the tree, and the disk must still hold three folders.
    Press(open.dlg.GetEditWindow(), Qt::Key_Escape);
    EXPECT_TRUE(open.dlg.isVisible());
    EXPECT_EQ(ChildNames(base), (QStringList{"New folder", "New folder (2)", "New folder (3)"}));
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.File("Base")), fs::directory_iterator()), 3);

    // A typed name; a second Create finishes the first without selecting it.
    open.dlg.OnCreate();
    open.dlg.GetEditWindow()->setText("Typed");
    // Finishes "Typed" on disk, then opens an edit for another folder, which Escape drops. The
    // base stays selected throughout.
    open.dlg.OnCreate();
    EXPECT_TRUE(fs::is_directory(tmp.File("Base/Typed")));
    Press(open.dlg.GetEditWindow(), Qt::Key_Escape);
    EXPECT_EQ(open.Current(), base);
    EXPECT_TRUE(app.fakePrompts.shown.empty());
}

TEST(SelectFolderDialog, CreationThatFailsSaysSoAndRemovesTheItem) {
    CTestApp app;
    CTempDir tmp;
    fs::create_directories(tmp.File("Gone"));
    OpenFolderDialog open(Q(tmp.File("Gone")));
    QTreeWidgetItem* gone = open.Current();
    // The tree still shows the folder, but a file now has its name, so creating anything below it
    // fails whatever rights the user has.
    fs::remove(tmp.File("Gone"));
    WriteFileBytes(tmp.File("Gone"), "now a file");
    open.dlg.OnCreate();
    Press(open.dlg.GetEditWindow(), Qt::Key_Return);
    ASSERT_EQ(app.fakePrompts.shown.size(), 1u);
    EXPECT_EQ(app.fakePrompts.shown[0], "Unable to create folder '" + tmp.File("Gone/New folder") + "'");
    EXPECT_EQ(gone->childCount(), 0);
    // With no children left, the item must not offer an expand button either.
    EXPECT_EQ(gone->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);

    // A name with a separator names no single new folder.
    fs::create_directories(tmp.File("Ok"));
    // Taken before the tree is reread, as the item of the replaced folder should not be relied on
    // afterwards.
    QTreeWidgetItem* top = gone->parent();
    open.dlg.GetTree()->setCurrentItem(top);
    // "Ok" was made after the dialog opened, so the parent's children are dropped and read again
    // to bring it into the tree.
    CFolderTree::Reset(top);
    CFolderTree::ReadChildren(top, false);
    open.dlg.OnCreate();
    open.dlg.GetEditWindow()->setText("Ok/x");
    Press(open.dlg.GetEditWindow(), Qt::Key_Return);
    // The count includes the message of the first failure, so 2 means one new message.
    EXPECT_EQ(app.fakePrompts.shown.size(), 2u);
    EXPECT_FALSE(fs::exists(tmp.File("Ok/x")));
}

TEST(SelectFolderDialog, CollapsingAndExpandingReadsTheFolderAgain) {
    CTempDir tmp;
    fs::create_directories(tmp.File("Top/One"));
    OpenFolderDialog open(Q(tmp.File("Top")));
    QTreeWidgetItem* top = open.Current();
    EXPECT_EQ(ChildNames(top), QStringList{"One"});
    fs::create_directories(tmp.File("Top/Two"));
    // Collapsing throws the children away, and that is what makes the next expansion read the disk
    // and find "Two".
    top->setExpanded(false);
    EXPECT_EQ(top->childCount(), 0);
    top->setExpanded(true);
    EXPECT_EQ(ChildNames(top), (QStringList{"One", "Two"}));
    // An unreadable or vanished folder shows no children and loses its button.
    QTreeWidgetItem* one = top->child(0);
    fs::remove(tmp.File("Top/One"));
    one->setExpanded(true);
    EXPECT_EQ(one->childCount(), 0);
    EXPECT_EQ(one->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
}

TEST(FolderRoots, VolumeKindsAndRoots) {
    struct Case {
        const char *root, *fs;
        int image;
    };
    // The mount point is weighed before the file system: ext4 under "/run/media" counts as
    // removable, while ext4 at "/data" is fixed. Elsewhere the type of file system decides.
    for (Case c :
         {Case{"/media/ann/USB", "vfat", ImageRemovable}, Case{"/run/media/ann/X", "ext4", ImageRemovable},
          Case{"/mnt/cd", "iso9660", ImageCdRom}, Case{"/mnt/dvd", "udf", ImageCdRom},
          Case{"/mnt/share", "cifs", ImageRemote}, Case{"/mnt/nfs", "nfs4", ImageRemote},
          Case{"/tmp", "tmpfs", ImageRamDisk}, Case{"/data", "ext4", ImageFixed}})
        EXPECT_EQ(CFolderRoots::ImageOf(c.root, c.fs), c.image) << c.root;
    EXPECT_TRUE(CFolderRoots::IsPseudo("proc"));
    EXPECT_FALSE(CFolderRoots::IsPseudo("ext4"));
    auto roots = CFolderRoots::List();
    // Stops the test before the two indexed reads if the list is too short.
    ASSERT_GE(roots.size(), 2u);
    EXPECT_EQ(roots[0].path, "/");
    EXPECT_EQ(roots[1].path, QDir::homePath());
    for (const CFolderRoot& r : roots)
        EXPECT_NE(r.path, "/proc");
}

TEST(SelectFolderDialog, ClosingWhileNamingCreatesNothing) {
    CTempDir tmp;
    fs::create_directories(tmp.File("Base"));
    {
        OpenFolderDialog open(Q(tmp.File("Base")));
        open.dlg.OnCreate();
        ASSERT_NE(open.dlg.GetEditWindow(), nullptr);
        open.dlg.OnCancel();
        EXPECT_EQ(open.dlg.GetEditWindow(), nullptr);
        open.dlg.OnCreate(); // pending when the dialog is destroyed
    }
    // Checked after the inner scope, so the destructor has run with an edit still pending and must
    // not have made the folder.
    EXPECT_FALSE(fs::exists(tmp.File("Base/New folder")));
}
