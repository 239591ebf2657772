// The project object: adding and removing files, its indexes and its filter index.
#include <gtest/gtest.h>

#include "model/stringtable.h"
#include "platform/core/appcontext.h"
#include "project/project.h"
#include "tests/project/projecttest.h"
#include "tests/support/fakes.h"
#include "tests/support/openproject.h"

using namespace projecttest;

namespace {

// Exercises the project object on real scripts in a temporary folder: adding, removing and
// updating files, the resource index, the filter index and the modified state. Strings writes the
// usual input, AddFiles parses it into the project's store, and the tests then query the project
// by CResourceKey. The index rows are not filled by AddFiles, so tests that look rows up register
// them first. A string table is addressed by file, with row 0 for the whole kind and twice the
// file's key for a single file.
class ProjectTest : public ::testing::Test {
protected:
    void SetUp() override { project.SetProperties("P", "V", "1", 0x409, 0x407); }
    std::string Script(const std::string& name, const std::string& text) {
        WriteFileBytes(dir.File(name), text);
        return dir.File(name);
    }
    // Writes `count` strings numbered from `first`, plus one empty dialog named after `first`.
    // Strings("b.rc", 10, 3) gives strings 10, 11 and 12 and dialog D10, so scripts with different
    // starts do not share identifiers.
    std::string Strings(const std::string& name, int first, int count) {
        std::string text = "STRINGTABLE\nBEGIN\n";
        for (int i = 0; i < count; ++i)
            text += " " + std::to_string(first + i) + " \"Text " + std::to_string(first + i) + "\"\n";
        return Script(name, text + "END\nD" + std::to_string(first) + " DIALOG 0, 0, 10, 10\nBEGIN\nEND\n");
    }
    // Members are built in this order and destroyed in reverse, so app exists before the project
    // is made and until after it is gone.
    CTestApp app;
    CTempDir dir;
    COpenTestProject project;
};

} // namespace

TEST_F(ProjectTest, FilesAlreadyInTheProjectAreReportedAndTheDriverRunsWithAnEmptyList) {
    const std::string a = Strings("a.rc", 1, 2);
    EXPECT_FALSE(project.AddFiles(CAppRun(), {}, 0x409,
                                  BinaryParseMode::AnyLanguage)); // an empty request does nothing
    // The empty request is turned away before the driver starts, unlike the request further down
    // whose files are all dropped as known.
    EXPECT_EQ(app.fileProgressBegins, 0);
    ASSERT_TRUE(project.AddFiles(CAppRun(), {a}, 0x409, BinaryParseMode::AnyLanguage));
    EXPECT_FALSE(project.m_bNoSourceFiles);
    const std::string before = Dump(project);
    std::string upper = a;
    // Replaces the last four characters, the file name a.rc, so the path differs from the first
    // one in case alone and must count as the same file.
    upper.replace(upper.size() - 4, 4, "A.RC");
    EXPECT_TRUE(project.AddFiles(CAppRun(), {a, upper}, 0x409, BinaryParseMode::AnyLanguage));
    const auto errors = app.output.Texts(OutputPane::ParseErrors);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("The file " + a + " is already in the project, and so will not be parsed."),
              std::string::npos);
    EXPECT_NE(errors[1].find(upper), std::string::npos);
    // The first AddFiles and this one each began the progress once. The second had no scripts left
    // to show, and still returned true.
    EXPECT_EQ(app.fileProgressBegins, 2);
    EXPECT_TRUE(app.fileProgressScripts.empty());
    EXPECT_EQ(app.fileProgressStatus, 3517u);
    EXPECT_EQ(Dump(project), before);
}

