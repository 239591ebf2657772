// The source-file parse driver: sorting the request, the import of modules, the per-file progress,
// Cancel, the numbering run and the totals.
#include <gtest/gtest.h>

#include <algorithm>

#include "model/runcontext.h"
#include "project/parsedriver.h"
#include "project/project.h"
#include "tests/project/projecttest.h"
#include "tests/support/fakes.h"

using namespace projecttest;

namespace {

// Runs the source-file parser over small files in a temporary folder and checks what is left in
// the store, the output panes and the progress hooks. Tests write their input with File and Good,
// create a store, and hand both to Run, or in one case to ReadSourceFiles. Run takes its context
// from the fixture's app, so app records the rows, posts and captions that are checked afterwards.
// Tests that name modules create a CFakeImport before the run.
class ParseDriverTest : public ::testing::Test {
protected:
    void SetUp() override { project.SetProperties("P", "V", "1", 0x409, 0x407); }
    std::string File(const std::string& name, const std::string& bytes) {
        WriteFileBytes(dir.File(name), bytes);
        return dir.File(name);
    }
    // A script that parses: one string table with ids 1 to `lines`, each entry holding the file's
    // name as its text.
    std::string Good(const std::string& name, int lines = 1) {
        std::string text = "STRINGTABLE\nBEGIN\n";
        for (int i = 0; i < lines; ++i)
            text += " " + std::to_string(i + 1) + " \"" + name + "\"\n";
        return File(name, text + "END\n");
    }
    // Context and parser are new for each call, so two runs in one test share just app, project
    // and the files on disk, unless the same store is passed again.
    bool Run(CResourceStore& store, const std::vector<std::string>& files) {
        const CRunContext context(RunServicesOf(app));
        CSourceFileParser parser(context, &project);
        return parser.Run(store, files, 0x409, BinaryParseMode::AnyLanguage, 3517);
    }
    // Matches part of a row. Rows of earlier runs in the same test count too, as the pane is not
    // cleared here.
    bool HasLine(OutputPane pane, const std::string& text) const {
        const auto texts = app.output.Texts(pane);
        return std::any_of(texts.begin(), texts.end(),
                           [&](const std::string& t) { return t.find(text) != std::string::npos; });
    }
    CTestApp app;
    CTempDir dir;
    CProject project;
};

} // namespace

TEST_F(ParseDriverTest, RequestIsSortedByContentAndUnsupportedFilesAreReportedNotCounted) {
    CFakeImport import(1, 0);
    const std::string module = File("tool.dll", ModuleBytes());
    const std::string noPe = File("plain.exe", "MZ but nothing else");
    const std::string text = File("notes.txt", "hello");
    const std::string renamed = File("module.rc", ModuleBytes()); // content decides
    const std::string unc = "\\\\server\\share\\a.rc";
    const std::string good = Good("good.rc");
    CResourceStore store(0x409, true);
    ASSERT_TRUE(Run(store, {text, unc, module, noPe, renamed, good}));
    // Both modules go over in a single call, in request order, although other files stand between
    // them in the request.
    ASSERT_EQ(import.calls.size(), 1u);
    EXPECT_EQ(import.calls[0], (std::vector<std::string>{module, renamed}));
    EXPECT_EQ(app.fileProgressScripts, std::vector<std::string>{good});
    const auto errors = app.output.Texts(OutputPane::ParseErrors);
    // The errors also follow the request order: notes.txt, the UNC path, then plain.exe, whose
    // leading MZ is not enough to make it a module.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("The file \"" + text + "\" is not currently supported by the Tramvik parsers."),
              std::string::npos);
    EXPECT_NE(errors[1].find("Did not parse file \"" + unc + "\", as Tramvik does not support UNC path"),
              std::string::npos);
    EXPECT_NE(errors[2].find(noPe), std::string::npos);
    // The three are tool.dll, module.rc and good.rc. The rejected files enter neither this total
    // nor the one of files not included.
    EXPECT_TRUE(HasLine(OutputPane::Log, "3 file(s) read successfully."));
    EXPECT_FALSE(HasLine(OutputPane::Log, "not included"));

    // Without a module in the request the bridge is not asked; a path with one backslash is no UNC path.
    CResourceStore scripts(0x409, true);
    // After escaping, the second path is \single.rc. The import still shows one call, the one from
    // the first run.
    ASSERT_TRUE(Run(scripts, {good, "\\single.rc"}));
    EXPECT_EQ(import.calls.size(), 1u);
    EXPECT_FALSE(HasLine(OutputPane::ParseErrors, "single.rc\", as Tramvik"));
}

