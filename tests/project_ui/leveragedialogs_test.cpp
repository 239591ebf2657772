// The leverage-source dialogs and the align dialog, headless: adding sources (a glossary read through
// the import dialog, a leverage memory file, the refusals), removing and dragging rows, and picking the
// file to align, with screenshots.
#include <QListWidget>
#include <QPushButton>

#include "project/glossary.h"
#include "project/project.h"
#include "project/ui/addleveragesourcedialog.h"
#include "project/ui/alignfiledialog.h"
#include "project/ui/importglossarydialog.h"
#include "project/ui/leveragesourcesdialog.h"
#include "tests/project_ui/choosertest.h"
#include "tests/support/fakes.h"
#include "tests/support/openproject.h"

namespace {

// Reads the row texts in display order, so that a test can check what the list shows apart from
// what the project's source list holds.
QStringList Rows(QListWidget* list) {
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->text();
    return rows;
}

// Keeps just the names, in list order, so a comparison covers order and membership and leaves kind
// and loaded memory out.
std::vector<std::string> Names(const CLeverageSourceList& sources) {
    std::vector<std::string> names;
    for (const auto& s : sources.entries)
        names.push_back(s.name);
    return names;
}

// Member order matters: the app is built first and destroyed last, so it is there for the whole
// life of the project. The constructor body runs after the members are built. Source 0x409 is US
// English and target 0x40C is French, the two languages of the glossary that WriteGlossary makes.
struct LeverageProject {
    LeverageProject() { project.SetProperties("P", "V", "1", 0x409, 0x40C); }
    CTestApp app;
    CTempDir tmp;
    COpenTestProject project;
};

// The import dialog answered as a user would: a termbase glossary file chosen, then OK.
DialogRunner ImportAnswer(const std::string& glossaryPath, int result = IDOK) {
    // The path is captured by value because the returned runner is called after the arguments of
    // ImportAnswer are gone.
    return [glossaryPath, result](CDialog& dialog) {
        if (auto* import = dynamic_cast<CImportGlossaryDialog*>(&dialog)) {
            import->Create();
            import->m_chooseFile = [glossaryPath](std::string & path, bool, UINT, UINT, const std::string&) {
                path = glossaryPath;
            return true;
        };
        // An empty path skips browsing, so the import dialog gets its OK with no file chosen.
        if (!glossaryPath.empty()) import->OnBrowse();
        if (result == IDOK) import->OnOK();
        // The wanted result is returned whatever OnOK made of the input. ImportAnswer("")
        // therefore reports IDOK with nothing chosen, which is what the "OK without a file" case
        // relies on.
        return result;
    } auto * add = dynamic_cast<CAddLeverageSourceDialog*>(&dialog);
    add->Create();
    add->OnCreateFromGlossary();
    return add->result();
};
}

// Writes two entries, Open/Ouvrir and Close/Fermer, each opened by a ** line. The caller gets the
// full path, which later serves as the name of the source.
std::string WriteGlossary(const CTempDir& tmp, const std::string& name) {
    const std::string path = tmp.File(name);
    WriteFileBytes(path,
                   "**\r\n<ENGLISH>Open\r\n<FRENCH>Ouvrir\r\n**\r\n<ENGLISH>Close\r\n<FRENCH>Fermer\r\n");
    return path;
}

} // namespace

