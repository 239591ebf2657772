// The whole-project operations: their refusals, the update and its word-count report, leverage,
// reset, quality assurance and pseudo-translation.
#include <algorithm>
#include <filesystem>
#include <functional>

#include "model/logging.h"
#include "model/pathfuncs.h"
#include "model/qacounters.h"
#include "model/update.h"
#include "parsing/store/resourcestore.h"
#include "platform/core/resstrings.h"
#include "project/glossary.h"
#include "project/leveragememory.h"
#include "project/pseudotrans.h"
#include "project/qachecker.h"
#include "resources/stringids.h"
#include "tests/project/opsfixture.h"
#include "tests/support/pseudotransrun.h"
#include "tests/support/temporaryfolder.h"

using namespace projecttest;

namespace {

// A progress dialog whose Cancel is pressed once it shows the status `at`.
class CCancelAtStatus : public CFakeProgress {
public:
    explicit CCancelAtStatus(unsigned at) : m_at(at) {}
    void PostStatus(unsigned id) override {
        // The status goes to the base class before the comparison, so the status at which Cancel
        // is pressed is itself among the recorded ones. Nothing in this class clears `cancelled`
        // again.
        CFakeProgress::PostStatus(id);
        if (id == m_at) cancelled = true;
    }

private:
    unsigned m_at;
};

// Fixture for the tests of whole-project operations. TranslatedProject gives them an aligned
// English and German project, and the two ExpectCancel helpers run an update that is cancelled and
// compare the project with its state from before.
class ProjectOpsTest : public OpsFixture {
protected:
    // Two translated scripts: a.rc (5 words) and b.rc (3 words).
    std::vector<std::string> TranslatedProject() {
        // Five source words: "Open the file" has 3 and "Save all" 2. The report tests rely on
        // these counts, so a change to the texts changes their expected rows.
        const std::string a = Pair("a.rc", {{1, "Open the file"}, {2, "Save all"}},
                                   {{1, "Datei oeffnen jetzt"}, {2, "Alles speichern"}});
        const std::string b = Pair("b.rc", {{10, "Close this window"}}, {{10, "Fenster schliessen bitte"}});
        // The sources must be read before the translations: aligning into a project without source
        // files is refused, as the "align empty" case of the refusal test shows.
        EXPECT_TRUE(project.AddFiles(CAppRun(), {a, b}, kEnglish, BinaryParseMode::AnyLanguage));
        EXPECT_TRUE(project.AlignFiles(CAppRun(), {dir.File("de/a.rc"), dir.File("de/b.rc")}, kGerman,
                                       BinaryParseMode::AnyLanguage));
        // Source paths in the order they were added. Callers use `files[0]` as a.rc and `files[1]`
        // as b.rc, and hand the list to Update as the new version.
        return {a, b};
    }

    // Updates a translated project from a changed version with Cancel pressed once the progress dialog
    // shows `status`: the project keeps its resources and translations, is not marked changed, and its
    // temporary memory is gone. Returns the statuses the dialog showed.
    std::vector<unsigned> ExpectCancelAtStatusLeavesTheProject(unsigned status) {
        CCancelAtStatus cancelling(status);
        ExpectCancelLeavesTheProject(cancelling);
        // Returned by value, because the dialog that recorded the statuses ends with this
        // function.
        return cancelling.statuses;
    }

    // The same with the progress dialog `cancelling`, whose Cancel is pressed at some point of the update.
    void ExpectCancelLeavesTheProject(CFakeProgress& cancelling) {
        const std::vector<std::string> files = TranslatedProject();
        // Overwrites a.rc after the project has read it, so the same path now holds a newer
        // version: text 1 is unchanged and text 2 differs. The update then has one text to carry
        // over and one to treat as changed.
        Write("src/a.rc", StringTable({{1, "Open the file"}, {2, "Save everything"}}));
        // Building the project may have set these flags. With both cleared, a flag found set after
        // the update can come from the update alone.
        project.m_bModified = project.m_bStoragePending = false;
        const std::string before = Dump(project);
        // The address is kept besides the dump: a store that was swapped for another with equal
        // content would pass the dump comparison but not this one.
        const CResourceStore* store = &project.GetStore();
        // The dialog belongs to the caller, so `app` must be pointed back at its own fake before
        // the caller's object ends. That is done right after the update, ahead of the checks.
        app.progress = &cancelling;

        EXPECT_FALSE(project.Update(CAppRun(), files, kEnglish, BinaryParseMode::AnyLanguage));
        app.progress = &app.fakeProgress;
        // Shows that Cancel really was pressed. Update also returns false when it refuses to
        // start, and such a refusal would leave the project unchanged as well.
        EXPECT_TRUE(cancelling.IsCancelled());
        EXPECT_EQ(&project.GetStore(), store);
        EXPECT_EQ(Dump(project), before);
        EXPECT_FALSE(project.m_bModified);
        EXPECT_FALSE(project.m_bStoragePending);
        EXPECT_EQ(LastLog(), "Cancelled.");
        // The memory file lies in the program folder under this name, and a cancelled update has
        // to remove it just as a completed one does.
        EXPECT_FALSE(FileExists(app.programFolder + "Temp.lev"));
    }
};

// One refused operation: the state of the project it meets, the call, and the log line expected
// from it. A `target` of 0 stands for a project without a target language, and `withFiles` decides
// whether a source file is read first.
struct Refusal {
    const char* name;
    bool withFiles;
    LCID target;
    // A std::function rather than a plain function pointer, because some cases capture the
    // memories and glossaries of the test by reference. The call gets the project and the path of
    // the source file, which several cases ignore.
    std::function<bool(CProject&, const std::string& file)> run;
    std::string line;
};

} // namespace

