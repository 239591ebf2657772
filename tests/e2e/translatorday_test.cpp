// A translator's day through the real program: the application object and its main window, driven only
// by menus, clicks and keys on the windows that are shown and the dialogs' own controls; message boxes
// are answered by clicking their buttons. The day's steps run in order in one test, each a member
// function that ends with a screenshot; the results are read from the model and from the files written,
// which the outside tools (windres, wrestool, icotool, wine) judge where they are installed.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <array>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <linux/capability.h>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <tuple>
#include <unistd.h>

#include "dialogeditor/ui/dlgeditframe.h"
#include "dialogeditor/ui/dlgeditview.h"
#include "editors/dlgtexteditor.h"
#include "editors/menueditor.h"
#include "editors/menupreview.h"
#include "editors/stringtableeditor.h"
#include "imageeditor/paintctrl.h"
#include "imageeditor/painterview.h"
#include "imageeditor/painttoolbar.h"
#include "model/dialogresource.h"
#include "model/menu.h"
#include "model/stringtable.h"
#include "model/textfuncs.h"
#include "model/textpiece.h"
#include "model/versioninfo.h"
#include "parsing/store/resourcestore.h"
#include "platform/docking/docking.h"
#include "platform/treegrid/sfttree.h"
#include "program/programeditors.h"
#include "project/project.h"
#include "project/ui/projectsettingsdialog.h"
#include "project/ui/removefilesdialog.h"
#include "project/ui/selectfilesdialog.h"
#include "project/ui/selectlciddialog.h"
#include "shell/app.h"
#include "shell/mainframe.h"
#include "shell/outputbar.h"
#include "shell/workerthread.h"
#include "shell/workspaceviews.h"
#include "shell/workspacewnd.h"
#include "tests/e2e/uidriver.h"
#include "tests/parsing/windres_support.h"
#include "tests/shell/shelltest.h"
#include "tests/support/qt/screenshots.h"
#include "tests/support/tools.h"

namespace fs = std::filesystem;

namespace {

constexpr int kToolSeconds = 60;
constexpr const char* kArea = "e2e";
// The target typed for "Open %s now" (without its %s), as the model keeps it: in the target's code page.
const std::string kOpenFileTarget = "\"Jetzt \xF6"
                                    "ffnen\"";

std::string BuildFolder() {
    return shelltest::BuildDir();
}

// The entries of a string table by their identifier.
CStringTableString* Entry(CProject& project, const std::string& id) {
    for (CResourceObject* r : project.GetStore().GetResources(TypeStringTable))
        if (auto* s = dynamic_cast<CStringTableString*>(r); s && s->GetIdentifier().GetText() == id) return s;
    return nullptr;
}

// The entry of a string table read from the file.
CStringTableString* Entry(CProject& project, const std::string& id, const std::string& file) {
    for (CResourceObject* r : project.GetStore().GetResources(TypeStringTable))
        if (auto* s = dynamic_cast<CStringTableString*>(r);
            s && s->GetIdentifier().GetText() == id && s->GetIdentifier().GetFileName(TestFiles()) == file)
            return s;
    return nullptr;
}

std::string Target(CProject& project, const std::string& id) {
    CStringTableString* entry = Entry(project, id);
    return entry ? entry->GetText().GetTarget().GetText() : std::string("<no entry " + id + ">");
}

// The row of a tree whose text column shows `text`, or -1.
int RowOf(CSftTree& tree, const QString& text, int column = -1) {
    for (int row = 0; row < tree.GetRowCount(); ++row)
        if ((column < 0 ? tree.GetRowText(row) : tree.GetCellText(row, column)) == text) return row;
    return -1;
}

// Every row of a tree, one line each (for failure messages).
std::string Rows(CSftTree& tree) {
    std::string rows;
    for (int row = 0; row < tree.GetRowCount(); ++row) {
        for (int column = 0; column < std::max(1, tree.GetColumnCount()); ++column)
            rows += tree.GetCellText(row, column).toStdString() + "|";
        rows += "\n";
    }
    return rows;
}

void ClickCell(CSftTree& tree, int row, int column, bool twice) {
    tree.EnsureRowVisible(row);
    QApplication::processEvents();
    QRect rect;
    ASSERT_TRUE(tree.GetCellRect(row, column, rect)) << row << "," << column;
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, rect.center());
    if (twice) QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, rect.center());
    QApplication::processEvents();
}

// While it lives, the calling thread works without the capabilities that let root write into any folder
// and read any file, so that a folder's permissions bind for root too; they are raised again at the end.
// Capabilities belong to a thread: this one drops them for the thread that runs the program's windows.
class CFolderPermissionsBind {
public:
    CFolderPermissionsBind() {
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        m_header.pid = 0;
        if (syscall(SYS_capget, &m_header, m_saved.data()) != 0) return;
        std::array<__user_cap_data_struct, _LINUX_CAPABILITY_U32S_3> lowered = m_saved;
        for (int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            lowered[CAP_TO_INDEX(capability)].effective &= ~CAP_TO_MASK(capability);
        m_lowered = syscall(SYS_capset, &m_header, lowered.data()) == 0;
    }
    ~CFolderPermissionsBind() {
        if (m_lowered) syscall(SYS_capset, &m_header, m_saved.data());
    }
    CFolderPermissionsBind(const CFolderPermissionsBind&) = delete;
    CFolderPermissionsBind& operator=(const CFolderPermissionsBind&) = delete;

private:
    __user_cap_header_struct m_header{};
    std::array<__user_cap_data_struct, _LINUX_CAPABILITY_U32S_3> m_saved{};
    bool m_lowered = false;
};

// Whether a new file can be made in the folder by this thread now.
bool CanCreateIn(const std::string& folder) {
    const std::string probe = folder + "/.probe";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

// The folder `name` of a folder tree clicked: a child of the current folder or of one above it.
void ClickFolder(QTreeWidget& tree, const QString& name) {
    for (QTreeWidgetItem* folder = tree.currentItem(); folder; folder = folder->parent()) {
        folder->setExpanded(true);
        QApplication::processEvents();
        for (int i = 0; i < folder->childCount(); ++i)
            if (folder->child(i)->text(0) == name) {
                QTreeWidgetItem* found = folder->child(i);
                tree.scrollToItem(found);
                QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(found).center());
                QApplication::processEvents();
                return;
            }
    }
    ADD_FAILURE() << "no folder " << name.toStdString() << " in the tree";
}

// The tab with the text clicked, in any tab bar inside `owner`.
void ClickTab(QWidget& owner, const QString& text) {
    for (QTabBar* bar : owner.findChildren<QTabBar*>())
        for (int i = 0; i < bar->count(); ++i)
            if (bar->tabText(i) == text) QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
}

// A file list row of a chooser double-clicked (which adds it to the chosen files).
void DoubleClickItem(QTreeWidget& list, const QString& name) {
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list.topLevelItem(i);
        for (int column = 0; column < list.columnCount(); ++column)
            if (item->text(column) == name) {
                list.scrollToItem(item);
                const QPoint at = list.visualItemRect(item).center();
                QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
                QApplication::processEvents();
                return;
            }
    }
    ADD_FAILURE() << "no row " << name.toStdString() << " in the file list";
}

// A left-button drag with real mouse events: press, two moves with the button held, release.
void Drag(QWidget* widget, QPoint from, QPoint to) {
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    for (const QPoint& at : {(from + to) / 2, to}) {
        QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(widget, &move);
    }
    QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
    QApplication::processEvents();
}

// Pixels and dialog units by a base unit, rounded as Windows does.
int Scale(int value, int numerator, int denominator) {
    return int(std::lround(double(value) * numerator / denominator));
}

// A control's translated x, y, width and height in dialog units.
std::array<int, 4> TranslatedCoordinates(const CDialogItem& item) {
    const CCoordinates& at = item.GetCoordinates().GetTranslated();
    return {at.GetXValue(), at.GetYValue(), at.GetWidthValue(), at.GetHeightValue()};
}

// Clicks the Cancel button of a progress dialog as soon as it shows, before the command
// asks whether it was cancelled, while the filter is installed.
class CCancelAtShow : public QObject {
public:
    explicit CCancelAtShow(const char* shot) : m_shot(shot) { qApp->installEventFilter(this); }
    ~CCancelAtShow() override { qApp->removeEventFilter(this); }
    bool Clicked() const { return m_clicked; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || m_clicked) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        auto* progress = widget ? dynamic_cast<CDlgProgress*>(widget->window()) : nullptr;
        if (!progress || widget != progress->GetDlgItem(IDCANCEL)) return false;
        m_clicked = true;
        testshots::Save(*progress, kArea, m_shot);
        QTest::mouseClick(widget, Qt::LeftButton);
        return false;
    }

private:
    const char* m_shot;
    bool m_clicked = false;
};

class TranslatorDay : public ::testing::Test {
protected:
    void SetUp() override {
        // The profile is fresh (ScopedRegistry); the working folder is the home folder the choosers start in.
        m_oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
        m_work = fs::canonical(m_workDir.Path()).string();
        setenv("HOME", m_work.c_str(), 1);
        for (const char* name : {"day.rc", "day.h", "day.bmp", "day.ico", "broken.rc"})
            fs::copy_file(FixturePath(std::string("e2e/") + name), Work(name));
        BuildModule();
    }
    void TearDown() override {
        if (m_app) {
            m_app->ExitInstance();
            m_app.reset();
        }
        shelltest::Settle();
        setenv("HOME", m_oldHome.c_str(), 1);
    }

    std::string Work(const std::string& name) const { return m_work + "/" + name; }
    CMainFrame& Frame() { return *m_app->GetMainFrame(); }
    CProject& Project() { return *m_app->GetProject(); }
    bool Menu(const std::vector<QString>& path) { return CUiDriver::ChooseMenu(Frame(), path); }
    void Shot(const char* step) { testshots::Save(Frame(), kArea, step); }
    // Everything the driver saw that nobody expected fails the step.
    void ExpectNothingUnexpected(const char* step) {
        EXPECT_TRUE(m_driver.AllAnswered()) << step << ": a window the day expected was not shown";
        for (const std::string& s : m_driver.Unexpected())
            ADD_FAILURE() << step << ": unexpected window " << s;
        m_driver.Reset();
    }

    // The 64-bit module: the string-printing program with the module script, made with mingw.
    void BuildModule() {
        const std::string windres = FindTool("x86_64-w64-mingw32-windres");
        const std::string gcc = FindTool("x86_64-w64-mingw32-gcc");
        if (windres.empty() || gcc.empty()) return;
        const std::string object = m_toolDir.File("module.o");
        const ToolRun compiled = RunWithTimeout(
            {windres, FixturePath("e2e/module.rc"), "-O", "coff", "-o", object}, kToolSeconds, {}, {}, true);
        ASSERT_EQ(compiled.exitCode, 0) << compiled.out;
        const ToolRun linked =
            RunWithTimeout({gcc, "-s", "-o", Work("daymod.exe"), FixturePath("binary/winerun.c"), object},
                           kToolSeconds, {}, {}, true);
        ASSERT_EQ(linked.exitCode, 0) << linked.out;
        m_moduleBuilt = true;
        // A damaged module: the first part of the good one.
        const std::string bytes = ReadFileBytes(Work("daymod.exe"));
        WriteFileBytes(Work("damaged.dll"), bytes.substr(0, 700));
    }