TEST(AddLeverageSourceDialog, CreatesAGlossaryFromTheImportDialog) {
    LeverageProject p;
    // The folder is stored with its closing slash, so the slash is added to the temporary path
    // here.
    p.project.m_strGlossaryFolder = p.tmp.Path() + "/";
    const std::string path = WriteGlossary(p.tmp, "terms.txt");
    CAddLeverageSourceDialog add;
    // The runner has to be in place before OnCreateFromGlossary, which opens the import dialog
    // through it.
    add.m_runDialog = ImportAnswer(path);
    add.Create();
    EXPECT_FALSE(add.GetDlgItem(CAddLeverageSourceDialog::IDC_EXISTING_PROJECT)->isEnabled());
    EXPECT_FALSE(add.GetDlgItem(CAddLeverageSourceDialog::IDC_FROM_PAIRS)->toolTip().isEmpty());
    add.OnCreateFromGlossary();
    EXPECT_EQ(add.result(), IDOK);
    // The new source is named by the full path of the glossary file, not by its bare file name.
    EXPECT_EQ(add.GetName(), path);
    EXPECT_EQ(add.GetKind(), LeverageSourceGlossary);
    // The memory is taken out of the dialog and checked for null and for its kind first, since the
    // static_cast below is valid just for a glossary.
    auto memory = add.TakeMemory();
    ASSERT_TRUE(memory && memory->IsGlossary());
    EXPECT_EQ(static_cast<CGlossary&>(*memory).GetUnits().GetCount(), 2u);
    ASSERT_FALSE(p.app.output.rows.empty());
    // The two entries of the file are also reported as a row in the output, and the last row is
    // the one checked.
    EXPECT_EQ(p.app.output.rows.back().text, "2 unit(s) added to the leverage memory.");
}