// Runs each refusal on a project of its own and checks four things: the call returns false, its
// line is the last in the log, the project is unchanged, and no prompt was shown.
TEST_F(ProjectOpsTest, RefusalsLogOneLineAndChangeNothing) {
    // Two kinds of mismatch are needed. `french` shares the project's source language and differs
    // in the target, `otherSource` differs in the source. The glossaries below form the same two
    // pairs. The cases capture them by reference, so they must outlive the list.
    CLeverageMemory french;
    french.SetLanguages(0x409, 0x40C);
    CLeverageMemory otherSource;
    otherSource.SetLanguages(0x40C, 0x407);
    CGlossary frenchGlossary(0x409, 0x40C);
    CGlossary otherGlossary(0x40C, 0x407);
    const std::vector<Refusal> cases{
        {"update empty", false, kGerman,
         [](CProject& p, auto& f) {
             return p.Update(CAppRun(), {f}, kEnglish, BinaryParseMode::AnyLanguage);
         },
         "Trying to update with an empty project!"},
        {"update no list", true, kGerman,
         [](CProject& p, auto&) { return p.Update(CAppRun(), {}, kEnglish, BinaryParseMode::AnyLanguage); },
         "File list empty!"},
        {"update no target", true, 0,
         [](CProject& p, auto& f) {
             // The file list is filled and the project has a source file, so the missing target
             // language is what is left to refuse.
             return p.Update(CAppRun(), {f}, kEnglish, BinaryParseMode::AnyLanguage);
         },
         "Update refused: the project has no valid target language, or the new files are not in its source "
         "language. The project is unchanged."},
        {"align empty", false, kGerman,
         [](CProject& p, auto&) {
             return p.AlignFiles(CAppRun(), {}, kGerman, BinaryParseMode::AnyLanguage);
         },
         "No source files have been read yet - trying to read translations"},
        {"align one empty", false, kGerman,
         [](CProject& p, auto& f) {
             // The single-file form is refused with the same line as the list form. The source
             // path also serves as the translation path, since the refusal comes whatever the file
             // holds.
             return p.AlignFile(CAppRun(), f, f, kGerman, BinaryParseMode::AnyLanguage);
         },
         "No source files have been read yet - trying to read translations"},
        {"align no list", true, kGerman,
         [](CProject& p, auto&) {
             return p.AlignFiles(CAppRun(), {}, kGerman, BinaryParseMode::AnyLanguage);
         },
         "Translation file list empty!"},
        {"align no target", true, 0,
         [](CProject& p, auto& f) {
             // German is given for the translation files, yet this does not supply the project's
             // missing target: the call is refused and the target stays 0. Leverage differs here,
             // as it takes the target from the memory.
             return p.AlignFiles(CAppRun(), {f}, kGerman, BinaryParseMode::AnyLanguage);
         },
         "Translations cannot be aligned: the project has no valid target language. The project is "
         "unchanged."},
        {"leverage empty", false, kGerman, [&](CProject& p, auto&) { return p.Leverage(CAppRun(), french); },
         "Trying to leverage into empty project!"},
        {"leverage pair", true, kGerman, [&](CProject& p, auto&) { return p.Leverage(CAppRun(), french); },
         "Project code pages do not correspond to leverage memory!"},
        {"leverage source", true, 0, [&](CProject& p, auto&) { return p.Leverage(CAppRun(), otherSource); },
         "Project and leverage memory have different source code pages!"},
        {"glossary empty", false, kGerman,
         [&](CProject& p, auto&) { return p.CollectGlossary(CAppRun(), frenchGlossary); },
         "Trying to generate glossary from empty project!"},
        {"glossary pair", true, kGerman,
         [&](CProject& p, auto&) { return p.CollectGlossary(CAppRun(), frenchGlossary); },
         "Project code pages do not correspond to glossary!"},
        {"glossary source", true, 0,
         [&](CProject& p, auto&) { return p.CollectGlossary(CAppRun(), otherGlossary); },
         "Project and glossary have different source code pages!"},
        {"qa empty", false, kGerman,
         [](CProject& p, auto&) {
             const CRunContext context(RunServicesOf(*AfxGetAppContext()));
             CQAChecker checker(context);
             return p.CheckQuality(CAppRun(), checker);
         },
         "Trying to do QA on empty project!"},
    };
    const std::string file = Write("src/a.rc", StringTable({{1, "Open the file"}}));
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        // A new project for each case, so that nothing a former case did can decide the outcome of
        // the next.
        CProject fresh;
        // The target comes from the case. With a German target the French memory fails on the
        // language pair; with target 0 there is no pair to compare, and the other memory fails on
        // the source language, which gives the different line.
        fresh.SetProperties("P", "V", "1", kEnglish, c.target);
        if (c.withFiles) {
            ASSERT_TRUE(fresh.AddFiles(CAppRun(), {file}, kEnglish, BinaryParseMode::AnyLanguage));
        }
        // Taken after the file was read, so the comparison covers the refused call and not the
        // setup.
        const std::string before = Dump(fresh);
        EXPECT_FALSE(c.run(fresh, file));
        EXPECT_EQ(LastLog(), c.line);
        EXPECT_EQ(Dump(fresh), before);
        // Checked for the cases with target 0 above all: a refused leverage or glossary run must
        // not leave the target of its memory or glossary behind in the project.
        EXPECT_EQ(fresh.GetTargetLcid(), c.target);
        EXPECT_TRUE(app.fakePrompts.shown.empty());
    }
}