TEST_F(ProjectTest, AFailingDriverLeavesTheProjectAsItWas) {
    ASSERT_TRUE(project.AddFiles(CAppRun(), {Strings("a.rc", 1, 2)}, 0x409, BinaryParseMode::AnyLanguage));
    const std::string before = Dump(project);
    // The next free number is compared as well as the dump, so a failed run may not use up numbers
    // either.
    const std::int32_t nextString = project.GetDatabase().GetNextNumber(TypeStringTable);
    {
        // Cancel pressed while the second script parses.
        app.onFileStatus = [&](int starting, int row) {
            // Row 1 is c.rc. By then b.rc has been parsed, and its strings must not reach the
            // project either.
            if (starting == 1 && row == 1) app.fakeProgress.cancelled = true;
        };
        EXPECT_FALSE(project.AddFiles(CAppRun(), {Strings("b.rc", 10, 3), Strings("c.rc", 20, 300)}, 0x409,
                                      BinaryParseMode::AnyLanguage));
        // Both the hook and the flag are reset, so that the next AddFiles fails because of the
        // refused import and not because of a Cancel still in force.
        app.onFileStatus = nullptr;
        app.fakeProgress.cancelled = false;
    }
    {
        // Modules whose import cannot run.
        CFakeImport import(1, 0);
        import.refuse = true;
        WriteFileBytes(dir.File("m.dll"), ModuleBytes());
        EXPECT_FALSE(project.AddFiles(CAppRun(), {dir.File("m.dll"), Strings("d.rc", 30, 1)}, 0x409,
                                      BinaryParseMode::AnyLanguage));
    }
    EXPECT_EQ(Dump(project), before);
    EXPECT_EQ(project.GetDatabase().GetNextNumber(TypeStringTable), nextString);
    EXPECT_EQ(AfxGetAppContext()->parseRunMarker, -1);
}

TEST_F(ProjectTest, RemovingFilesClearsTheirIndexRowsAndTheLastOneEmptiesTheProject) {
    const std::string a = Strings("a.rc", 1, 2), b = Strings("b.rc", 10, 1);
    ASSERT_TRUE(project.AddFiles(CAppRun(), {a, b}, 0x409, BinaryParseMode::AnyLanguage));
    // The workspace's registrations: resource rows and file rows of string-table entries.
    CResourceStore& store = project.GetStore();
    // Stands in for the registrations of the workspace. Strings are registered by their key's row
    // number, so the entries of one file share a row; other resources are registered by pointer.
    store.BeginIteration(RK_ALL);
    while (CResourceObject* r = store.GetNextResource()) {
        const CResourceKey key = r->GetKey();
        if (r->GetTypeCode() == TypeStringTable)
            project.RegisterResource(key, key.KeyNumber);
        else
            project.RegisterResource(key, r);
    }
    project.RegisterResource(CResourceKey(0, 0, TypeStringTable), 0);
    // File rows are even: the file's key times two.
    const std::int32_t rowA = std::int32_t(FindFileKey(a)) * 2, rowB = std::int32_t(FindFileKey(b)) * 2;
    ASSERT_TRUE(project.LookupResource(CResourceKey(rowA, 0, TypeStringTable)));
    // Cleared so that the check after RemoveFiles shows that the removal itself sets it.
    project.m_bModified = false;

    project.RemoveFiles(CAppRun(), {a});
    EXPECT_FALSE(project.LookupResource(CResourceKey(rowA, 0, TypeStringTable)));
    EXPECT_FALSE(project.LookupResource(CResourceKey(0, 0, TypeDialog))); // D1 of a.rc
    EXPECT_TRUE(project.LookupResource(CResourceKey(rowB, 0, TypeStringTable)));
    // D10 is still found under number 1 after D1, number 0, has gone: the remaining dialog keeps
    // its row.
    EXPECT_TRUE(project.LookupResource(CResourceKey(1, 0, TypeDialog)));      // D10 of b.rc
    EXPECT_TRUE(project.LookupResource(CResourceKey(0, 0, TypeStringTable))); // the whole kind stays
    EXPECT_TRUE(project.m_bModified);
    EXPECT_FALSE(project.m_bNoSourceFiles);
    // The last two captions are checked from the end, 3312 and then 3479, because the earlier
    // AddFiles has left captions in the same list.
    EXPECT_EQ(app.workerCaptions.back(), 3479u);
    EXPECT_EQ(app.workerCaptions[app.workerCaptions.size() - 2], 3312u);
    EXPECT_GE(app.editorCloses, 1);
    CFlags flags;
    EXPECT_FALSE(project.GetFilterState(CResourceKey(rowA, 0, TypeStringTable), flags));

    // With b.rc gone there are no files left, so the filter index loses even the row of the whole
    // string table kind.
    project.RemoveFiles(CAppRun(), {b});
    EXPECT_TRUE(project.m_bNoSourceFiles);
    EXPECT_FALSE(project.HasFiles());
    EXPECT_FALSE(project.LookupResource(CResourceKey(rowB, 0, TypeStringTable)));
    EXPECT_FALSE(project.LookupResource(CResourceKey(1, 0, TypeDialog)));
    EXPECT_FALSE(project.GetFilterState(CResourceKey(0, 0, TypeStringTable), flags));
}