TEST_F(ParseDriverTest, PostsPerFileAndTotals) {
    CFakeImport import(1, 0);
    const std::string bad = File("bad.rc", "STRINGTABLE\nBEGIN\n 1 \"open\n");
    const std::string good = Good("good.rc");
    const std::string empty = File("empty.rc", "// nothing here\n");
    const std::string module = File("app.dll", ModuleBytes());
    const std::string failing = File("bad.dll", ModuleBytes());
    CResourceStore store(0x409, false);
    ASSERT_TRUE(Run(store, {bad, good, empty, module, failing}));
    using Post = std::pair<int, int>;
    // A post is (1, row) when a script starts and (0, result) when it ends. bad.rc ends with 0,
    // good.rc and empty.rc with 1; the last pair is (0, 1) although the row is 2, so the second
    // number is no row there. Five files give six posts because the two modules post nothing.
    EXPECT_EQ(app.fileStatusPosts, (std::vector<Post>{{1, 0}, {0, 0}, {1, 1}, {0, 1}, {1, 2}, {0, 1}}));
    EXPECT_TRUE(HasLine(OutputPane::ParseErrors, "Parse Error! File not fully read."));
    // good.rc, empty.rc and app.dll were read; bad.rc, the empty script and bad.dll are not included
    // (bad.rc once, although it is also dropped for holding no resources).
    EXPECT_TRUE(HasLine(OutputPane::Log, "3 file(s) read successfully."));
    // Three read and three not included make six for five files, since empty.rc is in both counts:
    // it was read without error but brought no resources.
    EXPECT_TRUE(HasLine(OutputPane::Log, "NOTE: 3 file(s) not included in project."));
    // A script dropped for holding no resources must not leave its path among the store's files.
    for (const auto& [key, path] : store.GetFileNames())
        EXPECT_NE(path, empty);
    EXPECT_EQ(app.fileProgressBegins, 1);
    // Ending the progress more than once is accepted, beginning it twice is not. The wait cursor
    // must be balanced.
    EXPECT_GE(app.fileProgressEnds, 1);
    EXPECT_EQ(app.waitCursorDepth, 0);
    EXPECT_EQ(app.workerCaptions, std::vector<UINT>{3494});
    EXPECT_EQ(app.parseRunMarker, -1);
}

TEST_F(ParseDriverTest, CancelKeepsEarlierResourcesAndWritesNoTotals) {
    const std::string a = Good("a.rc"), b = Good("b.rc", 400), c = Good("c.rc");
    // Raises Cancel as b.rc, row 1, starts. Its 400 entries leave the parser plenty to read after
    // that point.
    app.onFileStatus = [&](int starting, int row) {
        if (starting == 1 && row == 1) app.fakeProgress.cancelled = true;
    };
    CResourceStore store(0x409, false);
    EXPECT_FALSE(Run(store, {a, b, c}));
    EXPECT_TRUE(HasLine(OutputPane::Log, "Parsing Stopped!"));
    EXPECT_FALSE(HasLine(OutputPane::Log, "read successfully"));
    EXPECT_FALSE(HasLine(OutputPane::Log, c));
    ASSERT_FALSE(store.GetResources(TypeStringTable).empty());
    // The first string left belongs to a.rc, which was complete before Cancel.
    EXPECT_EQ(store.GetResources(TypeStringTable).front()->GetIdentifier().GetFileName(TestFiles()), a);
    EXPECT_TRUE(app.workerCaptions.empty()); // no numbering
    EXPECT_EQ(app.parseRunMarker, -1);
}

TEST_F(ParseDriverTest, NumberingOnlyForAStoreOfTheProjectsOwnFiles) {
    struct Case {
        bool scratch;
        std::size_t passes;
        std::int32_t firstNumber;
    };
    // A scratch store gets no numbering pass and its string keeps -1; the other store gets one
    // pass and its string becomes number 1.
    for (const Case& c : {Case{true, 0, -1}, Case{false, 1, 1}}) {
        // app outlives both cases, so the captions of the previous one are cleared first.
        app.workerCaptions.clear();
        CResourceStore store(0x409, c.scratch);
        ASSERT_TRUE(Run(store, {Good(c.scratch ? "s.rc" : "p.rc")}));
        EXPECT_EQ(app.workerCaptions.size(), c.passes) << c.scratch;
        EXPECT_EQ(store.GetResources(TypeStringTable).front()->GetNumber(), c.firstNumber) << c.scratch;
    }
}