// Each case gets a fresh dialog, but the project and the recorded prompts are shared. A case
// passes when the result is not IDOK, no name was taken and the expected number of prompts came
// up.
TEST(AddLeverageSourceDialog, RefusalsKeepTheDialogOpen) {
    LeverageProject p;
    struct Case {
        const char* name;
        std::function<void(CAddLeverageSourceDialog&, LeverageProject&)> act;
        // The prompts expected, in number and text. An empty list means a silent refusal, and "*"
        // means one prompt whose wording is not compared.
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"import cancelled",
         [](CAddLeverageSourceDialog& a, LeverageProject&) {
             // A cancelled import is no error, so no prompt is expected.
             a.m_runDialog = ImportAnswer("", IDCANCEL);
             a.OnCreateFromGlossary();
         },
         {}},
        {"OK without a file",
         [](CAddLeverageSourceDialog& a, LeverageProject&) {
             a.m_runDialog = ImportAnswer("");
             a.OnCreateFromGlossary();
         },
         {}},
        {"no valid target language",
         [](CAddLeverageSourceDialog& a, LeverageProject& lp) {
             // The project is shared between the cases, so this reset also holds for the case
             // after it. A case that needs languages has to stand before this one.
             lp.project.Reset(); // no languages
             a.OnCreateFromGlossary();
         },
         {"A leverage source can be made from a glossary only when the project has a valid target language. "
          "Set the project's target language first."}},
        {"not a leverage memory",
         [](CAddLeverageSourceDialog& a, LeverageProject& lp) {
             // The extension fits but the content does not, so the refusal has to come from
             // reading the file.
             WriteFileBytes(lp.tmp.File("x.lev"), "not a memory\r\n");
             a.m_chooseFile = [&lp](std::string& path, bool, UINT, UINT, const std::string&) {
                 path = lp.tmp.File("x.lev");
                 return true;
             };
             a.OnExistingMemory();
         },
         {"*"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the prompts of the case before, so that the size check below counts those of this
        // case alone.
        p.app.fakePrompts.shown.clear();
        CAddLeverageSourceDialog add;
        add.Create();
        c.act(add, p);
        EXPECT_NE(add.result(), IDOK);
        EXPECT_TRUE(add.GetName().empty());
        // An ASSERT rather than an EXPECT, because the text comparison below reads shown[0].
        ASSERT_EQ(p.app.fakePrompts.shown.size(), c.messages.size());
        if (!c.messages.empty() && c.messages[0] != "*") {
            EXPECT_EQ(p.app.fakePrompts.shown[0], c.messages[0]);
        }
    }
}

TEST(LeverageSourcesDialog, AddRemoveAndDragEditTheProjectsList) {
    LeverageProject p;
    // A reference to the project's own list. The dialog is built on it, so its edits show up here
    // and mark the project as modified.
    CLeverageSourceList& sources = p.project.GetLeverageSources();
    sources.entries.push_back({"/data/Old.txt", LeverageSourceGlossary, nullptr});
    sources.entries.push_back({"/data/b.lev", LeverageSourceMemoryFile, nullptr});
    CLeverageSourcesDialog dlg(sources);
    const std::string path = WriteGlossary(p.tmp, "OLD.txt");
    // Two dialogs are nested here: the sources dialog opens the add dialog, which opens the import
    // dialog. The add dialog therefore gets a runner of its own before its glossary command is
    // called.
    dlg.m_runDialog = [&](CDialog& dialog) {
        if (auto* add = dynamic_cast<CAddLeverageSourceDialog*>(&dialog)) {
            add->Create();
            add->m_runDialog = ImportAnswer(path);
            add->OnCreateFromGlossary();
            return add->result();
        }
        return ImportAnswer(path)(dialog);
    };
    dlg.Create();
    EXPECT_EQ(Rows(dlg.GetList()), QStringList({"/data/Old.txt", "/data/b.lev"}));

    // The same path in other letters replaces the old source, now on top.
    sources.entries[0].name = p.tmp.File("old.TXT");
    dlg.GetList()->item(0)->setText(QString::fromStdString(sources.entries[0].name));
    dlg.OnAddSource();
    // There are still two names: the old entry was replaced and not joined by a second one.
    EXPECT_EQ(Names(sources), std::vector<std::string>({path, "/data/b.lev"}));
    EXPECT_EQ(Rows(dlg.GetList()).front().toStdString(), path);
    EXPECT_TRUE(sources.changed);
    EXPECT_TRUE(p.project.IsModified());

    // Dragging the first row below the second reorders the project's list.
    sources.changed = false;
    // Qt counts the target row as it stands before the move: 2 means behind the second row, while
    // 1 would leave the first row where it is. The order path, b.lev becomes b.lev, path.
    dlg.GetList()->model()->moveRow(QModelIndex(), 0, QModelIndex(), 2);
    EXPECT_EQ(Names(sources), std::vector<std::string>({"/data/b.lev", path}));
    EXPECT_TRUE(sources.changed);
    choosertest::ShownScreenshot(dlg, "leverage-sources");

    // Removing the last row selects the new last row; an empty list changes nothing.
    dlg.GetList()->setCurrentRow(1);
    dlg.OnRemoveSource();
    EXPECT_EQ(Names(sources), std::vector<std::string>({"/data/b.lev"}));
    EXPECT_EQ(dlg.GetList()->currentRow(), 0);
    // The first of these two calls removes the one source left, the second runs on an empty list.
    dlg.OnRemoveSource();
    dlg.OnRemoveSource();
    EXPECT_TRUE(sources.entries.empty());
    EXPECT_EQ(dlg.GetList()->count(), 0);
}

TEST(AlignFileDialog, GivesExactlyTheChosenPath) {
    CTestApp app;
    const std::vector<std::string> paths = {"/p/z.rc", "/p/a.rc", "/p/m.rc"};
    CAlignFileDialog dlg(paths);
    dlg.Create();
    // The list shows the paths sorted, while the caller passed them as z, a, m.
    EXPECT_EQ(Rows(dlg.GetList()), QStringList({"/p/a.rc", "/p/m.rc", "/p/z.rc"}));
    dlg.OnOK(); // nothing chosen: the dialog stays open
    EXPECT_FALSE(dlg.result() == IDOK);
    std::vector<std::string> files;
    dlg.GetFileList(files);
    // With no choice accepted, the list of files is the caller's own, in the caller's order.
    EXPECT_EQ(files, paths);
    // Row 2 of the sorted list is z.rc, which stands at index 0 in the caller's list. The result
    // shows that the choice goes by the path shown and not by the row number.
    dlg.GetList()->setCurrentRow(2);
    choosertest::ShownScreenshot(dlg, "align-file");
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), IDOK);
    dlg.GetFileList(files);
    // The vector still held three paths from the call above, so GetFileList replaces the content
    // and does not append to it.
    EXPECT_EQ(files, std::vector<std::string>({"/p/z.rc"}));
}

TEST(AddLeverageSourceDialog, Screenshot) {
    CTestApp app;
    CAddLeverageSourceDialog add;
    add.Create();
    choosertest::ShownScreenshot(add, "add-leverage-source");
}