    // A resource of a group of the Resource View opened by a double-click (the group expanded first): the
    // first row below the group whose text holds `name`, or the first resource when no name is given.
    void OpenResource(const QString& group, const QString& name = {}) {
        CSftTree& resources = *Frame().GetWorkspace()->GetResourceView();
        const int row = RowOf(resources, group);
        ASSERT_GE(row, 0) << Rows(resources);
        if (!resources.IsRowExpanded(row)) ClickCell(resources, row, 0, true);
        int found = row + 1;
        while (!name.isEmpty() && found < resources.GetRowCount() &&
               !resources.GetRowText(found).contains(name))
            ++found;
        ASSERT_LT(found, resources.GetRowCount()) << name.toStdString() << "\n" << Rows(resources);
        ClickCell(resources, found, 0, true);
    }

    // A target typed into the string table editor's field for the entry with the identifier.
    void TypeTarget(CStringTableEditor& editor, const char* id, const QString& text) {
        CSftTree& grid = editor.Grid();
        CCellEdit& field = editor.TargetField();
        const int row = RowOf(grid, id, 1);
        ASSERT_GE(row, 0) << id << "\n" << Rows(grid);
        ClickCell(grid, row, 1, false);
        CUiDriver::Click(&field);
        QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
        CUiDriver::Type(&field, text);
        QApplication::processEvents();
    }

    // ---- the day ----
    void StartAndLogIn();
    void NewProject();
    void TranslateStrings();
    void TranslateMenu();
    void EditDialog();
    void CheckDialogCoordinates(const std::string& out);
    void EditIcon();
    void ReplaceCancel();
    void ReplaceQuotesAndLineBreaks();
    void CancelAReplaceAll();
    void TypePlusInATarget();
    // Edit > Find & Replace, Replace All of `find` by `with`; the dialog's picture as `shot` when given.
    // Edit > Find & Replace, Replace All; with a cancelShot, Cancel is clicked in its progress dialog.
    void ReplaceAll(const QString& find, const QString& with, const char* shot = nullptr,
                    const char* cancelShot = nullptr);
    void CheckQualityAndStatistics();
    void SaveCloseReopen();
    void RegenerateInto(const QString& name, const char* shot);
    void Regenerate();
    void TranslateUtf8AndIncludingScripts();
    void ReadScriptsThroughThePreprocessor();
    void RegenerateThroughThePreprocessor();
    void RegenerateInsideTheSources();
    void CheckParseErrors();
    void SaveIntoReadOnlyFolder();
    void KillASave();
    void CheckEditedIcon(const std::string& out);
    void OpenFromTheChooser();
    // The software's next version arrives over the day's script and header; Project > Update is
    // cancelled once, then run to its end.
    void WriteNewVersion();
    void CancelAnUpdate();
    void UpdateToTheNewVersion();
    // Project > Update with the new versions of the project's files chosen in the working folder.
    void RunUpdate(const char* shot);
    void LeverageFromAMemory();
    void ShowAbout();
    void AddTwoLanguageModules();
    // Project > Add to Project of modules/`name`, read in the language and mode that the chooser's Parse
    // LCID sets (none: its defaults).
    void AddModule(const QString& name, const QString& language = {});
    // The rows of a pane of the output bar, one line each.
    std::string PaneRows(OutputPane pane);
    // File > Open with the chooser answered by typing the project file's path.
    void OpenWithChooser(const std::string& path, const char* shot);

    shelltest::ScopedRegistry m_registry;
    CTempDir m_workDir, m_toolDir;
    std::string m_work, m_oldHome;
    bool m_moduleBuilt = false;
    // The image pixel the pencil set, and its colour before.
    CPoint m_pixel{3, 4};
    COLORREF m_pixelBefore = 0;
    // The dialog's controls by identifier: their x, y, width and height in dialog units as the regenerated
    // script must write them.
    std::map<std::string, std::array<int, 4>> m_dialogCoordinates;
    CUiDriver m_driver;
    std::unique_ptr<CTramvikApp> m_app;
};

void TranslatorDay::StartAndLogIn() {
    m_app = std::make_unique<CTramvikApp>();
    m_app->showSplash = false;
    m_app->registrationTool = BuildFolder() + "/tramvik-regsvr";
    m_app->pluginLibrary = BuildFolder() + "/kestrum.kpz";
    RegisterProgramEditors(m_app->GetEditors());
    m_driver.Expect("CLoginDialog", [](QWidget& login) {
        testshots::Save(login, kArea, "01_login");
        auto* name = login.findChild<QLineEdit*>();
        CUiDriver::TypeInto(name, "Marta");
        CUiDriver::Click(CUiDriver::Button(login, "OK"));
    });
    ASSERT_TRUE(m_app->InitInstance({}));
    QApplication::processEvents();
    EXPECT_EQ(m_app->GetTranslatorName(), "Marta");
    EXPECT_TRUE(m_app->IsPluginRegistered());
    Frame().resize(1100, 760);
    ExpectNothingUnexpected("start");
    // No command shows a bare number where its name belongs, on a tool bar or in a menu.
    for (QToolBar* bar : Frame().findChildren<QToolBar*>())
        for (QAction* a : bar->actions()) {
            bool number = false;
            a->text().toUInt(&number);
            EXPECT_FALSE(number) << "tool bar " << bar->windowTitle().toStdString() << " shows "
                                 << a->text().toStdString();
        }
    Shot("01_started");
}

void TranslatorDay::NewProject() {
    m_driver.Expect("CProjectSettingsDialog", [this](QWidget& window) {
        auto& settings = static_cast<CProjectSettingsDialog&>(window);
        CUiDriver::TypeInto(settings.GetEdit(CProjectSettingsDialog::IDC_PROJECT_NAME), "day");
        // The languages are chosen with the arrow keys in their boxes.
        for (auto [box, language] : {std::pair{settings.GetSourceBox(), "English (USA)"},
                                     std::pair{settings.GetTargetBox(), "German (Germany)"}}) {
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Home);
            for (int i = 0; i < box->count() && box->currentText() != language; ++i)
                QTest::keyClick(box, Qt::Key_Down);
            EXPECT_EQ(box->currentText().toStdString(), language);
        }
        // The working folder: Select Folder opens at the home folder, which is the working folder.
        m_driver.ExpectFirst("CSelectFolderDialog", [](QWidget& folder) {
            testshots::Save(folder, kArea, "02_select_folder");
            CUiDriver::Click(CUiDriver::Button(folder, "OK"));
        });
        CUiDriver::Click(settings.GetDlgItem(CProjectSettingsDialog::IDC_SELECT_FOLDER));
        testshots::Save(settings, kArea, "02_project_settings");
        CUiDriver::Click(CUiDriver::Button(settings, "OK"));
    });
    m_driver.Expect("CSelectFilesDialog", [this](QWidget& window) {
        auto* list = window.findChild<QTreeWidget*>(QString(), Qt::FindChildrenRecursively);
        for (QTreeWidget* tree : window.findChildren<QTreeWidget*>())
            if (tree->columnCount() == 4 && tree->headerItem()->text(1) == "Name" &&
                tree->headerItem()->text(0).isEmpty())
                list = tree;
        ASSERT_NE(list, nullptr);
        std::vector<QString> files = {"day.rc", "broken.rc"};
        if (m_moduleBuilt) files.insert(files.end(), {"daymod.exe", "damaged.dll"});
        for (const QString& name : files)
            DoubleClickItem(*list, name);
        testshots::Save(window, kArea, "02_select_files");
        CUiDriver::Click(CUiDriver::Button(window, "OK"));
    });
    ASSERT_TRUE(Menu({"File", "New"}));
    QApplication::processEvents();
    for (const std::string& s : m_driver.MessageTexts())
        std::cout << "box: " << s << "\n";
    ExpectNothingUnexpected("new project");
    ASSERT_NE(m_app->GetProject(), nullptr);
    EXPECT_EQ(Project().m_strName, "day");
    EXPECT_EQ(Project().GetSourceLcid(), 0x409u);
    EXPECT_EQ(Project().GetTargetLcid(), 0x407u);
    EXPECT_EQ(m_app->GetProjectFileName(), Work("day.loc"));
    EXPECT_TRUE(fs::exists(Work("day.loc")));
    Shot("02_new_project");
}