TEST_F(ProjectOpsTest, UpdateOfUnchangedTranslatedFilesCarriesEverythingOver) {
    const std::vector<std::string> files = TranslatedProject();
    // Cleared so that the two checks after the update show that Update sets both flags even when
    // no text has changed.
    project.m_bModified = project.m_bStoragePending = false;

    ASSERT_TRUE(project.Update(CAppRun(), files, kEnglish, BinaryParseMode::AnyLanguage));
    EXPECT_TRUE(project.m_bModified);
    EXPECT_TRUE(project.m_bStoragePending);
    // The full report from its title to the end of the log, so an extra or missing line fails too.
    // Each row reads total, updated, new, leveraged, percentage and file: a.rc has 5 words and
    // b.rc 3, which gives 8 in the sum, all of them updated.
    const std::vector<std::string> expected{
        "Update Word Count Report",
        "\nTotal\tUpd\tNew\tLev\t% Trans\tFilename\n",
        "---------\t-------\t-------\t-------\t------------\t--------------------",
        "5\t5\t0\t0\t100 %\t" + files[0] + "\n",
        "3\t3\t0\t0\t100 %\t" + files[1] + "\n",
        std::string(60, '-'),
        "8\t8\t0\t0\t100 %\t2 Source Files Listed\n\n",
        "0 out of the 0 New Words were Leveraged.",
        "8 out of 8 Words Updated/Leveraged in total.",
        "0 Words remain Not Translated or Same as Source Text.",
        "2 source file(s) listed.",
        "0 Coordinates Updated",
        "0 Width Coordinates Leveraged",
    };
    EXPECT_EQ(LogFrom("Update Word Count Report"), expected);
    EXPECT_FALSE(FileExists(app.programFolder + "Temp.lev"));
}

// The report's Upd column counts every text taken over, of strings, dialogs and menus alike, a
// Locked one too (it keeps its lock, and the Total leaves it out); a changed text is New.
TEST_F(ProjectOpsTest, UpdateReportCountsTheTextsTakenOverOfEveryKindTheLockedOnesAmongThem) {
    // Spreads seven texts over three kinds of resource: 0 and 1 are strings, 2 is the dialog's
    // caption, 3 and 4 its controls, 5 the popup and 6 the menu item. Both languages and the
    // changed version go through it, so that they differ in their texts alone.
    auto script = [](const std::vector<std::string>& t) {
        return StringTable({{1, t[0]}, {2, t[1]}}) + "ABOUT DIALOG 0, 0, 100, 50\nCAPTION \"" + t[2] +
               "\"\nBEGIN\n LTEXT \"" + t[3] + "\", 101, 5, 5, 80, 10\n PUSHBUTTON \"" + t[4] +
               "\", 1, 5, 20, 40, 14\nEND\nMAINMENU MENU\nBEGIN\n POPUP \"" + t[5] +
               "\"\n BEGIN\n  MENUITEM \"" + t[6] + "\", 200\n END\nEND\n";
    };
    // The words per text are 3, 2, 3, 2, 2, 2 and 3. The expected report rows below are built from
    // these counts.
    const std::vector<std::string> english{"Open the file", "Save all",  "About this program", "Version one",
                                           "Close now",     "File menu", "Exit the program"};
    const std::vector<std::string> german{"Datei oeffnen",   "Alles speichern",  "Ueber dieses Programm",
                                          "Version eins",    "Jetzt schliessen", "Dateimenue",
                                          "Programm beenden"};
    Write("de/app.rc", script(german));
    const std::string file = Write("src/app.rc", script(english));
    ASSERT_TRUE(project.AddFiles(CAppRun(), {file}, kEnglish, BinaryParseMode::AnyLanguage));
    ASSERT_TRUE(
        project.AlignFiles(CAppRun(), {dir.File("de/app.rc")}, kGerman, BinaryParseMode::AnyLanguage));
    // This reference is for the store before the update. Update replaces the store of the project,
    // so the later loop asks for it again.
    CResourceStore& store = project.GetStore();
    store.BeginIteration(RK_ALL);
    // Locks the string with identifier 1, "Open the file". The type is tested as well, because an
    // identifier alone does not tell a string from a resource of another kind.
    while (CResourceObject* r = store.GetNextResource())
        if (r->GetTypeCode() == TypeStringTable && r->GetIdentifier().GetText() == "1") r->SetLocked(true);
    // Two texts change: the string "Save all" becomes three words and the menu item becomes one.
    // The other five, the locked string among them, stay as they were and can be taken over.
    std::vector<std::string> changed = english;
    changed[1] = "Save every file";
    changed[6] = "Quit";
    Write("src/app.rc", script(changed));

    ASSERT_TRUE(project.Update(CAppRun(), {file}, kEnglish, BinaryParseMode::AnyLanguage));
    const std::vector<std::string> rows = LogFrom("Update Word Count Report");
    // Twelve rows for one source file: title, heading, rule, the file, a second rule, the sum and
    // six closing lines. Each further file moves the rows after it down by one. The assertion also
    // guards the indexes used below.
    ASSERT_EQ(rows.size(), 12u);
    // The new version has 3+3+3+2+2+2+1 = 16 words, and without the 3 locked ones the total is 13.
    // Updated are 3+3+2+2+2 = 12, the locked 3 included. The 69 % matches 9 of 13: the total less
    // the 3 and 1 words of the changed texts.
    EXPECT_EQ(rows[3], "13\t12\t1\t0\t69 %\t" + file + "\n");
    // The sum line has a percentage of its own: 12 updated words of 13 are 92 %, where the row of
    // the same file shows 69 %.
    EXPECT_EQ(rows[5], "13\t12\t1\t0\t92 %\t1 Source Files Listed\n\n");
    EXPECT_EQ(rows[6], "0 out of the 1 New Words were Leveraged.");
    EXPECT_EQ(rows[7], "12 out of 13 Words Updated/Leveraged in total.");
    // Three rectangles of four numbers each: the dialog, its label and its button.
    EXPECT_EQ(rows[10], "12 Coordinates Updated");
    CResourceStore& updated = project.GetStore();
    updated.BeginIteration(RK_ALL);
    int locked = 0;
    while (CResourceObject* r = updated.GetNextResource())
        if (r->GetFlags().Test(Locked)) ++locked;
    // One lock was set before the update. The count shows that it came across and that no other
    // resource gained one.
    EXPECT_EQ(locked, 1);
}