TEST_F(ParseDriverTest, ModulesWithoutAnImportEndTheRun) {
    CFakeImport import(1, 0);
    import.refuse = true;
    CResourceStore store(0x409, false);
    // The refused import ends the run before the progress for scripts begins, so a.rc is not
    // parsed even though it is valid.
    EXPECT_FALSE(Run(store, {File("m.dll", ModuleBytes()), Good("a.rc")}));
    EXPECT_EQ(app.fileProgressBegins, 0);
    EXPECT_TRUE(store.GetResources(TypeStringTable).empty());
    EXPECT_EQ(app.parseRunMarker, -1);
    EXPECT_TRUE(app.workerCaptions.empty());
}

TEST_F(ParseDriverTest, ReadSourceFilesUsesTheOpenProject) {
    CResourceStore store(0x409, false);
    const CRunContext context(RunServicesOf(app));
    // No project is passed here, yet the string is numbered from 1, and the fixture's project is
    // not marked as modified.
    ASSERT_TRUE(ReadSourceFiles(context, store, {Good("a.rc")}, 0x409, BinaryParseMode::AnyLanguage, 3517));
    EXPECT_EQ(store.GetResources(TypeStringTable).front()->GetNumber(), 1);
    EXPECT_FALSE(project.m_bModified);
}

TEST_F(ParseDriverTest, PerFileProgressAndNumberingGoToTheHooksOfTheCommandsContext) {
    const std::string good = Good("good.rc");
    CTestApp installedMeanwhile; // another application context installed after the command started
    CResourceStore store(0x409, false);
    ASSERT_TRUE(Run(store, {good}));
    EXPECT_EQ(app.fileProgressScripts, std::vector<std::string>{good});
    EXPECT_EQ(app.workerCaptions, std::vector<UINT>{3494});
    EXPECT_EQ(app.parseRunMarker, -1);
    EXPECT_EQ(installedMeanwhile.fileProgressBegins, 0);
    EXPECT_TRUE(installedMeanwhile.fileStatusPosts.empty());
    EXPECT_TRUE(installedMeanwhile.workerCaptions.empty());
}

TEST_F(ParseDriverTest, TheFilesAParseMeetsAreThoseOfTheCommandsContext) {
    const std::string header = File("ids.h", "#define IDS_ONE 1\n");
    const std::string script =
        File("main.rc", "#include \"ids.h\"\nSTRINGTABLE\nBEGIN\n IDS_ONE \"one\"\nEND\n");
    CTestApp installedMeanwhile; // another application context installed after the command started
    CResourceStore store(0x409, true);
    ASSERT_TRUE(Run(store, {script}));
    // The header the script includes holds nothing: the command's Log says so.
    EXPECT_TRUE(HasLine(OutputPane::Log, "The RC file " + header + " has no resources"));
    EXPECT_TRUE(installedMeanwhile.parseRunFiles.empty());
    EXPECT_TRUE(installedMeanwhile.output.Texts(OutputPane::Log).empty());
}

TEST_F(ParseDriverTest, MissingFilesAreReportedAndCounted) {
    CFakeImport import(1, 0);
    const std::string missingScript = dir.File("missing.rc"), missingModule = dir.File("missing.dll");
    CResourceStore store(0x409, true);
    ASSERT_TRUE(Run(store, {missingScript, missingModule, Good("a.rc")}));
    // The missing module is reported as unsupported, so it is not counted. The one file not
    // included is the missing script.
    EXPECT_TRUE(import.calls.empty()); // a module that cannot be read is no module
    EXPECT_TRUE(HasLine(OutputPane::ParseErrors, missingScript));
    EXPECT_TRUE(
        HasLine(OutputPane::ParseErrors, "The file \"" + missingModule + "\" is not currently supported"));
    EXPECT_TRUE(HasLine(OutputPane::Log, "1 file(s) read successfully."));
    EXPECT_TRUE(HasLine(OutputPane::Log, "NOTE: 1 file(s) not included in project."));
}