TEST_F(ProjectTest, SubItemsAndLookups) {
    const std::string a = Strings("a.rc", 1, 2), b = Strings("b.rc", 10, 1);
    ASSERT_TRUE(project.AddFiles(CAppRun(), {a, b}, 0x409, BinaryParseMode::AnyLanguage));
    EXPECT_EQ(project.GetSubItems(CResourceKey(0, 0, TypeMenu)), nullptr);
    // Null although D1 and D10 exist: dialogs have no list of sub-items. String table rows return
    // a list, which may be empty.
    EXPECT_EQ(project.GetSubItems(CResourceKey(0, 0, TypeDialog)), nullptr);
    struct Case {
        std::int32_t row;
        std::size_t count;
    };
    const std::int32_t rowA = std::int32_t(FindFileKey(a)) * 2, rowB = std::int32_t(FindFileKey(b)) * 2;
    // Row 0 covers both files, 2 + 1 = 3 strings. The odd rows, 1 and rowA + 1, hold none of these
    // entries.
    for (const Case& c : {Case{0, 3}, Case{1, 0}, Case{rowA, 2}, Case{rowB, 1}, Case{rowA + 1, 0}}) {
        auto items = project.GetSubItems(CResourceKey(c.row, 0, TypeStringTable));
        ASSERT_NE(items, nullptr);
        EXPECT_EQ(items->size(), c.count) << c.row;
    }
    // An absent key: the whole kind's row for string tables, nothing otherwise.
    EXPECT_FALSE(project.FindResource(CResourceKey(rowA, 0, TypeStringTable)));
    // Until this row exists the lookup of rowA finds nothing. Afterwards it falls back to row 0
    // and yields the number 0 registered here, while other kinds have no such fallback.
    project.RegisterResource(CResourceKey(0, 0, TypeStringTable), 0);
    auto whole = project.FindResource(CResourceKey(rowA, 0, TypeStringTable));
    ASSERT_TRUE(whole);
    EXPECT_EQ(std::get<std::int32_t>(*whole), 0);
    EXPECT_FALSE(project.FindResource(CResourceKey(rowA, 0, TypeHashDefine)));
    EXPECT_FALSE(project.FindResource(CResourceKey(5, 0, TypeMenu)));
}

TEST_F(ProjectTest, FilterRowOfAStringTableFileOrsItsEntriesFlags) {
    const std::string a = Strings("a.rc", 1, 2);
    ASSERT_TRUE(project.AddFiles(CAppRun(), {a}, 0x409, BinaryParseMode::AnyLanguage));
    // Translates just the first of the two strings. UpdateFlags must come before
    // RefreshFilterIndex, so that the index is built from the entry's new state.
    auto* first = static_cast<CStringTableString*>(project.GetStore().GetResources(TypeStringTable).front());
    CTextPiece target(0x407);
    target.SetText("Text 1 (de)");
    first->GetText().SetTarget(CAppRun(), target);
    first->GetText().SetTranslated(true);
    first->UpdateFlags();
    project.RefreshFilterIndex();
    const std::int32_t row = std::int32_t(FindFileKey(a)) * 2;
    // One string is translated and the other is not, so the file's row and the row of the whole
    // kind carry both flags at once.
    for (std::int32_t r : {row, 0}) {
        CFlags flags;
        ASSERT_TRUE(project.GetFilterState(CResourceKey(r, 0, TypeStringTable), flags)) << r;
        EXPECT_TRUE(flags.Test(Translated)) << r;
        EXPECT_TRUE(flags.Test(Untranslated)) << r;
    }
    CFlags none;
    EXPECT_FALSE(project.GetFilterState(CResourceKey(1, 0, TypeStringTable), none));
    EXPECT_FALSE(project.GetFilterState(CResourceKey(0, 0, TypeMenu), none));
}