// The new store's numbering and filter index walk every resource: on a large project the window handles
// its events during them, not only once the word counts begin. Afterwards the index is whole.
TEST_F(ProjectOpsTest, UpdateHandlesTheEventsWhileItNumbersAndIndexesTheNewResources) {
    // Looks at the project from inside the event handling of the update. It counts the calls that
    // arrive when the project already has its new store but that store's filter index cannot yet
    // answer for string tables.
    class CWatchingProgress : public CFakeProgress {
    public:
        // `previous` serves for its address alone. Update replaces that store, so the object
        // behind the reference must not be read once the update runs.
        CWatchingProgress(CProject& project, const CResourceStore& previous)
            : m_project(project), m_previous(previous) {}
        void PumpMessages(int messages) override {
            CFakeProgress::PumpMessages(messages);
            CFlags flags;
            // The address is compared first, so a call made while the old store is still in place
            // does not count, whatever its index would answer. `flags` is needed for the call and
            // its value is not used.
            if (&m_project.GetStore() != &m_previous &&
                !m_project.GetFilterState(CResourceKey(0, 0, TypeStringTable), flags))
                ++beforeIndexed;
        }
        int beforeIndexed = 0;

    private:
        CProject& m_project;
        const CResourceStore& m_previous;
    };
    const std::vector<std::string> files = TranslatedProject();
    CWatchingProgress watching(project, project.GetStore());
    app.progress = &watching;

    ASSERT_TRUE(project.Update(CAppRun(), files, kEnglish, BinaryParseMode::AnyLanguage));
    app.progress = &app.fakeProgress;
    // How often events are handled depends on the steps of the update, so the test asks for at
    // least one call in this phase and not for a fixed number.
    EXPECT_GT(watching.beforeIndexed, 0);
    CFlags flags;
    // The same query that failed during the update must succeed after it, which shows that the
    // index was finished.
    EXPECT_TRUE(project.GetFilterState(CResourceKey(0, 0, TypeStringTable), flags));
}

// A Cancel in the progress dialog once the new version is read and its comparison with the project has
// begun: the project keeps its resources and translations, and is not marked changed.
TEST_F(ProjectOpsTest, UpdateCancelledDuringTheComparisonLeavesTheProjectAsItWas) {
    ExpectCancelAtStatusLeavesTheProject(IDS_UPDATING);
}

// The same for a Cancel while the memory of the project's texts fills: the comparison never starts.
TEST_F(ProjectOpsTest, UpdateCancelledWhileItsMemoryFillsLeavesTheProjectAsItWas) {
    const std::vector<unsigned> statuses = ExpectCancelAtStatusLeavesTheProject(IDS_BUILDING_LEVERAGE_MEMORY);
    // The dialog would have shown this status at the start of the comparison. Its absence shows
    // that the update stopped before that phase and did not merely end with the same result.
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), IDS_UPDATING), 0);
}

// A Cancel pressed once the comparison is past the kinds that only take texts over, up to the moment the
// new store replaces the project's, still ends the update with the project as it was: nothing of the
// previous version was handed over. The cases: the Log line after which Cancel is pressed.
class UpdateCancelTest : public ProjectOpsTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(UpdateCancelTest, CancelledUntilTheNewStoreReplacesTheProjectsItLeavesTheProjectAsItWas) {
    CCancelAtLogLine cancelling(app.output, GetParam());
    ExpectCancelLeavesTheProject(cancelling);
    // Without this check the test could pass although the log line never came, because then Cancel
    // would not have been pressed at all.
    EXPECT_TRUE(cancelling.pressed);
    // Cancel is still offered at this point. Update takes it away right before the new store comes
    // in, so a withdrawn Cancel here would mean that the press came too late to be honoured.
    EXPECT_FALSE(cancelling.cancelWithdrawn);
}

// Each value makes a test of its own, run on a new fixture. The log lines have to be ones written
// before the store is replaced; a later one belongs in the test below, where Cancel no longer has
// an effect.
INSTANTIATE_TEST_SUITE_P(AfterEachTurn, UpdateCancelTest,
                         ::testing::Values(IDS_UPDATING_STRING_TABLE_ENTRIES, IDS_UPDATING_VERSION_INFO,
                                           IDS_UPDATING_APPLICABLE_CONDITIONAL_RESOURCES));