void TranslatorDay::TranslateStrings() {
    CProjectWorkspaceWnd& workspace = *Frame().GetWorkspace();
    CSftTree& files = *workspace.GetFileView();
    const std::string fileRows = Rows(files);
    EXPECT_NE(fileRows.find("day.rc"), std::string::npos) << fileRows;
    if (m_moduleBuilt) {
        EXPECT_NE(fileRows.find("daymod.exe"), std::string::npos) << fileRows;
    }
    // The Resource View tab, then the string table by a double-click.
    QTabBar* tabs = nullptr;
    for (QTabBar* bar : workspace.findChildren<QTabBar*>())
        for (int i = 0; i < bar->count(); ++i)
            if (bar->tabText(i) == "Resource View") {
                tabs = bar;
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
            }
    ASSERT_NE(tabs, nullptr);
    ASSERT_NO_FATAL_FAILURE(OpenResource("String Table"));
    auto editors = Frame().findChildren<CStringTableEditor*>();
    ASSERT_EQ(editors.size(), 1);
    CStringTableEditor& editor = *editors.front();
    CSftTree& grid = editor.Grid();
    CCellEdit& field = editor.TargetField();
    const auto type = [&](const char* id, const QString& text) { TypeTarget(editor, id, text); };
    type("IDS_QUOTE", "Sag \"Hallo\" zu allen");
    type("IDS_LINES", "Zwei\\nZeilen");
    type("IDS_OPEN_FILE", "Jetzt \u00f6ffnen"); // the %s is missing: the finding quality assurance lists
    EXPECT_EQ(Target(Project(), "IDS_QUOTE"), "\"Sag \"\"Hallo\"\" zu allen\"");
    EXPECT_EQ(Target(Project(), "IDS_LINES"), "\"Zwei\\nZeilen\"");
    // Both columns write quotes as the script does.
    const int quote = RowOf(grid, "IDS_QUOTE", 1);
    EXPECT_EQ(grid.GetCellText(quote, 2).toStdString(), "Say \"\"hello\"\" to everyone");
    EXPECT_EQ(grid.GetCellText(quote, 3).toStdString(), "Sag \"\"Hallo\"\" zu allen");
    // Ctrl+Z takes the last one back to untranslated; typed again.
    for (int i = 0; i < 30 && Target(Project(), "IDS_OPEN_FILE") == kOpenFileTarget; ++i)
        QTest::keyClick(&field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NE(Target(Project(), "IDS_OPEN_FILE"), kOpenFileTarget);
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    CUiDriver::Type(&field, "Jetzt \u00f6ffnen");
    EXPECT_EQ(Target(Project(), "IDS_OPEN_FILE"), kOpenFileTarget);
    EXPECT_TRUE(Entry(Project(), "IDS_OPEN_FILE")->GetText().IsTranslated());
    type("IDS_CANCEL", "Cancel!"); // English for now: Find & Replace changes it
    // The module's first string too, for the run under wine.
    if (m_moduleBuilt) type("1", "Gr\u00f6\u00dfe");
    Shot("03_string_table");
}

void TranslatorDay::TranslateMenu() {
    ASSERT_NO_FATAL_FAILURE(OpenResource("Menus"));
    auto editors = Frame().findChildren<CMenuEditor*>();
    ASSERT_EQ(editors.size(), 1);
    CMenuEditor& editor = *editors.front();
    CSftTree& target = editor.TargetGrid();
    const auto translate = [&](const QString& source, const QString& text) {
        int row = -1;
        for (int r = 0; r < target.GetRowCount() && row < 0; ++r)
            if (editor.SourceGrid().GetCellText(r, MENU_COL_TEXT) == source) row = r;
        ASSERT_GE(row, 0) << source.toStdString() << "\n" << Rows(editor.SourceGrid());
        ClickCell(target, row, MENU_COL_TEXT, false);
        QTest::keyClick(&target, Qt::Key_F2);
        QApplication::processEvents();
        CCellEdit& field = editor.TargetField();
        ASSERT_TRUE(field.isVisible());
        field.selectAll();
        CUiDriver::Type(&field, text);
        QTest::keyClick(&field, Qt::Key_Return);
        QApplication::processEvents();
    };
    const QString previewBefore =
        editor.Preview().actions().value(0) ? editor.Preview().actions()[0]->text() : "";
    translate("&File", "&Datei");
    translate("&Open\\tCtrl+O", "\u00d6&ffnen\\tStrg+O");
    EXPECT_NE(editor.Preview().actions().value(0)->text(), previewBefore);
    EXPECT_EQ(editor.Preview().actions().value(0)->text(), "&Datei");
    Shot("04_menu_editor");
}

void TranslatorDay::EditDialog() {
    ASSERT_NO_FATAL_FAILURE(OpenResource("Dialogs", "IDD_SETTINGS"));
    shelltest::Settle();
    auto frames = Frame().findChildren<CDlgEditFrame*>();
    ASSERT_EQ(frames.size(), 1);
    CDlgEditFrame& frame = *frames.front();
    CDlgEditView& view = *frame.GetDialogView();
    auto* texts = dynamic_cast<CDlgTextEditor*>(frame.GetLowerPane());
    ASSERT_NE(texts, nullptr);
    CDialogResource* dialog = view.GetDialog();
    ASSERT_NE(dialog, nullptr);
    // Where each control will be written: where it is now, the dragged and the widened one changed below.
    for (const auto& item : dialog->GetItems()) {
        const CCoordinates& at = item->GetCoordinates().GetSource();
        m_dialogCoordinates[item->GetIdText()] = {at.GetXValue(), at.GetYValue(), at.GetWidthValue(),
                                                  at.GetHeightValue()};
    }
    std::string shown;
    const auto objectOf = [&](const std::string& id) -> CHyperOb* {
        shown.clear();
        for (CHyperOb* object : view.GetObjects()) {
            CDialogItem* item = CDlgEditView::ItemOf(object);
            shown += (item ? item->GetIdText() : std::string("-")) + " ";
            if (item && item->GetIdText() == id) return object;
        }
        return nullptr;
    };
    const auto toDevice = [&](CPoint point) {
        view.LPtoDP(point);
        return QPoint(point.x, point.y);
    };
    // The frame fills the window area and its lower pane shows every control of its form whole.
    QMdiSubWindow* window = nullptr;
    for (QWidget* w = &frame; w && !window; w = w->parentWidget())
        window = qobject_cast<QMdiSubWindow*>(w);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->size(), window->parentWidget()->size());
    for (QWidget* control : texts->GetForm()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect at(control->mapTo(texts, QPoint(0, 0)), control->size());
        EXPECT_TRUE(texts->rect().contains(at)) << control->metaObject()->className() << " at " << at.x()
                                                << "," << at.y() << " " << at.width() << "x" << at.height();
    }
    QWidget* viewport = view.GetViewport();
    const CSize units = view.GetDialogBaseUnits();
    ASSERT_GT(units.cx, 0);

    // The name field dragged 3 pixels right by its middle.
    CHyperOb* field = objectOf("IDC_NAME");
    ASSERT_NE(field, nullptr) << "objects: " << shown;
    CRect before;
    field->GetRect(before, nullptr);
    const QPoint middle = toDevice(before.CenterPoint());
    Drag(viewport, middle, middle + QPoint(3, 0));
    CRect after;
    field->GetRect(after, nullptr);
    EXPECT_EQ(after.left, before.left + 3) << "the drag did not move the field by 3 pixels";
    std::array<int, 4>& name = m_dialogCoordinates["IDC_NAME"];
    name[0] = Scale(Scale(name[0], units.cx, 4) + 3, 4, units.cx);

    // The OK button widened by 6 pixels with its right handle (selected first by a click; a control lower
    // than three handles has no handle in the middle of its sides).
    CHyperOb* button = objectOf("1");
    ASSERT_NE(button, nullptr) << "objects: " << shown;
    button->GetRect(before, nullptr);
    const QPoint inside = toDevice(before.CenterPoint());
    QTest::mouseClick(viewport, Qt::LeftButton, {}, inside);
    QApplication::processEvents();
    ASSERT_NE(button->GetTracker(), nullptr) << "the click did not select the button";
    CRect handle;
    button->GetTracker()->GetHandleRect(5, &handle, TRUE);
    const QPoint grip = toDevice(handle.CenterPoint()); // at actual size the box is in logical units
    Drag(viewport, grip, grip + QPoint(6, 0));
    button->GetRect(after, nullptr);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.Width(), before.Width() + 6) << "the right handle did not widen the button by 6 pixels";
    std::array<int, 4>& widened = m_dialogCoordinates["1"];
    widened[2] = Scale(Scale(widened[0] + widened[2], units.cx, 4) + 6, 4, units.cx) - widened[0];
    Shot("05_dialog_editor");

    // The caption translated in the text grid of the lower pane (row 0 is the dialog's caption).
    CSftTree& grid = texts->Grid();
    ASSERT_GT(grid.GetRowCount(), 0);
    ClickCell(grid, 0, 3, false);
    CCellEdit& target = texts->TargetField();
    CUiDriver::Click(&target);
    QTest::keyClick(&target, Qt::Key_A, Qt::ControlModifier);
    CUiDriver::Type(&target, "Einstellungen");
    QApplication::processEvents();
    EXPECT_EQ(dialog->GetCaption().GetTarget().GetText(), "\"Einstellungen\"");
    Shot("05_dialog_caption");

    ASSERT_TRUE(Menu({"File", "Save"}));
    ExpectNothingUnexpected("dialog editor");
    for (const auto& item : dialog->GetItems()) {
        EXPECT_EQ(TranslatedCoordinates(*item), m_dialogCoordinates[item->GetIdText()])
            << item->GetIdText() << " in the model";
    }
}

void TranslatorDay::ReplaceAll(const QString& find, const QString& with, const char* shot,
                               const char* cancelShot) {
    m_driver.Expect("CDlgFindReplace", [&](QWidget& window) {
        auto combos = window.findChildren<QComboBox*>();
        ASSERT_GE(combos.size(), 2);
        CUiDriver::TypeInto(combos[0]->lineEdit(), find);
        if (QAbstractButton* box = CUiDriver::Button(window, "Replace with:"))
            if (!box->isChecked()) CUiDriver::Click(box);
        CUiDriver::TypeInto(combos[1]->lineEdit(), with);
        if (shot) testshots::Save(window, kArea, shot);
        CUiDriver::Click(CUiDriver::Button(window, "Replace All"));
    });
    std::optional<CCancelAtShow> cancel;
    if (cancelShot) cancel.emplace(cancelShot);
    ASSERT_TRUE(Menu({"Edit", "Find & Replace"}));
    ExpectNothingUnexpected("find and replace");
    if (cancel) {
        EXPECT_TRUE(cancel->Clicked());
    }
}

void TranslatorDay::ReplaceCancel() {
    ASSERT_NO_FATAL_FAILURE(ReplaceAll("Cancel", "Abbrechen", "07_find_replace"));
    EXPECT_EQ(Target(Project(), "IDS_CANCEL"), "\"Abbrechen!\"");
    Shot("07_replaced");
}

// A quote is one character of the text however the script writes it, and the n of a line break is no
// letter.
void TranslatorDay::ReplaceQuotesAndLineBreaks() {
    ASSERT_NO_FATAL_FAILURE(ReplaceAll("\"", "\u00bb"));
    EXPECT_EQ(Target(Project(), "IDS_QUOTE"), "\"Sag \xBBHallo\xBB zu allen\"");
    Shot("07_quotes_replaced");
    ASSERT_NO_FATAL_FAILURE(ReplaceAll("\u00bb", "\""));
    EXPECT_EQ(Target(Project(), "IDS_QUOTE"), "\"Sag \"\"Hallo\"\" zu allen\"");
    ASSERT_NO_FATAL_FAILURE(ReplaceAll("nZ", "xZ"));
    EXPECT_EQ(Target(Project(), "IDS_LINES"), "\"Zwei\\nZeilen\"");
    m_app->GetOutputBar()->FlushPending();
    EXPECT_EQ(m_app->GetOutputBar()->GetPane(OutputPane::FindReplace)->GetRowCount(), 0);
}