TEST_F(ProjectTest, LifecycleAndLanguages) {
    EXPECT_TRUE(project.MatchesLanguages(0x409, 0x407));
    EXPECT_FALSE(project.MatchesLanguages(0x409, 0x40C));
    EXPECT_FALSE(project.IsModified());
    // A change in the leverage sources alone makes the project count as modified. It is taken back
    // so that the following checks start from an unmodified project.
    project.GetLeverageSources().changed = true;
    EXPECT_TRUE(project.IsModified());
    project.GetLeverageSources().changed = false;
    ASSERT_TRUE(project.AddFiles(CAppRun(), {Strings("a.rc", 1, 1)}, 0x409, BinaryParseMode::AnyLanguage));
    // Adding a file does not by itself make the project count as modified; a changed resource in
    // its store does.
    EXPECT_FALSE(project.IsModified());
    project.GetStore().GetResources(TypeStringTable).front()->SetModified(true);
    EXPECT_TRUE(project.IsModified());
    EXPECT_TRUE(project.m_bModified);
    project.Reset();
    EXPECT_TRUE(project.m_bNoSourceFiles);
    EXPECT_FALSE(project.HasFiles());
    EXPECT_TRUE(project.m_strName.empty());
    {
        // A project made meanwhile does not take the open one's place: the holder of a project names it.
        CProject inner;
        EXPECT_EQ(AfxGetAppContext()->openProject, &project);
        EXPECT_EQ(AfxGetAppContext()->projectStorage, &project.GetDatabase());
    }
    EXPECT_EQ(AfxGetAppContext()->openProject, &project);
}

// A command reports to the panes of the context it is given, not to those of the application installed
// meanwhile; so does the storage object when the command's numbering cannot read an image, in the first
// parse and in an update alike.
TEST_F(ProjectTest, CommandsReportToTheContextTheyAreGiven) {
    CRecordingOutputSink own;
    // Names the project and its storage along with the sink, so the command finds all three here
    // and not in the installed application.
    const CRunContext run({.output = &own, .project = &project, .storage = &project.GetDatabase()});
    // gone.bmp is never written, so the script parses but its image cannot be read. The string
    // table gives the project a resource that does not depend on the image.
    const std::string script = Script("img.rc", "IDB_GONE BITMAP \"gone.bmp\"\n" +
                                                    std::string("STRINGTABLE\nBEGIN\n 1 \"One\"\nEND\n"));
    // Counts the rows about the image in the given sink; each match adds 1.
    const auto missing = [&](const CRecordingOutputSink& sink) {
        int rows = 0;
        for (const std::string& text : sink.Texts(OutputPane::ParseErrors))
            rows += text.find("Could not open file gone.bmp") != std::string::npos;
        return rows;
    };
    ASSERT_TRUE(project.AddFiles(run, {script}, 0x409, BinaryParseMode::AnyLanguage));
    EXPECT_EQ(missing(own), 1);
    EXPECT_FALSE(own.Texts(OutputPane::Log).empty());
    ASSERT_TRUE(project.Update(run, {script}, 0x409, BinaryParseMode::AnyLanguage));
    // The total goes from 1 to 2: the update reports the unreadable image once more, to the same
    // sink.
    EXPECT_EQ(missing(own), 2);
    EXPECT_TRUE(project.ResetTranslations(run));
    EXPECT_EQ(own.Texts(OutputPane::Log).back(), "Removing translations...");
    // The installed application heard none of it.
    EXPECT_EQ(missing(app.output), 0);
    // Looks for the lines of these commands only, so other rows in the installed application's Log
    // do not matter.
    for (const char* line : {"Reading source files...", "Removing translations..."})
        for (const std::string& text : app.output.Texts(OutputPane::Log))
            EXPECT_EQ(text.find(line), std::string::npos) << text;
}