// Once the new store replaces the project's the update goes to its end: the dialog's Cancel is taken
// away first, and a Cancel pressed later (while the words are counted) changes nothing.
TEST_F(ProjectOpsTest, UpdateTakesItsCancelAwayOnceTheNewStoreReplacesTheProjects) {
    const std::vector<std::string> files = TranslatedProject();
    Write("src/a.rc", StringTable({{1, "Open the file"}, {2, "Save everything"}}));
    // The word count follows the replacement of the store, so this press comes after the last
    // point at which the update could still be undone.
    CCancelAtLogLine cancelling(app.output, IDS_WORD_COUNTING);
    const CResourceStore* store = &project.GetStore();
    app.progress = &cancelling;

    EXPECT_TRUE(project.Update(CAppRun(), files, kEnglish, BinaryParseMode::AnyLanguage));
    app.progress = &app.fakeProgress;
    EXPECT_TRUE(cancelling.cancelWithdrawn);
    // The other half of the rule: the cancelled updates above keep the old store, while this one
    // must have put the new store in place.
    EXPECT_NE(&project.GetStore(), store);
    EXPECT_TRUE(project.m_bModified);
    EXPECT_NE(LastLog(), "Cancelled.");
    EXPECT_FALSE(LogFrom("Update Word Count Report").empty());
}