// A Replace All the translator stops from its progress dialog changes no text, and the Log says so.
void TranslatorDay::CancelAReplaceAll() {
    const std::vector<const char*> ids{"IDS_HELLO", "IDS_CANCEL", "IDS_QUOTE", "IDS_LINES"};
    std::vector<std::string> before;
    for (const char* id : ids)
        before.push_back(Target(Project(), id));
    ASSERT_NO_FATAL_FAILURE(ReplaceAll("e", "E", nullptr, "07_replace_all_progress"));
    for (std::size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(Target(Project(), ids[i]), before[i]) << ids[i];
    EXPECT_NE(PaneRows(OutputPane::Log).find("Replace All cancelled; no text was changed."),
              std::string::npos);
    Shot("07_replace_all_cancelled");
}

// On a US or UK keyboard '+' needs Shift: it is typed, and the caret stays on its row.
void TranslatorDay::TypePlusInATarget() {
    auto editors = Frame().findChildren<CStringTableEditor*>();
    ASSERT_EQ(editors.size(), 1);
    CStringTableEditor& editor = *editors.front();
    ASSERT_NO_FATAL_FAILURE(TypeTarget(editor, "IDS_HELLO", "Hallo"));
    const int row = editor.Grid().GetCaretRow();
    QTest::keyClick(&editor.TargetField(), '+', Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(Target(Project(), "IDS_HELLO"), "\"Hallo+\"");
    EXPECT_EQ(editor.Grid().GetCaretRow(), row);
    Shot("03_plus_typed");
}

void TranslatorDay::CheckQualityAndStatistics() {
    m_driver.Expect("CDlgQASettings", [](QWidget& window) {
        testshots::Save(window, kArea, "08_quality_check");
        CUiDriver::Click(CUiDriver::Button(window, "OK"));
    });
    ASSERT_TRUE(Menu({"Tools", "Quality Assurance"}));
    ExpectNothingUnexpected("quality assurance");
    m_app->GetOutputBar()->FlushPending();
    COutputPane& qa = *m_app->GetOutputBar()->GetPane(OutputPane::QaErrors);
    std::string rows;
    for (int row = 0; row < qa.GetRowCount(); ++row)
        rows += qa.GetRowText(row).toStdString() + "\n";
    EXPECT_NE(rows.find("unmatched %s variable(s) in Original Text (String Table: IDS_OPEN_FILE)"),
              std::string::npos)
        << rows;
    Shot("08_qa_errors");
    m_driver.Expect("CProjectStatisticsDialog", [](QWidget& window) {
        testshots::Save(window, kArea, "08_statistics");
        CUiDriver::Click(CUiDriver::Button(window, "OK"));
    });
    ASSERT_TRUE(Menu({"Tools", "Statistics"}));
    ExpectNothingUnexpected("statistics");
}

void TranslatorDay::SaveCloseReopen() {
    ASSERT_TRUE(Menu({"File", "Save"}));
    ExpectNothingUnexpected("save");
    ASSERT_TRUE(Menu({"File", "Close"}));
    ExpectNothingUnexpected("close");
    EXPECT_EQ(m_app->GetProject(), nullptr);
    Shot("09_closed");
    ASSERT_TRUE(Menu({"File", QString("1 ") + QString::fromStdString(Work("day.loc"))}));
    ExpectNothingUnexpected("reopen");
    ASSERT_NE(m_app->GetProject(), nullptr);
    EXPECT_EQ(Target(Project(), "IDS_QUOTE"), "\"Sag \"\"Hallo\"\" zu allen\"");
    EXPECT_EQ(Target(Project(), "IDS_LINES"), "\"Zwei\\nZeilen\"");
    EXPECT_EQ(Target(Project(), "IDS_OPEN_FILE"), kOpenFileTarget);
    EXPECT_EQ(Target(Project(), "IDS_CANCEL"), "\"Abbrechen!\"");
    EXPECT_TRUE(Entry(Project(), "IDS_QUOTE")->GetText().IsTranslated());
    EXPECT_FALSE(Entry(Project(), "IDS_LEFT")->GetText().IsTranslated());
    CDialogResource* dialog = nullptr;
    for (CResourceObject* resource : Project().GetStore().GetResources(TypeDialog))
        if (resource->GetIdText() == "IDD_SETTINGS") dialog = static_cast<CDialogResource*>(resource);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetCaption().GetTarget().GetText(), "\"Einstellungen\"");
    for (const auto& item : dialog->GetItems()) {
        EXPECT_EQ(TranslatedCoordinates(*item), m_dialogCoordinates[item->GetIdText()])
            << item->GetIdText() << " reopened";
    }
    Shot("09_reopened");
}

void TranslatorDay::OpenWithChooser(const std::string& path, const char* shot) {
    m_driver.Expect("QFileDialog", [path, shot](QWidget& window) {
        auto& chooser = static_cast<QFileDialog&>(window);
        // The chooser proposes the open project's file; the translator picks the other one.
        chooser.selectFile(QString::fromStdString(path));
        QApplication::processEvents();
        if (shot) testshots::Save(chooser, kArea, shot);
        // Accepted as its Open button does: the button is enabled only once the chooser's own file
        // model has looked the name up on its thread, and a click before that is lost.
        static_cast<QDialog&>(chooser).accept();
    });
    ASSERT_TRUE(Menu({"File", "Open"}));
    QApplication::processEvents();
}

// A copy of the project kept elsewhere is opened with File > Open (it was never in the recent list), then
// the day's own project again.
void TranslatorDay::OpenFromTheChooser() {
    fs::create_directories(Work("archive"));
    fs::copy_file(Work("day.loc"), Work("archive/day.loc"));
    const auto& recent = m_app->GetRecentFiles().GetEntries();
    ASSERT_EQ(std::find(recent.begin(), recent.end(), Work("archive/day.loc")), recent.end());
    ASSERT_NO_FATAL_FAILURE(OpenWithChooser(Work("archive/day.loc"), "09_open_chooser"));
    ExpectNothingUnexpected("open from the chooser");
    ASSERT_NE(m_app->GetProject(), nullptr);
    EXPECT_EQ(Frame().windowTitle().toStdString(), "Tramvik - " + Work("archive/day.loc"));
    EXPECT_EQ(m_app->GetRecentFiles().GetEntries().front(), Work("archive/day.loc"));
    EXPECT_EQ(Target(Project(), "IDS_CANCEL"), "\"Abbrechen!\"");
    Shot("09_opened_copy");
    ASSERT_NO_FATAL_FAILURE(OpenWithChooser(Work("day.loc"), nullptr));
    ExpectNothingUnexpected("open the day's project");
    ASSERT_NE(m_app->GetProject(), nullptr);
    EXPECT_EQ(m_app->GetProjectFileName(), Work("day.loc"));
}

// The next version of the software, as its developers hand it over in the same folder: two texts of
// the string table changed, one string added (with its symbol in the header) and the accelerator table
// removed; the module comes again as it was.
void TranslatorDay::WriteNewVersion() {
    const auto edit = [](std::string& text, const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    std::string script = ReadFileBytes(Work("day.rc"));
    ASSERT_NO_FATAL_FAILURE(edit(script, "IDS_HELLO \"Hello\"", "IDS_HELLO \"Hello again\""));
    ASSERT_NO_FATAL_FAILURE(edit(script, "\"Open %s now\"", "\"Open %s here\""));
    ASSERT_NO_FATAL_FAILURE(edit(script, "    IDS_LEFT \"Words left for tomorrow\"\n",
                                 "    IDS_LEFT \"Words left for tomorrow\"\n    IDS_GOODBYE \"Goodbye\"\n"));
    const std::size_t table = script.find("IDR_MAIN ACCELERATORS");
    ASSERT_NE(table, std::string::npos);
    const std::size_t end = script.find("END\n", table);
    ASSERT_NE(end, std::string::npos);
    script.erase(table, end + 4 - table);
    WriteFileBytes(Work("day.rc"), script);
    WriteFileBytes(Work("day.h"), ReadFileBytes(Work("day.h")) + "#define IDS_GOODBYE 107\n");
}

void TranslatorDay::RunUpdate(const char* shot) {
    std::vector<QString> names;
    for (const auto& [key, path] : Project().GetStore().GetFileNames())
        names.push_back(QString::fromStdString(fs::path(path).filename().string()));
    m_driver.Expect("CSelectFilesDialog", [names, shot](QWidget& window) {
        auto& chooser = static_cast<CSelectFilesDialog&>(window);
        for (int i = 0; i < 500 && chooser.IsScanning(); ++i)
            CUiDriver::Idle();
        for (const QString& name : names)
            DoubleClickItem(*chooser.GetFileList(), name);
        if (shot) testshots::Save(window, kArea, shot);
        CUiDriver::Click(CUiDriver::Button(window, "OK"));
    });
    ASSERT_TRUE(Menu({"Project", "Update"}));
}

// The update stopped from its progress dialog: the project as it was, translations and all, and the
// Log says so.
void TranslatorDay::CancelAnUpdate() {
    const std::vector<const char*> ids{"IDS_HELLO", "IDS_OPEN_FILE", "IDS_QUOTE", "IDS_CANCEL"};
    std::vector<std::string> before;
    for (const char* id : ids)
        before.push_back(Target(Project(), id));
    const std::size_t accelerators = Project().GetStore().GetResources(TypeAccelerator).size();
    ASSERT_GT(accelerators, 0u);
    ASSERT_FALSE(Project().IsModified());
    {
        const CCancelAtShow cancel("09_update_progress");
        ASSERT_NO_FATAL_FAILURE(RunUpdate(nullptr));
        EXPECT_TRUE(cancel.Clicked());
    }
    ExpectNothingUnexpected("cancelled update");
    for (std::size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(Target(Project(), ids[i]), before[i]) << ids[i];
    EXPECT_EQ(Entry(Project(), "IDS_GOODBYE"), nullptr);
    EXPECT_EQ(Project().GetStore().GetResources(TypeAccelerator).size(), accelerators);
    EXPECT_FALSE(Project().IsModified());
    const std::string log = PaneRows(OutputPane::Log);
    EXPECT_NE(log.find("Cancelled."), std::string::npos) << log;
    EXPECT_EQ(log.find("Update Word Count Report"), std::string::npos) << log;
}

// The translations of the texts that stayed the same come over onto the new version; the changed texts
// and the added one wait untranslated, the removed table is gone, and the Log reports the update with
// its word counts per file.
void TranslatorDay::UpdateToTheNewVersion() {
    ASSERT_NO_FATAL_FAILURE(RunUpdate("09_update_new_version"));
    ExpectNothingUnexpected("update");
    EXPECT_TRUE(Project().IsModified());
    EXPECT_EQ(Target(Project(), "IDS_QUOTE"), "\"Sag \"\"Hallo\"\" zu allen\"");
    EXPECT_EQ(Target(Project(), "IDS_LINES"), "\"Zwei\\nZeilen\"");
    EXPECT_EQ(Target(Project(), "IDS_CANCEL"), "\"Abbrechen!\"");
    for (const auto& [id, source] :
         {std::pair{"IDS_HELLO", "\"Hello again\""}, std::pair{"IDS_OPEN_FILE", "\"Open %s here\""},
          std::pair{"IDS_GOODBYE", "\"Goodbye\""}}) {
        CStringTableString* entry = Entry(Project(), id);
        ASSERT_NE(entry, nullptr) << id;
        EXPECT_EQ(entry->GetText().GetText(), source) << id;
        EXPECT_FALSE(entry->GetText().IsTranslated()) << id;
        EXPECT_EQ(entry->GetText().GetTarget().GetText(), "") << id;
    }
    EXPECT_TRUE(Project().GetStore().GetResources(TypeAccelerator).empty());
    CDialogResource* dialog = nullptr;
    for (CResourceObject* resource : Project().GetStore().GetResources(TypeDialog))
        if (resource->GetIdText() == "IDD_SETTINGS") dialog = static_cast<CDialogResource*>(resource);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetCaption().GetTarget().GetText(), "\"Einstellungen\"");
    // The module's untranslated line break finds the script's translation of the same text in the
    // update's memory of the project's translations.
    if (m_moduleBuilt) {
        CStringTableString* lines = Entry(Project(), "2", Work("daymod.exe"));
        ASSERT_NE(lines, nullptr);
        EXPECT_EQ(lines->GetText().GetTarget().GetText(), "\"Zwei\\nZeilen\"");
        EXPECT_TRUE(lines->GetText().IsLeveraged());
    }

    const std::string log = PaneRows(OutputPane::Log);
    for (const char* line :
         {"Updating", "Building leverage memory...", "Updating...", "Updating stringtable entries...",
          "Update Word Count Report", "source file(s) listed.", "Coordinates Updated"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    // A report line per file: total, updated, new and leveraged words. The script's unchanged texts
    // were updated, its changed and added ones are new; the module's line break was leveraged.
    const auto counts = [&log](const std::string& path) {
        std::array<unsigned, 4> words{};
        const std::size_t at = log.find("\t" + path + "\n");
        const std::size_t start = log.rfind('\n', at) + 1;
        EXPECT_NE(at, std::string::npos) << path << "\n" << log;
        if (at == std::string::npos || std::sscanf(log.c_str() + start, "%u\t%u\t%u\t%u", &words[0],
                                                   &words[1], &words[2], &words[3]) != 4)
            ADD_FAILURE() << "no word counts for " << path << "\n" << log;
        return words;
    };
    const std::array<unsigned, 4> script = counts(Work("day.rc"));
    EXPECT_GT(script[1], 0u);
    EXPECT_GT(script[2], 0u);
    EXPECT_EQ(script[1] + script[2], script[0]);
    if (m_moduleBuilt) {
        EXPECT_GT(counts(Work("daymod.exe"))[3], 0u);
    }
    // The Log in front, scrolled to the report's lines per file.
    ClickTab(*m_app->GetOutputBar(), "Log");
    COutputPane& pane = *m_app->GetOutputBar()->GetPane(OutputPane::Log);
    for (int row = 0; row < pane.GetRowCount(); ++row)
        if (pane.GetRowText(row).contains("Update Word Count Report")) {
            pane.EnsureRowVisible(pane.GetRowCount() - 1);
            pane.EnsureRowVisible(row);
        }
    QApplication::processEvents();
    Shot("09_update_log");
}

// A memory of earlier translations, as another product's leverage memory file holds them: the new
// string, the module's last string and the menu's Exit find theirs and are marked as leveraged; a unit
// that no text of the project has changes nothing, and the texts it has no unit for stay untranslated.
void TranslatorDay::LeverageFromAMemory() {
    const std::string memory = Work("earlier.lev");
    WriteFileBytes(memory, "=== Tramvik-generated Leverage Memory ===\r\n"
                           "Do not modify this header manually \t1033\t1031\r\n"
                           "=======================================\r\n"
                           "STRN\t-1\t-1\t\t\tGoodbye\tAuf Wiedersehen\r\n"
                           "STRN\t-1\t-1\t\t\tNext block\tN\xE4"
                           "chster Block\r\n"
                           "MITM\t-1\t-1\t\t\tE&xit\t&Beenden\r\n"
                           "STRN\t-1\t-1\t\t\tPrint\tDrucken\r\n");
    m_driver.Expect("CLeverageSourcesDialog", [this, memory](QWidget& window) {
        m_driver.ExpectFirst("CAddLeverageSourceDialog", [this, memory](QWidget& add) {
            m_driver.ExpectFirst("QFileDialog", [memory](QWidget& chooser) {
                static_cast<QFileDialog&>(chooser).selectFile(QString::fromStdString(memory));
                QApplication::processEvents();
                // As its Open button does, without waiting for the button (see OpenWithChooser).
                static_cast<QDialog&>(chooser).accept();
            });
            testshots::Save(add, kArea, "09_leverage_source_kind");
            CUiDriver::Click(CUiDriver::Button(add, "Existing leverage memory"));
        });
        CUiDriver::Click(CUiDriver::Button(window, "Add Source"));
        testshots::Save(window, kArea, "09_leverage_sources");
        CUiDriver::Click(CUiDriver::Button(window, "OK"));
    });
    ASSERT_TRUE(Menu({"Project", "Leverage"}));
    ExpectNothingUnexpected("leverage");
    // Goodbye, Exit and the module's two words of Next block.
    const std::string log = PaneRows(OutputPane::Log);
    const std::string leveragedWords =
        std::to_string(m_moduleBuilt ? 4 : 2) + " word(s) and 0 width coordinate(s) leveraged.";
    for (const std::string& line : {std::string("Leveraging into current resources"), leveragedWords})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;

    const std::string module = Work("daymod.exe");
    std::vector<std::tuple<CStringTableString*, const char*, std::string>> leveraged{
        {Entry(Project(), "IDS_GOODBYE"), "IDS_GOODBYE", "\"Auf Wiedersehen\""}};
    if (m_moduleBuilt)
        leveraged.emplace_back(Entry(Project(), "17", module), "17",
                               "\"N\xE4"
                               "chster Block\"");
    for (const auto& [entry, id, target] : leveraged) {
        ASSERT_NE(entry, nullptr) << id;
        EXPECT_EQ(entry->GetText().GetTarget().GetText(), target) << id;
        EXPECT_TRUE(entry->GetText().IsTranslated()) << id;
        EXPECT_TRUE(entry->GetText().IsLeveraged()) << id;
    }
    std::vector<CStringTableString*> untouched{Entry(Project(), "IDS_LEFT"), Entry(Project(), "IDS_HELLO"),
                                               Entry(Project(), "IDS_OPEN_FILE")};
    if (m_moduleBuilt) untouched.push_back(Entry(Project(), "3", module));
    for (CStringTableString* entry : untouched) {
        ASSERT_NE(entry, nullptr);
        EXPECT_FALSE(entry->GetText().IsTranslated()) << entry->GetIdentifier().GetText();
        EXPECT_EQ(entry->GetText().GetTarget().GetText(), "") << entry->GetIdentifier().GetText();
    }

    // The translator's view: the string table, the leveraged row among the others.
    ASSERT_NO_FATAL_FAILURE(OpenResource("String Table"));
    auto editors = Frame().findChildren<CStringTableEditor*>();
    ASSERT_EQ(editors.size(), 1);
    CSftTree& grid = editors.front()->Grid();
    const int row = RowOf(grid, "IDS_GOODBYE", 1);
    ASSERT_GE(row, 0) << Rows(grid);
    EXPECT_EQ(grid.GetCellText(row, 3).toStdString(), "Auf Wiedersehen");
    ClickTab(*m_app->GetOutputBar(), "Log");
    Shot("09_leveraged_string_table");
    // Saved before the files are made from it.
    ASSERT_TRUE(Menu({"File", "Save"}));
    ExpectNothingUnexpected("save the leveraged project");
    EXPECT_TRUE(Frame().findChildren<CStringTableEditor*>().isEmpty());
}

void TranslatorDay::ShowAbout() {
    m_driver.Expect("CAboutDlg", [](QWidget& window) {
        testshots::Save(window, kArea, "13_about");
        CUiDriver::Click(CUiDriver::Button(window, "OK"));
    });
    ASSERT_TRUE(Menu({"Help", "About Tramvik"}));
    QApplication::processEvents();
    ExpectNothingUnexpected("about");
}

std::string TranslatorDay::PaneRows(OutputPane pane) {
    m_app->GetOutputBar()->FlushPending();
    COutputPane& rows = *m_app->GetOutputBar()->GetPane(pane);
    std::string text;
    for (int row = 0; row < rows.GetRowCount(); ++row)
        text += rows.GetRowText(row).toStdString() + "\n";
    return text;
}

void TranslatorDay::AddModule(const QString& name, const QString& language) {
    m_driver.Expect("CSelectFilesDialog", [name, language, this](QWidget& window) {
        auto& chooser = static_cast<CSelectFilesDialog&>(window);
        ClickFolder(*chooser.GetTree(), "modules");
        for (int i = 0; i < 500 && chooser.IsScanning(); ++i)
            CUiDriver::Idle();
        DoubleClickItem(*chooser.GetFileList(), name);
        if (!language.isEmpty()) {
            // Parse LCID: the one language, matched exactly.
            m_driver.ExpectFirst("CSelectLcidDialog", [language](QWidget& lcidWindow) {
                auto& lcid = static_cast<CSelectLcidDialog&>(lcidWindow);
                ASSERT_TRUE(lcid.GetIgnoreLanguageBox()->isChecked());
                CUiDriver::Click(lcid.GetIgnoreLanguageBox());
                ASSERT_FALSE(lcid.GetIgnoreSublanguagesBox()->isChecked());
                QComboBox* box = lcid.GetLanguageBox();
                ASSERT_TRUE(box->isEnabled());
                box->setFocus();
                QTest::keyClick(box, Qt::Key_Home);
                for (int i = 0; i < box->count() && box->currentText() != language; ++i)
                    QTest::keyClick(box, Qt::Key_Down);
                EXPECT_EQ(box->currentText(), language);
                testshots::Save(lcidWindow, kArea, "13_select_lcid");
                CUiDriver::Click(CUiDriver::Button(lcidWindow, "OK"));
            });
            CUiDriver::Click(chooser.GetDlgItem(CSelectFilesDialog::IDC_PARSE_LCID));
        }
        CUiDriver::Click(CUiDriver::Button(window, "OK"));
    });
    ASSERT_TRUE(Menu({"Project", "Add to Project"}));
    ExpectNothingUnexpected("add a module");
}

// Two modules whose resources are in English and in German, added with every language read (the
// chooser's default). The one that holds its dialog in both languages stays out of the project, named in
// Parse Errors with its languages; the one whose German resources have identifiers of their own comes in,
// and each German row of the trees names its language. Added again with Parse LCID set to English, the
// first module comes in English alone. Both leave the project again at the end.
void TranslatorDay::AddTwoLanguageModules() {
    for (const char* tool : {"x86_64-w64-mingw32-windres", "x86_64-w64-mingw32-gcc"})
        if (FindTool(tool).empty()) {
            std::cout << tool << " is not installed: no two-language modules are added\n";
            return;
        }
    const std::string folder = Work("modules");
    fs::create_directories(folder);
    for (const auto& [script, module] :
         {std::pair{"binary/twolang.rc", "twolang.dll"}, std::pair{"binary/mixedlang.rc", "mixed.dll"}}) {
        const std::string object = m_toolDir.File(std::string(module) + ".o");
        const ToolRun compiled =
            RunWithTimeout({"x86_64-w64-mingw32-windres", FixturePath(script), "-O", "coff", "-o", object},
                           kToolSeconds, {}, {}, true);
        ASSERT_EQ(compiled.exitCode, 0) << compiled.out;
        const ToolRun linked = RunWithTimeout({"x86_64-w64-mingw32-gcc", "-shared", "-nostdlib",
                                               "-Wl,--entry=0", "-o", folder + "/" + module, object},
                                              kToolSeconds, {}, {}, true);
        ASSERT_EQ(linked.exitCode, 0) << linked.out;
    }
    ASSERT_NO_FATAL_FAILURE(AddModule("twolang.dll"));
    ASSERT_NO_FATAL_FAILURE(AddModule("mixed.dll"));
    CSftTree& files = *Frame().GetWorkspace()->GetFileView();
    std::string fileRows = Rows(files);
    EXPECT_EQ(fileRows.find("twolang.dll"), std::string::npos) << fileRows;
    const int mixed = RowOf(files, "mixed.dll", 0);
    ASSERT_GE(mixed, 0) << fileRows;
    for (const char* row : {"100|", "101 [German (Germany)]|", "200 [German (Germany)]|",
                            "String Table [German (Germany), English (USA)]|"})
        EXPECT_NE(fileRows.find(std::string("\n") + row), std::string::npos) << row << "\n" << fileRows;
    const std::string errors = PaneRows(OutputPane::ParseErrors);
    const std::string twolang = folder + "/twolang.dll";
    const std::size_t named = errors.find("The module " + twolang);
    ASSERT_NE(named, std::string::npos) << errors;
    const std::string line = errors.substr(named, errors.find('\n', named) - named);
    EXPECT_NE(line.find("ENGLISH, United States (0x409)"), std::string::npos) << line;
    EXPECT_NE(line.find("GERMAN, Germany (0x407)"), std::string::npos) << line;
    EXPECT_NE(PaneRows(OutputPane::Log).find("Binary Parser: Files found containing duplicate resources."),
              std::string::npos);
    for (CResourceObject* r : Project().GetStore().GetResources(TypeDialog))
        if (r->GetIdentifier().GetFileName(TestFiles()) == folder + "/mixed.dll") {
            EXPECT_EQ(r->GetBinaryWord(), r->GetIdText() == "100" ? 0x409u : 0x407u) << r->GetIdText();
        }

    // The translator's view: the module's rows opened in the File View, Parse Errors in front.
    ClickTab(*Frame().GetWorkspace(), "File View");
    for (int row = mixed; row < files.GetRowCount() && (row == mixed || files.GetRowLevel(row) > 0); ++row)
        if (files.GetParentMark(row) && !files.IsRowExpanded(row)) ClickCell(files, row, 0, true);
    ClickTab(*m_app->GetOutputBar(), "Parse Errors");
    QApplication::processEvents();
    Shot("13_two_language_modules");

    ASSERT_NO_FATAL_FAILURE(AddModule("twolang.dll", "English (USA)"));
    fileRows = Rows(files);
    EXPECT_NE(fileRows.find("twolang.dll"), std::string::npos) << fileRows;
    int english = 0;
    for (CResourceObject* r : Project().GetStore().GetResources(TypeDialog))
        if (r->GetIdentifier().GetFileName(TestFiles()) == twolang) {
            ++english;
            EXPECT_EQ(r->GetBinaryWord(), 0x409u);
            EXPECT_EQ(static_cast<CDialogResource*>(r)->GetCaption().GetText(), "\"Hello\"");
        }
    EXPECT_EQ(english, 1);

    // Both modules leave the project; the project is saved without them.
    m_driver.Expect("CRemoveFilesDialog", [&](QWidget& window) {
        auto& remove = static_cast<CRemoveFilesDialog&>(window);
        QListWidget* list = remove.GetList();
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setSelected(
                list->item(i)->text().startsWith(QString::fromStdString(folder + "/")));
        CUiDriver::Click(CUiDriver::Button(window, "Remove"));
    });
    ASSERT_TRUE(Menu({"Project", "Remove from Project"}));
    ExpectNothingUnexpected("remove the two-language modules");
    ASSERT_TRUE(Menu({"File", "Save"}));
    ExpectNothingUnexpected("save without the two-language modules");
    for (const auto& [key, path] : Project().GetStore().GetFileNames())
        EXPECT_NE(path.rfind(folder + "/", 0), 0u) << path;
}

void TranslatorDay::RegenerateInto(const QString& name, const char* shot) {
    fs::create_directories(Work(name.toStdString()));
    m_driver.Expect("CSelectFolderDialog", [name, shot](QWidget& window) {
        auto* tree = window.findChild<QTreeWidget*>();
        ASSERT_NE(tree, nullptr);
        QTreeWidgetItem* current = tree->currentItem();
        ASSERT_NE(current, nullptr);
        // The chooser starts in the work folder, or in the output folder of an earlier run beside it.
        QTreeWidgetItem* out = nullptr;
        for (QTreeWidgetItem* folder : {current, current->parent()}) {
            if (!folder || out) continue;
            folder->setExpanded(true);
            QApplication::processEvents();
            for (int i = 0; i < folder->childCount(); ++i)
                if (folder->child(i)->text(0) == name) out = folder->child(i);
        }
        if (!out) {
            ADD_FAILURE() << "no folder " << name.toStdString() << " in the output folder chooser";
            CUiDriver::Click(CUiDriver::Button(window, "Cancel"));
            return;
        }
        tree->scrollToItem(out);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(out).center());
        testshots::Save(window, kArea, shot);
        CUiDriver::Click(CUiDriver::Button(window, "OK"));
    });
    ASSERT_TRUE(Menu({"Project", "Regenerate Files"}));
    ExpectNothingUnexpected("regenerate");
}

void TranslatorDay::Regenerate() {
    ASSERT_NO_FATAL_FAILURE(RegenerateInto("out", "10_output_folder"));
    Shot("10_regenerated");
    const std::string out = Work("out");
    ASSERT_TRUE(fs::exists(out + "/day.rc")) << "nothing written to " << out;
    // The untouched bitmap comes out byte for byte.
    EXPECT_EQ(ReadFileBytes(out + "/day.bmp"), ReadFileBytes(Work("day.bmp")));
    const std::string windres = FindTool("x86_64-w64-mingw32-windres");
    if (windres.empty()) {
        std::cout << "x86_64-w64-mingw32-windres is not installed: the regenerated script is not compiled\n";
    } else {
        const ToolRun run =
            RunWithTimeout({windres, "-I", out, "-I", m_work, "-i", out + "/day.rc", "-O", "rc"},
                           kToolSeconds, {}, out, true);
        EXPECT_EQ(run.exitCode, 0) << run.out;
        // The day's translations over the update and the leverage, the changed texts in English and
        // the removed table gone.
        for (const char* text : {"Sag \"\"Hallo\"\" zu allen", "Zwei\\nZeilen", "Abbrechen!", "&Datei",
                                 "CAPTION \"Einstellungen\"", "\"Auf Wiedersehen\"", "\"&Beenden\"",
                                 "\"Hello again\"", "\"Open %s here\""})
            EXPECT_NE(run.out.find(text), std::string::npos) << text << "\n" << run.out;
        for (const char* text : {"Jetzt", "ACCELERATORS"})
            EXPECT_EQ(run.out.find(text), std::string::npos) << text << "\n" << run.out;
    }
    ASSERT_NO_FATAL_FAILURE(CheckDialogCoordinates(out));
    ASSERT_NO_FATAL_FAILURE(CheckEditedIcon(out));
    if (!m_moduleBuilt) return;
    ASSERT_TRUE(fs::exists(out + "/daymod.exe"));
    const std::string wine = FindWine64();
    if (wine.empty()) {
        std::cout << "wine64 is not installed: the translated module is not run\n";
        return;
    }
    const ToolRun run = RunUnderWine(wine, {out + "/daymod.exe"}, m_toolDir.File("prefix"), 120);
    // The module's strings as the updated and leveraged project translated them.
    for (const char* text : {"1=Gr\u00f6\u00dfe", "2=Zwei\\nZeilen", "3=Untouched", "17=N\u00e4chster Block"})
        EXPECT_NE(run.out.find(text), std::string::npos) << text << "\n" << run.out;
}

// Two more scripts join the project: one saved as UTF-8 with its code-page pragma, one whose texts live
// in an include of the folder beside its own ("../dayshared/dayshared.rc"). Their German texts, umlauts
// and all, reach what windres compiles of the regenerated output.
void TranslatorDay::TranslateUtf8AndIncludingScripts() {
    // The includes are read: "Ignore include files" off on the options' RC parser page.
    m_driver.Expect("COptionsWindow", [](QWidget& window) {
        QAbstractButton* ignore = nullptr;
        for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
            if (button->text() == "&Ignore include files") ignore = button;
        ASSERT_NE(ignore, nullptr);
        if (ignore->isChecked()) ignore->click();
        EXPECT_FALSE(ignore->isChecked());
        CUiDriver::Click(CUiDriver::Button(window, "OK"));
    });
    ASSERT_TRUE(Menu({"Tools", "Options"}));
    ExpectNothingUnexpected("options");
    for (const char* name : {"utf8day.rc", "dayapp/dayapp.rc", "dayshared/dayshared.rc"}) {
        fs::create_directories(fs::path(Work(name)).parent_path());
        fs::copy_file(FixturePath(std::string("e2e/") + name), Work(name));
    }
    m_driver.Expect("CSelectFilesDialog", [](QWidget& window) {
        auto& chooser = static_cast<CSelectFilesDialog&>(window);
        CUiDriver::Click(chooser.GetDlgItem(CSelectFilesDialog::IDC_SCAN_SUBFOLDERS));
        for (int i = 0; i < 500 && chooser.IsScanning(); ++i)
            QTest::qWait(10);
        for (const QString& name : {QString("utf8day.rc"), QString("dayapp/dayapp.rc")})
            DoubleClickItem(*chooser.GetFileList(), name);
        testshots::Save(window, kArea, "12_add_scripts");
        CUiDriver::Click(CUiDriver::Button(window, "OK"));
    });
    ASSERT_TRUE(Menu({"Project", "Add to Project"}));
    ExpectNothingUnexpected("add scripts");
    // The UTF-8 script's text is read as its characters.
    ASSERT_NE(Entry(Project(), "501"), nullptr);
    EXPECT_EQ(Entry(Project(), "501")->GetText().GetText(), "\"Gr\xF6\xDF"
                                                            "e \x96 size\"");
    const std::vector<std::pair<const char*, std::string>> german = {{"500", "Ein neues Fenster \xF6"
                                                                             "ffnen"},
                                                                     {"501", "Gr\xF6\xDF"
                                                                             "e \x96 L\xE4nge"},
                                                                     {"600", "Das Programm starten"},
                                                                     {"610", "Gemeinsamer Gru\xDF"}};
    for (const auto& [id, text] : german) {
        CStringTableString* entry = Entry(Project(), id);
        if (!entry) {
            m_app->GetOutputBar()->FlushPending();
            COutputPane& log = *m_app->GetOutputBar()->GetPane(OutputPane::Log);
            for (int row = std::max(0, log.GetRowCount() - 30); row < log.GetRowCount(); ++row)
                std::cout << "log: " << log.GetRowText(row).toStdString() << "\n";
        }
        ASSERT_NE(entry, nullptr) << id;
        CTextPiece piece(0x407);
        piece.SetText("\"" + text + "\"");
        entry->GetText().SetTarget(CAppRun(), piece);
        entry->UpdateFlags();
    }
    Project().m_bModified = true;
    ASSERT_TRUE(Menu({"File", "Save"}));
    ExpectNothingUnexpected("save");
    ASSERT_NO_FATAL_FAILURE(RegenerateInto("out2", "12_output_folder"));
    const std::string out = Work("out2");
    // The sources' tree below the output folder: the include beside the main script's folder is there.
    EXPECT_TRUE(fs::exists(out + "/dayapp/dayapp.rc"));
    EXPECT_TRUE(fs::exists(out + "/dayshared/dayshared.rc"));
    const std::string windres = FindTool("x86_64-w64-mingw32-windres");
    if (windres.empty()) return;
    const std::vector<std::pair<std::string, std::string>> scripts = {{"utf8day.rc", ""},
                                                                      {"dayapp/dayapp.rc", "dayapp"}};
    std::map<int, std::string> compiled;
    std::string decompiled;
    for (const auto& [script, folder] : scripts) {
        const ToolRun run = RunWithTimeout(
            {windres, "-I", out + "/" + folder, "-I", Work(folder), "-i", out + "/" + script, "-O", "rc"},
            kToolSeconds, {}, out, true);
        ASSERT_EQ(run.exitCode, 0) << run.out;
        compiled.merge(DecompiledStrings(run.out));
        decompiled += run.out;
    }
    for (const auto& [id, text] :
         std::vector<std::pair<int, std::string>>{{500, "Ein neues Fenster \u00f6ffnen"},
                                                  {501, "Gr\u00f6\u00dfe \u2013 L\u00e4nge"},
                                                  {600, "Das Programm starten"},
                                                  {610, "Gemeinsamer Gru\u00df"}})
        EXPECT_EQ(compiled[id], text) << id << "\n" << decompiled;
}

// A script that leans on the preprocessor joins the project: its dialog's STYLE is a macro of its header,
// its version resource is made by a function-like macro written over several lines, a #define with more
// after its text stands before its string table, its caption joins a text with a macro of a conditional,
// and an #if reads shifts, the conditional operator and a name that is no macro. Nothing of it is lost
// or warned about, and the version's description, written at the macro's use, is open to translation.
void TranslatorDay::ReadScriptsThroughThePreprocessor() {
    for (const char* name : {"macroday.rc", "macroday.h"})
        fs::copy_file(FixturePath(std::string("e2e/") + name), Work(name));
    m_app->GetOutputBar()->FlushPending();
    COutputPane& errors = *m_app->GetOutputBar()->GetPane(OutputPane::ParseErrors);
    const int rowsBefore = errors.GetRowCount();
    m_driver.Expect("CSelectFilesDialog", [](QWidget& window) {
        auto& chooser = static_cast<CSelectFilesDialog&>(window);
        for (int i = 0; i < 500 && chooser.IsScanning(); ++i)
            QTest::qWait(10);
        DoubleClickItem(*chooser.GetFileList(), "macroday.rc");
        CUiDriver::Click(CUiDriver::Button(window, "OK"));
    });
    ASSERT_TRUE(Menu({"Project", "Add to Project"}));
    ExpectNothingUnexpected("add the preprocessor's script");
    m_app->GetOutputBar()->FlushPending();
    std::string rows;
    for (int row = errors.GetRowCount() < rowsBefore ? 0 : rowsBefore; row < errors.GetRowCount(); ++row)
        rows += errors.GetRowText(row).toStdString() + "\n";
    for (const char* bad : {"Error", "could not be evaluated", "Unexpected text"})
        EXPECT_EQ(rows.find(bad), std::string::npos) << bad << "\n" << rows;

    CResourceStore& store = Project().GetStore();
    const CDialogResource* dialog = nullptr;
    for (CResourceObject* r : store.GetResources(TypeDialog))
        if (r->GetIdentifier().GetText() == "700") dialog = static_cast<CDialogResource*>(r);
    ASSERT_NE(dialog, nullptr) << "the dialog styled by a macro is lost\n" << rows;
    std::string caption = dialog->GetCaption().GetText();
    UnescapeText(caption, 0x409);
    EXPECT_EQ(caption, "\"Day (evening)\"");
    ASSERT_EQ(store.GetResources(TypeVersionInfo).size(), 1u) << "the version made by a macro is lost\n"
                                                              << rows;
    auto* version = static_cast<CVersionInfoResource*>(store.GetResources(TypeVersionInfo).front());
    CUserResourceString* description = nullptr;
    for (const auto& [key, block] : version->Blocks)
        for (const auto& value : block->Values)
            if (value && value->piece.GetText() == "\"Evening report\"") description = value.get();
    ASSERT_NE(description, nullptr) << "no description written at the macro's use";
    EXPECT_FALSE(description->piece.IsLocked());
    ASSERT_NE(Entry(Project(), "700"), nullptr) << "the string table after the #define is lost\n" << rows;
    EXPECT_EQ(Entry(Project(), "700")->GetText().GetText(), "\"Report of the evening\"");
    EXPECT_NE(Entry(Project(), "701"), nullptr) << "the #if's branch is not taken";
    EXPECT_EQ(Entry(Project(), "702"), nullptr) << "the #if's other branch is taken";
    ClickTab(*m_app->GetOutputBar(), "Parse Errors");
    QApplication::processEvents();
    Shot("13_preprocessor_script");
}

// The preprocessor's script translated and regenerated: windres, reading the regenerated script with its
// header, finds the German caption joined from a macro, the string after the #define and the version's
// description given at the function-like macro's use. Then the script leaves the project again.
void TranslatorDay::RegenerateThroughThePreprocessor() {
    CResourceStore& store = Project().GetStore();
    auto german = [](const char* text) {
        CTextPiece piece(0x407);
        piece.SetText(std::string("\"") + text + "\"");
        return piece;
    };
    for (CResourceObject* r : store.GetResources(TypeDialog))
        if (r->GetIdentifier().GetText() == "700") {
            static_cast<CDialogResource*>(r)->GetCaption().SetTarget(CAppRun(), german("Tag (Abend)"));
            r->UpdateFlags();
        }
    ASSERT_EQ(store.GetResources(TypeVersionInfo).size(), 1u);
    auto* version = static_cast<CVersionInfoResource*>(store.GetResources(TypeVersionInfo).front());
    for (const auto& [key, block] : version->Blocks)
        for (const auto& value : block->Values)
            if (value && value->piece.GetText() == "\"Evening report\"")
                value->piece.SetTarget(CAppRun(), german("Abendbericht"));
    version->UpdateFlags();
    ASSERT_NE(Entry(Project(), "700"), nullptr);
    Entry(Project(), "700")->GetText().SetTarget(CAppRun(), german("Bericht des Abends"));
    Entry(Project(), "700")->UpdateFlags();
    Project().m_bModified = true;
    ASSERT_TRUE(Menu({"File", "Save"}));
    ExpectNothingUnexpected("save the preprocessor's script");
    ASSERT_NO_FATAL_FAILURE(RegenerateInto("out4", "13_output_folder"));
    const std::string out = Work("out4");
    ASSERT_TRUE(fs::exists(out + "/macroday.rc")) << "nothing written to " << out;
    const std::string windres = FindTool("x86_64-w64-mingw32-windres");
    if (windres.empty()) {
        std::cout << "x86_64-w64-mingw32-windres is not installed: the regenerated script is not compiled\n";
    } else {
        const ToolRun run =
            RunWithTimeout({windres, "-I", out, "-I", m_work, "-i", out + "/macroday.rc", "-O", "rc"},
                           kToolSeconds, {}, out, true);
        ASSERT_EQ(run.exitCode, 0) << run.out;
        EXPECT_EQ(DecompiledStrings(run.out)[700], "Bericht des Abends") << run.out;
        for (const char* text : {"CAPTION \"Tag (Abend)\"", "Abendbericht", "STYLE "})
            EXPECT_NE(run.out.find(text), std::string::npos) << text << "\n" << run.out;
    }

    // The script leaves the project again.
    m_driver.Expect("CRemoveFilesDialog", [](QWidget& window) {
        QListWidget* list = static_cast<CRemoveFilesDialog&>(window).GetList();
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setSelected(list->item(i)->text().endsWith("/macroday.rc"));
        CUiDriver::Click(CUiDriver::Button(window, "Remove"));
    });
    ASSERT_TRUE(Menu({"Project", "Remove from Project"}));
    ExpectNothingUnexpected("remove the preprocessor's script");
    for (const auto& [key, path] : Project().GetStore().GetFileNames())
        EXPECT_EQ(path.find("macroday"), std::string::npos) << path;
}

// The output folder inside the source folder, with a second source there: sub/ holds copies of the day's
// script, its images and the module, added to the project, and the files are regenerated into sub/.
// The outputs that would replace sources are left out and named in one message; every source file is
// byte for byte as it was. The copies leave the project again afterwards.
void TranslatorDay::RegenerateInsideTheSources() {
    const std::string sub = Work("sub");
    fs::create_directories(sub);
    std::vector<std::string> copies{"day.rc", "day.h", "day.bmp", "day.ico"};
    if (m_moduleBuilt) copies.push_back("daymod.exe");
    for (const std::string& name : copies)
        fs::copy_file(Work(name), sub + "/" + name);
    m_driver.Expect("CSelectFilesDialog", [](QWidget& window) {
        auto& chooser = static_cast<CSelectFilesDialog&>(window);
        ClickFolder(*chooser.GetTree(), "sub");
        for (int i = 0; i < 500 && chooser.IsScanning(); ++i)
            CUiDriver::Idle();
        DoubleClickItem(*chooser.GetFileList(), "day.rc");
        if (chooser.GetFileList()
                ->findItems("daymod.exe", Qt::MatchExactly, CSelectFilesDialog::FileName)
                .size())
            DoubleClickItem(*chooser.GetFileList(), "daymod.exe");
        testshots::Save(window, kArea, "11_add_second_sources");
        CUiDriver::Click(CUiDriver::Button(window, "OK"));
    });
    ASSERT_TRUE(Menu({"Project", "Add to Project"}));
    ExpectNothingUnexpected("add the second sources");
    bool added = false;
    for (const auto& [key, path] : Project().GetStore().GetFileNames())
        added = added || path == sub + "/day.rc";
    ASSERT_TRUE(added) << "sub/day.rc is not in the project";

    // Every file of the working folder but the project file and the earlier outputs.
    std::map<std::string, std::string> before;
    for (const auto& entry : fs::recursive_directory_iterator(m_work)) {
        const std::string path = entry.path().string();
        if (entry.is_regular_file() && entry.path().extension() != ".loc" && path.rfind(Work("out/"), 0) != 0)
            before[path] = ReadFileBytes(path);
    }
    m_driver.Expect("CSelectFolderDialog", [](QWidget& window) {
        auto* tree = window.findChild<QTreeWidget*>();
        ASSERT_NE(tree, nullptr);
        ClickFolder(*tree, "sub");
        CUiDriver::Click(CUiDriver::Button(window, "OK"));
    });
    m_driver.ExpectMessageBox(QMessageBox::Ok);
    ASSERT_TRUE(Menu({"Project", "Regenerate Files"}));
    const std::vector<std::string> messages = m_driver.MessageTexts();
    ExpectNothingUnexpected("regenerate inside the sources");
    Shot("11_regenerated_inside_the_sources");
    for (const auto& [path, bytes] : before)
        EXPECT_TRUE(ReadFileBytes(path) == bytes) << path << " changed";
    // One message names the outputs left out.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages.front().find(sub + "/day.rc"), std::string::npos) << messages.front();
    // The copies of sub/'s own files lie below it.
    EXPECT_TRUE(fs::exists(sub + "/sub/day.rc"));
    EXPECT_TRUE(fs::exists(sub + "/sub/day.bmp"));

    // The second sources leave the project.
    m_driver.Expect("CRemoveFilesDialog", [&](QWidget& window) {
        auto& remove = static_cast<CRemoveFilesDialog&>(window);
        QListWidget* list = remove.GetList();
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setSelected(list->item(i)->text().startsWith(QString::fromStdString(sub + "/")));
        CUiDriver::Click(CUiDriver::Button(window, "Remove"));
    });
    ASSERT_TRUE(Menu({"Project", "Remove from Project"}));
    ExpectNothingUnexpected("remove the second sources");
    for (const auto& [key, path] : Project().GetStore().GetFileNames())
        EXPECT_NE(path.rfind(sub + "/", 0), 0u) << path;
}

void TranslatorDay::EditIcon() {
    ASSERT_NO_FATAL_FAILURE(OpenResource("Icons"));
    auto views = Frame().findChildren<CPainterView*>();
    ASSERT_EQ(views.size(), 1);
    CPainterView& view = *views.front();
    CPaintToolBar& tools = view.GetToolBar();
    const int pencil = tools.CommandToIndex(52784); // "Freehand Draw"
    ASSERT_GE(pencil, 0);
    const CRect button = tools.GetItemRect(pencil);
    // The item rectangle is in client coordinates, inside the bar's border.
    const QMargins border = tools.contentsMargins();
    QTest::mouseClick(&tools, Qt::LeftButton, {},
                      QPoint((button.left + button.right) / 2 + border.left(),
                             (button.top + button.bottom) / 2 + border.top()));
    ASSERT_EQ(view.GetPaintCtrl().GetMode(), 5) << "the pencil was not chosen";
    CPntCtrl& paint = view.GetPaintCtrl();
    // A pixel whose colour the pencil changes.
    for (int x = 0; x < 16 && paint.GetDib().GetPixel(m_pixel.x, m_pixel.y) == paint.GetForeColour(); ++x)
        m_pixel = CPoint(x, 4);
    m_pixelBefore = paint.GetDib().GetPixel(m_pixel.x, m_pixel.y);
    ASSERT_NE(m_pixelBefore, paint.GetForeColour());
    const CPoint client = paint.ImageToClient(m_pixel);
    const QPoint at(client.x + 1, client.y + 1);
    QTest::mousePress(paint.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(paint.viewport(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
    EXPECT_NE(paint.GetDib().GetPixel(m_pixel.x, m_pixel.y), m_pixelBefore);
    Shot("06_image_editor");
    QMdiSubWindow* window = nullptr;
    for (QWidget* w = &view; w && !window; w = w->parentWidget())
        window = qobject_cast<QMdiSubWindow*>(w);
    ASSERT_NE(window, nullptr);
    window->close();
    shelltest::Settle();
    ExpectNothingUnexpected("image editor");
    EXPECT_TRUE(Frame().findChildren<CPainterView*>().isEmpty());
}

void TranslatorDay::CheckParseErrors() {
    m_app->GetOutputBar()->FlushPending();
    COutputPane& errors = *m_app->GetOutputBar()->GetPane(OutputPane::ParseErrors);
    std::string rows;
    for (int row = 0; row < errors.GetRowCount(); ++row)
        rows += errors.GetRowText(row).toStdString() + "\n";
    EXPECT_NE(rows.find("broken.rc"), std::string::npos) << rows;
    COutputPane& log = *m_app->GetOutputBar()->GetPane(OutputPane::Log);
    std::string logRows;
    for (int row = 0; row < log.GetRowCount(); ++row)
        logRows += log.GetRowText(row).toStdString() + "\n";
    // The damaged module is named in Parse Errors with the reason, reported by the binary parser's lines in
    // the Log, and left out of the project.
    if (m_moduleBuilt) {
        EXPECT_NE(rows.find("The module " + Work("damaged.dll") + " could not be read"), std::string::npos)
            << rows;
        EXPECT_NE(logRows.find("Some files were removed from project"), std::string::npos) << logRows;
        const std::string fileRows = Rows(*Frame().GetWorkspace()->GetFileView());
        EXPECT_EQ(fileRows.find("damaged.dll"), std::string::npos) << fileRows;
    }
    // The pane's tab brought to the front, as the translator looks at it.
    ClickTab(*m_app->GetOutputBar(), "Parse Errors");
    QApplication::processEvents();
    Shot("11_parse_errors");
}

void TranslatorDay::SaveIntoReadOnlyFolder() {
    // An edit the refused save must not lose.
    ASSERT_NO_FATAL_FAILURE(OpenResource("String Table"));
    auto editors = Frame().findChildren<CStringTableEditor*>();
    ASSERT_EQ(editors.size(), 1);
    ASSERT_NO_FATAL_FAILURE(TypeTarget(*editors.front(), "IDS_HELLO", "Hallo"));
    const std::string hello = "\"Hallo\"";
    ASSERT_EQ(Target(Project(), "IDS_HELLO"), hello);
    const std::string before = ReadFileBytes(Work("day.loc"));
    fs::permissions(m_work, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    {
        const CFolderPermissionsBind bind;
        if (CanCreateIn(m_work)) {
            fs::permissions(m_work, fs::perms::owner_write, fs::perm_options::add);
            std::cout << "a folder without write permission is still writable here: the refused save is not "
                         "tried\n";
            return;
        }
        m_driver.ExpectMessageBox(QMessageBox::Ok);
        ASSERT_TRUE(Menu({"File", "Save"}));
    }
    fs::permissions(m_work, fs::perms::owner_write, fs::perm_options::add);
    ASSERT_EQ(m_driver.MessageTexts().size(), 1u);
    EXPECT_NE(m_driver.MessageTexts().front().find(Work("day.loc")), std::string::npos)
        << m_driver.MessageTexts().front();
    ExpectNothingUnexpected("save into a read-only folder");
    EXPECT_EQ(ReadFileBytes(Work("day.loc")), before);
    // Still open with its edits, which the next save into the writable folder keeps.
    ASSERT_NE(m_app->GetProject(), nullptr);
    EXPECT_EQ(Target(Project(), "IDS_HELLO"), hello);
    EXPECT_TRUE(Project().IsModified());
    Shot("12_save_refused");
    ASSERT_TRUE(Menu({"File", "Save"}));
    ExpectNothingUnexpected("save into the folder made writable again");
    EXPECT_FALSE(Project().IsModified());
    CTestApp context;
    CProject saved;
    ASSERT_TRUE(saved.GetDatabase().Open(CAppRun(), Work("day.loc"))) << saved.GetDatabase().GetLastError();
    EXPECT_EQ(Target(saved, "IDS_HELLO"), hello);
    EXPECT_EQ(Target(saved, "IDS_QUOTE"), "\"Sag \"\"Hallo\"\" zu allen\"");
}

// Saves of the project file in another process, killed with SIGKILL at some moment: the file opens to
// the old or to a new state.
void TranslatorDay::KillASave() {
    const std::string path = Work("day.loc");
    const std::string child = fs::canonical("/proc/self/exe").string();
    const auto before = fs::last_write_time(path);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        setenv("TRAMVIK_E2E_SAVE_LOOP", path.c_str(), 1);
        execl(child.c_str(), child.c_str(), "--gtest_filter=SaveLoop.*", "--gtest_brief=1", nullptr);
        _exit(127);
    }
    // Killed while it saves: once the first save has replaced the file, a moment later.
    for (int i = 0; i < 2000 && fs::last_write_time(path) == before; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the saving process ended before it was killed";
    CTestApp context;
    CProject reopened;
    ASSERT_TRUE(reopened.GetDatabase().Open(CAppRun(), path)) << reopened.GetDatabase().GetLastError();
    const std::string left = Target(reopened, "IDS_LEFT");
    EXPECT_TRUE(left.empty() || left.rfind("\"Morgen ", 0) == 0) << left;
    EXPECT_EQ(Target(reopened, "IDS_QUOTE"), "\"Sag \"\"Hallo\"\" zu allen\"");
}

// The dialog's controls in the regenerated script: the dragged and the widened one changed, the others
// as they were, each where the day left it.
void TranslatorDay::CheckDialogCoordinates(const std::string& out) {
    const std::string script = ReadFileBytes(out + "/day.rc");
    for (const auto& [id, expected] : m_dialogCoordinates) {
        const std::regex statement("[A-Z]+\\s+(\"[^\"]*\"\\s*,\\s*)?" + id +
                                   "\\s*,\\s*(-?\\d+)\\s*,\\s*(-?\\d+)\\s*,\\s*(-?\\d+)\\s*,\\s*(-?\\d+)");
        std::smatch found;
        ASSERT_TRUE(std::regex_search(script, found, statement)) << id << "\n" << script;
        const std::array<int, 4> written{std::stoi(found[2]), std::stoi(found[3]), std::stoi(found[4]),
                                         std::stoi(found[5])};
        EXPECT_EQ(written, expected) << id << ": " << found[0];
    }
    EXPECT_NE(script.find("CAPTION \"Einstellungen\""), std::string::npos) << script;
}

// The regenerated script with the edited icon, linked into a module: wrestool takes the icon out and
// icotool its picture, which shows the pencil's pixel.
void TranslatorDay::CheckEditedIcon(const std::string& out) {
    for (const char* tool : {"x86_64-w64-mingw32-windres", "x86_64-w64-mingw32-gcc", "wrestool", "icotool"})
        if (FindTool(tool).empty()) {
            std::cout << tool << " is not installed: the edited pixel is not checked in the module\n";
            return;
        }
    const std::string dir = m_toolDir.File("icon");
    fs::create_directories(dir);
    const ToolRun res = RunWithTimeout({"x86_64-w64-mingw32-windres", "-I", out, "-I", m_work,
                                        out + "/day.rc", "-O", "coff", "-o", dir + "/day.o"},
                                       kToolSeconds, {}, out, true);
    ASSERT_EQ(res.exitCode, 0) << res.out;
    const ToolRun link = RunWithTimeout({"x86_64-w64-mingw32-gcc", "-shared", "-nostdlib", "-Wl,--entry=0",
                                         "-o", dir + "/day.dll", dir + "/day.o"},
                                        kToolSeconds, {}, {}, true);
    ASSERT_EQ(link.exitCode, 0) << link.out;
    const ToolRun icon = RunWithTimeout(
        {"wrestool", "-x", "-t", "14", "-o", dir + "/day.ico", dir + "/day.dll"}, kToolSeconds, {}, {}, true);
    ASSERT_EQ(icon.exitCode, 0) << icon.out;
    const ToolRun png =
        RunWithTimeout({"icotool", "-x", "-o", dir, dir + "/day.ico"}, kToolSeconds, {}, {}, true);
    ASSERT_EQ(png.exitCode, 0) << png.out;
    QString picture;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".png") picture = QString::fromStdString(entry.path().string());
    QImage image(picture);
    ASSERT_FALSE(image.isNull()) << picture.toStdString();
    const QRgb shown = image.pixel(m_pixel.x, m_pixel.y);
    const QRgb before = qRgb(GetRValue(m_pixelBefore), GetGValue(m_pixelBefore), GetBValue(m_pixelBefore));
    EXPECT_NE(qRgb(qRed(shown), qGreen(shown), qBlue(shown)), before);
}

} // namespace

TEST_F(TranslatorDay, FromLoginToRegeneratedFiles) {
    ASSERT_NO_FATAL_FAILURE(StartAndLogIn());
    ASSERT_NO_FATAL_FAILURE(NewProject());
    ASSERT_NO_FATAL_FAILURE(TranslateStrings());
    ASSERT_NO_FATAL_FAILURE(TypePlusInATarget());
    ASSERT_NO_FATAL_FAILURE(TranslateMenu());
    ASSERT_NO_FATAL_FAILURE(EditDialog());
    ASSERT_NO_FATAL_FAILURE(EditIcon());
    ASSERT_NO_FATAL_FAILURE(ReplaceCancel());
    ASSERT_NO_FATAL_FAILURE(ReplaceQuotesAndLineBreaks());
    ASSERT_NO_FATAL_FAILURE(CancelAReplaceAll());
    ASSERT_NO_FATAL_FAILURE(CheckQualityAndStatistics());
    ASSERT_NO_FATAL_FAILURE(CheckParseErrors());
    ASSERT_NO_FATAL_FAILURE(SaveCloseReopen());
    ASSERT_NO_FATAL_FAILURE(OpenFromTheChooser());
    ASSERT_NO_FATAL_FAILURE(WriteNewVersion());
    ASSERT_NO_FATAL_FAILURE(CancelAnUpdate());
    ASSERT_NO_FATAL_FAILURE(UpdateToTheNewVersion());
    ASSERT_NO_FATAL_FAILURE(LeverageFromAMemory());
    ASSERT_NO_FATAL_FAILURE(Regenerate());
    ASSERT_NO_FATAL_FAILURE(TranslateUtf8AndIncludingScripts());
    ASSERT_NO_FATAL_FAILURE(RegenerateInsideTheSources());
    ASSERT_NO_FATAL_FAILURE(SaveIntoReadOnlyFolder());
    ASSERT_NO_FATAL_FAILURE(AddTwoLanguageModules());
    ASSERT_NO_FATAL_FAILURE(ReadScriptsThroughThePreprocessor());
    ASSERT_NO_FATAL_FAILURE(RegenerateThroughThePreprocessor());
    ASSERT_NO_FATAL_FAILURE(KillASave());
    ASSERT_NO_FATAL_FAILURE(ShowAbout());
}

// The other side of KillASave: opens the project file it is given, then changes a target and saves, again
// and again, until it is killed. Nothing to do in an ordinary run.
TEST(SaveLoop, SavesUntilKilled) {
    const char* path = std::getenv("TRAMVIK_E2E_SAVE_LOOP");
    if (!path) GTEST_SKIP() << "run by the day's killed save only";
    CTestApp context;
    CProject project;
    ASSERT_TRUE(project.GetDatabase().Open(CAppRun(), path));
    CStringTableString* entry = Entry(project, "IDS_LEFT");
    ASSERT_NE(entry, nullptr);
    for (int i = 0; i < 1000; ++i) {
        CTextPiece piece(0x407);
        piece.SetText("\"Morgen " + std::to_string(i) + "\"");
        entry->GetText().SetTarget(CAppRun(), piece);
        entry->UpdateFlags();
        project.m_bModified = true;
        ASSERT_TRUE(project.GetDatabase().Create(CAppRun(), path));
    }
}