// An update keeps its memory of the project's texts in a file of the temporary folder while it runs;
// however it ends, completed or cancelled while the memory fills or while the versions are compared,
// the file is gone and nothing else is left there.
TEST_F(ProjectOpsTest, AnUpdateLeavesNothingInTheTemporaryFolder) {
    // One case for each way an update can end. The status doubles as the expected result: 0 means
    // that the update completes and returns true, another value that it is cancelled and returns
    // false.
    const struct {
        const char* name;
        unsigned cancelAtStatus; // 0: not cancelled
    } cases[] = {{"completed", 0},
                 {"cancelled while the memory fills", IDS_BUILDING_LEVERAGE_MEMORY},
                 {"cancelled during the comparison", IDS_UPDATING}};
    // The project is built once and shared by the cases. The first one completes and takes over
    // "Save everything", so the two cancelled updates start from its result and compare against
    // unchanged files.
    const std::vector<std::string> files = TranslatedProject();
    Write("src/a.rc", StringTable({{1, "Open the file"}, {2, "Save everything"}}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so a leftover is reported for the update that caused it.
        // `scope` is declared after the folder and therefore ends before it.
        CTempDir temporary;
        const CTemporaryFolder scope(temporary.Path());
        CFakeProgress plain;
        CCancelAtStatus cancelling(c.cancelAtStatus);
        app.progress = c.cancelAtStatus ? &cancelling : &plain;
        EXPECT_EQ(project.Update(CAppRun(), files, kEnglish, BinaryParseMode::AnyLanguage),
                  c.cancelAtStatus == 0);
        // Both dialogs end with this turn of the loop, so `app` must not keep a pointer to either
        // of them.
        app.progress = &app.fakeProgress;
        EXPECT_TRUE(std::filesystem::is_empty(temporary.Path()));
    }
}

// A long kind list is counted in slices on threads of their own, each into a map that is added to the
// count afterwards: the count of a project of many dialogs and menus in two files is, record by record,
// the one its resources give one after another.
TEST_F(ProjectOpsTest, ACountInSlicesEqualsTheResourcesCountedOneByOne) {
    // Writes a dialog and a menu for each number from `first` on. The number is part of the
    // resource name and of the texts, so separate ranges give separate resources.
    auto script = [](int first, int count) {
        std::string text;
        for (int i = first; i < first + count; ++i) {
            const std::string n = std::to_string(i);
            text += "D" + n + " DIALOG 0, 0, 100, 50\nCAPTION \"Caption " + n + "\"\nBEGIN\n" +
                    "LTEXT \"Some words for " + n + "\", 1, 0, 0, 40, 8\n" +
                    "PUSHBUTTON \"Press me\", 2, 0, 10, 40, 8\nEND\n" + "M" + n +
                    " MENU\nBEGIN\nPOPUP \"&File " + n + "\"\nBEGIN\nMENUITEM \"&Open it\", 100\n" +
                    "END\nEND\n";
        }
        return text;
    };
    // Numbers 1 to 700 here and 1000 to 1299 in the second file: together 1000 dialogs and 1000
    // menus without a shared name. With two files, the merged count also has to keep its records
    // apart by file.
    const std::string a = Write("src/a.rc", script(1, 700));
    const std::string b = Write("src/b.rc", script(1000, 300));
    ASSERT_TRUE(project.AddFiles(CAppRun(), {a, b}, kEnglish, BinaryParseMode::AnyLanguage));
    CResourceStore& store = project.GetStore();
    // Guards the purpose of the test: with short lists the count might not be divided at all, and
    // the comparison would show nothing about slices.
    ASSERT_GE(store.GetResources(TypeDialog).size(), 1000u);

    CWordCountMap sliced(CAppRun().Files());
    store.CountWords(CAppRun(), sliced);
    CWordCountMap oneByOne(CAppRun().Files());
    // The scripts hold dialogs and menus and nothing else, so these two kinds cover the whole
    // store. This plain loop in a single thread is the reference for the sliced count.
    for (int kind : {TypeDialog, TypeMenu})
        for (CResourceObject* r : store.GetResources(kind))
            r->CountWords(oneByOne);
    // Equal sizes, together with each key of one map being found in the other, mean that both maps
    // hold the same keys. The loop therefore needs to run in one direction only.
    ASSERT_EQ(sliced.size(), oneByOne.size());
    for (const auto& [key, unit] : oneByOne) {
        SCOPED_TRACE(key);
        const auto found = sliced.find(key);
        ASSERT_NE(found, sliced.end());
        EXPECT_EQ(found->second.fileName, unit.fileName);
        EXPECT_EQ(found->second.sourceWords, unit.sourceWords);
        EXPECT_EQ(found->second.targetWords, unit.targetWords);
        EXPECT_EQ(found->second.translatedSourceWords, unit.translatedSourceWords);
    }
    // Two empty counts would also be equal. This shows that words were counted.
    EXPECT_GT(oneByOne.begin()->second.sourceWords, 0);
}

TEST_F(ProjectOpsTest, ReportShowsNoNegativeDifferencesAndZeroLinesForFilesWithoutWords) {
    const std::string a = Write("src/a.rc", StringTable({{1, "Open the file"}, {2, "Save all"}}));
    // An accelerator table has no text to translate, so this file is part of the project with a
    // word count of 0.
    const std::string keys = Write("src/keys.rc", "K ACCELERATORS\nBEGIN\n \"A\", 100\nEND\n");
    ASSERT_TRUE(project.AddFiles(CAppRun(), {a, keys}, kEnglish, BinaryParseMode::AnyLanguage));
    CLeverageMemory memory;
    CTestUpdate update(&memory);
    std::string upper = a;
    // The record is stored under the upper-case path, which is the key the report looks it up by.
    // The cast matters because toupper is undefined for a negative char other than EOF, and a path
    // may hold such characters.
    for (char& c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    CWordCountUnit carried(a);
    carried.sourceWords = 9; // more than the file holds now
    carried.translatedSourceWords = 0;
    update.wordCounts[upper] = carried;

    // Called directly instead of through Update, so that the test can hand it a carried count
    // which does not fit the project.
    project.ReportUpdateWordCounts(CAppRun(), update, memory);
    const std::vector<std::string> rows = LogFrom("Update Word Count Report");
    ASSERT_EQ(rows.size(), 13u);
    // The carried record has 9 words and the file now holds 5. The difference of -4 appears as 0
    // in the New column, and no updated words give 0 %.
    EXPECT_EQ(rows[3], "5\t0\t0\t0\t0 %\t" + a + "\n");
    // With no words there is nothing to divide by, and the row shows 100 %. The sum below still
    // shows 0 %, since it goes by the 5 words of the other file.
    EXPECT_EQ(rows[4], "0\t0\t0\t0\t100 %\t" + keys + "\n");
    EXPECT_EQ(rows[6], "5\t0\t0\t0\t0 %\t2 Source Files Listed\n\n");
    // Row 9 and not 8 as in a report on one file, because the second file adds a row.
    EXPECT_EQ(rows[9], "5 Words remain Not Translated or Same as Source Text.");
    // The report uses up the carried counts: the map is empty afterwards, so a caller that needs
    // them has to read them before.
    EXPECT_TRUE(update.wordCounts.empty());
}

TEST_F(ProjectOpsTest, UpdateAsksBeforeDroppingFiles) {
    const std::vector<std::string> files = TranslatedProject();
    const std::string before = Dump(project);
    app.fakePrompts.answers = {IDNO};
    // The list leaves out b.rc, which the project holds, so the update would drop it with its
    // translations. The answer No ends the update before anything changes.
    EXPECT_FALSE(project.Update(CAppRun(), {files[0]}, kEnglish, BinaryParseMode::AnyLanguage));
    ASSERT_EQ(app.fakePrompts.shown.size(), 1u);
    EXPECT_NE(app.fakePrompts.shown[0].find(files[1]), std::string::npos);
    // The question must name the dropped file and not the one that stays. The path is searched
    // with a line break after it, the way it would stand as an entry of the list.
    EXPECT_EQ(app.fakePrompts.shown[0].find(files[0] + "\n"), std::string::npos);
    EXPECT_EQ(Dump(project), before);

    app.fakePrompts.answers = {IDYES};
    EXPECT_TRUE(project.Update(CAppRun(), {files[0]}, kEnglish, BinaryParseMode::AnyLanguage));
    // After Yes the project goes down to the files of the list, so b.rc is gone and a.rc remains.
    EXPECT_EQ(project.GetStore().GetFileNames().size(), 1u);
    EXPECT_EQ(project.GetStore().GetFileNames().begin()->second, files[0]);
}

TEST_F(ProjectOpsTest, LeverageIntoAProjectWithoutTargetTakesTheMemorysTarget) {
    CProject fresh;
    fresh.SetProperties("P", "V", "1", kEnglish, 0);
    ASSERT_TRUE(fresh.AddFiles(CAppRun(), {Write("src/a.rc", StringTable({{1, "Open the file"}}))}, kEnglish,
                               BinaryParseMode::AnyLanguage));
    CLeverageMemory memory;
    ASSERT_TRUE(memory.SetLanguages(kEnglish, kGerman));
    // The memory is empty, so no word is leveraged, yet the run succeeds and sets the target
    // language. The languages of the memory decide this, not its content.
    EXPECT_TRUE(fresh.Leverage(CAppRun(), memory));
    EXPECT_EQ(fresh.GetTargetLcid(), kGerman);
    EXPECT_EQ(LastLog(), "0 word(s) and 0 width coordinate(s) leveraged.");
}

TEST_F(ProjectOpsTest, ResetRunsOnAnEmptyProjectAndRemovesTranslations) {
    CProject empty;
    // An empty project is no reason to refuse here, unlike for update, leverage, glossary and
    // quality assurance: there is nothing to remove, and the call succeeds.
    EXPECT_TRUE(empty.ResetTranslations(CAppRun()));
    EXPECT_EQ(LastLog(), "Removing translations...");

    TranslatedProject();
    const std::string translated = Dump(project);
    project.m_bModified = false;
    EXPECT_TRUE(project.ResetTranslations(CAppRun()));
    EXPECT_NE(Dump(project), translated);
    // The word occurs in the German text of a.rc and not in the English sources, so finding it
    // would mean that a translation survived.
    EXPECT_EQ(Dump(project).find("oeffnen"), std::string::npos);
    EXPECT_TRUE(project.IsModified());
}

TEST_F(ProjectOpsTest, QualityAssuranceStartsFromACleanPaneAndShowsIt) {
    TranslatedProject();
    // Puts a finding that belongs to no resource type into the pane, counted under TypeNone. The
    // assertion below makes sure it is there, as otherwise an empty pane after the check would
    // prove nothing.
    ReportQaError(CAppRun(), "an old finding");
    ASSERT_EQ(app.qaCounters[TypeNone], 1);
    const CRunContext context(RunServicesOf(*AfxGetAppContext()));
    CQAChecker checker(context);
    EXPECT_TRUE(project.CheckQuality(CAppRun(), checker));
    EXPECT_TRUE(app.output.Texts(OutputPane::QaErrors).empty());
    // The bound is inclusive because TypeNone has a counter of its own, the one that held the old
    // finding.
    for (std::size_t kind = 0; kind <= TypeNone; ++kind)
        EXPECT_EQ(app.qaCounters[kind], 0) << kind;
    // An assertion and not an expectation, because back() on an empty list is undefined.
    ASSERT_FALSE(app.shownPanes.empty());
    EXPECT_EQ(app.shownPanes.back(), OutputPane::QaErrors);
    // The wait cursor is counted as a depth, so 0 means that each time it was set it was also
    // taken back. The cancelled check below has to keep the same balance.
    EXPECT_EQ(app.waitCursorDepth, 0);
}

TEST_F(ProjectOpsTest, ACancelledQualityCheckLeavesTheProjectAndTheCountsAsTheyWere) {
    TranslatedProject();
    // These texts have double spaces, which the quality check reports. They give the completed run
    // at the end of the test something to find.
    ASSERT_TRUE(project.AddFiles(
        CAppRun(), {Write("src/c.rc", StringTable({{20, "Open  the  file"}, {21, "Print  it"}}))}, kEnglish,
        BinaryParseMode::AnyLanguage));
    ReportQaError(CAppRun(), "an old finding");
    const std::string before = Dump(project);
    const CRunContext context(RunServicesOf(*AfxGetAppContext()));
    CQAChecker checker(context);
    // Cancel is seen at the second resource: the first one was checked.
    app.fakeProgress.cancelChecks = 0;
    // The first query for Cancel answers no and the second yes. The count of 2 below shows that
    // the check stopped there and did not ask again.
    app.fakeProgress.cancelAfterChecks = 1;
    EXPECT_FALSE(project.CheckQuality(CAppRun(), checker));
    EXPECT_EQ(app.fakeProgress.cancelChecks, 2);
    EXPECT_EQ(LastLog(), "Cancelled.");
    EXPECT_EQ(Dump(project), before);
    // The old finding is still counted, so the cancelled run did not leave the counters cleared.
    // The pane is not brought up either.
    EXPECT_EQ(app.qaCounters[TypeNone], 1);
    EXPECT_EQ(app.qaCounters[TypeStringTable], 0);
    EXPECT_TRUE(app.shownPanes.empty());
    EXPECT_EQ(app.waitCursorDepth, 0);

    // The same check run to its end finds the double spaces and shows the pane.
    app.fakeProgress.cancelChecks = 0;
    // A value of -1 means that Cancel is not pressed. The query counter is set back as well,
    // because it is compared with the range of the progress dialog afterwards.
    app.fakeProgress.cancelAfterChecks = -1;
    EXPECT_TRUE(project.CheckQuality(CAppRun(), checker));
    EXPECT_GT(app.qaCounters[TypeStringTable], 0);
    // The completed run removes the old finding, which the cancelled one had to leave alone.
    EXPECT_EQ(app.qaCounters[TypeNone], 0);
    // The check asks for Cancel once for each step of the progress range, so a Cancel is noticed
    // at the next resource.
    EXPECT_EQ(app.fakeProgress.range, app.fakeProgress.cancelChecks);
    ASSERT_FALSE(app.shownPanes.empty());
    EXPECT_EQ(app.shownPanes.back(), OutputPane::QaErrors);
}

TEST_F(ProjectOpsTest, PseudoTranslationChecksTheFolderOnlyWhenItWritesFiles) {
    const std::string a = Write("src/a.rc", StringTable({{1, "Open the file"}}));
    ASSERT_TRUE(project.AddFiles(CAppRun(), {a}, kEnglish, BinaryParseMode::AnyLanguage));
    const std::string before = Dump(project);
    CTestPseudoTrans refused;
    refused.createOutput = true;
    // Another spelling of the source folder: resolved, it is the same as `src`. A plain comparison
    // of the texts would miss it, and the output would overwrite a.rc.
    refused.outputFolder = dir.Path() + "/src/../src/.";
    EXPECT_FALSE(project.PseudoTranslate(CAppRun(), refused));
    ASSERT_EQ(app.fakePrompts.shown.size(), 1u);
    EXPECT_EQ(app.fakePrompts.shown[0],
              "Cannot overwrite the source files.\nPlease select a different folder.");
    EXPECT_EQ(Dump(project), before);

    CTestPseudoTrans inMemory;
    inMemory.createOutput = false;
    // The same source folder, but without output files it does not matter: the call succeeds, and
    // the number of prompts stays at the one from before.
    inMemory.outputFolder = dir.Path() + "/src/";
    EXPECT_TRUE(project.PseudoTranslate(CAppRun(), inMemory));
    EXPECT_EQ(app.fakePrompts.shown.size(), 1u);
    EXPECT_NE(Dump(project), before);
    EXPECT_EQ(LastLog(), "3 words pseudo-translated.");
    // Counts the entries of the source folder. The 1 is a.rc itself, so the run in memory has
    // written nothing beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path() + "/src"),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(FileExistsTest, OnlyAMissingPathIsAbsent) {
    CTempDir dir;
    WriteFileBytes(dir.File("locked"), "x");
    // Takes away all access to the file itself. Existence depends on the path being found and not
    // on the file being readable, so it must still count as present.
    std::filesystem::permissions(dir.File("locked"), std::filesystem::perms::none);
    EXPECT_TRUE(FileExists(dir.File("locked")));
    EXPECT_TRUE(FileExists(dir.Path()));
    EXPECT_FALSE(FileExists(dir.File("missing")));
    EXPECT_FALSE(FileExists(dir.File("missing/deeper")));
    // `locked` is a file and not a folder, so a path below it cannot exist. The system reports
    // this with a different error than for a missing name, and it still has to count as absent.
    EXPECT_FALSE(FileExists(dir.File("locked/below")));
    EXPECT_FALSE(FileExists(""));
    // Gives the owner access again before the temporary folder is removed. The checks above are
    // expectations, which do not leave the test early, so this line is reached even when one of
    // them fails.
    std::filesystem::permissions(dir.File("locked"), std::filesystem::perms::owner_all);
}

TEST_F(ProjectOpsTest, ACancelledLeverageOrPseudoTranslationLeavesTheProjectAsItWas) {
    TranslatedProject();
    // The dialog repeats two texts of a.rc which have translations, but it has none itself.
    // Leverage can thus fill a dialog as well as strings, and a cancelled run has changes of both
    // kinds to undo.
    Write("src/d.rc", "2 DIALOG 0, 0, 100, 50\nCAPTION \"Open the file\"\nBEGIN\n"
                      " PUSHBUTTON \"Save all\", 2, 10, 10, 40, 14\nEND\n");
    ASSERT_TRUE(project.AddFiles(CAppRun(), {dir.File("src/d.rc")}, kEnglish, BinaryParseMode::AnyLanguage));
    CLeverageMemory memory;
    ASSERT_TRUE(memory.SetLanguages(kEnglish, kGerman));
    // The memory must be filled before the reset: it takes its translations from the project, and
    // after the reset there would be none to take. The project then stands untranslated, with a
    // memory that fits it.
    project.GetStore().BuildLeverageMemory(CAppRun(), memory);
    ASSERT_TRUE(project.ResetTranslations(CAppRun()));
    // The number of resources decides at which query Cancel is seen, so it is counted here rather
    // than written down.
    int resources = 0;
    project.GetStore().BeginIteration(RK_ALL);
    while (project.GetStore().GetNextResource())
        ++resources;
    const std::string before = Dump(project);
    // Cancel is seen at the last resource: every one before it was leveraged or pseudo-translated.
    const auto cancelAtTheLast = [&] {
        app.fakeProgress.cancelChecks = 0;
        // With n resources the first n - 1 queries answer no and the last yes. This is the hardest
        // case to undo, since nearly the whole project has been changed by then.
        app.fakeProgress.cancelAfterChecks = resources - 1;
    };
    cancelAtTheLast();
    bool cancelled = false;
    EXPECT_FALSE(project.Leverage(CAppRun(), memory, &cancelled));
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(Dump(project), before);
    EXPECT_EQ(LastLog(), "Cancelled.");

    // Armed again, because the leverage has used up the queries of the first setting.
    cancelAtTheLast();
    CTestPseudoTrans pseudo;
    pseudo.createOutput = true;
    pseudo.outputFolder = dir.File("out") + "/";
    EXPECT_FALSE(project.PseudoTranslate(CAppRun(), pseudo));
    EXPECT_EQ(Dump(project), before);
    // The folder may have been created or not, but a cancelled run must not leave files in it.
    EXPECT_FALSE(std::filesystem::exists(dir.File("out")) && !std::filesystem::is_empty(dir.File("out")));
    EXPECT_EQ(LastLog(), "Cancelled.");

    // Without Cancel both passes change the texts (and pseudo-translation the dialog's coordinates).
    app.fakeProgress.cancelAfterChecks = -1;
    EXPECT_TRUE(project.Leverage(CAppRun(), memory, &cancelled));
    // `cancelled` is still true from the first call, so this shows that Leverage also writes false
    // to it when it completes.
    EXPECT_FALSE(cancelled);
    EXPECT_NE(Dump(project), before);
    pseudo.createOutput = false;
    EXPECT_TRUE(project.PseudoTranslate(CAppRun(), pseudo));
    EXPECT_NE(Dump(project), before);
}
